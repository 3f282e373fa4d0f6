#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "WidgetTree.generated.h"

// The widgets of a user widget: its root and everything below it. Widgets of a tree are made
// with ConstructWidget so that they live inside it.
UCLASS()
class UWidgetTree : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UWidget* RootWidget = nullptr;

    // A widget of Class (a UWidget class) inside the tree; null for other classes.
    UWidget* ConstructWidget(UClass* Class, FName Name = NAME_None);
    template <typename T> T* ConstructWidget(UClass* Class = T::StaticClass(), FName Name = NAME_None)
    {
        return Cast<T>(ConstructWidget(Class, Name));
    }
    // The widget of that name below the root (the root included), or null.
    UWidget* FindWidget(FName Name) const;
    template <typename T> T* FindWidget(FName Name) const { return Cast<T>(FindWidget(Name)); }
    // Every widget below the root, the root first, parents before children.
    void GetAllWidgets(TArray<UWidget*>& OutWidgets) const;
    void ForEachWidget(const std::function<void(UWidget*)>& Visit) const;
    // Takes a widget out of its parent (or clears the root); false when it is not in the tree.
    bool RemoveWidget(UWidget* Widget);

    // The children of a panel (a user widget inside the tree is a leaf: its own tree is its own).
    static void GetChildWidgets(UWidget* Parent, TArray<UWidget*>& OutChildren);
    UWorld* GetWorld() const override;
};
