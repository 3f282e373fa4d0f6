/*
 * Holds the amount and figures shown for one resource and announces changes. A widget that owns
 * its value changes through ChangeValue or SetValue, which broadcast OnValueChanged; other widgets
 * receive figures from the list through ApplyDisplayedValues, which runs the widget's own events
 * without that broadcast. Value is in whole units, FloatValue may carry the fraction.
 */
#include "Widgets/ResourceWidget.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "InputController.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/ResourceList.h"
#include "Widgets/TooltipWidget.h"

// The fields are written before the broadcast, so listeners already read the new value. Neither
// equality nor ownership is checked here; callers do that.
void UResourceWidget::ChangeValue(int32 InValue, float InFloatValue, bool KeepPrevious)
{
    if (KeepPrevious)
    {
        PreviousFloatValue = FloatValue;
    }
    Value = InValue;
    FloatValue = InFloatValue;
    OnValueChanged.Broadcast(Resource, Value);
    ValueChanged();
    OnUpdate();
}

void UResourceWidget::SetValue(int32 InValue)
{
    // Ignoring an equal value also ends the chain when a listener writes the same number back.
    if (UpdateValueInternally && InValue != Value)
    {
        ChangeValue(InValue, static_cast<float>(InValue), false);
    }
}

void UResourceWidget::EnableSelection(bool InSelection)
{
    if (IsSelectionEnabled != InSelection)
    {
        IsSelectionEnabled = InSelection;
        OnUpdate();
    }
}

void UResourceWidget::ClickCustom(FName InCustom)
{
    OnClickCustom.Broadcast(Resource, InCustom);
}

void UResourceWidget::RemoveFromList()
{
    UResourceList* List = ListWidget.Get();
    // The list must let go first: this unbinds the widget before OnClose runs and makes a repeated
    // call stop here.
    if (!IsValid(List) || !List->ForgetWidget(this))
    {
        return;
    }
    OnClose();
    List->OnResourceRemoved.Broadcast(Resource, Value);
}

void UResourceWidget::ApplyDisplayedValues(int32 InAmount, int32 InPopulation, UCharacterBase* InOverseer, float InBalance, float InProduction,
                                           float InConsumption, int32 InValueInCaravans, float InTaxes, float InIncomingTaxes, bool InHalted)
{
    const float Amount = static_cast<float>(InAmount) * 0.01f;
    const bool Same = Amount == FloatValue && InOverseer == Overseer.Get() && InBalance == Balance && InProduction == Production &&
                      InConsumption == Consumption && InValueInCaravans == ValueInCaravans && InTaxes == Taxes && InIncomingTaxes == IncomingTaxes &&
                      InHalted == Halted;
    if (Same)
    {
        return;
    }
    // Compares with the fraction, so going from 1250 to 1275 runs ValueChanged although Value
    // stays 12.
    if (Amount != FloatValue)
    {
        PreviousFloatValue = FloatValue;
        FloatValue = Amount;
        Value = InAmount / 100;
        ValueChanged();
    }
    Population = InPopulation;
    Overseer = InOverseer;
    Balance = InBalance;
    Production = InProduction;
    Consumption = InConsumption;
    ValueInCaravans = InValueInCaravans;
    Taxes = InTaxes;
    IncomingTaxes = InIncomingTaxes;
    Halted = InHalted;
    OnUpdate();
}

void UResourceWidget::OnSetup_Implementation() {}
void UResourceWidget::OnUpdate_Implementation() {}
void UResourceWidget::ValueChanged_Implementation() {}
void UResourceWidget::OnClose_Implementation() {}

void UResourceWidget::NativeDestruct()
{
    // The tooltip is cleared before the widget enters the pool, so that its next user does not
    // inherit it. Without an input controller the widget is not pooled.
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (AInputController* Controller = DetailWidgets::FirstInputController(this))
    {
        Controller->AddWidgetToPool(this);
    }
    UButtonBaseWidget::NativeDestruct();
}
