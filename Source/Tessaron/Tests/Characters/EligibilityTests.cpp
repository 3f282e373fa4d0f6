/*
 * Checks whether a character may be sent on a delegation and, when refused, which reason comes
 * back: for the sender alone, for a location, for a chosen other person, for a third person and
 * for a custodian. The fixture builds a world in which an unrestricted kind passes, so a refusal
 * can be traced to the condition a test adds. The larger tests are tables whose rows change the
 * fixture's members through reference captures; the loop rebuilds or resets those members, runs
 * the row's Arrange and only then asks. The remaining tests lead one world through successive
 * states, so their statements depend on the order they stand in. The last two tests follow the
 * refusals into the gathered list with its texts and its character and target pairs.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"

#include "Characters/DelegationData.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/EnumsToText.h"
#include "Families/RankBase.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Strategy/StrategyPlayerController.h"

#include <functional>

namespace
{
// Two families with a seat each, an adult head and an adult member, on day 30 years; the kind
// under test asks for nothing, so every test starts from CanSend and adds one condition.
class FEligibilityTest : public FCharacterTest
{
protected:
    // World, State and GameInstance come from the base fixture. The members here are filled by
    // SetUp, and the table loops later replace Kind, Sender and Other with new objects.
    AStrategyPlayerController* Strategy = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    UResourceData* Grain = nullptr;
    UFamilyBase* Home = nullptr;
    UFamilyBase* Away = nullptr;
    UCharacterBase* HomeHead = nullptr;
    UCharacterBase* Sender = nullptr;
    UCharacterBase* AwayHead = nullptr;
    UCharacterBase* Other = nullptr;
    UDelegationData* Kind = nullptr;
    URelationData* Friend = nullptr;

    // The base SetUp must run first because the spawns below need its World. Grain must exist
    // before the families, since each seat gets a resource row that points to it.
    void SetUp() override
    {
        FCharacterTest::SetUp();
        Strategy = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        Strategy->EventManager = Manager;
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        Grain->Index = 0;
        Friend = MakeRelationData("Friend", ERelationType::MyFriend);
        // Characters are given a day of birth, not an age. With today at 30 years, birth day 0
        // makes a person of 30 and DaysInYears(5) one of 25.
        SetToday(DaysInYears(30));
        Home = MakeSeatedFamily("Home", HomeHead, Sender);
        Away = MakeSeatedFamily("Away", AwayHead, Other);
        Kind = MakeKind("Visit");
    }

    // The two people are returned through reference parameters, which lets SetUp fill the
    // fixture's own members. The member is 25 and explicitly masculine; the gender tests rely on
    // Sender and Other sharing a gender.
    UFamilyBase* MakeSeatedFamily(const FString& Name, UCharacterBase*& OutHead, UCharacterBase*& OutMember)
    {
        UFamilyBase* Family = MakeFamily(Name);
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Family;
        // One row with a stock of 0, so tests can write Resources[0].Value directly without
        // looking the resource up.
        Seat->Resources = {{Grain, 0}};
        Family->Fiefdom = Seat;
        OutHead = MakeCharacter(Name + "Head", Family, 0);
        OutMember = MakeCharacter(Name + "Member", Family, DaysInYears(5), ETextGender::Masculine);
        Family->SetHeadOfFamily(OutHead);
        // Both stand at their own seat because a target who is not at home is refused with
        // OtherIsNotHome, which would hide the condition a test wants to see.
        OutHead->CurrentNode = Seat;
        OutMember->CurrentNode = Seat;
        return Family;
    }
    UDelegationData* MakeKind(const char* Name)
    {
        // The counter keeps object names apart. NewObject with a name already used under the same
        // outer would not give a second, independent object, and the table loops ask for "Visit"
        // once per row. The counter is static, so it runs on across tests; the displayed name
        // stays without the number.
        static int32 Made = 0;
        auto* Data = NewObject<UDelegationData>(GameInstance, FName(*FString::Printf("%s%d", Name, ++Made)));
        Data->Name.Text = FText::FromString(Name);
        return Data;
    }
    UTraditionData* MakeTradition(const char* Name)
    {
        // A counter of its own for the same reason as in MakeKind: two traditions with the same
        // Name must remain two objects.
        static int32 Made = 0;
        auto* Tradition = NewObject<UTraditionData>(GameInstance, FName(*FString::Printf("%s%d", Name, ++Made)));
        Tradition->Title.Text = FText::FromString(Name);
        return Tradition;
    }
    // Makes Leader busy with a running delegation of the given kind, linked in both directions. An
    // earlier delegation of the leader is overwritten. The object is returned so that a test can
    // go on to set its target or its cancel lock.
    UCountingDelegation* Lead(UCharacterBase* Leader, UDelegationData* Data)
    {
        auto* Running = NewObject<UCountingDelegation>(GameInstance);
        Running->DelegationData = Data;
        Running->PlayerController = Strategy;
        Running->CharacterBase = Leader;
        Running->FamilyBase = Leader->GetFamily();
        Leader->Delegation = Running;
        return Running;
    }
    // Born on day 29 years with today at 30 years, so one year old.
    UCharacterBase* MakeToddler(UFamilyBase* Family) { return MakeCharacter("Toddler", Family, DaysInYears(29)); }
};

// One table row. Arrange captures by reference and runs inside the loop, so it sees the Kind,
// Sender and Other made for that row and not those that existed when the table was built.
struct FCase
{
    const char* Name;
    std::function<void()> Arrange;
    // Also decides the boolean check: the short form of the query must be true exactly when this
    // is CanSend.
    ECanSendToDelegation Expected;
};

// The first rows add one condition each and expect its own reason. The rows at the end break two
// rules at once and expect the reason of the earlier step, so reordering the steps in the tested
// code fails here.
TEST_F(FEligibilityTest, EachSenderStepRefusesAloneAndTheFirstFailureWins)
{
    // Different from Kind, so a sender who leads it is busy with something else than what is being
    // asked.
    UDelegationData* Other_Kind = MakeKind("Trade");
    UTraditionData* Pacifism = MakeTradition("Pacifism");
    USkillData* Diplomacy = NewObject<USkillData>(GameInstance, "Diplomacy");
    const FCase Cases[] = {
        {"nothing asked", [] {}, ECanSendToDelegation::CanSend},
        {"stock equal to the requirement", [&] { Home->Fiefdom->Resources[0].Value = 300; Kind->RequiredResources = {{Grain, 300}}; },
         ECanSendToDelegation::CanSend},
        {"stock one hundredth short", [&] { Home->Fiefdom->Resources[0].Value = 299; Kind->RequiredResources = {{Grain, 300}}; },
         ECanSendToDelegation::NoEnoughResource},
        {"a negative skill requirement is met by 0", [&] { Kind->RequiredSkills = {{Diplomacy, -3}}; }, ECanSendToDelegation::CanSend},
        {"skill too low", [&] { Kind->RequiredSkills = {{Diplomacy, 1}}; }, ECanSendToDelegation::SkillNotHighEnough},
        {"disabled kind", [&] { Kind->TemporaryDisabled = true; }, ECanSendToDelegation::TemporaryDisabled},
        {"in an army", [&] {
             // Nothing has to clear the caravan afterwards, because the next row gets a new
             // Sender.
             auto* Army = NewObject<UCaravanBase>(GameInstance);
             Army->CaravanType = ECaravanType::Army;
             Sender->Caravan = Army;
         },
         ECanSendToDelegation::InAnArmyNow},
        {"a high-priority kind leaves an army", [&] {
             // The same army as in the row above; only the priority flag differs, so the flag
             // alone turns InAnArmyNow into CanSend.
             auto* Army = NewObject<UCaravanBase>(GameInstance);
             Army->CaravanType = ECaravanType::Army;
             Sender->Caravan = Army;
             Kind->HighPriorityDelegation = true;
         },
         ECanSendToDelegation::CanSend},
        {"a tradition forbids it", [&] { Pacifism->DisabledDelegations = {Kind}; Home->Traditions = {Pacifism}; },
         ECanSendToDelegation::PreventedByTradition},
        {"a required tradition is missing", [&] { Kind->RequiredTraditions = {Pacifism}; }, ECanSendToDelegation::TraditionRequired},
        {"a visibility tradition is missing", [&] { Kind->VisibilityTraditions = {Pacifism}; }, ECanSendToDelegation::TraditionRequired},
        {"already leading", [&] { Lead(Sender, Other_Kind); }, ECanSendToDelegation::InDelegation},
        {"married for a proposal", [&] {
             // The query passes no target, so the refusal comes from the sender's own marriage and
             // not from the person proposed to.
             Kind->IsMarriageProposal = true;
             Relate(MakeRelationData("Married", ERelationType::Married), Sender, AwayHead);
         },
         ECanSendToDelegation::CharacterCantGetMarried},
        {"a toddler whatever the ages", [&] { Kind->AllowedAges = EAllowedAges::EveryoneExceptToddlers; Sender->Birthday = FTessaronDate(DaysInYears(29)); },
         ECanSendToDelegation::NoToddlers},
        {"head only", [&] { Kind->HeadOfTheFamilyRequirement = EHeadOfTheFamily::HeadOfTheFamilyOnly; }, ECanSendToDelegation::HeadOfTheFamilyOnly},
        {"the viceroy's head", [&] {
             // The level belongs to the family and the refusal to its head, so the query is
             // pointed at HomeHead. The loop undoes both changes before the next row.
             Home->FeudalLevel = EFeudalLevel::Viceroy;
             Sender = HomeHead;
         },
         ECanSendToDelegation::ViceroyNotAllowed},
        {"promised in a marriage being arranged", [&] {
             // Only the second partner is filled in, which shows that being named in that place is
             // enough. The list lives on the family and is therefore emptied by the loop.
             FArrangeableMarriage Marriage;
             Marriage.Character2 = Sender;
             Home->ArrangeableMarriages.Add(Marriage);
         },
         ECanSendToDelegation::NotPreparingWedding},
        {"one per family", [&] { Kind->OnlyOnePerFamily = true; Lead(HomeHead, Kind); }, ECanSendToDelegation::OnlyOnePerFamily},
        // Precedence: the earlier step's reason.
        {"disabled and leading", [&] { Kind->TemporaryDisabled = true; Lead(Sender, Other_Kind); }, ECanSendToDelegation::TemporaryDisabled},
        {"short of stock and of skill", [&] { Kind->RequiredResources = {{Grain, 1}}; Kind->RequiredSkills = {{Diplomacy, 1}}; },
         ECanSendToDelegation::NoEnoughResource},
        {"toddler and head only", [&] {
             // The sender is also not the head, so both rules refuse; the age reason has to win.
             Sender->Birthday = FTessaronDate(DaysInYears(29));
             Kind->HeadOfTheFamilyRequirement = EHeadOfTheFamily::HeadOfTheFamilyOnly;
         },
         ECanSendToDelegation::NoToddlers},
    };
    // The loop replaces Sender for each row. This one is kept for the null kind check at the end,
    // untouched by any Arrange.
    UCharacterBase* const FirstSender = Sender;
    for (const FCase& Case : Cases)
    {
        // Rows write requirements straight into the kind, so a new one is needed for the next row
        // to start from a kind that asks for nothing.
        Kind = MakeKind("Visit");
        Sender = MakeCharacter("Sender", Home, DaysInYears(5));
        // Home, its seat and HomeHead outlive a row, unlike Kind and Sender. A new row that
        // changes something else on them needs a matching reset here, or it leaks into the rows
        // after it.
        Home->Traditions.Reset();
        Home->Fiefdom->Resources[0].Value = 0;
        Home->ArrangeableMarriages.Reset();
        Home->FeudalLevel = EFeudalLevel::NoFeudalLevel;
        HomeHead->Delegation.Reset();
        // Must come after the resets; otherwise they would wipe out the condition, or the row
        // would change the previous Sender and Kind.
        Case.Arrange();
        EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), Case.Expected) << Case.Name;
        // The boolean form is held against the same expectation, so the two queries cannot drift
        // apart.
        EXPECT_EQ(Sender->CanSendToDelegation(Kind, nullptr, false, true), Case.Expected == ECanSendToDelegation::CanSend) << Case.Name;
    }
    // A null kind is answered with a reason of its own instead of being dereferenced.
    EXPECT_EQ(FirstSender->GetCanSendToDelegation(nullptr, nullptr, false), ECanSendToDelegation::InvalidDelegation);
}

// Asks about a location with the last argument false. The seat belongs to Away, so the rules on
// the target's stock, wars and owner apply to a foreign house.
TEST_F(FEligibilityTest, TheTargetLocationsOwnerWarsAndStocksDecide)
{
    ALocationBase* Seat = Away->Fiefdom.Get();
    struct FStockCase
    {
        int32 Stock;
        // Chooses between two rules: when set, a war would excuse the stock, and the refusal names
        // both conditions. No war is set up here, so 800 against a limit of 500 is refused.
        bool InWarOrNoResources;
        ECanSendToDelegation Expected;
    };
    // Exactly the listed amount refuses; one hundredth below lets the kind go.
    const FStockCase Cases[] = {
        {500, false, ECanSendToDelegation::TargetHasTooMuchResource},
        {499, false, ECanSendToDelegation::CanSend},
        {800, true, ECanSendToDelegation::TargetHasTooMuchResourceAndNotInWar},
    };
    for (const FStockCase& Case : Cases)
    {
        // Kind and Seat are reused between rows; these assignments overwrite what the previous row
        // left.
        Kind->RequireTargetNoResources = {{Grain, 500}};
        Kind->RequireTargetInWarOrNoResources = Case.InWarOrNoResources;
        Seat->Resources[0].Value = Case.Stock;
        EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), Case.Expected) << Case.Stock;
    }
    // The last row left 800 in stock, above the limit of 500. The list has to be emptied for the
    // war rule to be the one that answers.
    Kind->RequireTargetNoResources.Reset();
    Kind->RequireTargetInWar = true;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), ECanSendToDelegation::TargetMustBeAtWar);
    // The war requirement is still set, yet the answer changes to NoOther: a missing owner is
    // reported ahead of the missing war.
    Seat->OwnerFamilyBase.Reset();
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), ECanSendToDelegation::NoOther) << "the kind needs an owner";
}

// Two reasons to wait: a place already visited on this trip, remembered by the sender, and a timer
// kept by the sender's family for one target family and one kind.
TEST_F(FEligibilityTest, VisitedPlacesAndPerFamilyTimersWaitTheirTurn)
{
    ALocationBase* Seat = Away->Fiefdom.Get();
    Sender->LocationsVisitedThisTrip.Add(TSoftObjectPtr<ANodeBase>(Seat));
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), ECanSendToDelegation::LocationVisitedRecently);
    // Stays set for the rest of the test. The seat remains in the visited list, so without this
    // flag the timer checks would meet LocationVisitedRecently instead.
    Kind->IgnoreLocationVisited = true;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), ECanSendToDelegation::CanSend);

    Kind->PerFamilyTimerInDays = 30;
    // The entry names both the target family and the kind. Away owns the seat and is also Other's
    // family, so one timer serves the location query and the person query below.
    FDelegationTimer Timer;
    Timer.Family = Away;
    Timer.DelegationType = Kind;
    // Has to match the date set in SetUp, as the end dates are counted from it.
    const int32 Today = DaysInYears(30);
    struct FTimerCase
    {
        // Days from today: 1 means the timer ends tomorrow and still blocks, 0 means it ends today
        // and already counts as finished.
        int32 EndsIn;
        ECanSendToDelegation Expected;
    };
    for (const FTimerCase& Case : {FTimerCase{1, ECanSendToDelegation::TimerNotFinished}, FTimerCase{0, ECanSendToDelegation::CanSend}})
    {
        Timer.EndDate = FTessaronDate(Today + Case.EndsIn);
        // The list receives a copy of Timer, so the end date has to be set first and the list
        // written again each round.
        Home->DelegationTimers = {Timer};
        EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, false), Case.Expected) << Case.EndsIn;
        EXPECT_EQ(Sender->GetIsValidOther(Kind, Other, false), Case.Expected) << Case.EndsIn;
    }
    // The entry below still has 10 days to run, but the kind's own setting of 0 days makes it
    // count as finished.
    Kind->PerFamilyTimerInDays = 0;
    Timer.EndDate = FTessaronDate(Today + 10);
    Home->DelegationTimers = {Timer};
    EXPECT_TRUE(Home->IsDelegationTimerFinished(Kind, Away)) << "a kind without a timer never waits";
}

// Walks one running delegation through the things that can hold it: its kind forbids cancelling,
// the running object is locked, or the new kind lacks priority. Each hold is lifted before the
// next is tested, so the order of the steps matters.
TEST_F(FEligibilityTest, ARunningDelegationGivesWayOnlyWhenUnlockedAndQuiet)
{
    // What the sender is already doing; Kind is what he is asked to do instead.
    UDelegationData* Current = MakeKind("Journey");
    Kind->HighPriorityDelegation = true;
    UCountingDelegation* Running = Lead(Sender, Current);
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::CanSend) << "high priority replaces it";

    // Set on the kind that is running, not on the one asked for. High priority does not get past
    // it.
    Current->AllowCancelling = false;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::InDelegation);
    // Restored so that the next refusal can only come from the lock on the running object.
    Current->AllowCancelling = true;

    // This lock sits on the single delegation, not its kind. HasDisallowEndDate is not set yet, so
    // no date is there to lift it.
    Running->DisallowCancelByMainFamily = true;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::InDelegation) << "a lock without an end date never ends";
    Running->HasDisallowEndDate = true;
    // Ends tomorrow, so the lock still holds today.
    Running->DisallowEndDate = FTessaronDate(DaysInYears(30) + 1);
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::InDelegation);
    // The end date itself is already free: a lock that ends on day 30 years no longer holds on
    // that day.
    Running->DisallowEndDate = FTessaronDate(DaysInYears(30));
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::CanSend) << "the lock ended today";

    // The lock has run out and cancelling is allowed, so this refusal shows that an ordinary kind
    // does not replace a running delegation at all.
    Kind->HighPriorityDelegation = false;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::InDelegation);
    {
        // While this object lives the sender's own running delegation does not count against him.
        // The braces end its life, so the flag is back before the check below them.
        FRecheckingDelegationScope Rechecking;
        EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, nullptr, false), ECanSendToDelegation::CanSend) << "re-tested by its own delegation";
    }
    EXPECT_FALSE(GIsRecheckingDelegation);
}

// The scope object changes a global flag, so leaving it wrong would alter later queries. Leaving
// by an early return, by a normal return with a nested scope and by an exception are each tried
// with the flag false and true beforehand.
TEST_F(FEligibilityTest, TheRecheckingFlagComesBackToItsEarlierValueOnEveryExit)
{
    // The early path destroys one scope, the other path two in reverse order. The nested scope
    // must put back the value set by the outer one, and the outer one then the value from before
    // the call.
    const auto ReturnsEarly = [](bool Early)
    {
        FRecheckingDelegationScope Rechecking;
        if (Early)
        {
            return 1;
        }
        FRecheckingDelegationScope Nested;
        return 2;
    };
    for (const bool Before : {false, true})
    {
        for (const bool Early : {false, true})
        {
            // Sets the value the scopes must bring back. Starting from true catches a destructor
            // that merely writes false.
            GIsRecheckingDelegation = Before;
            ReturnsEarly(Early);
            EXPECT_EQ(GIsRecheckingDelegation, Before) << Before << Early;
        }
        GIsRecheckingDelegation = Before;
        // Unwinding the stack runs the scope's destructor before the handler is entered, so the
        // empty handler is enough. The test needs exceptions to be enabled.
        try
        {
            FRecheckingDelegationScope Rechecking;
            throw 1;
        }
        catch (int)
        {
        }
        EXPECT_EQ(GIsRecheckingDelegation, Before) << "after a throw";
    }
    // The last round leaves the flag at true. It is a global, so without this line the tests that
    // follow would run as if a delegation were being re-tested.
    GIsRecheckingDelegation = false;
}

// Calls the age and marriage check directly, without a kind. Ages 1, 8, 12 and 25 stand for the
// age groups, and the rows with several relations show which reason comes first.
TEST_F(FEligibilityTest, AgesAndMarriageStatusesRefuseInTheirOrder)
{
    URelationData* Married = MakeRelationData("Married", ERelationType::Married);
    URelationData* Betrothed = MakeRelationData("Betrothed", ERelationType::Betrothed);
    URelationData* Lover = MakeRelationData("Lover", ERelationType::MyLover);
    struct FAgeCase
    {
        int32 AgeYears;
        bool IsMarried;
        bool IsBetrothed;
        // Courted means having a lover relation; the loop turns each of the three flags into a
        // relation.
        bool IsCourted;
        EMarriageStatus Status;
        EAllowedAges Ages;
        ECanSendToDelegation Expected;
    };
    // A person who is married and betrothed, or married and courted, is refused for the marriage.
    // Under UnmarriedAndCourtedOnly a betrothed person is refused even when courted, and a free
    // person without a lover is told that courting is missing.
    const FAgeCase Cases[] = {
        {1, false, false, false, EMarriageStatus::Everyone, EAllowedAges::EveryoneExceptToddlers, ECanSendToDelegation::NoToddlers},
        {8, false, false, false, EMarriageStatus::Everyone, EAllowedAges::AdultsOnly, ECanSendToDelegation::AdultsOnly},
        {8, false, false, false, EMarriageStatus::Everyone, EAllowedAges::ChildrenOnly, ECanSendToDelegation::CanSend},
        {8, false, false, false, EMarriageStatus::Everyone, EAllowedAges::YouthOnly, ECanSendToDelegation::YouthOnly},
        {12, false, false, false, EMarriageStatus::Everyone, EAllowedAges::ChildrenOnly, ECanSendToDelegation::ChildrenOnly},
        {25, true, false, false, EMarriageStatus::UnmarriedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::UnmarriedOnly},
        {25, false, false, false, EMarriageStatus::MarriedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::MarriedOnly},
        {25, false, true, false, EMarriageStatus::NotBetrothedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::NotBetrothedOnly},
        {25, false, false, false, EMarriageStatus::BetrothedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::BetrothedOnly},
        {25, true, true, false, EMarriageStatus::UnmarriedAndNotBetrothedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::UnmarriedOnly},
        {25, true, false, true, EMarriageStatus::UnmarriedAndCourtedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::UnmarriedOnly},
        {25, false, false, false, EMarriageStatus::UnmarriedAndCourtedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::TargetMustBeCourted},
        {25, false, true, true, EMarriageStatus::UnmarriedAndCourtedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::NotBetrothedOnly},
        {25, false, false, true, EMarriageStatus::UnmarriedAndCourtedOnly, EAllowedAges::AdultsOnly, ECanSendToDelegation::CanSend},
    };
    for (const FAgeCase& Case : Cases)
    {
        // Turns the age into a birthday: for 8 it is day 22 years, with today at 30 years. A new
        // person per row starts without relations, while the partners gather them but are never
        // asked.
        UCharacterBase* Person = MakeCharacter("Person", Home, DaysInYears(30 - Case.AgeYears));
        if (Case.IsMarried)
        {
            Relate(Married, Person, AwayHead);
        }
        if (Case.IsBetrothed)
        {
            Relate(Betrothed, Person, Other);
        }
        if (Case.IsCourted)
        {
            Relate(Lover, Person, Other);
        }
        EXPECT_EQ(Person->CheckAgeAndMarriageStatus(Case.Status, Case.Ages), Case.Expected)
            << Case.AgeYears << " " << static_cast<int32>(Case.Status) << " " << static_cast<int32>(Case.Ages);
    }
}
TEST_F(FEligibilityTest, EachTargetStepRefusesAloneAndTheFirstFailureWins)
{
    UTraditionData* Banditry = MakeTradition("Banditry");
    // A kind other than the one asked for, so the lists of allowed and disallowed kinds can tell
    // what the target is doing from what is proposed.
    UDelegationData* Errand = MakeKind("Errand");
    // Only its identity matters: the rows compare it with the rank a house contests and with the
    // ranks it has already given points for.
    auto* Rank = NewObject<UFamilyRank>(GameInstance, "Marshal");
    // An election in which the sender's house contests InRank.
    auto Elect = [&](UFamilyRank* InRank) {
        // All three parts are needed for a pass: the kind asks for an election, the state is in
        // one, and the house contests a rank. With a null rank the phase check passes and the
        // refusal becomes CantGiveRankPoints.
        Kind->RankElectionRequirement = true;
        State->RanksStateType = ERankStateType::Election;
        Home->ContestingRank = InRank;
    };
    const FCase Cases[] = {
        {"nothing asked", [] {}, ECanSendToDelegation::CanSend},
        {"the sender himself", [&] { Other = Sender; }, ECanSendToDelegation::NoOther},
        {"a bandit", [&] { Other = MakeCharacter("Bandit", MakeFamily("Wolves", EFamilyType::Bandits), 0); }, ECanSendToDelegation::NoOther},
        {"a god", [&] { Other = MakeCharacter("God", MakeFamily("Sky", EFamilyType::Gods), 0); }, ECanSendToDelegation::NoOther},
        {"the emperor's people", [&] { Other = MakeCharacter("Crown", MakeFamily("Crown", EFamilyType::Emperor), 0); },
         ECanSendToDelegation::CanSend},
        {"away from home", [&] { Other->CurrentNode.Reset(); }, ECanSendToDelegation::OtherIsNotHome},
        {"a disallowed tradition", [&] { Kind->OtherDisallowedTraditions = {Banditry}; Away->Traditions = {Banditry}; },
         ECanSendToDelegation::TargetMustNotHaveTradition},
        {"busy", [&] { Lead(Other, Errand); }, ECanSendToDelegation::TargetInDelegation},
        {"busy is ignored", [&] { Lead(Other, Errand); Kind->IgnoreOtherBusy = true; }, ECanSendToDelegation::CanSend},
        {"busy with a disallowed kind", [&] {
             // IgnoreOtherBusy alone passes in the row above, so the refusal here comes from the
             // list of disallowed kinds.
             Lead(Other, Errand);
             Kind->IgnoreOtherBusy = true;
             Kind->OtherDisallowedDelegations = {Errand};
         },
         ECanSendToDelegation::TargetInDelegation},
        {"busy outside the allowed kinds", [&] {
             // A filled list of allowed kinds works as a restriction even when being busy is
             // ignored: Errand is not in it, so the target is refused.
             Lead(Other, Errand);
             Kind->IgnoreOtherBusy = true;
             Kind->OtherAllowedDelegations = {Kind};
         },
         ECanSendToDelegation::TargetInDelegation},
        {"a toddler", [&] { Other = MakeToddler(Away); }, ECanSendToDelegation::NoToddlers},
        {"opposite gender only", [&] { Kind->OtherGenderRequirement = ERequiredGender::OppositeGenderOnly; }, ECanSendToDelegation::OppositeGenderOnly},
        {"same gender only", [&] {
             // Sender and the usual Other share a gender and would pass, so this row needs a
             // feminine target to be refused.
             Kind->OtherGenderRequirement = ERequiredGender::SameGenderOnly;
             Other = MakeCharacter("Lady", Away, 0, ETextGender::Feminine);
         },
         ECanSendToDelegation::SameGenderOnly},
        {"has a custodian", [&] { Kind->OtherWillBeCustodian = true; Other->AssignedCharacter = AwayHead; }, ECanSendToDelegation::OtherHasCustodianAlready},
        {"other head only", [&] { Kind->OtherHeadOfTheFamilyRequirement = EHeadOfTheFamily::HeadOfTheFamilyOnly; },
         ECanSendToDelegation::OtherHeadOfFamilyOnly},
        {"other head not allowed", [&] { Kind->OtherHeadOfTheFamilyRequirement = EHeadOfTheFamily::AnyoneButHeadOfTheFamily; Other = AwayHead; },
         ECanSendToDelegation::OtherHeadOfFamilyNotAllowed},
        {"overlord only", [&] { Kind->AllowedFeudalStatus = EAllowedFeudalStatus::AllowSendingToOverlordOnly; }, ECanSendToDelegation::OtherIsNotOverlord},
        {"not to a viceroy", [&] { Kind->ViceroyRequirement = EViceroyRequirement::NotViceroy; Away->FeudalLevel = EFeudalLevel::Viceroy; },
         ECanSendToDelegation::OtherNotViceroyOnly},
        {"viceroys only", [&] { Kind->ViceroyRequirement = EViceroyRequirement::OnlyViceroy; }, ECanSendToDelegation::OtherViceroyOnly},
        {"to a family refusing taxes", [&] { Kind->FamilyTaxPayingStatusRequirement = ETaxRefusalStatus::TargetMustRefuseToPayTaxes; },
         ECanSendToDelegation::OtherRefusingToPayTaxesOnly},
        {"to a family paying taxes", [&] {
             // The flag is on the target's family, which the rows share; the loop sets it back to
             // false.
             Kind->FamilyTaxPayingStatusRequirement = ETaxRefusalStatus::MustBePayingTaxes;
             Away->IsRefusingToPayTaxes = true;
         },
         ECanSendToDelegation::OtherPayingTaxesOnly},
        {"one of the kind already going there", [&] { Kind->AllowSameTypeDelegationGoing = false; Lead(HomeHead, Kind)->OtherFamilyBase = Away; },
         ECanSendToDelegation::DisallowMatchingDelegationToOther},
        {"a relation row", [&] { Kind->OtherRequiredRelations = {FRequiredRelation{nullptr, ERequirementType::Bigger, 0, ECanSendToDelegation::CanSend}}; },
         ECanSendToDelegation::DisallowedRelations},
        {"a relation row with its own reason", [&] {
             // The last field is the reason to report. CanSend there, as in the row above, means
             // no special reason and yields DisallowedRelations; another value is returned as it
             // is. Both rows fail because without a relation the value is 0, and 0 is not bigger
             // than 0.
             Kind->OtherRequiredRelations = {FRequiredRelation{nullptr, ERequirementType::Bigger, 0, ECanSendToDelegation::TargetCantBeCourted}};
         },
         ECanSendToDelegation::TargetCantBeCourted},
        {"a house relation", [&] { Kind->HouseRelation = FHouseRelation{true, 10, ERequirementType::BiggerOrEqual}; },
         ECanSendToDelegation::FamilyRelationNotBigEnough},
        {"outside an election", [&] { Kind->RankElectionRequirement = true; }, ECanSendToDelegation::NotInElectionPhase},
        {"an election while the viceroy arranges it", [&] {
             // Everything for a pass is in place, so the refusal comes from the overlord: a family
             // at viceroy level with a member who is leading the kind that State names for
             // arranging the election.
             Elect(Rank);
             UFamilyBase* Viceroy = MakeFamily("Viceroy");
             Viceroy->FeudalLevel = EFeudalLevel::Viceroy;
             Home->Overlord = Viceroy;
             // The same object must be set in State and led by the member. It is not cleared
             // afterwards; the loop cuts the link by resetting Home's overlord.
             State->ArrangeRankElectionDelegation = MakeKind("Arrange");
             Lead(MakeCharacter("ViceroyHead", Viceroy, 0), State->ArrangeRankElectionDelegation);
         },
         ECanSendToDelegation::NotInElectionPhase},
        {"an election, contesting no rank", [&] { Elect(nullptr); }, ECanSendToDelegation::CantGiveRankPoints},
        {"an election, points given already", [&] { Elect(Rank); Away->RankPointsGiven = {Rank}; }, ECanSendToDelegation::CantGiveRankPoints},
        {"an election, the other contests the same rank", [&] { Elect(Rank); Away->ContestingRank = Rank; }, ECanSendToDelegation::CantGiveRankPoints},
        {"an election, points to give", [&] { Elect(Rank); }, ECanSendToDelegation::CanSend},
        {"the viceroy's head to others", [&] {
             // The viceroy rule again, now with a target and with the kind's permission switched
             // off explicitly. The head has to be the sender for it to apply.
             Home->FeudalLevel = EFeudalLevel::Viceroy;
             Kind->AllowViceroyHeadOfFamily = false;
             Sender = HomeHead;
         },
         ECanSendToDelegation::ViceroyNotAllowed},
        {"must be at war", [&] { Kind->WarsRequirement = EHasWarsRequirement::IsInWar; }, ECanSendToDelegation::MustBeAtWar},
        {"war support without a war", [&] { Kind->WarsRequirement = EHasWarsRequirement::CanAskDemandWarSupport; },
         ECanSendToDelegation::NotPrimaryParticipantInWar},
        {"no ally", [&] { Kind->WarsRequirement = EHasWarsRequirement::IsInWarWithNoTargetAllySupport; }, ECanSendToDelegation::NoAlliance},
        // Precedence.
        {"toddler of the opposite gender", [&] {
             // The toddler has the sender's gender and so breaks the gender rule too; the age
             // reason must be the one reported.
             Other = MakeToddler(Away);
             Kind->OtherGenderRequirement = ERequiredGender::OppositeGenderOnly;
         },
         ECanSendToDelegation::NoToddlers},
        {"busy and a toddler", [&] { Other = MakeToddler(Away); Lead(Other, Errand); }, ECanSendToDelegation::TargetInDelegation},
    };
    for (const FCase& Case : Cases)
    {
        // Kind, Sender and Other are new for each row, which discards requirements, delegations,
        // custodians and places set on them.
        Kind = MakeKind("Visit");
        Sender = MakeCharacter("Sender", Home, DaysInYears(5));
        Other = MakeCharacter("Other", Away, DaysInYears(5));
        // The target has to be at the family's seat, or the rows would end in OtherIsNotHome. The
        // row for being away clears this again.
        Other->CurrentNode = Away->Fiefdom.Get();
        // From here on, state that outlives a row is put back: both families, the head of Home and
        // the election phase. A row that touches another shared member needs its own reset here.
        Away->Traditions.Reset();
        Away->FeudalLevel = EFeudalLevel::NoFeudalLevel;
        Home->FeudalLevel = EFeudalLevel::NoFeudalLevel;
        Away->IsRefusingToPayTaxes = false;
        HomeHead->Delegation.Reset();
        State->RanksStateType = ERankStateType::None;
        Home->ContestingRank.Reset();
        Home->Overlord.Reset();
        Away->ContestingRank.Reset();
        Away->RankPointsGiven.Reset();
        // Has to follow the resets, and may replace Sender or Other altogether; the queries below
        // read the members again afterwards.
        Case.Arrange();
        EXPECT_EQ(Sender->GetCanSendToDelegationWithOther(Kind, Other, true), Case.Expected) << Case.Name;
        EXPECT_EQ(Sender->CanSendToDelegationWithOther(Kind, Other, true, false), Case.Expected == ECanSendToDelegation::CanSend) << Case.Name;
    }
}

// The reduction lowers a Bigger threshold and raises a negative Smaller one, in both cases
// stopping at zero. Equal and NotEqual keep their number: with a reduction of 30, Equal 10 is
// still met by 10.
TEST_F(FEligibilityTest, RowThresholdsAreEasedByTraditionsAndHeldAtZero)
{
    UTraditionData* Diplomats = MakeTradition("Diplomats");
    Home->Traditions = {Diplomats};
    struct FRowCase
    {
        int32 Reduction;
        ERequirementType Type;
        int32 Required;
        // The value given to the relation; 0 means that no relation is made at all.
        int32 Relation;
        ECanSendToDelegation Expected;
    };
    // 15 turns Bigger 10 into Bigger 0; 20 turns Smaller -50 into Smaller -30; 5 turns Smaller 10 into Smaller 0.
    const FRowCase Cases[] = {
        {15, ERequirementType::Bigger, 10, 1, ECanSendToDelegation::CanSend},
        {15, ERequirementType::Bigger, 10, 0, ECanSendToDelegation::DisallowedRelations},
        {0, ERequirementType::Bigger, 10, 5, ECanSendToDelegation::DisallowedRelations},
        {20, ERequirementType::Smaller, -50, -40, ECanSendToDelegation::CanSend},
        {20, ERequirementType::Smaller, -50, -30, ECanSendToDelegation::DisallowedRelations},
        {5, ERequirementType::Smaller, 10, 0, ECanSendToDelegation::DisallowedRelations},
        {5, ERequirementType::Smaller, 10, -1, ECanSendToDelegation::CanSend},
        {30, ERequirementType::Equal, 10, 10, ECanSendToDelegation::CanSend},
        {30, ERequirementType::NotEqual, 10, 10, ECanSendToDelegation::DisallowedRelations},
    };
    for (const FRowCase& Case : Cases)
    {
        // Changed in place: Home already refers to this tradition, so its list need not be written
        // again. A new Guest per row keeps the relations from adding up.
        Diplomats->DiplomacyRelationRequirementReduction = Case.Reduction;
        UCharacterBase* Guest = MakeCharacter("Guest", Away, DaysInYears(5));
        if (Case.Relation != 0)
        {
            Relate(Friend, Guest, Sender, 0, Case.Relation);
        }
        // CanSend as the row's own reason leaves the general DisallowedRelations as the expected
        // refusal.
        const TArray<FRequiredRelation> Rows = {FRequiredRelation{Friend, Case.Type, Case.Required, ECanSendToDelegation::CanSend}};
        EXPECT_EQ(Guest->CheckRequiredRelations(Kind, Home, Sender, Rows, false), Case.Expected)
            << Case.Reduction << " " << static_cast<int32>(Case.Type) << " " << Case.Required << " " << Case.Relation;
    }
}

// The threshold between houses is computed separately from the relation rows: the same reduction
// may push it below zero, and a tradition of the target's family can replace it outright.
TEST_F(FEligibilityTest, TheHouseRelationIsNotHeldAtZeroAndATraditionOverrideReplacesIt)
{
    UTraditionData* Diplomats = MakeTradition("Diplomats");
    Diplomats->DiplomacyRelationRequirementReduction = 15;
    Home->Traditions = {Diplomats};
    // Filled by the calls below; the return value tells whether a threshold applies at all.
    int32 Value = 0;
    EXPECT_FALSE(Sender->GetDelegationRequiredFamilyRelation(Kind, Other, Value)) << "disabled";

    Kind->HouseRelation = FHouseRelation{true, 10, ERequirementType::BiggerOrEqual};
    ASSERT_TRUE(Sender->GetDelegationRequiredFamilyRelation(Kind, Other, Value));
    // 10 less the reduction of 15. A relation row would have stopped at 0 here.
    EXPECT_EQ(Value, -5);
    EXPECT_EQ(Sender->GetIsValidOther(Kind, Other, false), ECanSendToDelegation::CanSend) << "no relation, 0, meets -5";

    // For the smaller types the reduction is added. The largest value less 3, plus 15, would
    // overflow, so the sum must stop at the largest value instead of wrapping to a negative one.
    Kind->HouseRelation = FHouseRelation{true, MAX_int32 - 3, ERequirementType::SmallerOrEqual};
    ASSERT_TRUE(Sender->GetDelegationRequiredFamilyRelation(Kind, Other, Value));
    EXPECT_EQ(Value, MAX_int32) << "held below the largest value";

    UTraditionData* Proud = MakeTradition("Proud");
    // The override is stored per kind and read from the target's family, while the reduction comes
    // from the sender's.
    Proud->RequiredDelegationRelationOverrides.Add(Kind, 40);
    Away->Traditions = {Proud};
    Kind->HouseRelation = FHouseRelation{false, 0, ERequirementType::BiggerOrEqual};
    ASSERT_TRUE(Sender->GetDelegationRequiredFamilyRelation(Kind, Other, Value)) << "the override applies even when disabled";
    EXPECT_EQ(Value, 40) << "no reduction on an override";
    // The houses have no relation, which counts as 0, and 0 does not reach 40.
    EXPECT_EQ(Sender->GetIsValidOther(Kind, Other, false), ECanSendToDelegation::FamilyRelationNotBigEnough);

    struct FHouseCase
    {
        ERequirementType Type;
        int32 Required;
        ECanSendToDelegation Expected;
    };
    // Both lists are emptied so that the numbers in the table are compared as they stand, without
    // override or reduction.
    Away->Traditions.Reset();
    Home->Traditions.Reset();
    // The relation stays 0 throughout, so each row compares 0 with its number: 0 is not bigger
    // than 0, not smaller than 0 and not at most -1, but it is at most 0. Too low and too high
    // have different reasons, while Equal and NotEqual share the general one.
    for (const FHouseCase& Case : {FHouseCase{ERequirementType::Equal, 1, ECanSendToDelegation::DisallowedRelations},
                                   FHouseCase{ERequirementType::NotEqual, 0, ECanSendToDelegation::DisallowedRelations},
                                   FHouseCase{ERequirementType::Bigger, 0, ECanSendToDelegation::FamilyRelationNotBigEnough},
                                   FHouseCase{ERequirementType::Smaller, 0, ECanSendToDelegation::FamilyRelationTooHigh},
                                   FHouseCase{ERequirementType::SmallerOrEqual, -1, ECanSendToDelegation::FamilyRelationTooHigh},
                                   FHouseCase{ERequirementType::SmallerOrEqual, 0, ECanSendToDelegation::CanSend}})
    {
        Kind->HouseRelation = FHouseRelation{true, Case.Required, Case.Type};
        EXPECT_EQ(Sender->GetIsValidOther(Kind, Other, false), Case.Expected) << static_cast<int32>(Case.Type) << " " << Case.Required;
    }
}

// The third person must come from a family other than the target's and be at home. Each condition
// is undone before the next is set, so every refusal has a single cause until the mediation part.
TEST_F(FEligibilityTest, ThirdPersonStepsAndMediationThatLeadsBackToItself)
{
    UCharacterBase* ThirdHead = nullptr;
    UCharacterBase* Third = nullptr;
    MakeSeatedFamily("Third", ThirdHead, Third);
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::CanSend);
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, AwayHead), ECanSendToDelegation::NoOther) << "of the other's family";
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, nullptr), ECanSendToDelegation::NoOther);
    Third->CurrentNode.Reset();
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::OtherIsNotHome);
    // Sent home again, as the later checks would otherwise stop at OtherIsNotHome.
    Third->CurrentNode = Third->GetFamily()->Fiefdom.Get();

    // Third is the ordinary member of his family, so the head requirement refuses him.
    Kind->ThirdHeadOfTheFamilyRequirement = EHeadOfTheFamily::HeadOfTheFamilyOnly;
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::HeadOfTheFamilyOnly);
    Kind->ThirdHeadOfTheFamilyRequirement = EHeadOfTheFamily::Anyone;
    // Sender, Other and Third were all made by MakeSeatedFamily as masculine members, so an
    // opposite gender is not to be found among them.
    Kind->ThirdGenderRequirement = ERequiredGender::OppositeGenderOnly;
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::OppositeGenderOnly);
    Kind->ThirdGenderRequirement = ERequiredGender::AnyGender;

    // A demand that the other be able to mediate needs the sender's regent.
    UDelegationData* Demand = MakeKind("Demand");
    Kind->CheckCanSendDemandMediate = Demand;
    // Makes sure that there is no regent, which is the condition this refusal depends on.
    Home->Regent.Reset();
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::NoOther);
    // Removed so that the mediation checks below are not answered by the missing regent.
    Kind->CheckCanSendDemandMediate.Reset();

    // A mediation kind that names itself is refused, not tested for ever.
    UDelegationData* Mediate = MakeKind("Mediate");
    // The loop is entered from two sides: from Kind, which leads into it after one step, and from
    // Mediate, which is already part of it. Both must end in a refusal.
    Mediate->CheckCanSendMediate = Mediate;
    Kind->CheckCanSendMediate = Mediate;
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::NoOther);
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Mediate, Other, Third), ECanSendToDelegation::NoOther);
    // With the self-reference gone the chain from Kind ends at Mediate, and the same three people
    // pass.
    Mediate->CheckCanSendMediate.Reset();
    EXPECT_EQ(Sender->GetIsValidThirdPerson(Kind, Other, Third), ECanSendToDelegation::CanSend) << "roles exchanged pass";

    // Kind still names Mediate, so the combined query and both boolean forms are also checked with
    // a mediation step in place.
    EXPECT_EQ(Sender->GetCanSendToDelegationWithThird(Kind, Other, Third, true), ECanSendToDelegation::CanSend);
    EXPECT_TRUE(Sender->CanSendToDelegationWithThird(Kind, Other, Third, true, false));
    EXPECT_TRUE(Sender->IsValidThird(Kind, Other, Third));
}

// The custodian query is put to the ward, Sender, with the candidate, Other, as argument. Having
// led no delegation, the candidate may still be refused for already being the other person of the
// ward's delegation.
TEST_F(FEligibilityTest, TheCustodianTestRefusesInItsOrder)
{
    const FCase Cases[] = {
        {"can be assigned", [] {}, ECanSendToDelegation::CanSend},
        {"himself", [&] { Other = Sender; }, ECanSendToDelegation::NoOther},
        {"already the other of the delegation", [&] { Lead(Sender, Kind)->OtherCharacter = Other; }, ECanSendToDelegation::NoOther},
        {"leading a delegation", [&] { Lead(Other, Kind); }, ECanSendToDelegation::InDelegation},
        {"a toddler", [&] { Other = MakeToddler(Away); }, ECanSendToDelegation::NoToddlers},
        {"has a custodian", [&] { Kind->OtherWillBeCustodian = true; Other->AssignedCharacter = AwayHead; }, ECanSendToDelegation::OtherHasCustodianAlready},
        {"a house relation", [&] { Kind->HouseRelation = FHouseRelation{true, 0, ERequirementType::Bigger}; },
         ECanSendToDelegation::FamilyRelationNotBigEnough},
        {"at war required", [&] { Kind->WarsRequirement = EHasWarsRequirement::IsInWar; }, ECanSendToDelegation::MustBeAtWar},
    };
    // No family needs a reset here, because the rows write only to Kind, Sender and Other, and all
    // three are made anew.
    for (const FCase& Case : Cases)
    {
        Kind = MakeKind("Ward");
        Sender = MakeCharacter("Ward", Home, DaysInYears(5));
        Other = MakeCharacter("Guardian", Away, DaysInYears(5));
        Case.Arrange();
        EXPECT_EQ(Sender->GetCanCustodianBeAssigned(Kind, Other), Case.Expected) << Case.Name;
        EXPECT_EQ(Sender->CanCustodianBeAssigned(Kind, Other), Case.Expected == ECanSendToDelegation::CanSend) << Case.Name;
    }
}

// With the last argument true a location query also looks for a fitting person among the owner's
// members. One who passes is enough.
TEST_F(FEligibilityTest, LocationMembersOfferTheFirstTargetThatPasses)
{
    ALocationBase* Seat = Away->Fiefdom.Get();
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, true), ECanSendToDelegation::CanSend);
    Kind->OtherGenderRequirement = ERequiredGender::OppositeGenderOnly;
    // The members' own reasons are not passed on: though they fail on gender, the answer is the
    // general NoOther.
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, true), ECanSendToDelegation::NoOther) << "no member passes";
    // Adds a single feminine member at the seat; the earlier members still fail, so she alone
    // changes the answer.
    MakeCharacter("Lady", Away, DaysInYears(5), ETextGender::Feminine)->CurrentNode = Seat;
    EXPECT_EQ(Sender->GetCanSendToDelegation(Kind, Seat, true), ECanSendToDelegation::CanSend);

    TArray<UCharacterBase*> Targets;
    EXPECT_FALSE(Home->GetDelegationTargets(Home, Kind, Targets)) << "not in the own family without leave";
    // The one change between the two calls, so it alone decides whether the sender's own family
    // may supply targets.
    Kind->AllowInOwnFiefdom = true;
    EXPECT_TRUE(Home->GetDelegationTargets(Home, Kind, Targets));
}

// A reason has one entry however many pairs it refuses. Characters and Targets run in parallel:
// the same index in both names one refused pair, and a null target marks a refusal that concerns
// one person.
TEST_F(FEligibilityTest, RefusalsAreGatheredOneEntryAReasonWithTheirPairs)
{
    auto* Texts = NewObject<UEnumsToText>(GameInstance);
    Texts->CantSendReasons.Add(ECanSendToDelegation::OppositeGenderOnly, FAutoText{FText::FromString("Opposite gender only")});
    // The braces are filled from the failed requirement: skill title and needed value, so a
    // requirement of 2 in Diplomacy reads "Needs Diplomacy 2".
    Texts->CantSendReasons.Add(ECanSendToDelegation::SkillNotHighEnough, FAutoText{FText::FromString("Needs {Skill} {Value}")});
    USkillData* Diplomacy = NewObject<USkillData>(GameInstance, "Diplomacy");
    Diplomacy->Title.Text = FText::FromString("Diplomacy");
    Kind->OtherGenderRequirement = ERequiredGender::OppositeGenderOnly;
    UCharacterBase* Clumsy = MakeCharacter("Clumsy", Home, DaysInYears(5));

    TArray<FDelegationCantSend> Reasons;
    // The texts object is not set yet. The answer is still worked out; only the list stays empty.
    EXPECT_FALSE(State->GetDelegationCantSendReasons(Kind, {Sender}, {Other, AwayHead}, Reasons));
    EXPECT_TRUE(Reasons.IsEmpty()) << "no texts, nothing gathered";

    State->EnumsToText = Texts;
    // Other is passed twice: three tries, but two different pairs in a single entry.
    EXPECT_FALSE(State->GetDelegationCantSendReasons(Kind, {Sender}, {Other, AwayHead, Other}, Reasons));
    ASSERT_EQ(Reasons.Num(), 1);
    EXPECT_EQ(Reasons[0].ReasonType, ECanSendToDelegation::OppositeGenderOnly);
    EXPECT_EQ(Reasons[0].Reason.ToString(), "Opposite gender only");
    EXPECT_EQ(Reasons[0].Characters, (TArray<UCharacterBase*>{Sender, Sender})) << "the same pair twice is listed once";
    EXPECT_EQ(Reasons[0].Targets, (TArray<UCharacterBase*>{Other, AwayHead}));

    // A sender refused by the sender test is never tried against targets; its text names the skill.
    Kind->RequiredSkills = {{Diplomacy, 2}};
    // The array is emptied before it is used again, so the counts below speak of this call alone.
    Reasons.Reset();
    EXPECT_FALSE(State->GetDelegationCantSendReasons(Kind, {Clumsy}, {Other}, Reasons));
    ASSERT_EQ(Reasons.Num(), 1);
    EXPECT_EQ(Reasons[0].ReasonType, ECanSendToDelegation::SkillNotHighEnough);
    EXPECT_EQ(Reasons[0].Reason.ToString(), "Needs Diplomacy 2");
    // Other never gets into the list, since the refusal was decided before a target was looked at.
    EXPECT_EQ(Reasons[0].Targets, (TArray<UCharacterBase*>{nullptr}));

    // A personal reason of a target moves to the target alone; an unknown text says so.
    Kind->RequiredSkills.Reset();
    Kind->OtherGenderRequirement = ERequiredGender::AnyGender;
    UCharacterBase* Toddler = MakeToddler(Away);
    // Placed at the seat so that age, and not absence, is what refuses the toddler.
    Toddler->CurrentNode = Away->Fiefdom.Get();
    Reasons.Reset();
    // True as soon as one pair fits, but the refused target is recorded all the same, so a filled
    // list does not mean that sending is impossible.
    EXPECT_TRUE(State->GetDelegationCantSendReasons(Kind, {Sender}, {Toddler, Other}, Reasons)) << "the second target fits";
    ASSERT_EQ(Reasons.Num(), 1);
    EXPECT_EQ(Reasons[0].ReasonType, ECanSendToDelegation::NoToddlers);
    EXPECT_EQ(Reasons[0].Characters, (TArray<UCharacterBase*>{Toddler}));
    EXPECT_EQ(Reasons[0].Targets, (TArray<UCharacterBase*>{nullptr}));
    // CantSendReasons has no entry for NoToddlers, so the fallback text names the map and the
    // reason's number.
    EXPECT_EQ(Reasons[0].Reason.ToString(), "Unlocalized text in CantSendReasons: 3!");
}

// When a third person is required, a fitting sender and target are not enough: the candidates for
// the third place are tried and their refusals gathered as well.
TEST_F(FEligibilityTest, WithoutAFittingThirdTheReasonsEndWithNoValidThird)
{
    // Empty of texts, but present: without the object nothing would be gathered at all, and with
    // it each reason falls back to its placeholder text.
    State->EnumsToText = NewObject<UEnumsToText>(GameInstance);
    Kind->RequireThirdPartySelected = true;
    Kind->ThirdGenderRequirement = ERequiredGender::OppositeGenderOnly;
    UCharacterBase* ThirdHead = nullptr;
    UCharacterBase* Third = nullptr;
    UFamilyBase* Thirds = MakeSeatedFamily("Third", ThirdHead, Third);
    // A third candidate who fails on age, where the head and the member fail on gender, so that
    // two different reasons are gathered.
    UCharacterBase* Toddler = MakeToddler(Thirds);
    Toddler->CurrentNode = Thirds->Fiefdom.Get();

    TArray<FDelegationCantSend> Reasons;
    EXPECT_FALSE(State->GetDelegationCantSendReasons(Kind, {Sender}, {Other}, Reasons));
    // The reasons are copied out in sequence because their order is part of the expectation:
    // NoValidThird must close the list, after the reasons of the single candidates.
    TArray<ECanSendToDelegation> Order;
    for (const FDelegationCantSend& Entry : Reasons)
    {
        Order.Add(Entry.ReasonType);
    }
    EXPECT_EQ(Order, (TArray<ECanSendToDelegation>{ECanSendToDelegation::NoToddlers, ECanSendToDelegation::OppositeGenderOnly,
                                                   ECanSendToDelegation::NoValidThird}));
    EXPECT_EQ(Reasons[0].Characters, (TArray<UCharacterBase*>{Toddler})) << "the candidate alone";
    // A gender refusal names the sender and the target, not the candidate. The head and the member
    // are both refused this way, yet the pair stands here once.
    EXPECT_EQ(Reasons[1].Characters, (TArray<UCharacterBase*>{Sender}));
    EXPECT_EQ(Reasons[1].Targets, (TArray<UCharacterBase*>{Other}));

    // One fitting candidate at the seat is enough for the whole query to succeed, although the
    // other three are still refused.
    MakeCharacter("Lady", Thirds, DaysInYears(5), ETextGender::Feminine)->CurrentNode = Thirds->Fiefdom.Get();
    Reasons.Reset();
    EXPECT_TRUE(State->GetDelegationCantSendReasons(Kind, {Sender}, {Other}, Reasons));
}
} // namespace
