/*
 * Builds a tree of settings widgets and connects its pages to the input controller.
 * CreateChildSettings loads, creates and fills a child, and the parent keeps only a weak pointer
 * to it beside its index. Updates run down the tree, while clicks and value changes are broadcast
 * with the widget's index. Saving, resetting and cancelling pick the controller call that matches
 * the page, using the controller that NativeConstruct stored.
 */
#include "SettingsWidget.h"

#include "BasicSettings_GameInstance.h"
#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Components/PanelWidget.h"
#include "InputController.h"
#include "Misc/FatalError.h"

USettingsWidget* USettingsWidget::CreateChildSettings(UPanelWidget* ParentWidget,
                                                      TSoftClassPtr<USettingsWidget> InClass, FString InConsoleCommand,
                                                      EQualityOptionType InQualitySetting,
                                                      EGameplayOptionType InGameplaySetting, FText InText, int32& Index,
                                                      FText InSeconaryText)
{
    // Stays -1 on every early return, so callers can tell failure from the first child's index 0.
    Index = -1;
    if (InClass.IsNull() || !IsValid(ParentWidget))
    {
        return nullptr;
    }
    UClass* Class = LoadSettingsWidget(InClass);
    if (!Class)
    {
        return nullptr;
    }
    AInputController* Controller = Cast<AInputController>(ParentWidget->GetOwningPlayer());
    USettingsWidget* Child = Cast<USettingsWidget>(UWidgetBlueprintLibrary::Create(this, Class, Controller));
    // A missing input controller is fatal here, not a null return: the next line dereferences it.
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller!");
    }
    // Held until the controller's next tick, whatever the panel does with it.
    Controller->CurrentlyCreatedObjects.Add(Child);
    if (!Child)
    {
        return nullptr;
    }
    ParentWidget->AddChild(Child);
    Index = ChildSettings.Add(Child);
    Child->ParentWidget = this;
    Child->MyIndex = Index;
    Child->MyConsoleCommand = InConsoleCommand;
    Child->MyQualitySetting = InQualitySetting;
    Child->MyGameplaySetting = InGameplaySetting;
    Child->MyText = InText;
    Child->MySecondaryText = InSeconaryText;
    // Comes last so that OnUpdate sees the fields filled in above. AddChild may already have
    // constructed the child, before any of them was set.
    Child->Update();
    return Child;
}

void USettingsWidget::DestroyChildSetting(int32 Index)
{
    if (!ChildSettings.IsValidIndex(Index))
    {
        return;
    }
    if (USettingsWidget* Child = ChildSettings[Index].Get())
    {
        Child->RemoveFromParent();
    }
    ChildSettings.RemoveAt(Index);
}

void USettingsWidget::DestroyChildSettings()
{
    // A copy: a child leaving its panel runs its destruct, which may reach back here.
    const TArray<TWeakObjectPtr<USettingsWidget>> Children = ChildSettings;
    // Emptied before the loop, so a nested call finds nothing left to remove.
    ChildSettings.Empty();
    for (const TWeakObjectPtr<USettingsWidget>& Entry : Children)
    {
        if (USettingsWidget* Child = Entry.Get())
        {
            Child->RemoveFromParent();
        }
    }
}

USettingsWidget* USettingsWidget::GetChildSettings(int32 Index) const
{
    // Null means either an index out of range or a child that has since been destroyed.
    return ChildSettings.IsValidIndex(Index) ? ChildSettings[Index].Get() : nullptr;
}

// The widget refreshes itself before its children, so a child's OnUpdate can rely on what its
// parent has just set.
void USettingsWidget::Update()
{
    OnUpdate();
    UpdateChildren();
}

void USettingsWidget::UpdateChildren()
{
    // Loops over a temporary copy because OnUpdate may create or destroy children. One added
    // meanwhile is not visited here, but CreateChildSettings has already updated it.
    for (const TWeakObjectPtr<USettingsWidget>& Entry : TArray<TWeakObjectPtr<USettingsWidget>>(ChildSettings))
    {
        if (USettingsWidget* Child = Entry.Get())
        {
            Child->Update();
        }
    }
}

// Goes through the parent, so this widget is updated as well. Calling it from OnUpdate would
// therefore recurse without end.
void USettingsWidget::UpdateSiblings()
{
    if (USettingsWidget* Parent = ParentWidget.Get())
    {
        Parent->UpdateChildren();
    }
}

void USettingsWidget::ValuesChanged()
{
    // The index is the child's position at creation, which lets one handler on the parent serve
    // many children.
    OnValuesChanged.Broadcast(MyIndex);
}

void USettingsWidget::Click()
{
    OnClicked();
    OnClick.Broadcast(MyIndex);
}

UClass* USettingsWidget::LoadSettingsWidget(TSoftClassPtr<USettingsWidget> InClass)
{
    return InClass.LoadSynchronous();
}

// The pages work only on a widget made under an input controller; elsewhere they do nothing
// rather than reach through a missing one.
void USettingsWidget::SaveSettings(ESettingsMenu InSettings)
{
    AInputController* Controller = InputController.Get();
    if (!Controller)
    {
        return;
    }
    switch (InSettings)
    {
    // Language has no store of its own: it is saved, reset and reloaded together with the gameplay
    // settings.
    case ESettingsMenu::Gameplay:
    case ESettingsMenu::Language:
        Controller->SaveGameplaySettings();
        break;
    case ESettingsMenu::Video:
    case ESettingsMenu::Graphics:
        Controller->ConfirmFullscreenResolution();
        // Clears the wanted resolution, confirms the video mode and applies (and so saves) them.
        Controller->SaveUserSettings();
        break;
    case ESettingsMenu::Audio:
        Controller->SaveAudioSettings();
        break;
    case ESettingsMenu::Interface:
        Controller->SaveInputSettings();
        break;
    case ESettingsMenu::Credits:
        break;
    }
}

void USettingsWidget::ResetSettings(ESettingsMenu InSettings)
{
    if (AInputController* Controller = InputController.Get())
    {
        switch (InSettings)
        {
        case ESettingsMenu::Gameplay:
        case ESettingsMenu::Language:
            Controller->ResetGameplaySettings();
            break;
        case ESettingsMenu::Video:
        case ESettingsMenu::Graphics:
            Controller->ResetUserSettings();
            break;
        case ESettingsMenu::Interface:
            Controller->ResetInputSettings();
            break;
        // Audio has no reset here, so for it only the refresh below takes place.
        case ESettingsMenu::Audio:
        case ESettingsMenu::Credits:
            break;
        }
    }
    // Runs even without a controller, so the children redraw from whatever values now hold.
    UpdateChildren();
}

void USettingsWidget::CancelSettings(ESettingsMenu InSettings)
{
    AInputController* Controller = InputController.Get();
    if (!Controller)
    {
        return;
    }
    switch (InSettings)
    {
    case ESettingsMenu::Gameplay:
    case ESettingsMenu::Language:
        Controller->LoadGameplaySettings();
        break;
    case ESettingsMenu::Video:
    case ESettingsMenu::Graphics:
        // Counterpart of the confirm in SaveSettings: the resolution is reverted before the user
        // settings are loaded again.
        Controller->RevertFullscreenResolution();
        Controller->LoadUserSettings();
        break;
    case ESettingsMenu::Audio:
        Controller->LoadAudioSettings();
        break;
    case ESettingsMenu::Interface:
        Controller->LoadInputSettings();
        break;
    case ESettingsMenu::Credits:
        break;
    }
}

void USettingsWidget::OnClicked_Implementation() {}

void USettingsWidget::OnUpdate_Implementation() {}

void USettingsWidget::NativeConstruct()
{
    AInputController* Controller = Cast<AInputController>(GetOwningPlayer());
    // Stored before the parent call, which runs the Blueprint Construct event, so content can
    // already use both. With another kind of player controller both are null.
    InputController = Controller;
    GameInstance = Controller ? Controller->GameInstance.Get() : nullptr;
    Super::NativeConstruct();
}

void USettingsWidget::NativeDestruct()
{
    // Each child removed from its panel destructs in turn and clears its own children, so the
    // whole subtree goes. A widget constructed again starts without children and has to create
    // them anew.
    DestroyChildSettings();
    Super::NativeDestruct();
}
