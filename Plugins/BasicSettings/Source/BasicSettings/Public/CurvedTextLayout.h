#pragma once

#include "CoreMinimal.h"
#include "CurvedTextRenderComponentMIDCache.h"
#include "CurvedTextTypes.h"
#include "Math/Box.h"
#include "Math/Color.h"
#include "PrimitiveSceneProxy.h"

class UFont;
class UMaterialInterface;
class USplineComponent;

// What a curved text's scene proxy copies from its component: the text, its font and
// scales, and the spline sampled once. Its mesh is a pure function of this.
struct FCurvedTextSnapshot
{
    FColor TextColor = FColor(255, 255, 255, 255);
    const UFont* Font = nullptr;
    // The text's display string, as code points.
    TArray<uint32> Text;
    // Effective scales: WorldSize x XScale (or YScale) x InvDefaultSize.
    float XScale = 1.f;
    float YScale = 1.f;
    float HorizSpacingAdjust = 0.f;
    float VertSpacingAdjust = 0.f;
    EHorizTextAligment HorizontalAlignment = EHTA_Left;
    EVerticalTextAligment VerticalAlignment = EVRTA_TextBottom;
    bool bAlwaysRenderAsText = false;
    UMaterialInterface* TextMaterial = nullptr;
    // The shared instances per font page (none without offline pages or font parameters).
    TSharedPtr<FCurvedTextMIDData> MIDData;

    // N + 1 spline samples at times 0 to the spline's duration, in its local space.
    TArray<FVector> Positions;
    TArray<FVector> UpVectors;
    TArray<float> SegmentLengths;
    float TotalLength = 0.f;

    // Samples the spline: N = the larger of the text's length and the spline's points.
    void SampleSpline(const USplineComponent* Spline);
};

// One line of text: code points [Begin, End) of the text.
struct FCurvedTextLine
{
    int32 Begin = 0;
    int32 End = 0;
};

// The text's lines, measuring, alignment and glyph mesh, shared by the component (bounds,
// render matrix) and its proxy (mesh).
namespace FCurvedTextLayout
{
// A line ends at the end of the text, at a line feed or at the tag "<br>" (both consumed).
TArray<FCurvedTextLine> SplitLines(const TArray<uint32>& Text);
// The width (largest right edge) and height (largest bottom) of one line.
FVector2D MeasureLine(const FCurvedTextSnapshot& Snapshot, const FCurvedTextLine& Line);
float HorizontalOffset(EHorizTextAligment Alignment, float LineWidth);
// The stacked height of the lines: an empty line counts a line of the font's tallest cell.
float StackedHeight(const FCurvedTextSnapshot& Snapshot, const TArray<FCurvedTextLine>& Lines);
// The offset V of the whole text (its render matrix moves it by -V up).
float VerticalOffset(const FCurvedTextSnapshot& Snapshot, const TArray<FCurvedTextLine>& Lines);
// The box of the text in the component's space, before the spline widens it.
FBox LocalTextBox(const FCurvedTextSnapshot& Snapshot);
// The position and up vector at a fraction of the sampled length; false when the samples
// cannot place it (fewer than two, no length, S outside 0 to 1).
bool SampleAtFraction(const FCurvedTextSnapshot& Snapshot, float S, FVector& OutPosition, FVector& OutUpVector);
// The glyph quads, one section per run of glyphs on one page; nothing without an offline
// font or text. A section is closed before it would pass what 16-bit indices reach.
void BuildMesh(const FCurvedTextSnapshot& Snapshot, FDynamicMeshData& OutMesh);
// The largest cell height of the font, scaled; 0 without a font.
float ScaledMaxCharHeight(const FCurvedTextSnapshot& Snapshot);
} // namespace FCurvedTextLayout
