/*
 * Compares a painted screen, drawn with a real font, against a stored image, using the window
 * fixture for everything but the font.
 */
#include "Blueprint/InterfaceFrame.h"
#include "LogWindowFixture.h"
#include "TessaronGoldenImage.h"

namespace
{
class LogWindowGolden : public LogWindow
{
protected:
    TSharedPtr<IFontProvider> MakeFontProvider() const override { return MakeShared<FFreeTypeFontProvider>(); }
};
} // namespace

// Three categories with one unchecked, a filter that keeps most lines, and normal, command,
// warning and error lines, with the scroll bar of a full view.
TEST_F(LogWindowGolden, TheWindowMatchesTheGoldenImage)
{
    FString FontError;
    // Without a font file the test stops here with the reason, instead of failing later on pixels.
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;

    for (int32 Index = 0; Index < 40; ++Index)
    {
        Log("LogTemp", *FString::Printf("map line %d: the caravans moved", Index));
    }
    Log("LogTemp", "map line 40: a warning", ELogVerbosity::Warning);
    Log("LogTemp", "map line 41: an error", ELogVerbosity::Error);
    Log("AI", "map line of an unchecked category");
    Log("LogNet", "map line 42: a line of another category");
    Focus(Window->GetCommandTextBox());
    // The argument contains the words of the later filter, so the echoed command stays visible
    // while its answer, "window command ran", is filtered out.
    Driver->TypeText("Test.Window map line");
    Driver->TapKey(EKeys::Enter);
    // Rows are sorted, so row 0 is AI although LogTemp was logged first.
    CategoryCheckBox(0).ToggleCheckedState();
    Focus(Window->GetSearchBox());
    Driver->TypeText("map line");
    Driver->AdvanceFrames(2);

    FInterfaceFrame::PaintScreen();
    const FSlateImagePixels Painted = FInterfaceFrame::PaintScreen();
    // The fixture sets a window of this size; the check fails early if the painted screen differs.
    ASSERT_EQ(Painted.SizeX, 1920);
    ASSERT_EQ(Painted.SizeY, 1080);
    TessaronTest::ExpectMatchesGolden(Painted, "Plugins/REZ/Source/REZ/Tests/Golden/LogWindow.png", "REZ_Golden");
}
