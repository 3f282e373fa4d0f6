/*
 * Draws tiles and box outlines into the pixels of a render target, and creates, clears and opens
 * such targets. BeginDrawCanvasToRenderTarget binds a new canvas to a target, drawing calls pass
 * through K2_DrawTexture to FCanvasDraw::DrawTile, and EndDrawCanvasToRenderTarget releases the
 * canvas. Without a live target a canvas draws nothing, so drawing belongs between Begin and End.
 */
#include "Canvas.h"

#include "Texture.h"
#include "TextureRenderTarget2D.h"

void UCanvas::SetTarget(UTextureRenderTarget2D* InTarget)
{
    Target = InTarget;
    // The size is copied at this moment; after the target changes size, SetTarget has to be called
    // again for the canvas to follow.
    SizeX = InTarget ? InTarget->GetPixels().SizeX : 0;
    SizeY = InTarget ? InTarget->GetPixels().SizeY : 0;
}

void UCanvas::K2_DrawTexture(UTexture* RenderTexture, FVector2D ScreenPosition, FVector2D ScreenSize,
                             FVector2D CoordinatePosition, FVector2D CoordinateSize, FLinearColor RenderColor,
                             EBlendMode BlendMode, float Rotation, FVector2D PivotPoint)
{
    UTextureRenderTarget2D* RenderTarget = Target.Get();
    if (!RenderTarget)
    {
        return;
    }
    FPixelImage Source;
    // A target cannot be its own source, as it would be changing while it is read. In that case,
    // and for a missing or unreadable texture, DrawTile gets no source and paints the plain tint.
    const bool bHasSource = IsValid(RenderTexture) && RenderTexture != RenderTarget && RenderTexture->ReadPixels(Source);
    FCanvasTile Tile;
    Tile.ScreenPosition = ScreenPosition;
    Tile.ScreenSize = ScreenSize;
    Tile.CoordinatePosition = CoordinatePosition;
    Tile.CoordinateSize = CoordinateSize;
    Tile.Tint = RenderColor;
    Tile.BlendMode = BlendMode;
    Tile.Rotation = Rotation;
    Tile.PivotPoint = PivotPoint;
    FCanvasDraw::DrawTile(RenderTarget->GetPixels(), bHasSource ? &Source : nullptr, Tile);
}

void UCanvas::K2_DrawBox(FVector2D ScreenPosition, FVector2D ScreenSize, float Thickness, FLinearColor RenderColor)
{
    // Top and bottom span the full width and the sides fill only the height between them, so
    // corners are not painted twice, which would show with a translucent colour. For a 100 by 50
    // box with thickness 2 the sides are 46 high. DrawTile skips a bar whose width or height is
    // not positive.
    const float T = FMath::Max(0.f, Thickness);
    const FVector2D P = ScreenPosition, S = ScreenSize;
    K2_DrawTexture(nullptr, P, FVector2D(S.X, T), FVector2D(0, 0), FVector2D(1, 1), RenderColor);
    K2_DrawTexture(nullptr, FVector2D(P.X, P.Y + S.Y - T), FVector2D(S.X, T), FVector2D(0, 0), FVector2D(1, 1), RenderColor);
    K2_DrawTexture(nullptr, FVector2D(P.X, P.Y + T), FVector2D(T, S.Y - 2 * T), FVector2D(0, 0), FVector2D(1, 1), RenderColor);
    K2_DrawTexture(nullptr, FVector2D(P.X + S.X - T, P.Y + T), FVector2D(T, S.Y - 2 * T), FVector2D(0, 0), FVector2D(1, 1),
                   RenderColor);
}

UTextureRenderTarget2D* UKismetRenderingLibrary::CreateRenderTarget2D(UObject* WorldContextObject, int32 Width, int32 Height,
                                                                      ETextureRenderTargetFormat Format, FLinearColor ClearColor,
                                                                      bool bAutoGenerateMipMaps)
{
    if (Width <= 0 || Height <= 0 || !WorldContextObject)
    {
        return nullptr;
    }
    UTextureRenderTarget2D* Target = NewObject<UTextureRenderTarget2D>(WorldContextObject);
    // These settings are in place before InitAutoFormat runs.
    Target->RenderTargetFormat = Format;
    Target->ClearColor = ClearColor;
    Target->bAutoGenerateMips = bAutoGenerateMipMaps;
    Target->InitAutoFormat(static_cast<uint32>(Width), static_cast<uint32>(Height));
    return Target;
}

void UKismetRenderingLibrary::ClearRenderTarget2D(UObject* WorldContextObject, UTextureRenderTarget2D* TextureRenderTarget,
                                                  FLinearColor ClearColor)
{
    if (IsValid(TextureRenderTarget))
    {
        FPixelImage& Pixels = TextureRenderTarget->GetPixels();
        // Passing the present size back in keeps the dimensions and replaces every pixel. The
        // false argument converts the colour without the sRGB curve.
        Pixels.Init(Pixels.SizeX, Pixels.SizeY, ClearColor.ToFColor(false));
    }
}

bool UKismetRenderingLibrary::BeginDrawCanvasToRenderTarget(UObject* WorldContextObject,
                                                            UTextureRenderTarget2D* TextureRenderTarget, UCanvas*& Canvas,
                                                            FVector2D& Size, FDrawToRenderTargetContext& Context)
{
    // Outputs are reset before any check, so a failed call leaves nothing behind from an earlier
    // one.
    Canvas = nullptr;
    Size = FVector2D(0.f, 0.f);
    Context = FDrawToRenderTargetContext();
    if (!IsValid(TextureRenderTarget))
    {
        return false;
    }
    // Pending size changes reach the pixels before drawing starts.
    TextureRenderTarget->UpdateResourceImmediate(false);
    if (!TextureRenderTarget->GetPixels().IsValid())
    {
        return false;
    }
    Canvas = NewObject<UCanvas>(GetTransientPackage());
    Canvas->SetTarget(TextureRenderTarget);
    Size = FVector2D(static_cast<float>(Canvas->SizeX), static_cast<float>(Canvas->SizeY));
    Context.RenderTarget = TextureRenderTarget;
    Context.Canvas = Canvas;
    return true;
}

void UKismetRenderingLibrary::EndDrawCanvasToRenderTarget(UObject* WorldContextObject, const FDrawToRenderTargetContext& Context)
{
    if (IsValid(Context.Canvas))
    {
        // Detaching first means that a caller who kept the canvas pointer can no longer draw into
        // the target through it.
        Context.Canvas->SetTarget(nullptr);
        Context.Canvas->MarkPendingKill();
    }
}
