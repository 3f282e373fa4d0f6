#pragma once

#include "CoreMinimal.h"
#include "Slate/Geometry.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateFontInfo.h"

// Where a draw element lies: the transform from its local box to absolute pixels, and the
// box's local size.
struct FPaintGeometry
{
    FSlateRenderTransform Transform;
    FVector2D LocalSize = FVector2D(0.f, 0.f);
    // The layout scale, for rasterising text at its on-screen size.
    float Scale = 1.f;

    FPaintGeometry() = default;
    FPaintGeometry(const FSlateRenderTransform& InTransform, const FVector2D& InLocalSize, float InScale)
        : Transform(InTransform), LocalSize(InLocalSize), Scale(InScale)
    {
    }
    // The whole of a widget's geometry, or a part of it at LocalOffset.
    static FPaintGeometry From(const FGeometry& Geometry);
    static FPaintGeometry From(const FGeometry& Geometry, const FVector2D& LocalOffset, const FVector2D& LocalSize);
};

enum class ESlateDrawEffect : uint8
{
    None,
    // Drawn greyed out (the widget or a parent is disabled).
    DisabledEffect,
};

enum class ESlateDrawElementType : uint8
{
    Box,
    Text,
    Lines,
};

// The colour and opacity a parent hands down while painting.
class FWidgetStyle
{
public:
    FWidgetStyle& BlendColorAndOpacityTint(const FLinearColor& InTint)
    {
        ColorAndOpacityTint = ColorAndOpacityTint * InTint;
        return *this;
    }
    FWidgetStyle& SetForegroundColor(const FLinearColor& InColor)
    {
        ForegroundColor = InColor;
        return *this;
    }
    const FLinearColor& GetColorAndOpacityTint() const { return ColorAndOpacityTint; }
    const FLinearColor& GetForegroundColor() const { return ForegroundColor; }

private:
    FLinearColor ColorAndOpacityTint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    FLinearColor ForegroundColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
};

// One thing to draw. Boxes carry a brush, texts a string and font (glyphs are shaped when the
// list is rasterised), lines a list of local points.
struct FSlateDrawElement
{
    ESlateDrawElementType Type = ESlateDrawElementType::Box;
    int32 Layer = 0;
    FPaintGeometry Geometry;
    FSlateRect ClipRect;
    FLinearColor Tint = FLinearColor(1.f, 1.f, 1.f, 1.f);
    ESlateDrawEffect Effect = ESlateDrawEffect::None;
    FSlateBrush Brush;
    FString Text;
    FSlateFontInfo Font;
    TArray<FVector2D> Points;
    float Thickness = 1.f;

    static void MakeBox(class FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                        const FSlateBrush* Brush, ESlateDrawEffect Effect = ESlateDrawEffect::None,
                        const FLinearColor& Tint = FLinearColor(1.f, 1.f, 1.f, 1.f));
    // A box turned by AngleRadians about RotationPoint (local; the box's centre when unset).
    static void MakeRotatedBox(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                               const FSlateBrush* Brush, ESlateDrawEffect Effect, float AngleRadians,
                               const FVector2D* RotationPoint = nullptr,
                               const FLinearColor& Tint = FLinearColor(1.f, 1.f, 1.f, 1.f));
    // Text with its baseline placement taken from the font; the box's top-left is the text's.
    static void MakeText(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry, const FString& Text,
                         const FSlateFontInfo& Font, ESlateDrawEffect Effect = ESlateDrawEffect::None,
                         const FLinearColor& Tint = FLinearColor(1.f, 1.f, 1.f, 1.f));
    static void MakeLines(FSlateWindowElementList& List, int32 Layer, const FPaintGeometry& Geometry,
                          const TArray<FVector2D>& Points, ESlateDrawEffect Effect = ESlateDrawEffect::None,
                          const FLinearColor& Tint = FLinearColor(1.f, 1.f, 1.f, 1.f), bool bAntialias = true,
                          float Thickness = 1.f);
};

// What one paint of a window produced, in paint order, with the clip rectangles in force.
// When recording is off (a frame nobody looks at) elements are dropped as they come, so the
// paint pass only updates geometry, hit testing and ticking.
class FSlateWindowElementList
{
public:
    explicit FSlateWindowElementList(bool bInRecord = true) : bRecord(bInRecord) {}

    void PushClip(const FSlateRect& Rect);
    void PopClip();
    const FSlateRect& GetClipRect() const;
    bool IsRecording() const { return bRecord; }

    void Add(FSlateDrawElement&& Element);
    const TArray<FSlateDrawElement>& GetElements() const { return Elements; }
    // Elements sorted by layer, keeping paint order within a layer.
    TArray<const FSlateDrawElement*> GetElementsInDrawOrder() const;
    void Reset(const FSlateRect& WindowRect);

private:
    bool bRecord = true;
    TArray<FSlateDrawElement> Elements;
    TArray<FSlateRect> ClipStack;
    FSlateRect Unbounded = FSlateRect(-1.e9f, -1.e9f, 1.e9f, 1.e9f);
};
