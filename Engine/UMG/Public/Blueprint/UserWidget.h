#pragma once

#include "Blueprint/WidgetTree.h"
#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "PlayerController.h"
#include "Slate/DrawElements.h"
#include "UserWidget.generated.h"

class UDragDropOperation;
class SObjectWidget;

// A widget made of other widgets (its widget tree), with an owning player. Content classes
// lay the tree out in a widget layout (FORMATS.md, "Widget layout") or build it in code in
// NativeOnInitialized (WidgetTree->ConstructWidget, then WidgetTree->RootWidget).
//
// Life cycle: Initialize once after creation (the layout's tree is made, named children are
// bound to the properties of their names, NativeOnInitialized). Construct runs whenever the
// widget's layout widget is built: inside AddToViewport, and inside AddChild of a built
// panel (NativePreConstruct, then NativeConstruct); destruct runs when it is released:
// inside RemoveFromParent, when the panel drops it, or when its layout widget dies. Every
// add after a remove (a pooled widget reused) constructs again. Nested user widgets
// construct before the widget that holds them and destruct after it. Subclasses call the
// base first or last as their own order needs.
//
// NativeTick runs in every paint of the widget: render opacity 0 still ticks, hidden and
// collapsed widgets (and those inside them) do not.
UCLASS(Abstract)
class UUserWidget : public UWidget
{
    GENERATED_BODY()

public:
    // A user widget is not hit itself, only its widgets are (a full-screen layer does not
    // take the pointer from the game).
    UUserWidget() { Visibility = ESlateVisibility::SelfHitTestInvisible; }

    UPROPERTY()
    UWidgetTree* WidgetTree = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // Whether clicking the widget gives it the keyboard focus.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bIsFocusable = false;

    // Makes the tree (from the class's layout, when it has one) and runs NativeOnInitialized;
    // true once done. Called by CreateWidget and by the tree that holds the widget.
    bool Initialize();
    bool IsInitialized() const { return bInitialized; }
    bool IsConstructed() const { return bConstructed; }

    void SetOwningPlayer(APlayerController* InPlayer);
    APlayerController* GetOwningPlayerController() const { return OwningPlayer.Get(); }
    class APawn* GetOwningPlayerPawn() const;

    // --- Viewport -------------------------------------------------------------------------
    // Shows the widget above the game at ZOrder (higher on top; later of equal ones on top).
    // It fills the viewport until given a position or size. Does nothing when it is in the
    // viewport already or is the child of a panel.
    void AddToViewport(int32 ZOrder = 0);
    void AddToPlayerScreen(int32 ZOrder = 0) { AddToViewport(ZOrder); }
    void RemoveFromViewport() { RemoveFromParent(); }
    bool IsInViewport() const { return bInViewport; }
    // Whether the world the widget was shown in has ended (or is not the current world).
    bool WasShownInAnotherWorld(const UWorld* CurrentWorld) const;
    // Pixels (bRemoveDPIScale) or layout units; pins the widget at its desired size there.
    void SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale = true);
    void SetDesiredSizeInViewport(FVector2D Size);
    void SetAnchorsInViewport(FAnchors Anchors);
    void SetAlignmentInViewport(FVector2D Alignment);
    FAnchors GetAnchorsInViewport() const { return ViewportAnchors; }
    FVector2D GetAlignmentInViewport() const { return ViewportAlignment; }
    // The viewport values of the widget, for the viewport.
    const FMargin& GetViewportOffsets() const { return ViewportOffsets; }
    bool HasViewportDesiredSize() const { return bViewportSizeSet; }
    int32 GetViewportZOrder() const { return ViewportZOrder; }

    void RemoveFromParent() override;

    // --- Tree -----------------------------------------------------------------------------
    UWidget* GetRootWidget() const { return WidgetTree ? WidgetTree->RootWidget : nullptr; }
    UWidget* GetWidgetFromName(FName Name) const;
    void SetColorAndOpacity(FLinearColor InColorAndOpacity);

    // --- Native events (override in subclasses) ---------------------------------------------
    virtual void NativeOnInitialized() {}
    virtual void NativePreConstruct() {}
    virtual void NativeConstruct() {}
    virtual void NativeDestruct() {}
    virtual void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) {}
    virtual void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) {}
    virtual void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) {}
    virtual FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent);
    virtual FReply NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent);
    virtual FReply NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent);
    virtual void NativeOnFocusLost(const FFocusEvent& InFocusEvent) {}
    // Set OutOperation to start dragging it.
    virtual void NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent,
                                      UDragDropOperation*& OutOperation)
    {
    }
    virtual void NativeOnDragEnter(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) {}
    virtual void NativeOnDragLeave(const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) {}
    virtual bool NativeOnDragOver(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation)
    {
        return false;
    }
    virtual bool NativeOnDrop(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation)
    {
        return false;
    }
    virtual void NativeOnDragCancelled(const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) {}

    // Called by the layout widget.
    void OnSlateWidgetDestroyed(const SObjectWidget* Widget);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;
    UWorld* GetWorld() const override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;
    void OnWidgetRebuilt() override;

private:
    friend class UGameViewportClient;
    void RunDestruct();

    TWeakObjectPtr<APlayerController> OwningPlayer;
    TWeakObjectPtr<UWorld> ViewportWorld;
    TWeakPtr<SObjectWidget> MyObjectWidget;
    bool bInitialized = false;
    bool bConstructed = false;
    bool bInViewport = false;
    int32 ViewportZOrder = 0;
    FMargin ViewportOffsets = FMargin(0.f, 0.f, 0.f, 0.f);
    FAnchors ViewportAnchors = FAnchors(0.f, 0.f, 1.f, 1.f);
    FVector2D ViewportAlignment = FVector2D(0.f, 0.f);
    bool bViewportSizeSet = false;
};

// Makes a user widget of Class owned by OwningObject (a player controller, a widget, a
// world, a game instance or any object of a world). The player controller (when there is
// one) becomes the owning player. Null for a missing, abstract or non-user-widget class.
UUserWidget* CreateWidget(UObject* OwningObject, UClass* Class, FName Name = NAME_None);
template <typename T = UUserWidget> T* CreateWidget(UObject* OwningObject, UClass* Class = T::StaticClass(), FName Name = NAME_None)
{
    return Cast<T>(CreateWidget(OwningObject, Class, Name));
}
template <typename T = UUserWidget, typename C>
    requires requires(const C& ClassRef) { ClassRef.Get(); }
T* CreateWidget(UObject* OwningObject, const C& Class, FName Name = NAME_None)
{
    return Cast<T>(CreateWidget(OwningObject, static_cast<UClass*>(Class.Get()), Name));
}
