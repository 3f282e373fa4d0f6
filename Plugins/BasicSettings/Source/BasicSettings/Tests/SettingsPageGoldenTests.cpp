#include "ControllerWorldFixture.h"
#include "Slate/FontServices.h"
#include "Slate/SlateApplication.h"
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
        FControllerWorldTest::SetUp();
        FSlateFontServices::Get().SetProvider(MakeShared<FFreeTypeFontProvider>());
        FDisplayDevice::Get().SetWindow(FIntPoint(320, 180), EWindowMode::Windowed);
        Driver.AdvanceFrames(1);
        FSlateApplication::Get().GetWindow()->SetDPIScale(1.f);
        Controller->Possess(Pawn);
    }
    void TearDown() override
    {
        FSlateFontServices::Get().SetProvider(nullptr);
        FControllerWorldTest::TearDown();
    }
};

TEST_F(SettingsPageGolden, TheGameplayPageMatchesTheGoldenImage)
{
    FString FontError;
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;

    USettingsTestPage* Page = CreateWidget<USettingsTestPage>(Controller);
    Page->AddToViewport();
    const TSoftClassPtr<USettingsWidget> Option(USettingsTestOption::StaticClass());
    const TPair<const char*, const char*> Rows[] = {
        {"Day and night", "On"}, {"Tooltip delay", "0.2 s"}, {"Music volume", "80 %"}};
    for (const auto& [Text, Value] : Rows)
    {
        int32 Index = 0;
        Page->CreateChildSettings(Page->Options, Option, "", EQualityOptionType::None, EGameplayOptionType::None,
                                  FText::FromString(Text), Index, FText::FromString(Value));
    }
    FInterfaceFrame::PaintScreen();
    const FSlateImagePixels Painted = FInterfaceFrame::PaintScreen();
    ASSERT_EQ(Painted.SizeX, 320);
    ASSERT_EQ(Painted.SizeY, 180);
    TessaronTest::ExpectMatchesGolden(
        Painted, "Plugins/BasicSettings/Source/BasicSettings/Tests/Golden/SettingsPage.png", "BasicSettings_Golden");
}
} // namespace
