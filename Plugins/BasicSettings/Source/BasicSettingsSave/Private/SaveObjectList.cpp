#include "SaveObjectList.h"

FSaveObjectList::FSaveObjectList(TArray<UObject*>& InObjects) : Objects(InObjects), Index(LastUsedIndex())
{
    const bool bSameList = Index.List == &Objects && Index.Indexed <= Objects.Num() &&
                           (Index.Indexed == 0 || (Objects[0] == Index.FirstIndexed && Objects[Index.Indexed - 1] == Index.LastIndexed));
    if (!bSameList)
    {
        Rebuild();
    }
    IndexAppended();
}

FSaveObjectList::FIndex& FSaveObjectList::LastUsedIndex()
{
    // Saving runs on the game thread; a thread of its own gets an index of its own.
    thread_local FIndex Index;
    return Index;
}

void FSaveObjectList::Rebuild()
{
    Index.List = &Objects;
    Index.Indexed = 0;
    Index.Positions.clear();
}

void FSaveObjectList::IndexAppended()
{
    for (; Index.Indexed < Objects.Num(); ++Index.Indexed)
    {
        Index.Positions.emplace(Objects[Index.Indexed], Index.Indexed);
    }
    Index.FirstIndexed = Objects.IsEmpty() ? nullptr : Objects[0];
    Index.LastIndexed = Objects.IsEmpty() ? nullptr : Objects.Last();
}

int32 FSaveObjectList::Find(const UObject* Object)
{
    const auto It = Index.Positions.find(Object);
    if (It == Index.Positions.end())
    {
        return INDEX_NONE;
    }
    if (Objects[It->second] != Object)
    {
        // The caller changed an entry in place: index the list as it now is.
        Rebuild();
        IndexAppended();
        return Find(Object);
    }
    return It->second;
}

int32 FSaveObjectList::Add(UObject* Object)
{
    const int32 Position = Objects.Add(Object);
    IndexAppended();
    return Position;
}
