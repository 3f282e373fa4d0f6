/*
 * Turns paint calls into a flat list of draw elements that can be read back in layer order. Each
 * Make function drops calls that would draw nothing, then fills in an element and adds it to the
 * list. The list also holds the clip stack, whose current rectangle is copied into an element as
 * it is made, so clips must be pushed before drawing and popped after.
 */
#include "Slate/DrawElements.h"

namespace
{
FSlateDrawElement MakeElement(FSlateWindowElementList& List, ESlateDrawElementType Type, int32 Layer,
                              const FPaintGeometry& Geometry, ESlateDrawEffect Effect, const FLinearColor& Tint)
{
    FSlateDrawElement Element;
    Element.Type = Type;
    Element.Layer = Layer;
    Element.Geometry = Geometry;
    // A copy of the clip in force now; later pushes and pops do not affect this element.
    Element.ClipRect = List.GetClipRect();
    Element.Effect = Effect;
    Element.Tint = Tint;
    return Element;
}
} // namespace

void FSlateDrawElement::MakeBox(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                                const FSlateBrush* Brush, ESlateDrawEffect Effect, const FLinearColor& Tint)
{
    if (!List.IsRecording() || !Brush || Brush->DrawAs == ESlateBrushDrawType::NoDrawType)
    {
        return;
    }
    FSlateDrawElement Element = MakeElement(List, ESlateDrawElementType::Box, Layer, Geometry, Effect, Tint);
    // Copied by value, so the element does not depend on the caller's brush staying alive.
    Element.Brush = *Brush;
    List.Add(std::move(Element));
}

void FSlateDrawElement::MakeRotatedBox(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                                       const FSlateBrush* Brush, ESlateDrawEffect Effect, float AngleRadians,
                                       const FVector2D* RotationPoint, const FLinearColor& Tint)
{
    // MakeBox tests the same things again; testing here spares the transform work.
    if (!List.IsRecording() || !Brush || Brush->DrawAs == ESlateBrushDrawType::NoDrawType)
    {
        return;
    }
    // The pivot is in local units and defaults to the middle: (50, 20) for a 100 by 40 box.
    const FVector2D Pivot = RotationPoint ? *RotationPoint : Geometry.LocalSize * 0.5f;
    // MakeRotation takes degrees, hence the conversion: pi / 2 becomes 90. At angle zero the two
    // translations cancel and the box stays where it was.
    const FSlateRenderTransform AboutPivot =
        FSlateRenderTransform::MakeTranslation(Pivot)
            .Concatenate(FSlateRenderTransform::MakeRotation(FMath::RadiansToDegrees(AngleRadians)))
            .Concatenate(FSlateRenderTransform::MakeTranslation(-Pivot));
    FPaintGeometry Rotated = Geometry;
    Rotated.Transform = Geometry.Transform.Concatenate(AboutPivot);
    MakeBox(List, Layer, Rotated, Brush, Effect, Tint);
}

void FSlateDrawElement::MakeText(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                                 const FString& Text, const FSlateFontInfo& Font, ESlateDrawEffect Effect,
                                 const FLinearColor& Tint)
{
    if (!List.IsRecording() || Text.IsEmpty())
    {
        return;
    }
    FSlateDrawElement Element = MakeElement(List, ESlateDrawElementType::Text, Layer, Geometry, Effect, Tint);
    Element.Text = Text;
    Element.Font = Font;
    List.Add(std::move(Element));
}

void FSlateDrawElement::MakeLines(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                                  const TArray<FVector2D>& Points, ESlateDrawEffect Effect, const FLinearColor& Tint,
                                  bool bAntialias, float Thickness)
{
    // Fewer than two points make no segment.
    if (!List.IsRecording() || Points.Num() < 2)
    {
        return;
    }
    FSlateDrawElement Element = MakeElement(List, ESlateDrawElementType::Lines, Layer, Geometry, Effect, Tint);
    Element.Points = Points;
    Element.Thickness = Thickness;
    List.Add(std::move(Element));
}

void FSlateWindowElementList::PushClip(const FSlateRect& Rect)
{
    // Each entry is already cut by those below it, so a nested clip can only shrink the area and
    // the top entry is enough. Pushing (50, 50)-(200, 200) onto (0, 0)-(100, 100) leaves (50,
    // 50)-(100, 100).
    ClipStack.Add(GetClipRect().IntersectionWith(Rect));
}

void FSlateWindowElementList::PopClip()
{
    if (!ClipStack.IsEmpty())
    {
        ClipStack.Pop();
    }
}

const FSlateRect& FSlateWindowElementList::GetClipRect() const
{
    return ClipStack.IsEmpty() ? Unbounded : ClipStack.Last();
}

void FSlateWindowElementList::Add(FSlateDrawElement&& Element)
{
    if (bRecord)
    {
        Elements.Add(std::move(Element));
    }
}

TArray<const FSlateDrawElement*> FSlateWindowElementList::GetElementsInDrawOrder() const
{
    TArray<const FSlateDrawElement*> Ordered;
    Ordered.Reserve(Elements.Num());
    for (const FSlateDrawElement& Element : Elements)
    {
        // The pointers refer into Elements, so they hold only until the list is added to or reset.
        Ordered.Add(&Element);
    }
    // Stable, so elements on one layer keep the order they were added in: layers 2, 1, 2 come out
    // as 1, first 2, second 2.
    Ordered.StableSort([](const FSlateDrawElement* A, const FSlateDrawElement* B) { return A->Layer < B->Layer; });
    return Ordered;
}

void FSlateWindowElementList::Reset(const FSlateRect& WindowRect)
{
    Elements.Empty();
    ClipStack.Empty();
    // With no clip pushed, the window's rectangle is the limit.
    Unbounded = WindowRect;
}
