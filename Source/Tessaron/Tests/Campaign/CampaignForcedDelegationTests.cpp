/*
 * A house summoned by another house answers by sending an envoy, and these tests check who goes
 * and when nobody does. The fixture seats two houses in a small world and gives the vassal a
 * prompt. One test answers through that prompt for a player, the other through the daily turn of
 * the house's head. Both rebuild the whole fixture for each case, so a pointer taken from the
 * fixture in one pass must not be used in the next.
 */
#include "Characters/CharacterTestFixture.h"

#include "Characters/CampaignCharacter.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Characters/ForcedDelegationSender.h"
#include "Families/FamilyTypes.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Prompts/CampaignPrompts.h"
#include "Events/Tessaron_EventManager.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// A vassal house summoned by its lord's house, both seated with a castle and a head at home; the
// vassal also has a grown member. The summons kind makes plain delegations.
class FForcedDelegationTest : public FCharacterTest
{
protected:
    UFamilyBase* Vassal = nullptr;
    UFamilyBase* Lord = nullptr;
    UCharacterBase* Member = nullptr;
    UCharacterBase* LordMember = nullptr;
    UDelegationData* Summons = nullptr;
    UForcedDelegationPrompt* Prompt = nullptr;
    AStrategyPlayerController* Strategy = nullptr;

    void SetUp() override
    {
        // The base fixture comes first because the world and game instance used below are its own.
        // The controller must exist before the families are made, since MakeSeatedFamily stores it
        // in both the family and its seat.
        FCharacterTest::SetUp();
        Strategy = World->SpawnActor<AStrategyPlayerController>();
        Strategy->EventManager = World->SpawnActor<ATessaron_EventManager>();
        SetToday(DaysInYears(30));
        Vassal = MakeSeatedFamily("Vassal", Member);
        Lord = MakeSeatedFamily("Lord", LordMember);
        Summons = NewObject<UDelegationData>(GameInstance, "Summons");
        Summons->GameplayClass = UDelegationBase::StaticClass();
        Summons->Name.Text = FText::FromString("Summons");
        Prompt = NewObject<UForcedDelegationPrompt>(GameInstance);
        Prompt->PlayerFamily = Vassal;
    }
    // Links the family, seat and castle in both directions by hand, because the seat is spawned
    // bare. The head and the member both start with the seat as their CurrentNode, which is what
    // being at home means here; the tests send somebody away by changing that field.
    UFamilyBase* MakeSeatedFamily(const FString& Name, UCharacterBase*& OutMember)
    {
        UFamilyBase* Family = MakeFamily(Name);
        Family->Controller = Strategy;
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Family;
        Seat->StrategyController = Strategy;
        Seat->Tessaron_GameState = State;
        auto* Castle = NewObject<UCastleData>(Seat);
        Castle->CachedLocation = Seat;
        Seat->Castle = Castle;
        Family->Fiefdom = Seat;
        UCharacterBase* Head = MakeCharacter(Name + "Head", Family, 0);
        Family->SetHeadOfFamily(Head);
        Head->CurrentNode = Seat;
        OutMember = MakeCharacter(Name + "Member", Family, DaysInYears(5));
        OutMember->CurrentNode = Seat;
        return Family;
    }
    UCharacterBase* Head() const { return Vassal->HeadOfFamily.Get(); }
    // Asks about exactly this lord and this kind of summons, so another house's summons would not
    // count.
    bool PromptShows() const { return Prompt->IsActiveDelegationType(Lord, Summons); }
};

// The summons is answered only while it is due, not yet sent and someone may go; the head goes
// first, the regent in his stead, and the answer consumes the summons.
TEST_F(FForcedDelegationTest, ADueSummonsIsAnsweredByTheHeadOrRegentUnlessOneIsRunning)
{
    enum class ESetUp
    {
        Due,
        NotYetDue,
        AlreadyRunning,
        NoSummons,
        HeadAwayRegentHome,
        NobodyFree,
    };
    enum class EEnvoy
    {
        None,
        Head,
        Regent,
    };
    const struct
    {
        ESetUp SetUp;
        EEnvoy Envoy;
    } Cases[] = {
        {ESetUp::Due, EEnvoy::Head},       {ESetUp::NotYetDue, EEnvoy::None},          {ESetUp::AlreadyRunning, EEnvoy::None},
        {ESetUp::NoSummons, EEnvoy::None}, {ESetUp::HeadAwayRegentHome, EEnvoy::Regent}, {ESetUp::NobodyFree, EEnvoy::None},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int>(Case.SetUp));
        // The framework has already run SetUp once before the body, so the first pass throws that
        // fixture away unused. Rebuilding keeps a delegation or summons of one case from leaking
        // into the next, and the framework's own TearDown closes the last one.
        TearDown();
        SetUp();
        if (Case.SetUp == ESetUp::AlreadyRunning)
        {
            // The member travels, not the head, and to the lord's member rather than the lord. The
            // head is therefore still at home and able to go, so what holds the answer back is the
            // delegation of the same kind already running to that house.
            ASSERT_TRUE(Member->SendDelegationToCharacter(LordMember, Summons, nullptr, nullptr, false));
        }
        if (Case.SetUp == ESetUp::HeadAwayRegentHome || Case.SetUp == ESetUp::NobodyFree)
        {
            // Both cases move the head away and name the member regent; NobodyFree then moves the
            // regent too. The two cases thus differ only in where the regent stands.
            Head()->CurrentNode = Lord->Fiefdom.Get();
            Vassal->Regent = Member;
        }
        if (Case.SetUp == ESetUp::NobodyFree)
        {
            Member->CurrentNode = Lord->Fiefdom.Get();
        }
        if (Case.SetUp != ESetUp::NoSummons)
        {
            // The third argument alone tells the cases apart: 5 leaves the summons not yet due, 0
            // makes it due at once.
            ASSERT_TRUE(Vassal->AddForcedDelegation(Lord, Summons, Case.SetUp == ESetUp::NotYetDue ? 5 : 0, 12, nullptr));
        }
        // Counted before the answer: 0 for NoSummons and 1 for the other cases, so one comparison
        // below serves every case in which nobody goes.
        const int32 Standing = Vassal->ForcedDelegations.Num();
        EXPECT_EQ(PromptShows(), Case.Envoy != EEnvoy::None);
        EXPECT_EQ(Prompt->AnswerAsHeadlessPlayer(), Case.Envoy != EEnvoy::None);
        if (Case.Envoy == EEnvoy::None)
        {
            EXPECT_EQ(Vassal->ForcedDelegations.Num(), Standing) << "a summons nobody answered still stands";
            continue;
        }
        UCharacterBase* Envoy = Case.Envoy == EEnvoy::Head ? Head() : Member;
        const UDelegationBase* Sent = Envoy->Delegation.Get();
        ASSERT_TRUE(Sent);
        EXPECT_EQ(Sent->DelegationData, Summons);
        EXPECT_EQ(Sent->OtherCharacter.Get(), Lord->HeadOfFamily.Get()) << "the envoy goes to the lord himself";
        EXPECT_TRUE(Sent->DisallowCancelByMainFamily) << "a forced delegation cannot be called back";
        EXPECT_TRUE(Vassal->ForcedDelegations.IsEmpty());
        EXPECT_FALSE(PromptShows()) << "answered, the prompt lets the clock go";
    }
}

// An AI house's envoy answers on his own daily turn; a player's house waits for its player.
TEST_F(FForcedDelegationTest, TheEnvoyOfAnAIHouseAnswersOnHisDailyTurn)
{
    // Both expectations at the end are the negation of this flag: for false the envoy has a
    // delegation and the summons is used up, for true neither has happened.
    for (const bool Player : {false, true})
    {
        TearDown();
        SetUp();
        auto* Data = NewObject<UCharacterData>(GameInstance);
        Data->GameplayClass = UCampaignCharacter::StaticClass();
        Vassal->bIsPlayer = Player;
        auto* Envoy = Cast<UCampaignCharacter>(GameInstance->CreateCharacter(Data, Controller, "Envoy", Vassal, 0, ETextGender::Masculine, false));
        ASSERT_TRUE(Envoy);
        // With his own list of delegations emptied, a delegation found after the turn comes from
        // the summons and not from a choice of his own.
        Envoy->AIDelegations.Reset();
        Envoy->CurrentNode = Vassal->Fiefdom.Get();
        // He takes the place of the head the fixture made, which makes him the first in line to
        // answer.
        Vassal->SetHeadOfFamily(Envoy);
        ASSERT_TRUE(Vassal->AddForcedDelegation(Lord, Summons, 0, 0, nullptr));
        Envoy->OnRunAI(true);
        EXPECT_EQ(Envoy->Delegation.IsValid(), !Player) << Player;
        EXPECT_EQ(Vassal->ForcedDelegations.IsEmpty(), !Player) << Player;
    }
}
} // namespace
