/*
 * Gives the test widgets bodies that write one text line for each event into a shared log, so a
 * test can compare what was raised and in what order. The event overrides go through one helper
 * that puts the widget's object name first, which lets a test pick out the lines of a single
 * widget later. The log outlives a test, so it has to be emptied before the next one reads it. The
 * preview action hands back the targets a test stored in it and notes the effects it makes in the
 * same log.
 */
#include "ConflictWidgetTestTypes.h"

#include "Characters/MilitaryUnitData.h"
#include "Characters/UnitBase.h"
#include "Components/Image.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "NiagaraComponent.h"

TArray<FString>& ConflictWidgetLog()
{
    // Built on the first call and shared by all callers, who get a reference and may remove lines
    // themselves.
    static TArray<FString> Log;
    return Log;
}

namespace
{
void Note(const UObject* Widget, const FString& What)
{
    // A hovered card named Card1 gives "Card1 Hovered".
    ConflictWidgetLog().Add(Widget->GetName() + " " + What);
}
} // namespace

void UConflictTestCard::NativeOnInitialized()
{
    // The tests read the enabled state from the root widget, so the tree needs one; an empty
    // spacer is enough.
    WidgetTree->RootWidget = WidgetTree->ConstructWidget<USpacer>();
}

void UConflictTestCard::CloseWidget_Implementation() { Note(this, "Close"); }
void UConflictTestCard::OnHoveredChanged_Implementation(bool IsHovered) { Note(this, IsHovered ? "Hovered" : "Unhovered"); }
void UConflictTestCard::OnSelectedChanged_Implementation(bool IsSelected) { Note(this, IsSelected ? "Selected" : "NotSelected"); }

void UConflictTestUnitWidget::OnHealthChanged_Implementation(UUnitBase* InUnit) { Note(this, "Health " + InUnit->GetName()); }
void UConflictTestUnitWidget::OnMoraleChanged_Implementation(UUnitBase* InUnit) { Note(this, "Morale " + InUnit->GetName()); }
void UConflictTestUnitWidget::OnModifiersChanged_Implementation(UUnitBase* InUnit) { Note(this, "Modifiers " + InUnit->GetName()); }
void UConflictTestUnitWidget::OnUnitChanged_Implementation() { Note(this, "UnitChanged"); }

void UConflictTestPlaygroundWidget::OnSetup_Implementation() { Note(this, "Setup"); }
void UConflictTestPlaygroundWidget::OnUpdate_Implementation() { Note(this, "Update"); }
void UConflictTestPlaygroundWidget::OnUpdateTimer_Implementation(float Time) { Note(this, "Timer"); }
void UConflictTestPlaygroundWidget::OnPlaygroundFinished_Implementation() { Note(this, "Finished"); }

// Without valid unit data the line ends in "none", as in "Setup none", instead of reading through
// a null pointer.
void UConflictTestDetails::OnSetup_Implementation() { Note(this, "Setup " + (UnitData.IsValid() ? UnitData->GetName() : FString("none"))); }
void UConflictTestDetails::OnUpdate_Implementation() { Note(this, "Update " + (UnitData.IsValid() ? UnitData->GetName() : FString("none"))); }

void UConflictTestWarList::OnCaravansChanged_Implementation() { Note(this, "CaravansChanged"); }

void UConflictTestPreviewAction::GetAffectedUnits_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UUnitBase*>& OutUnits)
{
    // Appended, so units the caller already collected stay in the array.
    OutUnits.Append(Targets);
}

void UConflictTestPreviewAction::GetAffectedSlots_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot, TArray<UPlaygroundSlot*>& OutSlots)
{
    OutSlots.Append(TargetSlots);
}

UFXSystemComponent* UConflictTestPreviewAction::CreateEffectFor_Implementation(UUnitBase* InUnit, UUnitBase* InAttacker, UPlaygroundSlot* InAttackerSlot)
{
    Note(this, "Effect " + InUnit->GetName() + " by " + InAttacker->GetName());
    return NewObject<UNiagaraComponent>(this);
}

UFXSystemComponent* UConflictTestPreviewAction::CreateEffectForSlot_Implementation(UUnitBase* InUnit, UPlaygroundSlot* InSlot)
{
    Note(this, "SlotEffect " + InSlot->GetName());
    return NewObject<UNiagaraComponent>(this);
}
