/*
 * Turns marked-up text into runs of text and widgets and shows them through a text layout. Setters
 * take the text, styles, decorators and wrapping, while the runs are built later from const code,
 * which is why the build state is mutable. Runs must exist before they can be laid out, and
 * widgets among them are exposed through GetChildren.
 */
#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/TextLayout.h"

// Markup shown as runs (see FRichTextMarkupParser and FRichTextLayoutMarshaller). Widget runs
// are its children: they are measured, painted, hit-tested and hovered like any child.
class SRichTextBlock : public SWidget
{
public:
    SRichTextBlock();
    const char* GetTypeName() const override { return "SRichTextBlock"; }

    void SetText(TAttribute<FText> InText);
    FText GetText() const { return BoundText.Get(); }
    void SetTextStyle(const FTextBlockStyle& InStyle);
    void SetDecorators(TArray<TSharedRef<ITextDecorator>> InDecorators);
    // The set is not owned and must outlive its use here; null is the initial state.
    void SetDecoratorStyleSet(const FTextStyleSet* InStyleSet);
    void SetJustification(ETextJustify InJustification);
    void SetAutoWrapText(bool bInAutoWrap);
    void SetWrapTextAt(float InWrapTextAt);
    void SetMargin(const FMargin& InMargin);
    void SetMinDesiredWidth(float InWidth);
    // Builds the runs again on the next measure (new decorators or styles).
    void Refresh();
    FTextLayout& GetTextLayout() const { return *Layout; }
    const FTextBlockStyle& GetTextStyle() const { return DefaultStyle; }

    FChildren* GetChildren() override;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    // Has to come before RefreshLayout, which would otherwise place the runs of the old text.
    void RebuildIfNeeded() const;
    void RefreshLayout(float Scale) const;

    // Gives a plain array the child-list interface. There are no slots, so a widget's place comes
    // from the text layout.
    class FRunWidgets : public FChildren
    {
    public:
        TArray<TSharedRef<SWidget>> Widgets;
        int32 Num() const override { return Widgets.Num(); }
        TSharedRef<SWidget> GetChildAt(int32 Index) const override { return Widgets[Index]; }
    };

    TAttribute<FText> BoundText;
    FTextBlockStyle DefaultStyle;
    TArray<TSharedRef<ITextDecorator>> Decorators;
    const FTextStyleSet* StyleSet = nullptr;
    ETextJustify Justification = ETextJustify::Left;
    bool bAutoWrapText = false;
    float WrapTextAt = 0.f;
    float MinDesiredWidth = 0.f;
    // Wrapping needs a width, but the desired size is asked for before one is allotted, so the
    // last painted width stands in. Zero means not painted yet.
    mutable float LastPaintedWidth = 0.f;
    // A bound text gives no notice when it changes, so a copy is needed to compare against.
    mutable FString BuiltText;
    // Starts true so that the first measure builds the runs.
    mutable bool bNeedsRebuild = true;
    mutable FRunWidgets RunWidgets;
    // The run widgets' desired sizes the layout was last made with.
    mutable TArray<FVector2D> LaidOutWidgetSizes;
    TSharedRef<FTextLayout> Layout;
    TSharedRef<FRichTextLayoutMarshaller> Marshaller;
};
