/*
 * Checks the software drawing of canvas tiles into a pixel image, by drawing small tiles and
 * comparing single pixels. Each test fills a target, describes a tile by position, size and blend
 * mode, and passes both to DrawTile with an optional source texture. Pixels lie row by row, so the
 * tests index them as Y * width + X. Drawing changes the target in place, so later calls in a test
 * build on earlier ones.
 */
#include "CanvasDraw.h"

#include <gtest/gtest.h>

namespace
{
FPixelImage Image(int32 X, int32 Y, FColor Fill)
{
    FPixelImage Result;
    Result.Init(X, Y, Fill);
    return Result;
}

// Fields not set here, such as the rotation, keep their FCanvasTile defaults; a test that needs
// them changes the returned tile.
FCanvasTile Tile(float X, float Y, float W, float H, EBlendMode Mode = BLEND_Translucent)
{
    FCanvasTile Result;
    Result.ScreenPosition = FVector2D(X, Y);
    Result.ScreenSize = FVector2D(W, H);
    Result.BlendMode = Mode;
    return Result;
}
} // namespace

TEST(MediaCanvasDraw, DrawsATextureOneToOneAtItsPosition)
{
    FPixelImage Target = Image(6, 4, FColor(0, 0, 0, 255));
    FPixelImage Source;
    Source.SizeX = 2;
    Source.SizeY = 2;
    Source.Pixels = {FColor(255, 0, 0), FColor(0, 255, 0), FColor(0, 0, 255), FColor(255, 255, 255)};
    FCanvasDraw::DrawTile(Target, &Source, Tile(3, 1, 2, 2));
    EXPECT_EQ(Target.Pixels[1 * 6 + 3], FColor(255, 0, 0));
    EXPECT_EQ(Target.Pixels[1 * 6 + 4], FColor(0, 255, 0));
    EXPECT_EQ(Target.Pixels[2 * 6 + 3], FColor(0, 0, 255));
    EXPECT_EQ(Target.Pixels[2 * 6 + 4], FColor(255, 255, 255));
    EXPECT_EQ(Target.Pixels[1 * 6 + 2], FColor(0, 0, 0, 255));
    EXPECT_EQ(Target.Pixels[3 * 6 + 3], FColor(0, 0, 0, 255));
}

TEST(MediaCanvasDraw, TranslucentTilesBlendByAlphaAndLaterTilesCoverEarlierOnes)
{
    FPixelImage Target = Image(2, 1, FColor(0, 0, 0, 255));
    const FPixelImage Half = Image(1, 1, FColor(255, 255, 255, 128));
    const FPixelImage Red = Image(1, 1, FColor(255, 0, 0, 255));
    // White at alpha 128 over black gives 255 * 128 / 255 = 128 in the colours, while the opaque
    // target keeps alpha 255.
    FCanvasDraw::DrawTile(Target, &Half, Tile(0, 0, 2, 1));
    EXPECT_EQ(Target.Pixels[0], FColor(128, 128, 128, 255));
    FCanvasDraw::DrawTile(Target, &Red, Tile(1, 0, 1, 1));
    EXPECT_EQ(Target.Pixels[1], FColor(255, 0, 0, 255));
    EXPECT_EQ(Target.Pixels[0], FColor(128, 128, 128, 255));

    FPixelImage Clear = Image(1, 1, FColor(0, 0, 0, 0));
    // Over a fully clear target the alpha is built up from nothing, so it becomes the tile's own
    // 128.
    FCanvasDraw::DrawTile(Clear, &Half, Tile(0, 0, 1, 1));
    EXPECT_EQ(Clear.Pixels[0].A, 128);
}

TEST(MediaCanvasDraw, MissingTexturesDrawWhiteAndEmptyTilesNothing)
{
    FPixelImage Target = Image(4, 4, FColor(0, 0, 0, 255));
    FCanvasDraw::DrawTile(Target, nullptr, Tile(1, 1, 2, 1));
    EXPECT_EQ(Target.Pixels[1 * 4 + 1], FColor(255, 255, 255, 255));
    EXPECT_EQ(Target.Pixels[1 * 4 + 2], FColor(255, 255, 255, 255));
    EXPECT_EQ(Target.Pixels[2 * 4 + 1], FColor(0, 0, 0, 255));

    const FPixelImage Before = Target;
    const FPixelImage Red = Image(1, 1, FColor(255, 0, 0));
    // A zero width, a negative height and a position outside the target must leave every pixel as
    // it was.
    FCanvasDraw::DrawTile(Target, &Red, Tile(0, 0, 0, 3));
    FCanvasDraw::DrawTile(Target, &Red, Tile(0, 0, 3, -1));
    FCanvasDraw::DrawTile(Target, &Red, Tile(10, 10, 3, 3)); // off the target
    EXPECT_EQ(Target.Pixels, Before.Pixels);
    // The tile spans -1 to 1 on both axes, so just the pixel at (0, 0) is left after clipping.
    FCanvasDraw::DrawTile(Target, &Red, Tile(-1, -1, 2, 2)); // clipped
    EXPECT_EQ(Target.Pixels[0], FColor(255, 0, 0));
}

TEST(MediaCanvasDraw, ScaledRotatedAndBlendModes)
{
    // A 1-pixel texture stretched over 4 x 2 pixels fills them.
    FPixelImage Target = Image(4, 4, FColor(0, 0, 0, 255));
    const FPixelImage Blue = Image(1, 1, FColor(0, 0, 255, 255));
    FCanvasDraw::DrawTile(Target, &Blue, Tile(0, 1, 4, 2, BLEND_Opaque));
    EXPECT_EQ(Target.Pixels[1 * 4 + 0], FColor(0, 0, 255));
    EXPECT_EQ(Target.Pixels[2 * 4 + 3], FColor(0, 0, 255));
    EXPECT_EQ(Target.Pixels[0], FColor(0, 0, 0, 255));

    // Turned by 90 degrees about its centre, the 4 x 2 tile covers a 2 x 4 column.
    FPixelImage Turned = Image(4, 4, FColor(0, 0, 0, 255));
    // The tile covers X 0 to 4 and Y 1 to 3 with its centre at (2, 2). After the turn it covers X
    // 1 to 3 and Y 0 to 4, so column 0 stays black.
    FCanvasTile Rotated = Tile(0, 1, 4, 2, BLEND_Opaque);
    Rotated.Rotation = 90.f;
    FCanvasDraw::DrawTile(Turned, &Blue, Rotated);
    EXPECT_EQ(Turned.Pixels[0 * 4 + 1], FColor(0, 0, 255));
    EXPECT_EQ(Turned.Pixels[3 * 4 + 2], FColor(0, 0, 255));
    EXPECT_EQ(Turned.Pixels[1 * 4 + 0], FColor(0, 0, 0, 255));

    FPixelImage Masked = Image(2, 1, FColor(0, 0, 0, 255));
    FPixelImage Mask;
    Mask.SizeX = 2;
    Mask.SizeY = 1;
    Mask.Pixels = {FColor(255, 255, 255, 50), FColor(255, 255, 255, 200)};
    // Masked drawing is all or nothing per pixel: alpha 50 is dropped, while alpha 200 is written
    // as a fully opaque 255.
    FCanvasDraw::DrawTile(Masked, &Mask, Tile(0, 0, 2, 1, BLEND_Masked));
    EXPECT_EQ(Masked.Pixels[0], FColor(0, 0, 0, 255));
    EXPECT_EQ(Masked.Pixels[1], FColor(255, 255, 255, 255));

    FPixelImage Added = Image(1, 1, FColor(100, 0, 0, 255));
    // One pixel covers two texels, so their alphas average to (50 + 200) / 2 = 125. That adds 125
    // to each colour: red goes from 100 to 225, green from 0 to 125.
    FCanvasDraw::DrawTile(Added, &Mask, Tile(0, 0, 1, 1, BLEND_Additive)); // samples both texels
    EXPECT_EQ(Added.Pixels[0].R, 225);
    const FPixelImage Faint = Image(1, 1, FColor(255, 255, 255, 51));
    // Alpha 51 adds 51 more: red would reach 276 and stops at 255, and green becomes 125 + 51 =
    // 176.
    FCanvasDraw::DrawTile(Added, &Faint, Tile(0, 0, 1, 1, BLEND_Additive));
    EXPECT_EQ(Added.Pixels[0].R, 255);
    EXPECT_EQ(Added.Pixels[0].G, 176);
    EXPECT_EQ(Added.Pixels[0].A, 255);
}
