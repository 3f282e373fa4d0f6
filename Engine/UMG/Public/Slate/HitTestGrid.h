#pragma once

#include "CoreMinimal.h"
#include "Slate/Geometry.h"
#include "Slate/SharedPointer.h"

class SWidget;

// The hit-testable widgets of the last paint, in paint order, with their geometry and the
// clip rectangle they were painted under. A point hits the last-painted widget whose
// transformed rectangle contains it inside its clip; the event path is that widget and its
// parents up to the root.
class FHitTestGrid
{
public:
    struct FEntry
    {
        TWeakPtr<SWidget> Widget;
        FGeometry Geometry;
        FSlateRect ClipRect;
    };

    void Clear() { Entries.Empty(); }
    void AddWidget(const SWidget* Widget, const FGeometry& Geometry, const FSlateRect& ClipRect);
    // The widget path under an absolute point, root first; empty when nothing is hit.
    TArray<TSharedRef<SWidget>> GetBubblePath(const FVector2D& AbsolutePoint) const;
    // The topmost hit widget itself.
    TSharedPtr<SWidget> FindTopWidget(const FVector2D& AbsolutePoint) const;
    const TArray<FEntry>& GetEntries() const { return Entries; }

private:
    TArray<FEntry> Entries;
};
