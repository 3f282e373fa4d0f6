/*
 * Moves units between two caravans and keeps the lists the player edits beforehand. SourceUnits
 * and DestinationUnits hold the planned split, chosen by the InDestination flag through MergeList,
 * and editing them leaves the caravans alone. MergeUnits then checks the plan and carries it out
 * on both caravans. FindMergeLeader supplies the leader for the size display as well as for the
 * merge, so both agree on who leads. The file also hides or shows the caravans on the map and
 * tracks which objects still need the selected character.
 */
#include "Strategy/Tessaron_StateBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/MapManager.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// Null, an army unit and a character that is no longer valid all give null.
UCharacterBase* LiveCharacter(UUnitBase* Unit)
{
    UCharacterBase* Character = Cast<UCharacterBase>(Unit);
    return IsValid(Character) ? Character : nullptr;
}

// Being in a caravan is not enough: the caravan must name this character as its leader. Character
// must not be null.
bool LeadsOwnCaravan(const UCharacterBase* Character)
{
    const UCaravanBase* Caravan = Character->Caravan.Get();
    return IsValid(Caravan) && Caravan->CaravanLeader.Get() == Character;
}

UCaravanBase* CaravanOf(const UUnitBase* Unit)
{
    UCaravanBase* Caravan = IsValid(Unit) ? Unit->Caravan.Get() : nullptr;
    return IsValid(Caravan) ? Caravan : nullptr;
}
} // namespace

void ATessaron_StateBase::SetCaravanVisualizersVisibility(bool Visible)
{
    const UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GameInstance.Get());
    if (!Instance)
    {
        return;
    }
    for (UCaravanBase* Caravan : Instance->Caravans)
    {
        ACaravanVisualizer* Visualizer = IsValid(Caravan) ? Caravan->Visualizer.Get() : nullptr;
        if (IsValid(Visualizer))
        {
            Visualizer->SetVisibility(Visible);
        }
    }
}

void ATessaron_StateBase::AddMergeUnit(UUnitBase* InUnit, bool InDestination)
{
    if (!IsValid(InUnit))
    {
        return;
    }
    // MergeList hands back the member list itself, so the reference must stay a reference for the
    // change to last.
    TArray<TWeakObjectPtr<UUnitBase>>& List = MergeList(InDestination);
    if (!List.Contains(InUnit))
    {
        List.Add(InUnit);
    }
    RedrawMap();
    RefreshStateWidgets();
}

void ATessaron_StateBase::RemoveMergeUnit(UUnitBase* InUnit, bool InDestination)
{
    MergeList(InDestination).Remove(InUnit);
    RedrawMap();
    RefreshStateWidgets();
}

// Replaces the list instead of adding to it. An invalid caravan leaves it empty and returns before
// the redraw. Characters go in ahead of the other units, in the order the caravan gives them, and
// that order matters when FindMergeLeader picks the first one.
void ATessaron_StateBase::SetMergeUnitsFromCaravan(UCaravanBase* InCaravan, bool InDestination)
{
    TArray<TWeakObjectPtr<UUnitBase>>& List = MergeList(InDestination);
    List.Empty();
    if (!IsValid(InCaravan))
    {
        return;
    }
    TArray<UCharacterBase*> CaravanCharacters;
    InCaravan->GetCharactersCallable(CaravanCharacters);
    for (UCharacterBase* Entry : CaravanCharacters)
    {
        List.Add(Entry);
    }
    TArray<UUnitBase*> CaravanUnits;
    InCaravan->GetUnitsCallable(CaravanUnits);
    for (UUnitBase* Entry : CaravanUnits)
    {
        List.Add(Entry);
    }
    RedrawMap();
    RefreshStateWidgets();
}

bool ATessaron_StateBase::GetMergeUnits(bool InDestination, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Empty();
    for (const TWeakObjectPtr<UUnitBase>& Entry : MergeList(InDestination))
    {
        OutUnits.Add(Entry.Get());
    }
    return !OutUnits.IsEmpty();
}

// Counts the entries that are not live characters: two characters and three army units give 3.
int32 ATessaron_StateBase::GetMergeArmyUnitNum(bool InDestination) const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<UUnitBase>& Entry : MergeList(InDestination))
    {
        Count += LiveCharacter(Entry.Get()) ? 0 : 1;
    }
    return Count;
}

// Prefers the first character who already leads a caravan, and otherwise takes the first
// character. For A without a caravan, B leading one and C leading another, the result is B. The
// output arrays are added to, not emptied, so one pair can collect several lists. Without
// characters the result is null.
UCharacterBase* ATessaron_StateBase::FindMergeLeader(const TArray<TWeakObjectPtr<UUnitBase>>& Units, TArray<UCaravanBase*>& OutCaravans,
                                                     TArray<UCharacterBase*>& OutCharacters)
{
    UCharacterBase* Leader = nullptr;
    bool LeaderLeads = false;
    for (const TWeakObjectPtr<UUnitBase>& Entry : Units)
    {
        if (UCaravanBase* Caravan = CaravanOf(Entry.Get()))
        {
            OutCaravans.AddUnique(Caravan);
        }
        UCharacterBase* Character = LiveCharacter(Entry.Get());
        if (!Character)
        {
            continue;
        }
        OutCharacters.Add(Character);
        if (!Leader)
        {
            Leader = Character;
            LeaderLeads = LeadsOwnCaravan(Character);
        }
        else if (!LeaderLeads && LeadsOwnCaravan(Character))
        {
            Leader = Character;
            LeaderLeads = true;
        }
    }
    return Leader;
}

UUnitBase* ATessaron_StateBase::GetMergeLeader(bool InDestination) const
{
    TArray<UCaravanBase*> Caravans;
    TArray<UCharacterBase*> Found;
    return FindMergeLeader(MergeList(InDestination), Caravans, Found);
}

// Without a leader there is no army to hold, so the limit is 0.
int32 ATessaron_StateBase::CalculateMergeArmyMaxSize(bool InDestination) const
{
    const UCharacterBase* Leader = Cast<UCharacterBase>(GetMergeLeader(InDestination));
    return Leader ? Leader->CalculateArmyMaxSize() : 0;
}

// All checks come before the first change, so a false result leaves both caravans as they were.
// After a true result the lists still hold the planned units.
bool ATessaron_StateBase::MergeUnits()
{
    if (SourceUnits.IsEmpty() && DestinationUnits.IsEmpty())
    {
        return false;
    }
    TArray<UCaravanBase*> Caravans;
    TArray<UCharacterBase*> Found;
    UCharacterBase* SourceLeader = FindMergeLeader(SourceUnits, Caravans, Found);
    UCharacterBase* DestinationLeader = FindMergeLeader(DestinationUnits, Caravans, Found);
    UCharacterBase* SourceCharacter = Character.Get();
    UCharacterBase* DestinationCharacter = OtherCharacter.Get();
    // The selected character decides which caravan is meant, and the leader found in the list is
    // used only when no character is selected. A selected character without a caravan does not
    // fall back to the leader, and the merge is refused.
    UCaravanBase* SourceCaravan = IsValid(SourceCharacter) ? CaravanOf(SourceCharacter) : (SourceLeader ? CaravanOf(SourceLeader) : nullptr);
    UCaravanBase* DestinationCaravan =
        IsValid(DestinationCharacter) ? CaravanOf(DestinationCharacter) : (DestinationLeader ? CaravanOf(DestinationLeader) : nullptr);
    if (!SourceCaravan || !DestinationCaravan || SourceCaravan == DestinationCaravan)
    {
        return false;
    }
    if (SourceLeader && DestinationLeader)
    {
        // The limit is compared with the whole list, characters included. A leader with a limit of
        // 10 is refused with 2 characters and 9 army units. This check applies only when both
        // sides have a leader.
        if (SourceLeader->CalculateArmyMaxSize() < SourceUnits.Num() || DestinationLeader->CalculateArmyMaxSize() < DestinationUnits.Num())
        {
            return false;
        }
    }
    else if (!SourceLeader && !DestinationLeader)
    {
        // One side may end up without a leader, but not both.
        return false;
    }

    // Leaders are set before any unit moves. On a side without characters this passes null, and
    // that caravan is disbanded further down.
    SourceCaravan->SetCaravanLeader(SourceLeader);
    DestinationCaravan->SetCaravanLeader(DestinationLeader);
    for (const TWeakObjectPtr<UUnitBase>& Entry : SourceUnits)
    {
        if (UUnitBase* Unit = Entry.Get(); IsValid(Unit))
        {
            Unit->AddToCaravan(SourceCaravan, false);
        }
    }
    for (const TWeakObjectPtr<UUnitBase>& Entry : DestinationUnits)
    {
        if (UUnitBase* Unit = Entry.Get(); IsValid(Unit))
        {
            Unit->AddToCaravan(DestinationCaravan, false);
        }
    }
    // A caravan stays an army only with both a leader and at least one army unit. If all army
    // units go to the destination, the source is disbanded even though its leader remains.
    if (GetMergeArmyUnitNum(false) == 0 || !SourceLeader)
    {
        SourceCaravan->SetArmyStatus(EArmyStatus::Disbanded);
    }
    if (GetMergeArmyUnitNum(true) == 0 || !DestinationLeader)
    {
        DestinationCaravan->SetArmyStatus(EArmyStatus::Disbanded);
    }
    // The emptiness check may destroy a caravan: its family is taken first.
    for (UCaravanBase* Caravan : {SourceCaravan, DestinationCaravan})
    {
        const TWeakObjectPtr<UFamilyBase> Family = Caravan->Family;
        Caravan->OnResourcesChanged();
        if (UFamilyBase* Owner = Family.Get(); IsValid(Owner))
        {
            Owner->UpdateWarCaravans();
        }
    }
    return true;
}

// Keeps the character selected as long as some object still refers to it. Adding returns true only
// for an object not yet listed, removing only for one that was. Without a valid selected character
// nothing is recorded.
bool ATessaron_StateBase::IncreaseCharacterReference(UObject* InObject, bool InIncrease)
{
    UCharacterBase* Selected = Character.Get();
    if (!IsValid(Selected))
    {
        return false;
    }
    // Objects that have been destroyed are dropped first, so they cannot keep the selection alive.
    CharacterReferencingObjects.RemoveAll([](const TWeakObjectPtr<UObject>& Entry) { return !Entry.IsValid(); });
    if (IsValid(InObject) && InIncrease)
    {
        if (CharacterReferencingObjects.Contains(InObject))
        {
            return false;
        }
        CharacterReferencingObjects.Add(InObject);
        return true;
    }
    // An invalid object ends up here even when InIncrease is true. It matches nothing, but the
    // selection is still cleared if no references are left.
    bool Removed = false;
    for (int32 Index = CharacterReferencingObjects.Num() - 1; Index >= 0; --Index)
    {
        if (CharacterReferencingObjects[Index].Get() == InObject)
        {
            CharacterReferencingObjects.RemoveAt(Index);
            Removed = true;
            break;
        }
    }
    if (CharacterReferencingObjects.IsEmpty())
    {
        // Clearing the selection resets Character, so the path is removed using the pointer saved
        // at the top.
        SetCharacter(nullptr, false);
        if (AMapManager* MapManager = GetMapManager())
        {
            MapManager->ClearPathFor(Selected, true);
        }
    }
    return Removed;
}
