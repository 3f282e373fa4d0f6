/*
 * Creates the widgets of one user interface and finds, lists and removes them, starting from
 * RootWidget. Visiting, listing and name lookup share one breadth-first walk, so they agree on
 * order and on which widgets count: those reachable from the root through panels. A widget that
 * was constructed but not yet placed under the root is therefore not found by them.
 */
#include "Blueprint/WidgetTree.h"

#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"

UWidget* UWidgetTree::ConstructWidget(UClass* Class, FName Name)
{
    if (!Class || !Class->IsChildOf(UWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    // A taken name is dropped rather than reused, so NewObject picks a unique one; callers can't
    // rely on the widget keeping the name they asked for.
    if (!Name.IsNone() && FindObjectFast(this, Name))
    {
        Name = NAME_None;
    }
    UWidget* Widget = NewObject<UWidget>(this, Class, Name);
    if (UUserWidget* UserWidget = Cast<UUserWidget>(Widget))
    {
        UserWidget->Initialize();
    }
    return Widget;
}

void UWidgetTree::GetChildWidgets(UWidget* Parent, TArray<UWidget*>& OutChildren)
{
    if (UPanelWidget* Panel = Cast<UPanelWidget>(Parent))
    {
        // Appends direct children only and keeps what OutChildren already held.
        OutChildren.Append(Panel->GetAllChildren());
    }
}

namespace
{
// Breadth first from the root, each widget's children listed after it is visited; stops when the
// visit says so. One list serves the whole walk: screens look widgets up by name every frame.
template <typename FVisit> void WalkWidgets(UWidget* Root, FVisit&& Visit)
{
    if (!Root)
    {
        return;
    }
    TArray<UWidget*> Pending{Root};
    // Indexed because Add may reallocate the array during the loop. Root with children A and B,
    // where A holds C, is visited as Root, A, B, C.
    for (int32 i = 0; i < Pending.Num(); ++i)
    {
        UWidget* Widget = Pending[i];
        if (Visit(Widget))
        {
            return;
        }
        if (const UPanelWidget* Panel = Cast<UPanelWidget>(Widget))
        {
            for (int32 Child = 0; Child < Panel->GetChildrenCount(); ++Child)
            {
                if (UWidget* Content = Panel->GetChildAt(Child))
                {
                    Pending.Add(Content);
                }
            }
        }
    }
}
} // namespace

void UWidgetTree::ForEachWidget(const std::function<void(UWidget*)>& Visit) const
{
    WalkWidgets(RootWidget,
                [&Visit](UWidget* Widget)
                {
                    Visit(Widget);
                    return false;
                });
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& OutWidgets) const
{
    ForEachWidget([&](UWidget* Widget) { OutWidgets.Add(Widget); });
}

UWidget* UWidgetTree::FindWidget(FName Name) const
{
    UWidget* Found = nullptr;
    WalkWidgets(RootWidget,
                [&](UWidget* Widget)
                {
                    // The walk stops at the first match, so a later widget can't reset Found to
                    // null.
                    Found = Widget->GetFName() == Name ? Widget : nullptr;
                    return Found != nullptr;
                });
    return Found;
}

bool UWidgetTree::RemoveWidget(UWidget* Widget)
{
    if (!Widget)
    {
        return false;
    }
    // The root is handled apart because it is held by RootWidget, not by a parent panel.
    if (Widget == RootWidget)
    {
        Widget->ReleaseSlateResources(true);
        RootWidget = nullptr;
        return true;
    }
    UPanelWidget* Parent = Widget->GetParent();
    return Parent && Parent->RemoveChild(Widget);
}

UWorld* UWidgetTree::GetWorld() const
{
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            return World;
        }
    }
    return nullptr;
}
