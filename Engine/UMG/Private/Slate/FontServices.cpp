#include "Slate/FontServices.h"

#include "Slate/Utf8.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstdlib>
#include <filesystem>
#include <map>
#include <string>
#include <tuple>

DEFINE_LOG_CATEGORY_STATIC(LogSlateFonts, Log, All);

namespace
{
int32 SizeKey(float PixelSize)
{
    return FMath::RoundToInt(PixelSize * 64.f);
}

bool IsBlank(uint32 CodePoint)
{
    return CodePoint == ' ' || CodePoint == '\t' || CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\r' ||
           CodePoint == '\n';
}
} // namespace

struct FFreeTypeFontProvider::FImpl
{
    FT_Library Library = nullptr;
    struct FFace
    {
        FT_Face Face = nullptr;
        int32 CurrentSize = -1;
    };
    std::map<std::string, FFace> Faces;
    std::map<std::tuple<std::string, int32, uint32>, float> Advances;
    std::map<std::tuple<std::string, int32, uint32>, FGlyphImage> Glyphs;
    std::map<std::tuple<std::string, int32>, FFontFaceMetrics> Metrics;
    // The file of each font object and typeface (the default font's under a null object).
    std::map<std::tuple<const UObject*, int32, int32>, std::string> Files;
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
        if (Reported.Add(Message))
        {
            UE_LOG(LogSlateFonts, Error, "%s", *Message);
        }
    }

    // The face of a font at a pixel size, or null (reported once) when it cannot be read.
    FT_Face GetFace(const FSlateFontInfo& Font, float PixelSize, std::string& OutPath)
    {
        if (!Library || PixelSize <= 0.f)
        {
            return nullptr;
        }
        const auto FileKey = std::make_tuple(Font.FontObject, Font.TypefaceFontName.GetComparisonIndex(), Font.TypefaceFontName.GetNumber());
        auto File = Files.find(FileKey);
        if (File == Files.end())
        {
            FString Error;
            FString Path = FSlateFontServices::Get().ResolveFontFile(Font);
            if (Path.IsEmpty())
            {
                Path = FFreeTypeFontProvider::FindDefaultFontFile(Font.TypefaceFontName, &Error);
                if (Path.IsEmpty())
                {
                    Report(Error);
                }
            }
            File = Files.emplace(FileKey, Path.ToStdString()).first;
        }
        if (File->second.empty())
        {
            return nullptr;
        }
        OutPath = File->second;
        FFace& Entry = Faces[OutPath];
        if (!Entry.Face)
        {
            if (Entry.CurrentSize == -2)
            {
                return nullptr;
            }
            if (FT_New_Face(Library, OutPath.c_str(), 0, &Entry.Face) != 0)
            {
                Entry.Face = nullptr;
                Entry.CurrentSize = -2;
                Report(FString::Printf("The font file %s cannot be read; its text is not drawn", OutPath.c_str()));
                return nullptr;
            }
        }
        const int32 Size = SizeKey(PixelSize);
        if (Entry.CurrentSize != Size)
        {
            FT_Set_Char_Size(Entry.Face, 0, Size, 72, 72);
            Entry.CurrentSize = Size;
        }
        return Entry.Face;
    }
};

FFreeTypeFontProvider::FFreeTypeFontProvider() : Impl(new FImpl) {}

FFreeTypeFontProvider::~FFreeTypeFontProvider()
{
    delete Impl;
}

FString FFreeTypeFontProvider::GetDefaultFontDirectory()
{
    const char* Override = std::getenv("TESSARON_FONT_DIR");
    return Override && *Override ? FString(Override) : FString("/usr/share/fonts/truetype/dejavu");
}

FString FFreeTypeFontProvider::FindDefaultFontFile(FName Typeface, FString* OutError)
{
    const FString Name = Typeface.IsNone() ? FString("Regular") : Typeface.ToString();
    const char* File = "DejaVuSans.ttf";
    if (Name == "Bold")
    {
        File = "DejaVuSans-Bold.ttf";
    }
    else if (Name == "Italic")
    {
        File = "DejaVuSans-Oblique.ttf";
    }
    else if (Name == "BoldItalic")
    {
        File = "DejaVuSans-BoldOblique.ttf";
    }
    else if (Name == "Light")
    {
        File = "DejaVuSans-ExtraLight.ttf";
    }
    const FString Dir = GetDefaultFontDirectory();
    const FString Path = Dir + "/" + File;
    std::error_code Error;
    if (std::filesystem::is_regular_file(Path.ToStdString(), Error))
    {
        return Path;
    }
    if (OutError)
    {
        *OutError = FString::Printf("The default font %s is missing from %s: install Debian's fonts-dejavu-core "
                                    "(scripts/install-deps.sh) or point TESSARON_FONT_DIR at a folder holding it",
                                    File, *Dir);
    }
    return FString();
}

void FFreeTypeFontProvider::FlushFontFiles()
{
    Impl->Files.clear();
}

bool FFreeTypeFontProvider::GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics)
{
    std::string Path;
    FT_Face Face = Impl->GetFace(Font, PixelSize, Path);
    if (!Face)
    {
        OutMetrics = FFontFaceMetrics();
        return false;
    }
    const auto Key = std::make_tuple(Path, SizeKey(PixelSize));
    const auto Found = Impl->Metrics.find(Key);
    if (Found != Impl->Metrics.end())
    {
        OutMetrics = Found->second;
        return true;
    }
    OutMetrics.Ascender = static_cast<float>(Face->size->metrics.ascender) / 64.f;
    OutMetrics.Descender = static_cast<float>(Face->size->metrics.descender) / 64.f;
    Impl->Metrics.emplace(Key, OutMetrics);
    return true;
}

float FFreeTypeFontProvider::GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    if (CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\n' || CodePoint == '\r')
    {
        return 0.f;
    }
    std::string Path;
    FT_Face Face = Impl->GetFace(Font, PixelSize, Path);
    if (!Face)
    {
        return 0.f;
    }
    const auto Key = std::make_tuple(Path, SizeKey(PixelSize), CodePoint);
    const auto Found = Impl->Advances.find(Key);
    if (Found != Impl->Advances.end())
    {
        return Found->second;
    }
    float Advance = 0.f;
    if (FT_Load_Char(Face, CodePoint == '\t' ? ' ' : CodePoint, FT_LOAD_DEFAULT) == 0)
    {
        Advance = static_cast<float>(Face->glyph->advance.x) / 64.f;
    }
    Impl->Advances.emplace(Key, Advance);
    return Advance;
}

float FFreeTypeFontProvider::GetKerning(const FSlateFontInfo& Font, float PixelSize, uint32 Left, uint32 Right)
{
    std::string Path;
    FT_Face Face = Impl->GetFace(Font, PixelSize, Path);
    if (!Face || !FT_HAS_KERNING(Face))
    {
        return 0.f;
    }
    FT_Vector Delta{0, 0};
    if (FT_Get_Kerning(Face, FT_Get_Char_Index(Face, Left), FT_Get_Char_Index(Face, Right), FT_KERNING_DEFAULT, &Delta) != 0)
    {
        return 0.f;
    }
    return static_cast<float>(Delta.x) / 64.f;
}

const FGlyphImage* FFreeTypeFontProvider::GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    if (IsBlank(CodePoint))
    {
        return nullptr;
    }
    std::string Path;
    FT_Face Face = Impl->GetFace(Font, PixelSize, Path);
    if (!Face)
    {
        return nullptr;
    }
    const auto Key = std::make_tuple(Path, SizeKey(PixelSize), CodePoint);
    auto Found = Impl->Glyphs.find(Key);
    if (Found == Impl->Glyphs.end())
    {
        FGlyphImage Image;
        if (FT_Load_Char(Face, CodePoint, FT_LOAD_RENDER) == 0)
        {
            const FT_Bitmap& Bitmap = Face->glyph->bitmap;
            Image.Width = static_cast<int32>(Bitmap.width);
            Image.Height = static_cast<int32>(Bitmap.rows);
            Image.BearingX = Face->glyph->bitmap_left;
            Image.BearingY = Face->glyph->bitmap_top;
            Image.Coverage.SetNum(Image.Width * Image.Height);
            for (int32 Row = 0; Row < Image.Height; ++Row)
            {
                const uint8* Source = Bitmap.buffer + static_cast<ptrdiff_t>(Row) * Bitmap.pitch;
                for (int32 Col = 0; Col < Image.Width; ++Col)
                {
                    Image.Coverage[Row * Image.Width + Col] = Source[Col];
                }
            }
        }
        Found = Impl->Glyphs.emplace(Key, std::move(Image)).first;
    }
    return Found->second.Width > 0 && Found->second.Height > 0 ? &Found->second : nullptr;
}

bool FFakeFontProvider::GetMetrics(const FSlateFontInfo& Font, float PixelSize, FFontFaceMetrics& OutMetrics)
{
    OutMetrics.Ascender = PixelSize * 0.8f;
    OutMetrics.Descender = -PixelSize * 0.2f;
    return true;
}

float FFakeFontProvider::GetAdvance(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    return CodePoint == FUtf8::ZeroWidthSpace || CodePoint == '\n' || CodePoint == '\r' ? 0.f : PixelSize * 0.5f;
}

const FGlyphImage* FFakeFontProvider::GetGlyphImage(const FSlateFontInfo& Font, float PixelSize, uint32 CodePoint)
{
    if (IsBlank(CodePoint))
    {
        return nullptr;
    }
    const int32 Key = SizeKey(PixelSize);
    if (FGlyphImage* Found = Boxes.Find(Key))
    {
        return Found;
    }
    FGlyphImage Box;
    Box.Width = FMath::Max(1, FMath::RoundToInt(PixelSize * 0.4f));
    Box.Height = FMath::Max(1, FMath::RoundToInt(PixelSize * 0.6f));
    Box.BearingX = FMath::RoundToInt(PixelSize * 0.05f);
    Box.BearingY = Box.Height;
    Box.Coverage.Init(255, Box.Width * Box.Height);
    return &Boxes.Add(Key, Box);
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
        Provider->FlushFontFiles();
    }
}

FString FSlateFontServices::ResolveFontFile(const FSlateFontInfo& Font) const
{
    return Font.FontObject && FontObjectResolver ? FontObjectResolver(Font.FontObject, Font.TypefaceFontName) : FString();
}

float FSlateFontServices::GetPixelSize(const FSlateFontInfo& Font, float Scale)
{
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
    const float Spacing = static_cast<float>(Font.LetterSpacing) / 1000.f * PixelSize;
    TArray<uint32> CodePoints;
    FUtf8::Decode(Text, Begin, End, CodePoints);
    float Width = 0.f;
    for (int32 i = 0; i < CodePoints.Num(); ++i)
    {
        Width += Provider.GetAdvance(Font, PixelSize, CodePoints[i]);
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
    return static_cast<uint16>(FMath::Clamp(FMath::CeilToInt(GetMaxCharacterHeightExact(Font, FontScale) - 1.e-3f), 0, 65535));
}

int16 FSlateFontMeasure::GetBaseline(const FSlateFontInfo& Font, float FontScale) const
{
    FFontFaceMetrics Metrics;
    FSlateFontServices::Get().GetProvider().GetMetrics(Font, FSlateFontServices::GetPixelSize(Font, FontScale), Metrics);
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
        if (HorizontalOffset < (Pen + Next) * 0.5f)
        {
            return Offsets[i];
        }
        Pen = Next;
    }
    return Text.Len();
}
