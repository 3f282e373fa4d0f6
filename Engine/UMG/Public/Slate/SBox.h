#pragma once

#include "CoreMinimal.h"
#include "Slate/SWidget.h"

#include <optional>

// One child with padding and alignment, and optional overrides of its desired width and
// height (and minimum and maximum desired sizes). Padding may be negative: the child then
// reaches beyond the box (clip it with ClipToBounds).
class SBox : public SCompoundWidget
{
public:
    const char* GetTypeName() const override { return "SBox"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    void SetPadding(const FMargin& InPadding);
    void SetHAlign(EHorizontalAlignment InAlignment);
    void SetVAlign(EVerticalAlignment InAlignment);
    void SetWidthOverride(std::optional<float> InWidth);
    void SetHeightOverride(std::optional<float> InHeight);
    void SetMinDesiredWidth(std::optional<float> InWidth);
    void SetMinDesiredHeight(std::optional<float> InHeight);
    void SetMaxDesiredWidth(std::optional<float> InWidth);
    void SetMaxDesiredHeight(std::optional<float> InHeight);

    const FMargin& GetPadding() const { return ChildSlot.SlotPadding; }
    std::optional<float> GetWidthOverride() const { return WidthOverride; }
    std::optional<float> GetHeightOverride() const { return HeightOverride; }

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    float ComputeAxis(float ChildDesired, float Padding, const std::optional<float>& Override,
                      const std::optional<float>& Min, const std::optional<float>& Max) const;

    std::optional<float> WidthOverride;
    std::optional<float> HeightOverride;
    std::optional<float> MinDesiredWidth;
    std::optional<float> MinDesiredHeight;
    std::optional<float> MaxDesiredWidth;
    std::optional<float> MaxDesiredHeight;
};

// Empty space of a given size.
class SSpacer : public SLeafWidget
{
public:
    const char* GetTypeName() const override { return "SSpacer"; }
    void SetSize(const FVector2D& InSize);
    const FVector2D& GetSize() const { return Size; }

protected:
    FVector2D ComputeDesiredSize(float) const override { return Size; }
    int32 OnPaint(const FPaintArgs&, const FGeometry&, const FSlateRect&, FSlateWindowElementList&, int32 LayerId,
                  const FWidgetStyle&, bool) const override
    {
        return LayerId;
    }

private:
    FVector2D Size = FVector2D(0.f, 0.f);
};

// Fits its child into the space it gets by a uniform scale (or stretches it, for Fill),
// never enlarging it with DownOnly and never shrinking it with UpOnly. The child is placed
// by the alignment (centred by default).
class SScaleBox : public SCompoundWidget
{
public:
    SScaleBox();
    const char* GetTypeName() const override { return "SScaleBox"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    void SetStretch(EStretch InStretch);
    void SetStretchDirection(EStretchDirection InDirection);
    void SetUserSpecifiedScale(float InScale);
    void SetHAlign(EHorizontalAlignment InAlignment);
    void SetVAlign(EVerticalAlignment InAlignment);
    EStretch GetStretch() const { return Stretch; }
    // The scale the child got at the last arrangement.
    float GetLastScale() const { return LastScale; }

    // The uniform scale for content of ContentSize in AllottedSize.
    float ComputeScale(const FVector2D& ContentSize, const FVector2D& AllottedSize) const;

protected:
    FVector2D ComputeDesiredSize(float LayoutScaleMultiplier) const override;
    void OnArrangeChildren(const FGeometry& AllottedGeometry, FArrangedChildren& ArrangedChildren) const override;

private:
    EStretch Stretch = EStretch::ScaleToFit;
    EStretchDirection StretchDirection = EStretchDirection::Both;
    float UserSpecifiedScale = 1.f;
    mutable float LastScale = 1.f;
};

// A box painted with a brush behind its child, with padding (4, 2 by default).
class SBorder : public SCompoundWidget
{
public:
    SBorder();
    const char* GetTypeName() const override { return "SBorder"; }

    void SetContent(const TSharedRef<SWidget>& InContent);
    void SetBorderImage(TAttribute<const FSlateBrush*> InBrush);
    void SetBorderBackgroundColor(TAttribute<FSlateColor> InColor);
    void SetPadding(const FMargin& InPadding);
    void SetHAlign(EHorizontalAlignment InAlignment);
    void SetVAlign(EVerticalAlignment InAlignment);
    void SetShowEffectWhenDisabled(bool bShow) { bShowEffectWhenDisabled = bShow; }
    const FSlateBrush* GetBorderImage() const { return BorderImage.Get(); }

protected:
    int32 OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    TAttribute<const FSlateBrush*> BorderImage;
    TAttribute<FSlateColor> BorderBackgroundColor = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));
    bool bShowEffectWhenDisabled = true;
};
