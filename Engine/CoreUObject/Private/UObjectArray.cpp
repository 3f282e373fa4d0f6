/*
 * Keeps the table of objects by index and a hash that finds an object by outer and name. Add
 * appends a slot with a fresh serial number, and Remove only empties it, so other indices stay
 * put. The index list in Live keeps its entry for a removed object until Compact runs.
 */
#include "ObjectInternals.h"

#include "UObject/UObjectIterator.h"

#include <algorithm>

DEFINE_LOG_CATEGORY(LogUObject)

FUObjectArray& FUObjectArray::Get()
{
    // Never destroyed: objects may outlive static destruction at exit.
    static FUObjectArray* Array = new FUObjectArray;
    return *Array;
}

int32 FUObjectArray::Add(UObject* Object)
{
    const int32 Index = static_cast<int32>(Slots.size());
    if (Index == INT32_MAX)
    {
        LowLevelFatalError("The object array is full");
    }
    Slots.push_back(FSlot{Object, NextSerial++});
    Live.push_back(Index);
    ++LiveCount;
    return Index;
}

void FUObjectArray::Remove(int32 Index)
{
    // An index out of range or a slot already emptied is ignored, so a repeated Remove can't lower
    // LiveCount twice.
    if (Index >= 0 && Index < static_cast<int32>(Slots.size()) && Slots[static_cast<size_t>(Index)].Object)
    {
        Slots[static_cast<size_t>(Index)].Object = nullptr;
        --LiveCount;
    }
}

void FUObjectArray::Compact()
{
    // With objects at 0, 1 and 2, removing 1 leaves Live as 0, 1, 2 with LiveCount 2; this makes
    // it 0, 2, in the same order.
    Live.erase(std::remove_if(Live.begin(), Live.end(), [this](int32 Index) { return Slots[static_cast<size_t>(Index)].Object == nullptr; }), Live.end());
}

void FUObjectArray::HashAdd(UObject* Object)
{
    const auto [It, bInserted] = NameHash.try_emplace(FKey{Object->GetOuter(), Object->GetFName()}, Object);
    // A key already present is taken over by the new object without raising the name count.
    if (bInserted)
    {
        TessaronObjects::CountObjectName(Object->GetFName(), 1);
    }
    It->second = Object;
}

void FUObjectArray::HashRemove(UObject* Object)
{
    const auto It = NameHash.find(FKey{Object->GetOuter(), Object->GetFName()});
    // An object whose key was taken over must not erase its successor's entry.
    if (It != NameHash.end() && It->second == Object)
    {
        NameHash.erase(It);
        TessaronObjects::CountObjectName(Object->GetFName(), -1);
    }
}

UObject* FUObjectArray::HashFind(const UObject* Outer, FName Name) const
{
    const auto It = NameHash.find(FKey{Outer, Name});
    return It == NameHash.end() ? nullptr : It->second;
}

namespace TessaronObjectIteration
{
int32 Num()
{
    return FUObjectArray::Get().NumLivePositions();
}

UObject* At(int32 Position)
{
    return FUObjectArray::Get().GetLiveAt(Position);
}
} // namespace TessaronObjectIteration

int32 GetNumLiveObjects()
{
    return FUObjectArray::Get().NumLive();
}
