/*
 * Works out a character's skill values, trades experience for skill points, rolls starting skills
 * and turns skills into overseer multipliers. Base values sit in Skills and unspent experience in
 * SkillXP, while GetSkill adds the traits to the base on each call. Comparisons, experience limits
 * and overseer effects all use that effective value, so a trait can change what the next point
 * costs. Starting skills are written straight into Skills, either up to a fixed total or by
 * replaying the character's years one at a time.
 */
#include "Characters/CharacterBase.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/OverseerEffectData.h"
#include "Characters/SkillSettings.h"
#include "Characters/TraitBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Math/MathUtility.h"
#include "Strategy/DaySettings.h"

#include <limits>

namespace
{
// Raises a stored value by one, a value below 1 counting as 0, within the skill's clamps.
void RaiseByOne(FSkillValue& Entry)
{
    Entry.Value = Entry.GetReadValue() + 1;
    Entry.ClampValue();
}
} // namespace

// Adds the change from each valid trait to the base value and clamps once at the end. With a
// maximum of 10, a base of 9 and traits of +3 and -4 give 8, whereas clamping after each trait
// would give 6.
int32 UCharacterBase::GetSkill(USkillData* InSkill) const
{
    if (!InSkill)
    {
        return 0;
    }
    int32 Value = GetSkillBase(InSkill);
    for (const UTraitBase* Trait : GetTraits())
    {
        Value += IsValid(Trait) ? Trait->GetSkillChange(InSkill) : 0;
    }
    // Should Max lie below Min, Min serves as both bounds, so the clamp never gets a reversed
    // range.
    return FMath::Clamp(Value, InSkill->Min, FMath::Max(InSkill->Min, InSkill->Max));
}

// Finds the skill by its asset name among this character's entries and returns the effective
// value, traits included. An unknown name gives 0.
void UCharacterBase::GetSkillByName(FName InName, float& OutValue) const
{
    const FSkillValue* Entry = Skills.FindByPredicate([InName](const FSkillValue& Value) { return Value.Skill && Value.Skill->GetFName() == InName; });
    OutValue = Entry ? static_cast<float>(GetSkill(Entry->Skill)) : 0.f;
}

// Buys as many points as the experience covers and keeps the rest. With limits of 10 and 20, no
// traits and a skill of 1, gaining 35 spends 10, then 20, and leaves 5, with the skill at 3.
// Returns true if at least one point was bought.
bool UCharacterBase::GainXP(USkillData* InSkill, int32 InXP)
{
    if (!IsValid(InSkill))
    {
        return false;
    }
    // This reference points into the map's storage, so nothing called in the loop may add a key to
    // SkillXP while it is in use.
    int32& Experience = SkillXP.FindOrAdd(InSkill);
    Experience += InXP;
    bool Gained = false;
    // A limit is at least 1 (the settings refuse others), so every pass spends experience.
    while (Experience >= 1)
    {
        // Read again on each pass, because the point just bought can move the skill to a different
        // limit.
        const int32 Limit = GetXPLimit(InSkill);
        if (Experience < Limit || Limit < 1)
        {
            break;
        }
        SetSkillBase(InSkill, GetSkillBase(InSkill) + 1);
        Experience -= Limit;
        Gained = true;
        if (UTessaron_GameInstance* Instance = GameInstance.Get())
        {
            ++Instance->CharacterStatistics.SkillPointsFromExperience;
        }
    }
    if (!Gained)
    {
        OnValuesChanged();
    }
    return Gained;
}

// Reads without adding an entry, unlike GainXP; a skill that never gained experience gives 0.
int32 UCharacterBase::GetXP(USkillData* InSkill) const
{
    const int32* Experience = SkillXP.Find(InSkill);
    return Experience ? *Experience : 0;
}

// Without settings or limits the cost is the largest int32, which in practice stops points from
// being bought.
int32 UCharacterBase::GetXPLimit(USkillData* InSkill) const
{
    const USkillSettings* Settings = USkillSettings::GetCachedSkillSettings();
    if (!Settings || Settings->Limits.IsEmpty())
    {
        return std::numeric_limits<int32>::max();
    }
    // Skill 1 uses the first limit, and the ends are clamped: with three limits, skill 0 reads
    // index 0 and skill 8 reads index 2.
    const int32 Index = FMath::Clamp(GetSkill(InSkill) - 1, 0, Settings->Limits.Num() - 1);
    return Settings->Limits[Index];
}

// Only a strictly higher skill rules it out, so tied skills all count as highest.
bool UCharacterBase::IsHighestSkill(USkillData* InSkill) const
{
    const int32 Value = GetSkill(InSkill);
    return !Skills.ContainsByPredicate([this, InSkill, Value](const FSkillValue& Entry) { return Entry.Skill != InSkill && GetSkill(Entry.Skill) > Value; });
}

bool UCharacterBase::IsLowestSkill(USkillData* InSkill) const
{
    const int32 Value = GetSkill(InSkill);
    return !Skills.ContainsByPredicate([this, InSkill, Value](const FSkillValue& Entry) { return Entry.Skill != InSkill && GetSkill(Entry.Skill) < Value; });
}

// On a tie the earlier entry wins and the later one goes to Others: values 4, 7, 7 make the second
// entry the highest. If no value is above 0, Highest stays null.
void UCharacterBase::GetHighestSkill(USkillData*& Highest, TArray<USkillData*>& Others) const
{
    Highest = nullptr;
    Others.Reset();
    int32 Best = 0;
    for (const FSkillValue& Entry : Skills)
    {
        const int32 Value = GetSkill(Entry.Skill);
        if (Value > Best)
        {
            Best = Value;
            Highest = Entry.Skill;
        }
    }
    for (const FSkillValue& Entry : Skills)
    {
        if (Entry.Skill != Highest)
        {
            Others.Add(Entry.Skill);
        }
    }
}

// With bRandom, points are scattered one by one until the total reaches 45. Otherwise the skills
// start from 1 and grow through every year up to the present age, so older characters have had
// more chances to rise.
void UCharacterBase::RandomizeSkills(bool bRandom)
{
    if (bRandom)
    {
        for (FSkillValue& Entry : Skills)
        {
            Entry.Value = 0;
            // The clamp may lift the 0 to the skill's own minimum.
            Entry.ClampValue();
        }
        while (GetTotalSkillValue() < 45)
        {
            // Stop once no skill can rise any more: clamps or an empty list would loop for ever.
            const bool CanRise = Skills.ContainsByPredicate([](const FSkillValue& Entry)
                                                            {
                                                                // Tried on a copy, so asking whether a skill can
                                                                // rise leaves the real entry alone.
                                                                FSkillValue Raised = Entry;
                                                                RaiseByOne(Raised);
                                                                return Raised.GetReadValue() > Entry.GetReadValue();
                                                            });
            if (!CanRise)
            {
                break;
            }
            // The pick may hit a skill already at its maximum; that pass changes nothing and the
            // loop draws again. The check above also guarantees that the list is not empty here.
            RaiseByOne(Skills[FMath::RandHelper(Skills.Num())]);
        }
        return;
    }
    for (FSkillValue& Entry : Skills)
    {
        Entry.Value = 1;
        Entry.ClampValue();
    }
    const int32 ChildAge = UDaySettings::GetGameplay_ChildAge(this);
    const int32 YoungAge = UDaySettings::GetGameplay_YoungAge(this);
    const int32 AdultAge = UDaySettings::GetGameplay_AdultAge(this);
    const int32 Age = GetAgeCallable();
    for (int32 Year = 1; Year <= Age; ++Year)
    {
        GrowSkillsWithAge(Year, ChildAge, YoungAge, AdultAge);
    }
}

// Applies one year of growth. The yearly chance ends after 20, but the bonus at the three age
// thresholds does not depend on that limit.
void UCharacterBase::GrowSkillsWithAge(int32 Age, int32 ChildAge, int32 YoungAge, int32 AdultAge)
{
    if (Age <= 20)
    {
        for (FSkillValue& Entry : Skills)
        {
            const int32 Chance = Entry.Skill ? Entry.Skill->GetInheritedGrowthChance(this) : 0;
            // The roll is a whole number from 0 to 99, so a chance of 30 succeeds on 0 to 29. Min
            // covers a random value of exactly 1, which would give 100 and make a chance of 100
            // fail.
            if (FMath::Min(99, static_cast<int32>(FMath::FRand() * 100.f)) < Chance)
            {
                RaiseByOne(Entry);
            }
        }
    }
    // If two thresholds share the same age, the bonus is still given only once that year.
    if (Age == ChildAge || Age == YoungAge || Age == AdultAge)
    {
        for (FSkillValue& Entry : Skills)
        {
            // RandHelper(4) yields 0 to 3, so a threshold may add nothing.
            Entry.Value = Entry.GetReadValue() + FMath::RandHelper(4);
            Entry.ClampValue();
        }
    }
}

namespace
{
// The member pointers choose which table and which skill to read, so the four getters below share
// one lookup. Without character or overseer data the result is 0.
float OverseerEntry(const UCharacterBase& Overseer, TArray<float> UOverseerEffectData::*Table, USkillData* UOverseerEffectData::*Skill)
{
    const UOverseerEffectData* Data = Overseer.CharacterData ? Overseer.CharacterData->OverseerData : nullptr;
    return Data ? UOverseerEffectData::GetMultiplier(Data->*Table, Overseer.GetSkill(Data->*Skill)) : 0.f;
}
} // namespace

float UCharacterBase::GetProductionMultiplier() const
{
    return OverseerEntry(*this, &UOverseerEffectData::ProductionMultipliers, &UOverseerEffectData::OverseerProductionSkill);
}

float UCharacterBase::GetHappinessMultiplier() const
{
    return OverseerEntry(*this, &UOverseerEffectData::HappinessMultipliers, &UOverseerEffectData::OverseerHappinessSkill);
}

float UCharacterBase::GetAusterityMultiplier() const
{
    // Negated here: a table entry of 0.2 is returned as -0.2.
    return -OverseerEntry(*this, &UOverseerEffectData::AusterityMultipliers, &UOverseerEffectData::OverseerAusteritySkill);
}

float UCharacterBase::GetSafetyBonus() const
{
    return OverseerEntry(*this, &UOverseerEffectData::SafetyMultipliers, &UOverseerEffectData::OverseerSafetySkill);
}
