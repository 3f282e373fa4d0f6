#pragma once

#include "CoreTypes.h"
#include "Containers/Map.h"
#include "Containers/String.h"
#include "Name.h"

#include <functional>
#include <memory>

// A string table: an ID, the namespace its entries are translated under, and source strings by key.
struct FStringTable
{
    FName TableId;
    FString Namespace;
    TMap<FString, FString> Entries;
};

// The tables texts can refer to by (table ID, key). A table that is not registered when it is
// asked for is requested from the loader, which may load it synchronously (the asset layer sets it).
class FStringTableRegistry
{
public:
    static FStringTableRegistry& Get();

    // Replaces a table of the same ID.
    void RegisterStringTable(const FStringTable& Table);
    void UnregisterStringTable(FName TableId);
    // Registered table, else the loader's attempt; null when neither has it.
    const FStringTable* FindOrLoadStringTable(FName TableId);
    const FStringTable* FindStringTable(FName TableId) const;
    // Loads and registers the table; returns whether it now exists.
    using FLoader = std::function<bool(FName TableId)>;
    void SetLoader(FLoader InLoader);

private:
    TMap<FName, std::shared_ptr<FStringTable>> Tables;
    FLoader Loader;
    bool bLoading = false;
};

// Display text of a missing table or entry (not empty, so callers can tell it apart from an empty entry).
inline constexpr const char* MissingStringTableEntryText = "<MISSING STRING TABLE ENTRY>";
