#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Math/IntPoint.h"
#include "PIL_PortraitPieceLibrary.h"
#include "PIL_Types.h"
#include "PortraitSettings.generated.h"

class UCharacterBase;
class UMaterialInterface;

// The layers of a portrait chosen from libraries by age group and gender.
enum class EPortraitLayer : uint8
{
    Head,
    Body,
    HatHair,
};

// Where a family's portraits come from: piece libraries by age group and gender, the materials
// of the big and the surface icon, and the size of the rendered portrait.
UCLASS(BlueprintType)
class UPortraitSettings : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UPIL_PortraitPieceLibrary> BackgroundLibrary;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector BodyLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector HeadLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector HatHairLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector YoungBodyLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector YoungHeadLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector YoungHatHairLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector BabyBodyLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector BabyHeadLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_GenderedLibrarySelector BabyHatHairLibraries;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> FullPortraitBaseMaterial;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> FullPortraitSurfaceBaseMaterial;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FullPortraitWide = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FullPortraitTall = 0;

    // The layer's library for the character: baby, young or adult by its age, the female one for
    // a feminine character, else the male one.
    TSoftObjectPtr<UPIL_PortraitPieceLibrary> GetLibrary(EPortraitLayer Layer, const UCharacterBase* Character) const;
    // The rendered portrait's size; 512 x 1024 where a value is below 1.
    FIntPoint GetPortraitSize() const;
};
