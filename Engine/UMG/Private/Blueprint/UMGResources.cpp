#include "UMGResources.h"

#include "CanvasDraw.h"
#include "Fonts/Font.h"
#include "MaterialInterface.h"
#include "Misc/Paths.h"
#include "Slate/FontServices.h"
#include "Slate/SoftwareRenderer.h"
#include "Texture.h"

#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogUMGResources, Log, All);

namespace
{
bool CopyPixels(const UTexture* Texture, FSlateImagePixels& OutPixels)
{
    FPixelImage Image;
    if (!Texture || !Texture->ReadPixels(Image) || !Image.IsValid())
    {
        return false;
    }
    OutPixels.SizeX = Image.SizeX;
    OutPixels.SizeY = Image.SizeY;
    OutPixels.Pixels = Image.Pixels;
    return true;
}

// A material draws its texture: the "Texture" parameter when it has one.
bool MaterialPixels(const UMaterialInterface* Material, FSlateImagePixels& OutPixels)
{
    UTexture* Texture = nullptr;
    if (!Material->GetTextureParameterValue("Texture", Texture) || !Texture)
    {
        return false;
    }
    return CopyPixels(Texture, OutPixels);
}
} // namespace

FString UFont::ResolveFontFile(FName Typeface) const
{
    FString File = FontFile;
    for (const FFontTypefaceEntry& Entry : Typefaces)
    {
        if (Entry.Name == Typeface && !Entry.FontFile.IsEmpty())
        {
            File = Entry.FontFile;
            break;
        }
    }
    if (File.IsEmpty())
    {
        return FString();
    }
    const FString ContentDir = FPaths::ProjectContentDir();
    FString Full = FPaths::ConvertRelativePathToFull(ContentDir, File);
    FPaths::CollapseRelativeDirectories(Full);
    std::error_code Error;
    if (!FPaths::IsRelative(File) || !FPaths::IsUnderDirectory(Full, ContentDir) ||
        !std::filesystem::is_regular_file(Full.ToStdString(), Error))
    {
        UE_LOG(LogUMGResources, Warning, "%s: the font file \"%s\" is not a file inside the content folder; using the default font",
               *GetPathName(), *File);
        return FString();
    }
    return Full;
}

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
