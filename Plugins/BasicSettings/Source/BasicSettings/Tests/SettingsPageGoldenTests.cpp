/*
 * Compares a painted settings page with a stored image. The fixture starts a controller on a 320
 * by 180 screen with real fonts; the test fills a page with three options, waits for the screen to
 * settle and checks the pixels against the golden file.
 */
#include "ControllerWorldFixture.h"
#include "SettingsWidgetTestTypes.h"
#include "TessaronGoldenImage.h"

namespace
{
// A gameplay page of three options, painted with the real fonts on a small screen.
class SettingsPageGolden : public FControllerWorldTest
{
protected:
    void SetUp() override
    {
        // The base fixture comes first because it provides the driver, controller and pawn used
        // below.
        FControllerWorldTest::SetUp();
        TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(320, 180));
        Controller->Possess(Pawn);
    }
    void TearDown() override
    {
        // Real fonts are dropped before the base fixture is torn down, so that later tests do not
        // inherit them.
        TessaronTest::ForgetRealFonts();
        FControllerWorldTest::TearDown();
    }
};

TEST_F(SettingsPageGolden, TheGameplayPageMatchesTheGoldenImage)
{
    FString FontError;
    // Without a font file the picture could not match, so the test ends here with the provider's
    // reason.
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;

    USettingsTestPage* Page = CreateWidget<USettingsTestPage>(Controller);
    Page->AddToViewport();
    const TSoftClassPtr<USettingsWidget> Option(USettingsTestOption::StaticClass());
    // The test option joins both texts, so the first row paints as "Day and night: On".
    const TPair<const char*, const char*> Rows[] = {
        {"Day and night", "On"}, {"Tooltip delay", "0.2 s"}, {"Music volume", "80 %"}};
    for (const auto& [Text, Value] : Rows)
    {
        int32 Index = 0;
        Page->CreateChildSettings(Page->Options, Option, "", EQualityOptionType::None, EGameplayOptionType::None,
                                  FText::FromString(Text), Index, FText::FromString(Value));
    }
    const FSlateImagePixels Painted = TessaronTest::PaintSettledScreen();
    // The size is checked first, so a wrong screen is reported as such and not as differing
    // pixels.
    ASSERT_EQ(Painted.SizeX, 320);
    ASSERT_EQ(Painted.SizeY, 180);
    TessaronTest::ExpectMatchesGolden(
        Painted, "Plugins/BasicSettings/Source/BasicSettings/Tests/Golden/SettingsPage.png", "BasicSettings_Golden");
}
} // namespace
