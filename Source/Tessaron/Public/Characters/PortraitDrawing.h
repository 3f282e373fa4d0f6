#pragma once

#include "CoreMinimal.h"
#include "PIL_PortraitPiece.h"

class UTexture2D;
class UTextureRenderTarget2D;

namespace TessaronPortrait
{
// One layer to draw: the piece's chosen image and its texture.
struct FPortraitLayer
{
    const FPIL_Image* Image = nullptr;
    UTexture2D* Texture = nullptr;
};

// Draws a portrait onto the target: background, head, then body and hat or hair, the one with
// the lower z-position first (the body on a tie or when either is missing). A layer without an
// image is skipped; one without a texture is drawn white unless SkipWithoutTexture is set.
void DrawLayers(UObject* WorldContextObject, UTextureRenderTarget2D* Target, const FPortraitLayer& Background, const FPortraitLayer& Head,
                const FPortraitLayer& Body, const FPortraitLayer& HatHair, bool SkipWithoutTexture);
} // namespace TessaronPortrait
