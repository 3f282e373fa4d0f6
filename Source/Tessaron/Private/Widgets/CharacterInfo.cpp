/*
 * Fills a panel with information rows about one character, one for each usable class in the Info
 * array, and gives the rows ways to switch the campaign state. SetCharacter replaces the old rows
 * with new ones when the character changes, and the rows it removes go to the input controller's
 * pool for reuse. Rows reach the game state through their own character, so they work without a
 * link back to the widget that made them.
 */
#include "Widgets/CharacterInfo.h"

#include "Characters/CharacterBase.h"
#include "Components/PanelWidget.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "Widgets/DetailWidgetFactory.h"
#include "Widgets/TooltipWidget.h"

namespace
{
ATessaron_StateBase* LastCampaignState(const ATessaron_GameState* State)
{
    if (!IsValid(State) || State->ActiveStates.IsEmpty())
    {
        return nullptr;
    }
    ATessaron_StateBase* Current = Cast<ATessaron_StateBase>(State->ActiveStates.Last().Get());
    return IsValid(Current) ? Current : nullptr;
}
} // namespace

bool UCharacterInfo::SetCharacter(UCharacterBase* InCharacter, UPanelWidget* InfoParent, bool ForceUpdate)
{
    // The same character never rebuilds the rows, even with another InfoParent; ForceUpdate merely
    // refreshes the live ones. The return value tells whether the character changed. Null counts
    // as a change too: the rows are cleared and none are created.
    if (InCharacter == Character.Get())
    {
        if (ForceUpdate)
        {
            for (const TWeakObjectPtr<UCharacterInfoRow>& Row : InfoRows)
            {
                if (UCharacterInfoRow* Live = Row.Get(); IsValid(Live))
                {
                    Live->OnUpdate();
                }
            }
        }
        return false;
    }
    SetupStrategyController();
    Character = InCharacter;
    ClearRows();
    CreateRows(InfoParent);
    OnCharacterChanged();
    return true;
}

void UCharacterInfo::ClearRows()
{
    AInputController* Controller = DetailWidgets::FirstInputController(this);
    for (const TWeakObjectPtr<UCharacterInfoRow>& Row : InfoRows)
    {
        UCharacterInfoRow* Live = Row.Get();
        // Rows are held weakly, so one may already be gone and is skipped.
        if (!IsValid(Live))
        {
            continue;
        }
        // The row leaves its panel before it enters the pool, so a widget handed out again is not
        // still sitting in an old parent.
        Live->RemoveFromParent();
        if (Controller)
        {
            Controller->AddWidgetToPool(Live);
        }
    }
    InfoRows.Empty();
}

void UCharacterInfo::CreateRows(UPanelWidget* InfoParent)
{
    ClearRows();
    if (InfoParent)
    {
        // This empties the whole panel, including children that are not rows, so InfoParent should
        // hold nothing else.
        InfoParent->ClearChildren();
    }
    // Every world of this engine is a game world: without a controller no row is made.
    AInputController* Controller = DetailWidgets::FirstInputController(this);
    if (!Controller || !IsValid(InfoParent) || !IsValid(Character.Get()) || Info.IsEmpty())
    {
        return;
    }
    for (const TSoftClassPtr<UCharacterInfoRow>& Entry : Info)
    {
        UClass* Class = DetailWidgets::ResolveClass(Entry, UCharacterInfoRow::StaticClass());
        if (!Class)
        {
            continue;
        }
        NewRow = Cast<UCharacterInfoRow>(Controller->CreateWidget(Class));
        if (!NewRow)
        {
            continue;
        }
        // InfoRows does not keep a row alive, so the row is placed in the panel before NewRow lets
        // go of it.
        InfoParent->AddChild(NewRow);
        InfoRows.Add(NewRow);
        // Both values are set before OnSetup, since a row's overrides may read them there.
        NewRow->AllowChangingState = AllowChangingState;
        NewRow->Character = Character;
        NewRow->OnSetup();
        NewRow->OnUpdate();
        NewRow = nullptr;
    }
}

UCharacterBase* UCharacterInfo::GetCharacter() const
{
    return Character.Get();
}

UCharacterInfoRow* UCharacterInfo::GetInfoRowWidget(TSubclassOf<UCharacterInfoRow> InClass) const
{
    UClass* Class = InClass.Get();
    if (!Class || !Class->IsChildOf(UCharacterInfoRow::StaticClass()))
    {
        return nullptr;
    }
    for (const TWeakObjectPtr<UCharacterInfoRow>& Row : InfoRows)
    {
        // The class must match exactly: a row of a derived class is not found by its base. If Info
        // names a class twice, the first row wins.
        if (UCharacterInfoRow* Live = Row.Get(); Live && Live->GetClass() == Class)
        {
            return Live;
        }
    }
    return nullptr;
}

void UCharacterInfo::OnCharacterChanged_Implementation() {}

void UCharacterInfo::NativeDestruct()
{
    ClearRows();
    UTooltipWidget::ClearWidgetTooltip(this, NAME_None);
    if (AInputController* Controller = DetailWidgets::FirstInputController(this))
    {
        Controller->AddWidgetToPool(this);
    }
    // The widget may be reused from the pool. If the old character stayed, SetCharacter with that
    // same character would return early and leave the widget without the rows just cleared.
    Character = nullptr;
    UWidgetWithTooltipBase::NativeDestruct();
}

void UCharacterInfoRow::SetCharacter(UCharacterBase* InCharacter, bool InAllowChangingState)
{
    AllowChangingState = InAllowChangingState;
    Character = InCharacter;
    OnSetup();
    OnUpdate();
}

UCharacterBase* UCharacterInfoRow::GetOther() const
{
    const UCharacterBase* Own = Character.Get();
    const ATessaron_StateBase* State = IsValid(Own) ? LastCampaignState(Own->GameState.Get()) : nullptr;
    if (!State || !IsValid(State->Character.Get()) || !IsValid(State->OtherCharacter.Get()))
    {
        return nullptr;
    }
    // For a state pairing A with B, A's row gets B and B's row gets A. A row whose character is
    // neither of them gets A, the state's main character.
    return Own == State->Character.Get() ? State->OtherCharacter.Get() : State->Character.Get();
}

bool UCharacterInfoRow::SetToCharacterState(TSoftClassPtr<AStateBase> InState, UCharacterBase* InCharacter)
{
    UCharacterBase* Own = Character.Get();
    ATessaron_GameState* GameState = IsValid(Own) ? Own->GameState.Get() : nullptr;
    if (!IsValid(GameState))
    {
        return false;
    }
    GameState->SetCurrentState(InState, true);
    // The state is read after the switch so that the characters land in the newly active one. A
    // false result here does not undo the switch already requested.
    ATessaron_StateBase* Current = LastCampaignState(GameState);
    if (!Current)
    {
        return false;
    }
    // The row's own character becomes the other party, and the one passed in becomes the state's
    // main character.
    Current->SetOtherCharacter(Own);
    Current->SetCharacter(InCharacter, false);
    return true;
}

bool UCharacterInfoRow::SetToLocationState(TSoftClassPtr<AStateBase> InState, ALocationBase* InLocation)
{
    UCharacterBase* Own = Character.Get();
    ATessaron_GameState* GameState = IsValid(Own) ? Own->GameState.Get() : nullptr;
    if (!IsValid(GameState))
    {
        return false;
    }
    GameState->SetCurrentState(InState, true);
    // Looks the state up by its class instead of taking the last active one, so the location goes
    // to the requested state even if another is on top.
    ATessaron_StateBase* Target = Cast<ATessaron_StateBase>(GameState->GetState(InState));
    if (!IsValid(Target))
    {
        return false;
    }
    Target->SetLocation(InLocation, false);
    return true;
}

void UCharacterInfoRow::OnSetup_Implementation() {}
void UCharacterInfoRow::OnUpdate_Implementation() {}
