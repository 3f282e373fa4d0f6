/*
 * Builds the material shown as a family's crest, either from a chosen icon, background and colours
 * or from a PNG file the player supplies. SetCustomCrest only stores the parts and a finished
 * material, while BuildCustomCrest makes a new material from the stored parts. LoadIcon reads and
 * decodes a file, copies the pixels into a transient texture and remembers the path. RestoreCrest
 * uses these stored values to bring the crest back, preferring the custom parts over the file, and
 * ResetIcon returns to the icon of the family data.
 */
#include "Families/FamilyBase.h"

#include "Families/FamilyData.h"
#include "ImageWrapper.h"
#include "Locations/LocationBase.h"
#include "MaterialInterface.h"
#include "Texture.h"

#include <cstring>
#include <filesystem>
#include <fstream>
#include <system_error>

namespace
{
const FName BaseTextureName("BaseTexture");
const FName BackgroundName("Background");
const FName IconTextureName("IconTexture");
const FName ColorDarkName("ColorDark");
const FName ColorLightName("ColorLight");
const FName ColorMediumName("ColorMedium");

const TCHAR* const ReadErrorText = TEXT("Failed to load image");
const TCHAR* const FormatErrorText = TEXT("Failed to load image! Make sure .png and max size 512x512.");

// Reads a regular file no larger than the bound; a device, a directory or an oversized file is
// refused before any byte is read.
bool ReadBoundedFile(const FString& Path, int64 MaxBytes, TArray<uint8>& OutBytes)
{
    std::error_code Error;
    const std::filesystem::path File(*Path);
    if (!std::filesystem::is_regular_file(File, Error))
    {
        return false;
    }
    const std::uintmax_t Size = std::filesystem::file_size(File, Error);
    // The size is compared unsigned, as file_size reports it. MaxBytes must fit in an int32,
    // because the array below is sized with one.
    if (Error || Size > static_cast<std::uintmax_t>(MaxBytes))
    {
        return false;
    }
    std::ifstream Stream(File, std::ios::binary);
    OutBytes.SetNumZeroed(static_cast<int32>(Size));
    // A short read counts as failure, for example when the file shrinks between the size query and
    // the read.
    return Stream.read(reinterpret_cast<char*>(OutBytes.GetData()), static_cast<std::streamsize>(Size)) && Stream.gcount() == static_cast<std::streamsize>(Size);
}
} // namespace

void UFamilyBase::SetCustomCrest(UTexture* InIconTexture, UTexture* InBackgroundTexture, const TArray<FLinearColor>& Colors, UMaterialInterface* InCrest)
{
    IconTexture = InIconTexture;
    BackgroundTexture = InBackgroundTexture;
    CustomColors = Colors;
    Icon = InCrest;
}

bool UFamilyBase::BuildCustomCrest()
{
    UMaterialInterface* Base = Cast<UMaterialInterface>(CustomCrestBase.LoadSynchronous());
    // Without the base material Icon keeps its former value.
    if (!Base)
    {
        return false;
    }
    UMaterialInstanceDynamic* Crest = UMaterialInstanceDynamic::Create(Base, this);
    Crest->SetTextureParameterValue(BackgroundName, Cast<UTexture>(BackgroundTexture.LoadSynchronous()));
    Crest->SetTextureParameterValue(IconTextureName, Cast<UTexture>(IconTexture.LoadSynchronous()));
    // The order in CustomColors is dark, light, medium. With fewer than three colours none is
    // applied, and the new instance keeps the colours of its base material.
    if (CustomColors.Num() >= 3)
    {
        Crest->SetVectorParameterValue(ColorDarkName, CustomColors[0]);
        Crest->SetVectorParameterValue(ColorLightName, CustomColors[1]);
        Crest->SetVectorParameterValue(ColorMediumName, CustomColors[2]);
    }
    Icon = Crest;
    return true;
}

bool UFamilyBase::LoadIcon(const FString& InPath, FString& OutError)
{
    // An empty path fails without an error text, so a family that has no stored file simply has
    // nothing to load.
    if (InPath.IsEmpty())
    {
        return false;
    }
    TArray<uint8> Bytes;
    if (!ReadBoundedFile(InPath, MaxCrestFileBytes, Bytes))
    {
        OutError = ReadErrorText;
        return false;
    }
    // The codec reads the size from the header before it decodes any pixel.
    std::shared_ptr<IImageWrapper> Png = IImageWrapperModule::Get().CreateImageWrapper(EImageFormat::PNG);
    TArray<uint8> Pixels;
    if (!Png || !Png->SetCompressed(Bytes.GetData(), Bytes.Num()) || Png->GetWidth() > MaxCrestSize || Png->GetHeight() > MaxCrestSize ||
        !Png->GetRaw(ERGBFormat::BGRA, 8, Pixels))
    {
        OutError = FormatErrorText;
        return false;
    }
    if (Pixels.IsEmpty())
    {
        return false;
    }
    // Only a file that decodes replaces the remembered one: a failed attempt must not lose a
    // working crest at the next load.
    IconFilename = InPath;
    // The path is already remembered at this point. If the base material is missing, the current
    // Icon stays but a later RestoreCrest can try the same file again.
    UMaterialInterface* Base = Cast<UMaterialInterface>(CustomIconBase.LoadSynchronous());
    if (!Base)
    {
        return false;
    }
    const int32 Width = Png->GetWidth();
    const int32 Height = Png->GetHeight();
    UTexture2D* Texture = UTexture2D::CreateTransient(Width, Height, PF_B8G8R8A8);
    if (!Texture || !Texture->PlatformData || Texture->PlatformData->Mips.IsEmpty())
    {
        return false;
    }
    FByteBulkData& Mip = Texture->PlatformData->Mips[0].BulkData;
    void* Data = Mip.Lock(LOCK_READ_WRITE);
    // Four bytes per pixel, matching the 8-bit BGRA asked of the decoder and the texture format:
    // 256 by 128 pixels take 131072 bytes. The cast makes the product size_t instead of int32.
    std::memcpy(Data, Pixels.GetData(), static_cast<size_t>(Width) * Height * 4);
    Mip.Unlock();
    // The resource is rebuilt only after the mip is filled and unlocked, so it picks up the copied
    // pixels.
    Texture->UpdateResource();
    UMaterialInstanceDynamic* Crest = UMaterialInstanceDynamic::Create(Base, this);
    Crest->SetTextureParameterValue(BaseTextureName, Texture);
    Icon = Crest;
    if (AFiefdom* Home = Fiefdom.Get(); IsValid(Home))
    {
        Home->UpdateWidget();
    }
    return true;
}

void UFamilyBase::ResetIcon(bool ClearFilename)
{
    Icon = FamilyData ? Cast<UMaterialInterface>(FamilyData->Icon.LoadSynchronous()) : nullptr;
    // Keeping the filename lets RestoreCrest load the player's file again later; clearing it makes
    // the reset last.
    if (ClearFilename)
    {
        IconFilename.Empty();
    }
}

void UFamilyBase::RestoreCrest()
{
    // IsNull asks whether a texture is assigned at all. Both are needed for a custom crest; with
    // just one, the file is tried instead.
    if (!IconTexture.IsNull() && !BackgroundTexture.IsNull())
    {
        BuildCustomCrest();
    }
    else
    {
        FString Ignored;
        LoadIcon(IconFilename, Ignored);
    }
}
