/*
 * Turns a text snapshot into a mesh of glyph quads along a spline, or in a flat plane where the
 * spline gives no sample. SampleSpline fills the snapshot's points first; BuildMesh then splits
 * the text into lines, measures them, maps both edges of a glyph to fractions of the spline and
 * hands the quad to FSectionWriter, which groups quads by font page. Measuring and building share
 * Advance, so the widths agree. In local space the flat text reads towards -Y, its lines go down
 * towards -Z, and it faces +X.
 */
#include "CurvedTextLayout.h"

#include "Fonts/FontAsset.h"
#include "MaterialInterface.h"
#include "SplineComponent.h"
#include "Texture.h"

#include <unicode/uchar.h>

DEFINE_LOG_CATEGORY_STATIC(LogCurvedText, Log, All);

namespace
{
bool IsLineBreakTag(const TArray<uint32>& Text, int32 Index)
{
    // The length test comes first, so a tag cut off at the end of the text is not read past. The
    // match is exact: lower case and no spaces.
    return Index + 3 < Text.Num() && Text[Index] == '<' && Text[Index + 1] == 'b' && Text[Index + 2] == 'r' &&
           Text[Index + 3] == '>';
}

bool IsWhiteSpace(uint32 CodePoint)
{
    return u_isUWhiteSpace(static_cast<UChar32>(CodePoint));
}

// The glyph for a character and the size of its page; null for one that is skipped.
const FFontCharacter* GlyphOf(const UFont* Font, uint32 CodePoint, FIntPoint* OutPageSize = nullptr, int32* OutPage = nullptr)
{
    // A character that is found must come with its page, which is read below without a check.
    UTexture2D* Page = nullptr;
    const FFontCharacter* Character = Font ? Font->FindCharacter(CodePoint, &Page) : nullptr;
    if (Character)
    {
        if (OutPageSize)
        {
            *OutPageSize = FIntPoint(Page->GetSizeX(), Page->GetSizeY());
        }
        if (OutPage)
        {
            *OutPage = Character->TextureIndex;
        }
    }
    return Character;
}

// The advance after a glyph: its width, plus kerning and spacing before a following
// character of the line that is not white space.
float Advance(const FCurvedTextSnapshot& Snapshot, const FFontCharacter& Glyph, const FCurvedTextLine& Line, int32 Index)
{
    // With a width of 10, kerning 1, spacing 2 and scale 2 the step is 20 + 6 = 26, but 20 before
    // a space or at the end of the line. A line's width therefore has no trailing spacing.
    float Step = Glyph.USize * Snapshot.XScale;
    if (Index + 1 < Line.End && !IsWhiteSpace(Snapshot.Text[Index + 1]))
    {
        Step += (Snapshot.Font->Kerning + Snapshot.HorizSpacingAdjust) * Snapshot.XScale;
    }
    return Step;
}

FVector Lerp(const FVector& A, const FVector& B, float Alpha)
{
    return A + (B - A) * Alpha;
}

// Collects the quads of one page at a time into sections.
class FSectionWriter
{
public:
    FSectionWriter(const FCurvedTextSnapshot& InSnapshot, FDynamicMeshData& InMesh) : Snapshot(InSnapshot), Mesh(InMesh) {}

    void AddQuad(int32 Page, const FDynamicMeshVertex (&Corners)[4])
    {
        // A section holds one page, so glyphs from pages A, B and A again make three sections. The
        // size limit keeps the 16-bit indices in range.
        if (Page != CurrentPage || Mesh.Vertices.Num() - SectionFirstVertex + 4 > FDynamicMeshData::MaxSectionVertices)
        {
            if (Page == CurrentPage && !bWarnedSplit)
            {
                UE_LOG(LogCurvedText, Warning, "A curved text has more glyphs on one page than a section holds; it is split");
                bWarnedSplit = true;
            }
            Close();
            CurrentPage = Page;
            SectionFirstVertex = Mesh.Vertices.Num();
            SectionFirstIndex = Mesh.Indices.Num();
        }
        // Indices count from the section's first vertex, not the mesh's: the second quad of a
        // section has base 4 and gives 4, 7, 5, 4, 6, 7.
        const int32 Base = Mesh.Vertices.Num() - SectionFirstVertex;
        for (const FDynamicMeshVertex& Corner : Corners)
        {
            Mesh.Vertices.Add(Corner);
        }
        // Top-left, bottom-right, top-right; top-left, bottom-left, bottom-right.
        for (int32 Corner : {0, 3, 1, 0, 2, 3})
        {
            Mesh.Indices.Add(static_cast<uint16>(Base + Corner));
        }
    }

    // Turns what was added since the last call into a section. It must run once more after the
    // last quad, or those vertices belong to no section. With nothing added it writes none, so the
    // call before the first quad has no effect.
    void Close()
    {
        const int32 NumVertices = Mesh.Vertices.Num() - SectionFirstVertex;
        const int32 NumIndices = Mesh.Indices.Num() - SectionFirstIndex;
        if (CurrentPage != INDEX_NONE && NumVertices > 0 && NumIndices > 0)
        {
            FDynamicMeshSection& Section = Mesh.Sections.AddDefaulted_GetRef();
            Section.FirstIndex = SectionFirstIndex;
            Section.NumIndices = NumIndices;
            Section.FirstVertex = SectionFirstVertex;
            Section.NumVertices = NumVertices;
            const TSharedPtr<FCurvedTextMIDData>& MIDs = Snapshot.MIDData;
            UMaterialInterface* PageMaterial = nullptr;
            if (MIDs && CurrentPage < MIDs->MaterialInstances.Num())
            {
                PageMaterial = MIDs->MaterialInstances[CurrentPage];
            }
            // A page without a material instance of its own falls back to the text's material.
            Section.Material = PageMaterial ? PageMaterial : Snapshot.TextMaterial;
        }
        SectionFirstVertex = Mesh.Vertices.Num();
        SectionFirstIndex = Mesh.Indices.Num();
    }

private:
    // Both are references, so the snapshot and the mesh have to outlive the writer.
    const FCurvedTextSnapshot& Snapshot;
    FDynamicMeshData& Mesh;
    // No page yet, so the first quad opens a section whatever its page is.
    int32 CurrentPage = INDEX_NONE;
    int32 SectionFirstVertex = 0;
    int32 SectionFirstIndex = 0;
    bool bWarnedSplit = false;
};
} // namespace

// Needs Text to be set already, as its length decides the number of samples. An invalid spline
// leaves the arrays empty and the length zero, which makes BuildMesh lay the text out flat.
void FCurvedTextSnapshot::SampleSpline(const USplineComponent* Spline)
{
    Positions.Reset();
    UpVectors.Reset();
    SegmentLengths.Reset();
    TotalLength = 0.f;
    if (!IsValid(Spline))
    {
        return;
    }
    // Takes N segments and N + 1 points: 3 characters on a spline of 5 points give 5 segments and
    // samples at 0, 0.2 and so on up to 1 times the duration.
    const int32 N = FMath::Max(Text.Num(), Spline->GetNumberOfSplinePoints());
    if (N <= 0)
    {
        return;
    }
    for (int32 i = 0; i <= N; ++i)
    {
        const float Time = static_cast<float>(i) / static_cast<float>(N) * Spline->Duration;
        Positions.Add(Spline->GetLocationAtTime(Time, ESplineCoordinateSpace::Local));
        UpVectors.Add(Spline->GetUpVectorAtTime(Time, ESplineCoordinateSpace::Local));
    }
    for (int32 i = 1; i <= N; ++i)
    {
        // Straight distances between samples, so the total is slightly short on a curve.
        // SampleAtFraction uses the same lengths, which keeps the fractions consistent.
        SegmentLengths.Add(FVector::Dist(Positions[i - 1], Positions[i]));
        TotalLength += SegmentLengths.Last();
    }
}

// Gives half-open ranges without the break itself: "a\nb" becomes 0 to 1 and 2 to 3. There is at
// least one line, even for empty text, and a break at the end adds an empty one.
TArray<FCurvedTextLine> FCurvedTextLayout::SplitLines(const TArray<uint32>& Text)
{
    TArray<FCurvedTextLine> Lines;
    FCurvedTextLine Line;
    int32 Index = 0;
    while (Index < Text.Num())
    {
        if (Text[Index] == '\n' || IsLineBreakTag(Text, Index))
        {
            Line.End = Index;
            Lines.Add(Line);
            Index += Text[Index] == '\n' ? 1 : 4;
            Line.Begin = Index;
            continue;
        }
        ++Index;
    }
    Line.End = Text.Num();
    Lines.Add(Line);
    return Lines;
}

FVector2D FCurvedTextLayout::MeasureLine(const FCurvedTextSnapshot& Snapshot, const FCurvedTextLine& Line)
{
    FVector2D Size(0.f, 0.f);
    float X = 0.f;
    for (int32 Index = Line.Begin; Index < Line.End; ++Index)
    {
        const FFontCharacter* Glyph = GlyphOf(Snapshot.Font, Snapshot.Text[Index]);
        if (!Glyph)
        {
            continue;
        }
        // The furthest right edge reached, not the last X, since negative kerning or spacing can
        // pull X back. A line without glyphs measures zero in both directions.
        Size.X = FMath::Max(Size.X, X + Glyph->USize * Snapshot.XScale);
        Size.Y = FMath::Max(Size.Y, (Glyph->VSize + Snapshot.VertSpacingAdjust + Glyph->VerticalOffset) * Snapshot.YScale);
        X += Advance(Snapshot, *Glyph, Line, Index);
    }
    return Size;
}

float FCurvedTextLayout::HorizontalOffset(EHorizTextAligment Alignment, float LineWidth)
{
    switch (Alignment)
    {
    case EHTA_Center:
        return -LineWidth / 2.f;
    case EHTA_Right:
        return -LineWidth;
    default:
        return 0.f;
    }
}

float FCurvedTextLayout::ScaledMaxCharHeight(const FCurvedTextSnapshot& Snapshot)
{
    return Snapshot.Font ? Snapshot.Font->GetMaxCharHeight() * Snapshot.YScale : 0.f;
}

float FCurvedTextLayout::StackedHeight(const FCurvedTextSnapshot& Snapshot, const TArray<FCurvedTextLine>& Lines)
{
    float Height = 0.f;
    for (const FCurvedTextLine& Line : Lines)
    {
        const float LineHeight = MeasureLine(Snapshot, Line).Y;
        // A line without glyphs still takes up the height of the font's tallest character.
        Height += LineHeight == 0.f ? ScaledMaxCharHeight(Snapshot) : LineHeight;
    }
    return Height;
}

// Counts downwards from the origin: a stack 40 high starts at -20 when centred and at -40 when
// aligned to the bottom.
float FCurvedTextLayout::VerticalOffset(const FCurvedTextSnapshot& Snapshot, const TArray<FCurvedTextLine>& Lines)
{
    switch (Snapshot.VerticalAlignment)
    {
    case EVRTA_TextCenter:
        return -StackedHeight(Snapshot, Lines) / 2.f;
    case EVRTA_TextBottom:
        return -StackedHeight(Snapshot, Lines);
    case EVRTA_QuadTop:
        return Lines.IsEmpty() ? 0.f : MeasureLine(Snapshot, Lines[0]).Y;
    default:
        return 0.f;
    }
}

FBox FCurvedTextLayout::LocalTextBox(const FCurvedTextSnapshot& Snapshot)
{
    const TArray<FCurvedTextLine> Lines = SplitLines(Snapshot.Text);
    float MinOffset = 0.f;
    float MaxWidth = 0.f;
    bool bFirst = true;
    for (const FCurvedTextLine& Line : Lines)
    {
        const float Width = MeasureLine(Snapshot, Line).X;
        const float Offset = HorizontalOffset(Snapshot.HorizontalAlignment, Width);
        MinOffset = bFirst ? Offset : FMath::Min(MinOffset, Offset);
        MaxWidth = FMath::Max(MaxWidth, Width);
        bFirst = false;
    }
    const float V = VerticalOffset(Snapshot, Lines);
    const float H = StackedHeight(Snapshot, Lines);
    // Right and down in the layout are -Y and -Z here, so the far edges become the minimum. One
    // centred line of 80 by 20 with no vertical offset gives Y from -40 to 40 and Z from -20 to 0;
    // the box has no depth in X.
    return FBox(FVector(0.f, -(MinOffset + MaxWidth), -(V + H)), FVector(0.f, -MinOffset, -V));
}

// Finds the point at a fraction S of the sampled length. With segments of length 1 and 3, S =
// 0.625 falls in the second, which spans 0.25 to 1, and F is 0.375 / 0.75 = 0.5. An S outside 0 to
// 1 matches no segment and gives false.
bool FCurvedTextLayout::SampleAtFraction(const FCurvedTextSnapshot& Snapshot, float S, FVector& OutPosition, FVector& OutUpVector)
{
    const TArray<FVector>& Positions = Snapshot.Positions;
    const TArray<FVector>& UpVectors = Snapshot.UpVectors;
    // The negated comparison also turns away a length that is NaN.
    if (Positions.Num() < 2 || UpVectors.IsEmpty() || !(Snapshot.TotalLength > 0.f))
    {
        return false;
    }
    float Start = 0.f;
    const int32 Segments = FMath::Min(Snapshot.SegmentLengths.Num(), Positions.Num() - 1);
    for (int32 j = 1; j <= Segments; ++j)
    {
        const float A = Start / Snapshot.TotalLength;
        const float B = (Start + Snapshot.SegmentLengths[j - 1]) / Snapshot.TotalLength;
        Start += Snapshot.SegmentLengths[j - 1];
        if (A <= S && S <= B)
        {
            // A segment of zero length would divide by zero, so one of its ends is taken instead.
            const float F = A == B ? (S >= B ? 1.f : 0.f) : (S - A) / (B - A);
            // Up vectors may be fewer than positions: the last one stands for the rest.
            const FVector& UpA = UpVectors[FMath::Min(j - 1, UpVectors.Num() - 1)];
            const FVector& UpB = UpVectors[FMath::Min(j, UpVectors.Num() - 1)];
            OutPosition = Lerp(Positions[j - 1], Positions[j], F);
            // The blend is not normalised, so between two differing up vectors it comes out
            // shorter than they are.
            OutUpVector = Lerp(UpA, UpB, F);
            return true;
        }
    }
    return false;
}

// Replaces the mesh's content. Without a font or text, or with a font cached at run time, the mesh
// stays empty.
void FCurvedTextLayout::BuildMesh(const FCurvedTextSnapshot& Snapshot, FDynamicMeshData& OutMesh)
{
    OutMesh.Reset();
    if (!Snapshot.Font || Snapshot.Font->FontCacheType == EFontCacheType::Runtime || Snapshot.Text.IsEmpty())
    {
        return;
    }
    FSectionWriter Writer(Snapshot, OutMesh);
    float LineTop = 0.f;
    for (const FCurvedTextLine& Line : SplitLines(Snapshot.Text))
    {
        const FVector2D LineSize = MeasureLine(Snapshot, Line);
        const float StartX = HorizontalOffset(Snapshot.HorizontalAlignment, LineSize.X);
        // A line longer than the spline is squeezed onto it; a shorter one is placed on it
        // by its alignment.
        float MapLength = LineSize.X;
        float MapOffset = 0.f;
        if (Snapshot.TotalLength > LineSize.X)
        {
            MapLength = Snapshot.TotalLength;
            const float Share = Snapshot.HorizontalAlignment == EHTA_Center ? 0.5f
                                : Snapshot.HorizontalAlignment == EHTA_Right ? 1.f
                                                                             : 0.f;
            // With a spline of 200 and a centred line of 80 this is 120 / 200 * 0.5 = 0.3. The
            // line then covers fractions 0.7 down to 0.3, because the text runs from the spline's
            // end towards its start.
            MapOffset = (Snapshot.TotalLength - LineSize.X) / Snapshot.TotalLength * Share;
        }
        float X = 0.f;
        for (int32 Index = Line.Begin; Index < Line.End; ++Index)
        {
            FIntPoint PageSize;
            int32 Page = 0;
            const FFontCharacter* Glyph = GlyphOf(Snapshot.Font, Snapshot.Text[Index], &PageSize, &Page);
            if (!Glyph)
            {
                continue;
            }
            const float GlyphWidth = Glyph->USize * Snapshot.XScale;
            const float GlyphHeight = Glyph->VSize * Snapshot.YScale;
            // LineTop adds the heights of the lines above, so later lines hang further below the
            // curve or the origin.
            const float Y = Glyph->VerticalOffset * Snapshot.YScale + LineTop;
            const float U = Glyph->StartU / static_cast<float>(PageSize.X);
            const float V = Glyph->StartV / static_cast<float>(PageSize.Y);
            const float U2 = (Glyph->StartU + Glyph->USize) / static_cast<float>(PageSize.X);
            const float V2 = (Glyph->StartV + Glyph->VSize) / static_cast<float>(PageSize.Y);

            FDynamicMeshVertex Corners[4];
            FVector PL, PR, UL, UR;
            // Both edges must be found, or this glyph alone is laid flat. The length test guards
            // the divisions.
            const bool bOnSpline = MapLength > 0.f &&
                                   SampleAtFraction(Snapshot, 1.f - (X / MapLength + MapOffset), PL, UL) &&
                                   SampleAtFraction(Snapshot, 1.f - ((X + GlyphWidth) / MapLength + MapOffset), PR, UR);
            if (bOnSpline)
            {
                // The glyph's middle lies C below the curve, and the corners go out from there
                // along the up vector of their own edge, so neighbouring glyphs bend with the
                // curve.
                const float C = Y + GlyphHeight / 2.f;
                Corners[0].Position = FVector(PL.X, PL.Y + UL.Y * GlyphWidth, PL.Z - C + UL.Z * GlyphHeight);
                Corners[1].Position = FVector(PR.X, PR.Y + UR.Y * GlyphWidth, PR.Z - C + UR.Z * GlyphHeight);
                Corners[2].Position = FVector(PL.X, PL.Y - UL.Y * GlyphWidth, PL.Z - C - UL.Z * GlyphHeight);
                Corners[3].Position = FVector(PR.X, PR.Y - UR.Y * GlyphWidth, PR.Z - C - UR.Z * GlyphHeight);
            }
            else
            {
                // StartX matters for the flat layout alone; on the spline MapOffset has already
                // applied the alignment.
                const float Left = StartX + X;
                Corners[0].Position = FVector(0.f, -Left, -Y);
                Corners[1].Position = FVector(0.f, -(Left + GlyphWidth), -Y);
                Corners[2].Position = FVector(0.f, -Left, -(Y + GlyphHeight));
                Corners[3].Position = FVector(0.f, -(Left + GlyphWidth), -(Y + GlyphHeight));
            }
            const FVector2D CornerUVs[4] = {FVector2D(U, V), FVector2D(U2, V), FVector2D(U, V2), FVector2D(U2, V2)};
            for (int32 Corner = 0; Corner < 4; ++Corner)
            {
                FDynamicMeshVertex& Vertex = Corners[Corner];
                // The same tangents serve flat and curved glyphs: the reading direction, and a
                // normal towards +X.
                Vertex.TangentX = FVector(0.f, -1.f, 0.f);
                Vertex.TangentZ = FVector(1.f, 0.f, 0.f);
                Vertex.TangentZSign = 127;
                Vertex.Color = Snapshot.TextColor;
                // All the texture channels get the same coordinates, so a material may read
                // whichever it likes.
                for (FVector2D& Coordinate : Vertex.TextureCoordinate)
                {
                    Coordinate = CornerUVs[Corner];
                }
            }
            Writer.AddQuad(Page, Corners);
            X += Advance(Snapshot, *Glyph, Line, Index);
        }
        // The same rule as in StackedHeight, so the mesh and the text box agree on the height of
        // an empty line.
        LineTop += LineSize.Y == 0.f ? ScaledMaxCharHeight(Snapshot) : LineSize.Y;
    }
    Writer.Close();
}
