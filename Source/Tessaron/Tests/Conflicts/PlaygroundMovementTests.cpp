/*
 * Checks how units move over a conflict board: path costs and routes, entry from a reserve, the
 * rules for using a slot, the step to the front row, and panic. The tests build what they need
 * through the fixture, then question the shared Conflict object, a slot or a unit directly,
 * without advancing the battle. The answers depend on the conflict's state, on who stands where
 * and on the unit's own condition, so these fields are set before a question is asked. The large
 * grid is compared with an independent search, the small boards with figures worked out by hand.
 */
#include "BoardFixture.h"

#include "Families/TraditionData.h"

#include <cmath>
#include <functional>
#include <queue>
#include <vector>

using E = EPlaygroundSlotType;

namespace
{
// The textbook search over the same step weights, for the costs only.
std::vector<int32> Dijkstra(int32 Nodes, int32 Start, const std::function<int32(int32, int32)>& Weight, const std::function<bool(int32, int32)>& Linked)
{
    // MAX_int32 marks a node not reached yet and remains for one that cannot be reached. Sums
    // start from queued nodes, whose cost is finite, so the marker is never added to.
    std::vector<int32> Cost(Nodes, MAX_int32);
    using FEntry = std::pair<int32, int32>;
    std::priority_queue<FEntry, std::vector<FEntry>, std::greater<FEntry>> Queue;
    Cost[Start] = 0;
    Queue.push({0, Start});
    while (!Queue.empty())
    {
        const auto [Here, Node] = Queue.top();
        Queue.pop();
        // A node is queued again when its cost drops, while its older entry stays in the queue.
        // That entry is now dearer than the recorded cost and can be skipped.
        if (Here > Cost[Node])
        {
            continue;
        }
        for (int32 Next = 0; Next < Nodes; ++Next)
        {
            if (Linked(Node, Next) && Here + Weight(Node, Next) < Cost[Next])
            {
                Cost[Next] = Here + Weight(Node, Next);
                Queue.push({Cost[Next], Next});
            }
        }
    }
    return Cost;
}
} // namespace

// Adds one board large enough for competing routes: from slot 0 to slot 5 the diagonal costs 1180,
// the detours over 1 or 4 cost 2240.
class FPlaygroundMovementTest : public FBoardTest
{
protected:
    // Three rows of four slots, joined along rows and columns and by two diagonals; the rows lie
    // 100 apart, so their links pay the clamped 80 and the row links 60.
    UPlaygroundBase* MakeGrid()
    {
        // Slot numbers run along the rows, so the types read A A A N, then A A N B, then A N B B.
        // A link is written once but can be walked both ways.
        UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::N, E::A, E::A, E::N, E::B, E::A, E::N, E::B, E::B},
                                          {{0, 1}, {1, 2}, {2, 3}, {4, 5}, {5, 6}, {6, 7}, {8, 9}, {9, 10}, {10, 11}, {0, 4}, {4, 8},
                                           {1, 5}, {5, 9}, {2, 6}, {6, 10}, {3, 7}, {7, 11}, {0, 5}, {6, 11}});
        for (int32 Node = 0; Node < 12; ++Node)
        {
            ShowSlot(SlotOf(Board, Node), FVector(60.f * (Node % 4), 100.f * (Node / 4), 7.f * Node));
        }
        // Slot 2 is being taken from A, so it no longer counts as the team's settled ground.
        SlotOf(Board, 2)->ChangeProgress = 0.4f;
        return Board;
    }
};

TEST_F(FPlaygroundMovementTest, PathCostsMatchATextbookSearchOverTheSameSteps)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    UPlaygroundBase* Board = MakeGrid();
    UMilitaryUnitBase* Mover = Place(Red, SlotOf(Board, 0));
    UMilitaryUnitBase* Ally = Place(Red, SlotOf(Board, 5));
    // A saved path lays claim to slot 7 without occupying it, so unlike slot 5 it can still be
    // entered when own units are avoided.
    Ally->SavedPath.Add(SlotOf(Board, 7));
    Place(Blue, SlotOf(Board, 9));

    const auto& Slots = Board->Playground->Slots;
    auto Linked = [&Slots](int32 From, int32 To) { return Slots[From]->ConnectedNodes.Contains(To); };
    for (const bool IgnoreOwnUnits : {true, false})
    {
        SCOPED_TRACE(IgnoreOwnUnits ? "own units ignored" : "own units avoided");
        auto Weight = [&](int32 From, int32 To)
        {
            const UPlaygroundSlot* Slot = Slots[To];
            // Slot 5 is an A slot and has to be named to get the higher rate for the ally on it;
            // slot 7 would get it as a B slot too. The enemy on slot 9 adds nothing, and that slot
            // is at the higher rate for being neutral.
            const bool Contested = To == 5 || To == 7 || !(Slot->IsSettled() && Slot->Type == E::A);
            const FVector Delta = Slot->SlotActor->GetActorLocation() - Slots[From]->SlotActor->GetActorLocation();
            // The diagonal from 0 to 5 spans 60 by 100, about 116.6, which is clamped to 80 and
            // gives 1180 with the ally's surcharge. The step from 0 to 1 gives 1060.
            return (Contested ? 1100 : 1000) + static_cast<int32>(std::fmin(80.f, std::sqrt(Delta.X * Delta.X + Delta.Y * Delta.Y)));
        };
        auto Enterable = [&](int32 From, int32 To) { return Linked(From, To) && (IgnoreOwnUnits || To != 5); };
        const std::vector<int32> Expected = Dijkstra(12, 0, Weight, Enterable);
        for (int32 Node = 1; Node < 12; ++Node)
        {
            SCOPED_TRACE(Node);
            TArray<UPlaygroundSlot*> Path;
            int32 Cost = 0;
            const bool Found = Conflict->PerformPathFinding(Mover, Slots[0], Slots[Node], Path, Cost, IgnoreOwnUnits);
            // With own units avoided, slot 5 is the one goal out of reach: the search must return
            // false, report MAX_int32 and leave the path empty.
            ASSERT_EQ(Found, Expected[Node] != MAX_int32);
            EXPECT_EQ(Cost, Expected[Node]);
            if (!Found)
            {
                EXPECT_TRUE(Path.IsEmpty());
                continue;
            }
            ASSERT_EQ(Path.Last(), Slots[Node]);
            // Several routes may share the lowest cost, so the route is not compared slot by slot.
            // It is walked from the start, which the path leaves out, and its steps must add up to
            // the reported cost.
            int32 Walked = 0;
            int32 From = 0;
            for (const UPlaygroundSlot* Step : Path)
            {
                const int32 To = Slots.Find(const_cast<UPlaygroundSlot*>(Step));
                // A step that is not on this board makes Find return INDEX_NONE, which no link
                // list holds, so the test stops here before Weight would index Slots with it.
                ASSERT_TRUE(Enterable(From, To)) << From << " to " << To;
                Walked += Weight(From, To);
                From = To;
            }
            EXPECT_EQ(Walked, Cost) << "the route is one of the cheapest";
        }
    }
}

TEST_F(FPlaygroundMovementTest, PathSearchEdgeCases)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // 0 - 1 - 2, and 3 on its own.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::B, E::A}, {{0, 1}, {1, 2}});
    UMilitaryUnitBase* Mover = Place(Red, SlotOf(Board, 0));
    UPlaygroundSlot* Loose = NewObject<UPlaygroundSlot>(GameInstance);

    struct FCase
    {
        const char* Name;
        UUnitBase* Unit;
        UPlaygroundSlot* Start;
        UPlaygroundSlot* End;
        bool IgnoreOwnUnits;
        TArray<UPlaygroundSlot*> Path;
        int32 Cost;
    };
    UMilitaryUnitBase* Blocker = nullptr;
    auto Run = [&](const FCase& Case)
    {
        SCOPED_TRACE(Case.Name);
        // The array starts with a stale entry that the search has to clear, on failure too;
        // otherwise Loose would show up in the comparison below.
        TArray<UPlaygroundSlot*> Path = {Loose};
        int32 Cost = 0;
        EXPECT_EQ(Conflict->PerformPathFinding(Case.Unit, Case.Start, Case.End, Path, Cost, Case.IgnoreOwnUnits), !Case.Path.IsEmpty());
        EXPECT_EQ(Path, Case.Path);
        EXPECT_EQ(Cost, Case.Cost);
    };
    // The entries name FCase because a range-based for cannot deduce a type from bare nested
    // braces. The slots are given no positions here, so costs are plain step rates: 1000 for slot
    // 1 plus 1100 for slot 2 makes 2100.
    for (const FCase& Case : {
             FCase{"start is the end", Mover, SlotOf(Board, 1), SlotOf(Board, 1), true, {SlotOf(Board, 1)}, 0},
             FCase{"own settled ground costs 1000", Mover, SlotOf(Board, 0), SlotOf(Board, 1), true, {SlotOf(Board, 1)}, 1000},
             FCase{"another team's slot costs 1100", Mover, SlotOf(Board, 0), SlotOf(Board, 2), true, {SlotOf(Board, 1), SlotOf(Board, 2)}, 2100},
             FCase{"no link", Mover, SlotOf(Board, 0), SlotOf(Board, 3), true, {}, MAX_int32},
             FCase{"no unit", nullptr, SlotOf(Board, 0), SlotOf(Board, 1), true, {}, MAX_int32},
             FCase{"an end outside a template", Mover, SlotOf(Board, 0), Loose, true, {}, MAX_int32},
         })
    {
        Run(Case);
    }

    // Enemies never block; an ally costs 1100 a step, and blocks unless own units are ignored.
    Place(Blue, SlotOf(Board, 1));
    Run({"through an enemy", Mover, SlotOf(Board, 0), SlotOf(Board, 2), false, {SlotOf(Board, 1), SlotOf(Board, 2)}, 2100});
    SlotOf(Board, 1)->Unit = nullptr;
    Blocker = Place(Red, SlotOf(Board, 1));
    Run({"own unit ignored", Mover, SlotOf(Board, 0), SlotOf(Board, 2), true, {SlotOf(Board, 1), SlotOf(Board, 2)}, 2200});
    // Slot 1 is the sole way to slot 2, so avoiding the ally leaves no route rather than a dearer
    // one.
    Run({"own unit avoided", Mover, SlotOf(Board, 0), SlotOf(Board, 2), false, {}, MAX_int32});
    // The length counts steps instead of cost, and it passes through the ally still standing on
    // slot 1.
    EXPECT_EQ(Conflict->GetPathLength(Mover, SlotOf(Board, 0), SlotOf(Board, 2)), 2);
    EXPECT_EQ(Conflict->GetPathLength(Mover, SlotOf(Board, 0), SlotOf(Board, 3)), MAX_int32);
    EXPECT_NE(Blocker, nullptr);
}

TEST_F(FPlaygroundMovementTest, EnteringAPlaygroundTakesTheCheapestStartSlotFirstInTemplateOrder)
{
    UFamilyBase* Red = MakeSide("Red");
    MakeSide("Blue");
    // Start slots 0 and 2 are A and both one step from the goal 1; slot 3 is A but started neutral.
    UPlaygroundBase* Board = AddBoard({E::A, E::N, E::A, E::A, E::B}, {{0, 1}, {2, 1}, {3, 1}, {1, 4}});
    // Entry goes by the type a slot started with and not by its present one, so slot 3 is no start
    // slot although it is A now.
    SlotOf(Board, 3)->StartSlotType = E::N;
    Conflict->State = EConflictResolutionState::Conflict;
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Mover = Place(Red, Reserve);

    TArray<UPlaygroundSlot*> Path;
    int32 Cost = 0;
    // Slots 0 and 2 both lead to the goal for 1100, the price of stepping onto neutral slot 1, so
    // the tie falls to the lower slot number.
    ASSERT_TRUE(Conflict->PerformPathFinding(Mover, Reserve, SlotOf(Board, 1), Path, Cost, false));
    EXPECT_EQ(Path, (TArray<UPlaygroundSlot*>{SlotOf(Board, 0), SlotOf(Board, 1)}));
    EXPECT_EQ(Cost, 1100) << "the entry step itself is free";

    // Slot 0 taken: the next start slot in order; entering the goal itself is one slot.
    Place(MakeSide("Green"), SlotOf(Board, 0));
    // A unit of another side closes slot 0 as an entry, although such a unit does not block a slot
    // in the middle of a walk.
    ASSERT_TRUE(Conflict->PerformPathFinding(Mover, Reserve, SlotOf(Board, 1), Path, Cost, false));
    EXPECT_EQ(Path, (TArray<UPlaygroundSlot*>{SlotOf(Board, 2), SlotOf(Board, 1)}));
    ASSERT_TRUE(Conflict->PerformPathFinding(Mover, Reserve, SlotOf(Board, 2), Path, Cost, false));
    EXPECT_EQ(Path, TArray<UPlaygroundSlot*>{SlotOf(Board, 2)});
    EXPECT_EQ(Cost, 0);
}

TEST_F(FPlaygroundMovementTest, SlotRulesAnswerInTheirOrder)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // 0(A) - 1(A) - 2(N) - 3(B); 4(A) started neutral; 5 (A) on a second board.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::N, E::B, E::A}, {{0, 1}, {1, 2}, {2, 3}, {1, 4}});
    SlotOf(Board, 4)->StartSlotType = E::N;
    UPlaygroundBase* Other = AddBoard({E::A}, {});
    UPlaygroundSlot* Reserve = AddReserve(E::A);
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 1));
    Unit->UnitState = EUnitState::Attacking;
    // A unit with untouched morale counts as panicked, as the tradition test below shows, and
    // panic would refuse the moves that should be allowed.
    Unit->Morale = 50;

    struct FCase
    {
        const char* Name;
        EConflictResolutionState Phase;
        UPlaygroundSlot* Standing;
        UPlaygroundSlot* Slot;
        bool Allowed;
    };
    // Rows that differ in one point show which rule decides: from slot 1, slot 2 is open in the
    // fight and closed while setting up. From the reserve no link is needed but the starting type
    // counts, so slot 0 is allowed and slot 4, which is A by now, is refused.
    const FCase Cases[] = {
        {"next own slot in the fight", EConflictResolutionState::Conflict, SlotOf(Board, 1), SlotOf(Board, 0), true},
        {"neutral slot in the fight", EConflictResolutionState::Conflict, SlotOf(Board, 1), SlotOf(Board, 2), true},
        {"neutral slot while setting up", EConflictResolutionState::PlayerChoosePositions, SlotOf(Board, 1), SlotOf(Board, 2), false},
        {"own start slot while setting up", EConflictResolutionState::PlayerChoosePositions, SlotOf(Board, 1), SlotOf(Board, 0), true},
        {"enemy start slot while setting up", EConflictResolutionState::PlayerChoosePositions, SlotOf(Board, 1), SlotOf(Board, 3), false},
        {"unlinked slot", EConflictResolutionState::Conflict, SlotOf(Board, 0), SlotOf(Board, 2), false},
        {"enemy slot from the reserve", EConflictResolutionState::Conflict, Reserve, SlotOf(Board, 3), false},
        {"own start slot from the reserve", EConflictResolutionState::Conflict, Reserve, SlotOf(Board, 0), true},
        {"own slot that started neutral from the reserve", EConflictResolutionState::Conflict, Reserve, SlotOf(Board, 4), false},
        {"own slot of another playground", EConflictResolutionState::Conflict, SlotOf(Board, 1), SlotOf(Other, 0), true},
        {"the reserve", EConflictResolutionState::Conflict, SlotOf(Board, 1), Reserve, true},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(Case.Name);
        Conflict->State = Case.Phase;
        Unit->OldSlot = nullptr;
        // No NewSlot: the unit has no board actor, so only a unit not yet standing passes the
        // action rule; the standing slot is read from OldSlot while it travels.
        Unit->UnitState = EUnitState::Moving;
        Unit->OldSlot = Case.Standing;
        EXPECT_EQ(Case.Slot->CanUnitUseSlot(Unit, true, false), Case.Allowed);
    }

    Conflict->State = EConflictResolutionState::Conflict;
    // The changes below are all tried on the step from slot 1 to slot 0, which is allowed without
    // them, so a refusal comes from the change alone.
    Unit->OldSlot = SlotOf(Board, 1);
    struct FChange
    {
        const char* Name;
        std::function<void()> Apply;
        std::function<void()> Undo;
    };
    // The lambdas capture Enemy by reference, so it can be filled in after the array is built, as
    // long as that happens before the first Apply.
    UMilitaryUnitBase* Enemy = nullptr;
    const FChange Changes[] = {
        {"a slot that is someone's reserve", [&] { SlotOf(Board, 0)->OwnerUnit = Enemy; }, [&] { SlotOf(Board, 0)->OwnerUnit = nullptr; }},
        {"an occupant moving in", [&] { SlotOf(Board, 0)->Unit = Enemy; }, [&] { SlotOf(Board, 0)->Unit = nullptr; }},
        {"a panicking unit", [&] { Unit->Morale = -25; }, [&] { Unit->Morale = 50; }},
        {"a defeated unit", [&] { Unit->SocialStamina = 0.f; }, [&] { Unit->SocialStamina = 100.f; }},
        {"a decided playground", [&] { Board->WasKilled = true; }, [&] { Board->WasKilled = false; }},
        {"a standing slot being conquered", [&] { SlotOf(Board, 1)->ChangeProgress = 0.2f; }, [&] { SlotOf(Board, 1)->ChangeProgress = 0.f; }},
        {"an enemy next to a military unit", [&] { SlotOf(Board, 2)->Unit = Enemy; }, [&] { SlotOf(Board, 2)->Unit = nullptr; }},
    };
    Enemy = Place(Blue, nullptr);
    Enemy->UnitState = EUnitState::Moving;
    ASSERT_TRUE(SlotOf(Board, 0)->CanUnitUseSlot(Unit, true, false));
    for (const FChange& Change : Changes)
    {
        SCOPED_TRACE(Change.Name);
        Change.Apply();
        EXPECT_FALSE(SlotOf(Board, 0)->CanUnitUseSlot(Unit, false, false));
        Change.Undo();
        EXPECT_TRUE(SlotOf(Board, 0)->CanUnitUseSlot(Unit, false, false));
    }

    // Engaged units step away only with the modifier that allows it, or in social conflicts.
    SlotOf(Board, 2)->Unit = Enemy;
    EXPECT_FALSE(SlotOf(Board, 0)->CanUnitUseSlot(Unit, true, false));
    // Slot 2 is linked to slot 1, so the enemy there holds the unit in place. The modifier has to
    // last for the GetAdjacentSlots check as well.
    Unit->AddTraitMultiplier(ETraitMultiplier::IgnoreEngangedInCombat, 1.f, 10.f, nullptr, false);
    EXPECT_TRUE(SlotOf(Board, 0)->CanUnitUseSlot(Unit, true, false));
    TArray<UPlaygroundSlot*> Adjacent;
    // Slot 1 is linked to 0, 2 and 4. The neutral start of slot 4 does not matter for a walk
    // during the fight.
    EXPECT_TRUE(SlotOf(Board, 1)->GetAdjacentSlots(Unit, Adjacent, true));
    EXPECT_EQ(Adjacent, (TArray<UPlaygroundSlot*>{SlotOf(Board, 0), SlotOf(Board, 4)})) << "the neutral slot holds the enemy";
    EXPECT_FALSE(SlotOf(Board, 1)->GetAdjacentSlots(nullptr, Adjacent, true));
    EXPECT_TRUE(Adjacent.IsEmpty());
}

TEST_F(FPlaygroundMovementTest, AFamilyTraditionKeepsMilitaryUnitsFromPanicking)
{
    UFamilyBase* Red = MakeSide("Red");
    UMilitaryUnitBase* Unit = Place(Red, nullptr);
    EXPECT_TRUE(Unit->IsPanicked());
    auto* Steady = NewObject<UTraditionData>(GameInstance, FName("DA_Steady"));
    Steady->PreventMilitaryUnitsPanicking = true;
    Red->Traditions.Add(Steady);
    EXPECT_FALSE(Unit->IsPanicked());
    // UseSocialStamina makes the unit count as not military, so the tradition that is still in
    // place no longer covers it.
    Unit->UseSocialStamina = true;
    EXPECT_TRUE(Unit->IsPanicked()) << "the tradition is about military units";
}

TEST_F(FPlaygroundMovementTest, FrontRowStepTakesTheFirstHighPriorityLinkTowardTheFight)
{
    UFamilyBase* Red = MakeSide("Red");
    UFamilyBase* Blue = MakeSide("Blue");
    // 0 is back row (only A around); 1 and 2 are A slots linked to 0 with high priority, 2 touches
    // the enemy's B slot 3.
    UPlaygroundBase* Board = AddBoard({E::A, E::A, E::A, E::B}, {{0, 1}, {0, 2}, {2, 3}});
    // Candidates are tried in the order of this list. Slot 1 comes first but leads back to slot 0
    // alone, so the choice falls on slot 2, which borders the B slot.
    SlotOf(Board, 0)->HighPriorityConnections = {1, 2};
    UMilitaryUnitBase* Unit = Place(Red, SlotOf(Board, 0));
    Conflict->State = EConflictResolutionState::Conflict;
    // Slot 3 is still empty: its type B is enough to make slot 2 the front row, and the enemy
    // placed there next does not change the answer.
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), SlotOf(Board, 2));
    Place(Blue, SlotOf(Board, 3));
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), SlotOf(Board, 2));
    SlotOf(Board, 0)->HighPriorityConnections = {1};
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), nullptr);
    Conflict->State = EConflictResolutionState::PlayerChoosePositions;
    // The full list is restored, so the null result below is due to the phase and not to a missing
    // entry.
    SlotOf(Board, 0)->HighPriorityConnections = {1, 2};
    EXPECT_EQ(Conflict->ShouldMoveToFrontRow(Unit, SlotOf(Board, 0)), nullptr) << "only in the fight";
}
