#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "PIL_PortraitPiece.h"
#include "Strategy/StrategyTypes.h"
#include "CharacterBase.generated.h"

class UTextureRenderTarget2D;

// A character of the campaign. For now it holds what its portrait icon needs: the four chosen
// portrait pieces, the render target the icon is drawn into and the dates its age comes from.
UCLASS()
class UCharacterBase : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HeadPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BodyPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> HatHairPiece;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UPIL_PortraitPiece> BackgroundPiece;

    // The rendered portrait; made again after a load.
    UPROPERTY(Transient)
    UTextureRenderTarget2D* SavedIcon = nullptr;

    UPROPERTY(SaveGame)
    FTessaronDate Birthday;
    UPROPERTY(SaveGame)
    bool Dead = false;
    // The campaign day of death.
    UPROPERTY(SaveGame)
    int32 DeathDay = 0;

    // When set, the next request for the icon rebuilds it.
    UPROPERTY(SaveGame)
    bool ForceIconUpdate = false;

    // Whole years from the birthday to the day of death; the living are 0 until the campaign
    // clock exists.
    UFUNCTION(BlueprintPure)
    int32 GetAgeCallable() const;

    // Makes SavedIcon once: a render target owned by the character with four 8-bit channels,
    // cleared to opaque black, of the full portrait size.
    void CreateSavedIcon();
};
