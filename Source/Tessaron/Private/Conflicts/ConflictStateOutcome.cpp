/*
 * Settles a conflict: it finds out when the fight is over and who won, and carries the result to
 * families, wars, armies and units. CheckConflictEnd waits for the last playground to close,
 * judges the result and passes it to EndConflict, which sets State before anything else because
 * the sorting into winners and losers reads it. Effects, war scores and army results follow, then
 * skill experience, then the fallen, and finally the widgets are told. OnKilledInPlayground works
 * earlier, while the fight runs, and feeds the scores that decide a mixed military result.
 */
#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"
#include "Conflicts/WinningEffect.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Widgets/UnitCardWidget.h"

namespace
{
void GiveSkillXP(UUnitBase* Unit, const TMap<USkillData*, int32>& Experience)
{
    if (UCharacterBase* Character = Cast<UCharacterBase>(Unit))
    {
        for (const TPair<USkillData*, int32>& Entry : Experience)
        {
            Character->GainXP(Entry.Key, Entry.Value);
        }
    }
}

// Every war between the family and any of the others, each once.
TArray<UWarBase*> WarsAgainst(UFamilyBase* Family, const TArray<UFamilyBase*>& Others)
{
    TArray<UWarBase*> Wars;
    for (UFamilyBase* Other : Others)
    {
        TArray<UWarBase*> With;
        if (Other && Family->GetWarsWith(Other, With))
        {
            for (UWarBase* War : With)
            {
                Wars.AddUnique(War);
            }
        }
    }
    return Wars;
}

bool IsPlayerSide(const UFamilyBase* Family, const UFamilyBase* Player)
{
    return Player && (Family == Player || Player->IsAlly(const_cast<UFamilyBase*>(Family)) || Player->Alliances.Contains(Family));
}
} // namespace

// Changes nothing while a playground is invalid or still open, so a single one holds back the
// whole result. Once all are closed it ends the conflict itself.
bool AConflictResolutionState::CheckConflictEnd()
{
    if (Playgrounds.ContainsByPredicate([](const UPlaygroundBase* Playground) { return !IsValid(Playground) || !Playground->WasKilled; }))
    {
        return false;
    }
    UFamilyBase* Player = GetPlayerFamily();
    int32 Won = 0;
    for (const UPlaygroundBase* Playground : Playgrounds)
    {
        Won += Playground->Winners.Contains(Player) ? 1 : 0;
    }
    const int32 Lost = Playgrounds.Num() - Won;
    bool Victory = false;
    if (IsMilitaryConflict())
    {
        if (Lost == 0 || Won == 0)
        {
            Victory = Lost == 0;
        }
        else
        {
            // A mixed result goes by the conflict scores; an ally's higher score does not count.
            const int32 Own = GetConflictScore(Player);
            // Only a strictly higher score beats the player: 40 against 40 is still a victory,
            // while 40 against 41 held by a family that is no ally is a defeat.
            Victory = !ConflictParticipants::GetInvolvedFamilies(Participants).ContainsByPredicate(
                [this, Player, Own](UFamilyBase* Family) { return Family != Player && !(Player && Player->IsAlly(Family)) && GetConflictScore(Family) > Own; });
        }
    }
    else
    {
        // The halving is integer division, so with 3 playgrounds one win is enough (3 / 2 = 1) and
        // with 5 two are. The separate test for one win matters with a single playground, where 1
        // / 2 = 0 would let a loss pass.
        Victory = Won >= 1 && Won >= Playgrounds.Num() / 2;
    }
    EndConflict(Victory);
    return true;
}

// State must already be Victory or GameOver; before that both lists come back empty with false.
// The first pass finds the direct winners, the second moves their allies over when UseAllies is
// set, and whoever remains has lost.
bool AConflictResolutionState::GetWinnersAndLosers(TArray<UFamilyBase*>& OutWinners, TArray<UFamilyBase*>& OutLosers) const
{
    OutWinners.Reset();
    OutLosers.Reset();
    if (!IsInGameOverState() && !IsInVictoryState())
    {
        return false;
    }
    const UFamilyBase* Player = GetPlayerFamily();
    TArray<UFamilyBase*> Rest;
    for (const FConflictResolutionTeam& Team : Teams)
    {
        UFamilyBase* Family = Team.Family.Get();
        if (!Family)
        {
            continue;
        }
        // A military conflict is judged from the player's result: on a victory only the player's
        // family wins directly, on a defeat every family but the player's. In other conflicts a
        // family wins directly by being among the winners of at least one closed playground.
        const bool Winner = IsMilitaryConflict() ? IsInVictoryState() == (Family == Player)
                                                 : Playgrounds.ContainsByPredicate([Family](const UPlaygroundBase* Playground)
                                                                                   { return Playground && Playground->WasKilled && Playground->Winners.Contains(Family); });
        (Winner ? OutWinners : Rest).Add(Family);
    }
    // The copy holds direct winners only, so alliances do not chain: if A won, B is allied to A
    // and C only to B, then B joins the winners and C loses.
    const TArray<UFamilyBase*> FirstWinners = OutWinners;
    for (UFamilyBase* Family : Rest)
    {
        const bool Allied = UseAllies && FirstWinners.ContainsByPredicate([Family](UFamilyBase* Winner) { return Family->IsAlly(Winner); });
        (Allied ? OutWinners : OutLosers).Add(Family);
    }
    return !OutWinners.IsEmpty() || !OutLosers.IsEmpty();
}

void AConflictResolutionState::EndConflict(bool Victory)
{
    State = Victory ? EConflictResolutionState::Victory : EConflictResolutionState::GameOver;
    CurrentPlaygroundTime = 0.f;
    PreviousAssignedUnitsCount = -1;
    ApplyConflictOutcome();
    const UFamilyBase* Player = GetPlayerFamily();
    if (IsMilitaryConflict())
    {
        for (const FConflictResolutionTeam& Team : Teams)
        {
            const UFamilyBase* Family = Team.Family.Get();
            // Alliances play no part here: on a victory only the player's family gets the
            // experience for a won battle, on a defeat each other family does.
            const bool Won = Victory == (Family == Player);
            for (UUnitBase* Unit : Participants)
            {
                if (IsValid(Unit) && Family && Unit->GetFamily() == Family)
                {
                    GiveSkillXP(Unit, Won ? LeadArmyToWonBattle : LeadArmyToLostBattle);
                }
            }
        }
        // Has to follow the experience and the army results, because both reach units and their
        // caravans through Participants, which deaths may change.
        KillParticipants();
    }
    else if (!Victory)
    {
        for (UUnitBase* Unit : Participants)
        {
            if (IsValid(Unit))
            {
                GiveSkillXP(Unit, ParticipateInSocialConflict);
            }
        }
    }
    UTessaron_StateWidget* Shown = GetStateWidget();
    if (Victory)
    {
        OnConflictVictory();
        if (Shown)
        {
            Shown->OnConflictVictory();
        }
    }
    else
    {
        OnConflictGameOver();
        if (Shown)
        {
            Shown->OnConflictGameOver();
        }
        LogTakingPart();
    }
    MarkShouldUpdateWidget();
}

// The military line pairs a character with a family surname, the social one with the title of the
// location, which is why a missing location stops only the social log.
void AConflictResolutionState::LogTakingPart() const
{
    UNotificationsSystem* Notifications = Tessaron_GameState.IsValid() ? Tessaron_GameState->NotificationsSystem : nullptr;
    const ALocationBase* Where = GetLocation();
    if (!Notifications || (IsSocialConflict() && !Where))
    {
        return;
    }
    for (UUnitBase* Unit : Participants)
    {
        UCharacterBase* Character = IsValid(Unit) ? Cast<UCharacterBase>(Unit) : nullptr;
        if (!Character)
        {
            continue;
        }
        // The team's family is the character's own; a family left without a team still names itself.
        const UFamilyBase* Family = Character->GetFamily();
        const FText Second = IsMilitaryConflict() ? (Family ? Family->Surname : FText()) : Where->GetTitle();
        const FText& Text = IsMilitaryConflict() ? Notifications->CharacterTakesPlaceInMilitaryConflict.Text
                                                 : Notifications->CharacterTakesPlaceInSocialConflict.Text;
        Notifications->AddSystemLogMessageWithTwoNames(Text, Character->GetTitle(), Second, ESystemLogCategory::Conflict, Character, nullptr, false);
    }
}

void AConflictResolutionState::ApplyConflictOutcome()
{
    for (const FConflictResolutionTeam& Team : TArray<FConflictResolutionTeam>(Teams))
    {
        TArray<UWinningEffect*> Effects;
        if (UFamilyBase* Family = Team.Family.Get(); Family && GetPermanentWinningEffects(Family, Effects, false))
        {
            for (UWinningEffect* Effect : Effects)
            {
                Effect->OnPermanentEffect(Family);
            }
        }
    }
    if (!IsMilitaryConflict())
    {
        return;
    }
    TArray<UFamilyBase*> Winners;
    TArray<UFamilyBase*> Losers;
    GetWinnersAndLosers(Winners, Losers);
    UFamilyBase* Player = GetPlayerFamily();
    UNotificationsSystem* Notifications = Tessaron_GameState.IsValid() ? Tessaron_GameState->NotificationsSystem : nullptr;
    TArray<UCaravanBase*> Armies;
    for (UFamilyBase* Winner : Winners)
    {
        // The winner is credited once per war, even where two of the losers belong to the same
        // war.
        for (UWarBase* War : WarsAgainst(Winner, Losers))
        {
            const FWarScore* Score = War->GetWarScoreData();
            War->AddWarscore(Winner, Score ? Score->ConflictsWon : 0, false);
        }
        GetFamilyArmyCaravans(Winner, Armies);
        for (UCaravanBase* Army : Armies)
        {
            Army->ArmyWonBattle();
        }
        for (UFamilyBase* Loser : Losers)
        {
            // A battle in which neither family is on the player's side passes without a
            // notification. When both are, the winner decides the tag, so it reads as a success.
            if (Notifications && (IsPlayerSide(Winner, Player) || IsPlayerSide(Loser, Player)))
            {
                Notifications->AddNotificationWithThreeNames(Notifications->BattleBetweenFamilies.Text,
                                                             FText::FromString(IsPlayerSide(Winner, Player) ? "<Success>" : "<War>"), Winner->Surname,
                                                             Loser->Surname, 0);
            }
        }
    }
    for (UFamilyBase* Loser : Losers)
    {
        GetFamilyArmyCaravans(Loser, Armies);
        for (UCaravanBase* Army : Armies)
        {
            Army->ArmyLostBattle();
            Army->SetArmyStatus(EArmyStatus::Defeated);
        }
    }
    // A bandit army can win and still be finished: with no valid character left in it, it is
    // marked as defeated here, after having received ArmyWonBattle above. Armies of other winning
    // families keep their result.
    for (UFamilyBase* Winner : Winners)
    {
        if (!Winner->IsBandits())
        {
            continue;
        }
        GetFamilyArmyCaravans(Winner, Armies);
        for (UCaravanBase* Army : Armies)
        {
            if (!Army->Characters.ContainsByPredicate([](const TWeakObjectPtr<UCharacterBase>& Character) { return Character.IsValid(); }))
            {
                Army->ArmyLostBattle();
                Army->SetArmyStatus(EArmyStatus::Defeated);
            }
        }
    }
}

// Deals with units that ended at zero health or below. Characters get the Wounded trait instead of
// dying; other units die, and so do characters when the trait data cannot be reached.
void AConflictResolutionState::KillParticipants()
{
    if (!IsMilitaryConflict())
    {
        return;
    }
    UCharacterTraitData* Wounded = Tessaron_GameState.IsValid() ? Tessaron_GameState->Wounded : nullptr;
    for (UUnitBase* Unit : TArray<UUnitBase*>(Participants))
    {
        if (!IsValid(Unit) || Unit->Health > 0.f)
        {
            continue;
        }
        UCharacterBase* Character = Cast<UCharacterBase>(Unit);
        if (Character && Wounded)
        {
            Character->GiveTrait(Wounded, true);
        }
        else
        {
            Unit->Death();
        }
    }
    if (ALocationBase* Where = GetLocation())
    {
        Where->DestroyArmyInLocation();
    }
}

// A null family is passed on and gathers the effects of all playgrounds unfiltered, whereas
// GetPermanentLostEffects answers it with an empty list.
bool AConflictResolutionState::GetPermanentWinningEffects(UFamilyBase* InFamily, TArray<UWinningEffect*>& OutEffects, bool ForHUD) const
{
    OutEffects.Reset();
    CollectPermanentEffects(InFamily, ForHUD, true, OutEffects);
    return !OutEffects.IsEmpty();
}

bool AConflictResolutionState::GetPermanentLostEffects(UFamilyBase* InFamily, TArray<UWinningEffect*>& OutEffects, bool ForHUD) const
{
    OutEffects.Reset();
    if (InFamily)
    {
        CollectPermanentEffects(InFamily, ForHUD, false, OutEffects);
    }
    return !OutEffects.IsEmpty();
}

void AConflictResolutionState::CollectPermanentEffects(UFamilyBase* InFamily, bool ForHUD, bool Won, TArray<UWinningEffect*>& OutEffects) const
{
    const bool Attacking = Teams.IsEmpty() || !Teams[0].Family.IsValid() || Teams[0].Family.Get() != InFamily;
    for (const UPlaygroundBase* Playground : Playgrounds)
    {
        for (UWinningEffect* Effect : Playground ? Playground->WinningEffects : TArray<UWinningEffect*>())
        {
            if (!Effect)
            {
                continue;
            }
            if (InFamily)
            {
                // Winners are matched by FamilyData rather than by pointer, so two family objects
                // with the same data count as one.
                const bool AmongWinners = Effect->WinnerFamilies.ContainsByPredicate(
                    [InFamily](const TWeakObjectPtr<UFamilyBase>& Winner) { return Winner.IsValid() && Winner->FamilyData == InFamily->FamilyData; });
                if (AmongWinners != Won)
                {
                    continue;
                }
                // Outside the HUD an effect tied to one role counts only for a family on that
                // side: an attacker's effect is skipped for the first team's family, which
                // defends, while Both passes for either.
                if (!ForHUD && Effect->Role != EPlaygroundRole::Both && (Effect->Role == EPlaygroundRole::Attacker) != Attacking)
                {
                    continue;
                }
            }
            OutEffects.Add(Effect);
        }
    }
}

bool AConflictResolutionState::GetFamilyArmyCaravans(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans) const
{
    OutCaravans.Reset();
    for (const UUnitBase* Unit : Participants)
    {
        UCaravanBase* Caravan = IsValid(Unit) && InFamily && Unit->GetFamily() == InFamily ? Unit->Caravan.Get() : nullptr;
        if (Caravan && Caravan->CaravanType == ECaravanType::Army)
        {
            // Several units can share one army; listing it once keeps the won and lost battle
            // calls from running once per unit.
            OutCaravans.AddUnique(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

// Scoring needs a military conflict, an attacker with a family and a war between the two families.
// The slot's delay and the unit card do not depend on that, so a death without a war is still
// shown.
void UUnitBase::OnKilledInPlayground(AConflictResolutionState* InState, UUnitBase* InAttacker)
{
    if (!InState)
    {
        return;
    }
    if (UPlaygroundSlot* Standing = AConflictResolutionState::GetStandingSlot(this))
    {
        // A point on the playground clock, not a duration: a death at 40 with a delay of 3 stores
        // 43.
        Standing->AutomoveDelay = InState->CurrentPlaygroundTime + InState->DeathAutomoveDelay;
    }
    UFamilyBase* Killer = InAttacker ? InAttacker->GetFamily() : nullptr;
    UFamilyBase* Victim = GetFamily();
    TArray<UWarBase*> Wars;
    if (InState->IsMilitaryConflict() && Killer && Victim && Killer->GetWarsWith(Victim, Wars))
    {
        for (UWarBase* War : Wars)
        {
            const FWarScore* Score = War ? War->GetWarScoreData() : nullptr;
            if (!Score)
            {
                continue;
            }
            // A character is worth both amounts: with 10 for a family member and 2 for an enemy
            // the killer's family gets 12. The loop repeats this for each shared war, so two wars
            // with those values add 24 to the conflict score.
            if (IsA(UCharacterBase::StaticClass()))
            {
                War->AddWarscore(Killer, Score->FamilyMemberKilled, false);
                InState->AddConflictScore(Killer, Score->FamilyMemberKilled);
            }
            War->AddWarscore(Killer, Score->EnemyKilled, false);
            InState->AddConflictScore(Killer, Score->EnemyKilled);
        }
    }
    APlaygroundUnit* AttackerActor = InAttacker ? InAttacker->PlaygroundActor.Get() : nullptr;
    if (UUnitCardWidget* Card = InState->GetUnitCard(this))
    {
        Card->OnDeath(AttackerActor);
    }
    if (APlaygroundUnit* Actor = PlaygroundActor.Get(); Actor && AttackerActor)
    {
        Actor->OnDeath(AttackerActor);
    }
}
