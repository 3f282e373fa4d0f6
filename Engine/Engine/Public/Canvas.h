#pragma once

#include "CanvasDraw.h"
#include "CoreMinimal.h"
#include "Math/Color.h"
#include "Math/Vector2D.h"
#include "TextureRenderTarget2D.h"
#include "UObject/Object.h"
#include "Canvas.generated.h"

class UTexture;

// Draws into a render target between BeginDrawCanvasToRenderTarget and
// EndDrawCanvasToRenderTarget. Tiles land in the target at once, in call order.
UCLASS()
class UCanvas : public UObject
{
    GENERATED_BODY()

public:
    int32 SizeX = 0;
    int32 SizeY = 0;

    // The whole texture part given is drawn into the rectangle; a missing texture draws white.
    void K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize,
                        FVector2D CoordinatePosition, FVector2D CoordinateSize = FVector2D(1.f, 1.f),
                        FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f),
                        EBlendMode BlendMode = BLEND_Translucent, float Rotation = 0.f,
                        FVector2D PivotPoint = FVector2D(0.5f, 0.5f));
    void K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness = 1.f,
                    FLinearColor RenderColor = FLinearColor(1.f, 1.f, 1.f, 1.f));

    void SetTarget(UTextureRenderTarget2D* InTarget);
    UTextureRenderTarget2D* GetTarget() const { return Target.Get(); }

private:
    TWeakObjectPtr<UTextureRenderTarget2D> Target;
};

struct FDrawToRenderTargetContext
{
    UTextureRenderTarget2D* RenderTarget = nullptr;
    UCanvas* Canvas = nullptr;
};

// The render-target calls of the game's scripts.
class UKismetRenderingLibrary
{
public:
    static UTextureRenderTarget2D* CreateRenderTarget2D(UObject* WorldContextObject, int32 Width = 256, int32 Height = 256,
                                                        ETextureRenderTargetFormat Format = RTF_RGBA16f,
                                                        FLinearColor ClearColor = FLinearColor(0.f, 0.f, 0.f, 1.f),
                                                        bool bAutoGenerateMipMaps = false);
    static void ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
                                    FLinearColor ClearColor = FLinearColor(0.f, 0.f, 0.f, 1.f));
    // A canvas of the target's size; false (no canvas) for a missing or empty target.
    static bool BeginDrawCanvasToRenderTarget(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
                                              UCanvas*& Canvas, FVector2D& Size, FDrawToRenderTargetContext& Context);
    static void EndDrawCanvasToRenderTarget(UObject* WorldContextObject, const FDrawToRenderTargetContext& Context);
};
