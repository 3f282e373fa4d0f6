/*
 * Checks which font file a typeface or a font asset resolves to, and that the FreeType provider's
 * metrics do not depend on what it was asked before. The lookup tests build scratch folders with
 * placeholder files, as only paths and existence matter there, and direct the lookup to them
 * through an environment variable or the project content folder. Both settings are shared by the
 * whole process, so each fixture saves the old value and puts it back. The metrics test needs a
 * real default font on the machine.
 */
#include "SlateTestUtils.h"

#include "Fonts/FontAsset.h"
#include "Misc/Paths.h"
#include "Slate/FontServices.h"
#include "UObject/Object.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <optional>

namespace
{
// Runs with TESSARON_FONT_DIR pointing at a scratch folder, restored afterwards.
class UMGFonts : public ::testing::Test
{
protected:
    void SetUp() override
    {
        const char* Old = std::getenv("TESSARON_FONT_DIR");
        // Copied into a string because setenv may invalidate the pointer getenv returned. An empty
        // optional records that the variable was unset, which differs from being set to an empty
        // value.
        OldDir = Old ? std::optional<std::string>(Old) : std::nullopt;
        Dir = SlateTest::MakeScratchDir("Fonts");
        setenv("TESSARON_FONT_DIR", Dir.string().c_str(), 1);
    }
    void TearDown() override
    {
        if (OldDir)
        {
            setenv("TESSARON_FONT_DIR", OldDir->c_str(), 1);
        }
        else
        {
            unsetenv("TESSARON_FONT_DIR");
        }
    }

    std::optional<std::string> OldDir;
    std::filesystem::path Dir;
};

TEST_F(UMGFonts, StylesMissingFromTheCorePackageFallBackToRegularAndNoFontIsAClearError)
{
    FString Error;
    // The folder is still empty, so the lookup must give an empty path and an error that names the
    // package to install.
    EXPECT_TRUE(FFreeTypeFontProvider::FindDefaultFontFile("Italic", &Error).IsEmpty());
    EXPECT_TRUE(Error.Contains("fonts-dejavu-core")) << *Error;

    // The temporary stream closes at the end of the statement, so the file is on disk before the
    // lookup.
    std::ofstream(Dir / "DejaVuSans.ttf") << "stand-in";
    const FString Regular(Dir.string() + "/DejaVuSans.ttf");
    for (const char* Typeface : {"Regular", "Italic", "BoldItalic", "Light", "Bold"})
    {
        EXPECT_EQ(FFreeTypeFontProvider::FindDefaultFontFile(Typeface), Regular) << Typeface;
    }
    // Bold fell back to the regular file just above. Once its own file exists it must be found, so
    // the earlier answer may not be remembered.
    std::ofstream(Dir / "DejaVuSans-Bold.ttf") << "stand-in";
    EXPECT_EQ(FFreeTypeFontProvider::FindDefaultFontFile("Bold"), FString(Dir.string() + "/DejaVuSans-Bold.ttf"));
}

struct FFontFileCase
{
    // Used as the test's name suffix, so it must be unique and made of letters and digits.
    const char* Name;
    const char* FontFile;
    const char* TypefaceFile;
    // Relative to the content folder; empty for the default font.
    const char* Expected;
};

class FontFileCases : public ::testing::TestWithParam<FFontFileCase>
{
protected:
    void SetUp() override
    {
        OldContent = FPaths::ProjectContentDir();
        Root = SlateTest::MakeScratchDir("FontFiles");
        std::filesystem::create_directories(Root / "Content" / "Fonts");
        std::ofstream(Root / "Content" / "Fonts" / "Face.ttf") << "stand-in";
        std::ofstream(Root / "Content" / "Fonts" / "Bold.ttf") << "stand-in";
        // This file really exists beside the content folder, so the cases that point to it are
        // refused for leaving the folder and not for a missing file.
        std::ofstream(Root / "Outside.ttf") << "stand-in";
        FPaths::SetProjectContentDir(FString((Root / "Content").string()));
    }
    void TearDown() override { FPaths::SetProjectContentDir(OldContent); }

    FString OldContent;
    std::filesystem::path Root;
};

// Font files named by content stay inside the content folder.
TEST_P(FontFileCases, ResolveInsideTheContentFolderOnly)
{
    const FFontFileCase& Case = GetParam();
    UFont* Font = NewObject<UFont>(GetTransientPackage());
    Font->FontFile = Case.FontFile;
    // Without a typeface file no entry is added, and asking for "Bold" has to use the font's own
    // file.
    if (*Case.TypefaceFile)
    {
        FFontTypefaceEntry Entry;
        Entry.Name = "Bold";
        Entry.FontFile = Case.TypefaceFile;
        Font->Typefaces.Add(Entry);
    }
    const FString Expected = *Case.Expected ? FString((Root / "Content" / Case.Expected).string()) : FString();
    EXPECT_EQ(Font->ResolveFontFile("Bold"), Expected);
}

// A typeface's file comes before the font's. If that file is refused, the font's file is not
// tried: the last row has a valid Fonts/Face.ttf and still expects an empty result. Dots are
// allowed as long as the resolved path stays inside.
INSTANTIATE_TEST_SUITE_P(
    UMG, FontFileCases,
    ::testing::Values(FFontFileCase{"AFileInTheContent", "Fonts/Face.ttf", "", "Fonts/Face.ttf"},
                      FFontFileCase{"TheTypefaceFileFirst", "Fonts/Face.ttf", "Fonts/Bold.ttf", "Fonts/Bold.ttf"},
                      FFontFileCase{"DotsThatStayInside", "Fonts/../Fonts/Face.ttf", "", "Fonts/Face.ttf"},
                      FFontFileCase{"NoFile", "", "", ""}, FFontFileCase{"AMissingFile", "Fonts/Missing.ttf", "", ""},
                      FFontFileCase{"AFolder", "Fonts", "", ""}, FFontFileCase{"UpAndOut", "../Outside.ttf", "", ""},
                      FFontFileCase{"AnAbsolutePath", "/etc/hostname", "", ""},
                      FFontFileCase{"AnOutsideTypefaceFileGivesTheDefaultFont", "Fonts/Face.ttf", "../Outside.ttf", ""}),
    [](const ::testing::TestParamInfo<FFontFileCase>& Info) { return std::string(Info.param.Name); });
} // namespace

// Asked again, and between asks of other sizes, typefaces and pairs, every character keeps the
// advance and every pair the kerning a provider that was asked nothing else gives.
TEST(UMGFontMetrics, AdvancesAndKerningsStayThoseOfTheirFontSizeAndPair)
{
    FString FontError;
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;
    struct FAsk
    {
        const char* Typeface;
        float PixelSize;
        uint32 Left;
        uint32 Right;
    };
    // The asks differ in size, typeface or order of the pair, so a cached value stored without one
    // of these would be returned for the wrong ask.
    const FAsk Asks[] = {{"Regular", 12.f, 'A', 'V'}, {"Regular", 20.f, 'A', 'V'}, {"Regular", 12.f, 'V', 'A'},
                         {"Bold", 12.f, 'A', 'V'},    {"Regular", 20.f, 'T', 'o'}, {"Bold", 20.f, 'o', 'T'}};
    auto FontOf = [](const FAsk& Ask)
    {
        FSlateFontInfo Font;
        Font.TypefaceFontName = FName(Ask.Typeface);
        return Font;
    };
    // Holds two values per ask: the advance at 2 * i and the kerning at 2 * i + 1. Alone[0] and
    // Alone[2] are thus the advances of 'A' at 12 and 20 pixels.
    TArray<float> Alone;
    for (const FAsk& Ask : Asks)
    {
        // A new provider for each ask, so no earlier ask can influence the reference values.
        FFreeTypeFontProvider Fresh;
        Alone.Add(Fresh.GetAdvance(FontOf(Ask), Ask.PixelSize, Ask.Left));
        Alone.Add(Fresh.GetKerning(FontOf(Ask), Ask.PixelSize, Ask.Left, Ask.Right));
    }
    EXPECT_NE(Alone[0], Alone[2]) << "a larger size has wider characters";
    FFreeTypeFontProvider Shared;
    for (int32 Round = 0; Round < 2; ++Round)
    {
        for (int32 i = 0; i < static_cast<int32>(std::size(Asks)); ++i)
        {
            const FAsk& Ask = Asks[i];
            EXPECT_EQ(Shared.GetAdvance(FontOf(Ask), Ask.PixelSize, Ask.Left), Alone[2 * i]) << i << " round " << Round;
            EXPECT_EQ(Shared.GetKerning(FontOf(Ask), Ask.PixelSize, Ask.Left, Ask.Right), Alone[2 * i + 1]) << i << " round " << Round;
        }
        // The second round therefore starts after a flush and must still give exactly the same
        // numbers.
        Shared.FlushFontFiles();
    }
}
