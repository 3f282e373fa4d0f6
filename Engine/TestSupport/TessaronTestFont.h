#pragma once

#include "Fonts/FontAsset.h"
#include "Texture.h"

// A tiny hand-made offline font, so glyph layout can be checked to the texel. Only test
// targets that link the engine module include this.
//
//   char  page  StartU StartV USize VSize VerticalOffset
//   'A'   0     0      0      4     10    0
//   'B'   0     4      0      6     10    0
//   ' '   0     10     0      3     10    0
//   'C'   0     16     0      5     8     2      (lower and shorter: its bottom is still 10)
//   'W'   1     0      0      8     10    0      (second page)
//   'Z'   7     0      0      4     10    0      (page past the list: skipped)
//   'Q'   2     0      0      4     10    0      (page of no size: skipped)
//   'a'   remapped to 'A'
// Pages: 0 is 32 x 16, 1 is 16 x 16 (white, opaque), 2 has no pixels. Kerning 1.
namespace TessaronTest
{
inline UTexture2D* MakeSolidPage(int32 SizeX, int32 SizeY, const FColor& Colour)
{
    UTexture2D* Page = UTexture2D::CreateTransient(SizeX, SizeY, PF_B8G8R8A8);
    uint8* Bytes = static_cast<uint8*>(Page->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
    for (int32 i = 0; i < SizeX * SizeY; ++i)
    {
        Bytes[i * 4 + 0] = Colour.B;
        Bytes[i * 4 + 1] = Colour.G;
        Bytes[i * 4 + 2] = Colour.R;
        Bytes[i * 4 + 3] = Colour.A;
    }
    Page->PlatformData->Mips[0].BulkData.Unlock();
    return Page;
}

inline UFont* MakeTestFont(UObject* Outer = nullptr)
{
    UFont* Font = NewObject<UFont>(Outer ? Outer : GetTransientPackage());
    Font->FontCacheType = EFontCacheType::Offline;
    Font->Kerning = 1;
    Font->IsRemapped = true;
    const auto Add = [Font](uint16 Code, int32 StartU, int32 USize, int32 VSize, uint8 Page, int32 VerticalOffset) {
        FFontCharacter Character;
        Character.StartU = StartU;
        Character.USize = USize;
        Character.VSize = VSize;
        Character.TextureIndex = Page;
        Character.VerticalOffset = VerticalOffset;
        Font->CharRemap.Add(Code, static_cast<uint16>(Font->Characters.Num()));
        Font->Characters.Add(Character);
    };
    Add('A', 0, 4, 10, 0, 0);
    Add('B', 4, 6, 10, 0, 0);
    Add(' ', 10, 3, 10, 0, 0);
    Add('C', 16, 5, 8, 0, 2);
    Add('W', 0, 8, 10, 1, 0);
    Add('Z', 0, 4, 10, 7, 0);
    Add('Q', 0, 4, 10, 2, 0);
    Font->CharRemap.Add('a', Font->CharRemap.FindChecked('A'));
    Font->Textures.Add(MakeSolidPage(32, 16, FColor(255, 255, 255, 255)));
    Font->Textures.Add(MakeSolidPage(16, 16, FColor(255, 255, 255, 255)));
    Font->Textures.Add(NewObject<UTexture2D>(GetTransientPackage()));
    return Font;
}
} // namespace TessaronTest
