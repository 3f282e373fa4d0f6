/*
 * Keeps the team list of a running conflict and answers questions about its families, units and
 * playgrounds. GetOrCreateTeam appends a family to Teams, and the position it gets there becomes
 * its slot type; the first entry is the defender. Score, colour, role and slot type lookups read
 * that list, the family-based ones mostly through FindTeam. The unit queries walk Participants
 * instead, and differ in whether health, social stamina or the humiliated list decides who still
 * counts. Queries that fill an array empty it first and return whether anything was put in.
 */
#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameplayTagsManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

namespace
{
// GetOrCreateTeam turns away a sixth family by returning Max, and adds nothing to Teams.
constexpr int32 MaxTeams = 5;

// A unit stands only while both values are above zero, so 80 health with 0 stamina is not
// standing. The pointer is not checked here, so callers must test it first.
bool IsStanding(const UUnitBase* Unit)
{
    return Unit->Health > 0.f && Unit->SocialStamina > 0.f;
}
} // namespace

// Null is turned away before the search because a team whose family object is gone also yields
// null from Get() and would match. The result points into Teams, so it must not be kept across an
// Add, which can move the elements.
FConflictResolutionTeam* AConflictResolutionState::FindTeam(const UFamilyBase* InFamily)
{
    return InFamily ? Teams.FindByPredicate([InFamily](const FConflictResolutionTeam& Team) { return Team.Family.Get() == InFamily; }) : nullptr;
}

const FConflictResolutionTeam* AConflictResolutionState::FindTeam(const UFamilyBase* InFamily) const
{
    // The other overload only reads Teams, so the cast changes nothing and the search is written
    // once.
    return const_cast<AConflictResolutionState*>(this)->FindTeam(InFamily);
}

// Asking again for a registered family returns its existing slot type and leaves colour and
// NextActionTime alone. A null family gives O without creating a team, so O alone does not prove
// that a team exists.
EPlaygroundSlotType AConflictResolutionState::GetOrCreateTeam(UFamilyBase* InFamily)
{
    if (!InFamily)
    {
        return EPlaygroundSlotType::O;
    }
    if (const FConflictResolutionTeam* Team = FindTeam(InFamily))
    {
        return Team->SlotType;
    }
    if (Teams.Num() >= MaxTeams)
    {
        return EPlaygroundSlotType::Max;
    }
    FConflictResolutionTeam Team;
    Team.Family = InFamily;
    // The slot type is the index the team is about to take: with two teams present, the next one
    // gets value 2. GetTeamColorForType turns it back into an index, so entries of Teams must not
    // be removed or reordered.
    Team.SlotType = static_cast<EPlaygroundSlotType>(Teams.Num());
    if (InFamily->bIsPlayer)
    {
        Team.Color = PlayerColor;
    }
    else
    {
        // The new team is not in the list yet, so the count of earlier non-player teams is its own
        // colour index: with the player and one enemy present, the next enemy takes
        // EnemyColors[1]. A team whose family is gone still counts, which keeps its colour from
        // being handed out twice. Past the end of EnemyColors the team becomes opaque black.
        const int32 Others = Teams.FilterByPredicate([](const FConflictResolutionTeam& Each) { return !Each.Family.IsValid() || !Each.Family->bIsPlayer; }).Num();
        Team.Color = EnemyColors.IsValidIndex(Others) ? EnemyColors[Others] : FLinearColor(0.f, 0.f, 0.f, 1.f);
    }
    InFamily->NextActionTime = 0.f;
    Teams.Add(Team);
    return Team.SlotType;
}

int32 AConflictResolutionState::GetConflictScore(UFamilyBase* InFamily) const
{
    const FConflictResolutionTeam* Team = FindTeam(InFamily);
    return Team ? Team->Score : 0;
}

bool AConflictResolutionState::AddConflictScore(UFamilyBase* InFamily, int32 InScore)
{
    FConflictResolutionTeam* Team = FindTeam(InFamily);
    if (!Team)
    {
        return false;
    }
    Team->Score += InScore;
    return true;
}

// The counts are written by UpdateTeamFocus and share their index with Playgrounds. An unknown
// family, a null or unlisted playground, or a team whose focus has not been worked out yet gives
// 0.
int32 AConflictResolutionState::GetFamilyPlaygroundTargetCount(UFamilyBase* InFamily, UPlaygroundBase* InPlayground) const
{
    const FConflictResolutionTeam* Team = FindTeam(InFamily);
    const int32 Index = InPlayground ? Playgrounds.Find(InPlayground) : INDEX_NONE;
    return Team && Team->PlaygroundTargetUnitCounts.IsValidIndex(Index) ? Team->PlaygroundTargetUnitCounts[Index] : 0;
}

// Families come from the standing participants, not from Teams, in the order their first standing
// unit appears. HumiliatedParticipants is not consulted here.
bool AConflictResolutionState::GetAliveTeamBase(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    for (const UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && IsStanding(Unit) && Unit->GetFamily())
        {
            OutFamilies.AddUnique(Unit->GetFamily());
        }
    }
    return !OutFamilies.IsEmpty();
}

bool AConflictResolutionState::GetTeamsBase(TArray<UFamilyBase*>& OutTeams) const
{
    OutTeams.Reset();
    for (const FConflictResolutionTeam& Team : Teams)
    {
        // A family that no longer exists is added as null, so the output keeps the same indices as
        // Teams and callers must check the entries.
        OutTeams.Add(Team.Family.Get());
    }
    return !OutTeams.IsEmpty();
}

bool AConflictResolutionState::IsDefender(UFamilyBase* InFamily) const
{
    // The validity test stops a null InFamily from matching a first team whose family is gone.
    return !Teams.IsEmpty() && Teams[0].Family.IsValid() && Teams[0].Family.Get() == InFamily;
}

EPlaygroundRole AConflictResolutionState::GetRole(UFamilyBase* InFamily) const
{
    // Whatever is not the first team's family is an attacker, including null and families without
    // a team.
    return IsDefender(InFamily) ? EPlaygroundRole::Defender : EPlaygroundRole::Attacker;
}

UFamilyBase* AConflictResolutionState::GetPlayerFamily() const
{
    // The stored controller is tried first, then the one held by the stored game state, then the
    // one held by the world's game state. Null comes back if none of these leads to a controller.
    const AStrategyPlayerController* Controller = StrategyController.Get();
    if (!Controller)
    {
        const ATessaron_GameState* Campaign = Tessaron_GameState.Get();
        if (!Campaign)
        {
            const UWorld* World = GetWorld();
            Campaign = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
        }
        Controller = Campaign ? Campaign->StrategyPlayerController.Get() : nullptr;
    }
    return Controller ? Controller->GetPlayerFamilyBase() : nullptr;
}

bool AConflictResolutionState::IsPlayerDefender() const
{
    const UFamilyBase* Player = GetPlayerFamily();
    return Player && !Teams.IsEmpty() && Teams[0].Family.Get() == Player;
}

bool AConflictResolutionState::AreEnemiesFamily(UFamilyBase* InAttacker, UFamilyBase* InVictim) const
{
    // A family is never its own enemy, and two null families are equal, so they are not enemies
    // either. A single null counts as an enemy of the other side. Alliances matter only with
    // UseAllies set, and only the attacker is asked.
    return InAttacker != InVictim && !(UseAllies && InAttacker && InAttacker->IsAlly(InVictim));
}

bool AConflictResolutionState::AreEnemies(UUnitBase* InAttacker, UUnitBase* InVictim) const
{
    return AreEnemiesFamily(InAttacker ? InAttacker->GetFamily() : nullptr, InVictim ? InVictim->GetFamily() : nullptr);
}

FLinearColor AConflictResolutionState::GetTeamColor(UFamilyBase* InFamily) const
{
    const FConflictResolutionTeam* Team = FindTeam(InFamily);
    // Zero alpha marks a family without a team, unlike the opaque black of a team that ran out of
    // enemy colours.
    return Team ? Team->Color : FLinearColor(0.f, 0.f, 0.f, 0.f);
}

FLinearColor AConflictResolutionState::GetTeamColorForType(EPlaygroundSlotType InType) const
{
    const int32 Index = static_cast<int32>(InType);
    if (Index < Teams.Num())
    {
        return Teams[Index].Color;
    }
    // Reached only for a slot type no team holds yet. O and N then borrow from the end of the
    // enemy colours: with five entries, O takes index 4 and N index 3. Fewer than three entries
    // leave the result transparent.
    if (EnemyColors.Num() >= 3)
    {
        if (InType == EPlaygroundSlotType::O)
        {
            return EnemyColors.Last();
        }
        if (InType == EPlaygroundSlotType::N)
        {
            return EnemyColors[EnemyColors.Num() - 2];
        }
    }
    return FLinearColor(0.f, 0.f, 0.f, 0.f);
}

EPlaygroundSlotType AConflictResolutionState::GetPlaygroundSlotType(const UUnitBase* InUnit) const
{
    return InUnit ? GetPlaygroundSlotTypeForFamily(InUnit->GetFamily()) : EPlaygroundSlotType::Max;
}

EPlaygroundSlotType AConflictResolutionState::GetPlaygroundSlotTypeForFamily(const UFamilyBase* InFamily) const
{
    const FConflictResolutionTeam* Team = FindTeam(InFamily);
    return Team ? Team->SlotType : EPlaygroundSlotType::Max;
}

EPlaygroundSlotType AConflictResolutionState::GetPlayerSlotType() const
{
    return GetPlaygroundSlotTypeForFamily(GetPlayerFamily());
}

bool AConflictResolutionState::GetAliveParticipants(TArray<UUnitBase*>& OutUnits, bool IncludeObjectives, bool IncludeHumiliated) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        // Only health decides here, so a unit with no social stamina left is still alive unless it
        // is in HumiliatedParticipants and the caller leaves those out.
        if (IsValid(Unit) && Unit->Health > 0.f && (IncludeHumiliated || !HumiliatedParticipants.Contains(Unit)))
        {
            OutUnits.Add(Unit);
        }
    }
    for (UObjectiveBase* Objective : IncludeObjectives ? Objectives : TArray<UObjectiveBase*>())
    {
        if (IsValid(Objective) && Objective->Health > 0.f)
        {
            OutUnits.Add(Objective);
        }
    }
    return !OutUnits.IsEmpty();
}

bool AConflictResolutionState::GetUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        // Without the InFamily test, a null argument would collect the units that have no family.
        if (IsValid(Unit) && InFamily && Unit->GetFamily() == InFamily)
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

bool AConflictResolutionState::GetAliveUnitsForFamilyNew(UFamilyBase* InFamily, TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const
{
    OutAlive.Reset();
    OutDead.Reset();
    TArray<UUnitBase*> Units;
    GetUnitsForFamily(InFamily, Units);
    for (UUnitBase* Unit : Units)
    {
        // The deciding value follows the kind of conflict: a unit with 40 health and 0 stamina is
        // alive in a military conflict and dead in any other.
        const float Value = IsMilitaryConflict() ? Unit->Health : Unit->SocialStamina;
        (Value > 0.f ? OutAlive : OutDead).Add(Unit);
    }
    return !OutAlive.IsEmpty() || !OutDead.IsEmpty();
}

bool AConflictResolutionState::GetPlaygroundDatas(TArray<UPlaygroundData*>& OutDatas) const
{
    OutDatas.Reset();
    for (const UPlaygroundBase* Playground : Playgrounds)
    {
        if (IsValid(Playground))
        {
            OutDatas.Add(Playground->PlaygroundData);
        }
    }
    return !OutDatas.IsEmpty();
}

bool AConflictResolutionState::GetChildTags(FGameplayTag InTag, TArray<FGameplayTag>& OutTags)
{
    FGameplayTagsManager::Get().RequestGameplayTagLeafChildren(InTag).GetGameplayTagArray(OutTags);
    return !OutTags.IsEmpty();
}

int32 AConflictResolutionState::GetMaxSupportedTeams(EPlaygroundType InType, const TArray<FGameplayTagContainer>& InContainer)
{
    TArray<TSoftObjectPtr<UPlaygroundData>> Known;
    UTessaron_AssetManager::GetAllPlaygrounds(Known);
    TArray<UPlaygroundData*> Candidates;
    for (const TSoftObjectPtr<UPlaygroundData>& Playground : Known)
    {
        // Loading is synchronous, so a call can stall while playground assets are read in. Null
        // references stay in the list as nullptr.
        Candidates.Add(Playground.IsNull() ? nullptr : Playground.LoadSynchronous());
    }
    return ConflictParticipants::GetMaxSupportedTeamsFrom(Candidates, InType, InContainer);
}

bool AConflictResolutionState::GetPlayerUnassignedUnits(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        UPlaygroundBase* Playground = nullptr;
        UPlaygroundSlot* Slot = nullptr;
        // A unit counts as assigned only if GetUnitSlot succeeds and also yields a playground. A
        // slot without a playground leaves the unit unassigned.
        if (IsValid(Unit) && Unit->Health > 0.f && Unit->SocialStamina > 0.f && IsPlayerUnit(Unit) && !(GetUnitSlot(Unit, Playground, Slot) && Playground))
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

bool AConflictResolutionState::GetUnassignedUnits(TArray<UUnitBase*>& OutUnits, bool Player) const
{
    return Player ? GetPlayerUnassignedUnits(OutUnits) : GetEnemyUnassignedUnits(OutUnits);
}

bool AConflictResolutionState::GetPlayerUnits(TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const
{
    OutAlive.Reset();
    OutDead.Reset();
    // If no player family can be found, both lists stay empty.
    const UFamilyBase* Player = GetPlayerFamily();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && Player && Unit->GetFamily() == Player)
        {
            (IsStanding(Unit) ? OutAlive : OutDead).Add(Unit);
        }
    }
    if (IsSocialConflict())
    {
        for (UUnitBase* Unit : HumiliatedParticipants)
        {
            if (IsValid(Unit) && Player && Unit->GetFamily() == Player)
            {
                OutDead.Add(Unit);
            }
        }
    }
    return !OutAlive.IsEmpty() || !OutDead.IsEmpty();
}

bool AConflictResolutionState::GetNonPlayerUnits(TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDefeated) const
{
    OutAlive.Reset();
    OutDefeated.Reset();
    // With no player family this is null, and the comparison below then lets through each valid
    // unit that has a family.
    const UFamilyBase* Player = GetPlayerFamily();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && Unit->GetFamily() != Player)
        {
            (IsStanding(Unit) ? OutAlive : OutDefeated).Add(Unit);
        }
    }
    if (IsSocialConflict())
    {
        for (UUnitBase* Unit : HumiliatedParticipants)
        {
            if (IsValid(Unit) && Unit->GetFamily() != Player)
            {
                OutDefeated.Add(Unit);
            }
        }
    }
    return !OutAlive.IsEmpty() || !OutDefeated.IsEmpty();
}

int32 AConflictResolutionState::GetUnitDeadAllies(UUnitBase* InUnit) const
{
    if (!IsValid(InUnit))
    {
        return 0;
    }
    int32 Count = 0;
    for (UUnitBase* Unit : Participants)
    {
        // Being down and being humiliated sit in one condition, so an ally to whom both apply adds
        // 1, not 2.
        if (IsValid(Unit) && Unit != InUnit && Unit->GetFamily() == InUnit->GetFamily() &&
            (!IsStanding(Unit) || HumiliatedParticipants.Contains(Unit)))
        {
            ++Count;
        }
    }
    return Count;
}

// True when the unit is the only one of its family on its playground while another family also
// holds a slot. With the unit, one enemy and an objective in the slots the answer is true; a
// second unit of its own family makes it false. AllowSelfStillMoving drops the demand that the
// unit is already in the Attacking state.
bool AConflictResolutionState::IsUnitSavingAPlayground(UUnitBase* InUnit, bool AllowSelfStillMoving) const
{
    if (!IsValid(InUnit) || (!AllowSelfStillMoving && InUnit->UnitState != EUnitState::Attacking))
    {
        return false;
    }
    const UPlaygroundSlot* Slot = InUnit->NewSlot.Get();
    const UPlaygroundTemplate* Template = Slot ? Slot->GetPlayground() : nullptr;
    if (!Template)
    {
        return false;
    }
    bool OtherFamily = false;
    for (const UPlaygroundSlot* Each : Template->Slots)
    {
        const UUnitBase* Occupant = Each ? Each->Unit.Get() : nullptr;
        // Objectives are skipped whichever family they belong to, so they neither help the unit
        // nor count as opposition.
        if (!Occupant || Occupant == InUnit || Occupant->IsA<UObjectiveBase>())
        {
            continue;
        }
        if (Occupant->GetFamily() == InUnit->GetFamily())
        {
            return false;
        }
        OtherFamily = true;
    }
    return OtherFamily;
}
