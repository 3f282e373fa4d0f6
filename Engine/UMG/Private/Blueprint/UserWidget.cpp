/*
 * Runs the life of a user widget: Initialize sets up its widget tree once, RebuildWidget wraps the
 * root's Slate widget in an SObjectWidget, and bConstructed pairs the construct and destruct
 * hooks. MyObjectWidget is a weak link to the current Slate widget, used for pushing properties
 * and for teardown. Viewport settings are stored on the widget and passed to the viewport client
 * only while bInViewport is set. CreateWidget picks an outer and a player before it initializes
 * the new object.
 */
#include "Blueprint/UserWidget.h"

#include "Blueprint/GameViewportClient.h"
#include "Engine.h"
#include "GameInstance.h"
#include "Pawn.h"
#include "PlayerController.h"
#include "SObjectWidget.h"
#include "WidgetLayout.h"
#include "World.h"

bool UUserWidget::Initialize()
{
    // A class default object gets no tree, and a repeated call reports true without touching the
    // existing one.
    if (bInitialized || HasAnyFlags(RF_ClassDefaultObject))
    {
        return bInitialized;
    }
    // Set before the other work so that a nested Initialize call, for example from
    // NativeOnInitialized, returns at once instead of building the tree again.
    bInitialized = true;
    // An empty tree is made only when the class chain has no layout and no tree was assigned
    // beforehand.
    if (!FWidgetLayouts::InstantiateLayout(this) && !WidgetTree)
    {
        WidgetTree = NewObject<UWidgetTree>(this, FName("WidgetTree"));
    }
    NativeOnInitialized();
    // A tree built in code may name widgets too.
    FWidgetLayouts::BindNamedWidgets(this);
    return true;
}

void UUserWidget::SetOwningPlayer(APlayerController* InPlayer)
{
    OwningPlayer = InPlayer;
}

APawn* UUserWidget::GetOwningPlayerPawn() const
{
    APlayerController* Player = GetOwningPlayer();
    return Player ? Player->GetPawn() : nullptr;
}

TSharedRef<SWidget> UUserWidget::RebuildWidget()
{
    // Covers widgets that were not made through CreateWidget; for an initialized one this returns
    // early.
    Initialize();
    UWidget* Root = GetRootWidget();
    TSharedRef<SWidget> Content = Root ? Root->TakeWidget() : SNullWidget::NullWidget();
    TSharedRef<SObjectWidget> ObjectWidget = MakeShared<SObjectWidget>(this, Content);
    ObjectWidget->SetFocusable(bIsFocusable);
    MyObjectWidget = ObjectWidget;
    return ObjectWidget;
}

void UUserWidget::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (TSharedPtr<SObjectWidget> ObjectWidget = MyObjectWidget.Pin())
    {
        ObjectWidget->SetColorAndOpacity(ColorAndOpacity);
        ObjectWidget->SetFocusable(bIsFocusable);
    }
}

void UUserWidget::OnWidgetRebuilt()
{
    // Rebuilding a constructed widget does not repeat the construct hooks; they run again only
    // after RunDestruct has cleared the flag.
    if (!bConstructed)
    {
        bConstructed = true;
        NativePreConstruct();
        NativeConstruct();
    }
}

void UUserWidget::RunDestruct()
{
    if (bConstructed)
    {
        // Cleared before the hook, so a release started from inside NativeDestruct cannot run it a
        // second time.
        bConstructed = false;
        // A widget being collected runs no more of its own code.
        if (!HasAnyFlags(RF_BeginDestroyed))
        {
            NativeDestruct();
        }
    }
}

void UUserWidget::OnSlateWidgetDestroyed(const SObjectWidget* Widget)
{
    // Only the layout widget the user widget was last built with ends it.
    TSharedPtr<SObjectWidget> Current = MyObjectWidget.Pin();
    // If a rebuild replaced layout widget A with B, the late end of A finds B current and is
    // ignored. An expired link also counts as the end, because a weak pointer can no longer be
    // pinned once its object is being destroyed.
    if (!Current.IsValid() || Current.Get() == Widget)
    {
        MyObjectWidget.Reset();
        MyWidget.Reset();
        RunDestruct();
    }
}

void UUserWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    // This shared pointer keeps the layout widget alive across the base class's release, so
    // ResetWidget can still be called on it.
    TSharedPtr<SObjectWidget> ObjectWidget = MyObjectWidget.Pin();
    MyObjectWidget.Reset();
    UWidget::ReleaseSlateResources(bReleaseChildren);
    if (ObjectWidget.IsValid())
    {
        ObjectWidget->ResetWidget();
    }
    RunDestruct();
    if (bReleaseChildren)
    {
        if (UWidget* Root = GetRootWidget())
        {
            Root->ReleaseSlateResources(true);
        }
    }
}

void UUserWidget::AddToViewport(int32 ZOrder)
{
    UGameViewportClient* Viewport = UGameViewportClient::Get();
    // A widget already shown or held by a parent is left as it is, including its stored z-order.
    if (!Viewport || bInViewport || GetParent())
    {
        return;
    }
    ViewportZOrder = ZOrder;
    // Remembered so that WasShownInAnotherWorld can later compare it with the current world.
    ViewportWorld = GetWorld();
    bInViewport = true;
    Viewport->AddViewportWidget(this, ZOrder);
}

bool UUserWidget::WasShownInAnotherWorld(const UWorld* CurrentWorld) const
{
    return ViewportWorld.IsStale() || (ViewportWorld.IsValid() && ViewportWorld.Get() != CurrentWorld);
}

void UUserWidget::RemoveFromParent()
{
    if (bInViewport)
    {
        // Cleared first, so a nested call during the removal does not enter this branch again. The
        // Slate resources are released even when there is no viewport client.
        bInViewport = false;
        if (UGameViewportClient* Viewport = UGameViewportClient::Get())
        {
            Viewport->RemoveViewportWidget(this);
        }
        ReleaseSlateResources(true);
        return;
    }
    UWidget::RemoveFromParent();
}

void UUserWidget::SetPositionInViewport(FVector2D Position, bool bRemoveDPIScale)
{
    if (bRemoveDPIScale)
    {
        const UGameViewportClient* Viewport = UGameViewportClient::Get();
        const float Scale = Viewport ? Viewport->GetDPIScale() : 1.f;
        // Turns pixels into layout units: at a DPI scale of 2, (200, 100) becomes (100, 50).
        Position = Position / Scale;
    }
    ViewportOffsets.Left = Position.X;
    ViewportOffsets.Top = Position.Y;
    ViewportAnchors = FAnchors(0.f, 0.f);
    if (bInViewport)
    {
        UGameViewportClient::Get()->UpdateViewportWidget(this);
    }
}

void UUserWidget::SetDesiredSizeInViewport(FVector2D Size)
{
    // With both anchors at the top-left corner, Right and Bottom carry a width and height rather
    // than margins.
    ViewportOffsets.Right = Size.X;
    ViewportOffsets.Bottom = Size.Y;
    ViewportAnchors = FAnchors(0.f, 0.f);
    bViewportSizeSet = true;
    if (bInViewport)
    {
        UGameViewportClient::Get()->UpdateViewportWidget(this);
    }
}

void UUserWidget::SetAnchorsInViewport(FAnchors Anchors)
{
    ViewportAnchors = Anchors;
    if (bInViewport)
    {
        UGameViewportClient::Get()->UpdateViewportWidget(this);
    }
}

void UUserWidget::SetAlignmentInViewport(FVector2D Alignment)
{
    ViewportAlignment = Alignment;
    if (bInViewport)
    {
        UGameViewportClient::Get()->UpdateViewportWidget(this);
    }
}

UWidget* UUserWidget::GetWidgetFromName(FName Name) const
{
    return WidgetTree ? WidgetTree->FindWidget(Name) : nullptr;
}

void UUserWidget::SetColorAndOpacity(FLinearColor InColorAndOpacity)
{
    // Kept as well as pushed, so SynchronizeProperties can apply the color to a layout widget
    // built later.
    ColorAndOpacity = InColorAndOpacity;
    if (TSharedPtr<SObjectWidget> ObjectWidget = MyObjectWidget.Pin())
    {
        ObjectWidget->SetColorAndOpacity(InColorAndOpacity);
    }
}

// This and the following default handlers report the event as unhandled, which lets Slate go on
// offering it to other widgets; a subclass overrides those it needs.
FReply UUserWidget::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseButtonUp(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseMove(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseWheel(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnMouseButtonDoubleClick(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnKeyDown(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnKeyUp(const FGeometry& InGeometry, const FKeyEvent& InKeyEvent)
{
    return FReply::Unhandled();
}

FReply UUserWidget::NativeOnFocusReceived(const FGeometry& InGeometry, const FFocusEvent& InFocusEvent)
{
    return FReply::Unhandled();
}

UWorld* UUserWidget::GetWorld() const
{
    return UWidget::GetWorld();
}

UUserWidget* CreateWidget(UObject* OwningObject, UClass* Class, FName Name)
{
    if (!Class || !Class->IsChildOf(UUserWidget::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        return nullptr;
    }
    APlayerController* Player = Cast<APlayerController>(OwningObject);
    UObject* Outer = nullptr;
    if (UWidget* OwningWidget = Cast<UWidget>(OwningObject))
    {
        UUserWidget* OwningUserWidget = Cast<UUserWidget>(OwningWidget) ? Cast<UUserWidget>(OwningWidget) : OwningWidget->GetOwningUserWidget();
        // Inside another user widget the new one is placed in that widget's tree; the owning
        // widget itself is the outer only when there is no such tree.
        Outer = OwningUserWidget && OwningUserWidget->WidgetTree ? static_cast<UObject*>(OwningUserWidget->WidgetTree) : OwningWidget;
        Player = OwningWidget->GetOwningPlayer();
    }
    else if (OwningObject)
    {
        UWorld* World = OwningObject->GetWorld();
        UGameInstance* GameInstance = Cast<UGameInstance>(OwningObject);
        if (!GameInstance && World)
        {
            GameInstance = World->GetGameInstance();
        }
        // The game instance is preferred, then the world, then the owner itself. A player
        // controller as owner therefore does not become the outer while its world has a game
        // instance.
        Outer = GameInstance ? static_cast<UObject*>(GameInstance) : World ? static_cast<UObject*>(World) : OwningObject;
    }
    if (!Outer)
    {
        Outer = GetTransientPackage();
    }
    if (!Name.IsNone() && FindObjectFast(Outer, Name))
    {
        // The name is taken within this outer, so NewObject is left to generate a unique one
        // instead of colliding with the existing object.
        Name = NAME_None;
    }
    UUserWidget* Widget = NewObject<UUserWidget>(Outer, Class, Name);
    // Set before Initialize so that NativeOnInitialized can already ask for the owning player.
    Widget->SetOwningPlayer(Player);
    Widget->Initialize();
    return Widget;
}
