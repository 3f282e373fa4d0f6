#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "FontAsset.generated.h"

class UTexture2D;

USTRUCT(BlueprintType)
struct FFontTypefaceEntry
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    FName Name;

    // A TrueType or OpenType file, relative to the content folder.
    UPROPERTY(EditAnywhere)
    FString FontFile;
};

// How a font's glyphs are kept: drawn from its files at run time (widget text), or cut from
// texture pages made ahead of time (world text).
UENUM(BlueprintType)
enum class EFontCacheType : uint8
{
    Offline,
    Runtime,
};

// One glyph cell on a texture page, in texels. The cell is the glyph's whole advance wide;
// VerticalOffset lowers it from the top of the line.
USTRUCT(BlueprintType)
struct FFontCharacter
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    int32 StartU = 0;

    UPROPERTY(EditAnywhere)
    int32 StartV = 0;

    UPROPERTY(EditAnywhere)
    int32 USize = 0;

    UPROPERTY(EditAnywhere)
    int32 VSize = 0;

    UPROPERTY(EditAnywhere)
    uint8 TextureIndex = 0;

    UPROPERTY(EditAnywhere)
    int32 VerticalOffset = 0;
};

// A font asset. Widget text reads its font files by typeface name ("Regular", "Bold"...): a
// font info naming this font and a typeface draws with that typeface's file, else with
// FontFile; without a file (or with one that is missing or outside the content folder) text
// uses the default font, with a warning. World text reads the offline cache: Characters cut
// from Textures, indexed by character code, or through CharRemap when IsRemapped. An offline
// font asset that lists no characters is cut on load from its file (the default font's
// without one) at OfflinePixelSize, with OfflineCharacters (printable Latin-1 when empty).
UCLASS(BlueprintType)
class UFont : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    FString FontFile;

    UPROPERTY(EditAnywhere)
    TArray<FFontTypefaceEntry> Typefaces;

    UPROPERTY(EditAnywhere)
    EFontCacheType FontCacheType = EFontCacheType::Runtime;

    UPROPERTY(EditAnywhere)
    TArray<FFontCharacter> Characters;

    UPROPERTY(EditAnywhere)
    TArray<UTexture2D*> Textures;

    // Extra advance between two characters, in texels.
    UPROPERTY(EditAnywhere)
    int32 Kerning = 0;

    UPROPERTY(EditAnywhere)
    bool IsRemapped = false;

    // Character code to index into Characters.
    UPROPERTY(EditAnywhere)
    TMap<uint16, uint16> CharRemap;

    UPROPERTY(EditAnywhere)
    float OfflinePixelSize = 32.f;

    UPROPERTY(EditAnywhere)
    FString OfflineCharacters;

    // The full path of the file for a typeface; empty for the default font.
    FString ResolveFontFile(FName Typeface) const;

    // The index into Characters for a character code; INDEX_NONE for one the font lacks.
    int32 RemapChar(uint32 CharCode) const;
    // The tallest character cell (VSize), in texels; 0 for a font without characters.
    int32 GetMaxCharHeight() const;
    // The character's cell and its page, or null when the font lacks it or its page (a
    // missing texture, or one of no size).
    const FFontCharacter* FindCharacter(uint32 CharCode, UTexture2D** OutPage = nullptr) const;

    void PostLoad() override;
};
