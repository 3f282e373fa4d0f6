#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Math/IntPoint.h"
#include "Texture.h"
#include "PIL_PortraitPiece.generated.h"

// One image of a portrait piece, placed in pixels of the portrait it is drawn into.
USTRUCT(BlueprintType)
struct FPIL_Image
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTexture2D> Texture;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIntPoint Size = FIntPoint(0, 0);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIntPoint Position = FIntPoint(0, 0);

    // Drawing order between the body and the hat or hair: the lower goes first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ZPosition = 0;

    // The age group the image is for.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Key;
};

// One layer of a portrait (a background, a head, a body, a hat or hair), with an image per age
// group or a single image for every age.
UCLASS(BlueprintType)
class UPIL_PortraitPiece : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FPIL_Image> Images;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsHead = false;

    // What the piece shows.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> DescriptiveTags;

    // Tags of pieces this one cannot be combined with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FName> IncompatibleTags;

    // The piece loaded at once; none when unset or of another class.
    UFUNCTION(BlueprintCallable)
    static UPIL_PortraitPiece* LoadPortrait(const TSoftObjectPtr<UPIL_PortraitPiece>& PortraitPiece);
    // The only image of a piece with one, whatever its key; else the first with the key; none
    // otherwise.
    const FPIL_Image* FindImageByKey(FName InKey) const;
};
