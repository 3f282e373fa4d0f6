/*
 * Starts conflicts, settles those nobody answers at the screen, and reports the totals. A conflict
 * with a player unit is pushed as a set-up state; the others, and those that find the player busy
 * with another set-up, go straight to SolveConflictForAI. A waiting set-up can be answered by
 * AnswerConflictSetup, which either simulates it or lets it become a fought battle.
 * PlayHeadlessBattle then watches that battle frame by frame until it ends. ConflictCounters is
 * shared by these steps and read by GetConflictSummary.
 */
#include "Strategy/Tessaron_GameState.h"

#include "Characters/UnitBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictRecord.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/ConflictResolutionSetup.h"
#include "Conflicts/WinningEffect.h"
#include "EENM_Event.h"
#include "Events/Tessaron_EventManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Misc/FatalError.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronLog.h"

namespace
{
// A fought battle with nobody at the screen gets this many frames to end.
constexpr int32 MaxHeadlessBattleFrames = 200000;

// Each unit is dereferenced without a check, so the list must first go through
// RemoveInvalidParticipants.
bool HasPlayerUnit(const TArray<UUnitBase*>& Units)
{
    return Units.ContainsByPredicate([](const UUnitBase* Unit) { return Unit->IsPlayerCharacter(); });
}

// Used for the log only: names joined by commas, "?" for a null family and "nobody" for an empty
// list.
FString FamilyNames(const TArray<UFamilyBase*>& Families)
{
    FString Names;
    for (const UFamilyBase* Family : Families)
    {
        Names += (Names.IsEmpty() ? FString() : FString(", ")) + (Family ? Family->GetName() : FString("?"));
    }
    return Names.IsEmpty() ? FString("nobody") : Names;
}
} // namespace

// Without a game instance to report to, the message still reaches the log.
void ATessaron_GameState::ReportConflictContentError(const FString& Message) const
{
    if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
    {
        Instance->ReportContentError(Message);
    }
    else
    {
        UE_LOG(LogTessaron, Error, "%s", *Message);
    }
}

// Null has two meanings, told apart by OutAlreadyActive: true means that the player is busy with
// another set-up and the caller may simulate, false means that the state could not be pushed.
AConflictResolutionSetup* ATessaron_GameState::PushConflictSetup(TSoftClassPtr<AStateBase> InSetupState, bool& OutAlreadyActive)
{
    // A class that is no set-up state is refused before anything is pushed.
    UClass* Class = InSetupState.IsNull() ? nullptr : InSetupState.LoadSynchronous();
    OutAlreadyActive = false;
    if (!Class || !Class->IsChildOf(AConflictResolutionSetup::StaticClass()))
    {
        return nullptr;
    }
    AConflictResolutionSetup* Active = Cast<AConflictResolutionSetup>(GetState(InSetupState));
    // A state that exists but has not been set up yet does not count as busy, and the push goes
    // ahead.
    OutAlreadyActive = Active && Active->HasBeenSetup;
    if (OutAlreadyActive)
    {
        return nullptr;
    }
    return Cast<AConflictResolutionSetup>(SetTessaronState(InSetupState, false));
}

// Takes one of three ways: the player's set-up screen, a simulation, or an error with no conflict
// at all. Only a set-up already in progress turns a player's conflict into a simulation; a failed
// push ends it.
void ATessaron_GameState::StartMilitaryConflict(TSoftClassPtr<AStateBase> InConflictState, const TArray<UUnitBase*>& InParticipants,
                                                FVector InPosition, const TArray<FGameplayTagContainer>& InTags, UObject* InCallbackObject)
{
    FString Error;
    // Checked before anything is counted or pushed, so a refused conflict leaves no trace but the
    // report.
    if (!GetSimulationStateData(Error))
    {
        ReportConflictContentError(Error);
        return;
    }
    TArray<UUnitBase*> Participants = InParticipants;
    ConflictParticipants::RemoveInvalidParticipants(Participants);
    TArray<UWinningEffect*> Effects;
    if (HasPlayerUnit(Participants))
    {
        bool AlreadyActive = false;
        if (AConflictResolutionSetup* Setup = PushConflictSetup(InConflictState, AlreadyActive))
        {
            ++ConflictCounters.MilitaryPlayer;
            Setup->StartSetup(EPlaygroundType::Military, Participants, InPosition, InTags, {}, {}, false, InCallbackObject);
            return;
        }
        if (!AlreadyActive)
        {
            ReportConflictContentError("Failed to trigger military conflict for player!");
            return;
        }
        // The player is setting up another conflict; this one cannot wait on the same screen.
        UE_LOG(LogTessaron, Warning, "A military conflict began while the player set up another; it is simulated");
        if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning, "A military conflict began while the player set up another");
        }
    }
    // Counts conflicts without a player unit as well as the player's own that could not get the
    // screen.
    ++ConflictCounters.MilitarySimulated;
    SolveConflictForAI(EPlaygroundType::Military, Participants, InPosition, InTags, false, true, InCallbackObject, {}, Effects, {});
}

// Follows the same three ways as StartMilitaryConflict, but needs tags, and a simulated conflict
// first has its companions chosen here. On the player's way the wanted numbers and tags are handed
// to the set-up instead.
void ATessaron_GameState::StartSocialConflict(TSoftClassPtr<AStateBase> InSetupState, const TArray<UUnitBase*>& InParticipants,
                                              FVector InPosition, const TArray<FGameplayTagContainer>& InTags,
                                              const TArray<int32>& InNumCompanions, const FGameplayTagContainer& InCompanionTags,
                                              bool InUseAllies, UObject* InCallbackObject)
{
    if (InTags.IsEmpty())
    {
        ReportConflictContentError(FString::Printf("No tags to trigger social conflict!\n\n%s", *FFatalError::GetCallstack()));
        return;
    }
    FString Error;
    if (!GetSimulationStateData(Error))
    {
        ReportConflictContentError(Error);
        return;
    }
    TArray<UUnitBase*> Participants = InParticipants;
    ConflictParticipants::RemoveInvalidParticipants(Participants);
    if (HasPlayerUnit(Participants))
    {
        bool AlreadyActive = false;
        if (AConflictResolutionSetup* Setup = PushConflictSetup(InSetupState, AlreadyActive))
        {
            ++ConflictCounters.SocialPlayer;
            Setup->StartSetup(EPlaygroundType::Social, Participants, InPosition, InTags, InNumCompanions, InCompanionTags, InUseAllies,
                              InCallbackObject);
            return;
        }
        if (!AlreadyActive)
        {
            const ATessaron_EventManager* Events = EventManager.Get();
            const UEENM_Event* First = Events && !Events->ActiveEvents.IsEmpty() ? Events->ActiveEvents[0].Event : nullptr;
            ReportConflictContentError(FString::Printf("Failed to trigger social conflict for player! Setup state: \"%s\" with event \"%s\" Status: %s",
                                                       *InSetupState.ToString(), First ? *First->GetName() : "NULL",
                                                       GetState(InSetupState) ? "Already active" : "Unknown"));
            return;
        }
        UE_LOG(LogTessaron, Warning, "A social conflict began while the player set up another; it is simulated");
        if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
        {
            Instance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning, "A social conflict began while the player set up another");
        }
    }
    // Taken before companions join Participants, so the indices keep matching InNumCompanions
    // while the list grows.
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    const ConflictParticipants::FCompanionContext Context{CastrelGameInstance.Get(), StrategyPlayerController.Get(), this, InCompanionTags};
    for (int32 Index = 0; Index < Families.Num(); ++Index)
    {
        // The numbers are matched to the families by position, and a missing one counts as 0. With
        // two families and {2}, the first wants two companions and the second none.
        const int32 Wanted = InNumCompanions.IsValidIndex(Index) ? InNumCompanions[Index] : 0;
        ConflictParticipants::SelectCompanionsForFamily(Context, Families[Index], Wanted, Participants);
    }
    ++ConflictCounters.SocialSimulated;
    TArray<UWinningEffect*> Effects;
    SolveConflictForAI(EPlaygroundType::Social, Participants, InPosition, InTags, false, true, InCallbackObject, {}, Effects, {});
}

// Settles the set-up that is waiting for the player without any input. False means that there was
// none to answer: no such state, not yet set up, or already resolved.
bool ATessaron_GameState::AnswerConflictSetup()
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const UStateData* Data = Controller ? Controller->ConflictResolutionSetupData : nullptr;
    AConflictResolutionSetup* Setup = Data ? Cast<AConflictResolutionSetup>(GetState(Data->StateClass)) : nullptr;
    if (!Setup || !Setup->HasBeenSetup || Setup->WasResolved)
    {
        return false;
    }
    // The player's side is answered by the rules an AI family's conflict follows.
    if (Setup->Type == EPlaygroundType::Social)
    {
        const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Setup->Participants);
        // Goes through all families although only the player's are handled, because Index has to
        // be the family's place in the full list.
        for (int32 Index = 0; Index < Families.Num(); ++Index)
        {
            if (Families[Index]->IsPlayer())
            {
                Setup->SelectCompanionsForFamily(Families[Index], Index);
            }
        }
    }
    ++ConflictCounters.PlayerAnswered;
    // With a battle tree to play the player's side, the set-up is left as the player leaves it,
    // which starts the fought battle.
    const UStateData* BattleData = Controller->ConflictResolutionData;
    UClass* BattleClass = BattleData ? BattleData->StateClass.LoadSynchronous() : nullptr;
    // The tree is read from the class's default object, so the choice is made before any battle
    // state exists.
    const auto* BattleDefaults = BattleClass ? Cast<AConflictResolutionState>(BattleClass->GetDefaultObject()) : nullptr;
    if (BattleDefaults && BattleDefaults->AITree)
    {
        RemoveState(Setup);
        // Looked up only after the set-up is removed, since the battle does not exist before. If
        // none is running then, the set-up still counts as answered, but no fought battle is
        // counted.
        if (auto* Battle = Cast<AConflictResolutionState>(GetState(BattleData->StateClass)); Battle && Battle->IsInConflictResolution())
        {
            Battle->PlayerSideByTree = true;
            // Each battle gets the full frame allowance, whatever an earlier one used up.
            HeadlessBattleFrames = 0;
            ++ConflictCounters.FoughtBattles;
        }
        return true;
    }
    SolveConflictForAI(Setup->Type, Setup->Participants, Setup->Position, Setup->PlaygroundTags, false, true, Setup->CallbackObject,
                       Setup->PossiblePlaygrounds, Setup->WinningEffects, {});
    // Set before the state is removed, so that it leaves as a settled conflict; the branch above
    // leaves it unset because the battle is still to be fought. The solver reads the set-up's
    // data, so removal comes last.
    Setup->WasResolved = true;
    RemoveState(Setup);
    return true;
}

// Meant to be called once per frame, as each call during a fight uses up one frame of the limit.
// False is returned only when the limit is passed, and only then is OutMessage written. No battle
// at all is also a success, with OutFighting false.
bool ATessaron_GameState::PlayHeadlessBattle(bool& OutFighting, FString& OutMessage)
{
    OutFighting = false;
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const UStateData* Data = Controller ? Controller->ConflictResolutionData : nullptr;
    auto* Battle = Data ? Cast<AConflictResolutionState>(GetState(Data->StateClass)) : nullptr;
    if (!Battle || !Battle->IsInConflictResolution())
    {
        return true;
    }
    // A battle restored from a save has nobody at the screen either, so nobody lifts the pause
    // it was restored in: left paused, it would hold the clock for good.
    Battle->PlayerSideByTree = true;
    if (Battle->IsPaused())
    {
        Battle->TogglePause();
    }
    if (!Battle->IsInVictoryState() && !Battle->IsInGameOverState())
    {
        OutFighting = true;
        // The count is raised before the test, so 200000 calls are accepted and the next one
        // fails.
        if (++HeadlessBattleFrames > MaxHeadlessBattleFrames)
        {
            OutMessage = FString::Printf("a fought battle did not end within %d frames", MaxHeadlessBattleFrames);
            return false;
        }
        return true;
    }
    // The result and the battle's own tallies are read while the state still exists; RemoveState
    // comes after the last use of Battle.
    TArray<UFamilyBase*> Winners;
    TArray<UFamilyBase*> Losers;
    Battle->GetWinnersAndLosers(Winners, Losers);
    ++ConflictCounters.FoughtBattlesEnded;
    // A battle may also end in the game over state, which counts as ended but not as won.
    ConflictCounters.FoughtBattlesWon += Battle->IsInVictoryState() ? 1 : 0;
    ConflictCounters.FoughtTreeActions += Battle->TreeActionsPerformed;
    ConflictCounters.FoughtHits += Battle->HitsStruck;
    UE_LOG(LogTessaron, Log, "Fought battle ended: %s won against %s; %d tree actions, %d hits", *FamilyNames(Winners), *FamilyNames(Losers),
           Battle->TreeActionsPerformed, Battle->HitsStruck);
    HeadlessBattleFrames = 0;
    RemoveState(Battle);
    return true;
}

// Appends to OutLines without clearing it. The first lines come from ConflictCounters, the later
// ones are worked out from ConflictRecords, so the two sets of figures can be compared.
void ATessaron_GameState::GetConflictSummary(TArray<FString>& OutLines) const
{
    const FConflictCounters& Counts = ConflictCounters;
    OutLines.Add(FString::Printf("military conflicts: %d simulated, %d set up by the player", Counts.MilitarySimulated, Counts.MilitaryPlayer));
    OutLines.Add(FString::Printf("social conflicts: %d simulated, %d set up by the player", Counts.SocialSimulated, Counts.SocialPlayer));
    OutLines.Add(FString::Printf("conflict set-ups answered: %d", Counts.PlayerAnswered));
    OutLines.Add(FString::Printf("fought battles: %d", Counts.FoughtBattles));
    OutLines.Add(FString::Printf("fought battles ended: %d", Counts.FoughtBattlesEnded));
    OutLines.Add(FString::Printf("fought battles won by the player: %d", Counts.FoughtBattlesWon));
    OutLines.Add(FString::Printf("battle tree actions in fought battles: %d", Counts.FoughtTreeActions));
    OutLines.Add(FString::Printf("hits in fought battles: %d", Counts.FoughtHits));
    OutLines.Add(FString::Printf("conflicts with nothing to fight: %d", Counts.Undecided));
    OutLines.Add(FString::Printf("playgrounds won: %d", Counts.PlaygroundsWon));
    OutLines.Add(FString::Printf("conflict wounds: %d", Counts.Wounds));
    OutLines.Add(FString::Printf("conflict deaths: %d", Counts.Deaths));
    OutLines.Add(FString::Printf("armies defeated in conflicts: %d", Counts.ArmiesDefeated));
    OutLines.Add(FString::Printf("debts cancelled by conflicts: %d", Counts.DebtsCancelled));
    OutLines.Add(FString::Printf("winning effects raised: %d", Counts.EffectsRaised));
    // From the saved records: by kind and road, and the playgrounds they saw won.
    int32 Closed = 0;
    int32 Won = 0;
    // The first index is 0 for military and 1 for social, the second 0 for simulated and 1 for the
    // player's road. A social conflict set up by the player therefore lands in [1][1].
    int32 ByKindAndRoad[2][2] = {};
    for (const UConflictRecord* Record : ConflictRecords)
    {
        if (IsValid(Record))
        {
            Closed += Record->bCompleted ? 1 : 0;
            Won += Record->PlaygroundWinners.Num();
            ++ByKindAndRoad[Record->Type == EPlaygroundType::Social ? 1 : 0][Record->bPlayerRoad ? 1 : 0];
        }
    }
    // The total is the length of the array and includes invalid entries, which the loop above
    // leaves out of the other figures.
    OutLines.Add(FString::Printf("conflict records: %d, %d closed", ConflictRecords.Num(), Closed));
    OutLines.Add(FString::Printf("recorded military conflicts: %d simulated, %d set up by the player", ByKindAndRoad[0][0], ByKindAndRoad[0][1]));
    OutLines.Add(FString::Printf("recorded social conflicts: %d simulated, %d set up by the player", ByKindAndRoad[1][0], ByKindAndRoad[1][1]));
    OutLines.Add(FString::Printf("recorded playground winners: %d", Won));
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const UStateData* Data = Controller ? Controller->ConflictResolutionSetupData : nullptr;
    // Not a tally: 1 if a set-up state exists at this moment, otherwise 0.
    OutLines.Add(FString::Printf("conflict set-ups waiting: %d", Data && GetState(Data->StateClass) ? 1 : 0));
}
