#include "AI/AIPlan.h"
#include "AI/CampaignAINodes.h"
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
    const std::vector<long long> Objectives = LineFigures(Result.Out, "prompts activated Objectives: ");
    ASSERT_EQ(Objectives.size(), 1u) << Result.Out;
    EXPECT_GT(Objectives[0], 0);
}
