/*
 * Manages the controller's on-screen widgets: two host widgets that carry other widgets, the main
 * menu, and a simulated drag and drop. Hosts are created when first needed and are told the
 * display size and scales. FollowDisplay compares a fresh reading with the stored previous one and
 * passes changes on, through the resolution settings where the size or mode differs from them. A
 * simulated drag has one operation at a time, and each way of ending it goes through
 * EndFakeDragDrop.
 */
#include "BaseWidget.h"
#include "BasicSettings_Utils.h"
#include "Blueprint/DragDropOperation.h"
#include "Blueprint/WidgetLayoutLibrary.h"
#include "DisplayDevice.h"
#include "GameUserSettings.h"
#include "HostWidget.h"
#include "InputController.h"
#include "MainMenuWidget.h"

// Creates the host on first use. The widget is returned even if no host could be made and it was
// not added, so the result does not prove that it is on screen.
UUserWidget* AInputController::AddToHostWidget(UUserWidget* Widget, int32 zOrder)
{
    if (!IsValid(HostWidget))
    {
        CreateHostWidget();
    }
    if (IsValid(HostWidget) && IsValid(Widget))
    {
        HostWidget->AddWidget(Widget, zOrder);
    }
    return Widget;
}

UUserWidget* AInputController::AddToMapHostWidget(UUserWidget* Widget, int32 zOrder)
{
    if (!IsValid(MapHostWidget))
    {
        CreateMapHostWidget();
    }
    if (IsValid(MapHostWidget) && IsValid(Widget))
    {
        MapHostWidget->AddWidget(Widget, zOrder);
    }
    return Widget;
}

UHostWidget* AInputController::CreateHostWidget()
{
    // The order 10 puts this host above the map host, which uses 0.
    return MakeHostWidget(HostWidgetClass, HostWidget, 10);
}

UHostWidget* AInputController::CreateMapHostWidget()
{
    return MakeHostWidget(MapHostWidgetClass, MapHostWidget, 0);
}

// Slot refers to the controller's own pointer, so the new host is stored by the assignment itself.
// A missing or unloadable class leaves Slot as it was, while a failed creation sets it to null.
UHostWidget* AInputController::MakeHostWidget(const TSoftClassPtr<UHostWidget>& Class, UHostWidget*& Slot, int32 ZOrder)
{
    if (Class.IsNull())
    {
        return nullptr;
    }
    UClass* Loaded = Class.LoadSynchronous();
    if (!Loaded)
    {
        return nullptr;
    }
    Slot = ::CreateWidget<UHostWidget>(this, Loaded);
    if (!Slot)
    {
        return nullptr;
    }
    Slot->AddToViewport(ZOrder);
    EWindowMode Mode;
    // Storing this reading as the previous one keeps FollowDisplay from reporting the same values
    // to the new host again.
    ReadDisplay(PreviousWide, PreviousTall, Mode, PreviousScale, PreviousUIScale);
    Slot->UpdateWidget(this, PreviousWide, PreviousTall, PreviousScale, PreviousUIScale);
    return Slot;
}

void AInputController::ReadDisplay(int32& Wide, int32& Tall, EWindowMode& Mode, float& Scale, float& UIScale) const
{
    const UGameUserSettings* Settings = UGameUserSettings::GetGameUserSettings();
    Scale = Settings ? Settings->GetResolutionScaleNormalized() : 1.f;
    UIScale = UBasicSettings_Utils::GetUIScale();
    Mode = Settings ? Settings->GetFullscreenMode() : EWindowMode::Fullscreen;
    FIntPoint Size = Settings ? Settings->GetScreenResolution() : FIntPoint(0, 0);
    // A window can be resized by the player, so its real size comes from the viewport and not from
    // the settings. Without settings the size is 0 by 0.
    if (Settings && Mode == EWindowMode::Windowed)
    {
        Size = FDisplayDevice::Get().GetViewportSize();
    }
    Wide = Size.X;
    Tall = Size.Y;
}

void AInputController::FollowDisplay()
{
    if (!HostWidget && !MapHostWidget)
    {
        return;
    }
    int32 Wide;
    int32 Tall;
    EWindowMode Mode;
    float Scale;
    float UIScale;
    ReadDisplay(Wide, Tall, Mode, Scale, UIScale);
    // Exact float comparison works here because both sides come from the same getters, and an
    // unchanged setting gives the same value. The mode alone does not count as a change.
    if (Wide == PreviousWide && Tall == PreviousTall && Scale == PreviousScale && UIScale == PreviousUIScale)
    {
        return;
    }
    PreviousWide = Wide;
    PreviousTall = Tall;
    PreviousScale = Scale;
    PreviousUIScale = UIScale;
    // A resized window becomes the resolution setting; applying one tells the host widgets.
    if (!ChangeFullscreenResolution(Wide, Tall, Mode))
    {
        // Reached when no resolution was applied, for example when only the UI scale changed.
        UpdateHostWidgets(Wide, Tall, Scale, UIScale);
    }
}

void AInputController::UpdateHostWidgets(int32 Wide, int32 Tall, float Scale, float UIScale)
{
    for (UHostWidget* Host : {HostWidget, MapHostWidget})
    {
        if (Host)
        {
            Host->UpdateWidget(this, Wide, Tall, Scale, UIScale);
        }
    }
}

void AInputController::ReleaseControllerWidgets()
{
    // The drag is cancelled first, so its listeners run while the menu and hosts still exist.
    EndFakeDragDrop(false);
    if (MainMenuWidget)
    {
        MainMenuWidget->RemoveFromParent();
        MainMenuWidget = nullptr;
    }
    // Pointers to the members are used so that the members themselves are cleared, not copies of
    // them.
    for (UHostWidget** Host : {&HostWidget, &MapHostWidget})
    {
        if (*Host)
        {
            (*Host)->RemoveFromParent();
            *Host = nullptr;
        }
    }
    Widgets.Empty();
    WidgetPool.Empty();
}

// Turns a point on the host's panel into a world position and direction. It returns false if the
// host or its panel is missing.
bool AInputController::GetPositionFromHostWidget(FVector2D InAlignment, FVector2D InPosition, FVector& OutPosition, FVector& OutDirection)
{
    if (!IsValid(HostWidget))
    {
        return false;
    }
    const UWidget* Panel = HostWidget->GetChildParent();
    if (!IsValid(Panel))
    {
        return false;
    }
    const FGeometry& Geometry = Panel->GetCachedGeometry();
    // The alignment is a fraction of the panel size: (0.5, 1) on 1920 by 1080 with an offset of
    // (0, -100) gives (960, 980).
    const FVector2D Local = InAlignment * Geometry.GetLocalSize() + InPosition;
    FVector2D Pixel;
    FVector2D Unused;
    USlateBlueprintLibrary::AbsoluteToViewport(this, Geometry.LocalToAbsolute(Local), Pixel, Unused);
    return DeprojectScreenPositionToWorld(Pixel.X, Pixel.Y, OutPosition, OutDirection);
}

UMainMenuWidget* AInputController::CreateMainMenuWidget()
{
    if (MainMenuWidgetClass.IsNull())
    {
        return nullptr;
    }
    UClass* Class = MainMenuWidgetClass.LoadSynchronous();
    if (!Class)
    {
        return nullptr;
    }
    MainMenuWidget = ::CreateWidget<UMainMenuWidget>(this, Class);
    if (!MainMenuWidget)
    {
        return nullptr;
    }
    AddToHostWidget(MainMenuWidget, 1000);
    // These fields are filled before OnSetup so that it can already use them.
    MainMenuWidget->InputController = this;
    MainMenuWidget->GameInstance = GameInstance;
    MainMenuWidget->OnSetup();
    return MainMenuWidget;
}

// Sends either the drop or the cancel event, never both, and none if no drag is active. The
// operation stays in FakeDragAndDrop until the listeners have run.
void AInputController::EndFakeDragDrop(bool Success)
{
    if (UDragDropOperation* Operation = FakeDragAndDrop)
    {
        if (Operation->DefaultDragVisual)
        {
            Operation->DefaultDragVisual->RemoveFromParent();
        }
        if (Success)
        {
            Operation->OnDrop.Broadcast(Operation);
        }
        else
        {
            Operation->OnDragCancelled.Broadcast(Operation);
        }
    }
    if (FakeDragDropWidget)
    {
        FakeDragDropWidget->RemoveFromParent();
        FakeDragDropWidget = nullptr;
    }
    FakeDragAndDrop = nullptr;
}

void AInputController::AddFakeDragDrop(UDragDropOperation* InDragDrop)
{
    // A drag still in progress is cancelled before the new one starts. Passing null therefore just
    // ends the current drag.
    EndFakeDragDrop(false);
    FakeDragAndDrop = InDragDrop;
    if (!InDragDrop)
    {
        return;
    }
    InDragDrop->OnDragged.Broadcast(InDragDrop);
    if (UUserWidget* Visual = Cast<UUserWidget>(InDragDrop->DefaultDragVisual))
    {
        Visual->AddToViewport(100000);
        // The visual sits under the cursor, so it must not take hits meant for the widgets below
        // it.
        Visual->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
    // This second widget is optional: the drag is already running if its class cannot be loaded.
    UClass* Class = FakeDragDropWidgetClass.LoadSynchronous();
    if (!Class)
    {
        return;
    }
    if (UUserWidget* Extra = ::CreateWidget(this, Class))
    {
        FakeDragDropWidget = Extra;
        Extra->AddToViewport(100001);
        Extra->SetVisibility(ESlateVisibility::HitTestInvisible);
    }
}

void AInputController::DestroyFakeDragDrop(bool Success)
{
    EndFakeDragDrop(Success);
}

void AInputController::FollowMouseWithFakeDragVisual()
{
    UUserWidget* Visual = FakeDragAndDrop ? Cast<UUserWidget>(FakeDragAndDrop->DefaultDragVisual) : nullptr;
    float MouseX;
    float MouseY;
    if (!Visual || !UWidgetLayoutLibrary::GetMousePosition(this, MouseX, MouseY))
    {
        return;
    }
    const float Scale = UWidgetLayoutLibrary::GetViewportScale(this);
    // Half the desired size, scaled to pixels, centres the visual on the cursor. At scale 1.5 a
    // 200 by 100 visual gives (150, 75), so a mouse at (800, 600) places its corner at (650, 525).
    const FVector2D Centre = Visual->GetDesiredSize() * 0.5f * Scale;
    Visual->SetPositionInViewport(FVector2D(MouseX, MouseY) - Centre, true);
}
