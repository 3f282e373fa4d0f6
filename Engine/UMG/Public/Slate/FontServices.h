#pragma once

#include "CoreMinimal.h"
#include "Slate/SharedPointer.h"
#include "Slate/SlateFontInfo.h"

#include <functional>
#include <map>

// Vertical metrics of a font at one pixel size, in pixels (the descender is negative).
struct FFontFaceMetrics
{
    float Ascender = 0.f;
    float Descender = 0.f;
    // The height of the tallest character: what a line of this font needs.
    float GetMaxCharacterHeight() const { return Ascender - Descender; }
};

// An 8-bit coverage image of one glyph. Bearing: from the pen position on the baseline to the
// image's top-left corner (BearingY up is positive).
struct FGlyphImage
{
    int32 Width = 0;
    int32 Height = 0;
    int32 BearingX = 0;
    int32 BearingY = 0;
    TArray<uint8> Coverage;
};

// Where glyphs come from. Sizes are pixel sizes (points at 96 dpi times the layout scale).
class IFontProvider
{
public:
    virtual ~IFontProvider() = default;
    // False when the font cannot be read (its metrics are then zero).
    virtual bool GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics) = 0;
    virtual float GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) = 0;
    virtual float GetKerning(const FSlateFontInfo& Font, float PixelSize, uint32 Left, uint32 Right) { return 0.f; }
    // Null for a character that draws nothing (white space, a missing glyph).
    virtual const FGlyphImage* GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) = 0;
    // Forgets which file each font uses (the font objects changed).
    virtual void FlushFontFiles() {}
};

// Fonts read from font files with FreeType. Without a font object the default font is DejaVu
// Sans from Debian's fonts-dejavu-core (typefaces "Regular", "Bold", "Italic", "BoldItalic",
// "Light"); a font object names its file through the resolver of FSlateFontServices. A file
// that cannot be read is reported once and then measures and draws as nothing.
class FFreeTypeFontProvider : public IFontProvider
{
public:
    FFreeTypeFontProvider();
    ~FFreeTypeFontProvider() override;

    bool GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics) override;
    float GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) override;
    float GetKerning(const FSlateFontInfo& Font, float PixelSize, uint32 Left, uint32 Right) override;
    const FGlyphImage* GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) override;
    void FlushFontFiles() override;

    // The folder the default font files are looked for in (the Debian one unless changed,
    // e.g. by the environment variable TESSARON_FONT_DIR).
    static FString GetDefaultFontDirectory();
    // The default font's file for a typeface; empty with OutError when it is not installed.
    static FString FindDefaultFontFile(FName Typeface, FString* OutError = nullptr);

private:
    struct FImpl;
    FImpl* Impl;
};

// Deterministic metrics for unit tests: ascender 0.8 and descender -0.2 of the pixel size (a
// line is exactly the pixel size high), every character half the pixel size wide, white space
// and the zero-width space excepted (0 wide), glyphs drawn as solid boxes.
class FFakeFontProvider : public IFontProvider
{
public:
    bool GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics) override;
    float GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) override;
    const FGlyphImage* GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint) override;

private:
    // Node-based, so handed-out glyphs stay where they are.
    std::map<int32, FGlyphImage> Boxes;
};

// The process's font provider and the font measuring built on it. Layout units are pixels at
// a layout scale of 1.
class FSlateFontServices
{
public:
    static FSlateFontServices& Get();

    // Replaces the provider (tests install the fake); null restores FreeType.
    void SetProvider(TSharedPtr<IFontProvider> InProvider);
    IFontProvider& GetProvider();

    // How a font object (a UFont) names its file for a typeface; set by the object layer.
    using FFontObjectResolver = std::function<FString(const UObject* FontObject, FName Typeface)>;
    void SetFontObjectResolver(FFontObjectResolver InResolver);
    FString ResolveFontFile(const FSlateFontInfo& Font) const;

    // Points at 96 dpi to pixels, times Scale.
    static float GetPixelSize(const FSlateFontInfo& Font, float Scale = 1.f);

private:
    TSharedPtr<IFontProvider> Provider;
    FFontObjectResolver FontObjectResolver;
};

// Measuring text with the current provider; results are in layout units.
class FSlateFontMeasure
{
public:
    static FSlateFontMeasure& Get();

    // Width of the widest line and the height of all lines ("\n" separates lines).
    FVector2D Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale = 1.f) const;
    // Width of Text[Begin, End) on one line.
    float MeasureRange(const FString& Text, int32 Begin, int32 End, const FSlateFontInfo& Font, float FontScale = 1.f) const;
    uint16 GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale = 1.f) const;
    float GetMaxCharacterHeightExact(const FSlateFontInfo& Font, float FontScale = 1.f) const;
    // The descender (negative, from the baseline to the bottom of the line).
    int16 GetBaseline(const FSlateFontInfo& Font, float FontScale = 1.f) const;
    float GetAscender(const FSlateFontInfo& Font, float FontScale = 1.f) const;
    // The byte index of the character under a horizontal offset (the nearest edge).
    int32 FindCharacterIndexAtOffset(const FString& Text, const FSlateFontInfo& Font, float HorizontalOffset,
                                     float FontScale = 1.f) const;
};
