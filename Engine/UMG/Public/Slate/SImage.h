/*
 * Draws four simple visuals, an image, a loading indicator, a progress bar and a slider, as leaf
 * widgets without children. Each one reports its size in ComputeDesiredSize and draws in OnPaint,
 * both const, so painting works from state set earlier. Values that may change over time are
 * attributes read through Get, which can be bound to a getter. Brushes and styles given as raw
 * pointers are not owned and must outlive the widget. Only the slider overrides input handlers and
 * reports changes to a callback.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"

#include <optional>

// Draws a brush at its image size (its desired size), tinted by a colour.
class SImage : public SLeafWidget
{
public:
    const char* GetTypeName() const override { return "SImage"; }

    // The brush is not copied: it must outlive the image.
    void SetImage(TAttribute<const FSlateBrush*> InImage);
    // Asks the attribute on every call, so with a bound one two calls may return different
    // brushes.
    const FSlateBrush* GetImage() const { return Image.Get(); }
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor);
    // The argument is dropped: calls are accepted, but the image is not mirrored.
    void SetFlipForRightToLeftFlowDirection(bool) {}

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TAttribute<const FSlateBrush*> Image;
    // White leaves the brush unchanged, as a tint multiplies each channel: 0.8 times 1 stays 0.8,
    // while a tint of 0.5 would give 0.4.
    TAttribute<FSlateColor> ColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
};

// A spinning row of dots while something loads.
class SThrobber : public SLeafWidget
{
public:
    const char* GetTypeName() const override { return "SThrobber"; }
    void SetNumPieces(int32 InNumPieces);
    void SetPieceImage(const FSlateBrush* InImage) { PieceImage = InImage; }
    int32 GetNumPieces() const { return NumPieces; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    int32 NumPieces = 3;
    // Null until SetPieceImage is called, so code that reads it has to allow for that.
    const FSlateBrush* PieceImage = nullptr;
};

// A bar filled to a fraction (0 to 1) from the left.
class SProgressBar : public SLeafWidget
{
public:
    const char* GetTypeName() const override { return "SProgressBar"; }
    void SetPercent(TAttribute<std::optional<float>> InPercent);
    void SetStyle(const FProgressBarStyle* InStyle);
    void SetFillColorAndOpacity(TAttribute<FSlateColor> InColor);
    // The result may hold no value; check it before dereferencing.
    std::optional<float> GetPercent() const { return Percent.Get(); }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // An unset optional is a state of its own, distinct from 0. A value of 0.25 on a bar 200 units
    // wide fills the left 50.
    TAttribute<std::optional<float>> Percent;
    const FProgressBarStyle* Style = &FProgressBarStyle::GetDefault();
    TAttribute<FSlateColor> FillColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
};

// A horizontal bar with a thumb the pointer drags; the value runs from 0 to 1.
class SSlider : public SLeafWidget
{
public:
    using FOnFloatValueChanged = std::function<void(float)>;

    const char* GetTypeName() const override { return "SSlider"; }
    void SetValue(TAttribute<float> InValue);
    float GetValue() const { return Value.Get(); }
    // Stored as given: null would replace the default style, not bring it back.
    void SetStyle(const FSliderStyle* InStyle) { Style = InStyle; }
    void SetOnValueChanged(FOnFloatValueChanged Handler) { OnValueChanged = std::move(Handler); }
    void SetStepSize(float InStepSize) { StepSize = InStepSize; }

    FReply OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    FReply OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent) override;
    bool SupportsKeyboardFocus() const override { return true; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // The position is absolute, so the geometry is needed to bring it into the slider's own space
    // before it can become a value from 0 to 1.
    void CommitValue(const FGeometry& MyGeometry, const FVector2D& AbsolutePosition);

    // When bound, the getter decides what GetValue returns, so a drag shows only if the owner
    // takes over the reported value.
    TAttribute<float> Value = 0.f;
    const FSliderStyle* Style = &FSliderStyle::GetDefault();
    FOnFloatValueChanged OnValueChanged;
    // Zero until set, so it must not be used as a divisor unchecked.
    float StepSize = 0.f;
    // Carries state from one pointer event to the next: a move alone does not tell whether the
    // press began on this slider.
    bool bDragging = false;
};
