#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateColor.h"

class UTechBaseNode;
class UTechTree;

// One connection to paint, in widget space.
struct FTechTreeLine
{
    FVector2D Center = FVector2D(0.f, 0.f);
    // From the first node to the second, in radians.
    float Angle = 0.f;
    float Length = 0.f;
    bool bUnlocked = false;
};

// Paints a tree's connections: a line between the node boxes with an arrow head at each end.
// The lines are worked out once per tree change; a paint only walks them.
class STechTreeWidget : public SLeafWidget
{
public:
    const char* GetTypeName() const override { return "STechTreeWidget"; }

    // The brushes are not copied: they must outlive the painter.
    void SetLineBrush(const FSlateBrush* InBrush) { LineBrush = InBrush; }
    void SetUnlockedLineBrush(const FSlateBrush* InBrush) { UnlockedLineBrush = InBrush; }
    void SetArrowBrush(const FSlateBrush* InBrush) { ArrowBrush = InBrush; }
    void SetColorAndOpacity(TAttribute<FSlateColor> InColor) { ColorAndOpacity = std::move(InColor); }
    void SetLineWidth(TAttribute<float> InWidth) { LineWidth = std::move(InWidth); }
    void SetUnlockedLineWidth(TAttribute<float> InWidth) { UnlockedLineWidth = std::move(InWidth); }
    void SetArrowSize(TAttribute<float> InSize) { ArrowSize = std::move(InSize); }
    // Kept alive with the painter.
    void SetNodeWidgets(TArray<TSharedRef<SWidget>> InWidgets) { NodeWidgets = std::move(InWidgets); }

    // One line per connected pair of shown nodes, a pair listed both ways once.
    void UpdateLines(UTechTree* Tree, UObject* Controller);
    // Both nodes tech nodes: either unlocked; one of them: it is unlocked or may be.
    static bool IsConnectionUnlocked(UTechBaseNode* A, UTechBaseNode* B, UObject* Context);

    const TArray<FTechTreeLine>& GetLines() const { return Lines; }
    FVector2D GetTreeSize() const { return TreeSize; }
    float GetNodeExtent() const { return NodeExtent; }
    float GetLineWidth() const { return LineWidth.Get(); }
    float GetArrowSize() const { return ArrowSize.Get(); }
    const FSlateBrush* GetLineBrush() const { return LineBrush; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override { return TreeSize; }
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    const FSlateBrush* LineBrush = nullptr;
    const FSlateBrush* UnlockedLineBrush = nullptr;
    const FSlateBrush* ArrowBrush = nullptr;
    TAttribute<FSlateColor> ColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
    TAttribute<float> LineWidth = 10.f;
    TAttribute<float> UnlockedLineWidth = 0.f;
    TAttribute<float> ArrowSize = 20.f;
    FVector2D TreeSize = FVector2D(32.f, 32.f);
    float NodeExtent = 0.f;
    TArray<FTechTreeLine> Lines;
    TArray<TSharedRef<SWidget>> NodeWidgets;
};
