/*
 * Turns a list of units into the facts a conflict needs: the families taking part, the usable
 * units, each family's companions and a fitting playground. It keeps no state; results are
 * returned or written to the caller's array. For companions, GetUnlockedCompanions builds the
 * pool, CountCompanions measures the current selection and SelectCompanion changes it, while
 * SelectCompanionsForFamily drives all three until the wanted number is reached or no progress is
 * possible.
 */
#include "Conflicts/ConflictParticipants.h"

#include "Characters/CharacterDataAssets.h"
#include "Characters/CompanionBase.h"
#include "Conflicts/PlaygroundData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

#include <string_view>
#include <utility>

// Families come out in the order of their first unit: units a1, b1, a2 of families A and B give
// [A, B]. Units that are invalid or lack a valid family add nothing.
TArray<UFamilyBase*> ConflictParticipants::GetInvolvedFamilies(const TArray<UUnitBase*>& Units)
{
    TArray<UFamilyBase*> Families;
    for (const UUnitBase* Unit : Units)
    {
        UFamilyBase* Family = IsValid(Unit) ? Unit->GetFamily() : nullptr;
        if (IsValid(Family))
        {
            Families.AddUnique(Family);
        }
    }
    return Families;
}

// Keeps the first entry of each usable unit, in order, and returns how many entries went, repeats
// included: [a, null, a, b] becomes [a, b] and returns 2.
int32 ConflictParticipants::RemoveInvalidParticipants(TArray<UUnitBase*>& Units)
{
    TArray<UUnitBase*> Kept;
    for (UUnitBase* Unit : Units)
    {
        if (IsValid(Unit) && IsValid(Unit->GetFamily()) && !Kept.Contains(Unit))
        {
            Kept.Add(Unit);
        }
    }
    const int32 Dropped = Units.Num() - Kept.Num();
    Units = std::move(Kept);
    return Dropped;
}

// An empty tag container matches no companion rather than every one. A single shared tag is
// enough, and BigIcon must be set.
bool ConflictParticipants::IsValidCompanion(const UCompanionData* Companion, const FGameplayTagContainer& CompanionTags)
{
    return Companion && !CompanionTags.IsEmpty() && Companion->PlaygroundTags.HasAny(CompanionTags) && !Companion->BigIcon.IsNull();
}

// A null Data counts the family's companions of every kind, while a null Family gives 0.
int32 ConflictParticipants::CountCompanions(const TArray<UUnitBase*>& Units, const UFamilyBase* Family, const UCompanionData* Data)
{
    int32 Count = 0;
    for (const UUnitBase* Unit : Units)
    {
        const UCompanionBase* Companion = Cast<UCompanionBase>(Unit);
        if (Companion && Family && Companion->GetFamily() == Family && (!Data || Companion->CompanionData == Data))
        {
            ++Count;
        }
    }
    return Count;
}

// The first source that applies is used alone: the cheat menu, then the emperor's list, then the
// fiefdom. All of them pass the same filter at the end, and false means the list is empty.
bool ConflictParticipants::GetUnlockedCompanions(const FCompanionContext& Context, UFamilyBase* Family, TArray<UCompanionData*>& OutCompanions)
{
    OutCompanions.Reset();
    if (!IsValid(Family) || !IsValid(Context.Controller))
    {
        return false;
    }
    if (Context.Controller->ShowCheatMenu)
    {
        UTessaron_AssetManager::GetAllLoadedCompanions(OutCompanions);
    }
    else if (Family->IsEmperor())
    {
        if (Context.GameState)
        {
            OutCompanions = Context.GameState->GetEmperorCompanionsForPeaceNegotiations();
        }
    }
    else if (const AFiefdom* Fiefdom = Family->Fiefdom.Get(); IsValid(Fiefdom))
    {
        OutCompanions = Fiefdom->GetAllUnlockedCompanions();
    }
    OutCompanions.RemoveAll([&Context](const UCompanionData* Companion) { return !IsValidCompanion(Companion, Context.CompanionTags); });
    return !OutCompanions.IsEmpty();
}

// True means that an entry was removed. Adding returns false even on success, so
// SelectCompanionsForFamily recounts after each call.
bool ConflictParticipants::SelectCompanion(const FCompanionContext& Context, UFamilyBase* Family, UCompanionData* Data, bool Select,
                                           TArray<UUnitBase*>& Units)
{
    if (!IsValid(Family) || !Context.GameInstance)
    {
        return false;
    }
    if (Select)
    {
        if (UCompanionBase* Companion = Context.GameInstance->CreateCompanion(Data, Family))
        {
            Units.Add(Companion);
        }
        return false;
    }
    bool Removed = false;
    // Runs backwards so that RemoveAt does not shift entries still to be visited. Every match is
    // removed, not just one.
    for (int32 Index = Units.Num() - 1; Index >= 0; --Index)
    {
        const UCompanionBase* Companion = Cast<UCompanionBase>(Units[Index]);
        if (Companion && Companion->GetFamily() == Family && Companion->CompanionData == Data)
        {
            Units.RemoveAt(Index);
            Removed = true;
        }
    }
    return Removed;
}

// Lowest tiers leave first and highest tiers join first: with none selected, Wanted 2 and pool
// tiers 1, 3, 2, it adds tier 3 and then tier 2. The result says whether the family has any
// companion, not whether Wanted was met.
bool ConflictParticipants::SelectCompanionsForFamily(const FCompanionContext& Context, UFamilyBase* Family, int32 Wanted, TArray<UUnitBase*>& Units)
{
    TArray<UCompanionData*> Pool;
    GetUnlockedCompanions(Context, Family, Pool);
    int32 Have = CountCompanions(Units, Family);
    while (Have > Wanted && !Pool.IsEmpty())
    {
        UCompanionData* Lowest = nullptr;
        for (UCompanionData* Data : Pool)
        {
            if (CountCompanions(Units, Family, Data) > 0 && (!Lowest || Data->Tier < Lowest->Tier))
            {
                Lowest = Data;
            }
        }
        if (!Lowest)
        {
            break;
        }
        SelectCompanion(Context, Family, Lowest, false, Units);
        const int32 Now = CountCompanions(Units, Family);
        // Stops when nothing was removed, for instance because Context has no GameInstance; the
        // loop would otherwise never end.
        if (Now >= Have)
        {
            break;
        }
        Have = Now;
    }
    // This can also refill after the loop above, because removing a kind drops all its copies: two
    // copies with Wanted 1 fall from 2 to 0, and one companion is added here.
    while (Have < Wanted && !Pool.IsEmpty())
    {
        UCompanionData* Highest = nullptr;
        for (UCompanionData* Data : Pool)
        {
            if (CountCompanions(Units, Family, Data) == 0 && (!Highest || Data->Tier > Highest->Tier))
            {
                Highest = Data;
            }
        }
        if (!Highest)
        {
            break;
        }
        SelectCompanion(Context, Family, Highest, true, Units);
        const int32 Now = CountCompanions(Units, Family);
        if (Now <= Have)
        {
            break;
        }
        Have = Now;
    }
    return CountCompanions(Units, Family) > 0;
}

// Draws at random among the matching playgrounds that occur least often in AlreadyChosen, so none
// repeats while an unused match is left. Returns null without a match.
UPlaygroundData* ConflictParticipants::SelectPlaygroundFrom(const TArray<UPlaygroundData*>& Candidates, EPlaygroundType Type,
                                                            const FGameplayTagContainer& Tags, int32 TeamCount,
                                                            const TArray<UPlaygroundData*>& AlreadyChosen)
{
    TArray<UPlaygroundData*> LeastUsed;
    int32 LeastUses = 0;
    for (int32 Index = Candidates.Num() - 1; Index >= 0; --Index)
    {
        UPlaygroundData* Playground = Candidates[Index];
        if (!IsValid(Playground) || !Playground->DoesHaveTags(Tags) || Playground->Type != Type || !Playground->DoesSupportTeamsCount(TeamCount))
        {
            continue;
        }
        int32 Uses = 0;
        for (const UPlaygroundData* Chosen : AlreadyChosen)
        {
            Uses += Chosen == Playground ? 1 : 0;
        }
        if (LeastUsed.IsEmpty() || Uses < LeastUses)
        {
            LeastUsed = {Playground};
            LeastUses = Uses;
        }
        else if (Uses == LeastUses)
        {
            LeastUsed.Add(Playground);
        }
    }
    if (LeastUsed.IsEmpty())
    {
        return nullptr;
    }
    const int32 Count = LeastUsed.Num();
    const float Fraction = static_cast<float>(FMath::Rand() & 0x7FFF) * (1.f / 32767.f);
    // Fraction can be exactly 1, which would point past the end: with Count 3, a draw of 32767
    // gives index 3, and Min lowers it to 2.
    return LeastUsed[FMath::Min(static_cast<int32>(Fraction * static_cast<float>(Count)), Count - 1)];
}

int32 ConflictParticipants::GetMaxSupportedTeamsFrom(const TArray<UPlaygroundData*>& Candidates, EPlaygroundType Type,
                                                     const TArray<FGameplayTagContainer>& TagSets)
{
    if (TagSets.IsEmpty())
    {
        return 0;
    }
    // Must stay ascending, since Last() is returned as the highest. A count survives only if every
    // tag set has a matching playground for it: sets allowing 2 to 4 and 2 to 3 give 3.
    TArray<int32> Counts = {2, 3, 4};
    for (const FGameplayTagContainer& Tags : TagSets)
    {
        Counts.RemoveAll(
            [&Candidates, Type, &Tags](int32 Count)
            {
                return !Candidates.ContainsByPredicate(
                    [Type, &Tags, Count](const UPlaygroundData* Data)
                    { return IsValid(Data) && Data->Type == Type && Data->DoesHaveTags(Tags) && Data->DoesSupportTeamsCount(Count); });
            });
    }
    return Counts.IsEmpty() ? 0 : Counts.Last();
}

// Built from the object's path instead of its address, so it stays the same between runs while the
// path does. Null hashes like an empty path.
uint32 ConflictParticipants::GetStableId(const UObject* Object)
{
    // FNV-1a over the path's bytes.
    uint32 Hash = 2166136261u;
    const FString Path = Object ? Object->GetPathName() : FString();
    for (const char Byte : std::string_view(*Path, Path.Len()))
    {
        // Without the uint8 cast, a negative char would be sign-extended and disturb the upper
        // bits of the hash as well.
        Hash = (Hash ^ static_cast<uint8>(Byte)) * 16777619u;
    }
    return Hash;
}
