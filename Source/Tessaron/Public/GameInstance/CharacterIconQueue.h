#pragma once

#include "CoreMinimal.h"
#include "PIL_PortraitPiece.h"
#include "Texture.h"
#include "CharacterIconQueue.generated.h"

class UCharacterBase;

// One character waiting for its portrait icon, with the pieces and textures loaded for it so far.
// The entry holds them until the icon is drawn.
USTRUCT()
struct FCharacterIconQueue
{
    GENERATED_BODY()

    UPROPERTY()
    TWeakObjectPtr<UCharacterBase> Character;

    UPROPERTY()
    UPIL_PortraitPiece* HeadPiece = nullptr;
    UPROPERTY()
    UTexture2D* HeadTexture = nullptr;
    UPROPERTY()
    UPIL_PortraitPiece* BodyPiece = nullptr;
    UPROPERTY()
    UTexture2D* BodyTexture = nullptr;
    UPROPERTY()
    UPIL_PortraitPiece* HatHairPiece = nullptr;
    UPROPERTY()
    UTexture2D* HatHairTexture = nullptr;
    UPROPERTY()
    UPIL_PortraitPiece* BackgroundPiece = nullptr;
    UPROPERTY()
    UTexture2D* BackgroundTexture = nullptr;
};

namespace TessaronPortrait
{
// "Young", "Adult", "MiddleAged" or "Old" for an age in years, by the day settings' thresholds.
FName GetAgeGroup(const UObject* WorldContextObject, int32 AgeInYears);

// The piece's image for an age group: none without a piece or images, the only image when there
// is one, else the first keyed for the group, else the first.
const FPIL_Image* FindImageForAgeGroup(const UPIL_PortraitPiece* Piece, FName AgeGroup);
} // namespace TessaronPortrait
