/*
 * Holds small independent widget parts: a panel bound to one family, the stored answer to the
 * player agreement, and widgets that react to drag and drop. The agreement methods share one
 * number in the user settings, where 0 stands for no consent. The drag widgets look up the first
 * strategy controller and leave the mouse cursor alone when there is none.
 */
#include "Widgets/GameWidgets.h"

#include "Families/FamilyBase.h"
#include "Slate/SlateApplication.h"
#include "Strategy/StrategyPlayerController.h"
#include "VerdanholmUserSettings.h"
#include "Widgets/DetailWidgetFactory.h"

namespace
{
UVerdanholmUserSettings* UserSettings()
{
    return Cast<UVerdanholmUserSettings>(UGameUserSettings::GetGameUserSettings());
}
} // namespace

UFamilyWidget* UFamilyWidget::CreateFamilyWidget(UFamilyBase* InFamily)
{
    AStrategyPlayerController* Controller = IsValid(InFamily) ? InFamily->Controller.Get() : nullptr;
    if (!IsValid(Controller))
    {
        return nullptr;
    }
    auto* Widget = Cast<UFamilyWidget>(DetailWidgets::MakeKept(Controller, StaticClass(), StaticClass()));
    if (Widget)
    {
        Widget->Setup(InFamily);
    }
    return Widget;
}

void UFamilyWidget::Setup(UFamilyBase* InFamily)
{
    // A widget asked for again with the same family skips OnSetup, so the layout is filled only
    // when the family changes.
    if (Family.Get() != InFamily)
    {
        Family = InFamily;
        OnSetup();
    }
}

void UFamilyWidget::OnSetup_Implementation() {}

void UPlayerAgreement::AgreePlayerAgreement(bool Agree, int32 InAgreementVersion)
{
    // Without the game's settings class there is nowhere to keep the answer.
    if (UVerdanholmUserSettings* Settings = UserSettings())
    {
        // Agreeing to version 3 stores 3; refusing stores 0, which also wipes an earlier consent.
        Settings->AgreementVersion = Agree ? InAgreementVersion : 0;
        Settings->SaveSettings();
    }
}

bool UPlayerAgreement::HasAgreed() const
{
    const UVerdanholmUserSettings* Settings = UserSettings();
    return Settings && Settings->AgreementVersion != 0;
}

bool UPlayerAgreement::ShowPlayerAgreement(int32 InAgreementVersion) const
{
    const UVerdanholmUserSettings* Settings = UserSettings();
    // True only after consent to an older version: stored 2 against 3 gives true, stored 3 or 0
    // gives false. A player who never agreed is therefore found through HasAgreed, not here.
    return Settings && Settings->AgreementVersion != 0 && Settings->AgreementVersion < InAgreementVersion;
}

void UDragAndDropWidget::NativeConstruct()
{
    UUserWidget::NativeConstruct();
    if (AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(this))
    {
        Controller->bShowMouseCursor = false;
    }
}

void UDragAndDropWidget::NativeDestruct()
{
    UUserWidget::NativeDestruct();
    if (AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(this))
    {
        Controller->bShowMouseCursor = true;
    }
}

void UCursorWidget::SetDragAndDropCursor(const FPointerEvent& InEvent, EMouseCursor::Type InType)
{
    // FSlateApplication::Get() needs a running Slate application, which a dedicated server, for
    // one, does not have.
    if (!FSlateApplication::IsInitialized())
    {
        return;
    }
    if (const TSharedPtr<FSlateUser> User = FSlateApplication::Get().GetUser(InEvent.GetUserIndex()))
    {
        User->SetCursorType(InType);
    }
}

void UCursorWidget::OnDragDropChanged_Implementation(bool Started) {}

void UCursorWidget::NativeConstruct()
{
    UUserWidget::NativeConstruct();
    // Runs on every construct, so a widget shown again starts from the state without a drag.
    WasDragAndDrop = false;
    OnDragDropChanged(false);
}

void UCursorWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    // The controller is held weakly and looked up again whenever it is gone or was not there yet.
    if (!GameController.IsValid())
    {
        GameController = DetailWidgets::FirstStrategyController(this);
    }
}
