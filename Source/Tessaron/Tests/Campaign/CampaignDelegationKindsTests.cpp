#include "Characters/CharacterTestFixture.h"

#include "Characters/CampaignAccuseDelegation.h"
#include "Characters/CampaignCharacter.h"
#include "Characters/CampaignTradeDelegation.h"
#include "Characters/DelegationData.h"
#include "Characters/SpyBase.h"
#include "Families/CampaignFamily.h"
#include "Families/IncidentBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Scripts/DelegationScripts.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// Two seated campaign houses, each with a head at home and a stock of grain and wood.
class FDelegationKindsTest : public FCharacterTest
{
protected:
    UResourceData* Grain = nullptr;
    UResourceData* Wood = nullptr;
    UCampaignFamily* Home = nullptr;
    UCampaignFamily* Away = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        SetToday(DaysInYears(30));
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        Grain->Index = 0;
        Wood = NewObject<UResourceData>(GameInstance, "Wood");
        Wood->Index = 1;
        Home = MakeSeatedFamily("Home");
        Away = MakeSeatedFamily("Away");
    }
    UCampaignFamily* MakeSeatedFamily(const FString& Name)
    {
        auto* Data = NewObject<UFamilyData>(GameInstance, FName(*("DA_" + Name + "_Family")));
        Data->FamilyType = EFamilyType::Normal;
        Data->GameplayClass = UCampaignFamily::StaticClass();
        auto* Family = Cast<UCampaignFamily>(GameInstance->CreateFamily(Controller, Data));
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Family;
        Seat->Resources = {{Grain, 0}, {Wood, 0}};
        Family->Fiefdom = Seat;
        UCharacterBase* Head = MakeCharacter(Name + "Head", Family, 0);
        Family->SetHeadOfFamily(Head);
        Head->CurrentNode = Seat;
        return Family;
    }
    int32 Stock(UFamilyBase* Family, UResourceData* Resource) const { return Family->Fiefdom->GetResourceAsInternalValue(Resource); }
};

// A trade hands both lists over when the envoy's days are up, each entry as far as the giver's
// stock goes and only once; a deal with nothing to hand over fails there.
TEST_F(FDelegationKindsTest, ATradeHandsBothListsOverOnceAndFailsWithNothingToGive)
{
    const struct
    {
        int32 HomeGrain;
        int32 AwayWood;
        int32 GrainGiven;
        int32 WoodGot;
    } Cases[] = {{1000, 500, 300, 200}, {100, 500, 100, 200}, {0, 0, 0, 0}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.HomeGrain);
        Home->Fiefdom->Resources = {{Grain, Case.HomeGrain}, {Wood, 0}};
        Away->Fiefdom->Resources = {{Grain, 0}, {Wood, Case.AwayWood}};
        auto* Trade = NewObject<UCampaignTradeDelegation>(GameInstance);
        Trade->GameInstance = GameInstance;
        Trade->FamilyBase = Home;
        Trade->OtherFamilyBase = Away;
        Trade->CharacterBase = Home->HeadOfFamily;
        Trade->MyResources = {{Grain, 300}};
        Trade->WantedResources = {{Wood, 200}};
        Trade->OnTriggerEvent();
        EXPECT_EQ(Stock(Away, Grain), Case.GrainGiven);
        EXPECT_EQ(Stock(Home, Grain), Case.HomeGrain - Case.GrainGiven);
        EXPECT_EQ(Stock(Home, Wood), Case.WoodGot);
        EXPECT_EQ(Stock(Away, Wood), Case.AwayWood - Case.WoodGot);
        const bool Empty = Case.GrainGiven == 0 && Case.WoodGot == 0;
        EXPECT_EQ(Trade->Stopped, Empty);
        EXPECT_EQ(Trade->Status == EDelegationStatus::Failed, Empty);
        EXPECT_FALSE(Trade->SettleDeal()) << "a deal is handed over once";
        EXPECT_EQ(Stock(Away, Grain), Case.GrainGiven);
    }
}

// A recruitment wins its house a spy at the seat where the envoy stands, never at its own seat and
// not beyond the house's number of spies.
TEST_F(FDelegationKindsTest, ARecruitmentPlacesASpyAtTheSeatTheEnvoyStandsAt)
{
    Home->SpyClass = TSoftClassPtr<USpyBase>(USpyBase::StaticClass());
    Home->MaxSpies = 1;
    UCharacterBase* Envoy = Home->HeadOfFamily.Get();
    const struct
    {
        AFiefdom* StandsAt;
        int32 Spies;
        bool PlacedAway;
    } Cases[] = {{Home->Fiefdom.Get(), 0, false}, {Away->Fiefdom.Get(), 1, true}, {Away->Fiefdom.Get(), 1, true}};
    for (const auto& Case : Cases)
    {
        Envoy->CurrentNode = Case.StandsAt;
        NewObject<URecruitSpyScript>(GameInstance)->OnActivate({Envoy});
        ASSERT_EQ(Home->Spies.Num(), Case.Spies);
        if (Case.PlacedAway)
        {
            EXPECT_EQ(Home->Spies[0]->Fiefdom.Get(), Away->Fiefdom.Get());
        }
    }
}

// A member draws only kinds he may lead: a married one no longer draws a proposal that his own
// eligibility refuses. A trade comes first, and only, while his seat is short of something.
TEST_F(FDelegationKindsTest, AMemberDrawsTheKindsHeMayLeadAndTradesFirstWhenShort)
{
    auto* Proposal = NewObject<UDelegationData>(GameInstance, "Proposal");
    Proposal->IsMarriageProposal = true;
    Proposal->GameplayClass = UCampaignDelegation::StaticClass();
    auto* Trade = NewObject<UDelegationData>(GameInstance, "Trade");
    Trade->GameplayClass = UCampaignTradeDelegation::StaticClass();
    UCharacterBase* Single = MakeCharacter("Single", Home, 0);
    UCharacterBase* Spouse = MakeCharacter("Spouse", Home, 0, ETextGender::Feminine);
    UCharacterBase* Wed = MakeCharacter("Wed", Home, 0);
    auto* Married = MakeRelationData("DA_Married", ERelationType::Married, true);
    GameInstance->CreateRelation(Married, {Wed, Spouse}, 0, 0, nullptr);
    ASSERT_TRUE(Wed->IsMarried());
    const struct
    {
        UCharacterBase* Sender;
        bool Short;
        TArray<UDelegationData*> Chosen;
    } Cases[] = {{Single, false, {Proposal}}, {Single, true, {Trade, Proposal}}, {Wed, false, {}}, {Wed, true, {Trade}}};
    FRandomStream Stream(7);
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(FString::Printf("%s short %d", *Case.Sender->GetName(), Case.Short));
        EXPECT_EQ(UCampaignCharacter::ChooseAIDelegations(*Case.Sender, {Trade, Proposal, nullptr}, Case.Short, Stream), Case.Chosen);
    }
}

// A visit that gives up while its leader rides a caravan the delegation no longer holds sets him
// down at his seat: a caravan left empty ends, one that still carries others rides on without him.
TEST_F(FDelegationKindsTest, AVisitThatGivesUpOnTheRoadLeavesNoEmptyCaravanBehind)
{
    for (const bool Companion : {false, true})
    {
        SCOPED_TRACE(Companion);
        UCharacterBase* Leader = MakeCharacter("Leader", Home, 0);
        Leader->CurrentNode = Away->Fiefdom.Get();
        Away->Fiefdom->StrategyController = Controller;
        UCaravanBase* Ridden = GameInstance->CreateCaravanForCharacter(Leader);
        ASSERT_TRUE(Ridden);
        UCharacterBase* Other = Companion ? MakeCharacter("Other", Away, 0) : nullptr;
        if (Other)
        {
            Other->AddToCaravan(Ridden, true);
        }
        auto* Visit = NewObject<UCampaignDelegation>(GameInstance);
        Visit->GameInstance = GameInstance;
        Visit->FamilyBase = Home;
        Visit->OtherFamilyBase = Away;
        Visit->CharacterBase = Leader;
        Leader->Delegation = Visit;
        Visit->DaysActive = Visit->GiveUpAfterDays + 1;
        ASSERT_FALSE(Visit->Caravan.IsValid()) << "the delegation holds no caravan";
        Visit->OnDayChanged();
        EXPECT_EQ(Visit->Status, EDelegationStatus::Failed);
        EXPECT_EQ(Leader->CurrentNode.Get(), Home->Fiefdom.Get());
        EXPECT_FALSE(Leader->Caravan.IsValid());
        EXPECT_EQ(GameInstance->Caravans.Contains(Ridden), Companion);
    }
}

// An accusation goes to a house its incident may still be laid at, with that incident; one whose
// incident can no longer be laid there when the envoy's days are up fails.
TEST_F(FDelegationKindsTest, AnAccusationCarriesItsIncidentToAHouseItMayBeLaidAt)
{
    auto* Kind = NewObject<UDelegationData>(GameInstance, "Accuse");
    Kind->GameplayClass = UCampaignAccuseDelegation::StaticClass();
    UCharacterBase* Envoy = MakeCharacter("Envoy", Home, 0);
    Envoy->CurrentNode = Home->Fiefdom.Get();
    auto* Strategy = World->SpawnActor<AStrategyPlayerController>();
    Home->Fiefdom->StrategyController = Strategy;
    Home->Controller = Strategy;
    Away->HeadOfFamily->CurrentNode = Away->Fiefdom.Get();
    auto* Castle = NewObject<UCastleData>(Away->Fiefdom.Get());
    Castle->CachedLocation = Away->Fiefdom.Get();
    Away->Fiefdom->Castle = Castle;
    auto* Laid = NewObject<UIncidentBase>(GameInstance);
    Laid->InstigatorFamily = Away;
    EXPECT_EQ(UCampaignAccuseDelegation::SendForAI(Envoy, Kind), nullptr) << "no house to lay it at";
    Home->Incidents.Add(Laid);
    Laid->SetAccusableFamilies({Home, Away});
    Laid->SetAccusationValidDate(State->GetTotalDays() + 10);
    UDelegationBase* Sent = UCampaignAccuseDelegation::SendForAI(Envoy, Kind);
    ASSERT_TRUE(Sent);
    EXPECT_EQ(Sent->OtherFamilyBase.Get(), Away) << "never its own house";
    EXPECT_EQ(Sent->Incident.Get(), Laid);
    SetToday(State->GetTotalDays() + 10);
    Sent->OnTriggerEvent();
    EXPECT_TRUE(Sent->Stopped);
    EXPECT_EQ(Sent->Status, EDelegationStatus::Failed) << "the time to accuse has run out";
}
} // namespace
