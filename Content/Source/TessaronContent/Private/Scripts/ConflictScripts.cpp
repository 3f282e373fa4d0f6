/*
 * Event scripts that set two families against each other, in a border skirmish or a court dispute.
 * FConflictStart first gathers the family, its opponent, the game objects and the set-up class.
 * The script then collects units for both sides, opens a conflict record and passes it to the game
 * state when the conflict starts. NoteRoad comes last, because it looks at the state that the
 * start has left behind.
 */
#include "Scripts/ConflictScripts.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Conflicts/ConflictRecord.h"
#include "Conflicts/ConflictResolutionSetup.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayTagContainer.h"
#include "Locations/LocationBase.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Levies are raised only up to this number; a side that already has more idle units keeps them.
constexpr int32 LeviesWanted = 2;
// Caps the military units of a side; its head of family comes on top.
constexpr int32 MostUnitsPerSide = 4;

UFamilyBase* FirstOf(const TArray<UFamilyBase*>& Families)
{
    return Families.Num() > 0 && IsValid(Families[0]) ? Families[0] : nullptr;
}

// An enemy of one of the family's wars, else any other normal family.
UFamilyBase* FindOpponent(UFamilyBase* Family, const UTessaron_GameInstance* Instance)
{
    // Wars are tried in their stored order, and one without an opposite side is passed over.
    for (UWarBase* War : Family->GetWars())
    {
        if (UFamilyBase* Enemy = War ? War->GetOpposite(Family) : nullptr)
        {
            return Enemy;
        }
    }
    return Instance->GetRandomFamily({Family});
}

void AddHead(const UFamilyBase* Family, TArray<UUnitBase*>& Units)
{
    UCharacterBase* Head = Family->HeadOfFamily.Get();
    // A head without health stays away, and the side takes part with its other units alone.
    if (IsValid(Head) && Head->Health > 0.f)
    {
        Units.Add(Head);
    }
}

FVector GetSeatPosition(const UFamilyBase* Family)
{
    const AFiefdom* Seat = Family->Fiefdom.Get();
    return Seat ? Seat->GetActorLocation() : FVector();
}

// The fields may be relied on only after Find has returned true; a failed Find can leave some of
// them filled.
struct FConflictStart
{
    UFamilyBase* Family = nullptr;
    UFamilyBase* Opponent = nullptr;
    UTessaron_GameInstance* Instance = nullptr;
    ATessaron_GameState* State = nullptr;
    TSoftClassPtr<AStateBase> SetupClass;

    bool Find(const TArray<UFamilyBase*>& Families)
    {
        Family = FirstOf(Families);
        Instance = Family ? Family->GameInstance.Get() : nullptr;
        State = Family ? Family->GameState.Get() : nullptr;
        const AStrategyPlayerController* Controller = State ? State->StrategyPlayerController.Get() : nullptr;
        // State and family need no test of their own: without them Controller or Instance is null
        // already.
        if (!Instance || !Controller || !Controller->ConflictResolutionSetupData)
        {
            return false;
        }
        SetupClass = Controller->ConflictResolutionSetupData->StateClass;
        Opponent = FindOpponent(Family, Instance);
        return Opponent != nullptr;
    }
};

// The record the conflict reports to; it went the player's road when a set-up now waits for it.
void NoteRoad(const FConflictStart& Start, UConflictRecord* Record)
{
    const auto* Setup = Cast<AConflictResolutionSetup>(Start.State->GetState(Start.SetupClass));
    // Comparing the callback object tells this conflict's set-up from one that waits for a
    // different conflict.
    if (Record && Setup && Setup->CallbackObject == Record)
    {
        Record->bPlayerRoad = true;
    }
}

// The family's companion of the kind, hired the first time it is needed: a house brings the same
// companion to every dispute rather than hiring one more each time.
UCompanionBase* CompanionOfKind(UTessaron_GameInstance* Instance, UFamilyBase* Family, UCompanionData* Kind)
{
    TArray<UCompanionBase*> Hired;
    Instance->GetCompanions(Family->FamilyData, Hired);
    UCompanionBase** Found = Hired.FindByPredicate([Kind](const UCompanionBase* Companion) { return Companion->CompanionData == Kind; });
    return Found ? *Found : Instance->CreateCompanion(Kind, Family);
}

FGameplayTagContainer TagsOf(const char* Name)
{
    // The name must be a registered gameplay tag; by default RequestGameplayTag reports an unknown
    // one as an error.
    return FGameplayTagContainer(FGameplayTag::RequestGameplayTag(Name));
}
} // namespace

void UBorderSkirmishScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    FConflictStart Start;
    TArray<UMilitaryUnitData*> Kinds;
    if (!Start.Find(Families) || !UTessaron_AssetManager::GetAllLoadedMilitaryUnits(Kinds))
    {
        return;
    }
    TArray<UUnitBase*> Units;
    for (UFamilyBase* Side : {Start.Family, Start.Opponent})
    {
        AddHead(Side, Units);
        TArray<UMilitaryUnitBase*> Idle;
        Start.Instance->GetMilitaryUnits(Side->FamilyData, Idle, true);
        // With one idle unit a single levy is raised, with two or more none. Raised advances even
        // when a creation fails, so the loop ends in any case.
        for (int32 Raised = Idle.Num(); Raised < LeviesWanted; ++Raised)
        {
            // Adding the units gathered so far varies the kinds. With three kinds, one head
            // gathered and no idle units, the first side gets kinds 1 and 2.
            if (UMilitaryUnitBase* Levy = Start.Instance->CreateMilitaryUnit(Kinds[(Raised + Units.Num()) % Kinds.Num()], Side))
            {
                Levy->Health = Levy->GetPlaygroundStartingHealth();
                Idle.Add(Levy);
            }
        }
        // Of six idle units four go. Units that were already idle stand before the new levies.
        for (int32 Index = 0; Index < FMath::Min(Idle.Num(), MostUnitsPerSide); ++Index)
        {
            Units.Add(Idle[Index]);
        }
    }
    // Opened before the start, because the conflict is given the record to report to.
    UConflictRecord* Record = UConflictRecord::Open(Start.State, EPlaygroundType::Military, {Start.Family, Start.Opponent});
    // A skirmish takes place at the opponent's seat, a court dispute at the family's own.
    Start.State->StartMilitaryConflict(Start.SetupClass, Units, GetSeatPosition(Start.Opponent),
                                       {TagsOf("Playground.Military.Field"), TagsOf("Playground.Military")}, Record);
    NoteRoad(Start, Record);
}

void UCourtDisputeScript::OnActivate_Implementation(const TArray<UFamilyBase*>& Families)
{
    FConflictStart Start;
    TArray<UCompanionData*> Kinds;
    if (!Start.Find(Families) || !UTessaron_AssetManager::GetAllLoadedCompanions(Kinds))
    {
        return;
    }
    TArray<UUnitBase*> Units;
    int32 Side = 0;
    for (UFamilyBase* Family : {Start.Family, Start.Opponent})
    {
        AddHead(Family, Units);
        // Side moves on once per family, whether or not a companion is found. Two kinds give each
        // house a different one; a single kind serves both.
        if (UCompanionBase* Companion = CompanionOfKind(Start.Instance, Family, Kinds[Side++ % Kinds.Num()]))
        {
            Units.Add(Companion);
        }
    }
    UConflictRecord* Record = UConflictRecord::Open(Start.State, EPlaygroundType::Social, {Start.Family, Start.Opponent});
    Start.State->StartSocialConflict(Start.SetupClass, Units, GetSeatPosition(Start.Family), {TagsOf("Playground.Social")}, {1, 1},
                                     TagsOf("Companion"), false, Record);
    NoteRoad(Start, Record);
}
