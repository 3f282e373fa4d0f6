/*
 * Finds the shortest route between two nodes by expanding the nearest open node first, over link
 * distances. The open set is a binary heap whose outdated entries stay in place and are dropped
 * when they surface. Each node carries its own record and slot indices, which count only while its
 * stamp equals CurrentStamp, so a new search invalidates them all without visiting any node. Open
 * set, records and scratch path are shared by all searches, hence one search at a time.
 */
#include "Map/PathSearch.h"

#include "Map/NodeBase.h"
#include "Misc/FatalError.h"

#include <utility>

uint32 FPathOpenSet::CurrentStamp = 0;

namespace
{
// A node's bookkeeping belongs to the current search only once the search has touched it.
void Touch(ANodeBase* Node)
{
    if (Node->SearchStamp != FPathOpenSet::CurrentStamp)
    {
        Node->SearchStamp = FPathOpenSet::CurrentStamp;
        Node->SearchRecord = INDEX_NONE;
        Node->SearchOpenSlot = INDEX_NONE;
    }
}

FPathOpenSet GOpenSet;
TArray<FPathHelper> GRecords;
TArray<ANodeBase*> GScratchPath;
// Must be cleared on every way out of Search, or the next search trips the check.
bool GSearching = false;
} // namespace

void FPathOpenSet::Empty()
{
    Slots.Reset();
    FreeSlots.Reset();
    Heap.Reset();
    Count = 0;
    // Stamps of 0 are what untouched nodes hold.
    if (++CurrentStamp == 0)
    {
        CurrentStamp = 1;
    }
}

bool FPathOpenSet::Before(const FHeapEntry& A, const FHeapEntry& B)
{
    // Equal distances go to the lower slot, which makes the pop order repeatable.
    return A.Distance < B.Distance || (A.Distance == B.Distance && A.Slot < B.Slot);
}

void FPathOpenSet::PushHeap(const FHeapEntry& Entry)
{
    int32 Index = Heap.Add(Entry);
    while (Index > 0)
    {
        const int32 Parent = (Index - 1) / 2;
        if (!Before(Heap[Index], Heap[Parent]))
        {
            break;
        }
        std::swap(Heap[Index], Heap[Parent]);
        Index = Parent;
    }
}

FPathOpenSet::FHeapEntry FPathOpenSet::PopHeap()
{
    // The heap must not be empty. The last entry takes the root's place and sinks until neither
    // child comes before it.
    const FHeapEntry Top = Heap[0];
    Heap[0] = Heap.Last();
    Heap.Pop();
    int32 Index = 0;
    const int32 Size = Heap.Num();
    while (true)
    {
        const int32 Left = Index * 2 + 1;
        const int32 Right = Left + 1;
        int32 Smallest = Index;
        if (Left < Size && Before(Heap[Left], Heap[Smallest]))
        {
            Smallest = Left;
        }
        if (Right < Size && Before(Heap[Right], Heap[Smallest]))
        {
            Smallest = Right;
        }
        if (Smallest == Index)
        {
            break;
        }
        std::swap(Heap[Index], Heap[Smallest]);
        Index = Smallest;
    }
    return Top;
}

int32 FPathOpenSet::SlotOf(const ANodeBase* Node) const
{
    // The stamp is tested first: a slot index left by an earlier search could point at a slot now
    // in use.
    if (!Node || Node->SearchStamp != CurrentStamp || !Slots.IsValidIndex(Node->SearchOpenSlot) ||
        Slots[Node->SearchOpenSlot].Node != Node)
    {
        return INDEX_NONE;
    }
    return Node->SearchOpenSlot;
}

// Opens a node or changes the distance of an open one. The old heap entry is not looked up;
// raising the version makes it stale. A node set to 9 and then to 5 has two entries: the 5 pops,
// and the 9 is skipped later.
void FPathOpenSet::Set(ANodeBase* Node, float Distance)
{
    Touch(Node);
    int32 Slot = SlotOf(Node);
    if (Slot == INDEX_NONE)
    {
        Slot = FreeSlots.Num() > 0 ? FreeSlots.Pop() : Slots.AddDefaulted();
        Slots[Slot].Node = Node;
        Node->SearchOpenSlot = Slot;
        ++Count;
    }
    FSlot& Entry = Slots[Slot];
    Entry.Distance = Distance;
    ++Entry.Version;
    PushHeap({Distance, Slot, Entry.Version});
}

ANodeBase* FPathOpenSet::PopSmallest()
{
    while (Heap.Num() > 0)
    {
        const FHeapEntry Top = PopHeap();
        FSlot& Entry = Slots[Top.Slot];
        if (!Entry.Node || Entry.Version != Top.Version)
        {
            continue;
        }
        ANodeBase* Node = Entry.Node;
        Entry.Node = nullptr;
        // Versions carry on when a slot is reused, so leftovers of the previous node cannot match
        // the next one.
        ++Entry.Version;
        FreeSlots.Push(Top.Slot);
        Node->SearchOpenSlot = INDEX_NONE;
        --Count;
        return Node;
    }
    return nullptr;
}

// Start and Target must not be null. OutLength and Path are written only on success. With Start
// equal to Target the length is 0 and the path holds just that node.
bool FNodePathSearch::Search(ANodeBase* Start, ANodeBase* Target, bool AllowWater, float& OutLength, TArray<ANodeBase*>* Path)
{
    checkf(!GSearching, "The path search is not re-entrant: a search was started inside another");
    GSearching = true;
    GOpenSet.Empty();
    GRecords.Reset();
    GRecords.Reserve(100);

    Touch(Start);
    Start->SearchRecord = GRecords.Add({Start, nullptr, 0.f});
    GOpenSet.Set(Start, 0.f);
    while (!GOpenSet.IsEmpty())
    {
        ANodeBase* Picked = GOpenSet.PopSmallest();
        // Stops when the target is picked, not when first reached: a direct link of 12 may still
        // lose to a detour of 4 + 5. This holds as long as distances are not negative.
        if (Picked == Target)
        {
            break;
        }
        const float SoFar = GRecords[Picked->SearchRecord].DistanceSoFar;
        for (const FNodeLink& Link : Picked->Links)
        {
            if (Link.IsWater && !AllowWater)
            {
                continue;
            }
            ANodeBase* Neighbour = ANodeBase::ResolveLink(Link);
            // Excluded nodes cannot be passed through, but one may be the destination.
            if (!Neighbour || (Neighbour != Target && Neighbour->IsExcludedFromTravel()))
            {
                continue;
            }
            const float Candidate = SoFar + Link.Distance;
            Touch(Neighbour);
            // An equally long route does not replace the first one found, which also keeps loops
            // of zero length from reopening nodes.
            if (Neighbour->SearchRecord != INDEX_NONE && GRecords[Neighbour->SearchRecord].DistanceSoFar <= Candidate)
            {
                continue;
            }
            GOpenSet.Set(Neighbour, Candidate);
            if (Neighbour->SearchRecord == INDEX_NONE)
            {
                Neighbour->SearchRecord = GRecords.Add({Neighbour, Picked, Candidate});
            }
            else
            {
                FPathHelper& Record = GRecords[Neighbour->SearchRecord];
                Record.CameFrom = Picked;
                Record.DistanceSoFar = Candidate;
            }
        }
    }

    // Without this, a target not reached now could show a record index from an earlier search.
    Touch(Target);
    if (Target->SearchRecord == INDEX_NONE)
    {
        GSearching = false;
        return false;
    }
    OutLength = GRecords[Target->SearchRecord].DistanceSoFar;
    TArray<ANodeBase*>& Out = Path ? *Path : GScratchPath;
    Out.Reset();
    // Built back to front; the start (the one record without a predecessor) is left out.
    Out.Add(Target);
    ANodeBase* Step = GRecords[Target->SearchRecord].CameFrom;
    // A chain cannot be longer than the record list, so the guard ends the walk even if it loops.
    for (int32 Guard = 0; Step && Guard < GRecords.Num(); ++Guard)
    {
        const FPathHelper& Record = GRecords[Step->SearchRecord];
        if (Record.CameFrom)
        {
            Out.Add(Step);
        }
        Step = Record.CameFrom;
    }
    // For a route A, B, C the list holds C, B at this point and becomes B, C.
    for (int32 Low = 0, High = Out.Num() - 1; Low < High; ++Low, --High)
    {
        std::swap(Out[Low], Out[High]);
    }
    GSearching = false;
    return true;
}

const TArray<ANodeBase*>& FNodePathSearch::LastPath()
{
    // Filled only by successful searches that were given no Path; others leave the previous route
    // here.
    return GScratchPath;
}
