/*
 * Ends wars, lets allies leave them, and keeps the record of wars won. UWarBase::EndWar does the
 * main work: it creates the lasting relations between the heads, sets the cooldowns, credits the
 * winners and takes the war out of each family and the game instance. Each family's RemoveWar
 * leads to OnWarEnded, which may send its armies home. EndAllWars picks between ending a war and
 * merely leaving it, depending on whether the family is a main one.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// The balance must go beyond this value: 25 wins for Team1 and -25 for Team2, while anything from
// -24 to 24 leaves no winner.
constexpr int32 WonBalance = 24;

bool IsSharedKind(const URelationData* Kind)
{
    return Kind && Kind->Shared;
}

UCharacterBase* HeadOf(const FFamilyInWar& Entry)
{
    const UFamilyBase* Family = Entry.Family.Get();
    return Family ? Family->HeadOfFamily.Get() : nullptr;
}
} // namespace

bool UWarBase::HasTeam1Won() const
{
    return GetBalanceFor(GetPrimaryParticipant1()) > WonBalance;
}

bool UWarBase::HasTeam2Won() const
{
    // Reads Team1's balance as HasTeam1Won does, so the two can never both be true.
    return GetBalanceFor(GetPrimaryParticipant1()) < -WonBalance;
}

void UWarBase::EndWar()
{
    // Cleared before anything else happens, so a call that comes back here while the war is being
    // taken apart returns at once.
    if (!IsActive)
    {
        return;
    }
    IsActive = false;
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (Instance && IsSharedKind(EnemyRelationOnEnded) && EnemyRelationValue != 0)
    {
        // Each attacking head is paired with each defending head, so two attackers and three
        // defenders make six relations. A value of 0 skips the step.
        for (const FFamilyInWar& Attacker : Team1)
        {
            for (const FFamilyInWar& Defender : Team2)
            {
                Instance->CreateRelation(EnemyRelationOnEnded, {HeadOf(Attacker), HeadOf(Defender)}, RelationEndedDuration, EnemyRelationValue, nullptr);
            }
        }
    }
    if (Instance && IsSharedKind(AllyRelationOnEnded) && AllyRelationValue != 0)
    {
        for (const TArray<FFamilyInWar>* Team : {&Team1, &Team2})
        {
            for (int32 First = 0; First < Team->Num(); ++First)
            {
                // Starting after First pairs each two allies once and none with itself: three
                // families give three relations.
                for (int32 Second = First + 1; Second < Team->Num(); ++Second)
                {
                    Instance->CreateRelation(AllyRelationOnEnded, {HeadOf((*Team)[First]), HeadOf((*Team)[Second])}, RelationEndedDuration,
                                             AllyRelationValue, nullptr);
                }
            }
        }
    }
    UFamilyBase* Attacker = GetPrimaryParticipant1();
    UFamilyBase* Defender = GetPrimaryParticipant2();
    if (IsValid(Attacker) && IsValid(Defender))
    {
        // Only the two main families get a cooldown, one in each direction. Allies may go to war
        // again at once as far as this goes.
        const int32 Days = UDaySettings::GetDaysInYear(this) * DefaultWarCooldownInYears;
        Attacker->AddWarCooldown(Defender, Days);
        Defender->AddWarCooldown(Attacker, Days);
    }
    // The result is fixed before the families are detached, so the credits and the counters below
    // agree. Allies on the winning side are credited like the main family.
    const bool bTeam1Won = HasTeam1Won();
    const bool bTeam2Won = HasTeam2Won();
    // Removing a family from its list can end its last war and send its armies home.
    const TArray<FFamilyInWar> Attackers = Team1;
    for (const FFamilyInWar& Entry : Attackers)
    {
        if (UFamilyBase* Family = Entry.Family.Get())
        {
            Family->RankOffensiveWarsWon += bTeam1Won ? 1 : 0;
            Family->RemoveWar(this);
        }
    }
    const TArray<FFamilyInWar> Defenders = Team2;
    for (const FFamilyInWar& Entry : Defenders)
    {
        if (UFamilyBase* Family = Entry.Family.Get())
        {
            Family->RankDefensiveWarsWon += bTeam2Won ? 1 : 0;
            Family->RemoveWar(this);
        }
    }
    if (Instance)
    {
        Instance->Wars.Remove(this);
        ++Instance->WarCounters.Ended;
        Instance->WarCounters.Team1Won += bTeam1Won ? 1 : 0;
        Instance->WarCounters.Team2Won += bTeam2Won ? 1 : 0;
    }
}

bool UWarBase::RemoveFamilyFromTeam(UFamilyBase* Family, TArray<FFamilyInWar>& Team)
{
    const int32 Index = Family ? Team.IndexOfByPredicate([Family](const FFamilyInWar& Entry) { return Entry.Family.Get() == Family; }) : INDEX_NONE;
    if (Index == INDEX_NONE)
    {
        return false;
    }
    // RemoveAt keeps the order of the rest, which matters because slot 0 is the main family.
    // Removing slot 0 would move the next family into that place, so both callers rule out main
    // families first.
    Team.RemoveAt(Index);
    return true;
}

bool UWarBase::RemoveParticipant(UFamilyBase* FamilyToRemove)
{
    // A main family cannot leave its war; for it the war has to end through EndWar.
    if (!IsValid(FamilyToRemove) || IsPrimaryParticipant(FamilyToRemove))
    {
        return false;
    }
    if (!RemoveFamilyFromTeam(FamilyToRemove, Team1) && !RemoveFamilyFromTeam(FamilyToRemove, Team2))
    {
        return false;
    }
    FamilyToRemove->RemoveWar(this);
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->WarCounters.AlliesLeft;
    }
    return true;
}

void UWarBase::ClearAllEvents(UObject* Object)
{
    OnCaravansChanged.RemoveAll(Object);
    OnCaravansChanged.RemoveDeadBindings();
}

// --- The family's side ---------------------------------------------------------------------------

void UFamilyBase::RemoveWar(UWarBase* War)
{
    // Also drops nothing if the war is not listed, yet the broadcast and OnWarEnded below still
    // run.
    Wars.RemoveAll([War](const TWeakObjectPtr<UWarBase>& Entry) { return Entry.Get() == War; });
    if (ATessaron_GameState* State = GameState.Get(); State && bIsPlayer)
    {
        // During EndWar the teams still hold this family, so listeners get its opponent. After
        // RemoveFamilyFromTeam it has no side any more, and they get null.
        State->OnPlayerWarChanged.Broadcast(this, War ? War->GetOpposite(this) : nullptr);
    }
    OnWarEnded();
}

void UFamilyBase::OnWarEnded()
{
    UpdateConquered();
    const UCharacterBase* Head = HeadOfFamily.Get();
    // Armies stay in the field while the family has a valid head and other wars left. Without a
    // valid head they are called back even if wars remain.
    if (IsBandits() || (IsValid(Head) && Wars.Num() > 0))
    {
        return;
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    TArray<UCaravanBase*> Own;
    if (!Instance || !Instance->GetFamilyCaravans(Own, this))
    {
        return;
    }
    ALocationBase* Home = GetHome();
    for (UCaravanBase* Caravan : Own)
    {
        // The journey is started inside the condition, so the pursued target is dropped only once
        // the army is really on its way home. Defeated armies, and families without a home, are
        // passed over.
        if (IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army && Caravan->ArmyStatus != EArmyStatus::Defeated && Home &&
            Caravan->StartTravellingToNode(Home))
        {
            Caravan->SetTargetCaravan(nullptr);
        }
    }
}

void UFamilyBase::EndAllWars()
{
    // Runs from the back because ending or leaving a war removes its entry from Wars during the
    // loop. The index is tested again each time, as one round may remove more than one entry.
    for (int32 Index = Wars.Num() - 1; Index >= 0; --Index)
    {
        if (!Wars.IsValidIndex(Index))
        {
            continue;
        }
        UWarBase* War = Wars[Index].Get();
        if (!War)
        {
            continue;
        }
        // A main family ends the war for everyone, whereas an ally only leaves and the others
        // fight on.
        if (War->IsPrimaryParticipant(this))
        {
            War->EndWar();
        }
        else if (IsValid(this) && (War->RemoveFamilyFromTeam(this, War->Team1) || War->RemoveFamilyFromTeam(this, War->Team2)))
        {
            RemoveWar(War);
        }
    }
}

bool UFamilyBase::EndWar(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily) || InFamily == this || !IsInAWarWith(InFamily))
    {
        return false;
    }
    UCharacterBase* MyHead = HeadOfFamily.Get();
    UCharacterBase* TheirHead = InFamily->HeadOfFamily.Get();
    // Goes through the War relation shared by the two heads, so both must be valid. If there is
    // none to remove, nothing further happens and no message is logged.
    if (!IsValid(MyHead) || !IsValid(TheirHead) || !MyHead->RemoveSharedRelationOfType(TheirHead, ERelationType::War))
    {
        return false;
    }
    OnWarEnded();
    InFamily->OnWarEnded();
    if (const AStrategyPlayerController* Strategy = Controller.Get(); Strategy && Strategy->ActionPromptManager)
    {
        Strategy->ActionPromptManager->Update(false);
    }
    if (ATessaron_GameState* State = GameState.Get(); State && State->NotificationsSystem)
    {
        State->NotificationsSystem->AddSystemLogMessageWithTwoNames(State->NotificationsSystem->WarEnded.Text, InFamily->Surname, Surname,
                                                                    ESystemLogCategory::War, TheirHead, MyHead, true);
    }
    return true;
}

int32 UFamilyBase::AddTypeOfWarWon(FDataTableRowHandle InType, EFeudalLevel InOtherFeudalLevel)
{
    // Wins are counted per war type and level of the beaten family, so the same type against a
    // count and against a duke makes two entries. The return value is the count including this
    // win.
    FWonWars* Entry = WarsWon.FindByPredicate([&InType, InOtherFeudalLevel](const FWonWars& Won)
                                              { return Won.Type.DataTable == InType.DataTable && Won.Type.RowName == InType.RowName && Won.FeudalLevel == InOtherFeudalLevel; });
    if (!Entry)
    {
        Entry = &WarsWon.AddDefaulted_GetRef();
        Entry->Type = InType;
        Entry->FeudalLevel = InOtherFeudalLevel;
    }
    return ++Entry->Count;
}

int32 UFamilyBase::GetCountWarsWon(FDataTableRowHandle InType, EFeudalLevel InOtherFeudalLevel) const
{
    const FWonWars* Entry = WarsWon.FindByPredicate([&InType, InOtherFeudalLevel](const FWonWars& Won)
                                                    { return Won.Type.DataTable == InType.DataTable && Won.Type.RowName == InType.RowName && Won.FeudalLevel == InOtherFeudalLevel; });
    // A combination never won gives 0, and no entry is created for asking.
    return Entry ? Entry->Count : 0;
}
