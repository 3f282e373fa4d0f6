/*
 * Holds one running playground: its own copy of a board, the effects in force on it and the
 * question of who is ahead. InitializePlayground sets up a fresh one by copying effects and a
 * random fitting template from the playground data, so play never alters those assets.
 * RestorePlayground instead reconnects a saved playground with the current game objects and copies
 * nothing. The effect queries filter the shared Effects list by role, while the winning and losing
 * units are worked out from the slot types on the board.
 */
#include "Conflicts/PlaygroundBase.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/PlaygroundEffect.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/WinningEffect.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/ObjectIdNames.h"
#include "World.h"

namespace
{
ATessaron_GameState* GameStateOf(const AStrategyPlayerController* Controller)
{
    const UWorld* World = Controller ? Controller->GetWorld() : nullptr;
    return World ? World->GetGameState<ATessaron_GameState>() : nullptr;
}

// Shared effects depend on IncludeShared alone. For other roles the two comparisons must agree: a
// defender role matches when Defending is true, a non-defender role when it is false.
bool IsRoleOnSide(EPlaygroundRole Role, bool Defending, bool IncludeShared)
{
    return Role == EPlaygroundRole::Both ? IncludeShared : (Role == EPlaygroundRole::Defender) == Defending;
}
} // namespace

AConflictResolutionState* UPlaygroundBase::GetConflictResolution() const
{
    return ConflictResolution.Get();
}

void UPlaygroundBase::InitializePlayground(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController,
                                           AConflictResolutionState* InConflictResolution, UPlaygroundData* InPlaygroundData)
{
    GameInstance = InGameInstance;
    PlaygroundData = InPlaygroundData;
    PlayerController = InController;
    ConflictResolution = InConflictResolution;
    GameState = GameStateOf(InController);
    // Needs the members assigned above, since it reads them instead of taking parameters. It runs
    // before a board is picked, so InitializeEffect cannot count on this call's Playground.
    CreatePlaygroundEffects();
    WasKilled = false;

    const int32 TeamCount = InConflictResolution ? InConflictResolution->Teams.Num() : 0;
    TArray<UPlaygroundTemplate*> Candidates;
    for (UPlaygroundTemplate* Template : InPlaygroundData ? InPlaygroundData->LoadTemplates() : TArray<UPlaygroundTemplate*>())
    {
        if (Template && Template->SupportsTeamsCount(TeamCount))
        {
            Candidates.Add(Template);
        }
    }
    // Without a template for this number of teams no board is made, although the effects already
    // exist.
    if (Candidates.IsEmpty())
    {
        return;
    }
    const int32 Count = Candidates.Num();
    const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) * (1.f / 32767.f);
    // The fraction can come out at 1, which with 3 candidates would give index 3; Min holds it at
    // 2, the last valid one.
    const UPlaygroundTemplate* Chosen = Candidates[FMath::Min(Count - 1, static_cast<int32>(Fraction * static_cast<float>(Count)))];

    // The copy belongs to this object, so slot changes during play stay out of the loaded template
    // asset.
    Playground = DuplicateObject<UPlaygroundTemplate>(Chosen, this);
    RenameToUniqueIdName(Playground, GetName() + "_Template");
    // Standalone objects survive garbage collection even when unreferenced; with the flag cleared
    // the copy can go once nothing uses it.
    Playground->ClearFlags(RF_Standalone);
    Playground->ConflictResolution = InConflictResolution;
    const bool Mirrored = InConflictResolution && !InConflictResolution->IsPlayerDefender();
    // Slot is a reference into the array, so assigning the duplicate replaces the entry in place.
    // Null entries stay where they are, because ConnectedNodes addresses slots by index.
    for (UPlaygroundSlot*& Slot : Playground->Slots)
    {
        if (!Slot)
        {
            continue;
        }
        Slot = DuplicateObject<UPlaygroundSlot>(Slot, Playground);
        RenameToUniqueIdName(Slot, "PlaygroundSlot");
        Slot->ClearFlags(RF_Standalone);
        // O is turned into N before the type is recorded below, so the start type and the current
        // change type are N as well.
        if (Slot->Type == EPlaygroundSlotType::O)
        {
            Slot->Type = EPlaygroundSlotType::N;
        }
        Slot->CurrentChangeType = Slot->Type;
        Slot->StartSlotType = Slot->Type;
        Slot->ChangeProgress = 0.f;
        if (Mirrored)
        {
            // When the player is not the defender the board is flipped across one axis: a Y of 30
            // becomes -30. Connections are stored as indices and stay valid.
            Slot->Position.Y = -Slot->Position.Y;
        }
    }
}

void UPlaygroundBase::CreatePlaygroundEffects()
{
    // Both lists are emptied before the check below, so a missing instance, controller or data
    // leaves no effects rather than old ones.
    Effects.Reset();
    WinningEffects.Reset();
    UTessaron_GameInstance* Instance = GameInstance.Get();
    AStrategyPlayerController* Controller = PlayerController.Get();
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Instance || !Controller || !PlaygroundData)
    {
        return;
    }
    // Participants are filled in before InitializeEffect, so an effect can read them while it sets
    // itself up.
    auto Prepare = [this, Instance, Controller, Conflict](UPlaygroundEffect* Effect)
    {
        Effect->AllParticipants.Reset();
        for (UUnitBase* Unit : Conflict ? Conflict->Participants : TArray<UUnitBase*>())
        {
            Effect->AllParticipants.Add(Unit);
        }
        Effect->InitializeEffect(Instance, Controller, this);
    };
    for (const FEffectSelector& Selector : PlaygroundData->Effects)
    {
        if (Selector.Instance)
        {
            // The instance in the data asset serves only as a pattern; each playground works on
            // its own duplicate.
            auto* Effect = DuplicateObject<UFightingEffect>(Selector.Instance, Instance);
            Prepare(Effect);
            Effects.Add(Effect);
        }
    }
    for (const FWinningEffectSelector& Selector : PlaygroundData->WinningEffects)
    {
        if (Selector.Instance)
        {
            auto* Effect = DuplicateObject<UWinningEffect>(Selector.Instance, Instance);
            AFiefdom* Host = Conflict ? Cast<AFiefdom>(Conflict->Location.Get()) : nullptr;
            // Host and callback object must be set before Prepare, because Prepare runs
            // InitializeEffect. The host is null when the conflict's location is not a fiefdom.
            Effect->HostFiefdom = Host;
            Effect->CallbackObject = Conflict ? Conflict->CallbackObject : nullptr;
            Prepare(Effect);
            WinningEffects.Add(Effect);
        }
    }
}

bool UPlaygroundBase::RestorePlayground(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController,
                                        AConflictResolutionState* InConflictResolution, FString& OutError)
{
    GameInstance = InGameInstance;
    PlayerController = InController;
    GameState = GameStateOf(InController);
    ConflictResolution = InConflictResolution;
    // A board cannot be rebuilt here, so its absence is reported through OutError. The pointers
    // above have been replaced by then even though the call fails.
    if (!Playground)
    {
        OutError = FString::Printf("the playground %s was saved without its board", *GetName());
        return false;
    }
    for (UPlaygroundEffect* Effect : GetAllEffects())
    {
        Effect->RestoreEffect(InGameInstance, InController);
    }
    // A null name keeps the current one and only changes the outer. The board is placed under this
    // object and the slots under the board, the same ownership InitializePlayground sets up.
    Playground->Rename(nullptr, this);
    Playground->ConflictResolution = InConflictResolution;
    for (UPlaygroundSlot* Slot : Playground->Slots)
    {
        if (Slot)
        {
            Slot->Rename(nullptr, Playground);
        }
    }
    return true;
}

// Gathers both kinds of effects through their common base and drops null entries, so callers can
// use each element unchecked.
TArray<UPlaygroundEffect*> UPlaygroundBase::GetAllEffects() const
{
    TArray<UPlaygroundEffect*> All;
    for (UFightingEffect* Effect : Effects)
    {
        if (Effect)
        {
            All.Add(Effect);
        }
    }
    for (UWinningEffect* Effect : WinningEffects)
    {
        if (Effect)
        {
            All.Add(Effect);
        }
    }
    return All;
}

bool UPlaygroundBase::DidFamilyWin(UFamilyBase* InFamily) const
{
    return InFamily && Winners.Contains(InFamily);
}

bool UPlaygroundBase::DidPlayerWin() const
{
    const AStrategyPlayerController* Controller = PlayerController.Get();
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    // The conflict's player family is consulted only when there is no controller. If neither
    // yields a family, DidFamilyWin answers false.
    UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : Conflict ? Conflict->GetPlayerFamily() : nullptr;
    return DidFamilyWin(Player);
}

bool UPlaygroundBase::GetSharedEffects(TArray<UFightingEffect*>& OutEffects) const
{
    OutEffects = Effects.FilterByPredicate([](const UFightingEffect* Effect) { return Effect && Effect->Role == EPlaygroundRole::Both; });
    return !OutEffects.IsEmpty();
}

bool UPlaygroundBase::GetEffectsForFamily(UFamilyBase* InFamily, TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    const EPlaygroundSlotType Side = Conflict ? Conflict->GetPlaygroundSlotTypeForFamily(InFamily) : EPlaygroundSlotType::Max;
    // Type A is treated as the defending side here.
    GetSideEffects(Side == EPlaygroundSlotType::A, IncludeShared, OutEffects);
    return !OutEffects.IsEmpty();
}

bool UPlaygroundBase::GetPlayerEffects(TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    GetSideEffects(Conflict && Conflict->IsPlayerDefender(), IncludeShared, OutEffects);
    return !OutEffects.IsEmpty();
}

bool UPlaygroundBase::GetEnemyEffects(TArray<UFightingEffect*>& OutEffects, bool IncludeShared) const
{
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    GetSideEffects(!(Conflict && Conflict->IsPlayerDefender()), IncludeShared, OutEffects);
    return !OutEffects.IsEmpty();
}

void UPlaygroundBase::GetSideEffects(bool Defending, bool IncludeShared, TArray<UFightingEffect*>& OutEffects) const
{
    OutEffects = Effects.FilterByPredicate([Defending, IncludeShared](const UFightingEffect* Effect)
                                           { return Effect && IsRoleOnSide(Effect->Role, Defending, IncludeShared); });
}

// Splits the units by the type of the slot they stand on, not by their family. The types holding
// the most slots win: with counts of 4, 4 and 2 for three teams, the first two types win and units
// on the third lose.
void UPlaygroundBase::GetUnitsBySlotType(bool Winning, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    const AConflictResolutionState* Conflict = ConflictResolution.Get();
    if (!Playground || !Conflict)
    {
        return;
    }
    TMap<EPlaygroundSlotType, int32> Counts;
    int32 Most = 0;
    for (const UPlaygroundSlot* Slot : Playground->Slots)
    {
        // Slots of type N are left out of the count, so they can never decide the lead.
        if (Slot && Slot->Type != EPlaygroundSlotType::N)
        {
            Most = FMath::Max(Most, ++Counts.FindOrAdd(Slot->Type));
        }
    }
    TArray<EPlaygroundSlotType> WinningTypes;
    for (const FConflictResolutionTeam& Team : Conflict->Teams)
    {
        const int32* Count = Counts.Find(Team.SlotType);
        // Most may come from a type that belongs to no team; then no team matches it and the
        // result stays empty.
        if (Count && *Count == Most)
        {
            WinningTypes.AddUnique(Team.SlotType);
        }
    }
    // A tie between all teams has neither winners nor losers, so both queries come back empty.
    if (WinningTypes.IsEmpty() || WinningTypes.Num() >= Conflict->Teams.Num())
    {
        return;
    }
    for (const UPlaygroundSlot* Slot : Playground->Slots)
    {
        if (Slot && Slot->Unit.IsValid() && WinningTypes.Contains(Slot->Type) == Winning)
        {
            OutUnits.Add(Slot->Unit.Get());
        }
    }
}

bool UPlaygroundBase::GetWinningUnits(TArray<UUnitBase*>& OutUnits) const
{
    GetUnitsBySlotType(true, OutUnits);
    return !OutUnits.IsEmpty();
}

bool UPlaygroundBase::GetLosingUnits(TArray<UUnitBase*>& OutUnits) const
{
    GetUnitsBySlotType(false, OutUnits);
    return !OutUnits.IsEmpty();
}

// InMax limits by position, not by how many containers have tags: with 2, Tags3 is ignored even if
// Tags1 is empty. OutTags is cleared first and so must not be one of the inputs.
bool UPlaygroundBase::CombineTags(const FGameplayTagContainer& Tags1, const FGameplayTagContainer& Tags2, const FGameplayTagContainer& Tags3,
                                  FGameplayTagContainer& OutTags, int32 InMax)
{
    OutTags.Reset();
    const FGameplayTagContainer* Parts[] = {&Tags1, &Tags2, &Tags3};
    for (int32 Index = 0; Index < 3; ++Index)
    {
        if (!Parts[Index]->IsEmpty() && InMax > Index)
        {
            OutTags.AppendTags(*Parts[Index]);
        }
    }
    return !OutTags.IsEmpty();
}
