/*
 * Supplies Slate with the data behind UObject assets by installing two callbacks: one turns a font
 * object and typeface into a font file name, the other turns a resource object into pixels. The
 * pixel path tests for a texture first and a material second, and both routes end in CopyPixels,
 * whose false result becomes the resolver's own. Uninstall clears both callbacks.
 */
#include "UMGResources.h"

#include "CanvasDraw.h"
#include "Fonts/FontAsset.h"
#include "MaterialInterface.h"
#include "Slate/FontServices.h"
#include "Slate/SoftwareRenderer.h"
#include "Texture.h"

namespace
{
bool CopyPixels(const UTexture* Texture, FSlateImagePixels& OutPixels)
{
    FPixelImage Image;
    // OutPixels is written only after the read has succeeded and the image is valid, so on false
    // the caller's struct is unchanged.
    if (!Texture || !Texture->ReadPixels(Image) || !Image.IsValid())
    {
        return false;
    }
    OutPixels.SizeX = Image.SizeX;
    OutPixels.SizeY = Image.SizeY;
    OutPixels.Pixels = Image.Pixels;
    return true;
}

// A material draws its texture: the "Texture" parameter when it has one, else the first texture
// parameter its base material declares (an instance may set that one at run time, as portraits
// drawn into a render target do).
bool MaterialPixels(const UMaterialInterface* Material, FSlateImagePixels& OutPixels)
{
    UTexture* Texture = nullptr;
    if (Material->GetTextureParameterValue("Texture", Texture) && Texture)
    {
        return CopyPixels(Texture, OutPixels);
    }
    const UMaterial* Base = Material->GetMaterial();
    // The name comes from the base material, but the value is looked up on Material itself. The
    // emptiness test has to come before element 0 is read.
    if (!Base || Base->TextureParameters.IsEmpty() || !Material->GetTextureParameterValue(Base->TextureParameters[0].ParameterName, Texture) ||
        !Texture)
    {
        return false;
    }
    return CopyPixels(Texture, OutPixels);
}
} // namespace

void FUMGResources::Install()
{
    FSlateFontServices::Get().SetFontObjectResolver([](const UObject* FontObject, FName Typeface) {
        const UFont* Font = Cast<UFont>(FontObject);
        return IsValid(Font) ? Font->ResolveFontFile(Typeface) : FString();
    });
    FSlateSoftwareRenderer::SetResourceResolver([](UObject* Resource, FSlateImagePixels& OutPixels) {
        if (!IsValid(Resource))
        {
            return false;
        }
        if (const UTexture* Texture = Cast<UTexture>(Resource))
        {
            return CopyPixels(Texture, OutPixels);
        }
        if (const UMaterialInterface* Material = Cast<UMaterialInterface>(Resource))
        {
            return MaterialPixels(Material, OutPixels);
        }
        return false;
    });
}

void FUMGResources::Uninstall()
{
    FSlateFontServices::Get().SetFontObjectResolver(nullptr);
    FSlateSoftwareRenderer::SetResourceResolver(nullptr);
}
