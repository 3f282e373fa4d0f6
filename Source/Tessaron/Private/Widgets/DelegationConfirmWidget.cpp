/*
 * Creates the widget that asks the player to confirm a delegation of a character to a building,
 * and keeps it current while it is open. CreateDelegationConfirmWidget checks its inputs, fills
 * the widget's fields and subscribes it to the character's value changes, which lead through
 * Update to OnUpdate. The answer leaves through the OnClose broadcast, and NativeDestruct detaches
 * the widget from the character.
 */
#include "Widgets/DelegationConfirmWidget.h"

#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/DetailWidgetFactory.h"

UDelegationConfirmWidget* UDelegationConfirmWidget::CreateDelegationConfirmWidget(UPanelWidget* Parent, UCharacterBase* InCharacter,
                                                                                  UProfessionData* InBuilding, UDelegationData* InDelegation)
{
    if (!IsValid(Parent) || !IsValid(InDelegation) || InDelegation->ConfirmWidgetClass.IsNull() || !IsValid(InBuilding) ||
        !IsValid(InCharacter))
    {
        return nullptr;
    }
    // The building has to be owned by a population centre that is not being destroyed; with
    // another kind of owner the cast gives null and no widget is made.
    auto* Centre = Cast<APopulationCenter>(InBuilding->GetOwner());
    if (!IsValid(Centre) || Centre->IsActorBeingDestroyed() || !IsValid(InCharacter->CharacterData))
    {
        return nullptr;
    }
    AStrategyPlayerController* Controller = DetailWidgets::FirstStrategyController(Parent);
    // Each step runs only if the one before succeeded, so a missing controller, an unsuitable
    // class and a failed creation all end in the single null check below.
    UClass* Class = Controller ? DetailWidgets::ResolveClass(InDelegation->ConfirmWidgetClass, UDelegationConfirmWidget::StaticClass()) : nullptr;
    auto* Widget = Class ? Cast<UDelegationConfirmWidget>(DetailWidgets::MakeKept(Controller, Class, UDelegationConfirmWidget::StaticClass())) : nullptr;
    if (!Widget)
    {
        return nullptr;
    }
    Parent->AddChild(Widget);
    Widget->Character = InCharacter;
    Widget->CharacterData = InCharacter->CharacterData;
    Widget->StrategyController = Controller;
    Widget->DelegationData = InDelegation;
    Widget->BuildingData = InBuilding;
    Widget->PopulationCenter = Centre;
    const UFamilyBase* Family = InCharacter->GetFamily();
    const UCastleData* Castle = IsValid(Family) ? UCastleData::FindCastleBelongingToFamily(Parent, Family->FamilyData) : nullptr;
    // Stays null when the character has no valid family, the family has no castle, or the castle's
    // owner is not a fiefdom. Overrides of OnSetup and OnUpdate must allow for that.
    Widget->MyFiefdom = Castle ? Cast<AFiefdom>(Castle->GetOwner()) : nullptr;
    InCharacter->ValuesChanged.AddUniqueDynamic(Widget, &UDelegationConfirmWidget::Update);
    // Both hooks run after the fields are filled, so an override can read them from its first
    // call.
    Widget->OnSetup();
    Widget->OnUpdate();
    return Widget;
}

void UDelegationConfirmWidget::Close(bool Confirm)
{
    OnClose.Broadcast(Confirm);
}

void UDelegationConfirmWidget::Update()
{
    OnUpdate();
}

void UDelegationConfirmWidget::OnSetup_Implementation() {}
void UDelegationConfirmWidget::OnUpdate_Implementation() {}

void UDelegationConfirmWidget::NativeDestruct()
{
    Super::NativeDestruct();
    if (UCharacterBase* Sent = Character.Get(); IsValid(Sent))
    {
        Sent->ClearAllEvents(this);
    }
}
