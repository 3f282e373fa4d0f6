/*
 * Picks the font file for a typeface name, looking in a folder that an environment variable can
 * override. The styled face is tried first and the regular one second, and an empty string comes
 * back when neither is there.
 */
#include "Fonts/DefaultFontFiles.h"

#include <cstdlib>
#include <filesystem>

FString FDefaultFontFiles::GetDirectory()
{
    const char* Override = std::getenv("TESSARON_FONT_DIR");
    // A variable that is set but empty counts as unset.
    return Override && *Override ? FString(Override) : FString("/usr/share/fonts/truetype/dejavu");
}

FString FDefaultFontFiles::Find(FName Typeface, FString* OutError)
{
    // A name that matches none of the branches below keeps the regular file, so an unknown style
    // is no error.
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
    const FString Dir = GetDirectory();
    // The core package has only the regular and bold faces: other styles fall back to regular.
    for (const char* Candidate : {File, "DejaVuSans.ttf"})
    {
        const FString Path = Dir + "/" + Candidate;
        std::error_code Error;
        // With the error code overload, a folder that cannot be read counts as a missing file
        // instead of throwing.
        if (std::filesystem::is_regular_file(Path.ToStdString(), Error))
        {
            return Path;
        }
    }
    if (OutError)
    {
        *OutError = FString::Printf("The default font %s is missing from %s: install Debian's fonts-dejavu-core "
                                    "(scripts/install-deps.sh) or point TESSARON_FONT_DIR at a folder holding it",
                                    File, *Dir);
    }
    return FString();
}
