#pragma once

#include "CoreMinimal.h"
#include "Slate/SlateEnums.h"

// The visibility of a layout widget. Collapsed widgets take no space; Hidden ones keep it.
// Only Visible widgets are hit-tested themselves; children of Visible and SelfHitTestInvisible
// widgets are, those of HitTestInvisible ones are not.
struct EVisibility
{
    static const EVisibility Visible;
    static const EVisibility Collapsed;
    static const EVisibility Hidden;
    static const EVisibility HitTestInvisible;
    static const EVisibility SelfHitTestInvisible;
    // Shown, hit-tested as the widget's own visibility decides (the default of widgets).
    static const EVisibility All;

    EVisibility() : Value(ESlateVisibility::Visible) {}
    explicit constexpr EVisibility(ESlateVisibility InValue) : Value(InValue) {}

    bool operator==(const EVisibility& Other) const { return Value == Other.Value; }
    bool operator!=(const EVisibility& Other) const { return Value != Other.Value; }

    bool IsVisible() const { return Value != ESlateVisibility::Collapsed && Value != ESlateVisibility::Hidden; }
    bool IsCollapsed() const { return Value == ESlateVisibility::Collapsed; }
    bool IsHitTestVisible() const { return Value == ESlateVisibility::Visible; }
    bool AreChildrenHitTestVisible() const
    {
        return Value == ESlateVisibility::Visible || Value == ESlateVisibility::SelfHitTestInvisible;
    }
    ESlateVisibility ToSlateVisibility() const { return Value; }
    FString ToString() const;

private:
    ESlateVisibility Value;
};
