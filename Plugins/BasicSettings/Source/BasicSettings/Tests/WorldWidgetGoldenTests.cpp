/*
 * Paints a small screen holding two world widgets and an arrow, and compares the pixels with a
 * stored image. The fixture shrinks the window and raises the application scale so that layout
 * units remain pixels. The test fills a canvas host first, then adds the arrow's target above it,
 * runs frames until things are placed, and paints last.
 */
#include "Blueprint/InterfaceFrame.h"
#include "Slate/SlateBrush.h"
#include "TessaronGoldenImage.h"
#include "UserInterfaceSettings.h"
#include "WidgetWorldFixture.h"

namespace
{
// A small 480 x 270 viewport at a DPI scale of 1 (through the application scale).
class WorldWidgetGolden : public FWidgetWorldTest
{
protected:
    // The settings live in a default object shared by the whole process, so the old value is kept
    // here and put back in TearDown; otherwise later tests would run at the wrong scale.
    float SavedApplicationScale = 1.f;

    void SetUp() override
    {
        FWidgetWorldTest::SetUp();
        SavedApplicationScale = GetDefault<UUserInterfaceSettings>()->ApplicationScale;
        // A window a quarter of 1920 x 1080 scales by 0.25 on its own, and 0.25 x 4 = 1.
        GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = 4.f;
        FDisplayDevice::Get().SetWindow(FIntPoint(480, 270), EWindowMode::Windowed);
        Driver.AdvanceFrames(1);
    }
    void TearDown() override
    {
        GetMutableDefault<UUserInterfaceSettings>()->ApplicationScale = SavedApplicationScale;
        FWidgetWorldTest::TearDown();
    }
    // Widget has to be a UImage, because the result of the cast is used directly.
    static void Tint(UWidget* Widget, const FLinearColor& Color)
    {
        Cast<UImage>(Widget)->SetBrushTintColor(FSlateColor(Color));
    }
};
} // namespace

TEST_F(WorldWidgetGolden, AWorldWidgetAndAnArrowBesideABox)
{
    UseHostWidgets(UCanvasTestHostWidget::StaticClass());
    // No widget is added here; the call is made so that HostWidget exists for the lines below.
    Controller->AddToHostWidget(nullptr, 0);
    UCanvasTestHostWidget* Host = Cast<UCanvasTestHostWidget>(Controller->HostWidget);
    UImage* Background = Host->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
    Background->SetBrush(FSlateBrush::Solid(FLinearColor(0.05f, 0.08f, 0.12f, 1.f)));
    UCanvasPanelSlot* BackgroundSlot = Host->Canvas->AddChildToCanvas(Background);
    // Anchors from 0 to 1 with zero offsets stretch the background over the whole canvas.
    BackgroundSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
    BackgroundSlot->SetOffsets(FMargin(0.f));

    // One world widget on the ground below the camera, one half faded at the left edge
    // (a world unit is a quarter pixel here).
    const struct
    {
        FVector Where;
        FLinearColor Color;
    } Anchors[] = {{FVector(0, 0, 0), FLinearColor(0.9f, 0.75f, 0.2f, 1.f)}, {FVector(0, -880, 0), FLinearColor(0.3f, 0.8f, 0.4f, 1.f)}};
    for (const auto& Anchor : Anchors)
    {
        UWorldTestWidget* Widget = MakeWidget<UWorldTestWidget>();
        Controller->KeepObjectsInMemory.Add(Widget);
        // The second anchor lies 880 units left, which is 220 pixels, so its pivot is at 240 - 220
        // = 20. In a left zone of 40 pixels that gives 20 / 40, half opacity.
        Widget->FadeScreenBounds = FMargin(40.f, 0.f, 0.f, 0.f);
        Tint(Widget->GetRootWidget(), Anchor.Color);
        Controller->AddToHostWidget(Widget, 1);
        Widget->SetupBaseWidget(Controller, SpawnAnchor(Anchor.Where), FVector(0, 0, 0));
    }

    UArrowTargetsWidget* Targets = MakeWidget<UArrowTargetsWidget>();
    Controller->KeepObjectsInMemory.Add(Targets);
    Targets->AddToViewport(20); // above the screen host widget
    UImage* Box = Targets->AddBox(FVector2D(330, 60), FVector2D(80, 40));
    Tint(Box, FLinearColor(0.5f, 0.6f, 0.9f, 1.f));
    // Asserted, since the next line takes the last entry of ArrowWidgets.
    ASSERT_TRUE(Controller->CreateArrowWidget(UArrowTestWidget::StaticClass(), FAutoText(), FAutoText(), EArrowWidgetSetting::AllowBoth,
                                              NAME_None, Box, FVector2D(0.f, 0.f), false));
    UArrowTestWidget* Arrow = Cast<UArrowTestWidget>(Controller->ArrowWidgets.Last().Get());
    Tint(Arrow->GetRootWidget(), FLinearColor(0.95f, 0.45f, 0.15f, 1.f));

    for (int32 Frame = 0; Frame < 4; ++Frame)
    {
        EngineFrame();
    }
    // Checked before painting, so an arrow on the wrong side is reported as that and not just as
    // differing pixels.
    ASSERT_EQ(Arrow->ArrowPosition, EArrowWidgetPosition::Up);
    const FSlateImagePixels Painted = FInterfaceFrame::PaintScreen();
    ASSERT_EQ(Painted.SizeX, 480);
    ASSERT_EQ(Painted.SizeY, 270);
    TessaronTest::ExpectMatchesGolden(Painted, "Plugins/BasicSettings/Source/BasicSettings/Tests/Golden/WorldWidgetAndArrow.png",
                                      "BasicSettings_WorldWidgetGolden");
}
