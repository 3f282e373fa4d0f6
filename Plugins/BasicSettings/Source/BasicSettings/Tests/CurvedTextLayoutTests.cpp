/*
 * Checks the curved text layout without a world: each test fills a snapshot by hand, builds a mesh
 * from it and compares vertices, indices, sections or sample points with numbers worked out from
 * the test font. Snapshot gives flat text, and StraightSpline adds samples to lay it along a line.
 * Build returns the mesh, whose glyphs are four vertices each, and GlyphEdges reduces it to
 * horizontal positions that ExpectEdges compares. Text runs towards -Y, so positions fall as the
 * text advances.
 */
#include "CurvedTextLayout.h"
#include "Fonts/FontAsset.h"
#include "MaterialInterface.h"
#include "TessaronTestFont.h"

#include <gtest/gtest.h>

#include <cmath>

// Glyph layout as a pure function of the snapshot, with the hand-made test font at a scale of
// one texel per unit: A is 4 wide, B 6, the space 3, kerning 1, every cell 10 high.
namespace
{
TArray<uint32> CodePoints(const char* Text)
{
    TArray<uint32> Out;
    for (const char* C = Text; *C; ++C)
    {
        // Through uint8, so a byte above 127 does not become a huge code point where char is
        // signed. Each byte is one code point; UTF-8 sequences are not joined.
        Out.Add(static_cast<uint8>(*C));
    }
    return Out;
}

FCurvedTextSnapshot Snapshot(const char* Text, EHorizTextAligment Align = EHTA_Left)
{
    FCurvedTextSnapshot Out;
    Out.Font = TessaronTest::MakeTestFont();
    Out.Text = CodePoints(Text);
    Out.HorizontalAlignment = Align;
    return Out;
}

// A straight spline from (0, 0, 0) to (0, Length, 0) in Segments equal steps, up along Z.
void StraightSpline(FCurvedTextSnapshot& Out, float Length, int32 Segments = 8)
{
    // One more sample than segments: length 10 in 2 segments gives Y = 0, 5, 10 and lengths 5, 5.
    // The samples are appended, so the snapshot must not hold others yet.
    for (int32 i = 0; i <= Segments; ++i)
    {
        Out.Positions.Add(FVector(0.f, Length * i / Segments, 0.f));
        Out.UpVectors.Add(FVector(0.f, 0.f, 1.f));
    }
    for (int32 i = 0; i < Segments; ++i)
    {
        Out.SegmentLengths.Add(Length / Segments);
    }
    Out.TotalLength = Length;
}

FDynamicMeshData Build(const FCurvedTextSnapshot& In)
{
    FDynamicMeshData Mesh;
    FCurvedTextLayout::BuildMesh(In, Mesh);
    return Mesh;
}

// The Y of each glyph's top-left and top-right corners, in order.
TArray<float> GlyphEdges(const FDynamicMeshData& Mesh)
{
    TArray<float> Out;
    // The vertices of a glyph come as top-left, top-right, bottom-left, bottom-right, so the first
    // two carry its edges.
    for (int32 i = 0; i + 3 < Mesh.Vertices.Num(); i += 4)
    {
        Out.Add(Mesh.Vertices[i].Position.Y);
        Out.Add(Mesh.Vertices[i + 1].Position.Y);
    }
    return Out;
}

void ExpectEdges(const TArray<float>& Actual, const TArray<float>& Expected, const char* Case)
{
    // Guards the indexing below. It leaves only this helper, so the calling test goes on to its
    // next case.
    ASSERT_EQ(Actual.Num(), Expected.Num()) << Case;
    for (int32 i = 0; i < Actual.Num(); ++i)
    {
        EXPECT_NEAR(Actual[i], Expected[i], 1e-3f) << Case << " edge " << i;
    }
}
} // namespace

TEST(CurvedTextLayout, GlyphsRunFromTheSplinesEndTowardsItsStartByAlignment)
{
    // "AB" is 11 wide: A from 0 to 4, then kerning, B from 5 to 11.
    struct FCase
    {
        const char* Name;
        EHorizTextAligment Align;
        float SplineLength;
        TArray<float> Edges;
    };
    // On a spline of 22 the spare length is 11: left starts at 22, centre at 22 - 5.5 = 16.5,
    // right at 22 - 11 = 11. On 5.5 everything is scaled by 5.5 / 11 = 0.5, so A is 2 wide, the
    // kerning 0.5 and B 3, and no spare length is left to align. Flat text starts at 0, 5.5 or 11
    // and may run below zero.
    const FCase Cases[] = {
        {"left on a longer spline", EHTA_Left, 22.f, {22.f, 18.f, 17.f, 11.f}},
        {"centre on a longer spline", EHTA_Center, 22.f, {16.5f, 12.5f, 11.5f, 5.5f}},
        {"right on a longer spline", EHTA_Right, 22.f, {11.f, 7.f, 6.f, 0.f}},
        {"squeezed onto a shorter spline", EHTA_Left, 5.5f, {5.5f, 3.5f, 3.f, 0.f}},
        {"squeezed whatever the alignment", EHTA_Right, 5.5f, {5.5f, 3.5f, 3.f, 0.f}},
        {"flat without a spline, left", EHTA_Left, 0.f, {0.f, -4.f, -5.f, -11.f}},
        {"flat without a spline, centre", EHTA_Center, 0.f, {5.5f, 1.5f, 0.5f, -5.5f}},
        {"flat without a spline, right", EHTA_Right, 0.f, {11.f, 7.f, 6.f, 0.f}},
    };
    for (const FCase& Case : Cases)
    {
        FCurvedTextSnapshot In = Snapshot("AB", Case.Align);
        // Length 0 leaves the snapshot without samples, which selects the flat layout.
        if (Case.SplineLength > 0.f)
        {
            StraightSpline(In, Case.SplineLength);
        }
        ExpectEdges(GlyphEdges(Build(In)), Case.Edges, Case.Name);
    }
}

TEST(CurvedTextLayout, VerticesFollowTheSplinesHeightAndUpVectors)
{
    FCurvedTextSnapshot In = Snapshot("A");
    // A spline 40 long at height 50, its up vector tilted towards -Y.
    StraightSpline(In, 40.f);
    for (FVector& Position : In.Positions)
    {
        Position.Z = 50.f;
    }
    for (FVector& Up : In.UpVectors)
    {
        Up = FVector(0.f, -0.5f, 1.f);
    }
    const FDynamicMeshData Mesh = Build(In);
    ASSERT_EQ(Mesh.Vertices.Num(), 4);
    // Glyph 4 wide and 10 high at the spline's end: c = 5.
    const FVector Expected[4] = {FVector(0, 40 - 0.5f * 4, 50 - 5 + 10), FVector(0, 36 - 0.5f * 4, 50 - 5 + 10),
                                 FVector(0, 40 + 0.5f * 4, 50 - 5 - 10), FVector(0, 36 + 0.5f * 4, 50 - 5 - 10)};
    for (int32 i = 0; i < 4; ++i)
    {
        EXPECT_TRUE(Mesh.Vertices[i].Position.Equals(Expected[i], 1e-3f)) << i << ": " << *Mesh.Vertices[i].Position.ToString();
    }
    // Two triangles: top-left, bottom-right, top-right; top-left, bottom-left, bottom-right.
    EXPECT_EQ(Mesh.Indices, (TArray<uint16>{0, 3, 1, 0, 2, 3}));
    for (const FDynamicMeshVertex& Vertex : Mesh.Vertices)
    {
        // The tangents stay on the axes although the up vector is tilted: X along the reading
        // direction, Z towards the reader.
        EXPECT_EQ(Vertex.TangentX, FVector(0, -1, 0));
        EXPECT_EQ(Vertex.TangentZ, FVector(1, 0, 0));
        EXPECT_EQ(Vertex.TangentZSign, 127);
        EXPECT_EQ(Vertex.Color, FColor(255, 255, 255, 255));
        // Every texture channel must repeat the first one.
        for (const FVector2D& Coordinate : Vertex.TextureCoordinate)
        {
            EXPECT_EQ(Coordinate, Vertex.TextureCoordinate[0]);
        }
    }
    // The bottom-right corner of A's cell, texel (4, 10) on a page of 32 by 16.
    EXPECT_EQ(Mesh.Vertices[3].TextureCoordinate[0], FVector2D(4.f / 32.f, 10.f / 16.f));
}

TEST(CurvedTextLayout, AdvancesAddKerningAndSpacingOnlyBeforeCharactersThatAreNotWhiteSpace)
{
    struct FCase
    {
        const char* Name;
        const char* Text;
        float HorizSpacing;
        TArray<float> Edges;
    };
    // Kerning and spacing are added after a glyph when the next character is not white space. With
    // spacing 2, B starts at 4 + 1 + 2 = 7. In "A B" the space starts right at 4 and ends at 7,
    // then kerning puts B at 8. In "AZQxA" the first A still gets its kerning because Z follows;
    // Z, Q and x add nothing, so the last A starts at 5.
    const FCase Cases[] = {
        {"spacing added to the kerning", "AB", 2.f, {0.f, -4.f, -7.f, -13.f}},
        {"none after a glyph before a space", "A B", 0.f, {0.f, -4.f, -4.f, -7.f, -8.f, -14.f}},
        {"remapped lower case", "aB", 0.f, {0.f, -4.f, -5.f, -11.f}},
        {"missing glyphs skipped, their kerning kept", "AZQxA", 0.f, {0.f, -4.f, -5.f, -9.f}},
    };
    for (const FCase& Case : Cases)
    {
        FCurvedTextSnapshot In = Snapshot(Case.Text);
        In.HorizSpacingAdjust = Case.HorizSpacing;
        ExpectEdges(GlyphEdges(Build(In)), Case.Edges, Case.Name);
    }
    // The remapped character is cut from the same cell.
    FDynamicMeshData Lower = Build(Snapshot("a"));
    FDynamicMeshData Upper = Build(Snapshot("A"));
    EXPECT_EQ(Lower.Vertices[3].TextureCoordinate[0], Upper.Vertices[3].TextureCoordinate[0]);
}

TEST(CurvedTextLayout, LinesBreakAtLineFeedsAndTagsAndStackByTheirHeight)
{
    struct FCase
    {
        const char* Name;
        const char* Text;
        float VertSpacing;
        // The top of the last glyph (flat: -Z of its top-left corner).
        float LastTop;
        int32 Glyphs;
    };
    // Each line is 10 high, so the second starts at 10, or at 13 with 3 of extra spacing. In
    // "A<b>B" the characters of the tag have no glyph in the font, which leaves two quads on the
    // first line. C sits 2 below the top of its line.
    const FCase Cases[] = {
        {"line feed", "A\nB", 0.f, 10.f, 2},
        {"line-break tag", "A<br>B", 0.f, 10.f, 2},
        {"empty line counts a line", "A\n\nB", 0.f, 20.f, 2},
        {"vertical spacing", "A\nB", 3.f, 13.f, 2},
        {"a broken tag is text", "A<b>B", 0.f, 0.f, 2},
        {"a lowered glyph", "C", 0.f, 2.f, 1},
    };
    for (const FCase& Case : Cases)
    {
        FCurvedTextSnapshot In = Snapshot(Case.Text);
        In.VertSpacingAdjust = Case.VertSpacing;
        const FDynamicMeshData Mesh = Build(In);
        ASSERT_EQ(Mesh.Vertices.Num(), Case.Glyphs * 4) << Case.Name;
        // Last(3) is the fourth vertex from the end, the top-left corner of the last glyph.
        EXPECT_NEAR(-Mesh.Vertices.Last(3).Position.Z, Case.LastTop, 1e-4f) << Case.Name;
    }
    // A line feed at the end opens one more, empty line: "A", "B" and "".
    EXPECT_EQ(FCurvedTextLayout::SplitLines(CodePoints("A<br>B\n")).Num(), 3);
}

TEST(CurvedTextLayout, TheVerticalAlignmentMovesTheWholeText)
{
    // Two lines of 10: H = 20; the first line is F = 10 high.
    struct FCase
    {
        EVerticalTextAligment Align;
        float V;
    };
    // Top gives 0, centre -H / 2 = -10, bottom -H = -20 and quad top +F = 10.
    for (const FCase& Case : {FCase{EVRTA_TextTop, 0.f}, FCase{EVRTA_TextCenter, -10.f}, FCase{EVRTA_TextBottom, -20.f},
                              FCase{EVRTA_QuadTop, 10.f}})
    {
        FCurvedTextSnapshot In = Snapshot("AB\nA");
        In.VerticalAlignment = Case.Align;
        const TArray<FCurvedTextLine> Lines = FCurvedTextLayout::SplitLines(In.Text);
        EXPECT_FLOAT_EQ(FCurvedTextLayout::VerticalOffset(In, Lines), Case.V) << int32(Case.Align);
        const FBox Box = FCurvedTextLayout::LocalTextBox(In);
        // Offsets count downwards and Z upwards, hence the sign: for quad top the box reaches from
        // Z = -10 down to -30. Its width is that of the longer line, 11.
        EXPECT_FLOAT_EQ(Box.Max.Z, -Case.V);
        EXPECT_FLOAT_EQ(Box.Min.Z, -(Case.V + 20.f));
        EXPECT_FLOAT_EQ(Box.Min.Y, -11.f);
        EXPECT_FLOAT_EQ(Box.Max.Y, 0.f);
    }
}

TEST(CurvedTextLayout, PagesMakeSectionsWithTheirSharedMaterials)
{
    // A is on page 0 and W on page 1. A section ends wherever the page changes, so the two A's are
    // not merged across the W's and three sections result.
    FCurvedTextSnapshot In = Snapshot("AWWA");
    UMaterial* Fallback = NewObject<UMaterial>();
    In.TextMaterial = Fallback;
    In.MIDData = MakeShared<FCurvedTextMIDData>();
    UMaterialInstanceDynamic* Page0 = UMaterialInstanceDynamic::Create(Fallback, nullptr);
    // Instances are looked up by page number; only page 0 gets one here.
    In.MIDData->MaterialInstances.Add(Page0);
    const FDynamicMeshData Mesh = Build(In);
    ASSERT_EQ(Mesh.Sections.Num(), 3);
    const int32 Vertices[3] = {4, 8, 4};
    for (int32 i = 0; i < 3; ++i)
    {
        EXPECT_EQ(Mesh.Sections[i].NumVertices, Vertices[i]);
        // Six indices for each four vertices, so the second section starts at vertex 4 and index
        // 6.
        EXPECT_EQ(Mesh.Sections[i].NumIndices, Vertices[i] / 4 * 6);
    }
    EXPECT_EQ(Mesh.Sections[1].FirstVertex, 4);
    EXPECT_EQ(Mesh.Sections[1].FirstIndex, 6);
    // Page 1 has no instance: the text material stands in.
    EXPECT_EQ(Mesh.Sections[0].Material, Page0);
    EXPECT_EQ(Mesh.Sections[1].Material, Fallback);
    EXPECT_EQ(Mesh.Sections[2].Material, Page0);
    // W's texture coordinates are on its own 16-texel page.
    EXPECT_EQ(Mesh.Vertices[7].TextureCoordinate[0], FVector2D(0.5f, 10.f / 16.f));
}

TEST(CurvedTextLayout, NothingIsBuiltWithoutTextOrAnOfflineFont)
{
    EXPECT_TRUE(Build(Snapshot("")).Vertices.IsEmpty());
    FCurvedTextSnapshot NoFont = Snapshot("AB");
    NoFont.Font = nullptr;
    EXPECT_TRUE(Build(NoFont).Sections.IsEmpty());
    FCurvedTextSnapshot Runtime = Snapshot("AB");
    // The snapshot holds its font as const, hence the cast. The text is the same as in cases that
    // do build, so only the cache type can make the mesh empty.
    const_cast<UFont*>(Runtime.Font)->FontCacheType = EFontCacheType::Runtime;
    EXPECT_TRUE(Build(Runtime).Sections.IsEmpty());
    // Only skipped glyphs: no section at all.
    EXPECT_TRUE(Build(Snapshot("ZQ")).Sections.IsEmpty());
}

TEST(CurvedTextLayout, ASectionNeverPassesWhatSixteenBitIndicesReach)
{
    // 16385 glyphs on one page are 65540 vertices: one glyph goes to a second section.
    FCurvedTextSnapshot In = Snapshot("");
    // 16384 glyphs use 65536 vertices, numbered 0 to 65535, which is all a uint16 can address. The
    // last glyph no longer fits.
    In.Text.Init('A', 16385);
    const FDynamicMeshData Mesh = Build(In);
    ASSERT_EQ(Mesh.Sections.Num(), 2);
    EXPECT_EQ(Mesh.Sections[0].NumVertices, 65536);
    EXPECT_EQ(Mesh.Sections[1].NumVertices, 4);
    EXPECT_EQ(Mesh.Sections[1].FirstVertex, 65536);
    for (const FDynamicMeshSection& Section : Mesh.Sections)
    {
        for (int32 i = 0; i < Section.NumIndices; ++i)
        {
            // Indices count from the FirstVertex of their section, so they restart at 0 in the
            // second one.
            ASSERT_LT(Mesh.Indices[Section.FirstIndex + i], Section.NumVertices);
        }
    }
}

TEST(CurvedTextLayout, SplineSamplingInterpolatesBetweenSamplesAndRefusesWhatItCannotPlace)
{
    FCurvedTextSnapshot In = Snapshot("A");
    // Samples at Y = 0, 5 and 10. Fraction 0.75 is distance 7.5, halfway through the second
    // segment, so the up vector is the plain average of (0, 0, 1) and (0, 1, 0).
    StraightSpline(In, 10.f, 2);
    In.UpVectors[2] = FVector(0, 1, 0);
    FVector Position, Up;
    ASSERT_TRUE(FCurvedTextLayout::SampleAtFraction(In, 0.75f, Position, Up));
    EXPECT_TRUE(Position.Equals(FVector(0, 7.5f, 0)));
    EXPECT_TRUE(Up.Equals(FVector(0, 0.5f, 0.5f))) << "not normalised";
    // Fractions outside 0 to 1 are refused, not clamped.
    EXPECT_FALSE(FCurvedTextLayout::SampleAtFraction(In, 1.5f, Position, Up));
    EXPECT_FALSE(FCurvedTextLayout::SampleAtFraction(In, -0.1f, Position, Up));

    // A zero-length segment between two others.
    FCurvedTextSnapshot Stalled = Snapshot("A");
    Stalled.Positions = {FVector(0, 0, 0), FVector(0, 5, 0), FVector(0, 5, 0), FVector(0, 10, 0)};
    Stalled.UpVectors = {FVector(0, 0, 1), FVector(0, 0, 1), FVector(0, 0, 2), FVector(0, 0, 2)};
    Stalled.SegmentLengths = {5.f, 0.f, 5.f};
    Stalled.TotalLength = 10.f;
    // Distance 5 is exactly where the empty segment lies, and dividing by its length would give no
    // usable position. Only the position is checked, as the up vector's length changes from 1 to 2
    // at that point.
    ASSERT_TRUE(FCurvedTextLayout::SampleAtFraction(Stalled, 0.5f, Position, Up));
    EXPECT_TRUE(Position.Equals(FVector(0, 5, 0)));

    // Two samples in one place leave no length to take a fraction of.
    FCurvedTextSnapshot Zero = Snapshot("A");
    Zero.Positions = {FVector(0, 3, 0), FVector(0, 3, 0)};
    Zero.UpVectors = {FVector(0, 0, 1), FVector(0, 0, 1)};
    Zero.SegmentLengths = {0.f};
    EXPECT_FALSE(FCurvedTextLayout::SampleAtFraction(Zero, 0.f, Position, Up));
    // A single sample has no segment to interpolate in.
    FCurvedTextSnapshot One = Snapshot("A");
    One.Positions = {FVector(0, 3, 0)};
    One.UpVectors = {FVector(0, 0, 1)};
    EXPECT_FALSE(FCurvedTextLayout::SampleAtFraction(One, 0.f, Position, Up));
}
