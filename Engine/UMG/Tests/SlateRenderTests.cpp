/*
 * Checks the software renderer pixel by pixel. Most tests fill the fixture's own element list with
 * boxes, lines or text, render it over opaque black and compare single pixels just inside and just
 * outside an expected edge. Textures come from a resolver that the fixture installs for each test
 * and removes afterwards. The last test instead records a real widget tree through the application
 * and renders that list, so it covers the whole path from widget to image.
 */
#include "SlateTestUtils.h"

#include "Slate/SBox.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SImage.h"
#include "Slate/SoftwareRenderer.h"

using namespace SlateTest;

namespace
{
// A stand-in resource handle: the renderer only passes it to the resolver.
UObject* FakeTexture()
{
    // The address of a static is the same on each call and shared with no other object, which is
    // all a handle needs that is compared but not dereferenced here.
    static int32 Tag = 0;
    return reinterpret_cast<UObject*>(&Tag);
}

class SlateRender : public FSlateFixture
{
protected:
    void SetUp() override
    {
        FSlateFixture::SetUp();
        // A 2 x 1 texture: red on the left, blue on the right.
        FSlateSoftwareRenderer::SetResourceResolver([](UObject* Resource, FSlateImagePixels& Out) {
            // Only the fake handle resolves; false reports that there are no pixels for it.
            if (Resource != FakeTexture())
            {
                return false;
            }
            // Both pixels start red, then the second is overwritten with blue.
            Out.Init(2, 1, FColor(255, 0, 0, 255));
            Out.Pixels[1] = FColor(0, 0, 255, 255);
            return true;
        });
    }
    void TearDown() override
    {
        // The resolver is set on the class and not on an object, so it would otherwise stay in
        // place for later tests.
        FSlateSoftwareRenderer::SetResourceResolver(nullptr);
        FSlateFixture::TearDown();
    }

    // Renders what the test has put into Elements so far. The default size matches the 100 x 100
    // area that the tests pass to Reset.
    FSlateImagePixels Paint(int32 W = 100, int32 H = 100)
    {
        FSlateImagePixels Image;
        FSlateSoftwareRenderer::Render(Elements, W, H, Image, FColor(0, 0, 0, 255));
        return Image;
    }

    // T alone maps the box to pixels, as the geometry's own scale is fixed at 1. Size is in the
    // space before T, so a mirroring T needs no negative size.
    void Box(const FSlateRenderTransform& T, const FVector2D& Size, const FSlateBrush& Brush, const FLinearColor& Tint,
             int32 Layer = 0, ESlateDrawEffect Effect = ESlateDrawEffect::None)
    {
        FSlateDrawElement::MakeBox(Elements, Layer, FPaintGeometry(T, Size, 1.f), &Brush, Effect, Tint);
    }

    // GoogleTest makes a new fixture for each test, so no elements carry over. Tests that use this
    // list call Reset with the drawing area before adding to it.
    FSlateWindowElementList Elements{true};
};

TEST_F(SlateRender, SolidBoxesFillTheirPixelsWithTheTint)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    Box(FSlateRenderTransform::MakeTranslation(FVector2D(10, 10)), FVector2D(20, 10), FSlateBrush(), FLinearColor::Red);
    const FSlateImagePixels Image = Paint();
    // The box covers 10..30 by 10..20 with the far edges excluded, so 29 and 19 are the last
    // filled pixels and 30 and 20 are background.
    EXPECT_EQ(Image.At(10, 10), FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.At(29, 19), FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.At(30, 10), FColor(0, 0, 0, 255));
    EXPECT_EQ(Image.At(10, 20), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, OpacityBlendsOverWhatIsBelow)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    Box(FSlateRenderTransform(), FVector2D(10, 10), FSlateBrush(), FLinearColor(1, 1, 1, 0.5f));
    // Half of 255 over black is 127.5, rounded to 128. The blend works on the stored values; half
    // in linear light would come out as a lighter grey. The image itself stays opaque.
    EXPECT_EQ(Paint().At(5, 5), FColor(128, 128, 128, 255));
}

TEST_F(SlateRender, HigherLayersDrawOverLowerOnesWhateverTheOrderAdded)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    // The higher layer is added first, so drawing in the order of adding would leave red on top.
    Box(FSlateRenderTransform(), FVector2D(10, 10), FSlateBrush(), FLinearColor::Green, 2);
    Box(FSlateRenderTransform(), FVector2D(10, 10), FSlateBrush(), FLinearColor::Red, 1);
    EXPECT_EQ(Paint().At(5, 5), FColor(0, 255, 0, 255));
}

TEST_F(SlateRender, ClipRectanglesCutElements)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    Elements.PushClip(FSlateRect(0, 0, 5, 100));
    Box(FSlateRenderTransform(), FVector2D(10, 10), FSlateBrush(), FLinearColor::Red);
    // The clip is popped before anything is painted, so the element has to keep the clip that was
    // in force when it was made. Column 4 is the last one inside it.
    Elements.PopClip();
    const FSlateImagePixels Image = Paint();
    EXPECT_EQ(Image.At(4, 4), FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.At(5, 4), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, TexturesAreTintedAndMirroredByTheTransform)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    FSlateBrush Brush;
    Brush.SetResourceObject(FakeTexture());
    // The two texels stretch to 10 pixels each. The checks stay near the outer ends, away from the
    // seam between red and blue.
    Box(FSlateRenderTransform::MakeTranslation(FVector2D(0, 0)), FVector2D(20, 10), Brush, FLinearColor::White);
    // Mirrored: x' = 60 - x.
    Box(FSlateRenderTransform(-1.f, 0.f, 0.f, 1.f, FVector2D(60, 20)), FVector2D(20, 10), Brush, FLinearColor(1, 1, 1, 1));
    // Tinted green, red times green is black.
    Box(FSlateRenderTransform::MakeTranslation(FVector2D(0, 40)), FVector2D(20, 10), Brush, FLinearColor::Green);
    const FSlateImagePixels Image = Paint();
    EXPECT_EQ(Image.At(1, 5), FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.At(18, 5), FColor(0, 0, 255, 255));
    // Pixel 41 maps back to 60 - 41 = 19, the blue end, and pixel 58 to 2, the red end.
    EXPECT_EQ(Image.At(41, 25), FColor(0, 0, 255, 255));
    EXPECT_EQ(Image.At(58, 25), FColor(255, 0, 0, 255));
    EXPECT_EQ(Image.At(1, 45), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, RotatedBoxesTurnAboutTheirCentre)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    const FSlateBrush Brush;
    // Unrotated, the bar covers 40..60 by 48..52. A quarter turn about its centre makes that
    // 48..52 by 40..60.
    FSlateDrawElement::MakeRotatedBox(Elements, 0, FPaintGeometry(FSlateRenderTransform::MakeTranslation(FVector2D(40, 48)), FVector2D(20, 4), 1.f),
                                      &Brush, ESlateDrawEffect::None, PI / 2.f, nullptr, FLinearColor::White);
    const FSlateImagePixels Image = Paint();
    // A 20 x 4 bar centred on (50, 50), now standing upright.
    EXPECT_EQ(Image.At(50, 42), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(49, 57), FColor(255, 255, 255, 255));
    // Inside the bar before the turn, outside after it, so this pixel tells the two apart.
    EXPECT_EQ(Image.At(44, 50), FColor(0, 0, 0, 255));
    EXPECT_EQ(Image.At(50, 38), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, LinesHaveTheirThickness)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    // A thickness of 4 is shared evenly about y = 50, so the line covers 48..52. It starts at x =
    // 10, which leaves column 5 black.
    FSlateDrawElement::MakeLines(Elements, 0, FPaintGeometry(FSlateRenderTransform(), FVector2D(100, 100), 1.f),
                                 {FVector2D(10, 50), FVector2D(90, 50)}, ESlateDrawEffect::None, FLinearColor::White, true, 4.f);
    const FSlateImagePixels Image = Paint();
    EXPECT_EQ(Image.At(50, 48), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(50, 51), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(50, 53), FColor(0, 0, 0, 255));
    EXPECT_EQ(Image.At(5, 50), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, DisabledElementsAreGreyAndFaded)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    // The tint is white, so the 128 comes from the fade: about half of 255 over black.
    Box(FSlateRenderTransform(), FVector2D(10, 10), FSlateBrush(), FLinearColor::White, 0, ESlateDrawEffect::DisabledEffect);
    EXPECT_EQ(Paint().At(5, 5), FColor(128, 128, 128, 255));
}

TEST_F(SlateRender, TextGlyphsStandOnTheBaseline)
{
    Elements.Reset(FSlateRect(0, 0, 100, 100));
    FSlateFontInfo Font;
    Font.Size = 15;
    FSlateDrawElement::MakeText(Elements, 0, FPaintGeometry(FSlateRenderTransform::MakeTranslation(FVector2D(10, 10)), FVector2D(20, 20), 1.f),
                                "ab", Font, ESlateDrawEffect::None, FLinearColor::White);
    const FSlateImagePixels Image = Paint();
    // Fake glyphs at 20 pixels: 8 x 12 boxes from x + 1, their bottoms on the baseline 16 below the top.
    EXPECT_EQ(Image.At(11, 14), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(18, 25), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(11, 26), FColor(0, 0, 0, 255));
    EXPECT_EQ(Image.At(11, 13), FColor(0, 0, 0, 255));
    // The second glyph starts one advance of 10 later, at 10 + 10 + 1 = 21. Column 19 is the gap
    // after the first, which ends at 18.
    EXPECT_EQ(Image.At(21, 20), FColor(255, 255, 255, 255));
    EXPECT_EQ(Image.At(19, 20), FColor(0, 0, 0, 255));
}

TEST_F(SlateRender, APaintedWidgetTreeReachesTheImage)
{
    TSharedRef<SImage> Image = SNew(SImage);
    // The image is handed the brush's address, so the brush is static and stays valid for as long
    // as the widget lives.
    static const FSlateBrush Blue = FSlateBrush::Solid(FLinearColor::Blue);
    Image->SetImage(&Blue);
    Image->SetRenderOpacity(0.f);
    TSharedRef<SConstraintCanvas> Canvas = SNew(SConstraintCanvas);
    Canvas->AddSlot().Offset(FMargin(10, 10, 20, 20))[Image];
    // The second argument asks the frame to record draw elements, which the renderer then reads
    // from the application.
    Show(Canvas, true);
    FSlateImagePixels Pixels;
    FSlateSoftwareRenderer::Render(App().GetDrawElements(), 800, 600, Pixels);
    EXPECT_EQ(Pixels.At(15, 15), FColor(0, 0, 0, 255));
    Image->SetRenderOpacity(1.f);
    // A changed opacity reaches the element list only when another frame is recorded.
    App().Tick(0.f, true);
    FSlateSoftwareRenderer::Render(App().GetDrawElements(), 800, 600, Pixels);
    EXPECT_EQ(Pixels.At(15, 15), FColor(0, 0, 255, 255));
    // The image covers 10..30, so 31 is just past its right edge.
    EXPECT_EQ(Pixels.At(31, 15), FColor(0, 0, 0, 255));
}
} // namespace
