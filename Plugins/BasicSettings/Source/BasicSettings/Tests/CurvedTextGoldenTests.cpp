/*
 * Draws one arc of text and one flat two-line text with a software painter and compares the
 * picture with a stored golden image. The fixture supplies the world, the painter walks it from a
 * fixed camera, and ToSlatePixels hands the result to the comparison.
 */
#include "CameraTypes.h"
#include "CurvedTextFixture.h"
#include "Fonts/OfflineFontBuilder.h"
#include "MeshPainter.h"
#include "TessaronGoldenImage.h"

namespace
{
const char* const GoldenPath = "Plugins/BasicSettings/Source/BasicSettings/Tests/Golden/CurvedText.png";

class CurvedTextGolden : public FCurvedTextWorldTest
{
};

// The painter's image as the golden-image helpers take it.
FSlateImagePixels ToSlatePixels(const FPixelImage& Image)
{
    FSlateImagePixels Out;
    Out.SizeX = Image.SizeX;
    Out.SizeY = Image.SizeY;
    Out.Pixels = Image.Pixels;
    return Out;
}
} // namespace

TEST_F(CurvedTextGolden, AnArcOfTextAndAFlatLineInTheDefaultFont)
{
    // Asserted first, because without the font the comparison would fail for an unrelated reason.
    ASSERT_NE(FOfflineFontBuilder::GetDefaultTextFont(), nullptr) << "the default font is not installed";

    // Read from +X: the arc's end (+Y) is on the left, where the text starts.
    ACurvedTextRenderActor* Arc = SpawnText("Tessaron", {FVector(0, -200, 0), FVector(0, 0, 90), FVector(0, 200, 0)},
                                            FVector(0, 0, 10));
    Arc->TextRender->SetWorldSize(48.f);
    Arc->TextRender->SetHorizontalAlignment(EHTA_Center);
    Arc->TextRender->SetTextRenderColor(FColor(250, 210, 90, 255));

    ACurvedTextRenderActor* Flat = SpawnText("Curved text\nflat line", {}, FVector(0, 120, -60));
    Flat->TextRender->SetWorldSize(32.f);
    Flat->TextRender->SetTextRenderColor(FColor(140, 200, 255, 255));

    // Yaw 180 from X = 420 looks back along -X, so text running towards -Y reads left to right.
    FMinimalViewInfo View;
    View.Location = FVector(420, 0, 20);
    View.Rotation = FRotator(0, 180, 0);
    View.FOV = 90.f;
    FMeshPainter Painter(FViewProjection(View, FIntPoint(480, 270)), FColor(20, 26, 36, 255));
    Painter.DrawWorld(World);
    // A nearly empty picture fails here, apart from the comparison.
    EXPECT_GT(Painter.GetPixelsWritten(), 1000);

    TessaronTest::ExpectMatchesGolden(ToSlatePixels(Painter.GetImage()), GoldenPath, "CurvedText_Golden");
}
