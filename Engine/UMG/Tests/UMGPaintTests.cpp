/*
 * Paints whole screens on a 320 x 180 viewport and checks the resulting pixels. One test compares
 * a mixed screen of text, images and rich text with a stored golden image, one samples a pixel of
 * each material image, and one receives the frame through a screenshot request. The golden and
 * screenshot tests share the screen from BuildTestScreen, and the material test shares its quarter
 * texture. Widgets are put in the tree and added to the viewport before anything is painted.
 * Changes to the shared screen therefore also change what the golden image must show.
 */
#include "UMGTestUtils.h"

#include "TessaronGoldenImage.h"

#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
#include "Components/TextBlock.h"
#include "MaterialInterface.h"
#include "ScreenshotRequest.h"
#include "Texture.h"

#include <iterator>

using namespace UMGTest;

namespace
{
const char* const GoldenPath = "Engine/UMG/Tests/Golden/TestScreen.png";

// A 4 x 4 texture of four coloured quarters (red, green / blue, white).
UTexture2D* MakeQuarterTexture()
{
    UTexture2D* Texture = UTexture2D::CreateTransient(4, 4, PF_B8G8R8A8);
    // The pointer may be used only until Unlock, so all pixels are written in between.
    uint8* Bytes = static_cast<uint8*>(Texture->PlatformData->Mips[0].BulkData.Lock(LOCK_READ_WRITE));
    for (int32 Y = 0; Y < 4; ++Y)
    {
        for (int32 X = 0; X < 4; ++X)
        {
            // Rows 0 and 1 are the top half and columns 0 and 1 the left half: X = 3, Y = 0 is
            // green, and X = 0, Y = 3 is blue.
            const FColor C = Y < 2 ? (X < 2 ? FColor(220, 40, 40) : FColor(40, 200, 60)) : (X < 2 ? FColor(50, 70, 230) : FColor(250, 250, 250));
            // Four bytes a pixel and four pixels a row, without padding: X = 3, Y = 2 starts at
            // byte (2 * 4 + 3) * 4 = 44.
            uint8* P = Bytes + (Y * 4 + X) * 4;
            // PF_B8G8R8A8 stores blue first, so the channels are written in that order and not as
            // red, green, blue.
            P[0] = C.B;
            P[1] = C.G;
            P[2] = C.R;
            P[3] = 255;
        }
    }
    Texture->PlatformData->Mips[0].BulkData.Unlock();
    return Texture;
}

// The interface with the real fonts, on a small viewport at a DPI scale of 1.
class UMGPaint : public FInterfaceFixture
{
protected:
    void SetUp() override
    {
        FInterfaceFixture::SetUp();
        // The size checks and the positions in BuildTestScreen rely on these 320 x 180 pixels.
        TessaronTest::UseRealFontsOnScreen(Driver, FIntPoint(320, 180));
    }

    // A canvas with a text block, a textured image (and its mirror image) and a rich-text
    // block with an inline image.
    UUserWidget* BuildTestScreen()
    {
        UTestLayoutWidget* Screen = Make<UTestLayoutWidget>("TestScreen");
        UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
        Screen->WidgetTree->RootWidget = Canvas;

        // Canvas children with equal Z order are drawn in the order they are added, so the
        // background has to come first or it would cover the rest.
        UImage* Background = Screen->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        Background->SetBrush(FSlateBrush::Solid(FLinearColor(0.05f, 0.08f, 0.12f, 1.f)));
        UCanvasPanelSlot* BackgroundSlot = Canvas->AddChildToCanvas(Background);
        // Anchors from 0 to 1 stretch the image over the canvas. The offsets are then distances
        // from its edges, so a margin of 0 fills the screen.
        BackgroundSlot->SetAnchors(FAnchors(0.f, 0.f, 1.f, 1.f));
        BackgroundSlot->SetOffsets(FMargin(0.f));

        UTextBlock* Title = Screen->WidgetTree->ConstructWidget<UTextBlock>(UTextBlock::StaticClass());
        Title->SetText(FText::FromString("Tessaron"));
        FSlateFontInfo TitleFont;
        TitleFont.Size = 18;
        TitleFont.TypefaceFontName = "Bold";
        Title->SetFont(TitleFont);
        Title->SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 0.8f, 0.3f, 1.f)));
        Canvas->AddChildToCanvas(Title)->SetAutoSize(true);
        // The slot exists only once the title has been added to the canvas, so this line must
        // follow the one above.
        Cast<UCanvasPanelSlot>(Title->Slot)->SetPosition(FVector2D(12.f, 8.f));

        UTexture2D* Texture = MakeQuarterTexture();
        UImage* Picture = Screen->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        Picture->SetBrushFromTexture(Texture);
        // The size is set after the texture so that it is the one that holds. The 4 x 4 texture is
        // drawn at 48 x 48, which makes each quarter 24 units wide.
        Picture->SetBrushSize(FVector2D(48.f, 48.f));
        UCanvasPanelSlot* PictureSlot = Canvas->AddChildToCanvas(Picture);
        PictureSlot->SetAutoSize(true);
        PictureSlot->SetPosition(FVector2D(12.f, 52.f));

        UImage* Mirrored = Screen->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        // Takes over the texture and size set above, so Picture must be finished before this line.
        Mirrored->SetBrush(Picture->Brush);
        // A negative X scale swaps left and right, which puts the green and white quarters on the
        // left. It is a render transform, so the layout still sees a 48 x 48 image.
        Mirrored->SetRenderScale(FVector2D(-1.f, 1.f));
        Mirrored->SetRenderOpacity(0.6f);
        UCanvasPanelSlot* MirroredSlot = Canvas->AddChildToCanvas(Mirrored);
        MirroredSlot->SetAutoSize(true);
        // Picture ends at 52 + 48 = 100, so this leaves a gap of 12 units below it.
        MirroredSlot->SetPosition(FVector2D(12.f, 112.f));

        URichTextBlock* Rich = Screen->WidgetTree->ConstructWidget<URichTextBlock>(URichTextBlock::StaticClass());
        Rich->DecoratorClasses = {UTestImageDecorator::StaticClass(), UTestBigTextDecorator::StaticClass()};
        FTextBlockStyle Style = FTextBlockStyle::GetDefault();
        Style.Font.Size = 11;
        Style.ColorAndOpacity = FSlateColor(FLinearColor(0.9f, 0.9f, 0.9f, 1.f));
        Rich->SetDefaultTextStyle(Style);
        Rich->SetAutoWrapText(true);
        // The first image gives its own width and height and the second gives none, so both ways
        // of sizing an inline image are painted.
        Rich->SetText(FText::FromString("Gold <img src=\"red\" width=\"14\" height=\"14\"/> and <b>iron</> for the keep, "
                                        "<img src=\"green\"/> grain for the winter."));
        UCanvasPanelSlot* RichSlot = Canvas->AddChildToCanvas(Rich);
        RichSlot->SetPosition(FVector2D(80.f, 52.f));
        // This slot is not auto-sized, so its width of 228 is what the text wraps at. It ends at
        // 80 + 228 = 308, 12 units from the right edge.
        RichSlot->SetSize(FVector2D(228.f, 110.f));
        return Screen;
    }
};

TEST_F(UMGPaint, TheTestScreenMatchesTheGoldenImage)
{
    FString FontError;
    // Checked first so that a missing font is reported as such and not as a golden image mismatch.
    ASSERT_FALSE(FFreeTypeFontProvider::FindDefaultFontFile(NAME_None, &FontError).IsEmpty()) << *FontError;

    UUserWidget* Screen = BuildTestScreen();
    Screen->AddToViewport();
    // The first paint measures the wrapped text at its width; the second shows it.
    const FSlateImagePixels Painted = TessaronTest::PaintSettledScreen();
    ASSERT_EQ(Painted.SizeX, 320);
    ASSERT_EQ(Painted.SizeY, 180);

    TessaronTest::ExpectMatchesGolden(Painted, GoldenPath, "UMG_Paint");
}

// A material image draws the texture of its "Texture" parameter, else that of the first texture
// parameter its base declares, as an instance sets it; without a texture it draws none.
TEST_F(UMGPaint, MaterialImagesDrawTheTextureTheirParametersHold)
{
    UTexture2D* Texture = MakeQuarterTexture();
    auto* Named = NewObject<UMaterial>();
    Named->TextureParameters.Add({"Texture", Texture});
    auto* PortraitBase = NewObject<UMaterial>();
    PortraitBase->TextureParameters.Add({"BaseTexture", nullptr});
    // Mask holds a texture on purpose. If the search went on past the empty first parameter, the
    // "unset" case below would draw this one and fail.
    PortraitBase->TextureParameters.Add({"Mask", Texture});
    UMaterialInstanceDynamic* Portrait = UMaterialInstanceDynamic::Create(PortraitBase, Named);
    // Set on this instance only. The base keeps its null, which the second instance of the same
    // base then shows.
    Portrait->SetTextureParameterValue("BaseTexture", Texture);
    UMaterialInstanceDynamic* NotDrawnYet = UMaterialInstanceDynamic::Create(PortraitBase, Named);
    struct FCase
    {
        const char* What;
        UMaterialInterface* Material;
        bool Drawn;
    };
    const FCase Cases[] = {
        {"named parameter", Named, true},
        {"first declared parameter, set on the instance", Portrait, true},
        {"first declared parameter unset", NotDrawnYet, false},
        {"no texture parameter", NewObject<UMaterial>(), false},
    };
    UTestLayoutWidget* Screen = Make<UTestLayoutWidget>("MaterialScreen");
    UCanvasPanel* Canvas = Screen->WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
    Screen->WidgetTree->RootWidget = Canvas;
    for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
    {
        UImage* Picture = Screen->WidgetTree->ConstructWidget<UImage>(UImage::StaticClass());
        Picture->SetBrushFromMaterial(Cases[Index].Material);
        Picture->SetBrushSize(FVector2D(40.f, 40.f));
        UCanvasPanelSlot* Slot = Canvas->AddChildToCanvas(Picture);
        Slot->SetAutoSize(true);
        // The images are 40 wide and 50 apart, at x = 10, 60, 110 and 160, so they never overlap.
        Slot->SetPosition(FVector2D(10.f + 50.f * Index, 10.f));
    }
    Screen->AddToViewport();
    const FSlateImagePixels Painted = TessaronTest::PaintSettledScreen();
    for (int32 Index = 0; Index < int32(std::size(Cases)); ++Index)
    {
        // Five pixels in from the image's top left corner, well inside its 20 x 20 red quarter. At
        // a DPI scale of 1, layout units and pixels are the same.
        const FColor TopLeft = Painted.At(15 + 50 * Index, 15);
        // Comparing the match itself with Drawn lets one line check both the images that must show
        // red and those that must not.
        EXPECT_EQ(TopLeft == FColor(220, 40, 40), Cases[Index].Drawn) << Cases[Index].What;
    }
}

TEST_F(UMGPaint, TheScreenshotRequestReceivesThePaintedFrame)
{
    // Requests and handlers are reached through static calls and are not tied to a fixture, so the
    // test resets them before it starts and again when it ends.
    FScreenshotRequest::Reset();
    UUserWidget* Screen = BuildTestScreen();
    Screen->AddToViewport();
    int32 Width = 0;
    int32 Height = 0;
    FColor Corner;
    // The handler holds references to this test's locals, so it must not be called after the test
    // has returned. If it never runs, Width and Height stay 0 and the checks below fail.
    FScreenshotRequest::AddCapturedHandler([&](int32 SizeX, int32 SizeY, const TArray<FColor>& Pixels) {
        Width = SizeX;
        Height = SizeY;
        // The last pixel of the frame, at index 320 * 180 - 1 = 57599.
        Corner = Pixels[SizeX * SizeY - 1];
    });
    FScreenshotRequest::RequestScreenshot(true);
    // One tick has to paint the frame, hand it to the handler and clear the request, since the
    // checks follow directly.
    FInterfaceFrame::Tick(0.f);
    EXPECT_FALSE(FScreenshotRequest::IsScreenshotRequested());
    EXPECT_EQ(Width, 320);
    EXPECT_EQ(Height, 180);
    // The background image fills the screen: its colour, not the black of an empty frame.
    EXPECT_NE(Corner, FColor(0, 0, 0, 255));
    FScreenshotRequest::Reset();
}
} // namespace
