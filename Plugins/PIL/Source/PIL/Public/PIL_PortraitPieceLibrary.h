#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "PIL_Types.h"
#include "UObject/PrimaryAssetId.h"
#include "PIL_PortraitPieceLibrary.generated.h"

class UPIL_PortraitPiece;

// The head and fashion tags a set of libraries knows; listed as ("TagsAndColors", its name).
UCLASS(BlueprintType)
class UPIL_TagsAndColors : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType TagsAndColorsAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> HeadTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> FashionTags;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};

// The pieces of one layer to choose from, with their tags; listed as ("ImageLibrary", its name).
UCLASS(BlueprintType)
class UPIL_PortraitPieceLibrary : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType ImageLibraryAssetType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FCachedPortraitPiece> PortraitPieces;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UPIL_TagsAndColors* TagsAndColors = nullptr;

    // Every entry with a piece, in library order; empty when the library is unset.
    UFUNCTION(BlueprintCallable)
    static TArray<TSoftObjectPtr<UPIL_PortraitPiece>> GetLibraryPortraitsByCategory(const TSoftObjectPtr<UPIL_PortraitPieceLibrary>& Library);
    // A piece that shows no excluded tag and refuses no included one, preferably one that shows
    // every included tag, chosen at random; its own tags are added to OutputTags. None when no
    // piece fits.
    UFUNCTION(BlueprintCallable)
    static UPIL_PortraitPiece* GetRandomPortrait(const TSoftObjectPtr<UPIL_PortraitPieceLibrary>& Library, const TArray<FName>& IncludeTags,
                                                 const TArray<FName>& ExcludeTags, TArray<FName>& OutputTags);

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
