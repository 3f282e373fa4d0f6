/*
 * Looks up the key bound to an action or axis and hands it to the OnAction and OnSize events,
 * which are empty here and left for overrides to draw. SetAction is the central step: changing the
 * gamepad flag or constructing the widget runs it again with the stored name and axis. The static
 * helpers find a key's icon in a data table and its width-to-height ratio.
 */
#include "KeyHintBase.h"

#include "Components/TextBlock.h"
#include "InputController.h"
#include "Texture.h"

void UKeyHintBase::SetAction(FName InAction, int32 InAxis)
{
    ActionName = InAction;
    Axis = InAxis;
    FKey Key;
    if (const AInputController* Controller = GameController.Get())
    {
        // With IsSetting the widget's own flag picks the device; otherwise the device in use does.
        const bool bGamepad = IsSetting ? Gamepad : Controller->UsingGamepad;
        // Only the sign of the axis counts: 3 looks up 1.f, -2 looks up -1.f, and 0 means an
        // action.
        Key = Axis != 0 ? Controller->FindAxisKey(ActionName, Axis < 1 ? -1.f : 1.f, bGamepad)
                        : Controller->FindActionKey(ActionName, bGamepad);
    }
    if (!IsValid(this))
    {
        return;
    }
    // The find operations answer AnyKey for no key.
    const bool bBound = !Key.GetFName().IsNone() && !(Key == EKeys::AnyKey);
    OnAction(Key, bBound);
    OnSize(Size);
}

void UKeyHintBase::SetGamepad(bool InGamepad)
{
    Gamepad = InGamepad;
    SetAction(ActionName, Axis);
}

void UKeyHintBase::SetSize(float InSize)
{
    Size = InSize;
    if (IsValid(this))
    {
        OnSize(InSize);
    }
}

void UKeyHintBase::SetFontSize(UTextBlock* TextWidget, int32 FontSize)
{
    if (!IsValid(TextWidget))
    {
        return;
    }
    FSlateFontInfo Font = TextWidget->Font;
    Font.Size = FontSize;
    TextWidget->SetFont(Font);
}

UTexture2D* UKeyHintBase::GetKeyIcon(TSoftObjectPtr<UDataTable> DataTable, FKey Key)
{
    const UDataTable* Table = DataTable.LoadSynchronous();
    // The cast below relies on this exact row type.
    if (!Table || Table->GetRowStruct() != FKeyIcon::StaticStruct())
    {
        return nullptr;
    }
    for (const auto& Row : Table->GetRowMap())
    {
        const FKeyIcon* Icon = reinterpret_cast<const FKeyIcon*>(Row.Value);
        if (Icon->Key == Key)
        {
            return Cast<UTexture2D>(Icon->Icon.LoadSynchronous());
        }
    }
    return nullptr;
}

float UKeyHintBase::GetIconAspectRatio(UTexture2D* Texture)
{
    if (!IsValid(Texture) || !Texture->PlatformData || Texture->GetSizeY() == 0)
    {
        return 1.f;
    }
    // In floats: a 64 by 100 icon is 0.64 wide, not 0.
    return static_cast<float>(Texture->GetSizeX()) / static_cast<float>(Texture->GetSizeY());
}

void UKeyHintBase::OnAction_Implementation(FKey Key, bool IsBound) {}
void UKeyHintBase::OnSize_Implementation(float InSize) {}

void UKeyHintBase::NativePreConstruct()
{
    Super::NativePreConstruct();
    SetAction(ActionName, Axis);
}

void UKeyHintBase::NativeConstruct()
{
    // Must precede SetAction, which reads the key from this controller.
    GameController = Cast<AInputController>(GetOwningPlayer());
    SetAction(ActionName, Axis);
    Super::NativeConstruct();
}
