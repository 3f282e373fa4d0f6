/*
 * Decides a conflict by simulation and writes the result back to units, families and armies, or
 * repeats the simulation to estimate win chances. Both entry points filter the participants, build
 * one weight row per family and hand families, units and weights to FConflictSimulation.
 * SolveConflictForAI settles a debt before the run, then passes the result to
 * ApplySimulatedOutcome and notifies the callback object; PredictWinsPlaygrounds turns winner
 * counts into percentages. Results are matched by index, so the unit, family and playground lists
 * must keep their order from the simulation input until the outcome is applied.
 */
#include "Strategy/Tessaron_GameState.h"

#include "Characters/CharacterBase.h"
#include "Characters/CompanionBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictResolutionSetup.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/ConflictSimulation.h"
#include "Conflicts/PlaygroundData.h"
#include "Conflicts/WinningEffect.h"
#include "EENM_TargetInterface.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Misc/FatalError.h"
#include "Prompts/NotificationsSystem.h"
#include "StateData.h"
#include "Strategy/StrategyPlayerController.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Grants every skill of the map to the unit when it is a character.
void GiveConflictSkillXP(UUnitBase* Unit, const TMap<USkillData*, int32>& Experience)
{
    UCharacterBase* Character = Cast<UCharacterBase>(Unit);
    if (!Character)
    {
        return;
    }
    for (const TPair<USkillData*, int32>& Entry : Experience)
    {
        Character->GainXP(Entry.Key, Entry.Value);
    }
}

// True for the player family itself or one the player counts as an ally, either through IsAlly or
// through a live entry in its Alliances list. Both checks ask the player's side, never the other
// family. The const_cast is needed because IsAlly takes a non-const pointer. Null on either side
// gives false.
bool IsPlayerSide(const UFamilyBase* Family, UFamilyBase* Player)
{
    return Family && Player && (Family == Player || Player->IsAlly(const_cast<UFamilyBase*>(Family)) ||
                                Player->Alliances.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Ally) { return Ally.Get() == Family; }));
}

// Directional: it asks Family's own ally check and Alliances list, not those of Other. Stale weak
// entries resolve to null and cannot match, since Other is known to be set by then.
bool IsAllyOf(UFamilyBase* Family, const UFamilyBase* Other)
{
    return Family && Other &&
           (Family->IsAlly(const_cast<UFamilyBase*>(Other)) ||
            Family->Alliances.ContainsByPredicate([Other](const TWeakObjectPtr<UFamilyBase>& Ally) { return Ally.Get() == Other; }));
}
} // namespace

// Returns the class default object of the configured state class, so its experience maps and focus
// rules can be read without spawning the actor. The class is loaded synchronously and may block. A
// missing controller, data asset or class, or a class of another type, gives null and fills
// OutError.
const AConflictResolutionState* ATessaron_GameState::GetSimulationStateData(FString& OutError) const
{
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const UStateData* Data = Controller ? Controller->ConflictResolutionData : nullptr;
    UClass* Class = Data && !Data->StateClass.IsNull() ? Data->StateClass.LoadSynchronous() : nullptr;
    const AConflictResolutionState* Defaults = Class ? Cast<AConflictResolutionState>(Class->GetDefaultObject()) : nullptr;
    if (!Defaults)
    {
        OutError = "Failed to load conflict resolution state data!";
    }
    return Defaults;
}

// Checks both state classes up front. The first check writes its own message to OutError, so the
// early return leaves it as it is. The setup class is tested with IsChildOf because no default
// object of it is needed here.
bool ATessaron_GameState::ValidateConflictStateData(FString& OutError) const
{
    if (!GetSimulationStateData(OutError))
    {
        return false;
    }
    const AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    const UStateData* Setup = Controller ? Controller->ConflictResolutionSetupData : nullptr;
    UClass* Class = Setup && !Setup->StateClass.IsNull() ? Setup->StateClass.LoadSynchronous() : nullptr;
    if (!Class || !Class->IsChildOf(AConflictResolutionSetup::StaticClass()))
    {
        OutError = "Failed to load conflict resolution setup state data!";
        return false;
    }
    return true;
}

// Returns one row per family and one column per playground, in the order of the input arrays. With
// at least one playground, each row is scaled to shares that add up to about 1. The family's row
// is scored from the AI modifiers of the playground's effects; the player's row is then overlaid
// with InPlayerWeights.
TArray<TArray<float>> ATessaron_GameState::ComputeFamilyPlaygroundWeights(const AConflictResolutionState* Defaults, UObject* InCallbackObject,
                                                                         const TArray<UFamilyBase*>& Families,
                                                                         const TArray<UUnitBase*>& Participants,
                                                                         const TArray<UPlaygroundData*>& Playgrounds,
                                                                         const TArray<float>& InPlayerWeights) const
{
    const int32 Count = Playgrounds.Num();
    TArray<TArray<float>> Weights;
    Weights.SetNum(Families.Num());
    for (int32 Family = 0; Family < Families.Num(); ++Family)
    {
        TArray<float> Scores;
        float Sum = 0.f;
        for (int32 Playground = 0; Playground < Count; ++Playground)
        {
            TArray<UWinningEffect*> Effects;
            Playgrounds[Playground]->GetWinningEffects(Effects);
            const uint32 PlaygroundId = ConflictParticipants::GetStableId(Playgrounds[Playground]);
            int32 Score = 0;
            // Numbers the modifiers across all effects of this playground, so it must not restart
            // for each effect. Together with PlaygroundId it gives every evaluation its own
            // position.
            int32 Position = 0;
            for (const UWinningEffect* Effect : Effects)
            {
                // A null effect is replaced by an empty array, so it adds nothing and does not
                // advance Position.
                for (const FPlaygroundFocusModifier& Modifier : Effect ? Effect->AIModifiers : TArray<FPlaygroundFocusModifier>())
                {
                    // The family's index doubles as its slot type, capped at 7, so an eighth
                    // family and any after it share that slot.
                    Score += Defaults->EvaluateFocusModifier(InCallbackObject, Families[Family], static_cast<EPlaygroundSlotType>(FMath::Min(Family, 7)),
                                                             Participants, nullptr, Modifier, PlaygroundId, Position++);
                }
            }
            // A negative total counts as zero, so a row never holds a negative share.
            Scores.Add(static_cast<float>(FMath::Max(Score, 0)));
            Sum += Scores.Last();
        }
        for (float& Score : Scores)
        {
            // Scores are whole numbers, so a sum below 1 means they are all zero, and the family
            // then spreads itself evenly. Scores of 10, 30 and -10 become 10, 30 and 0, which
            // gives 0.25, 0.75 and 0. Without playgrounds the loop has no entries and nothing is
            // divided by Count.
            Score = Sum < 1.f ? 1.f / static_cast<float>(Count) : Score / Sum;
        }
        Weights[Family] = Scores;
    }
    int32 PlayerRow = INDEX_NONE;
    for (int32 Family = 0; Family < Families.Num(); ++Family)
    {
        // If more than one family reports as the player, the last one is used.
        PlayerRow = Families[Family]->IsPlayer() ? Family : PlayerRow;
    }
    if (PlayerRow != INDEX_NONE && Count > 0)
    {
        TArray<float>& Row = Weights[PlayerRow];
        // Columns beyond the supplied weights keep their AI share and are then rescaled with the
        // rest. With two playgrounds, an AI row of 0.5 and 0.5 and the single player weight 1.5,
        // the row becomes 1.5 and 0.5, and finally 0.75 and 0.25. An empty weight list therefore
        // leaves the AI choice in place.
        for (int32 Playground = 0; Playground < FMath::Min(Count, InPlayerWeights.Num()); ++Playground)
        {
            Row[Playground] = FMath::Max(InPlayerWeights[Playground], 0.f);
        }
        float Sum = 0.f;
        for (const float Weight : Row)
        {
            Sum += Weight;
        }
        for (float& Weight : Row)
        {
            // Guards the division when the player's weights are all zero or negative; the row then
            // falls back to equal shares.
            Weight = Sum < 1e-8f ? 1.f / static_cast<float>(Count) : Weight / Sum;
        }
    }
    return Weights;
}

// Resolves one conflict and applies its consequences at once. OutEffects is cleared first and ends
// up holding the effect copies raised for the winners. Missing state data is fatal, because the
// later steps dereference Defaults without another check.
void ATessaron_GameState::SolveConflictForAI(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                                             const TArray<FGameplayTagContainer>& InTags, bool InUseAllies, bool InUseDebt,
                                             UObject* InCallbackObject, const TArray<UPlaygroundData*>& InPlaygrounds,
                                             TArray<UWinningEffect*>& OutEffects, const TArray<float>& InPlayerWeights)
{
    OutEffects.Reset();
    FString Error;
    const AConflictResolutionState* Defaults = GetSimulationStateData(Error);
    if (!Defaults)
    {
        LowLevelFatalError("%s", *Error);
    }
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    TArray<UUnitBase*> Participants = InParticipants;
    // Filtering works on a copy of the caller's list and must come before the loop below, which
    // dereferences every unit. The filtered list is also the one that the result's hit points are
    // indexed by.
    ConflictParticipants::RemoveInvalidParticipants(Participants);
    for (UUnitBase* Unit : Participants)
    {
        Unit->InitializeSpecialAbilities();
    }
    const TArray<UFamilyBase*> Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    const bool Social = InType == EPlaygroundType::Social;

    AFiefdom* HostFiefdom = nullptr;
    if (AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr)
    {
        // The host stays null when there is no map manager or the closest location is not a
        // fiefdom. The effects then carry no host.
        HostFiefdom = Cast<AFiefdom>(Map->GetClosestLocation(InPosition, 1000.f));
    }

    UFamilyBase* Loser = nullptr;
    UFamilyBase* AutoWinner = ShouldAutoWinConflict(InType, Participants, InUseAllies, Loser);
    // The loser owes the winner, and that debt is cleared here. A debt to the player is called in
    // only when InUseDebt is set, while other creditors collect regardless. The winner found here
    // is not part of the simulation input; it serves only to settle the debt. Military conflicts
    // yield no winner, so they never reach RemoveDebtTowards.
    if (AutoWinner && (!AutoWinner->IsPlayer() || InUseDebt) && IsValid(Loser) && Loser->RemoveDebtTowards(AutoWinner))
    {
        ++ConflictCounters.DebtsCancelled;
    }

    TArray<UPlaygroundData*> Playgrounds = InPlaygrounds;
    Playgrounds.RemoveAll([](const UPlaygroundData* Playground) { return !IsValid(Playground); });
    // Tests the caller's list, not the filtered one. A list holding nothing but invalid entries
    // therefore does not fall back to the tags and leaves no playground to fight over.
    if (InPlaygrounds.IsEmpty())
    {
        for (const FGameplayTagContainer& Tags : InTags)
        {
            // The playgrounds picked so far are passed along, so the choice for one tag container
            // can take the earlier ones into account. A container without a match adds nothing, so
            // there may be fewer playgrounds than containers.
            if (UPlaygroundData* Playground = SelectPlaygroundForTag(InType, Tags, Families.Num(), Playgrounds))
            {
                Playgrounds.Add(Playground);
            }
        }
    }

    FConflictSimulation::FInput Input;
    Input.Families = Families;
    Input.Units = Participants;
    Input.PlaygroundCount = Playgrounds.Num();
    Input.Social = Social;
    Input.Weights = ComputeFamilyPlaygroundWeights(Defaults, InCallbackObject, Families, Participants, Playgrounds, InPlayerWeights);
    FConflictSimulation Simulation(Input);
    const FConflictSimulation::FResult Result = Simulation.Run(ConflictResolutionSeed);

    // Having no playground is reported with the requested tags joined by "; ", but it does not
    // stop the call. The conflict still goes on to the result check and the callback.
    if (Playgrounds.IsEmpty())
    {
        if (UTessaron_GameInstance* Instance = CastrelGameInstance.Get())
        {
            FString TagsText;
            for (const FGameplayTagContainer& Tags : InTags)
            {
                TagsText += (TagsText.IsEmpty() ? "" : "; ") + Tags.ToStringSimple();
            }
            Instance->ReportContentError(FString::Printf("No playground for the tags of a conflict: %s", *TagsText));
        }
    }
    if (!Result.Fought)
    {
        // Nothing could be fought: no playground, or no unit that starts with hit points.
        ++ConflictCounters.Undecided;
    }
    else
    {
        ApplySimulatedOutcome(Defaults, InType, Participants, Families, Playgrounds, Result, InUseAllies, InCallbackObject, HostFiefdom, OutEffects);
    }
    // Runs last, so OutEffects and the changes to units and families are in place when the
    // callback object is told. It is told about undecided conflicts too.
    if (IsValid(InCallbackObject) && InCallbackObject->GetClass()->ImplementsInterface(UEENM_TargetInterface::StaticClass()))
    {
        IEENM_TargetInterface::Execute_OnConflictCompleted(InCallbackObject);
    }
}

// Works in two passes. The first goes through the playgrounds, raises their effects and counts
// wins; the second goes through the families and applies hit points, casualties and army results,
// which needs the finished win counts. Result.Winners must match Playgrounds by index,
// Result.HitPoints must match Participants, and each winner must be in Families.
void ATessaron_GameState::ApplySimulatedOutcome(const AConflictResolutionState* Defaults, EPlaygroundType InType,
                                                const TArray<UUnitBase*>& Participants, const TArray<UFamilyBase*>& Families,
                                                const TArray<UPlaygroundData*>& Playgrounds, const FConflictSimulation::FResult& Result,
                                                bool InUseAllies, UObject* InCallbackObject, AFiefdom* HostFiefdom,
                                                TArray<UWinningEffect*>& OutEffects)
{
    const bool Social = InType == EPlaygroundType::Social;
    AStrategyPlayerController* Controller = StrategyPlayerController.Get();
    TArray<int32> Wins;
    Wins.Init(0, Families.Num());
    int32 TopWinner = INDEX_NONE;
    for (int32 Playground = 0; Playground < Playgrounds.Num(); ++Playground)
    {
        UFamilyBase* Winner = Result.Winners[Playground];
        if (!Winner)
        {
            LowLevelFatalError("No winner!");
        }
        ++ConflictCounters.PlaygroundsWon;
        // Only the winner's own units earn this experience; allied units do not, even when
        // InUseAllies is set.
        for (UUnitBase* Unit : Participants)
        {
            if (Unit->GetFamily() == Winner)
            {
                GiveConflictSkillXP(Unit, Defaults->WinAPlayfieldInSocialConflict);
            }
        }
        // The winner goes in first and allies follow, which is what lets
        // UWinningEffect::IsPrimaryWinner tell them apart by the first entry. Without InUseAllies,
        // every other family is on the losing side.
        TArray<UFamilyBase*> WinningSide = {Winner};
        TArray<UFamilyBase*> LosingSide;
        for (UFamilyBase* Family : Families)
        {
            if (Family != Winner)
            {
                (InUseAllies && Winner->IsAlly(Family) ? WinningSide : LosingSide).Add(Family);
            }
        }
        for (const FWinningEffectSelector& Selector : Playgrounds[Playground]->WinningEffects)
        {
            if (!Selector.Instance)
            {
                continue;
            }
            if (!Controller)
            {
                LowLevelFatalError("No controller!");
            }
            // The effect is a template stored in the playground data, so it is duplicated before
            // conflict details are written to it. Writing to the template would carry families and
            // participants over into later conflicts.
            auto* Effect = DuplicateObject<UWinningEffect>(Selector.Instance, Playgrounds[Playground]);
            Controller->CurrentlyCreatedObjects.Add(Effect);
            Effect->PlaygroundData = Playgrounds[Playground];
            // The unique id in the name keeps copies of the same template apart, as they share the
            // playground as their outer.
            Effect->Rename(*FString::Printf("%s_ID%d", *Effect->GetName(), Effect->GetUniqueID()));
            OutEffects.Add(Effect);
            Effect->HostFiefdom = HostFiefdom;
            Effect->CallbackObject = InCallbackObject;
            Effect->AllParticipants.Reset();
            for (UUnitBase* Unit : Participants)
            {
                Effect->AllParticipants.Add(Unit);
            }
            for (UFamilyBase* Family : LosingSide)
            {
                Effect->LoserFamilies.AddUnique(Family);
            }
            for (UFamilyBase* Family : WinningSide)
            {
                Effect->WinnerFamilies.AddUnique(Family);
            }
            // The event is raised once for each winning family, so an allied family triggers it
            // again. It has to follow the assignments above, because handlers can query the effect
            // for its families, participants and host.
            for (UFamilyBase* Family : WinningSide)
            {
                Effect->OnPermanentEffect(Family);
                ++ConflictCounters.EffectsRaised;
            }
        }
        const int32 WinnerIndex = Families.Find(Winner);
        ++Wins[WinnerIndex];
        // A strict comparison means a tie goes to the family that reached the count first. With
        // winners A, B, B, A, B takes the lead at its second win and keeps it when A also reaches
        // two.
        if (TopWinner == INDEX_NONE || Wins[WinnerIndex] > Wins[TopWinner])
        {
            TopWinner = WinnerIndex;
        }
    }
    if (Social)
    {
        for (UUnitBase* Unit : Participants)
        {
            GiveConflictSkillXP(Unit, Defaults->ParticipateInSocialConflict);
        }
    }

    UFamilyBase* Top = TopWinner == INDEX_NONE ? nullptr : Families[TopWinner];
    UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    UNotificationsSystem* Notifications = NotificationsSystem;
    for (int32 FamilyIndex = 0; FamilyIndex < Families.Num(); ++FamilyIndex)
    {
        UFamilyBase* Family = Families[FamilyIndex];
        TArray<int32> Own;
        // Holds the units of every other family, allies included, and serves as the pool from
        // which a killer is drawn.
        TArray<UUnitBase*> Others;
        for (int32 Unit = 0; Unit < Participants.Num(); ++Unit)
        {
            if (Participants[Unit]->GetFamily() == Family)
            {
                Own.Add(Unit);
            }
            else
            {
                Others.Add(Participants[Unit]);
            }
        }
        if (!Social)
        {
            // Doubling the wins avoids rounding. With three playgrounds two wins are needed (4 >=
            // 3), while with two playgrounds one is enough, so two families can both earn the
            // won-battle experience.
            const bool WonHalf = 2 * Wins[FamilyIndex] >= Playgrounds.Num();
            for (const int32 Unit : Own)
            {
                GiveConflictSkillXP(Participants[Unit], WonHalf ? Defaults->LeadArmyToWonBattle : Defaults->LeadArmyToLostBattle);
            }
        }
        // The armies as they stood: a unit that dies leaves its caravan.
        TArray<UCaravanBase*> Armies;
        for (const int32 Unit : Own)
        {
            UCaravanBase* Caravan = Social ? nullptr : Participants[Unit]->Caravan.Get();
            if (Caravan && Caravan->CaravanType == ECaravanType::Army)
            {
                Armies.AddUnique(Caravan);
            }
        }
        for (int32 Index = Own.Num() - 1; Index >= 0; --Index)
        {
            UUnitBase* Unit = Participants[Own[Index]];
            const float HitPoints = Result.HitPoints[Own[Index]];
            // Anything below 0.01 counts as fallen, which absorbs float remainders. The survivor
            // check further down uses the same limit, and the two must stay in step.
            if (HitPoints < 0.01f)
            {
                // The credit goes to a random unit of another family, which may itself have
                // fallen. It is also given in social conflicts, where the fallen unit is neither
                // wounded nor killed.
                if (!Others.IsEmpty())
                {
                    const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) / 32767.f;
                    // The fraction can be exactly 1, which would index one past the end. With four
                    // units, 1 * 4 gives 4 and is cut back to 3.
                    UUnitBase* Killer = Others[FMath::Min(static_cast<int32>(Fraction * static_cast<float>(Others.Num())), Others.Num() - 1)];
                    GiveConflictSkillXP(Killer, Defaults->KillAnUnit);
                }
                if (!Social)
                {
                    UCharacterBase* Character = Cast<UCharacterBase>(Unit);
                    // Characters are wounded instead of killed as long as the Wounded trait is
                    // set. Other units die, and so do characters when there is no such trait.
                    if (Character && Wounded)
                    {
                        Character->GiveTrait(Wounded, true);
                        ++ConflictCounters.Wounds;
                    }
                    else
                    {
                        Unit->Death();
                        ++ConflictCounters.Deaths;
                    }
                }
            }
            // The flag is raised only around the write of a social result and is false afterwards,
            // whatever it was before. The write also happens for units that have just died.
            Unit->UseSocialStamina = Social;
            Unit->SetPlaygroundHealth(HitPoints);
            Unit->UseSocialStamina = false;
        }
        if (Social)
        {
            continue;
        }
        // Reads the simulated hit points rather than the state of the units, so a family whose
        // characters were all merely wounded still counts as wiped out.
        const bool NoneSurvived = !Own.ContainsByPredicate([&Result](int32 Unit) { return Result.HitPoints[Unit] >= 0.01f; });
        if (NoneSurvived && !Armies.IsEmpty())
        {
            for (UCaravanBase* Army : Armies)
            {
                Army->SetArmyStatus(EArmyStatus::Defeated);
                ++ConflictCounters.ArmiesDefeated;
            }
        }
        if (NoneSurvived && !Armies.IsEmpty() && Family->IsBandits())
        {
            for (UFamilyBase* Other : Families)
            {
                if (Other != Family)
                {
                    // Every other family in the conflict gets this, not just the winner. On day
                    // 100 the stored value is 460.
                    Other->HasDefeatedBandintsDay = GetTotalDays() + 360;
                }
            }
        }
        // The top family gets the won-battle call and skips the notice and the lost-battle call
        // below. This holds even if its armies were just marked as defeated.
        if (Family == Top)
        {
            for (UCaravanBase* Army : Armies)
            {
                Army->ArmyWonBattle();
            }
            continue;
        }
        if (Top && Notifications)
        {
            const TCHAR* NoticeTag = nullptr;
            if (Top == Player || IsAllyOf(Top, Family))
            {
                NoticeTag = "<Success>";
            }
            else if (IsPlayerSide(Family, Player))
            {
                NoticeTag = "<War>";
            }
            if (NoticeTag)
            {
                Notifications->AddNotificationWithThreeNames(Notifications->BattleBetweenFamilies.Text, FText::FromString(NoticeTag), Top->Surname,
                                                             Family->Surname, 0);
            }
        }
        // Every family but the top one ends here, allies of the winner included. With two
        // playgrounds won by one family each, both earn the won-battle experience, yet the second
        // family's armies are told they lost.
        for (UCaravanBase* Army : Armies)
        {
            Army->ArmyLostBattle();
        }
    }
}

// Runs the same simulation InSteps times and reports, for each playground, how often
// PredictingFamily won it, in percent. No result is applied to units, families or armies.
// OutChances follows the filtered playground list, so an invalid entry in PossiblePlaygrounds
// shifts the indexes after it.
void ATessaron_GameState::PredictWinsPlaygrounds(UObject* InCallbackObject, EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants,
                                                 const TArray<UPlaygroundData*>& PossiblePlaygrounds, bool UseDebt, bool UseAllies,
                                                 UFamilyBase* PredictingFamily, const TArray<float>& InPlayerWeights, TArray<int32>& OutChances,
                                                 int32 InSteps)
{
    FString Error;
    const AConflictResolutionState* Defaults = GetSimulationStateData(Error);
    if (!Defaults)
    {
        LowLevelFatalError("%s", *Error);
    }
    TArray<UUnitBase*> Participants = InParticipants;
    ConflictParticipants::RemoveInvalidParticipants(Participants);
    for (UUnitBase* Unit : Participants)
    {
        Unit->InitializeSpecialAbilities();
    }
    TArray<UPlaygroundData*> Playgrounds = PossiblePlaygrounds;
    Playgrounds.RemoveAll([](const UPlaygroundData* Playground) { return !IsValid(Playground); });
    OutChances.Init(0, Playgrounds.Num());
    FConflictSimulation::FInput Input;
    Input.Families = ConflictParticipants::GetInvolvedFamilies(Participants);
    Input.Units = Participants;
    Input.PlaygroundCount = Playgrounds.Num();
    Input.Social = InType == EPlaygroundType::Social;
    Input.Weights = ComputeFamilyPlaygroundWeights(Defaults, InCallbackObject, Input.Families, Participants, Playgrounds, InPlayerWeights);
    // The runs decide by fighting; the auto-win winner is worked out only as the simulation's input.
    UFamilyBase* Loser = nullptr;
    ShouldAutoWinConflict(InType, Participants, UseAllies, Loser);
    // Passing a copy keeps the stored seed out of reach of the prediction runs.
    int32 Seed = ConflictResolutionSeed;
    FConflictSimulation Simulation(Input);
    for (int32 Step = 0; Step < InSteps; ++Step)
    {
        const FConflictSimulation::FResult Result = Simulation.Run(Seed);
        for (int32 Playground = 0; Playground < Result.Winners.Num(); ++Playground)
        {
            // The null check keeps a missing family from matching a missing winner, so its chances
            // stay at zero.
            OutChances[Playground] += PredictingFamily && Result.Winners[Playground] == PredictingFamily ? 1 : 0;
        }
    }
    // With exactly 100 steps the win count already is the percentage. Otherwise it is scaled and
    // truncated: one win in 8 steps is 12.5 and becomes 12. Zero or negative steps leave every
    // chance at zero and must not reach the division.
    if (InSteps > 0 && InSteps != 100)
    {
        for (int32& Chance : OutChances)
        {
            Chance = static_cast<int32>(1.f / static_cast<float>(InSteps) * static_cast<float>(Chance) * 100.f);
        }
    }
}
