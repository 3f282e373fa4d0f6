/*
 * Draws four simple widgets: an image, a row of pulsing pieces, a progress bar and a slider. The
 * setters store a value or attribute and call Invalidate with a reason, Layout or Paint;
 * ComputeDesiredSize and OnPaint then read that state back. Painting follows one pattern: tints
 * come from the brush and the inherited style, boxes go into OutDrawElements, and the highest
 * layer used is returned so that later content can be stacked above it. The slider also takes
 * mouse input, which runs through CommitValue between a press and its release.
 */
#include "Slate/SImage.h"

namespace
{
ESlateDrawEffect EffectFor(bool bEnabled)
{
    return bEnabled ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
}

// Resolves the brush's tint against the inherited foreground colour, then multiplies it by the
// inherited tint, so that a colour or fade set further up carries through to the drawn box.
FLinearColor BrushTint(const FSlateBrush& Brush, const FWidgetStyle& Style)
{
    return Brush.TintColor.GetColor(Style.GetForegroundColor()) * Style.GetColorAndOpacityTint();
}
} // namespace

void SImage::SetImage(TAttribute<const FSlateBrush*> InImage)
{
    Image = std::move(InImage);
    // The desired size is the brush's ImageSize, so a new image can move its neighbours and needs
    // more than a repaint.
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SImage::SetColorAndOpacity(TAttribute<FSlateColor> InColor)
{
    ColorAndOpacity = std::move(InColor);
    Invalidate(EInvalidateWidgetReason::Paint);
}

FVector2D SImage::ComputeDesiredSize(float) const
{
    // With no brush the widget asks for no space, and OnPaint draws nothing.
    const FSlateBrush* Brush = Image.Get();
    return Brush ? Brush->ImageSize : FVector2D(0.f, 0.f);
}

int32 SImage::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                      FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                      bool bParentEnabled) const
{
    const FSlateBrush* Brush = Image.Get();
    if (Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType)
    {
        // Three factors multiply here: the brush's tint, the inherited tint and the widget's own
        // colour. A white factor leaves the others unchanged.
        const FLinearColor Tint =
            BrushTint(*Brush, InWidgetStyle) * ColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor());
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry), Brush,
                                   EffectFor(ShouldBeEnabled(bParentEnabled)), Tint);
    }
    return LayerId;
}

void SThrobber::SetNumPieces(int32 InNumPieces)
{
    // The lower bound of 1 matters because OnPaint divides by NumPieces, both for the piece width
    // and for the phase step.
    NumPieces = FMath::Clamp(InNumPieces, 1, 25);
    Invalidate(EInvalidateWidgetReason::Layout);
}

FVector2D SThrobber::ComputeDesiredSize(float) const
{
    // Without a piece image a 16 by 16 cell stands in, so three pieces ask for 48 by 16.
    const FVector2D Piece = PieceImage ? PieceImage->ImageSize : FVector2D(16.f, 16.f);
    return FVector2D(Piece.X * static_cast<float>(NumPieces), Piece.Y);
}

int32 SThrobber::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                         FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                         bool bParentEnabled) const
{
    // Static, so that the pointer passed to MakeBox still points to a live brush after this call
    // returns.
    static const FSlateBrush DefaultPiece = FSlateBrush::Solid(FLinearColor(1.f, 1.f, 1.f, 1.f));
    const FSlateBrush* Brush = PieceImage ? PieceImage : &DefaultPiece;
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const float PieceWidth = Size.X / static_cast<float>(NumPieces);
    const double Time = Args.GetCurrentTime();
    for (int32 i = 0; i < NumPieces; ++i)
    {
        // Each piece pulses in turn, one cycle a second.
        const float Phase = static_cast<float>(Time * 2.0 * PI) - static_cast<float>(i) * (2.f * PI / static_cast<float>(NumPieces));
        // Maps the sine from -1..1 to 0..1. Each piece lags the one before it by a full turn
        // divided by NumPieces, so with four pieces the lag is a quarter of a cycle.
        const float Pulse = 0.5f + 0.5f * FMath::Sin(Phase);
        // The square swings between half and the whole of the largest size that fits its cell. In
        // an 80 by 20 area with four pieces, a cell is 20 wide and the side runs from 10 to 20.
        const float Side = FMath::Min(PieceWidth, Size.Y) * (0.5f + 0.5f * Pulse);
        // Centres the square in its cell, so that it grows from the middle. In the same 80 by 20
        // area, piece 1 with a side of 10 sits at X = 20 + 5 = 25 and Y = 5.
        const FVector2D Offset(PieceWidth * static_cast<float>(i) + (PieceWidth - Side) * 0.5f, (Size.Y - Side) * 0.5f);
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry, Offset, FVector2D(Side, Side)),
                                   Brush, EffectFor(ShouldBeEnabled(bParentEnabled)),
                                   BrushTint(*Brush, InWidgetStyle) * FLinearColor(1.f, 1.f, 1.f, 0.35f + 0.65f * Pulse));
    }
    return LayerId;
}

void SProgressBar::SetPercent(TAttribute<std::optional<float>> InPercent)
{
    Percent = std::move(InPercent);
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SProgressBar::SetStyle(const FProgressBarStyle* InStyle)
{
    // Null selects the default style, because sizing and painting dereference Style without a
    // check.
    Style = InStyle ? InStyle : &FProgressBarStyle::GetDefault();
    Invalidate(EInvalidateWidgetReason::Paint);
}

void SProgressBar::SetFillColorAndOpacity(TAttribute<FSlateColor> InColor)
{
    FillColorAndOpacity = std::move(InColor);
    Invalidate(EInvalidateWidgetReason::Paint);
}

FVector2D SProgressBar::ComputeDesiredSize(float) const
{
    return Style->BackgroundImage.ImageSize;
}

int32 SProgressBar::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                            FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                            bool bParentEnabled) const
{
    const ESlateDrawEffect Effect = EffectFor(ShouldBeEnabled(bParentEnabled));
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId, FPaintGeometry::From(AllottedGeometry), &Style->BackgroundImage,
                               Effect, BrushTint(Style->BackgroundImage, InWidgetStyle));
    // An unset percent counts as 0 and shows the background alone; values outside 0 to 1 are
    // clamped so that the fill stays within the bar.
    const float Fraction = FMath::Clamp(Percent.Get().value_or(0.f), 0.f, 1.f);
    if (Fraction > 0.f)
    {
        const FVector2D Size = AllottedGeometry.GetLocalSize();
        // The fill box is narrowed to the fraction: 0.25 of a 200 wide bar gives a box 50 wide at
        // full height.
        FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                                   FPaintGeometry::From(AllottedGeometry, FVector2D(0.f, 0.f), FVector2D(Size.X * Fraction, Size.Y)),
                                   &Style->FillImage, Effect,
                                   BrushTint(Style->FillImage, InWidgetStyle) *
                                       FillColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor()));
    }
    // The same layer is returned whether or not a fill was drawn, so the layers above don't shift
    // when the percent leaves 0.
    return LayerId + 1;
}

void SSlider::SetValue(TAttribute<float> InValue)
{
    Value = std::move(InValue);
    Invalidate(EInvalidateWidgetReason::Paint);
}

FVector2D SSlider::ComputeDesiredSize(float) const
{
    const FVector2D Thumb = Style->NormalThumbImage.ImageSize;
    return FVector2D(Thumb.X * 4.f, FMath::Max(Thumb.Y, Style->BarThickness));
}

// Turns a pointer position into a value from 0 to 1 along the widget's width, snaps it to
// StepSize, and reports it if it differs from the current value. A widget without width yields 0
// instead of dividing by zero.
void SSlider::CommitValue(const FGeometry& MyGeometry, const FVector2D& AbsolutePosition)
{
    const float Width = MyGeometry.GetLocalSize().X;
    const float Local = MyGeometry.AbsoluteToLocal(AbsolutePosition).X;
    float NewValue = Width > 0.f ? FMath::Clamp(Local / Width, 0.f, 1.f) : 0.f;
    if (StepSize > 0.f)
    {
        // Rounds to the nearest step: 70 of 200 gives 0.35, which with a step of 0.25 becomes
        // 0.25. The second clamp is needed because rounding can overshoot: at 1.0 a step of 0.6
        // rounds to 1.2.
        NewValue = FMath::Clamp(FMath::RoundToFloat(NewValue / StepSize) * StepSize, 0.f, 1.f);
    }
    // Small moves within one step end here, so a drag doesn't repeat the callback for the same
    // value.
    if (NewValue == Value.Get())
    {
        return;
    }
    // A bound value belongs to its source, so it isn't overwritten; the callback below is how the
    // source learns of the change. An unbound value is stored first, so a handler that reads it
    // sees the new one.
    if (!Value.IsBound())
    {
        Value.Set(NewValue);
    }
    if (OnValueChanged)
    {
        OnValueChanged(NewValue);
    }
}

FReply SSlider::OnMouseButtonDown(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton || !IsEnabled())
    {
        return SLeafWidget::OnMouseButtonDown(MyGeometry, MouseEvent);
    }
    bDragging = true;
    CommitValue(MyGeometry, MouseEvent.GetScreenSpacePosition());
    // Capturing the mouse keeps the move and release events coming here when the pointer leaves
    // the slider during a drag.
    return FReply::Handled().CaptureMouse(AsShared());
}

FReply SSlider::OnMouseButtonUp(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    // Releasing another button doesn't end the drag, and a release without a drag goes to the base
    // class.
    if (!bDragging || MouseEvent.GetEffectingButton() != EKeys::LeftMouseButton)
    {
        return SLeafWidget::OnMouseButtonUp(MyGeometry, MouseEvent);
    }
    bDragging = false;
    return FReply::Handled().ReleaseMouseCapture();
}

FReply SSlider::OnMouseMove(const FGeometry& MyGeometry, const FPointerEvent& MouseEvent)
{
    if (!bDragging)
    {
        return SLeafWidget::OnMouseMove(MyGeometry, MouseEvent);
    }
    CommitValue(MyGeometry, MouseEvent.GetScreenSpacePosition());
    return FReply::Handled();
}

int32 SSlider::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                       FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                       bool bParentEnabled) const
{
    const ESlateDrawEffect Effect = EffectFor(ShouldBeEnabled(bParentEnabled));
    const FVector2D Size = AllottedGeometry.GetLocalSize();
    const float Bar = Style->BarThickness;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId,
                               FPaintGeometry::From(AllottedGeometry, FVector2D(0.f, (Size.Y - Bar) * 0.5f), FVector2D(Size.X, Bar)),
                               &Style->NormalBarImage, Effect, BrushTint(Style->NormalBarImage, InWidgetStyle));
    const FVector2D Thumb = Style->NormalThumbImage.ImageSize;
    // Centres the thumb on the value, matching CommitValue, which maps the pointer over the full
    // width. With a width of 200 and a thumb of 16, 0.5 gives X = 92, and 0 gives -8, half a thumb
    // past the left edge.
    const float X = FMath::Clamp(Value.Get(), 0.f, 1.f) * Size.X - Thumb.X * 0.5f;
    FSlateDrawElement::MakeBox(OutDrawElements, LayerId + 1,
                               FPaintGeometry::From(AllottedGeometry, FVector2D(X, (Size.Y - Thumb.Y) * 0.5f), Thumb),
                               &Style->NormalThumbImage, Effect, BrushTint(Style->NormalThumbImage, InWidgetStyle));
    return LayerId + 1;
}
