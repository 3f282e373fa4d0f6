/*
 * Renders a font file with FreeType into texture pages and fills a UFont with them. Build first
 * turns each character into a cell of coverage bytes, then packs the cells into rows and pages,
 * then copies the pages into textures. The font is written only after all of that has worked, so a
 * failed Build leaves it unchanged and gives the reason in OutError. GetDefaultTextFont uses Build
 * to make one shared font on demand and keeps it for later calls.
 */
#include "Fonts/OfflineFontBuilder.h"

#include "Fonts/DefaultFontFiles.h"
#include "Fonts/FontAsset.h"
#include "Texture.h"
#include "UObject/UObjectGlobals.h"
#include "UObject/WeakObjectPtr.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include <unicode/utf8.h>

#include <cmath>

DEFINE_LOG_CATEGORY_STATIC(LogOfflineFont, Log, All);

namespace
{
constexpr int32 MaxPageSize = 4096;
// Page numbers are stored as uint8 in TextureIndex; 255 pages use the indices 0 to 254.
constexpr int32 MaxPages = 255;

// Decodes the text as UTF-8 in order of first appearance. U8_NEXT moves Offset on and gives a
// negative value for malformed bytes, which are skipped. Repeats are dropped so that each
// character gets one cell.
TArray<uint32> CodePointsOf(const FString& Text)
{
    TArray<uint32> Out;
    const std::string& Bytes = Text.ToStdString();
    const uint8_t* Data = reinterpret_cast<const uint8_t*>(Bytes.data());
    const int32_t Length = static_cast<int32_t>(Bytes.size());
    int32_t Offset = 0;
    while (Offset < Length)
    {
        UChar32 CodePoint = 0;
        U8_NEXT(Data, Offset, Length, CodePoint);
        if (CodePoint >= 0 && !Out.Contains(static_cast<uint32>(CodePoint)))
        {
            Out.Add(static_cast<uint32>(CodePoint));
        }
    }
    return Out;
}

// Printable ASCII and the upper half of Latin-1, 95 + 96 = 191 characters; the control codes in
// 0x7F to 0x9F are left out.
TArray<uint32> DefaultCharacters()
{
    TArray<uint32> Out;
    for (uint32 Code = 0x20; Code < 0x7F; ++Code)
    {
        Out.Add(Code);
    }
    for (uint32 Code = 0xA0; Code <= 0xFF; ++Code)
    {
        Out.Add(Code);
    }
    return Out;
}

// One rendered glyph, before it is placed on a page.
struct FCell
{
    uint32 CodePoint = 0;
    int32 Advance = 0;
    // Left counts from the pen position and Top counts down from the top of the line; either may
    // be negative.
    int32 Left = 0;
    int32 Top = 0;
    int32 Width = 0;
    int32 Rows = 0;
    TArray<uint8> Coverage;
};

struct FFreeTypeFace
{
    FT_Library Library = nullptr;
    FT_Face Face = nullptr;
    // The face goes before its library, because FT_Done_FreeType also destroys the faces that
    // belong to it. Build resets a member to null when its creation fails, so the destructor skips
    // it.
    ~FFreeTypeFace()
    {
        if (Face)
        {
            FT_Done_Face(Face);
        }
        if (Library)
        {
            FT_Done_FreeType(Library);
        }
    }
};
} // namespace

bool FOfflineFontBuilder::Build(UFont* Font, const FOfflineFontSettings& Settings, FString& OutError)
{
    if (!IsValid(Font))
    {
        OutError = "no font to build";
        return false;
    }
    // The size test is written as a negated range so that a NaN is refused too, since every
    // comparison with it is false.
    if (!(Settings.PixelSize >= 1.f && Settings.PixelSize <= 512.f) || Settings.PageSize < 8 ||
        Settings.PageSize > MaxPageSize || Settings.Padding < 0 || Settings.Padding > 16)
    {
        OutError = FString::Printf("bad offline font settings (pixel size %g, page size %d, padding %d)",
                                   Settings.PixelSize, Settings.PageSize, Settings.Padding);
        return false;
    }
    FFreeTypeFace Face;
    if (FT_Init_FreeType(&Face.Library) != 0)
    {
        Face.Library = nullptr;
        OutError = "FreeType could not be initialised";
        return false;
    }
    if (FT_New_Face(Face.Library, *Settings.FontFile, 0, &Face.Face) != 0)
    {
        Face.Face = nullptr;
        OutError = FString::Printf("the font file %s cannot be read", *Settings.FontFile);
        return false;
    }
    // FreeType takes sizes in 1/64 point, and at 72 dpi a point is a pixel: a size of 16 is passed
    // as 1024. The metrics below come back in the same 1/64 units.
    FT_Set_Char_Size(Face.Face, 0, static_cast<FT_F26Dot6>(std::lround(Settings.PixelSize * 64.f)), 72, 72);
    const int32 Ascender = static_cast<int32>(std::lround(Face.Face->size->metrics.ascender / 64.0));
    const int32 Descender = static_cast<int32>(std::lround(Face.Face->size->metrics.descender / 64.0));
    // The descender is negative below the baseline, so subtracting it adds its depth: 15 and -4
    // give a line of 19 rows.
    const int32 LineHeight = Ascender - Descender;
    if (LineHeight <= 0)
    {
        OutError = FString::Printf("the font file %s has no line height", *Settings.FontFile);
        return false;
    }

    TArray<FCell> Cells;
    for (uint32 CodePoint : Settings.Characters.IsEmpty() ? DefaultCharacters() : CodePointsOf(Settings.Characters))
    {
        // CharRemap has 16-bit keys, which rules out higher code points. Glyph index 0 means the
        // face lacks the character, so it is skipped without an error.
        if (CodePoint > 0xFFFF || FT_Get_Char_Index(Face.Face, CodePoint) == 0)
        {
            continue;
        }
        if (FT_Load_Char(Face.Face, CodePoint, FT_LOAD_RENDER) != 0)
        {
            continue;
        }
        const FT_GlyphSlot Glyph = Face.Face->glyph;
        FCell Cell;
        Cell.CodePoint = CodePoint;
        Cell.Advance = FMath::Max(0, static_cast<int32>(std::lround(Glyph->advance.x / 64.0)));
        Cell.Left = Glyph->bitmap_left;
        // bitmap_top is the height of the first row above the baseline. With an ascender of 15 and
        // a bitmap_top of 12, the glyph starts 3 rows down.
        Cell.Top = Ascender - Glyph->bitmap_top;
        Cell.Width = static_cast<int32>(Glyph->bitmap.width);
        Cell.Rows = static_cast<int32>(Glyph->bitmap.rows);
        Cell.Coverage.SetNum(Cell.Width * Cell.Rows);
        for (int32 Row = 0; Row < Cell.Rows; ++Row)
        {
            // Rows in the FreeType bitmap lie pitch bytes apart, which may exceed the width;
            // Coverage is packed without gaps. The copy is needed because the next FT_Load_Char
            // reuses the glyph slot.
            const uint8* Source = Glyph->bitmap.buffer + Row * Glyph->bitmap.pitch;
            for (int32 Column = 0; Column < Cell.Width; ++Column)
            {
                Cell.Coverage[Row * Cell.Width + Column] = Source[Column];
            }
        }
        // One oversized character fails the whole build. Passing this test means that a cell fits
        // at the start of an empty page, which the packing below relies on.
        if (Cell.Advance + 2 * Settings.Padding > Settings.PageSize || LineHeight + 2 * Settings.Padding > Settings.PageSize)
        {
            OutError = FString::Printf("a character of %s does not fit a page of %d texels", *Settings.FontFile,
                                       Settings.PageSize);
            return false;
        }
        Cells.Add(std::move(Cell));
    }

    // Rows of cells, left to right and top to bottom, a new page when one is full.
    TArray<FFontCharacter> Characters;
    TArray<TArray<uint8>> PageAlpha;
    const int32 Size = Settings.PageSize;
    const int32 Pad = Settings.Padding;
    int32 X = Pad;
    int32 Y = Pad;
    PageAlpha.AddDefaulted();
    PageAlpha.Last().SetNumZeroed(Size * Size);
    for (const FCell& Cell : Cells)
    {
        // Each cell keeps Pad texels free on all sides. With a padding of 1 and a line height of
        // 20, rows start at Y = 1, 23, 45.
        if (X + Cell.Advance + Pad > Size)
        {
            X = Pad;
            Y += LineHeight + 2 * Pad;
        }
        // Tested after the row break, since moving down a row may be what runs off the page.
        if (Y + LineHeight + Pad > Size)
        {
            if (PageAlpha.Num() >= MaxPages)
            {
                OutError = FString::Printf("%s needs more than %d pages", *Settings.FontFile, MaxPages);
                return false;
            }
            PageAlpha.AddDefaulted();
            PageAlpha.Last().SetNumZeroed(Size * Size);
            X = Pad;
            Y = Pad;
        }
        FFontCharacter Character;
        Character.StartU = X;
        Character.StartV = Y;
        Character.USize = Cell.Advance;
        Character.VSize = LineHeight;
        Character.TextureIndex = static_cast<uint8>(PageAlpha.Num() - 1);
        // The glyph is cut to its cell: parts that hang past the advance are lost.
        TArray<uint8>& Alpha = PageAlpha.Last();
        for (int32 Row = 0; Row < Cell.Rows; ++Row)
        {
            const int32 CellY = Cell.Top + Row;
            if (CellY < 0 || CellY >= LineHeight)
            {
                continue;
            }
            for (int32 Column = 0; Column < Cell.Width; ++Column)
            {
                const int32 CellX = Cell.Left + Column;
                if (CellX < 0 || CellX >= Cell.Advance)
                {
                    continue;
                }
                // Y and X give the corner of the cell, CellY and CellX the texel inside it; the
                // two range checks keep the write from reaching neighbouring cells.
                Alpha[(Y + CellY) * Size + X + CellX] = Cell.Coverage[Row * Cell.Width + Column];
            }
        }
        Characters.Add(Character);
        X += Cell.Advance + 2 * Pad;
    }

    TArray<UTexture2D*> Textures;
    for (const TArray<uint8>& Alpha : PageAlpha)
    {
        UTexture2D* Page = UTexture2D::CreateTransient(Size, Size, PF_B8G8R8A8);
        if (!Page)
        {
            OutError = "a font page could not be made";
            return false;
        }
        uint8* Bytes = static_cast<uint8*>(Page->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
        for (int32 i = 0; i < Size * Size; ++i)
        {
            // Every texel is white and the glyph shape lives in the alpha byte alone.
            Bytes[i * 4 + 0] = 255;
            Bytes[i * 4 + 1] = 255;
            Bytes[i * 4 + 2] = 255;
            Bytes[i * 4 + 3] = Alpha[i];
        }
        Page->PlatformData->Mips[0].BulkData.Unlock();
        Textures.Add(Page);
    }

    Font->FontCacheType = EFontCacheType::Offline;
    Font->Characters = std::move(Characters);
    Font->Textures = std::move(Textures);
    Font->Kerning = 0;
    Font->IsRemapped = true;
    Font->CharRemap.Empty();
    for (int32 i = 0; i < Cells.Num(); ++i)
    {
        // Characters was filled in the order of Cells, so index i names the same glyph in both.
        // Skipped characters have no entry.
        Font->CharRemap.Add(static_cast<uint16>(Cells[i].CodePoint), static_cast<uint16>(i));
    }
    return true;
}

UFont* FOfflineFontBuilder::GetDefaultTextFont()
{
    // A weak pointer does not keep the font alive; AddToRoot below does that.
    static TWeakObjectPtr<UFont> Made;
    static bool bReported = false;
    if (UFont* Existing = Made.Get())
    {
        return Existing;
    }
    FString Error;
    FOfflineFontSettings Settings;
    Settings.FontFile = FDefaultFontFiles::Find(NAME_None, &Error);
    Settings.PageSize = 512;
    UFont* Font = nullptr;
    if (!Settings.FontFile.IsEmpty())
    {
        UPackage* Package = CreatePackage("/Engine/EngineFonts/RobotoDistanceField");
        Font = NewObject<UFont>(Package, "RobotoDistanceField");
        if (!Build(Font, Settings, Error))
        {
            // The half-made font is given up and the failure is not remembered, so the next call
            // tries again. bReported only keeps the warning from repeating.
            Font->MarkPendingKill();
            Font = nullptr;
        }
    }
    if (!Font)
    {
        if (!bReported)
        {
            UE_LOG(LogOfflineFont, Warning, "The default world text font cannot be made: %s", *Error);
            bReported = true;
        }
        return nullptr;
    }
    Font->AddToRoot();
    Made = Font;
    return Font;
}
