#pragma once

#include "CoreMinimal.h"
#include "Map/MapTypes.h"

class ANodeBase;

// The open set of the path search: a slot array of (node, tentative distance). A removed entry
// frees its slot and the next added entry takes the most recently freed one, else a new slot at
// the end; a replaced distance keeps its slot; emptying restarts at slot 0. The pick is the
// smallest distance, a tie going to the lowest slot, which is what a scan of the slots in order
// with a strictly-smaller running minimum picks. A heap keyed by (distance, slot) with stale
// entries skipped gives the same pick without the scan.
class FPathOpenSet
{
public:
    void Empty();
    bool IsEmpty() const { return Count == 0; }
    int32 Num() const { return Count; }
    // Adds the node, or replaces its distance in place.
    void Set(ANodeBase* Node, float Distance);
    // Removes and returns the pick; null when empty.
    ANodeBase* PopSmallest();
    // The slot the node holds, INDEX_NONE when it is not in the set.
    int32 SlotOf(const ANodeBase* Node) const;

    static uint32 CurrentStamp;

private:
    struct FSlot
    {
        ANodeBase* Node = nullptr;
        float Distance = 0.f;
        uint32 Version = 0;
    };
    struct FHeapEntry
    {
        float Distance;
        int32 Slot;
        uint32 Version;
    };
    TArray<FSlot> Slots;
    TArray<int32> FreeSlots;
    TArray<FHeapEntry> Heap;
    int32 Count = 0;

    static bool Before(const FHeapEntry& A, const FHeapEntry& B);
    void PushHeap(const FHeapEntry& Entry);
    FHeapEntry PopHeap();
};

// The shortest-path search over node links. Its tables are shared by every search and kept
// between searches, so it is not re-entrant: a search started inside another is a fatal error.
namespace FNodePathSearch
{
// True with the length and, when Path is given, the nodes after Start up to Target; false when
// Target cannot be reached. Start != Target, both live.
bool Search(ANodeBase* Start, ANodeBase* Target, bool AllowWater, float& OutLength, TArray<ANodeBase*>* Path);
// The shared array a search without a Path output wrote its path to.
const TArray<ANodeBase*>& LastPath();
} // namespace FNodePathSearch
