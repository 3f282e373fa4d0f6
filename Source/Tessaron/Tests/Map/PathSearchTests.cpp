/*
 * Tests the route search between map nodes, its open set and the cache each start node keeps. Two
 * independent searches serve as yardsticks: one follows the same tie-breaking rules, so whole
 * paths can be compared, and the other is a plain priority-queue search good for lengths only.
 * Tests lay roads with Link and then call Refresh, which fills in the link distances that Link
 * leaves at 0. Because answers are cached per start, target and water flag, the order of the
 * questions within a test matters.
 */
#include "MapWorldFixture.h"

#include <queue>
#include <random>

namespace
{
// The search as its steps read, kept literal: the open set a slot array scanned in slot order
// with a strictly-smaller running minimum, freed slots reused newest first; the records a list
// searched from the front.
bool LiteralSearch(ANodeBase* Start, ANodeBase* Target, bool AllowWater, float& OutLength, TArray<ANodeBase*>& OutPath)
{
    struct FSlot
    {
        // Null marks a free slot, so FindSlot must not be asked for a null node: it would find a
        // free slot.
        ANodeBase* Node = nullptr;
        float Distance = 0.f;
    };
    TArray<FSlot> Slots;
    // Used as a stack, so the slot freed last is handed out first.
    TArray<int32> Free;
    TArray<FPathHelper> Records;
    auto FindSlot = [&](ANodeBase* Node)
    {
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            if (Slots[Index].Node == Node)
            {
                return Index;
            }
        }
        return -1;
    };
    auto FindRecord = [&](ANodeBase* Node) -> FPathHelper*
    {
        for (FPathHelper& Record : Records)
        {
            if (Record.Node == Node)
            {
                return &Record;
            }
        }
        return nullptr;
    };
    auto Put = [&](ANodeBase* Node, float Distance)
    {
        const int32 Existing = FindSlot(Node);
        if (Existing >= 0)
        {
            // The node keeps its slot when its distance drops, and with it its rank among equal
            // distances.
            Slots[Existing].Distance = Distance;
            return;
        }
        const int32 Slot = Free.Num() > 0 ? Free.Pop() : Slots.AddDefaulted();
        Slots[Slot] = {Node, Distance};
    };
    // Counts the occupied slots, since Slots itself never shrinks. While it is above 0 the scan
    // below finds a slot, provided the distances stay under the float maximum.
    int32 Open = 1;
    Put(Start, 0.f);
    Records.Add({Start, nullptr, 0.f});
    while (Open > 0)
    {
        int32 Pick = -1;
        float Best = std::numeric_limits<float>::max();
        for (int32 Index = 0; Index < Slots.Num(); ++Index)
        {
            // Strictly smaller, so among equal distances the lowest slot wins.
            if (Slots[Index].Node && Slots[Index].Distance < Best)
            {
                Best = Slots[Index].Distance;
                Pick = Index;
            }
        }
        ANodeBase* Picked = Slots[Pick].Node;
        // The slot is freed before the neighbours are looked at, so the first new neighbour moves
        // into it. Freeing it later would change the slots and with them the ties.
        Slots[Pick].Node = nullptr;
        Free.Push(Pick);
        --Open;
        // The search stops when the target is picked, not when it is first reached, because a
        // shorter way may still turn up until then.
        if (Picked == Target)
        {
            break;
        }
        // Copied out rather than kept as a pointer, because adding records in the loop can move
        // the array.
        const float SoFar = FindRecord(Picked)->DistanceSoFar;
        for (const FNodeLink& Link : Picked->Links)
        {
            ANodeBase* Next = ANodeBase::ResolveLink(Link);
            // An excluded node may end a route but not lie within one, so the target is exempt
            // from the question.
            if ((Link.IsWater && !AllowWater) || !Next || (Next != Target && Next->IsExcludedFromTravel()))
            {
                continue;
            }
            const float Candidate = SoFar + Link.Distance;
            FPathHelper* Record = FindRecord(Next);
            // An equally long way does not replace the earlier one, so the first predecessor found
            // stays.
            if (Record && Record->DistanceSoFar <= Candidate)
            {
                continue;
            }
            // Has to come before Put, after which the node would have a slot and a new entry would
            // not be counted.
            Open += FindSlot(Next) < 0 ? 1 : 0;
            Put(Next, Candidate);
            if (Record)
            {
                Record->CameFrom = Picked;
                Record->DistanceSoFar = Candidate;
            }
            else
            {
                // Adding may move the records, but Record is null in this branch and is looked up
                // afresh for the next link.
                Records.Add({Next, Picked, Candidate});
            }
        }
    }
    // The target has a record only if some way reached it. Otherwise OutLength is left as the
    // caller set it.
    const FPathHelper* Found = FindRecord(Target);
    OutPath.Reset();
    if (!Found)
    {
        return false;
    }
    OutLength = Found->DistanceSoFar;
    OutPath.Add(Target);
    // Walks back from the target and stops at the node without a predecessor, which is the start,
    // so the path leaves the start out. For S, P, R, T it gives P, R, T.
    for (ANodeBase* Step = Found->CameFrom; Step && FindRecord(Step)->CameFrom; Step = FindRecord(Step)->CameFrom)
    {
        OutPath.Insert(Step, 0);
    }
    return true;
}

// Shortest lengths by a textbook priority-queue search, for the lengths only.
float OracleLength(ANodeBase* Start, ANodeBase* Target, bool AllowWater)
{
    TMap<ANodeBase*, double> Best;
    using FEntry = std::pair<double, ANodeBase*>;
    // Smallest distance first. Equal distances are ordered by pointer, which says nothing about
    // slots, so the path found here could differ from the one under test.
    std::priority_queue<FEntry, std::vector<FEntry>, std::greater<FEntry>> Queue;
    Best.Add(Start, 0.0);
    Queue.push({0.0, Start});
    while (!Queue.empty())
    {
        const auto [Distance, Node] = Queue.top();
        Queue.pop();
        // A node is pushed again whenever a shorter way is found, and its older entries stay in
        // the queue. They are recognised by being longer than the best known distance and skipped.
        if (Distance > Best[Node])
        {
            continue;
        }
        if (Node == Target)
        {
            return static_cast<float>(Distance);
        }
        for (const FNodeLink& Link : Node->Links)
        {
            ANodeBase* Next = ANodeBase::ResolveLink(Link);
            if ((Link.IsWater && !AllowWater) || !Next || (Next != Target && Next->IsExcludedFromTravel()))
            {
                continue;
            }
            const double Candidate = Distance + Link.Distance;
            const double* Known = Best.Find(Next);
            if (!Known || Candidate < *Known)
            {
                Best.Add(Next, Candidate);
                Queue.push({Candidate, Next});
            }
        }
    }
    // Marks an unreachable target. The random test asks only after a path was found, so it does
    // not meet this value.
    return -1.f;
}
} // namespace

class PathSearch : public FMapWorldTest
{
};

// S-P 3 and S-Q 10 in that order at S, P-R 7, Q-T 5, R-T 5: R takes the slot P freed, ahead
// of Q at the same distance, so T is reached from R.
TEST_F(PathSearch, ATieGoesToTheSlotFreedMostRecently)
{
    ANodeBase* S = Spawn("S");
    ANodeBase* P = Spawn("P");
    ANodeBase* Q = Spawn("Q");
    ANodeBase* R = Spawn("R");
    ANodeBase* T = Spawn("T");
    Link(S, P, 3.f);
    Link(S, Q, 10.f);
    Link(P, R, 7.f);
    Link(Q, T, 5.f);
    Link(R, T, 5.f);
    Refresh();
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    // P leaves slot 0 and R takes it at distance 10, while Q waits in slot 1 at 10. R is picked
    // first and gives T 15. Q then offers 15 as well, which is not shorter, so R stays the
    // predecessor.
    ASSERT_TRUE(S->FindPathTo(T, Path, Length, false));
    EXPECT_EQ(Names(Path), (TArray<FString>{"P", "R", "T"}));
    EXPECT_FLOAT_EQ(Length, 15.f);
    TArray<ANodeBase*> Literal;
    float LiteralLength = 0.f;
    ASSERT_TRUE(LiteralSearch(S, T, false, LiteralLength, Literal));
    EXPECT_EQ(Literal, Path);
}

TEST_F(PathSearch, TheOpenSetReusesFreedSlotsNewestFirstAndKeepsASlotOnReplace)
{
    ANodeBase* A = Spawn("A");
    ANodeBase* B = Spawn("B");
    ANodeBase* C = Spawn("C");
    ANodeBase* D = Spawn("D");
    FPathOpenSet Open;
    Open.Empty();
    Open.Set(A, 5.f);
    Open.Set(B, 1.f);
    Open.Set(C, 5.f);
    EXPECT_EQ(Open.PopSmallest(), B);
    EXPECT_EQ(Open.PopSmallest(), A) << "a tie goes to the lower slot";
    // B freed slot 1 and then A freed slot 0, so D gets 0 and slot 1 is left for B.
    Open.Set(D, 5.f);
    EXPECT_EQ(Open.SlotOf(D), 0) << "A's slot, the one freed last";
    Open.Set(B, 7.f);
    EXPECT_EQ(Open.SlotOf(B), 1);
    Open.Set(B, 5.f);
    EXPECT_EQ(Open.SlotOf(B), 1) << "a new distance keeps the slot";
    // All three now stand at 5, with D in slot 0, B in 1 and C in 2, so they come out in slot
    // order. C was put in before D and shows that age does not count.
    EXPECT_EQ(Open.PopSmallest(), D);
    EXPECT_EQ(Open.PopSmallest(), B);
    EXPECT_EQ(Open.PopSmallest(), C);
    EXPECT_TRUE(Open.IsEmpty());
    // An empty set answers with null instead of failing.
    EXPECT_EQ(Open.PopSmallest(), nullptr);
    Open.Empty();
    Open.Set(C, 1.f);
    EXPECT_EQ(Open.SlotOf(C), 0) << "emptying starts again at slot 0";
}

TEST_F(PathSearch, SearchesAndTheirCache)
{
    ANodeBase* A = Spawn("A");
    ANodeBase* B = Spawn("B");
    ANodeBase* C = Spawn("C");
    ANodeBase* D = Spawn("D");
    ANodeBase* Isle = Spawn("Isle");
    Link(A, B, 100.f);
    Link(B, C, 100.f);
    Link(C, D, 100.f);
    Link(A, Isle, 1000.f, true);
    Refresh();
    TArray<ANodeBase*> Path;
    float Length = 0.f;

    EXPECT_FLOAT_EQ(A->GetDistanceToNode(Isle), 350.f) << "a water link counts 0.35 of its spline";
    EXPECT_TRUE(A->FindPathTo(A, Path, Length, true));
    EXPECT_EQ(Length, 0.f);
    EXPECT_TRUE(Path.IsEmpty());
    EXPECT_FALSE(A->FindPathTo(nullptr, Path, Length, true));
    EXPECT_EQ(Length, std::numeric_limits<float>::max());
    // A failed search resets both outputs: the length to the float maximum and the path to empty.
    EXPECT_FALSE(A->FindPathTo(Isle, Path, Length, false)) << "only water reaches the isle";
    EXPECT_EQ(Length, std::numeric_limits<float>::max());
    EXPECT_TRUE(Path.IsEmpty());
    EXPECT_TRUE(A->CachedPaths.IsEmpty()) << "searches to self and failed ones are not kept";

    ASSERT_TRUE(A->FindPathTo(D, Path, Length, false));
    EXPECT_EQ(Names(Path), (TArray<FString>{"B", "C", "D"}));
    EXPECT_FLOAT_EQ(Length, 300.f);
    ASSERT_EQ(A->CachedPaths.Num(), 1);
    // A cached answer: a changed link no longer matters.
    A->Links[0].Distance = 1.f;
    ASSERT_TRUE(A->FindPathTo(D, Path, Length, false));
    EXPECT_FLOAT_EQ(Length, 300.f);
    EXPECT_EQ(A->CachedPaths.Num(), 1);
    ASSERT_TRUE(A->FindPathTo(D, Path, Length, true));
    EXPECT_FLOAT_EQ(Length, 201.f) << "the other water flag searches again";
    // The water flag is part of the key, so the old answer of 300 stays beside the new one.
    EXPECT_EQ(A->CachedPaths.Num(), 2);
    // Without a path output the cache is filled all the same.
    ASSERT_TRUE(B->FindPathLength(Isle, Length, true));
    // 100 from B to A and 350 over water. Each side of a road keeps its own distance, so the 1
    // written into A's link does not shorten the way from B.
    EXPECT_FLOAT_EQ(Length, 450.f);
    ASSERT_EQ(B->CachedPaths.Num(), 1);
    EXPECT_EQ(B->CachedPaths[0].Path.Num(), 2);
    // A node that is gone reads as none from the cache.
    ASSERT_TRUE(D->FindPathTo(A, Path, Length, false));
    // D must have cached the route before B is destroyed. The second call then answers from the
    // cache, where the place of B is kept but reads as null.
    B->Destroy();
    ASSERT_TRUE(D->FindPathTo(A, Path, Length, false));
    EXPECT_EQ(Names(Path), (TArray<FString>{"C", "None", "A"}));
    D->EndPlay(EEndPlayReason::RemovedFromWorld);
    EXPECT_TRUE(D->CachedPaths.IsEmpty());
}

TEST_F(PathSearch, ExcludedNodesAreOnlyEverTheTarget)
{
    ANodeBase* A = Spawn("A");
    auto* Hidden = Spawn<ATestNode>("Hidden");
    ANodeBase* B = Spawn("B");
    Link(A, Hidden, 10.f);
    Link(Hidden, B, 10.f);
    Link(A, B, 100.f);
    Refresh();
    TArray<ANodeBase*> Path;
    float Length = 0.f;
    // The way through Hidden is still open here and, at 20, beats the direct road of 100. A now
    // has this answer cached.
    ASSERT_TRUE(A->FindPathTo(B, Path, Length, false));
    EXPECT_FLOAT_EQ(Length, 20.f);
    Hidden->Excluded = true;
    ASSERT_TRUE(A->FindPathTo(Hidden, Path, Length, false));
    EXPECT_FLOAT_EQ(Length, 10.f);
    // Asked from B because A would repeat its cached 20. B has not searched yet, so it sees the
    // exclusion.
    ASSERT_TRUE(B->FindPathTo(A, Path, Length, false));
    EXPECT_FLOAT_EQ(Length, 100.f) << "the way through the excluded node is closed";
}

TEST_F(PathSearch, LinksWithoutANeighbourOrASplineAreDroppedAndTheRestAnswer)
{
    ANodeBase* A = Spawn("A");
    ANodeBase* B = Spawn("B");
    ANodeBase* C = Spawn("C");
    Link(A, B, 100.f);
    Link(A, C, 50.f, true);
    A->Links.Add({TSoftObjectPtr<ANodeBase>(FSoftObjectPath("/Game/Maps/Gone.Gone:PersistentLevel.Node")), false, true, 0.f, nullptr});
    A->Links.Add({TSoftObjectPtr<ANodeBase>(B), false, false, 0.f, nullptr});
    Refresh();
    ASSERT_EQ(A->GetNumLinks(), 2) << "the unresolved link and the second link to B, with no spline on either side, go";
    EXPECT_EQ(A->GetLinkByIndex(1), C);
    // An index past either end gives null here and false from GetIsLinkCreatedByMe.
    EXPECT_EQ(A->GetLinkByIndexUnsafe(7), nullptr);
    EXPECT_EQ(A->GetLinkByIndexUnsafe(-1), nullptr);
    EXPECT_FALSE(A->GetIsLinkCreatedByMe(7));
    EXPECT_FALSE(B->GetIsLinkCreatedByMe(0));
    EXPECT_TRUE(A->GetIsLinkCreatedByMe(0));
    bool Own = false;
    // B's link holds no spline of its own, so it answers with the one A created and reports that
    // it is not B's.
    EXPECT_EQ(B->GetLinkTo(A, Own), A->Links[0].SplineComponent);
    EXPECT_FALSE(Own);
    EXPECT_EQ(B->GetLinkSplineCallable(C), nullptr);
    EXPECT_TRUE(A->IsLinkToWater(C));
    // One link by land is enough to be ashore. C has only its water link and a lonely node has no
    // links at all, so both count as ocean.
    EXPECT_FALSE(A->IsInOcean());
    EXPECT_TRUE(C->IsInOcean());
    EXPECT_TRUE(Spawn("Lonely")->IsInOcean());
    EXPECT_EQ(A->GetDistanceToNode(Spawn("Far")), std::numeric_limits<float>::max());

    struct FCase
    {
        TArray<ANodeBase*> Path;
        float Share;
    };
    // Shares use the weighted distances: the water link of 50 counts 17.5. Going to C and back is
    // 35 and the road to B adds 100, hence 35 / 135. An empty path gives 0 rather than a division
    // by zero.
    const FCase Cases[] = {{{}, 0.f}, {{C}, 1.f}, {{B}, 0.f}, {{C, A, B}, 35.f / 135.f}};
    for (const FCase& Case : Cases)
    {
        EXPECT_NEAR(A->CalculatePathWaterPercentage(Case.Path), Case.Share, 1e-5f) << Case.Path.Num();
    }
    EXPECT_EQ(A->CalculatePathWaterPercentage({Spawn("Unlinked")}), 0.f) << "an unlinked step has no share to give";
}

// The fast search against the literal one (paths) and a textbook one (lengths), on random graphs
// with small integer lengths, where ties abound.
TEST_F(PathSearch, MatchesTheLiteralSearchOnRandomGraphs)
{
    // The fixed seed makes a run of the same build repeat the same graphs, so a failure can be
    // reproduced.
    std::mt19937 Random(19);
    for (int32 Graph = 0; Graph < 12; ++Graph)
    {
        // Only the list is emptied; the actors of earlier graphs stay in the world. That is why
        // the names carry the graph's number and why Nodes holds just the current graph, of 6 to
        // 39 nodes.
        Nodes.Reset();
        const int32 Count = 6 + Graph * 3;
        for (int32 Index = 0; Index < Count; ++Index)
        {
            Spawn(FString::Printf("G%d_%d", Graph, Index));
        }
        for (int32 Index = 0; Index < Count * 2; ++Index)
        {
            ANodeBase* A = Nodes[Random() % Count];
            ANodeBase* B = Nodes[Random() % Count];
            // No node is linked to itself, and a pair is linked at most once, so some of the tries
            // add nothing.
            if (A != B && !A->HasLinkTo(B))
            {
                Link(A, B, static_cast<float>(1 + Random() % 4), Random() % 5 == 0);
            }
        }
        Refresh();
        for (ANodeBase* Start : Nodes)
        {
            for (ANodeBase* Target : Nodes)
            {
                for (const bool Water : {false, true})
                {
                    TArray<ANodeBase*> Fast, Literal;
                    float FastLength = 0.f, LiteralLength = 0.f;
                    // Each start, target and water flag is asked for once per graph, so the answer
                    // comes from a search and not from the cache.
                    const bool Found = Start->FindPathTo(Target, Fast, FastLength, Water);
                    // A search from a node to itself is left out of the comparison: FindPathTo
                    // gives an empty path there, while the literal search would return the target.
                    ASSERT_EQ(Found, Start == Target || LiteralSearch(Start, Target, Water, LiteralLength, Literal));
                    if (!Found || Start == Target)
                    {
                        continue;
                    }
                    EXPECT_EQ(Fast, Literal) << *Start->GetName() << " to " << *Target->GetName();
                    // Exact equality is right here because both add the same float distances in
                    // the same order. The textbook search sums in double, so the next line allows
                    // for rounding.
                    EXPECT_EQ(FastLength, LiteralLength);
                    EXPECT_FLOAT_EQ(FastLength, OracleLength(Start, Target, Water));
                }
            }
        }
    }
}

TEST_F(PathSearch, ASearchInsideASearchEndsTheProgram)
{
    auto* A = Spawn<ATestNode>("A");
    auto* B = Spawn<ATestNode>("B");
    auto* C = Spawn<ATestNode>("C");
    Link(A, B, 1.f);
    Link(B, C, 1.f);
    Refresh();
    // B is neither start nor target, so the search from A to C has to ask whether it is excluded,
    // and that question starts a second search while the first is still running.
    B->OnExclusionAsked = [&]()
    {
        float Length = 0.f;
        C->FindPathLength(A, Length, false);
    };
    float Length = 0.f;
    // The statement runs in a child process, so the expected end of the program does not take the
    // other tests with it.
    EXPECT_DEATH(A->FindPathLength(C, Length, false), "not re-entrant");
}
