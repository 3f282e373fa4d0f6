/*
 * Holds a text block's content and styling in a UObject and copies them to an STextBlock whenever
 * one is built. The setters update the field and then the live widget, if there is one, while
 * SynchronizeProperties pushes the whole set at once. The text comes either from the Text field or
 * from a bound delegate, and MakeTextAttribute decides which.
 */
#include "Components/TextBlock.h"

UTextBlock::UTextBlock()
{
    // The block itself takes no part in hit testing, so the pointer reaches what lies behind the
    // text.
    Visibility = ESlateVisibility::SelfHitTestInvisible;
}

TAttribute<FText> UTextBlock::MakeTextAttribute()
{
    if (!TextDelegate.IsBound())
    {
        return TAttribute<FText>(Text);
    }
    // A bound delegate is asked again each time the attribute is evaluated, so the text follows
    // its source without SetText.
    return TAttribute<FText>::Create([Self = TWeakObjectPtr<UTextBlock>(this)]() {
        UTextBlock* Block = Self.Get();
        // Both checks run at evaluation time, as the block may have been destroyed or its delegate
        // unbound since; the text is then empty.
        return Block && Block->TextDelegate.IsBound() ? Block->TextDelegate.Execute() : FText();
    });
}

FText UTextBlock::GetText() const
{
    return MyTextBlock.IsValid() ? MyTextBlock->GetText() : Text;
}

void UTextBlock::SetText(FText InText)
{
    Text = InText;
    // An explicit text replaces the binding. Were it left bound, the next SynchronizeProperties
    // would put the delegate's text back.
    TextDelegate.Unbind();
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetText(TAttribute<FText>(Text));
    }
}

void UTextBlock::SetColorAndOpacity(FSlateColor InColorAndOpacity)
{
    ColorAndOpacity = InColorAndOpacity;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetColorAndOpacity(InColorAndOpacity);
    }
}

void UTextBlock::SetOpacity(float InOpacity)
{
    // Only alpha changes: red (1, 0, 0, 1) with opacity 0.5 becomes (1, 0, 0, 0.5).
    FLinearColor Color = ColorAndOpacity.GetSpecifiedColor();
    Color.A = InOpacity;
    SetColorAndOpacity(FSlateColor(Color));
}

void UTextBlock::SetFont(FSlateFontInfo InFontInfo)
{
    Font = InFontInfo;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetFont(InFontInfo);
    }
}

void UTextBlock::SetShadowOffset(FVector2D InShadowOffset)
{
    ShadowOffset = InShadowOffset;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetShadowOffset(InShadowOffset);
    }
}

void UTextBlock::SetShadowColorAndOpacity(FLinearColor InShadowColorAndOpacity)
{
    ShadowColorAndOpacity = InShadowColorAndOpacity;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetShadowColorAndOpacity(InShadowColorAndOpacity);
    }
}

void UTextBlock::SetJustification(ETextJustify InJustification)
{
    Justification = InJustification;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetJustification(InJustification);
    }
}

void UTextBlock::SetAutoWrapText(bool InAutoTextWrap)
{
    AutoWrapText = InAutoTextWrap;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetAutoWrapText(InAutoTextWrap);
    }
}

void UTextBlock::SetWrapTextAt(float InWrapTextAt)
{
    WrapTextAt = InWrapTextAt;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetWrapTextAt(InWrapTextAt);
    }
}

void UTextBlock::SetMinDesiredWidth(float InMinDesiredWidth)
{
    MinDesiredWidth = InMinDesiredWidth;
    if (MyTextBlock.IsValid())
    {
        MyTextBlock->SetMinDesiredWidth(InMinDesiredWidth);
    }
}

void UTextBlock::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyTextBlock.IsValid())
    {
        return;
    }
    FTextBlockStyle Style;
    Style.Font = Font;
    Style.ColorAndOpacity = ColorAndOpacity;
    Style.ShadowOffset = ShadowOffset;
    Style.ShadowColorAndOpacity = ShadowColorAndOpacity;
    MyTextBlock->SetTextStyle(Style);
    MyTextBlock->SetText(MakeTextAttribute());
    MyTextBlock->SetJustification(Justification);
    MyTextBlock->SetAutoWrapText(AutoWrapText);
    MyTextBlock->SetWrapTextAt(WrapTextAt);
    MyTextBlock->SetMargin(Margin);
    MyTextBlock->SetLineHeightPercentage(LineHeightPercentage);
    MyTextBlock->SetMinDesiredWidth(MinDesiredWidth);
}

TSharedRef<SWidget> UTextBlock::RebuildWidget()
{
    // Left bare on purpose: TakeWidget calls SynchronizeProperties right after this, which fills
    // in style and text.
    MyTextBlock = MakeShared<STextBlock>();
    return MyTextBlock.ToSharedRef();
}

void UTextBlock::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyTextBlock.Reset();
}
