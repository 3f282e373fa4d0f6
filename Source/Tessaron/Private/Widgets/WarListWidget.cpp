/*
 * Two widgets about wars: a list that follows a family's caravans and a button that holds one war
 * with its two sides. The list subscribes in Setup and refreshes through OnCaravansChanged, whose
 * overrides can call GetWarCaravans for the current armies.
 */
#include "Widgets/WarListWidget.h"

#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Map/CaravanBase.h"
#include "Widgets/TooltipWidget.h"

void UWarListWidget::Setup(UFamilyBase* InFamily)
{
    if (UFamilyBase* Old = PlayerFamily.Get())
    {
        // Without this, changes in the former family would keep refreshing the list.
        Old->ClearAllEvents(this);
    }
    PlayerFamily = InFamily;
    if (IsValid(InFamily))
    {
        InFamily->OnWarCaravansChanged.AddUniqueDynamic(this, &UWarListWidget::OnCaravansChanged);
        OnCaravansChanged();
    }
}

bool UWarListWidget::GetWarCaravans(TArray<UCaravanBase*>& OutCaravans) const
{
    OutCaravans.Reset();
    const UFamilyBase* Family = PlayerFamily.Get();
    if (!IsValid(Family))
    {
        return false;
    }
    for (const TWeakObjectPtr<UCaravanBase>& Each : Family->Caravans)
    {
        UCaravanBase* Caravan = Each.Get();
        // Keeps armies that are neither defeated nor disbanded. With one trader, one defeated army
        // and one active army, only the last is added.
        if (IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army && Caravan->ArmyStatus != EArmyStatus::Defeated &&
            Caravan->ArmyStatus != EArmyStatus::Disbanded)
        {
            OutCaravans.Add(Caravan);
        }
    }
    // False therefore means either no valid family or no qualifying army.
    return !OutCaravans.IsEmpty();
}

void UWarListWidget::OnCaravansChanged_Implementation() {}

void UWarListWidget::NativeDestruct()
{
    UUserWidget::NativeDestruct();
    if (UFamilyBase* Family = PlayerFamily.Get())
    {
        Family->ClearAllEvents(this);
    }
}

void UWarButtonWidget::Setup(UWarBase* InWarBase, UFamilyBase* InPlayer, UFamilyBase* InEnemy)
{
    WarBase = InWarBase;
    Player = InPlayer;
    Enemy = InEnemy;
    // The hook runs only with a valid war; the families are not checked, so overrides must test
    // them.
    if (IsValid(InWarBase))
    {
        OnSetup();
    }
}

void UWarButtonWidget::OnSetup_Implementation() {}

void UWarButtonWidget::NativeDestruct()
{
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    UUserWidget::NativeDestruct();
}
