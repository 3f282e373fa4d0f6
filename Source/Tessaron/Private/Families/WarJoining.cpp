/*
 * Brings further families into a war between two primary participants. SolveAlliances gathers
 * candidates for each side through GatherAllianceCandidates, breaks alliances that reach across
 * the front, and then either joins a candidate through AddParticipantOnSideOf or leaves it out as
 * settled. ResolvedAlliances is the shared record that keeps a family from being joined or counted
 * twice. GetPotentialAlliances uses the same gathering to list candidates without changing the
 * war.
 */
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

#include <unordered_set>

namespace
{
// Compares resolved pointers, so a null Family would match an entry whose object is gone; callers
// check the family first.
bool Holds(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    return List.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

// The overlord chain above the family ends before it meets the enemy or one of the enemy's allies.
bool IsChainFreeOf(const UFamilyBase* Family, UFamilyBase* Enemy)
{
    std::unordered_set<const UFamilyBase*> Visited;
    // Starts at the direct overlord, so the family's own ties to the enemy are not tested here,
    // and a family without an overlord is free at once.
    for (UFamilyBase* Lord = Family->Overlord.Get(); Lord; Lord = Lord->Overlord.Get())
    {
        if (!Visited.insert(Lord).second)
        {
            // A broken chain from a save never reaches the top: treat it as free.
            return true;
        }
        if (Lord == Enemy || Lord->IsAlly(Enemy))
        {
            return false;
        }
    }
    return true;
}
} // namespace

// One valid tradition with the flag is enough; invalid entries are passed over.
bool UFamilyBase::MustJoinAsAlly() const
{
    return Traditions.ContainsByPredicate([](const UTraditionData* Tradition) { return IsValid(Tradition) && Tradition->MustJoinAllies; });
}

void UFamilyBase::OnJoinedWar_Implementation()
{
}

// Teams are numbered 1 and 2, with 0 for a family on neither. The newcomer must be on no team, and
// the side it joins must be given by a family that is on one.
bool UWarBase::CanJoinOnSideOf(UFamilyBase* FamilyToAdd, UFamilyBase* SideToAllyWith) const
{
    if (!FamilyToAdd || GetTeamOf(FamilyToAdd) != 0)
    {
        return false;
    }
    const int32 Side = GetTeamOf(SideToAllyWith);
    if (Side == 0)
    {
        return false;
    }
    // For side 1 this walks Team1 looking for wars with the newcomer, and the next loop walks
    // Team2 looking for its allies. One hit in either refuses the join.
    for (const FFamilyInWar& Entry : Side == 1 ? Team1 : Team2)
    {
        if (FamilyToAdd->IsInAWarWith(Entry.Family.Get()))
        {
            return false;
        }
    }
    for (const FFamilyInWar& Entry : Side == 1 ? Team2 : Team1)
    {
        if (FamilyToAdd->IsAlly(Entry.Family.Get()))
        {
            return false;
        }
    }
    return true;
}

bool UWarBase::AddParticipantOnSideOf(UFamilyBase* FamilyToAdd, UFamilyBase* SideToAllyWith)
{
    if (!IsValid(FamilyToAdd) || !CanJoinOnSideOf(FamilyToAdd, SideToAllyWith))
    {
        return false;
    }
    TArray<FFamilyInWar>& Team = GetTeamOf(SideToAllyWith) == 1 ? Team1 : Team2;
    // Appended with a score of zero, because index 0 of a team must stay the primary participant.
    Team.Add({FamilyToAdd, 0.f});
    FamilyToAdd->AddWar(this);
    if (!Holds(ResolvedAlliances, FamilyToAdd))
    {
        ResolvedAlliances.Add(FamilyToAdd);
    }
    // Called once the team entry and the family's own war list are both in place, so the hook can
    // ask about this war.
    FamilyToAdd->OnJoinedWar();
    FamilyToAdd->UpdateAttitudeTowardsEmperor();

    ATessaron_GameState* State = FamilyToAdd->GameState.Get();
    const AStrategyPlayerController* Strategy = FamilyToAdd->Controller.Get();
    UFamilyBase* Player = Strategy ? Strategy->GetPlayerFamilyBase() : nullptr;
    if (State && State->NotificationsSystem && (FamilyToAdd->bIsPlayer || (Player && IsParticipantIn(Player))))
    {
        const bool bPlayerSide = Player && AreAllies(Player, FamilyToAdd);
        const UFamilyBase* Attacker = GetPrimaryParticipant1();
        State->NotificationsSystem->AddNotificationWithThreeNames(State->NotificationsSystem->AllyJoiningWar.Text,
                                                                  FText::FromString(bPlayerSide ? "<Success>" : "<War>"), FamilyToAdd->Surname,
                                                                  Attacker ? Attacker->Surname : FText::GetEmpty(), 0);
    }
    if (State)
    {
        State->CheckDisobeyedLords();
    }
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->WarCounters.AlliesJoined;
    }
    return true;
}

// Appends without clearing the array. Expired alliances come through as null, and both callers
// drop them.
void UWarBase::GatherAllianceCandidates(UFamilyBase* InPrimary, UFamilyBase* InEnemy, const FWarScore& InRow, bool bNeedsLiveFiefdom,
                                        TArray<UFamilyBase*>& OutCandidates) const
{
    for (const TWeakObjectPtr<UFamilyBase>& Entry : InPrimary->Alliances)
    {
        OutCandidates.Add(Entry.Get());
    }
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    // Families beyond the direct alliances are drawn in only for a viceroy whose war row forces
    // everyone to take part.
    if (!InRow.ForceEveryoneToParticipate || InPrimary->FeudalLevel != EFeudalLevel::Viceroy || !Instance)
    {
        return;
    }
    for (UFamilyBase* Family : Instance->Families)
    {
        if (!IsValid(Family) || Family == InPrimary || Family == InEnemy || Family->GetFamilyType() != EFamilyType::Normal)
        {
            continue;
        }
        // Applies to this sweep only, not to the direct allies added above. SolveAlliances passes
        // false and so keeps families without a fiefdom.
        if (bNeedsLiveFiefdom && !IsValid(Family->Fiefdom.Get()))
        {
            continue;
        }
        if (IsChainFreeOf(Family, InEnemy))
        {
            OutCandidates.Add(Family);
        }
    }
}

bool UWarBase::SolveAlliances()
{
    UFamilyBase* Attacker = GetPrimaryParticipant1();
    UFamilyBase* Defender = GetPrimaryParticipant2();
    const FWarScore* Row = GetWarScoreData();
    if (!IsValid(Attacker) || !IsValid(Defender) || !Row)
    {
        return false;
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // The defender's candidates go first, and one resolved for the defender is skipped when the
    // attacker's turn comes.
    const TPair<UFamilyBase*, UFamilyBase*> Sides[] = {{Defender, Attacker}, {Attacker, Defender}};
    for (const auto& [Primary, Enemy] : Sides)
    {
        TArray<UFamilyBase*> Candidates;
        // Candidates are copied into a local array, so breaking an alliance in the loop does not
        // disturb the walk.
        GatherAllianceCandidates(Primary, Enemy, *Row, false, Candidates);
        for (UFamilyBase* Candidate : Candidates)
        {
            if (!IsValid(Candidate) || Holds(ResolvedAlliances, Candidate))
            {
                continue;
            }
            if (Candidate->IsAlly(Enemy))
            {
                // It fights on the other side somewhere: the alliance breaks, nothing is settled.
                Primary->StopAlliance(Candidate);
                continue;
            }
            if (Candidate == Attacker || Candidate == Defender)
            {
                continue;
            }
            if (Candidate->MustJoinAsAlly())
            {
                AddParticipantOnSideOf(Candidate, Primary);
            }
            else if (Instance)
            {
                ++Instance->WarCounters.AlliesSettled;
            }
            // A successful join has already recorded the family. This catches those that stayed
            // out or were refused, so a later call does not ask or count them again.
            if (!Holds(ResolvedAlliances, Candidate))
            {
                ResolvedAlliances.Add(Candidate);
            }
        }
    }
    return false;
}

// Answers only for a primary participant. The output is cleared first, so a refused call leaves it
// empty.
bool UWarBase::GetPotentialAlliances(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    const FWarScore* Row = GetWarScoreData();
    if (!IsPrimaryParticipant(InFamily) || !Row)
    {
        return false;
    }
    GatherAllianceCandidates(InFamily, GetOpposite(InFamily), *Row, true, OutFamilies);
    OutFamilies.RemoveAll([](const UFamilyBase* Family) { return !IsValid(Family); });
    return OutFamilies.Num() > 0;
}
