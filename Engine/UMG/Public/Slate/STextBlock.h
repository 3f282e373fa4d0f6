/*
 * Keeps a text, its style and its wrapping settings, and measures and draws them as a widget
 * without children. ComputeDesiredSize and OnPaint are const, so the state kept between layouts is
 * mutable or sits in the shared Layout. A frame measures before it paints, so a width recorded
 * while painting can first serve the measure of the next frame.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateStyles.h"
#include "Slate/TextLayout.h"

// Text in one style: lines at "\n", wrapped at WrapTextAt or, with AutoWrapText, at the width
// it was last painted with; justified within its geometry.
class STextBlock : public SLeafWidget
{
public:
    STextBlock();
    const char* GetTypeName() const override { return "STextBlock"; }

    void SetText(TAttribute<FText> InText);
    // Ends in the attribute overload, so a plain string gets the same handling as a bound text.
    void SetText(const FString& InText) { SetText(TAttribute<FText>(FText::FromString(InText))); }
    FText GetText() const { return BoundText.Get(); }
    void SetTextStyle(const FTextBlockStyle& InStyle);
    void SetFont(const FSlateFontInfo& InFont);
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor);
    void SetShadowOffset(const FVector2D& InOffset);
    void SetShadowColorAndOpacity(const FLinearColor& InColor);
    void SetJustification(ETextJustify InJustification);
    void SetAutoWrapText(bool bInAutoWrap);
    void SetWrapTextAt(float InWrapTextAt);
    void SetMargin(const FMargin& InMargin);
    void SetLineHeightPercentage(float InPercentage);
    void SetMinDesiredWidth(float InWidth);
    const FTextBlockStyle& GetTextStyle() const { return Style; }
    // The layout after the last measure (rows, sizes).
    FTextLayout& GetTextLayout() const { return *Layout; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    void RefreshLayout(float Scale) const;

    TAttribute<FText> BoundText;
    FTextBlockStyle Style;
    TAttribute<FSlateColor> ColorAndOpacity;
    bool bColorOverride = false;
    ETextJustify Justification = ETextJustify::Left;
    bool bAutoWrapText = false;
    float WrapTextAt = 0.f;
    float MinDesiredWidth = 0.f;
    // Still 0 at the first measure, since no paint has happened yet.
    mutable float LastPaintedWidth = 0.f;
    mutable FString LaidOutText;
    mutable FTextBlockStyle LaidOutStyle;
    mutable bool bLayoutDirty = true;
    // A const TSharedRef still hands out a non-const object, so const methods can change the
    // layout without mutable. It has no default constructor, so STextBlock's constructor must
    // supply one.
    TSharedRef<FTextLayout> Layout;
};
