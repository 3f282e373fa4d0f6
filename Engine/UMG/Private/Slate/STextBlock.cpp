/*
 * Measures and paints text through a text layout, in one widget for plain text and one for
 * marked-up text that may embed widgets. Setters store values and RefreshLayout later brings the
 * layout up to date; it reads the text attribute each time, so a bound text may change without a
 * call. Both widgets rebuild their lines only when the text or what styles it has changed. Auto
 * wrapping uses the width of the last paint, so a measure made before a repaint wraps to the
 * earlier width.
 */
#include "Slate/STextBlock.h"

#include "Slate/SRichTextBlock.h"

STextBlock::STextBlock() : Style(FTextBlockStyle::GetDefault()), Layout(MakeShared<FTextLayout>()) {}

void STextBlock::SetText(TAttribute<FText> InText)
{
    // No dirty flag is needed, as RefreshLayout compares the text itself with what was laid out.
    BoundText = std::move(InText);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetTextStyle(const FTextBlockStyle& InStyle)
{
    Style = InStyle;
    bLayoutDirty = true;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetFont(const FSlateFontInfo& InFont)
{
    Style.Font = InFont;
    bLayoutDirty = true;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetColorAndOpacity(TAttribute<FSlateColor> InColor)
{
    // The layout compares the colour it was laid out in with the one it is painted in, so a
    // screen that sets the same colour every frame lays its text out once.
    ColorAndOpacity = std::move(InColor);
    // From here on this colour replaces the style's, even after a later SetTextStyle.
    bColorOverride = true;
    Invalidate(EInvalidateWidgetReason::Paint);
}

void STextBlock::SetShadowOffset(const FVector2D& InOffset)
{
    Style.ShadowOffset = InOffset;
}

void STextBlock::SetShadowColorAndOpacity(const FLinearColor& InColor)
{
    Style.ShadowColorAndOpacity = InColor;
}

void STextBlock::SetJustification(ETextJustify InJustification)
{
    Justification = InJustification;
    Layout->SetJustification(InJustification);
}

void STextBlock::SetAutoWrapText(bool bInAutoWrap)
{
    bAutoWrapText = bInAutoWrap;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetWrapTextAt(float InWrapTextAt)
{
    WrapTextAt = InWrapTextAt;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetMargin(const FMargin& InMargin)
{
    Layout->SetMargin(InMargin);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetLineHeightPercentage(float InPercentage)
{
    Layout->SetLineHeightPercentage(InPercentage);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::SetMinDesiredWidth(float InWidth)
{
    MinDesiredWidth = InWidth;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void STextBlock::RefreshLayout(float Scale) const
{
    // A copy, so that the overriding colour doesn't change Style.
    FTextBlockStyle Effective = Style;
    if (bColorOverride)
    {
        Effective.ColorAndOpacity = ColorAndOpacity.Get();
    }
    const FString Text = BoundText.Get().ToString();
    if (bLayoutDirty || !Text.Equals(LaidOutText) || !(Effective == LaidOutStyle))
    {
        Layout->ClearLines();
        FPlainTextLayoutMarshaller(Effective).SetText(Text, *Layout);
        LaidOutText = Text;
        LaidOutStyle = Effective;
        bLayoutDirty = false;
    }
    // A positive fixed width wins over auto wrapping: 300 with auto wrap on gives 300, while 0
    // with a last painted width of 240 gives 240. With neither, 0 is passed.
    Layout->SetWrappingWidth(WrapTextAt > 0.f ? WrapTextAt : bAutoWrapText ? LastPaintedWidth : 0.f);
    Layout->SetScale(Scale);
    Layout->SetJustification(Justification);
}

FVector2D STextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    RefreshLayout(LayoutScaleMultiplier);
    const FVector2D Size = Layout->GetSize();
    // The minimum affects the width only: text of 64 by 18 with a minimum of 100 measures 100 by
    // 18.
    return FVector2D(FMath::Max(Size.X, MinDesiredWidth), Size.Y);
}

int32 STextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const
{
    // Stored before the refresh so that the text wraps to the width it is being painted in, not to
    // that of the previous paint.
    LastPaintedWidth = AllottedGeometry.GetLocalSize().X;
    RefreshLayout(AllottedGeometry.GetAccumulatedLayoutScale());
    return Layout->Paint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
                         ShouldBeEnabled(bParentEnabled));
}

// The marshaller starts without decorators or a style set; the setters below change this same
// object and then ask for a rebuild.
SRichTextBlock::SRichTextBlock()
    : DefaultStyle(FTextBlockStyle::GetDefault()), Layout(MakeShared<FTextLayout>()),
      Marshaller(FRichTextLayoutMarshaller::Create({}, nullptr, FTextBlockStyle::GetDefault()))
{
}

void SRichTextBlock::SetText(TAttribute<FText> InText)
{
    BoundText = std::move(InText);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetTextStyle(const FTextBlockStyle& InStyle)
{
    DefaultStyle = InStyle;
    Marshaller->SetDefaultStyle(InStyle);
    Refresh();
}

void SRichTextBlock::SetDecorators(TArray<TSharedRef<ITextDecorator>> InDecorators)
{
    // Copied first, because the move on the next line gives the array away.
    Decorators = InDecorators;
    Marshaller->SetDecorators(std::move(InDecorators));
    Refresh();
}

void SRichTextBlock::SetDecoratorStyleSet(const FTextStyleSet* InStyleSet)
{
    StyleSet = InStyleSet;
    Marshaller->SetStyleSet(InStyleSet);
    Refresh();
}

void SRichTextBlock::SetJustification(ETextJustify InJustification)
{
    Justification = InJustification;
    Layout->SetJustification(InJustification);
}

void SRichTextBlock::SetAutoWrapText(bool bInAutoWrap)
{
    bAutoWrapText = bInAutoWrap;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetWrapTextAt(float InWrapTextAt)
{
    WrapTextAt = InWrapTextAt;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetMargin(const FMargin& InMargin)
{
    Layout->SetMargin(InMargin);
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::SetMinDesiredWidth(float InWidth)
{
    MinDesiredWidth = InWidth;
    Invalidate(EInvalidateWidgetReason::Layout);
}

// Comparing text can't reveal a new style or decorator, so those setters force the rebuild through
// this flag. The work itself waits for RebuildIfNeeded.
void SRichTextBlock::Refresh()
{
    bNeedsRebuild = true;
    Invalidate(EInvalidateWidgetReason::Layout);
}

void SRichTextBlock::RebuildIfNeeded() const
{
    const FString Text = BoundText.Get().ToString();
    if (!bNeedsRebuild && Text.Equals(BuiltText))
    {
        return;
    }
    Layout->ClearLines();
    Marshaller->SetText(Text, *Layout);
    BuiltText = Text;
    bNeedsRebuild = false;
    // Taken again after marshalling; a list kept from the old lines would expose widgets that are
    // no longer in the text.
    RunWidgets.Widgets = Layout->GetWidgets();
}

// SlatePrepass asks for the children before it calls ComputeDesiredSize, so rebuilding here lets
// the widgets of new text be measured before RefreshLayout reads their sizes.
FChildren* SRichTextBlock::GetChildren()
{
    RebuildIfNeeded();
    return &RunWidgets;
}

void SRichTextBlock::RefreshLayout(float Scale) const
{
    RebuildIfNeeded();
    Layout->SetWrappingWidth(WrapTextAt > 0.f ? WrapTextAt : bAutoWrapText ? LastPaintedWidth : 0.f);
    Layout->SetScale(Scale);
    Layout->SetJustification(Justification);
    // Widget runs may have changed their desired size since the last layout; text alone is laid
    // out again only when it, its style, its width or its scale changed, not on every measure.
    bool bWidgetResized = LaidOutWidgetSizes.Num() != RunWidgets.Widgets.Num();
    // A different count has already set the flag, so whatever the new entries hold can't hide a
    // change.
    LaidOutWidgetSizes.SetNum(RunWidgets.Widgets.Num());
    for (int32 Index = 0; Index < RunWidgets.Widgets.Num(); ++Index)
    {
        const FVector2D Size = RunWidgets.Widgets[Index]->GetDesiredSize();
        // The loop goes on after a difference so that each size is recorded for the next
        // comparison.
        bWidgetResized |= Size != LaidOutWidgetSizes[Index];
        LaidOutWidgetSizes[Index] = Size;
    }
    if (bWidgetResized)
    {
        Layout->DirtyLayout();
    }
}

FVector2D SRichTextBlock::ComputeDesiredSize(float LayoutScaleMultiplier) const
{
    RefreshLayout(LayoutScaleMultiplier);
    const FVector2D Size = Layout->GetSize();
    return FVector2D(FMath::Max(Size.X, MinDesiredWidth), Size.Y);
}

// Places embedded widgets where the layout put their blocks; blocks whose run has no widget are
// skipped. Nothing is refreshed here, so positions come from the lines as last laid out.
void SRichTextBlock::OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const
{
    for (const FTextLayout::FLineView& View : Layout->GetLineViews())
    {
        for (const FTextLayout::FLayoutBlock& Block : View.Blocks)
        {
            if (TSharedPtr<SWidget> Widget = Block.Run->GetWidget())
            {
                ArrangedChildren.AddWidget(Widget.ToSharedRef(), AllottedGeometry.MakeChild(Block.Offset, Block.Size));
            }
        }
    }
}

int32 SRichTextBlock::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                              FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                              bool bParentEnabled) const
{
    // Recorded for the wrapping width of the next RefreshLayout, which ComputeDesiredSize runs;
    // here only the scale is updated.
    LastPaintedWidth = AllottedGeometry.GetLocalSize().X;
    Layout->SetScale(AllottedGeometry.GetAccumulatedLayoutScale());
    return Layout->Paint(Args, AllottedGeometry, MyCullingRect, OutDrawElements, LayerId, InWidgetStyle,
                         ShouldBeEnabled(bParentEnabled));
}
