/*
 * Picks portrait pieces from a library asset by their tags. Both static functions first resolve
 * the library with a blocking load and give an empty result when that yields nothing. The random
 * draw filters and ranks on the tags stored in the library entries, loads the one piece it settles
 * on, and reports the tags of that loaded piece.
 */
#include "PIL_PortraitPieceLibrary.h"

#include "Math/MathUtility.h"
#include "PIL_PortraitPiece.h"

const FPrimaryAssetType UPIL_TagsAndColors::TagsAndColorsAssetType("TagsAndColors");
const FPrimaryAssetType UPIL_PortraitPieceLibrary::ImageLibraryAssetType("ImageLibrary");

FPrimaryAssetId UPIL_TagsAndColors::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(TagsAndColorsAssetType, GetFName());
}

FPrimaryAssetId UPIL_PortraitPieceLibrary::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(ImageLibraryAssetType, GetFName());
}

TArray<TSoftObjectPtr<UPIL_PortraitPiece>> UPIL_PortraitPieceLibrary::GetLibraryPortraitsByCategory(const TSoftObjectPtr<UPIL_PortraitPieceLibrary>& Library)
{
    TArray<TSoftObjectPtr<UPIL_PortraitPiece>> Pieces;
    const UPIL_PortraitPieceLibrary* Loaded = Library.IsNull() ? nullptr : Library.LoadSynchronous();
    if (!Loaded)
    {
        return Pieces;
    }
    for (const FCachedPortraitPiece& Entry : Loaded->PortraitPieces)
    {
        if (!Entry.Portrait.IsNull())
        {
            Pieces.Add(Entry.Portrait);
        }
    }
    return Pieces;
}

UPIL_PortraitPiece* UPIL_PortraitPieceLibrary::GetRandomPortrait(const TSoftObjectPtr<UPIL_PortraitPieceLibrary>& Library, const TArray<FName>& IncludeTags,
                                                                 const TArray<FName>& ExcludeTags, TArray<FName>& OutputTags)
{
    const UPIL_PortraitPieceLibrary* Loaded = Library.IsNull() ? nullptr : Library.LoadSynchronous();
    if (!Loaded || Loaded->PortraitPieces.IsEmpty())
    {
        return nullptr;
    }
    auto AnyIn = [](const TArray<FName>& Tags, const TArray<FName>& In) { return Tags.ContainsByPredicate([&In](const FName& Tag) { return In.Contains(Tag); }); };
    TArray<const FCachedPortraitPiece*> Candidates;
    for (const FCachedPortraitPiece& Entry : Loaded->PortraitPieces)
    {
        // Exclusion looks at what the entry shows, refusal at what it will not go with. Excluding
        // Pale drops an entry showing Pale; including Crown drops an entry that lists Crown as
        // incompatible.
        if (!Entry.Portrait.IsNull() && !AnyIn(Entry.DescriptiveTags, ExcludeTags) && !AnyIn(Entry.IncompatibleTags, IncludeTags))
        {
            Candidates.Add(&Entry);
        }
    }
    if (Candidates.IsEmpty())
    {
        return nullptr;
    }
    TArray<const FCachedPortraitPiece*> Preferred;
    for (const FCachedPortraitPiece* Entry : Candidates)
    {
        // True when no included tag is missing, so empty IncludeTags make every candidate
        // preferred.
        if (!IncludeTags.ContainsByPredicate([Entry](const FName& Tag) { return !Entry->DescriptiveTags.Contains(Tag); }))
        {
            Preferred.Add(Entry);
        }
    }
    // Included tags are a wish, not a condition: when no candidate shows them all, the draw is
    // among all candidates. Either way the pool has at least one entry to index.
    const TArray<const FCachedPortraitPiece*>& Pool = Preferred.IsEmpty() ? Candidates : Preferred;
    UPIL_PortraitPiece* Piece = Pool[FMath::RandHelper(Pool.Num())]->Portrait.LoadSynchronous();
    if (!Piece)
    {
        return nullptr;
    }
    // OutputTags is extended, not reset, so one array can collect tags over several draws without
    // duplicates. The early returns above leave it as it was.
    for (const FName& Tag : Piece->DescriptiveTags)
    {
        if (!OutputTags.Contains(Tag))
        {
            OutputTags.Add(Tag);
        }
    }
    return Piece;
}
