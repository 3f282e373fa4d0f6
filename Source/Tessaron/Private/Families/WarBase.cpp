/*
 * Answers who fights whom in a war, on which side, for how long and over what. Nearly all of it
 * rests on the two team arrays: Team1 holds the attackers, Team2 the defenders, and slot 0 of each
 * is the main family of that side. Most questions about a family go through GetTeamOf, which turns
 * it into 1, 2 or 0 for not taking part. Titles and effects come from the data table row in
 * WarType. The game instance look-ups at the end search its list of wars with the same team
 * numbers.
 */
#include "Families/WarBase.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronLog.h"

namespace
{
int32 FindInTeam(const TArray<FFamilyInWar>& Team, const UFamilyBase* Family)
{
    // An entry's family pointer can resolve to null, and a null query would match such an entry,
    // so it is turned away first.
    if (!Family)
    {
        return INDEX_NONE;
    }
    for (int32 Index = 0; Index < Team.Num(); ++Index)
    {
        if (Team[Index].Family.Get() == Family)
        {
            return Index;
        }
    }
    return INDEX_NONE;
}

UFamilyBase* FirstOf(const TArray<FFamilyInWar>& Team)
{
    // Position alone makes a family the main one. If slot 0 resolves to null the result is null,
    // and the next entry does not step in.
    return Team.Num() > 0 ? Team[0].Family.Get() : nullptr;
}

TArray<UFamilyBase*> FamiliesOf(const TArray<FFamilyInWar>& Team)
{
    TArray<UFamilyBase*> Result;
    Result.Reserve(Team.Num());
    for (const FFamilyInWar& Entry : Team)
    {
        // Entries that resolve to null are kept, so the result lines up with the team by index and
        // its users must expect null elements.
        Result.Add(Entry.Family.Get());
    }
    return Result;
}
} // namespace

void UWarBase::OnRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController)
{
    // A new war gets its game instance in InitializeWar, a restored one here. Error reports and
    // the end of the war read it.
    GameInstance = InGameInstance;
}

FText UWarBase::GetTargetTitle_Implementation()
{
    return GetTitle();
}

const FWarScore* UWarBase::GetWarScoreData() const
{
    const UDataTable* Table = WarType.DataTable;
    // An unset or mistyped handle gives null without a message. GetEffectsForStatuses does its own
    // look-up because it reports a missing row.
    if (!Table || Table->GetRowStruct() != FWarScore::StaticStruct() || WarType.RowName.IsNone())
    {
        return nullptr;
    }
    return Table->FindRow<FWarScore>(WarType.RowName, TEXT("War scores"), false);
}

int32 UWarBase::GetTeamOf(const UFamilyBase* InFamily) const
{
    if (FindInTeam(Team1, InFamily) != INDEX_NONE)
    {
        return 1;
    }
    return FindInTeam(Team2, InFamily) != INDEX_NONE ? 2 : 0;
}

bool UWarBase::IsTeam1(UFamilyBase* InFamily) const
{
    return FindInTeam(Team1, InFamily) != INDEX_NONE;
}

bool UWarBase::IsTeam2(UFamilyBase* InFamily) const
{
    return FindInTeam(Team2, InFamily) != INDEX_NONE;
}

bool UWarBase::IsParticipantIn(UFamilyBase* InFamily) const
{
    return GetTeamOf(InFamily) != 0;
}

bool UWarBase::IsPrimaryParticipant(UFamilyBase* InFamily) const
{
    // The null test matters because FirstOf gives null for an empty team, which would otherwise
    // equal a null InFamily.
    return InFamily && (FirstOf(Team1) == InFamily || FirstOf(Team2) == InFamily);
}

bool UWarBase::GetIsPrimaryParticipant(UCharacterBase* InCharacter) const
{
    return IsValid(InCharacter) && IsPrimaryParticipant(InCharacter->GetFamily());
}

UFamilyBase* UWarBase::GetPrimaryParticipant1() const
{
    return FirstOf(Team1);
}

UFamilyBase* UWarBase::GetPrimaryParticipant2() const
{
    return FirstOf(Team2);
}

UFamilyBase* UWarBase::GetMyTeamPrimaryParticipant(UFamilyBase* InFamily) const
{
    switch (GetTeamOf(InFamily))
    {
    case 1:
        return FirstOf(Team1);
    case 2:
        return FirstOf(Team2);
    default:
        return nullptr;
    }
}

UFamilyBase* UWarBase::GetOpposite(UFamilyBase* InFamily) const
{
    // Gives the main family of the other side, even when InFamily is only an ally: for the third
    // entry of Team1 the answer is Team2's slot 0.
    switch (GetTeamOf(InFamily))
    {
    case 1:
        return FirstOf(Team2);
    case 2:
        return FirstOf(Team1);
    default:
        return nullptr;
    }
}

TArray<UFamilyBase*> UWarBase::GetTeam1() const
{
    return FamiliesOf(Team1);
}

TArray<UFamilyBase*> UWarBase::GetTeam2() const
{
    return FamiliesOf(Team2);
}

bool UWarBase::GetAllies(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const
{
    // The output is emptied before any test, so a false result leaves no families from an earlier
    // call in it. The family itself is not listed, so one fighting alone gets false.
    OutFamilies.Reset();
    const int32 Team = GetTeamOf(InFamily);
    if (Team == 0)
    {
        return false;
    }
    for (UFamilyBase* Family : FamiliesOf(Team == 1 ? Team1 : Team2))
    {
        if (Family != InFamily)
        {
            OutFamilies.Add(Family);
        }
    }
    return OutFamilies.Num() > 0;
}

bool UWarBase::GetEnemies(UFamilyBase* InFamily, TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    const int32 Team = GetTeamOf(InFamily);
    if (Team == 0)
    {
        return false;
    }
    OutFamilies = FamiliesOf(Team == 1 ? Team2 : Team1);
    return OutFamilies.Num() > 0;
}

bool UWarBase::AreAllies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const
{
    const int32 First = GetTeamOf(InFamily1);
    // Zero has to be ruled out, or two families outside the war would count as allies.
    return First != 0 && First == GetTeamOf(InFamily2);
}

bool UWarBase::AreEnemies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const
{
    const int32 First = GetTeamOf(InFamily1);
    const int32 Second = GetTeamOf(InFamily2);
    return First != 0 && Second != 0 && First != Second;
}

bool UWarBase::ArePrimaryEnemies(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const
{
    const UFamilyBase* Attacker = FirstOf(Team1);
    const UFamilyBase* Defender = FirstOf(Team2);
    // With both sides known to be non-null, the comparison below cannot succeed by null matching
    // null. The order of the two arguments does not matter.
    if (!Attacker || !Defender || !InFamily1 || !InFamily2)
    {
        return false;
    }
    return (InFamily1 == Attacker && InFamily2 == Defender) || (InFamily1 == Defender && InFamily2 == Attacker);
}

bool UWarBase::GetWarCaravans(TArray<UCaravanBase*>& OutCaravans) const
{
    OutCaravans.Reset();
    for (const TArray<FFamilyInWar>* Team : {&Team1, &Team2})
    {
        for (const FFamilyInWar& Entry : *Team)
        {
            const UFamilyBase* Family = Entry.Family.Get();
            if (!Family)
            {
                continue;
            }
            for (const TWeakObjectPtr<UCaravanBase>& Weak : Family->Caravans)
            {
                UCaravanBase* Caravan = Weak.Get();
                // Caravans of other types are left out even while their family is at war.
                if (IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army)
                {
                    OutCaravans.Add(Caravan);
                }
            }
        }
    }
    return OutCaravans.Num() > 0;
}

FText UWarBase::GetTitle() const
{
    const FWarScore* Row = GetWarScoreData();
    return Row ? Row->Title.Text : FText::GetEmpty();
}

bool UWarBase::GetEffectsForStatuses(EWarStatus InStatus, FWarScoreWinningEffect& OutEffects) const
{
    const UDataTable* Table = WarType.DataTable;
    if (!Table)
    {
        return false;
    }
    const FWarScore* Row = Table->GetRowStruct() == FWarScore::StaticStruct() ? Table->FindRow<FWarScore>(WarType.RowName, TEXT("War scores"), false) : nullptr;
    if (!Row)
    {
        // Reached for a missing row and for a table of the wrong row type. Without a game instance
        // to report to, the message goes to the log. OutEffects is left as it was on both false
        // paths.
        const FString Message = FString::Printf("Row %s does not exist in datatable %s", *WarType.RowName.ToString(), *Table->GetPathName());
        if (UTessaron_GameInstance* Instance = GameInstance.Get())
        {
            Instance->ReportContentError(Message);
        }
        else
        {
            UE_LOG(LogTessaron, Error, "%s", *Message);
        }
        return false;
    }
    const FWarScoreWinningEffect* Found = Row->WinningEffects.Find(InStatus);
    // A status with no entry in the row is not an error: the caller gets default effects and true.
    OutEffects = Found ? *Found : FWarScoreWinningEffect();
    return true;
}

int32 UWarBase::GetToday() const
{
    // The war has no clock of its own and reads the day through the main attacker. If that family
    // or its game state is missing, the day is 0.
    const UFamilyBase* First = FirstOf(Team1);
    const ATessaron_GameState* State = First ? First->GameState.Get() : nullptr;
    return State ? State->GetTotalDays() : 0;
}

int32 UWarBase::GetDurationInDays() const
{
    return GetToday() - StartDay;
}

int32 UWarBase::GetDurationInYears() const
{
    const int32 DaysInYear = UDaySettings::GetDaysInYear(this);
    // Whole years only: with a 360-day year, 800 days give 2. The test guards the division against
    // a year length of 0.
    return DaysInYear > 0 ? GetDurationInDays() / DaysInYear : 0;
}

// --- Game instance look-ups ----------------------------------------------------------------------

namespace
{
UWarBase* FindWarByTeams(const TArray<UWarBase*>& Wars, const UFamilyBase* First, const UFamilyBase* Second, bool bSameTeam)
{
    for (UWarBase* War : Wars)
    {
        if (!IsValid(War))
        {
            continue;
        }
        const int32 TeamOfFirst = War->GetTeamOf(First);
        const int32 TeamOfSecond = War->GetTeamOf(Second);
        // Both must take part. Otherwise two outsiders, both 0, would pass as being on the same
        // team.
        if (TeamOfFirst == 0 || TeamOfSecond == 0)
        {
            continue;
        }
        // For teams 1 and 2 the inner comparison is false, which fits a search for enemies; for 2
        // and 2 it is true, which fits a search for allies. The first fitting war in list order is
        // returned.
        if ((TeamOfFirst == TeamOfSecond) == bSameTeam)
        {
            return War;
        }
    }
    return nullptr;
}
} // namespace

UWarBase* UTessaron_GameInstance::FindWarAgainst(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const
{
    return FindWarByTeams(Wars, InFamily1, InFamily2, false);
}

UWarBase* UTessaron_GameInstance::FindWarIsAllyIn(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const
{
    return FindWarByTeams(Wars, InFamily1, InFamily2, true);
}
