/*
 * Measures text and supplies glyph images for Slate through a replaceable font provider.
 * FSlateFontMeasure splits text into code points and adds up advances, kerning and letter spacing,
 * which it asks of the provider held by FSlateFontServices. The FreeType provider, made on first
 * use, finds a font's file, opens it and caches what it looks up per font and pixel size; the fake
 * one computes everything from the size alone. Replacing the font object resolver flushes the
 * cached paths and sized entries, so pointers to glyph images must not be kept across that.
 */
#include "Slate/FontServices.h"

#include "Fonts/DefaultFontFiles.h"
#include "Slate/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>
#include <unordered_map>

DEFINE_LOG_CATEGORY_STATIC(LogSlateFonts, Log, All);

namespace
{
// The limit applies to each font and size separately.
constexpr size_t MaxKerningPairsKept = 1 << 16;

int32 SizeKey(float PixelSize)
{
    // Sizes are keyed in 64ths of a pixel, the unit FreeType uses: 13.333 becomes 853. Sizes that
    // round to the same 64th share one cache entry.
    return FMath::RoundToInt(PixelSize * 64.f);
}

bool IsBlank(uint32 CodePoint)
{
    return CodePoint == ' ' || CodePoint == '\t' || CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\r' ||
           CodePoint == '\n';
}
} // namespace

// Three caches feed each other: Files maps a font to a path, Faces maps a path to an open FreeType
// face, and Sized maps a font at one size to its measurements. Several sizes and fonts can share
// one face, so the face's current size has to be set before anything is loaded from it. Faces are
// owned by Faces alone; Sized entries only borrow them.
struct FFreeTypeFontProvider::FImpl
{
    // One font at one pixel size, with what was looked up of it.
    struct FSizedFace
    {
        FT_Face Face = nullptr;
        // In 64ths of a pixel, as SizeKey gives it.
        int32 Size = 0;
        bool bHasMetrics = false;
        FFontFaceMetrics Metrics;
        std::unordered_map<uint32, float> Advances;
        // By the pair's code points, left in the high half.
        std::unordered_map<uint64, float> Kernings;
        // A character that failed to load is kept too, as an empty image, so it is not tried
        // again.
        std::unordered_map<uint32, FGlyphImage> Glyphs;
    };
    // Every measured character pair asks for its font: most ask for the one asked for last.
    using FSizedKey = std::tuple<const UObject*, int32, int32, int32>;
    struct FOpenFace
    {
        FT_Face Face = nullptr;
        // No real size is -1, so the first Use always sets one.
        int32 CurrentSize = -1;
    };

    // Null when FreeType failed to start; Find then opens no face and text measures as zero.
    FT_Library Library = nullptr;
    // Open files by path; a null face marks a file that cannot be read.
    std::map<std::string, FOpenFace> Faces;
    // The file of each font object and typeface (the default font's under a null object).
    std::map<std::tuple<const UObject*, int32, int32>, std::string> Files;
    // A std::map keeps its entries in place when others are added, which Last and the references
    // returned by Find rely on.
    std::map<FSizedKey, FSizedFace> Sized;
    FSizedKey LastKey;
    // Points into Sized and must be cleared whenever Sized is.
    FSizedFace* Last = nullptr;
    TSet<FString> Reported;

    FImpl()
    {
        if (FT_Init_FreeType(&Library) != 0)
        {
            Library = nullptr;
            UE_LOG(LogSlateFonts, Error, "FreeType could not be initialised; text will not be measured or drawn");
        }
    }
    ~FImpl()
    {
        // Faces go before the library, because closing the library destroys any faces still open
        // and their pointers would then dangle.
        for (auto& Entry : Faces)
        {
            if (Entry.second.Face)
            {
                FT_Done_Face(Entry.second.Face);
            }
        }
        if (Library)
        {
            FT_Done_FreeType(Library);
        }
    }

    void Report(const FString& Message)
    {
        // Each distinct message is logged once. The set is not emptied by FlushFontFiles, so a
        // flush does not repeat old errors.
        if (Reported.Add(Message))
        {
            UE_LOG(LogSlateFonts, Error, "%s", *Message);
        }
    }

    const std::string& ResolvePath(const FSlateFontInfo& Font)
    {
        const auto Key = std::make_tuple(Font.FontObject, Font.TypefaceFontName.GetComparisonIndex(), Font.TypefaceFontName.GetNumber());
        auto File = Files.find(Key);
        if (File == Files.end())
        {
            FString Error;
            // A file named by the font object wins; the default font for the typeface is the
            // fallback.
            FString Path = FSlateFontServices::Get().ResolveFontFile(Font);
            if (Path.IsEmpty())
            {
                Path = FFreeTypeFontProvider::FindDefaultFontFile(Font.TypefaceFontName, &Error);
                if (Path.IsEmpty())
                {
                    Report(Error);
                }
            }
            // An empty path is stored as well, so a font without a file is not searched for again
            // until the next flush.
            File = Files.emplace(Key, Path.ToStdString()).first;
        }
        return File->second;
    }

    FT_Face OpenFace(const std::string& Path)
    {
        auto Found = Faces.find(Path);
        if (Found == Faces.end())
        {
            FOpenFace Opened;
            if (FT_New_Face(Library, Path.c_str(), 0, &Opened.Face) != 0)
            {
                Opened.Face = nullptr;
                Report(FString::Printf("The font file %s cannot be read; its text is not drawn", Path.c_str()));
            }
            // Failures are stored with a null face, so an unreadable file is opened and reported
            // only once, even across flushes.
            Found = Faces.emplace(Path, Opened).first;
        }
        return Found->second.Face;
    }

    // The font at a pixel size; its face is null when the font cannot be read (reported once).
    FSizedFace& Find(const FSlateFontInfo& Font, float PixelSize)
    {
        const int32 Size = SizeKey(PixelSize);
        const FSizedKey Key(Font.FontObject, Font.TypefaceFontName.GetComparisonIndex(), Font.TypefaceFontName.GetNumber(), Size);
        // Measuring asks for the same font over and over; this skips the map search.
        if (Last && Key == LastKey)
        {
            return *Last;
        }
        auto Found = Sized.find(Key);
        if (Found == Sized.end())
        {
            FSizedFace Entry;
            Entry.Size = Size;
            // A size that rounds to zero gets a null face, which callers treat like a font that
            // cannot be read.
            if (Library && Size > 0)
            {
                const std::string& Path = ResolvePath(Font);
                Entry.Face = Path.empty() ? nullptr : OpenFace(Path);
            }
            Found = Sized.emplace(Key, std::move(Entry)).first;
        }
        LastKey = Key;
        Last = &Found->second;
        return Found->second;
    }

    // Makes the face render at the entry's size.
    void Use(const FSizedFace& Entry)
    {
        // Sized entries know only their face, so its record, which remembers the size last set, is
        // found by comparing pointers.
        for (auto& Open : Faces)
        {
            if (Open.second.Face == Entry.Face)
            {
                if (Open.second.CurrentSize != Entry.Size)
                {
                    // A width of 0 means the same as the height. At 72 dpi one point is one pixel,
                    // so the size is a pixel size: 1024 gives 16 pixels.
                    FT_Set_Char_Size(Entry.Face, 0, Entry.Size, 72, 72);
                    Open.second.CurrentSize = Entry.Size;
                }
                return;
            }
        }
    }
};

FFreeTypeFontProvider::FFreeTypeFontProvider() : Impl(new FImpl) {}

FFreeTypeFontProvider::~FFreeTypeFontProvider()
{
    delete Impl;
}

FString FFreeTypeFontProvider::GetDefaultFontDirectory()
{
    return FDefaultFontFiles::GetDirectory();
}

FString FFreeTypeFontProvider::FindDefaultFontFile(FName Typeface, FString* OutError)
{
    return FDefaultFontFiles::Find(Typeface, OutError);
}

void FFreeTypeFontProvider::FlushFontFiles()
{
    // Open faces are kept, as they depend on the path and not on the resolver. The sized entries
    // must go with the paths, since they hold faces chosen by them.
    Impl->Files.clear();
    Impl->Sized.clear();
    Impl->Last = nullptr;
}

bool FFreeTypeFontProvider::GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics)
{
    FImpl::FSizedFace& Entry = Impl->Find(Font, PixelSize);
    // On failure the output is still overwritten with defaults, so callers may ignore the result,
    // as FSlateFontMeasure does.
    if (!Entry.Face)
    {
        OutMetrics = FFontFaceMetrics();
        return false;
    }
    if (!Entry.bHasMetrics)
    {
        Impl->Use(Entry);
        // FreeType gives these in 64ths of a pixel: 960 becomes 15. The descender is normally
        // negative, as it lies below the baseline.
        Entry.Metrics.Ascender = static_cast<float>(Entry.Face->size->metrics.ascender) / 64.f;
        Entry.Metrics.Descender = static_cast<float>(Entry.Face->size->metrics.descender) / 64.f;
        Entry.bHasMetrics = true;
    }
    OutMetrics = Entry.Metrics;
    return true;
}

float FFreeTypeFontProvider::GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    // These take no width and are answered before any font is looked up.
    if (CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\n' || CodePoint == '\r')
    {
        return 0.f;
    }
    FImpl::FSizedFace& Entry = Impl->Find(Font, PixelSize);
    if (!Entry.Face)
    {
        return 0.f;
    }
    const auto Found = Entry.Advances.find(CodePoint);
    if (Found != Entry.Advances.end())
    {
        return Found->second;
    }
    Impl->Use(Entry);
    float Advance = 0.f;
    // A tab is as wide as a space. If the load fails, the advance stays 0 and is cached like any
    // other.
    if (FT_Load_Char(Entry.Face, CodePoint == '\t' ? ' ' : CodePoint, FT_LOAD_DEFAULT) == 0)
    {
        Advance = static_cast<float>(Entry.Face->glyph->advance.x) / 64.f;
    }
    Entry.Advances.emplace(CodePoint, Advance);
    return Advance;
}

float FFreeTypeFontProvider::GetKerning(const FSlateFontInfo& Font, float PixelSize, uint32 Left, uint32 Right)
{
    FImpl::FSizedFace& Entry = Impl->Find(Font, PixelSize);
    if (!Entry.Face || !FT_HAS_KERNING(Entry.Face))
    {
        return 0.f;
    }
    // The order matters, since AV and VA may kern differently: 'A' (0x41) before 'V' (0x56) gives
    // 0x0000004100000056.
    const uint64 Pair = (static_cast<uint64>(Left) << 32) | Right;
    const auto Found = Entry.Kernings.find(Pair);
    if (Found != Entry.Kernings.end())
    {
        return Found->second;
    }
    Impl->Use(Entry);
    FT_Vector Delta{0, 0};
    // FreeType kerns glyph indices, not code points, so both characters are translated first.
    const bool bRead = FT_Get_Kerning(Entry.Face, FT_Get_Char_Index(Entry.Face, Left), FT_Get_Char_Index(Entry.Face, Right),
                                      FT_KERNING_DEFAULT, &Delta) == 0;
    const float Kerning = bRead ? static_cast<float>(Delta.x) / 64.f : 0.f;
    // Text from outside may pair any characters: past a bound, pairs are looked up each time.
    if (Entry.Kernings.size() < MaxKerningPairsKept)
    {
        Entry.Kernings.emplace(Pair, Kerning);
    }
    return Kerning;
}

const FGlyphImage* FFreeTypeFontProvider::GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    if (IsBlank(CodePoint))
    {
        return nullptr;
    }
    FImpl::FSizedFace& Entry = Impl->Find(Font, PixelSize);
    if (!Entry.Face)
    {
        return nullptr;
    }
    auto Found = Entry.Glyphs.find(CodePoint);
    if (Found == Entry.Glyphs.end())
    {
        Impl->Use(Entry);
        FGlyphImage Image;
        if (FT_Load_Char(Entry.Face, CodePoint, FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& Bitmap = Entry.Face->glyph->bitmap;
            Image.Width = static_cast<int32>(Bitmap.width);
            Image.Height = static_cast<int32>(Bitmap.rows);
            Image.BearingX = Entry.Face->glyph->bitmap_left;
            Image.BearingY = Entry.Face->glyph->bitmap_top;
            // Stored without gaps between rows, unlike the FreeType bitmap.
            Image.Coverage.SetNum(Image.Width * Image.Height);
            for (int32 Row = 0; Row < Image.Height; ++Row)
            {
                // Rows in the bitmap are pitch bytes apart, which can be more than the width. With
                // width 5 and pitch 8, row 2 starts at source byte 16 but at coverage index 10.
                const uint8* Source = Bitmap.buffer + static_cast<ptrdiff_t>(Row) * Bitmap.pitch;
                for (int32 Col = 0; Col < Image.Width; ++Col)
                {
                    Image.Coverage[Row * Image.Width + Col] = Source[Col];
                }
            }
        }
        // Copied out of the glyph slot, which the next load on this face overwrites.
        Found = Entry.Glyphs.emplace(CodePoint, std::move(Image)).first;
    }
    // An image without pixels counts as none. The pointer stays good while more glyphs are added,
    // because an unordered_map does not move its elements when it grows.
    return Found->second.Width > 0 && Found->second.Height > 0 ? &Found->second : nullptr;
}

bool FFakeFontProvider::GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics)
{
    // Ascender and descender together span exactly the pixel size: 20 gives 16 and -4.
    OutMetrics.Ascender = PixelSize * 0.8f;
    OutMetrics.Descender = -PixelSize * 0.2f;
    return true;
}

float FFakeFontProvider::GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    // Every other character, a tab included, is half the pixel size wide, so widths are easy to
    // predict in tests: 10 at size 20.
    return CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\n' || CodePoint == '\r' ? 0.f : PixelSize * 0.5f;
}

const FGlyphImage* FFakeFontProvider::GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    if (IsBlank(CodePoint))
    {
        return nullptr;
    }
    // Font and character play no part, so one box per size serves for all of them.
    const int32 Key = SizeKey(PixelSize);
    if (const auto Found = Boxes.find(Key); Found != Boxes.end())
    {
        return &Found->second;
    }
    FGlyphImage Box;
    // At 20 pixels the box is 8 by 12, starts 1 pixel in and stands on the baseline. The lower
    // bound of 1 keeps tiny sizes from giving an empty image.
    Box.Width = FMath::Max(1, FMath::RoundToInt(PixelSize * 0.4f));
    Box.Height = FMath::Max(1, FMath::RoundToInt(PixelSize * 0.6f));
    Box.BearingX = FMath::RoundToInt(PixelSize * 0.05f);
    Box.BearingY = Box.Height;
    Box.Coverage.Init(255, Box.Width * Box.Height);
    return &Boxes.emplace(Key, std::move(Box)).first->second;
}

FSlateFontServices& FSlateFontServices::Get()
{
    static FSlateFontServices Instance;
    return Instance;
}

void FSlateFontServices::SetProvider(TSharedPtr<IFontProvider> InProvider)
{
    Provider = std::move(InProvider);
}

IFontProvider& FSlateFontServices::GetProvider()
{
    // Setting a null provider therefore brings back a FreeType one at the next call.
    if (!Provider.IsValid())
    {
        Provider = MakeShared<FFreeTypeFontProvider>();
    }
    return *Provider;
}

void FSlateFontServices::SetFontObjectResolver(FFontObjectResolver InResolver)
{
    FontObjectResolver = std::move(InResolver);
    if (Provider.IsValid())
    {
        // Cached paths came from the old resolver. The new one is already in place, so the next
        // lookup uses it.
        Provider->FlushFontFiles();
    }
}

FString FSlateFontServices::ResolveFontFile(const FSlateFontInfo& Font) const
{
    // An empty result sends ResolvePath on to the default fonts.
    return Font.FontObject && FontObjectResolver ? FontObjectResolver(Font.FontObject, Font.TypefaceFontName) : FString();
}

float FSlateFontServices::GetPixelSize(const FSlateFontInfo& Font, float Scale)
{
    // Font sizes are points at 96 dpi: size 12 at scale 1 is 16 pixels. Negative sizes count as 0.
    return static_cast<float>(FMath::Max(0, Font.Size)) * (96.f / 72.f) * Scale;
}

FSlateFontMeasure& FSlateFontMeasure::Get()
{
    static FSlateFontMeasure Instance;
    return Instance;
}

float FSlateFontMeasure::MeasureRange(const FString& Text, int32 Begin, int32 End, const FSlateFontInfo& Font,
                                      float FontScale) const
{
    IFontProvider& Provider = FSlateFontServices::Get().GetProvider();
    const float PixelSize = FSlateFontServices::GetPixelSize(Font, FontScale);
    // Letter spacing is in thousandths of the pixel size: 100 at 16 pixels adds 1.6.
    const float Spacing = static_cast<float>(Font.LetterSpacing) / 1000.f * PixelSize;
    TArray<uint32> CodePoints;
    FUtf8::Decode(Text, Begin, End, CodePoints);
    float Width = 0.f;
    for (int32 i = 0; i < CodePoints.Num(); ++i)
    {
        Width += Provider.GetAdvance(Font, PixelSize, CodePoints[i]);
        // Kerning and spacing go between characters and not after the last. Three characters 8
        // wide with spacing 1.6 and no kerning give 24 + 3.2 = 27.2.
        if (i + 1 < CodePoints.Num())
        {
            Width += Provider.GetKerning(Font, PixelSize, CodePoints[i], CodePoints[i + 1]) + Spacing;
        }
    }
    return Width;
}

FVector2D FSlateFontMeasure::Measure(const FString& Text, const FSlateFontInfo& Font, float FontScale) const
{
    if (Text.IsEmpty())
    {
        return FVector2D(0.f, 0.f);
    }
    float Width = 0.f;
    int32 Lines = 0;
    int32 Start = 0;
    // Runs once more than there are line breaks, so a trailing break adds an empty line: "a\n" is
    // two lines high. The width is that of the widest line.
    for (;;)
    {
        int32 End = Text.Find("\n", ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
        const bool bLast = End == INDEX_NONE;
        if (bLast)
        {
            End = Text.Len();
        }
        Width = FMath::Max(Width, MeasureRange(Text, Start, End, Font, FontScale));
        ++Lines;
        if (bLast)
        {
            break;
        }
        Start = End + 1;
    }
    return FVector2D(Width, GetMaxCharacterHeightExact(Font, FontScale) * static_cast<float>(Lines));
}

float FSlateFontMeasure::GetMaxCharacterHeightExact(const FSlateFontInfo& Font, float FontScale) const
{
    FFontFaceMetrics Metrics;
    FSlateFontServices::Get().GetProvider().GetMetrics(Font, FSlateFontServices::GetPixelSize(Font, FontScale), Metrics);
    return Metrics.GetMaxCharacterHeight();
}

uint16 FSlateFontMeasure::GetMaxCharacterHeight(const FSlateFontInfo& Font, float FontScale) const
{
    // Taking off a thousandth first keeps rounding noise from adding a pixel: 16.0004 gives 16,
    // while 16.2 still gives 17.
    return static_cast<uint16>(FMath::Clamp(FMath::CeilToInt(GetMaxCharacterHeightExact(Font, FontScale) - 1.e-3f), 0, 65535));
}

int16 FSlateFontMeasure::GetBaseline(const FSlateFontInfo& Font, float FontScale) const
{
    FFontFaceMetrics Metrics;
    FSlateFontServices::Get().GetProvider().GetMetrics(Font, FSlateFontServices::GetPixelSize(Font, FontScale), Metrics);
    // This is the rounded descender, so it is normally negative: -3.2 gives -3.
    return static_cast<int16>(FMath::Clamp(FMath::RoundToInt(Metrics.Descender), -32768, 32767));
}

float FSlateFontMeasure::GetAscender(const FSlateFontInfo& Font, float FontScale) const
{
    FFontFaceMetrics Metrics;
    FSlateFontServices::Get().GetProvider().GetMetrics(Font, FSlateFontServices::GetPixelSize(Font, FontScale), Metrics);
    return Metrics.Ascender;
}

int32 FSlateFontMeasure::FindCharacterIndexAtOffset(const FString& Text, const FSlateFontInfo& Font, float HorizontalOffset,
                                                    float FontScale) const
{
    TArray<uint32> CodePoints;
    TArray<int32> Offsets;
    FUtf8::Decode(Text, 0, Text.Len(), CodePoints, &Offsets);
    float Pen = 0.f;
    for (int32 i = 0; i < CodePoints.Num(); ++i)
    {
        const float Next = Pen + MeasureRange(Text, Offsets[i], i + 1 < Offsets.Num() ? Offsets[i + 1] : Text.Len(), Font,
                                              FontScale);
        // The middle of a character divides the offsets before it from those after it. With
        // characters 8 wide, 3 gives the first character's index and 5 the second's.
        if (HorizontalOffset < (Pen + Next) * 0.5f)
        {
            // An index into Text, not a count of characters; the two differ once a character takes
            // more than one byte.
            return Offsets[i];
        }
        Pen = Next;
    }
    // Past the middle of the last character, or in empty text, the answer is the end.
    return Text.Len();
}
