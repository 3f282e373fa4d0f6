#pragma once

#include "CoreMinimal.h"

#include <unordered_map>

class UObject;

// The caller's save list with a hash of each object's position beside it, so a save of n
// objects costs n lookups rather than n list searches. The list outlives each SaveData call
// (one save writes many records into it), so the hash is kept for the list last used on this
// thread and brought up to date with what was appended since; a list that is another one, has
// shrunk or whose last indexed entry changed is indexed afresh.
class FSaveObjectList
{
public:
    explicit FSaveObjectList(TArray<UObject*>& InObjects);

    // The first position of the object, or INDEX_NONE.
    int32 Find(const UObject* Object);
    // Appends the object; returns its position.
    int32 Add(UObject* Object);

private:
    struct FIndex
    {
        const TArray<UObject*>* List = nullptr;
        int32 Indexed = 0;
        const UObject* FirstIndexed = nullptr;
        const UObject* LastIndexed = nullptr;
        std::unordered_map<const UObject*, int32> Positions;
    };

    TArray<UObject*>& Objects;
    FIndex& Index;

    static FIndex& LastUsedIndex();
    void Rebuild();
    void IndexAppended();
};
