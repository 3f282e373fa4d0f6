#include "Blueprint/WidgetTree.h"

#include "Blueprint/UserWidget.h"
#include "Components/PanelWidget.h"

UWidget* UWidgetTree::ConstructWidget(UClass* Class, FName Name)
{
    if (!Class || !Class->IsChildOf(UWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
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
        OutChildren.Append(Panel->GetAllChildren());
    }
}

void UWidgetTree::ForEachWidget(const std::function<void(UWidget*)>& Visit) const
{
    if (!RootWidget)
    {
        return;
    }
    TArray<UWidget*> Pending{RootWidget};
    for (int32 i = 0; i < Pending.Num(); ++i)
    {
        UWidget* Widget = Pending[i];
        Visit(Widget);
        TArray<UWidget*> Children;
        GetChildWidgets(Widget, Children);
        Pending.Append(Children);
    }
}

void UWidgetTree::GetAllWidgets(TArray<UWidget*>& OutWidgets) const
{
    ForEachWidget([&](UWidget* Widget) { OutWidgets.Add(Widget); });
}

UWidget* UWidgetTree::FindWidget(FName Name) const
{
    UWidget* Found = nullptr;
    ForEachWidget([&](UWidget* Widget) {
        if (!Found && Widget->GetFName() == Name)
        {
            Found = Widget;
        }
    });
    return Found;
}

bool UWidgetTree::RemoveWidget(UWidget* Widget)
{
    if (!Widget)
    {
        return false;
    }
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
