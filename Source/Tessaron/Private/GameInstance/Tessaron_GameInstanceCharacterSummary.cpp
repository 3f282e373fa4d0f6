/*
 * Turns the living characters and the counters of CharacterStatistics into text lines for a run
 * report. The age groups are counted afresh from Characters at the time of the call, while deaths,
 * relations, traits and skill points are read from counters kept elsewhere. Relation counts come
 * as maps by type, and the helpers treat a type without an entry as zero. Lines are appended, so
 * what OutLines already holds stays in front.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "Characters/CharacterBase.h"

namespace
{
const char* RelationTypeName(ERelationType Type)
{
    // The numeric value of a type is its position here, so the names must keep the order of the
    // enum. A value past the end of the table gives "Unknown".
    static const char* const Names[] = {"None",    "MyFather", "MyMother", "MyChild",  "Married",  "War",      "MyLover",
                                        "MyFriend", "MyEnemy", "Pregnant", "Alliance", "Family",   "Betrothed"};
    const int32 Index = static_cast<int32>(Type);
    return Index < static_cast<int32>(sizeof(Names) / sizeof(Names[0])) ? Names[Index] : "Unknown";
}

// "MyFriend 3, Married 1" in the order of the types; "0" when nothing was counted.
FString ByType(const TMap<ERelationType, int32>& Counts)
{
    FString Text;
    // Walking the enum and not the map keeps the order of the text the same whichever relation was
    // counted first. The loop stops at Betrothed, so a type added after it would need a new bound
    // here as well as a name.
    for (int32 Index = 0; Index <= static_cast<int32>(ERelationType::Betrothed); ++Index)
    {
        const int32* Count = Counts.Find(static_cast<ERelationType>(Index));
        if (Count && *Count > 0)
        {
            Text += FString::Printf("%s%s %d", Text.IsEmpty() ? "" : ", ", RelationTypeName(static_cast<ERelationType>(Index)), *Count);
        }
    }
    return Text.IsEmpty() ? FString("0") : Text;
}

int32 Of(const TMap<ERelationType, int32>& Counts, ERelationType Type)
{
    // Find leaves the map as it is, where a lookup that adds entries would not work on a const
    // map.
    const int32* Count = Counts.Find(Type);
    return Count ? *Count : 0;
}
} // namespace

void UTessaron_GameInstance::GetCharacterRunSummary(TArray<FString>& OutLines) const
{
    const FCharacterStatistics& Stats = CharacterStatistics;
    static const char* const Groups[] = {"toddlers", "children", "youths", "adults", "middle-aged", "elders"};
    int32 ByGroup[6] = {};
    for (const UCharacterBase* Character : Characters)
    {
        // Group values start at 1 for toddlers, so 1 becomes column 0 and 6 becomes column 5.
        // Value 0 and an invalid character both give -1 and are left out, which means the columns
        // can add up to less than Characters.Num().
        const int32 Group = IsValid(Character) ? static_cast<int32>(Character->GetAgeGroup()) - 1 : -1;
        if (Group >= 0 && Group < 6)
        {
            ++ByGroup[Group];
        }
    }
    FString Living;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // Groups without characters are printed with 0, so the line has the same six entries in
        // each report.
        Living += FString::Printf("%s%s %d", Index ? ", " : "", Groups[Index], ByGroup[Index]);
    }
    OutLines.Add("living by age group: " + Living);
    OutLines.Add(FString::Printf("character deaths: %d", Stats.Deaths));
    OutLines.Add(FString::Printf("age groups reached: %d", Stats.AgeGroupsReached));
    OutLines.Add(FString::Printf("marriages: %d", Of(Stats.RelationsMade, ERelationType::Married)));
    OutLines.Add(FString::Printf("betrothals: %d", Of(Stats.RelationsMade, ERelationType::Betrothed)));
    OutLines.Add("relations made: " + ByType(Stats.RelationsMade));
    OutLines.Add("relations renewed: " + ByType(Stats.RelationsRenewed));
    OutLines.Add("relations expired: " + ByType(Stats.RelationsExpired));
    OutLines.Add(FString::Printf("traits given: %d", Stats.TraitsGiven));
    OutLines.Add(FString::Printf("traits expired: %d", Stats.TraitsExpired));
    OutLines.Add(FString::Printf("traits cancelled: %d", Stats.TraitsCancelled));
    OutLines.Add(FString::Printf("skill points gained: %d from experience, %d with age", Stats.SkillPointsFromExperience, Stats.SkillPointsFromGrowth));
}
