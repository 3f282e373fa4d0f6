/*
 * Shows one action or trait of a unit and, while hover is on, previews on the board which units
 * and slots the action reaches. EnableHover switches the preview, and NativeTick repeats it while
 * it is on. Both go through UpdateHoverEffects, which compares the action's present targets with
 * AffectedUnits and AffectedSlots and applies only the difference. Those two lists record what has
 * been previewed, so they must change together with the effects.
 */
#include "Widgets/UnitCardActionWidget.h"

#include "Characters/TraitBase.h"
#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundActionBase.h"
#include "Conflicts/PlaygroundUnit.h"

void UUnitCardActionWidget::OnSetup_Implementation() {}
void UUnitCardActionWidget::OnUpdate_Implementation() {}

void UUnitCardActionWidget::Setup(UUnitBase* InUnit, UObject* InObject)
{
    Unit = InUnit;
    Object = InObject;
    // A failed cast leaves null, so a card set up with a trait has no Action and its hover code
    // does nothing.
    Action = Cast<UPlaygroundActionBase>(InObject);
    Trait = Cast<UTraitBase>(InObject);
    OnSetup();
}

void UUnitCardActionWidget::EnableHover(bool Enable)
{
    // Switching off needs this one direct call, because NativeTick no longer refreshes once the
    // flag is false.
    if (IsHoverEnabled != Enable)
    {
        IsHoverEnabled = Enable;
        UpdateHoverEffects();
    }
}

void UUnitCardActionWidget::UpdateHoverEffects()
{
    UUnitBase* Owner = Unit.Get();
    UPlaygroundActionBase* Shown = Action.Get();
    if (!IsValid(Owner) || !IsValid(Shown))
    {
        return;
    }
    // With hover off both arrays stay empty, so the loops below treat each recorded target as lost
    // and take its preview away.
    TArray<UUnitBase*> Units;
    TArray<UPlaygroundSlot*> Slots;
    if (IsHoverEnabled)
    {
        UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(Owner);
        Shown->GetUnits(Owner, Standing, Units);
        Shown->GetSlots(Owner, Standing, Slots);
    }
    // Runs backwards because RemoveAt shifts the later entries down. With A and B recorded and B
    // and C now targeted, A is cleared here, B is left alone and C is added further down.
    for (int32 Index = AffectedUnits.Num() - 1; Index >= 0; --Index)
    {
        UUnitBase* Affected = AffectedUnits[Index].Get();
        // A destroyed unit has nothing left to clear, so only its entry goes.
        if (!Affected)
        {
            AffectedUnits.RemoveAt(Index);
        }
        else if (!Units.Contains(Affected))
        {
            // The actor may already be gone; the action's effect on the unit is removed either
            // way.
            if (APlaygroundUnit* Actor = Affected->PlaygroundActor.Get())
            {
                Actor->ClearHoveredAction(Shown);
            }
            AffectedUnits.RemoveAt(Index);
            Shown->RemoveUnitEffect(Affected);
        }
    }
    for (int32 Index = AffectedSlots.Num() - 1; Index >= 0; --Index)
    {
        UPlaygroundSlot* Affected = AffectedSlots[Index].Get();
        if (!Affected)
        {
            AffectedSlots.RemoveAt(Index);
        }
        else if (!Slots.Contains(Affected))
        {
            AffectedSlots.RemoveAt(Index);
            Shown->RemoveSlotEffect(Affected);
        }
    }
    for (UUnitBase* Affected : Units)
    {
        // The action lists only live units, and every unit on a board has its actor.
        if (!Affected)
        {
            LowLevelFatalError("Null unit for action %s!", *Shown->GetName());
        }
        APlaygroundUnit* Actor = Affected->PlaygroundActor.Get();
        if (!Actor)
        {
            LowLevelFatalError("No actor for unit in action %s!", *Shown->GetName());
        }
        // Only a new target gets the preview: an unchanged one keeps what it shows.
        if (!AffectedUnits.Contains(Affected))
        {
            // Recording the unit also covers duplicates: if the action lists it twice, the second
            // pass finds it here and adds no second effect.
            AffectedUnits.Add(Affected);
            Actor->SetHoveredAction(Shown);
            Shown->AddUnitEffect(Affected, Owner);
        }
    }
    for (UPlaygroundSlot* Affected : Slots)
    {
        // A null slot is skipped, while a null unit above is fatal.
        if (Affected && !AffectedSlots.Contains(Affected))
        {
            AffectedSlots.Add(Affected);
            Shown->AddSlotEffect(Owner, Affected);
        }
    }
}

void UUnitCardActionWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    if (IsHoverEnabled)
    {
        // Targets can change while the hover lasts, so they are worked out again each tick.
        UpdateHoverEffects();
    }
}

void UUnitCardActionWidget::NativeDestruct()
{
    UUserWidget::NativeDestruct();
    if (UPlaygroundActionBase* Shown = Action.Get())
    {
        for (const TWeakObjectPtr<UUnitBase>& Affected : AffectedUnits)
        {
            // Units destroyed in the meantime are passed over.
            if (Affected.IsValid())
            {
                Shown->RemoveUnitEffect(Affected.Get());
            }
        }
    }
    AffectedUnits.Empty();
}
