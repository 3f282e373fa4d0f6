/*
 * Writes four lines of war statistics, appended to whatever OutLines already holds. Totals of past
 * events come from WarCounters, while participants, cooldowns, held conquests, recorded victories
 * and weariness are counted afresh from the current wars and families.
 */
#include "Families/FamilyBase.h"
#include "Families/WarBase.h"
#include "GameInstance/Tessaron_GameInstance.h"

void UTessaron_GameInstance::GetWarSummary(TArray<FString>& OutLines) const
{
    int32 Participants = 0;
    int32 UnderCooldown = 0;
    for (const UWarBase* War : Wars)
    {
        if (!IsValid(War))
        {
            continue;
        }
        Participants += War->Team1.Num() + War->Team2.Num();
        // Two primaries fighting again while their cooldown runs would break the declaration check.
        const UFamilyBase* Attacker = War->GetPrimaryParticipant1();
        UFamilyBase* Defender = War->GetPrimaryParticipant2();
        const FWarCooldown* Cooldown = Attacker ? Attacker->FindWarCooldown(Defender) : nullptr;
        // The cooldown must end after the day the war began: an end on day 120 counts for a war
        // begun on day 100, an end on day 100 does not.
        UnderCooldown += Cooldown && Cooldown->EndDate.DateInDays > War->StartDay ? 1 : 0;
    }
    int32 ConquestsHeld = 0;
    int32 WonWarsRecorded = 0;
    int32 Weary = 0;
    for (const UFamilyBase* Family : Families)
    {
        if (!IsValid(Family))
        {
            continue;
        }
        ConquestsHeld += Family->ConqueredFiefdoms.Num();
        Weary += Family->GetWarWearinessLevel() > 0 ? 1 : 0;
        for (const FWonWars& Won : Family->WarsWon)
        {
            // One record can stand for several victories, so the counts are summed and not the
            // records.
            WonWarsRecorded += Won.Count;
        }
    }
    const FWarCounters& Counts = WarCounters;
    // The running figure is the full length of Wars, including entries the loop skipped as
    // invalid.
    OutLines.Add(FString::Printf("wars: %d declared, %d ended, %d running with %d participants, %d begun under a cooldown", Counts.Declared,
                                 Counts.Ended, Wars.Num(), Participants, UnderCooldown));
    OutLines.Add(FString::Printf("war allies: %d joined, %d settled without joining, %d left", Counts.AlliesJoined, Counts.AlliesSettled,
                                 Counts.AlliesLeft));
    OutLines.Add(FString::Printf("war outcomes: %d peace sued, %d won by attackers, %d won by defenders, %d won wars recorded", Counts.PeaceSued,
                                 Counts.Team1Won, Counts.Team2Won, WonWarsRecorded));
    OutLines.Add(FString::Printf("conquests: %d made, %d held; %d families war-weary", Counts.Conquests, ConquestsHeld, Weary));
}
