#pragma once

#include "CoreMinimal.h"

class UFont;

// What an offline font cache is made from.
struct FOfflineFontSettings
{
    // A TrueType or OpenType file (a full path).
    FString FontFile;
    // Pixels per em.
    float PixelSize = 32.f;
    // The characters to cut; printable ASCII and Latin-1 when empty.
    FString Characters;
    // Width and height of each texture page.
    int32 PageSize = 256;
    // Empty texels around each cell, so sampling a cell never bleeds into its neighbours.
    int32 Padding = 1;
};

// Cuts a font file into texture pages with FreeType: one cell per character, the whole line
// high (ascender to descender, so every VSize is the line height) and the character's advance
// wide, white texels whose alpha is the glyph's coverage. The same file and settings always
// give the same cache.
namespace FOfflineFontBuilder
{
// Replaces Font's offline cache (characters, remapping, pages; Kerning 0). False with OutError
// when the file cannot be read, a setting is out of range or a cell does not fit a page; the
// font is then left as it was.
bool Build(UFont* Font, const FOfflineFontSettings& Settings, FString& OutError);

// The engine's default font for world text, "/Engine/EngineFonts/RobotoDistanceField": the
// default font file cut at 32 pixels, made on first use and kept for the process. Null with a
// warning when the default font file is not installed.
UFont* GetDefaultTextFont();
} // namespace FOfflineFontBuilder
