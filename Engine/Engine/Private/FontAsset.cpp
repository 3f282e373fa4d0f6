/*
 * Turns character codes into glyph records and texture pages, and font settings into a font file
 * path. FindCharacter goes through RemapChar and then checks the page the glyph names. PostLoad
 * cuts glyphs for an offline font that was loaded with none, using the file from ResolveFontFile
 * or, failing that, a default font.
 */
#include "Fonts/FontAsset.h"

#include "Fonts/DefaultFontFiles.h"
#include "Fonts/OfflineFontBuilder.h"
#include "Misc/Paths.h"
#include "Texture.h"

#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogFont, Log, All);

FString UFont::ResolveFontFile(FName Typeface) const
{
    FString File = FontFile;
    for (const FFontTypefaceEntry& Entry : Typefaces)
    {
        // The first entry with this name and a file wins. An entry without a file is passed over,
        // so the font's own FontFile stays in use.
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
    // Collapsing comes before the folder test, so a path such as "../other.ttf" is judged by where
    // it really leads.
    FPaths::CollapseRelativeDirectories(Full);
    std::error_code Error;
    // The error_code overload reports a failed lookup as false instead of throwing.
    if (!FPaths::IsRelative(File) || !FPaths::IsUnderDirectory(Full, ContentDir) ||
        !std::filesystem::is_regular_file(Full.ToStdString(), Error))
    {
        UE_LOG(LogFont, Warning, "%s: the font file \"%s\" is not a file inside the content folder; using the default font",
               *GetPathName(), *File);
        return FString();
    }
    return Full;
}

// Without a remap table the code is itself the index: with 200 characters, code 65 gives 65 and
// code 300 gives INDEX_NONE. With a table, the keys are 16 bits wide, so larger codes are refused
// before the cast could fold them onto another character.
int32 UFont::RemapChar(uint32 CharCode) const
{
    if (!IsRemapped)
    {
        return CharCode < static_cast<uint32>(Characters.Num()) ? static_cast<int32>(CharCode) : INDEX_NONE;
    }
    if (CharCode > 0xFFFF)
    {
        return INDEX_NONE;
    }
    const uint16* Index = CharRemap.Find(static_cast<uint16>(CharCode));
    return Index && *Index < Characters.Num() ? static_cast<int32>(*Index) : INDEX_NONE;
}

int32 UFont::GetMaxCharHeight() const
{
    int32 Height = 0;
    for (const FFontCharacter& Character : Characters)
    {
        Height = FMath::Max(Height, Character.VSize);
    }
    return Height;
}

const FFontCharacter* UFont::FindCharacter(uint32 CharCode, UTexture2D** OutPage) const
{
    const int32 Index = RemapChar(CharCode);
    if (Index == INDEX_NONE)
    {
        return nullptr;
    }
    const FFontCharacter& Character = Characters[Index];
    if (Character.TextureIndex >= Textures.Num())
    {
        return nullptr;
    }
    UTexture2D* Page = Textures[Character.TextureIndex];
    // A page of no size would make every texture coordinate a division by zero.
    if (!IsValid(Page) || Page->GetSizeX() <= 0 || Page->GetSizeY() <= 0)
    {
        return nullptr;
    }
    if (OutPage)
    {
        *OutPage = Page;
    }
    return &Character;
}

void UFont::PostLoad()
{
    Super::PostLoad();
    if (FontCacheType != EFontCacheType::Offline || !Characters.IsEmpty() || HasAnyFlags(RF_ClassDefaultObject))
    {
        return;
    }
    FOfflineFontSettings Settings;
    Settings.FontFile = ResolveFontFile(NAME_None);
    FString Error;
    if (Settings.FontFile.IsEmpty())
    {
        Settings.FontFile = FDefaultFontFiles::Find(NAME_None, &Error);
    }
    Settings.PixelSize = OfflinePixelSize;
    Settings.Characters = OfflineCharacters;
    // An empty path skips the build, which leaves the message from the default font search in
    // Error for the log.
    if (Settings.FontFile.IsEmpty() || !FOfflineFontBuilder::Build(this, Settings, Error))
    {
        UE_LOG(LogFont, Warning, "%s: no offline glyphs could be cut, its world text draws nothing: %s", *GetPathName(), *Error);
    }
}
