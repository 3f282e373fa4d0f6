#include "AI/AIPlan.h"
#include "AI/CampaignAINodes.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "CampaignInProcess.h"
#include "CampaignMainJob.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "World.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"

#include <gtest/gtest.h>

#include <string>

namespace fs = std::filesystem;

namespace
{
// The bundled campaign started in this process, for the family AI's economy actions on its own
// houses and seats.
class CampaignFamilyAI : public FBundledCampaignTest
{
protected:
    CampaignFamilyAI() : FBundledCampaignTest("Tessaron_CampaignFamilyAI", 3) {}

    UFamilyBase* AIHouse() const
    {
        for (UFamilyBase* Family : Instance->Families)
        {
            if (Family && !Family->bIsPlayer && Family->GetFamilyType() == EFamilyType::Normal && Family->Fiefdom.IsValid())
            {
                return Family;
            }
        }
        return nullptr;
    }

    UFamilyBase* OtherHouse(const UFamilyBase* Not) const
    {
        for (UFamilyBase* Family : Instance->Families)
        {
            if (Family && Family != Not && Family->GetFamilyType() == EFamilyType::Normal && Family->Fiefdom.IsValid() &&
                Family->HeadOfFamily.IsValid())
            {
                return Family;
            }
        }
        return nullptr;
    }

    template <typename T> static T* Load(const char* Path) { return Cast<T>(FSoftObjectPath(Path).TryLoad()); }

    // Every adult of the family away from home, or back at the seat.
    static void SendAdultsAway(UFamilyBase* Family, ANodeBase* Where)
    {
        TArray<UCharacterBase*> Adults;
        Family->GetAdults(Adults, false);
        for (UCharacterBase* Adult : Adults)
        {
            Adult->CurrentNode = Where;
        }
    }

    // The seat's store of every resource set to Value (internal units), its forecasts recomputed.
    static void FillStore(AFiefdom* Seat, int32 Value)
    {
        for (const FResourceValue& Entry : TArray<FResourceValue>(Seat->Resources))
        {
            Seat->SetResource(Entry.Resource, Value, 1.f, true);
        }
        Seat->ResetCachedResources();
    }

    static UClass* BuildPlan() { return TSoftClassPtr<UAIPlan>(FSoftObjectPath("/Game/AI/BP_Build.BP_Build_C")).LoadSynchronous(); }

    static int32 RowIndex(const UProfessionData* Slot, FName RowName)
    {
        return Slot->Buildings.IndexOfByPredicate([RowName](const FDataTableRowHandle& Row) { return Row.RowName == RowName; });
    }

    // One pass of the node's choice, as the family's turn makes it.
    static bool Choose(UFamilyAIActionNode& Node, UFamilyBase* Family)
    {
        Node.ResetSelectionState(Family);
        Node.SelectPositions(Family);
        return Node.CanPerformAction(Family);
    }
};
} // namespace

// A building plan saves for its building; once the seat holds what the plan buys the building is
// started, the plan credited and ended.
TEST_F(CampaignFamilyAI, APlannedBuildingIsStartedOnceTheStockPaysAndThePlanEnds)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    AFiefdom* Seat = Family->Fiefdom.Get();
    UClass* BuildPlan = TSoftClassPtr<UAIPlan>(FSoftObjectPath("/Game/AI/BP_Build.BP_Build_C")).LoadSynchronous();
    ASSERT_TRUE(BuildPlan);
    Family->RemoveAllPlans();
    ASSERT_FALSE(Seat->IsBuilding()) << "nothing is under way on the first day";

    auto* Starter = NewObject<UCampaignAIStartBuildingPlan>(Instance);
    Starter->PlanClass = BuildPlan;
    ASSERT_TRUE(Choose(*Starter, Family)) << "a seat with an unbuilt row plans it";
    Starter->PerformAction(Family);
    UAIPlan* Plan = Family->FindPlan(BuildPlan);
    ASSERT_TRUE(Plan);
    UProfessionData* Slot = Family->GetPlanProfession(BuildPlan);
    ASSERT_TRUE(Slot);
    EXPECT_EQ(Plan->TargetFiefdom.Get(), Seat);
    EXPECT_FALSE(Plan->BuyResources.IsEmpty()) << "the row's cost";

    auto* Builder = NewObject<UCampaignAIBuildPlannedBuilding>(Instance);
    Builder->PlanClass = BuildPlan;
    // An empty store pays for nothing: the plan waits.
    for (const FResourceValue& Need : Plan->BuyResources)
    {
        Seat->SetResource(Need.Resource, 0, 1.f, true);
    }
    EXPECT_FALSE(Choose(*Builder, Family));
    EXPECT_EQ(Family->FindPlan(BuildPlan), Plan);

    for (const FResourceValue& Need : Plan->BuyResources)
    {
        Seat->SetResource(Need.Resource, 2 * Need.Value, 1.f, true);
    }
    const int32 EndedBefore = Family->PlansEnded;
    const int32 StartedBefore = Seat->ConstructionsStarted;
    ASSERT_TRUE(Choose(*Builder, Family));
    const FName Row = Plan->BuildingID;
    Builder->PerformAction(Family);
    EXPECT_TRUE(Slot->IsUpdating);
    ASSERT_TRUE(Slot->Buildings.IsValidIndex(Slot->UpdatingBuilding));
    EXPECT_EQ(Slot->Buildings[Slot->UpdatingBuilding].RowName, Row);
    EXPECT_EQ(Seat->ConstructionsStarted, StartedBefore + 1);
    EXPECT_EQ(Family->FindPlan(BuildPlan), nullptr);
    EXPECT_EQ(Family->PlansEnded, EndedBefore + 1);
    EXPECT_EQ(Plan->ActionsDoneCount, 1);
    EXPECT_FALSE(Choose(*Builder, Family)) << "no plan left";
}

// A building plan buys the row's cost and, from a slot whose product the seat uses, what the seat
// eats of it while the work takes its days; a slot making nothing the seat uses adds nothing.
TEST_F(CampaignFamilyAI, ABuildingPlanBuysTheRowsCostAndTheProductUsedWhileItIsBuilt)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    AFiefdom* Seat = Family->Fiefdom.Get();
    TArray<UProfessionData*> Slots;
    Seat->GetProfessionsCallable(Slots, true, false, false);
    int32 WithBuildTime = 0;
    for (UProfessionData* Slot : Slots)
    {
        UResourceData* Product = nullptr;
        const bool Makes = Slot->GetProducedResource(Product) && Product;
        for (int32 Row = 0; Row < Slot->Buildings.Num(); ++Row)
        {
            const FBuildingSettings* Settings = Slot->GetSettings(Row);
            if (Slot->BuiltBuildings.Contains(Row) || !Settings)
            {
                continue;
            }
            SCOPED_TRACE(*(Slot->GetName() + " " + Slot->Buildings[Row].RowName.ToString()));
            TArray<FResourceValue> Cost;
            ASSERT_TRUE(Slot->GetBuildingResourceRequirements(Row, Cost));
            const int32 Used = Makes ? Seat->GetResourceConsumption(Product, false, true, true) : 0;
            const int32 Extra = Used > 0 ? Settings->Upgrading.BuildingWorkTime.Value / std::max(Slot->GetBuildingWorkPerDay(), 1) * Used : 0;
            WithBuildTime += Extra > 0 ? 1 : 0;
            Family->RemoveAllPlans();
            UAIPlan* Plan = Family->CreatePlanWithBuildingTarget(BuildPlan(), nullptr, Slot, Slot->Buildings[Row].RowName,
                                                                 EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, true, false);
            ASSERT_TRUE(Plan);
            auto Planned = [Plan](const UResourceData* Resource)
            {
                const FResourceValue* Entry =
                    Plan->BuyResources.FindByPredicate([Resource](const FResourceValue& Each) { return Each.Resource == Resource; });
                return Entry ? Entry->Value : 0;
            };
            for (const FResourceValue& Entry : Cost)
            {
                EXPECT_EQ(Planned(Entry.Resource), Entry.Value + (Entry.Resource == Product ? Extra : 0)) << *Entry.Resource->GetName();
            }
            if (Extra > 0 && !Cost.ContainsByPredicate([Product](const FResourceValue& Each) { return Each.Resource == Product; }))
            {
                EXPECT_EQ(Planned(Product), Extra) << "the product eaten while building";
            }
        }
    }
    EXPECT_GT(WithBuildTime, 0) << "some slot of the seat makes what the seat uses";
}

// At peace the seat raises nothing; at war it raises its garrison once, and not again while the
// army stands.
TEST_F(CampaignFamilyAI, AnArmyIsRaisedAtTheSeatOnlyAtWarAndOnlyWhileItHasNone)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    AFiefdom* Seat = Family->Fiefdom.Get();
    UFamilyBase* Enemy = OtherHouse(Family);
    ASSERT_TRUE(Enemy);
    ASSERT_TRUE(Family->GetWars().IsEmpty());
    ASSERT_FALSE(Seat->HasArmy());
    auto* Node = NewObject<UCampaignAIRaiseArmy>(Instance);
    EXPECT_FALSE(Choose(*Node, Family)) << "at peace";

    FDataTableRowHandle WarType;
    WarType.DataTable = Load<UDataTable>("/Game/Data/Wars/DT_WarTypes.DT_WarTypes");
    WarType.RowName = "Humiliate";
    ASSERT_TRUE(Family->DeclareWar(Enemy, WarType, 0.f));
    ASSERT_TRUE(Choose(*Node, Family)) << "at war with no army";
    Node->PerformAction(Family);
    EXPECT_TRUE(Seat->HasArmy());
    EXPECT_FALSE(Choose(*Node, Family)) << "the army stands";
}

// A journey goes to the hidden place of the node's tags nearest the seat, with an adult at home;
// with everybody away, nobody goes.
TEST_F(CampaignFamilyAI, AJourneyGoesToTheNearestTaggedHiddenPlaceWithAnAdultAtHome)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    auto* Node = NewObject<UCampaignAISendToHiddenLocation>(Instance);
    Node->Delegation = Load<UDelegationData>("/Game/Data/Delegations/DA_Delegation_Journey.DA_Delegation_Journey");
    ASSERT_TRUE(Node->Delegation);
    Node->Tags.AddTag(FGameplayTag::RequestGameplayTag("Location.Ruins"));
    const FVector Home = Family->Fiefdom->GetActorLocation();
    AHiddenLocation* Nearest = nullptr;
    for (AActor* Actor : GEngine->World->GetActors())
    {
        auto* Place = Cast<AHiddenLocation>(Actor);
        if (Place && Place->LocationTags.HasAnyExact(Node->Tags) &&
            (!Nearest || FVector::Dist(Place->GetActorLocation(), Home) < FVector::Dist(Nearest->GetActorLocation(), Home)))
        {
            Nearest = Place;
        }
    }
    ASSERT_TRUE(Nearest) << "the bundled map has ruins";

    SendAdultsAway(Family, OtherHouse(Family)->Fiefdom.Get());
    EXPECT_FALSE(Choose(*Node, Family)) << "nobody at home";
    SendAdultsAway(Family, Family->Fiefdom.Get());
    ASSERT_TRUE(Choose(*Node, Family));
    UCharacterBase* Envoy = Node->SelectedCharacter.Get();
    ASSERT_TRUE(Envoy);
    EXPECT_EQ(Envoy->GetFamily(), Family);
    EXPECT_EQ(Node->SelectedHiddenLocation.Get(), Nearest);
    Node->PerformAction(Family);
    const UDelegationBase* Sent = Envoy->Delegation.Get();
    ASSERT_TRUE(Sent);
    EXPECT_EQ(Sent->DelegationData, Node->Delegation);
    EXPECT_EQ(Sent->HiddenLocation.Get(), static_cast<ALocationBase*>(Nearest));
}

// A full store lacks nothing; once a plan saves up more of a resource than the seat will have,
// the seat raises a building that makes it, paid from the store, and starts nothing more while it
// builds.
TEST_F(CampaignFamilyAI, AShortageRaisesAPaidMakerOfTheLackingResourceOneAtATime)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    AFiefdom* Seat = Family->Fiefdom.Get();
    auto* Food = Load<UResourceData>("/Game/Data/Resources/DA_Resource_Food.DA_Resource_Food");
    ASSERT_TRUE(Food);
    auto* Node = NewObject<UCampaignAIBuildForShortage>(Instance);
    Family->RemoveAllPlans();
    FillStore(Seat, 10000000);
    EXPECT_FALSE(Choose(*Node, Family)) << "nothing lacking";

    ASSERT_TRUE(Family->CreatePlanWithResources(BuildPlan(), nullptr, {{Food, 100000000}}, {}));
    Seat->ResetCachedResources();
    ASSERT_GT(Seat->GetResourceShortage(Food, true), 0);
    ASSERT_TRUE(Choose(*Node, Family));
    EXPECT_EQ(Node->SelectedResource, Food);
    UProfessionData* Slot = Node->SelectedBuilding.Get();
    ASSERT_TRUE(Slot);
    UResourceData* Made = nullptr;
    EXPECT_TRUE(Slot->GetProducedResource(Made) && Made == Food) << *Slot->GetName();
    const int32 Row = RowIndex(Slot, Node->SelectedBuildingID);
    EXPECT_FALSE(Slot->BuiltBuildings.Contains(Row));
    const int32 StartedBefore = Seat->ConstructionsStarted;
    Node->PerformAction(Family);
    EXPECT_TRUE(Slot->IsUpdating);
    EXPECT_EQ(Slot->UpdatingBuilding, Row);
    EXPECT_EQ(Seat->ConstructionsStarted, StartedBefore + 1);
    EXPECT_FALSE(Choose(*Node, Family)) << "the seat is building";
}

// With every store full nobody lacks anything: no envoy is chosen to offer a surplus. (That an
// offer is made only with a deal shows in the run below: every offer becomes a trade.)
TEST_F(CampaignFamilyAI, NoSurplusIsOfferedWhileNoSeatLacksIt)
{
    UFamilyBase* Family = AIHouse();
    ASSERT_TRUE(Family);
    auto* Node = NewObject<UCampaignAIOfferSurplus>(Instance);
    Node->Delegation = Load<UDelegationData>("/Game/Data/Delegations/DA_Delegation_Trade.DA_Delegation_Trade");
    ASSERT_TRUE(Node->Delegation);
    for (UFamilyBase* Other : Instance->Families)
    {
        if (Other && Other->Fiefdom.IsValid())
        {
            FillStore(Other->Fiefdom.Get(), 10000000);
        }
    }
    TArray<UResourceData*> Surplus;
    ASSERT_TRUE(Family->Fiefdom->GetResourcesSurplus(Surplus, false)) << "a full store has plenty";
    EXPECT_FALSE(Choose(*Node, Family));
    EXPECT_FALSE(Node->SelectedCharacter.IsValid());
}

// Two years of the bundled campaign: every AI house acts through its tree, plans end and leave,
// the economy and war actions run, and the player's objectives show as prompts.
TEST(CampaignFamilyAIRun, HousesActPlansEndAndObjectivesArePrompted)
{
    const fs::path Scratch = TessaronTest::MakeScratchDir("Tessaron_CampaignFamilyAIRun");
    const FRun Result = RunMainJob({"--headless", "--days", "730"}, BundledContent(), Scratch / "Saved", Scratch, 0);
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    const std::vector<long long> Acted = LineFigures(Result.Out, "family AI: ");
    ASSERT_EQ(Acted.size(), 3u) << Result.Out;
    EXPECT_GT(Acted[1], 0);
    EXPECT_EQ(Acted[0], Acted[1]) << "every AI house acted";
    const std::vector<long long> Plans = LineFigures(Result.Out, "family AI plans: ");
    ASSERT_EQ(Plans.size(), 3u) << Result.Out;
    EXPECT_GT(Plans[1], 0) << "plans ended";
    const size_t Actions = Result.Out.find("family AI actions: ");
    ASSERT_NE(Actions, std::string::npos);
    const std::string Line = Result.Out.substr(Actions, Result.Out.find('\n', Actions) - Actions);
    for (const char* Node : {"BuildPlanned ", "StartBuildingPlan ", "SendVisit ", "DeclareWar "})
    {
        EXPECT_NE(Line.find(Node), std::string::npos) << Node << "\n" << Line;
    }
    // An envoy offers a surplus only with a deal in hand: every offer sets out as a trade.
    const size_t Offers = Line.find("OfferSurplus ");
    const long long Offered = Offers == std::string::npos ? 0 : std::stoll(Line.substr(Offers + 13));
    const std::vector<long long> Trades = LineFigures(Result.Out, "delegation kind Trade: ");
    ASSERT_EQ(Trades.size(), 5u) << Result.Out;
    EXPECT_EQ(Trades[2], Offered) << Line;
    const std::vector<long long> Objectives = LineFigures(Result.Out, "prompts activated Objectives: ");
    ASSERT_EQ(Objectives.size(), 1u) << Result.Out;
    EXPECT_GT(Objectives[0], 0);
}
