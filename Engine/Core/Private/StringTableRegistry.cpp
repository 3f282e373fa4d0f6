/*
 * Holds string tables by id and hands out raw pointers into shared copies owned by the map, so a
 * pointer must not be kept past the table's removal. Registering a table, or removing one that
 * exists, bumps the localization revision, which makes cached display strings rebuild.
 */
#include "Internationalization/StringTableRegistry.h"

#include "Internationalization/Internationalization.h"

FStringTableRegistry& FStringTableRegistry::Get()
{
    static FStringTableRegistry Instance;
    return Instance;
}

void FStringTableRegistry::RegisterStringTable(const FStringTable& Table)
{
    Tables.Add(Table.TableId, std::make_shared<FStringTable>(Table));
    FInternationalization::Get().BumpRevision();
}

void FStringTableRegistry::UnregisterStringTable(FName TableId)
{
    if (Tables.Remove(TableId) > 0)
    {
        FInternationalization::Get().BumpRevision();
    }
}

const FStringTable* FStringTableRegistry::FindStringTable(FName TableId) const
{
    const std::shared_ptr<FStringTable>* Found = Tables.Find(TableId);
    return Found ? Found->get() : nullptr;
}

const FStringTable* FStringTableRegistry::FindOrLoadStringTable(FName TableId)
{
    if (const FStringTable* Found = FindStringTable(TableId))
    {
        return Found;
    }
    // A loader that asks for the table it is loading would recurse forever.
    if (!Loader || bLoading || TableId.IsNone())
    {
        return nullptr;
    }
    bLoading = true;
    Loader(TableId);
    bLoading = false;
    // The loader reports nothing back; it has succeeded if it registered the table under this id.
    return FindStringTable(TableId);
}

void FStringTableRegistry::SetLoader(FLoader InLoader)
{
    Loader = std::move(InLoader);
}
