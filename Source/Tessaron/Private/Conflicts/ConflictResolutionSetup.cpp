/*
 * Prepares a conflict and hands it over. StartSetup stores the request, picks playgrounds and
 * fills in military units or the companions of non-player families; the player's selection can
 * then change through the Select methods. Deactivate passes the outcome to
 * AConflictResolutionState unless WasResolved is set. Most queries read Participants, while
 * SelectedParticipants holds the units chosen for a military conflict. The order of Participants
 * carries meaning: its first family is the defender, the others attack, and NumCompanions is
 * indexed in the same family order.
 */
#include "Conflicts/ConflictResolutionSetup.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/WinningEffect.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

// Prefers the stored controller, then asks the stored game state, then the one of the world. The
// result can be null, so callers check it.
AStrategyPlayerController* AConflictResolutionSetup::GetController() const
{
    if (AStrategyPlayerController* Controller = StrategyController.Get())
    {
        return Controller;
    }
    const ATessaron_GameState* State = Tessaron_GameState.Get();
    if (!State)
    {
        const UWorld* World = GetWorld();
        State = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
    }
    return State ? State->StrategyPlayerController.Get() : nullptr;
}

UTessaron_GameInstance* AConflictResolutionSetup::GetTessaronGameInstance() const
{
    const UWorld* World = GetWorld();
    return World ? Cast<UTessaron_GameInstance>(World->GetGameInstance()) : nullptr;
}

// The order of InParticipants decides who defends, and the entries of InNumCompanions have to
// follow the order in which the families first appear there.
void AConflictResolutionSetup::StartSetup(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                                          const TArray<FGameplayTagContainer>& InTags, const TArray<int32>& InNumCompanions,
                                          const FGameplayTagContainer& InCompanionTags, bool InUseAllies, UObject* InCallbackObject)
{
    UseAllies = InUseAllies;
    Type = InType;
    Participants = InParticipants;
    Position = InPosition;
    PlaygroundTags = InTags;
    NumCompanions = InNumCompanions;
    CompanionTags = InCompanionTags;
    CallbackObject = InCallbackObject;

    // Counted before unfit companions are removed below, so a family present only through such
    // companions still counts for the choice of playground.
    const int32 FamilyCount = ConflictParticipants::GetInvolvedFamilies(Participants).Num();
    ATessaron_GameState* State = Tessaron_GameState.Get();
    if (!State)
    {
        const UWorld* World = GetWorld();
        State = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
    }
    for (const FGameplayTagContainer& Tags : PlaygroundTags)
    {
        // The playgrounds found so far go along with each request and grow with every hit. Tags
        // without a match add nothing, so the list can end up shorter than PlaygroundTags.
        if (UPlaygroundData* Playground = ATessaron_GameState::SelectPlaygroundForTag(Type, Tags, FamilyCount, PossiblePlaygrounds))
        {
            PossiblePlaygrounds.Add(Playground);
        }
    }
    for (int32 Index = Participants.Num() - 1; Index >= 0; --Index)
    {
        const UCompanionBase* Companion = Cast<UCompanionBase>(Participants[Index]);
        // Companions that do not fit CompanionTags are dropped; with empty tags that means all of
        // them. Other kinds of units stay.
        if (Companion && !IsValidCompanion(Companion->CompanionData))
        {
            Participants.RemoveAt(Index);
        }
    }

    // Taken once, after the removal, so that indices into NumCompanions stay fixed while the
    // selection below adds and removes companions in Participants.
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    if (Type == EPlaygroundType::Military)
    {
        AStrategyPlayerController* Controller = GetController();
        UTessaron_GameInstance* Instance = GetTessaronGameInstance();
        UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
        // With the cheat menu on, the player gets one unit of every loaded military kind on top of
        // the given participants.
        if (Controller && Controller->ShowCheatMenu && Instance && Player)
        {
            TArray<UMilitaryUnitData*> Kinds;
            UTessaron_AssetManager::GetAllLoadedMilitaryUnits(Kinds);
            for (UMilitaryUnitData* Kind : Kinds)
            {
                if (UMilitaryUnitBase* Unit = Instance->CreateMilitaryUnit(Kind, Player))
                {
                    Participants.Add(Unit);
                }
            }
        }
        SelectedParticipants.Reset();
        // The families are gathered anew because the units just added may have brought in the
        // player's family, which the earlier list would miss.
        for (UFamilyBase* Family : ConflictParticipants::GetInvolvedFamilies(Participants))
        {
            AutoSelectMilitaryUnitsForFamily(Family);
        }
    }
    else
    {
        for (int32 Index = 0; Index < Families.Num(); ++Index)
        {
            // The player chooses companions through SelectCompanion, so only the other families
            // are filled automatically.
            if (!Families[Index]->IsPlayer())
            {
                SelectCompanionsForFamily(Families[Index], Index);
            }
        }
    }
    HasBeenSetup = true;
}

// Replaces the family's earlier picks with up to MaxMilitaryUnits units, leaving other families'
// picks alone. Characters come first, then higher health; on a tie the earlier participant wins.
void AConflictResolutionSetup::AutoSelectMilitaryUnitsForFamily(UFamilyBase* Family)
{
    TArray<UUnitBase*> Candidates;
    GetUnitsForFamily(Family, Candidates);
    for (UUnitBase* Unit : Candidates)
    {
        SelectedParticipants.Remove(Unit);
    }
    for (int32 Picked = 0; Picked < MaxMilitaryUnits && !Candidates.IsEmpty(); ++Picked)
    {
        int32 Best = INDEX_NONE;
        float BestHealth = 0.f;
        bool BestIsCharacter = false;
        for (int32 Index = 0; Index < Candidates.Num(); ++Index)
        {
            const bool IsCharacter = Candidates[Index]->IsA<UCharacterBase>();
            const float Health = Candidates[Index]->GetPlaygroundStartingHealth();
            // Characters may be picked without health, other units may not.
            if (!IsCharacter && Health <= 0.f)
            {
                continue;
            }
            // With characters at health 0 and 50 and other units at 80 and 0, the picks are the
            // character with 50, the character with 0, then the unit with 80. The last unit never
            // qualifies.
            if (Best == INDEX_NONE || (IsCharacter && !BestIsCharacter) || (IsCharacter == BestIsCharacter && Health > BestHealth))
            {
                Best = Index;
                BestHealth = Health;
                BestIsCharacter = IsCharacter;
            }
        }
        // Reached when units are left but none qualifies. Running out of candidates ends the loop
        // without an error report.
        if (Best == INDEX_NONE)
        {
            // Content can make a unit without health; the rest simply stay unpicked.
            if (UTessaron_GameInstance* Instance = GetTessaronGameInstance())
            {
                Instance->ReportContentError(FString::Printf("No unit! %s has no unit with health to pick", *Family->GetName()));
            }
            break;
        }
        SelectedParticipants.Add(Candidates[Best]);
        Candidates.RemoveAt(Best);
    }
}

// Leaving this state is what starts the conflict. If the controller, its conflict data or the game
// state is missing, or the switch of state fails, no conflict is started.
void AConflictResolutionSetup::Deactivate()
{
    ATessaron_StateBase::Deactivate();
    if (WasResolved)
    {
        return;
    }
    AStrategyPlayerController* Controller = GetController();
    ATessaron_GameState* State = Tessaron_GameState.Get();
    if (!Controller || !Controller->ConflictResolutionData || !State)
    {
        return;
    }
    const TSoftClassPtr<AStateBase> StateClass = Controller->ConflictResolutionData->StateClass;
    if (!State->SetCurrentState(StateClass, false))
    {
        return;
    }
    // Fetched only after the switch has succeeded, and cast because StartConflict belongs to this
    // particular state class.
    AConflictResolutionState* Conflict = Cast<AConflictResolutionState>(State->GetState(StateClass));
    if (!Conflict)
    {
        return;
    }
    // A military conflict gets only the selected units, any other type gets all participants. The
    // playground list is passed as a copy, so this actor keeps its own.
    Conflict->StartConflict(Type, Type == EPlaygroundType::Military ? SelectedParticipants : Participants, Position, PlaygroundTags, UseAllies,
                            CallbackObject, TArray<UPlaygroundData*>(PossiblePlaygrounds));
}

// For military conflicts this is the number of player units available, not the number selected.
// Otherwise it is the player's entry in NumCompanions.
int32 AConflictResolutionSetup::GetMaxPlayerUnits() const
{
    if (Type == EPlaygroundType::Military)
    {
        TArray<UUnitBase*> Units;
        return GetPlayerParticipants(Units);
    }
    const int32 Index = GetPlayerFamilyIndex();
    // A family beyond the list brings no companions.
    return NumCompanions.IsValidIndex(Index) ? NumCompanions[Index] : 0;
}

int32 AConflictResolutionSetup::GetNumSelectedCompanionsForFamily(UFamilyBase* InFamily) const
{
    return ConflictParticipants::CountCompanions(Participants, InFamily);
}

int32 AConflictResolutionSetup::GetNumSelectedCompanions() const
{
    const AStrategyPlayerController* Controller = GetController();
    return Controller ? GetNumSelectedCompanionsForFamily(Controller->GetPlayerFamilyBase()) : 0;
}

bool AConflictResolutionSetup::HasCompanionSelectedForFamily(UFamilyBase* InFamily, UCompanionData* InCompanion) const
{
    // The null check matters: CountCompanions takes null data as any kind, so a missing companion
    // would otherwise count as selected.
    return InCompanion && ConflictParticipants::CountCompanions(Participants, InFamily, InCompanion) > 0;
}

bool AConflictResolutionSetup::HasCompanionSelected(UCompanionData* InCompanion) const
{
    const AStrategyPlayerController* Controller = GetController();
    return Controller && HasCompanionSelectedForFamily(Controller->GetPlayerFamilyBase(), InCompanion);
}

bool AConflictResolutionSetup::IsValidCompanion(UCompanionData* InCompanion) const
{
    return ConflictParticipants::IsValidCompanion(InCompanion, CompanionTags);
}

// Without a game state an emperor gets an empty list, and the result is false.
bool AConflictResolutionSetup::GetUnlockedCompanionsForFamily(UFamilyBase* InFamily, TArray<UCompanionData*>& OutCompanions) const
{
    ConflictParticipants::FCompanionContext Context{GetTessaronGameInstance(), GetController(), Tessaron_GameState.Get(), CompanionTags};
    return ConflictParticipants::GetUnlockedCompanions(Context, InFamily, OutCompanions);
}

// As in the shared helper, true reports a removal; adding gives false even when it worked.
bool AConflictResolutionSetup::SelectCompanionForFamily(UFamilyBase* InFamily, UCompanionData* InCompanion, bool Select)
{
    ConflictParticipants::FCompanionContext Context{GetTessaronGameInstance(), GetController(), Tessaron_GameState.Get(), CompanionTags};
    return ConflictParticipants::SelectCompanion(Context, InFamily, InCompanion, Select, Participants);
}

bool AConflictResolutionSetup::SelectCompanion(UCompanionData* InCompanion, bool Select)
{
    const AStrategyPlayerController* Controller = GetController();
    return Controller && SelectCompanionForFamily(Controller->GetPlayerFamilyBase(), InCompanion, Select);
}

bool AConflictResolutionSetup::SelectCompanionsForFamily(UFamilyBase* InFamily, int32 FamilyIndex)
{
    ConflictParticipants::FCompanionContext Context{GetTessaronGameInstance(), GetController(), Tessaron_GameState.Get(), CompanionTags};
    // A family beyond the list has a target of 0, so companions it already has are taken out as
    // far as they belong to its pool.
    const int32 Wanted = NumCompanions.IsValidIndex(FamilyIndex) ? NumCompanions[FamilyIndex] : 0;
    return ConflictParticipants::SelectCompanionsForFamily(Context, InFamily, Wanted, Participants);
}

// The unit limit and repeated entries are left to the caller; IsUnitSelected tells whether a unit
// is already in.
void AConflictResolutionSetup::SelectMilitaryUnit(UUnitBase* InUnit, bool Select)
{
    if (Select)
    {
        SelectedParticipants.Add(InUnit);
    }
    else
    {
        SelectedParticipants.Remove(InUnit);
    }
}

// The defender is the family of the first participant that has a valid one. It is worked out on
// each call, so it follows changes to Participants.
UFamilyBase* AConflictResolutionSetup::GetDefendingFamily() const
{
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    return Families.IsEmpty() ? nullptr : Families[0];
}

bool AConflictResolutionSetup::GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies = ConflictParticipants::GetInvolvedFamilies(Participants);
    return !OutFamilies.IsEmpty();
}

bool AConflictResolutionSetup::GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const
{
    Defenders.Reset();
    if (UFamilyBase* Defender = GetDefendingFamily())
    {
        Defenders.Add(Defender);
    }
    return !Defenders.IsEmpty();
}

bool AConflictResolutionSetup::GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const
{
    GetInvolvedFamilies(Attackers);
    if (!Attackers.IsEmpty())
    {
        // Index 0 is the defender, so everyone after it attacks.
        Attackers.RemoveAt(0);
    }
    return !Attackers.IsEmpty();
}

void AConflictResolutionSetup::GetCharactersBySide(TArray<UCharacterBase*>& OutCharacters, bool Defenders) const
{
    OutCharacters.Reset();
    const UFamilyBase* Defender = GetDefendingFamily();
    for (UUnitBase* Unit : Participants)
    {
        UCharacterBase* Character = IsValid(Unit) ? Cast<UCharacterBase>(Unit) : nullptr;
        // Comparing the two flags serves both sides with one test: with Defenders false, a
        // character passes when its family is not the defender.
        if (Character && (Character->GetFamily() == Defender) == Defenders)
        {
            OutCharacters.Add(Character);
        }
    }
}

bool AConflictResolutionSetup::GetDefenderCharacters(TArray<UCharacterBase*>& DefenderCharacters) const
{
    GetCharactersBySide(DefenderCharacters, true);
    return !DefenderCharacters.IsEmpty();
}

bool AConflictResolutionSetup::GetAttackerCharacters(TArray<UCharacterBase*>& AttackerCharacters) const
{
    GetCharactersBySide(AttackerCharacters, false);
    return !AttackerCharacters.IsEmpty();
}

// Enemy means any family that is not the player's, whichever side it is on. With several families,
// one attacking alongside the player is listed too.
bool AConflictResolutionSetup::GetEnemyFamilies(TArray<UFamilyBase*>& OutFamilies) const
{
    GetInvolvedFamilies(OutFamilies);
    OutFamilies.RemoveAll([](const UFamilyBase* Family) { return Family->IsPlayer(); });
    return !OutFamilies.IsEmpty();
}

// Decided per unit through IsPlayerCharacter, not through the family as in GetEnemyFamilies.
bool AConflictResolutionSetup::GetEnemyUnits(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && !Unit->IsPlayerCharacter())
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

// Units keep the order of Participants, which settles ties in AutoSelectMilitaryUnitsForFamily. A
// null family matches nothing, not even units without one.
bool AConflictResolutionSetup::GetUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && InFamily && Unit->GetFamily() == InFamily)
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

// The result says whether the family has any unit at all, so it is true even if every one of them
// is dead.
bool AConflictResolutionSetup::GetAliveUnitsForFamily(UFamilyBase* InFamily, TArray<UUnitBase*>& OutAlive, TArray<UUnitBase*>& OutDead) const
{
    OutAlive.Reset();
    OutDead.Reset();
    if (!InFamily)
    {
        return false;
    }
    TArray<UUnitBase*> Units;
    GetUnitsForFamily(InFamily, Units);
    for (UUnitBase* Unit : Units)
    {
        // Military conflicts go by health, others by social stamina. A unit with health 0 and
        // stamina 5 is dead in the first case and alive in the second; exactly 0 counts as dead.
        const float Value = Type == EPlaygroundType::Military ? Unit->Health : Unit->SocialStamina;
        (Value > 0.f ? OutAlive : OutDead).Add(Unit);
    }
    return !OutAlive.IsEmpty() || !OutDead.IsEmpty();
}

// Gives 0 as well when no player family takes part, so 0 alone does not make the player the
// defender; IsPlayerDefender checks that.
int32 AConflictResolutionSetup::GetPlayerFamilyIndex() const
{
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    const int32 Index = Families.IndexOfByPredicate([](const UFamilyBase* Family) { return Family->IsPlayer(); });
    return Index == INDEX_NONE ? 0 : Index;
}

int32 AConflictResolutionSetup::GetPlayerParticipants(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : Participants)
    {
        if (IsValid(Unit) && Unit->IsPlayerCharacter())
        {
            OutUnits.Add(Unit);
        }
    }
    return OutUnits.Num();
}

// Reads the selection, whereas GetPlayerParticipants reads everyone available.
int32 AConflictResolutionSetup::GetPlayerSelectedParticipants(TArray<UUnitBase*>& OutUnits) const
{
    OutUnits.Reset();
    for (UUnitBase* Unit : SelectedParticipants)
    {
        if (IsValid(Unit) && Unit->IsPlayerCharacter())
        {
            OutUnits.Add(Unit);
        }
    }
    return OutUnits.Num();
}

bool AConflictResolutionSetup::IsPlayerDefender() const
{
    const UFamilyBase* Defender = GetDefendingFamily();
    return Defender && Defender->IsPlayer();
}

bool AConflictResolutionSetup::IsUnitSelected(UUnitBase* InUnit) const
{
    return InUnit && SelectedParticipants.Contains(InUnit);
}

// The first effect recorded for the playground decides, and later ones for the same playground are
// not read. Without such an effect the answer is false.
bool AConflictResolutionSetup::DidFamilyWinPlayground(UFamilyBase* InFamily, UPlaygroundData* InData,
                                                      const TArray<UWinningEffect*>& InWinningEffects) const
{
    if (!InFamily || !InData)
    {
        return false;
    }
    for (const UWinningEffect* Effect : InWinningEffects)
    {
        if (Effect && Effect->PlaygroundData == InData)
        {
            return Effect->IsFamilyAWinner(InFamily->FamilyData);
        }
    }
    return false;
}
