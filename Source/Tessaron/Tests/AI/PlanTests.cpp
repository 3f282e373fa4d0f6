/*
 * Tests a family's plans from creation to removal, along with the queries, filters, texts and
 * daily update built on them. Plans are made by the family's creation calls or the fixture's
 * Create and are kept in Family->Plans, one to a class. A plan notes its label and what happened
 * to it in PlanEvents(), and tests compare that whole list, so a missing, extra or misplaced event
 * fails; they reset it just before the step they check. A nested plan is created with its host's
 * class and holds the host in HostPlan, which decides the order of endings and the answers about
 * hosts.
 */
#include "AIFixture.h"

#include <functional>

#include "Characters/UnitData.h"
#include "Events/Tessaron_Event.h"

class FPlanTest : public FAITest
{
};

TEST_F(FPlanTest, CreationKeepsThePlanAndRefusesASecondOrAClassThatIsNoPlan)
{
    UAITestPlan* Plan = Create<UAITestPlan>("P");
    ASSERT_NE(Plan, nullptr);
    EXPECT_EQ(Plan->GetOuter(), GameInstance);
    // Just the beginning of the name is compared, so the test doesn't depend on what follows
    // "_ID".
    EXPECT_TRUE(Plan->GetName().StartsWith("AITestPlan_ID")) << *Plan->GetName();
    EXPECT_TRUE(Controller->CurrentlyCreatedObjects.Contains(Plan));
    EXPECT_EQ(Family->Plans, TArray<UAIPlan*>({Plan}));
    EXPECT_EQ(Plan->Family.Get(), Family);
    // A plan that has not acted yet starts at this figure, not at zero. A credited action sets it
    // to 0 and a daily update adds one, which is where the 123456790 in the daily update test
    // comes from.
    EXPECT_EQ(Plan->TimeSinceLastAction, 123456789);
    EXPECT_EQ(Plan->DaysSinceStarted, 0);
    EXPECT_TRUE(Plan->Started);
    // The label is set after creation, so the start is noted under the class name.
    EXPECT_EQ(PlanEvents(), TArray<FString>({"AITestPlan Start"}));

    // The refusals cover the same class through two creation calls, a null class and a class that
    // is no plan. They answer null, and the count of 1 at the end shows that a refused call leaves
    // nothing behind in Plans.
    EXPECT_EQ(Family->CreatePlanNull(UAITestPlan::StaticClass(), nullptr), nullptr) << "one plan of a class";
    EXPECT_EQ(Family->CreatePlanWithFamilyTarget(UAITestPlan::StaticClass(), nullptr, Family), nullptr);
    EXPECT_EQ(Family->CreatePlanNull(nullptr, nullptr), nullptr);
    EXPECT_EQ(Family->CreatePlanNull(UFamilyBase::StaticClass(), nullptr), nullptr);
    // UAITestPlan derives from UAIPlan, so a lookup that accepted subclasses would return Plan
    // here.
    EXPECT_EQ(Family->FindPlan(UAIPlan::StaticClass()), nullptr) << "classes match exactly";
    EXPECT_EQ(Family->Plans.Num(), 1);

    // The second argument is the class of the host, not a plan. Creation must find the family's
    // plan of that class and store it in HostPlan.
    UAITestHostPlan* Nested = Cast<UAITestHostPlan>(Family->CreatePlanNull(UAITestHostPlan::StaticClass(), UAITestPlan::StaticClass()));
    ASSERT_NE(Nested, nullptr);
    EXPECT_EQ(Nested->HostPlan.Get(), Plan);
}

TEST_F(FPlanTest, TargetsSetAtCreationFireOnlyTheStartAndLaterChangesFireInOrder)
{
    UFamilyBase* Other = MakeFamily("Other");
    // Made before the plan, because creating the plan with Other as its target has to find a
    // fiefdom of that family to take as TargetFiefdom.
    AAITestFiefdom* Seat = MakeFiefdom("OtherSeat", Other);
    UAIPlan* Plan = Family->CreatePlanWithFamilyTarget(UAITestPlan::StaticClass(), nullptr, Other);
    ASSERT_NE(Plan, nullptr);
    EXPECT_EQ(Plan->TargetFiefdom.Get(), Seat);
    EXPECT_EQ(PlanEvents(), TArray<FString>({"AITestPlan Start"}));

    struct FCase
    {
        const char* Name;
        std::function<void()> Change;
        TArray<FString> Expected;
    };
    // The slot lies in Seat, which belongs to Other. That lets the profession case below bring the
    // fiefdom and the family back from the slot alone.
    UProfessionData* Slot = MakeProfession(Seat, "Mill", {{"Mill_1", {}, {}}}, {});
    // The cases share one plan and run in order, and the checks after the loop rely on that. The
    // first case turns the target to Family, the second goes back to Other without touching the
    // fiefdom, and the third takes Seat and Other from Slot. The later cases change neither of
    // them.
    const TArray<FCase> Cases = {
        {"family with fiefdom", [&] { Plan->SetTargetFamily(Family, true); }, {"AITestPlan Fiefdom", "AITestPlan Family"}},
        {"family alone", [&] { Plan->SetTargetFamily(Other, false); }, {"AITestPlan Family"}},
        {"profession, fiefdom, family", [&] { Plan->SetTargetProfession(Slot, NAME_None, EPlanBuildingResources::DontSetResources, true, true); },
         {"AITestPlan Profession", "AITestPlan Fiefdom", "AITestPlan Family"}},
        {"character", [&] { Plan->SetTargetCharacter(nullptr); }, {"AITestPlan Character"}},
        {"resources", [&] { Plan->SetTargetResources({}, {}); }, {"AITestPlan Resources"}},
        {"units", [&] { Plan->SetTargetUnits({}); }, {"AITestPlan Units"}},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // Drops the start and the events of the case before, so the comparison sees the events of
        // this change alone.
        PlanEvents().Reset();
        Case.Change();
        EXPECT_EQ(PlanEvents(), Case.Expected);
    }
    EXPECT_EQ(Plan->TargetFiefdom.Get(), Seat) << "the slot's location";
    EXPECT_EQ(Plan->TargetFamily.Get(), Other) << "the slot's family";
}

TEST_F(FPlanTest, BuildingResourcesComeFromUnbuiltRowsOrBuiltRowsAndMergeWithinLimits)
{
    AAITestFiefdom* Seat = MakeFiefdom("Seat", Family);
    UResourceData* Wood = MakeResource("Wood", 0);
    UResourceData* Stone = MakeResource("Stone", 1, 3);
    UResourceData* Grain = MakeResource("Grain", 2);
    // A row holds its ID, what its upgrade requires and what it consumes. The closing {0} lists
    // the built rows by index, so Farm_1 is built while Farm_2 and Farm_3 are not.
    UProfessionData* Slot = MakeProfession(Seat, "Farm",
                                           {{"Farm_1", {{Wood, 100}}, {{Grain, 20}}},
                                            {"Farm_2", {{Wood, 50}, {Stone, 200}}, {{Grain, 5}, {Wood, 1}}},
                                            {"Farm_3", {{Stone, 250}}, {}}},
                                           {0});
    struct FCase
    {
        const char* Name;
        EPlanBuildingResources Mode;
        const char* BuildingID;
        TArray<FResourceValue> Expected;
    };
    // Every plan in the loop starts with this purchase. A mode that sets resources must replace
    // it, even with an empty list, and DontSetResources must leave the 7 grain as they are.
    const TArray<FResourceValue> Old = {{Grain, 7}};
    // Equal resources of several rows are added up before the limit applies: stone is 200 + 250 =
    // 450, cut to 300, while wood is 50 from Farm_2 alone. Naming a row narrows the choice but
    // doesn't lift the test for built or unbuilt, so Farm_1 gives nothing for an upgrade and
    // Farm_2 gives nothing for consumption.
    const TArray<FCase> Cases = {
        // Rows 2 and 3 are unbuilt; stone's 450 is held at its limit of 3 units.
        {"unbuilt rows", EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, "", {{Wood, 50}, {Stone, 300}}},
        {"one unbuilt row", EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, "Farm_3", {{Stone, 250}}},
        {"a built row named", EPlanBuildingResources::SetResourcesFromUpdgradeRequirements, "Farm_1", {}},
        {"built rows", EPlanBuildingResources::SetResourcesFromConsumption, "", {{Grain, 20}}},
        {"unbuilt row named for consumption", EPlanBuildingResources::SetResourcesFromConsumption, "Farm_2", {}},
        {"left alone", EPlanBuildingResources::DontSetResources, "", Old},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        // A family takes one plan of a class, so the plan of the case before has to go or the
        // creation below would return null.
        Family->RemoveAllPlans();
        UAIPlan* Plan = Family->CreatePlanWithResources(UAITestPlan::StaticClass(), nullptr, Old, {});
        ASSERT_NE(Plan, nullptr);
        Plan->SetTargetProfession(Slot, *Case.BuildingID ? FName(Case.BuildingID) : NAME_None, Case.Mode, false, false);
        // An assertion and not an expectation, because the loop below indexes BuyResources by the
        // expected count and would run past the end of a shorter list.
        ASSERT_EQ(Plan->BuyResources.Num(), Case.Expected.Num());
        for (int32 Index = 0; Index < Case.Expected.Num(); ++Index)
        {
            EXPECT_EQ(Plan->BuyResources[Index].Resource, Case.Expected[Index].Resource);
            EXPECT_EQ(Plan->BuyResources[Index].Value, Case.Expected[Index].Value);
        }
    }
    // The forecast subtracts what the plans mean to buy.
    EXPECT_TRUE(Family->HasPlanForResource(Grain));
    // These answers come from the plan of the last case, which still holds its 7 grain and no
    // wood. A case added after it would change what is asked about here.
    EXPECT_FALSE(Family->HasPlanForResource(Wood));
    EXPECT_EQ(Family->GetPlannedPurchase(Grain), 7);
}

TEST_F(FPlanTest, RemovingAHostEndsItsNestedPlansFirstAndLeavesNoList)
{
    // The three plans form a chain: Inner is nested in Middle, and Middle in Host. Each host must
    // exist before the plan that names its class.
    UAITestPlan* Host = Create<UAITestPlan>("Host");
    UAITestHostPlan* Middle = Create<UAITestHostPlan>("Middle", UAITestPlan::StaticClass());
    UAITestNestedPlan* Inner = Create<UAITestNestedPlan>("Inner", UAITestHostPlan::StaticClass());
    // Created without a host, so it is outside the chain and must outlive the removal of Host.
    UAIPlan* Apart = Family->CreatePlanNull(UBP_A_C::StaticClass(), nullptr);
    ASSERT_TRUE(Host && Middle && Inner && Apart);
    PlanEvents().Reset();

    // Removing the head of the chain takes the nested plans with it, from the innermost outwards,
    // so a plan ends before its host does.
    EXPECT_TRUE(Family->RemovePlan(Host));
    EXPECT_EQ(PlanEvents(), TArray<FString>({"Inner End", "Middle End", "Host End"}));
    EXPECT_EQ(Family->Plans, TArray<UAIPlan*>({Apart}));
    for (UAIPlan* Gone : TArray<UAIPlan*>{Host, Middle, Inner})
    {
        // Creation enters a plan in the controller's list as well as in Family->Plans, and removal
        // has to clear both, for the nested plans too.
        EXPECT_FALSE(Controller->CurrentlyCreatedObjects.Contains(Gone));
    }
    EXPECT_FALSE(Family->RemovePlan(Host)) << "no longer a plan of the family";

    // Hosts read from a save may form a cycle: the walks end.
    UAITestPlan* A = Create<UAITestPlan>("A");
    UAITestHostPlan* B = Create<UAITestHostPlan>("B", UAITestPlan::StaticClass());
    // B was created under A, so this closes the loop A, B, A. A walk that followed hosts or nested
    // plans without noticing where it had been would not return from the calls below.
    A->HostPlan = B;
    EXPECT_TRUE(Family->HasPlansOtherThan(UAITestNestedPlan::StaticClass()));
    PlanEvents().Reset();
    EXPECT_TRUE(Family->RemovePlan(A));
    // Each of the two ends once. B goes first as a plan nested in A, and A isn't ended a second
    // time for being nested in B.
    EXPECT_EQ(PlanEvents(), TArray<FString>({"B End", "A End"}));

    PlanEvents().Reset();
    Create<UAITestPlan>("C");
    Create<UAITestHostPlan>("D");
    PlanEvents().Reset();
    // Neither plan has a host, so they end in the order in which they were created. The second
    // call finds the list empty and answers false.
    EXPECT_TRUE(Family->RemoveAllPlans());
    EXPECT_EQ(PlanEvents(), TArray<FString>({"C End", "D End"}));
    EXPECT_FALSE(Family->RemoveAllPlans());
}

TEST_F(FPlanTest, QueriesAnswerByExactClassAndHost)
{
    UAITestPlan* Host = Create<UAITestPlan>("Host");
    UAITestHostPlan* Nested = Create<UAITestHostPlan>("Nested", UAITestPlan::StaticClass());
    ASSERT_TRUE(Host && Nested);
    UClass* HostClass = UAITestPlan::StaticClass();
    UClass* NestedClass = UAITestHostPlan::StaticClass();
    // A plan class the family holds no plan of, used for the answers about a missing plan or the
    // wrong host.
    UClass* Absent = UAITestNestedPlan::StaticClass();
    struct FCase
    {
        const char* Name;
        bool Actual;
        bool Expected;
    };
    // The queries run while the list is built, so they see the plans before TargetFamily is set
    // further down. A null host asks for a plan without one, not for a plan under any host, which
    // is why Nested fails that row and passes HasPlanUnderAny. Seen from the host, its nested plan
    // is not another plan; seen from the nested plan, the host is.
    const TArray<FCase> Cases = {
        {"host without host", Family->HasPlan(HostClass, nullptr), true},
        {"nested without host", Family->HasPlan(NestedClass, nullptr), false},
        {"nested under its host", Family->HasPlan(NestedClass, HostClass), true},
        {"nested under another", Family->HasPlan(NestedClass, Absent), false},
        {"nested under any", Family->HasPlanUnderAny(NestedClass), true},
        {"others than the host", Family->HasPlansOtherThan(HostClass), false},
        {"others than the nested", Family->HasPlansOtherThan(NestedClass), true},
        {"host hosts", Family->IsPlanHostingPlans(HostClass), true},
        {"nested hosts", Family->IsPlanHostingPlans(NestedClass), false},
        {"primary", Family->IsPrimaryPlan(HostClass), true},
        {"not primary", Family->IsPrimaryPlan(NestedClass), false},
        {"no family targeted", Family->IsFamilyUsedInOtherPlans(nullptr, Family), false},
        {"absent plan is inactive by its class", Family->ShouldPlanBeActive(Absent), false},
        {"present plan active", Family->ShouldPlanBeActive(HostClass), true},
        {"no plan class", Family->ShouldPlanBeActive(UFamilyBase::StaticClass()), false},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Actual, Case.Expected) << Case.Name;
    }
    EXPECT_EQ(Family->GetNumberOfHostPlans(), 1);

    // Nested now targets Family. Asked for the host's class, that is a use by another plan; asked
    // for Nested's own class it doesn't count, because a plan isn't in its own way.
    Nested->TargetFamily = Family;
    EXPECT_TRUE(Family->IsFamilyUsedInOtherPlans(HostClass, Family));
    EXPECT_FALSE(Family->IsFamilyUsedInOtherPlans(NestedClass, Family));

    auto* Action = NewObject<UAITestAction>(GameInstance);
    EXPECT_FALSE(Family->MarkActionDoneByPlan(Absent, Action));
    // The same action is credited twice. The count goes up both times, to 2, while
    // UniqueActionsDone stays at one entry, and the time since the last action falls to 0.
    EXPECT_TRUE(Family->MarkActionDoneByPlan(HostClass, Action));
    EXPECT_TRUE(Family->MarkActionDoneByPlan(HostClass, Action));
    EXPECT_EQ(Host->ActionsDoneCount, 2);
    EXPECT_EQ(Host->TimeSinceLastAction, 0);
    EXPECT_EQ(Host->UniqueActionsDone.Num(), 1) << "a class is credited once";
}

TEST_F(FPlanTest, FiltersPassWithoutAPlanOrTargetAndTestTheTargetOtherwise)
{
    AAITestFiefdom* Seat = MakeFiefdom("Seat", Family);
    UResourceData* Wood = MakeResource("Wood", 0);
    UResourceData* Grain = MakeResource("Grain", 1);
    UProfessionData* Mill = MakeProfession(Seat, "Mill", {{"Mill_1", {}, {}, Grain}, {"Mill_2", {}, {}}}, {0});
    UProfessionData* Saw = MakeProfession(Seat, "Saw", {{"Saw_1", {}, {}, Wood}}, {0});
    // Only Mill is entered in the fiefdom's map from resources to slots. Saw has a row that makes
    // Wood and is still the "slot in no pair" below.
    Seat->ResourceToBuilding.Add(Grain, Mill);
    UClass* PlanClass = UAITestPlan::StaticClass();
    auto* Unit = NewObject<UUnitData>(GameInstance, "Pikes");
    auto* OtherUnit = NewObject<UUnitData>(GameInstance, "Bows");

    // Asked before the plan exists: without a plan of the class, there is nothing to hold a
    // candidate against and the filters let it through.
    EXPECT_TRUE(Family->PassesPlanProfessionFilter(PlanClass, Saw, NAME_None, false)) << "no plan";
    EXPECT_TRUE(Family->PassesPlanResourceFilter(PlanClass, Wood, true));
    EXPECT_TRUE(Family->PassesPlanUnitFilter(PlanClass, Unit));

    // Both closing flags are false, so the plan targets Mill and its row Mill_1 but takes neither
    // the fiefdom nor the family. The rows below that pass null for those rely on it.
    UAIPlan* Plan = Family->CreatePlanWithBuildingTarget(PlanClass, nullptr, Mill, "Mill_1", EPlanBuildingResources::DontSetResources, false, false);
    ASSERT_NE(Plan, nullptr);
    Plan->BuyResources = {{Grain, 10}};
    Plan->TargetUnits = {Unit};
    struct FCase
    {
        const char* Name;
        bool Actual;
        bool Expected;
    };
    // A slot matches when it is the target and its ID is either not given or the same, and the
    // reversed flag turns that answer round: Mill with Mill_2 is no match, so it gives false and,
    // reversed, true. The filter by resource differs for a slot in no pair, which is refused even
    // when reversed.
    const TArray<FCase> Cases = {
        {"other profession", Family->PassesPlanProfessionFilter(PlanClass, Saw, NAME_None, false), false},
        {"other profession, reversed", Family->PassesPlanProfessionFilter(PlanClass, Saw, NAME_None, true), true},
        {"target without an ID", Family->PassesPlanProfessionFilter(PlanClass, Mill, NAME_None, false), true},
        {"target without an ID, reversed", Family->PassesPlanProfessionFilter(PlanClass, Mill, NAME_None, true), false},
        {"target, same ID", Family->PassesPlanProfessionFilter(PlanClass, Mill, "Mill_1", false), true},
        {"target, same ID, reversed", Family->PassesPlanProfessionFilter(PlanClass, Mill, "Mill_1", true), false},
        {"target, other ID", Family->PassesPlanProfessionFilter(PlanClass, Mill, "Mill_2", false), false},
        {"target, other ID, reversed", Family->PassesPlanProfessionFilter(PlanClass, Mill, "Mill_2", true), true},
        {"slot making a planned resource", Family->PassesPlanProfessionFilterForResource(PlanClass, Mill, false), true},
        {"same, reversed", Family->PassesPlanProfessionFilterForResource(PlanClass, Mill, true), false},
        {"slot in no pair", Family->PassesPlanProfessionFilterForResource(PlanClass, Saw, true), false},
        {"bought resource", Family->PassesPlanResourceFilter(PlanClass, Grain, true), true},
        {"other bought resource", Family->PassesPlanResourceFilter(PlanClass, Wood, true), false},
        {"nothing to sell", Family->PassesPlanResourceFilter(PlanClass, Wood, false), true},
        {"wanted unit", Family->PassesPlanUnitFilter(PlanClass, Unit), true},
        {"other unit", Family->PassesPlanUnitFilter(PlanClass, OtherUnit), false},
        {"no target family", Family->PassesPlanFamilyFilter(PlanClass, nullptr), true},
        {"no target fiefdom", Family->PassesPlanFiefdomFilter(PlanClass, nullptr), true},
        {"no target character", Family->PassesPlanCharacterFilter(PlanClass, nullptr), true},
        {"profession of its class", Family->PlanProfessionIsOfClass(PlanClass, UProfessionData::StaticClass()), true},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(Case.Actual, Case.Expected) << Case.Name;
    }
    // With no target fiefdom, null passed in the table above. Once Seat is the target, null is
    // just a fiefdom that doesn't match and is refused.
    Plan->TargetFiefdom = Seat;
    EXPECT_TRUE(Family->PassesPlanFiefdomFilter(PlanClass, Seat));
    EXPECT_FALSE(Family->PassesPlanFiefdomFilter(PlanClass, nullptr));
    EXPECT_EQ(Family->GetPlanProfession(PlanClass), Mill);
    EXPECT_EQ(Family->GetPlanResource(PlanClass), Grain);
    EXPECT_EQ(Family->GetPlanFiefdom(PlanClass), Seat);
}

TEST(PlanText, ClassNamesAreCutAtTheSuffixAndAfterThePrefix)
{
    struct FCase
    {
        UClass* Class;
        bool Simple;
        const char* Expected;
    };
    // The reflected class name has no leading U, so the first row cuts BP_Build_castle_C after BP_
    // and at the next underscore, leaving Build. AITestPlan has neither part and stays whole. The
    // full form puts "PLAN: " in front, but a null class or one that is no plan gives a bare NULL
    // in either form.
    const TArray<FCase> Cases = {
        {UBP_Build_castle_C::StaticClass(), true, "Build"},
        {UBP_A_C::StaticClass(), false, "PLAN: A"},
        {UAITestPlan::StaticClass(), true, "AITestPlan"},
        {nullptr, true, "NULL"},
        {UFamilyBase::StaticClass(), false, "NULL"},
    };
    for (const FCase& Case : Cases)
    {
        EXPECT_EQ(UAIPlan::GetPlanText(Case.Class, Case.Simple), Case.Expected);
    }
    // The prefix stands once before the whole list, not before each name, and an empty list drops
    // it.
    EXPECT_EQ(UAIPlan::GetPlansText({}, "P"), "");
    EXPECT_EQ(UAIPlan::GetPlansText({UBP_A_C::StaticClass(), UBP_B_C::StaticClass()}, "P"), "PA, B");
}

TEST_F(FPlanTest, TheDailyUpdateAgesEveryPlanOnceEvenWhenAnUpdateStopsOthers)
{
    UAITestPlan* Host = Create<UAITestPlan>("Host");
    UAITestHostPlan* Nested = Create<UAITestHostPlan>("Nested", UAITestPlan::StaticClass());
    UAITestNestedPlan* Last = Create<UAITestNestedPlan>("Last");
    ASSERT_TRUE(Host && Nested && Last);
    // The two flags make updates remove plans in the middle of the walk: Last takes itself out,
    // and Nested takes out its host, which ends Nested as well.
    Last->StopSelfOnUpdate = true;
    Nested->StopHostOnUpdate = true;
    PlanEvents().Reset();

    Family->UpdatePlans();
    // Last to first: the last stops itself, the nested one stops its host (and so itself), and the
    // host, gone, is skipped.
    EXPECT_EQ(PlanEvents(), TArray<FString>({"Last Update", "Last End", "Nested Update", "Nested End", "Host End"}));
    EXPECT_TRUE(Family->Plans.IsEmpty());
    // Last was aged once before it went, Host was gone before its turn came and stays at 0, and
    // Nested moved one step from its starting 123456789.
    EXPECT_EQ(Last->DaysSinceStarted, 1);
    EXPECT_EQ(Host->DaysSinceStarted, 0);
    EXPECT_EQ(Nested->TimeSinceLastAction, 123456790);
}

TEST_F(FPlanTest, CurrentObjectivesAreTheOpenFrontier)
{
    auto* Tree = NewObject<UTechTree>(GameInstance, "Objectives");
    auto Node = [&](const char* Name, bool bObjective) -> UTechBaseNode*
    {
        // Nodes link to each other by index in Tree->Nodes, so the order of the calls below fixes
        // the numbers: Root 0, Open 1, Behind 2, Done 3, Next 4.
        UTechBaseNode* Made = bObjective ? NewObject<UObjectiveTechNode>(Tree, FName(Name)) : NewObject<UTechBaseNode>(Tree, FName(Name));
        if (auto* Objective = Cast<UObjectiveTechNode>(Made))
        {
            // Completion is recorded by event and not by node, so each objective needs an event of
            // its own.
            Objective->Objective = NewObject<UTessaron_Event>(GameInstance, FName(std::string(Name) + "_Event"));
        }
        Tree->Nodes.Add(Made);
        return Made;
    };
    // Root -> Open -> Behind; Root -> Done -> Next; Root -> Next.
    UTechBaseNode* Root = Node("Root", false);
    auto* Open = Cast<UObjectiveTechNode>(Node("Open", true));
    auto* Behind = Cast<UObjectiveTechNode>(Node("Behind", true));
    auto* Done = Cast<UObjectiveTechNode>(Node("Done", true));
    auto* Next = Cast<UObjectiveTechNode>(Node("Next", true));
    Root->ConnectedNodes = {1, 3, 4};
    Open->ConnectedNodes = {2};
    Done->ConnectedNodes = {4};
    Tree->TreeRoot = Root;
    Family->LoadedObjectives = Tree;
    Family->CompletedObjectives.Add(Done->Objective);

    TArray<UObjectiveTechNode*> Frontier;
    EXPECT_TRUE(Family->GetCurrentObjectives(Frontier));
    // The walk stops at Open, which isn't completed, so Behind stays out. It goes on through the
    // completed Done to Next, which is linked from Root as well and must still be listed once.
    EXPECT_EQ(Frontier, TArray<UObjectiveTechNode*>({Open, Next}));
    EXPECT_EQ(Family->GetNodeFromObjectiveEvent(Behind->Objective), Behind) << "the full walk reaches past open objectives";
    EXPECT_EQ(Family->GetNodeFromObjectiveEvent(nullptr), nullptr);
    Family->LoadedObjectives = nullptr;
    // Frontier still holds two nodes from the call above. Without a loaded tree the call must
    // empty it as well as answer false.
    EXPECT_FALSE(Family->GetCurrentObjectives(Frontier));
    EXPECT_TRUE(Frontier.IsEmpty());
}
