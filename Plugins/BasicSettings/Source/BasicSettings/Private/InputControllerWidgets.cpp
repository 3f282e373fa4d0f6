#include "BasicSettings_Utils.h"
#include "DisplayDevice.h"
#include "GameUserSettings.h"
#include "HostWidget.h"
#include "InputController.h"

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
    return MakeHostWidget(HostWidgetClass, HostWidget, 10);
}

UHostWidget* AInputController::CreateMapHostWidget()
{
    return MakeHostWidget(MapHostWidgetClass, MapHostWidget, 0);
}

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
    Slot = CreateWidget<UHostWidget>(this, Loaded);
    if (!Slot)
    {
        return nullptr;
    }
    Slot->AddToViewport(ZOrder);
    EWindowMode Mode;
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
    for (UHostWidget** Host : {&HostWidget, &MapHostWidget})
    {
        if (*Host)
        {
            (*Host)->RemoveFromParent();
            *Host = nullptr;
        }
    }
}
