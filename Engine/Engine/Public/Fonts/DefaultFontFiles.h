#pragma once

#include "CoreMinimal.h"

// The default font's files: DejaVu Sans from Debian's fonts-dejavu-core (typefaces "Regular",
// "Bold", "Italic", "BoldItalic", "Light"; a style the folder lacks falls back to regular).
namespace FDefaultFontFiles
{
// The folder the files are looked for in (the Debian one unless the environment variable
// TESSARON_FONT_DIR names another).
FString GetDirectory();
// The file for a typeface; empty with OutError when it is not installed.
FString Find(FName Typeface, FString* OutError = nullptr);
} // namespace FDefaultFontFiles
