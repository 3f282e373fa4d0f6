#pragma once

#include "CoreMinimal.h"
#include "Slate/DrawElements.h"

#include <functional>

// Pixels in the engine's 8-bit BGRA order, top row first.
struct FSlateImagePixels
{
    int32 SizeX = 0;
    int32 SizeY = 0;
    TArray<FColor> Pixels;

    bool IsValid() const { return SizeX > 0 && SizeY > 0 && Pixels.Num() == SizeX * SizeY; }
    void Init(int32 InSizeX, int32 InSizeY, const FColor& Fill);
    const FColor& At(int32 X, int32 Y) const { return Pixels[Y * SizeX + X]; }
};

// Draws a window's draw elements into an image, in layer order: boxes (solid or textured,
// tinted, with the brush margin kept unstretched for Box and Border brushes), text (glyphs from
// the font provider), and lines, all through each element's transform (scaled, mirrored or
// rotated) and clipped to its clip rectangle. Colours are blended in the gamma-encoded 8-bit
// space of the image; a disabled element is drawn grey at half opacity.
class FSlateSoftwareRenderer
{
public:
    // Gives the pixels of a brush resource (a texture, a material's texture); false draws the
    // brush as its tint alone.
    using FResourceResolver = std::function<bool(UObject* Resource, FSlateImagePixels& OutPixels)>;
    static void SetResourceResolver(FResourceResolver Resolver);

    // Paints the elements over a background colour.
    static void Render(const FSlateWindowElementList& Elements, int32 SizeX, int32 SizeY, FSlateImagePixels& OutImage,
                       const FColor& Background = FColor(0, 0, 0, 255));
    // Paints the elements over what the image shows already (the world under the interface).
    static void RenderOver(const FSlateWindowElementList& Elements, FSlateImagePixels& InOutImage);
};
