/*
 * Chooses names for new characters and families and cleans names typed by the player. Both random
 * pickers collect the names from the loaded name assets without repeats, count how often each is
 * in use among the game instance's characters or families, and draw from the rarer ones.
 * StripEditableName stands apart from them and uses no state of the game instance.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "AssetManager.h"
#include "Characters/CharacterBase.h"
#include "Characters/NamesDataAsset.h"
#include "Families/FamilyBase.h"
#include "Internationalization/Regex.h"
#include "Math/MathUtility.h"

#include <limits>
#include <string>

namespace
{
// Returned by both pickers when no candidate is left, so callers get visible text instead of an
// empty name.
const FString NoName("ERROR");

// Sees only assets already in memory and starts no loading; without an asset manager the result is
// empty.
TArray<const UNamesDataAsset*> LoadedNames()
{
    TArray<const UNamesDataAsset*> Assets;
    TArray<UObject*> Loaded;
    if (const UAssetManager* Manager = UAssetManager::GetIfValid())
    {
        Manager->GetPrimaryAssetObjectList(UNamesDataAsset::NamesAssetType, Loaded);
    }
    for (const UObject* Object : Loaded)
    {
        if (const auto* Names = Cast<UNamesDataAsset>(Object); IsValid(Names))
        {
            Assets.Add(Names);
        }
    }
    return Assets;
}
} // namespace

FString UTessaron_GameInstance::GetRandomFirstName(bool Female, UFamilyBase* InFamily) const
{
    // FString compares and hashes ignoring ASCII case, which is how names are told apart.
    TSet<FString> Excluded;
    // Names borne in the family are left out altogether, while names used elsewhere only move back
    // in the order below.
    if (InFamily)
    {
        TArray<UCharacterBase*> Members;
        InFamily->GetFamilyMembers(Members);
        for (const UCharacterBase* Member : Members)
        {
            Excluded.Add(Member->CurrentName.ToString());
        }
    }
    TArray<FString> Candidates;
    TSet<FString> Seen;
    for (const UNamesDataAsset* Names : LoadedNames())
    {
        for (const FString& Name : Female ? Names->FemaleFirstNames : Names->MaleFirstNames)
        {
            if (!Name.IsEmpty() && !Excluded.Contains(Name) && !Seen.Contains(Name))
            {
                Seen.Add(Name);
                Candidates.Add(Name);
            }
        }
    }
    if (Candidates.IsEmpty())
    {
        return NoName;
    }
    // One pass over the living builds every count.
    TMap<FString, int32> Counts;
    for (const UCharacterBase* Character : Characters)
    {
        if (Character)
        {
            ++Counts.FindOrAdd(Character->CurrentName.ToString());
        }
    }
    auto CountOf = [&Counts](const FString& Name)
    {
        const int32* Count = Counts.Find(Name);
        return Count ? *Count : 0;
    };
    // The stable sort keeps equally common names in the order of the assets.
    Candidates.StableSort([&CountOf](const FString& A, const FString& B) { return CountOf(A) < CountOf(B); });
    // The draw is among the ten least used names, or all of them when there are fewer. Three
    // candidates used 0, 2 and 5 times give Kept = 3, so each is equally likely. The early return
    // above guarantees at least one.
    const int32 Kept = FMath::Min(10, Candidates.Num());
    return Candidates[FMath::RandHelper(Kept)];
}

FString UTessaron_GameInstance::GetRandomSurname() const
{
    TArray<FString> Candidates;
    TSet<FString> Seen;
    for (const UNamesDataAsset* Names : LoadedNames())
    {
        for (const FString& Name : Names->Surnames)
        {
            if (!Seen.Contains(Name))
            {
                Seen.Add(Name);
                Candidates.Add(Name);
            }
        }
    }
    if (Candidates.IsEmpty())
    {
        return NoName;
    }
    TMap<FString, int32> Counts;
    for (const UFamilyBase* Family : Families)
    {
        if (Family)
        {
            ++Counts.FindOrAdd(Family->Surname.ToString());
        }
    }
    // Starting at the maximum lets the first candidate in, so Least cannot end up empty. For
    // counts A 1, B 0, C 0 the list goes from A to B, then to B and C, and one of these two is
    // drawn.
    int32 Lowest = std::numeric_limits<int32>::max();
    TArray<FString> Least;
    for (const FString& Name : Candidates)
    {
        const int32* Found = Counts.Find(Name);
        const int32 Count = Found ? *Found : 0;
        if (Count < Lowest)
        {
            Lowest = Count;
            Least.Reset();
        }
        if (Count == Lowest)
        {
            Least.Add(Name);
        }
    }
    return Least[FMath::RandHelper(Least.Num())];
}

// Returns whether anything is left, and OutName is set in either case. Without numbers "Jo  #1
// Ann" becomes "Jo Ann": the second space is dropped, both signs are cut, and the space before
// "Ann" follows one already kept.
bool UTessaron_GameInstance::StripEditableName(const FText& InName, FText& OutName, bool AllowNumbers)
{
    // Removing one disallowed character and one space of a double space per round, as many
    // rounds as the name has characters, ends with every disallowed character gone and every run
    // of spaces down to one: that result is built here in one pass over the name.
    static const FRegexPattern Letters("[^\\p{L}\\p{Mn}\\p{Pd}\\h\\'\\x{2019}]");
    static const FRegexPattern LettersAndNumbers("[^\\p{L}\\p{Mn}\\p{Pd}\\h\\d\\'\\x{2019}]");
    const FString Input = InName.ToString();
    FRegexMatcher Disallowed(AllowNumbers ? LettersAndNumbers : Letters, Input);
    std::string Kept;
    Kept.reserve(static_cast<size_t>(Input.Len()));
    const std::string& Bytes = Input.ToStdString();
    int32 Position = 0;
    auto Keep = [&Kept, &Bytes](int32 From, int32 To)
    {
        for (int32 Index = From; Index < To; ++Index)
        {
            const char Byte = Bytes[static_cast<size_t>(Index)];
            // Compares with what was kept, not with the previous input character, so spaces that
            // meet only after a removal also merge. A single leading space stays.
            if (Byte == ' ' && !Kept.empty() && Kept.back() == ' ')
            {
                continue;
            }
            Kept.push_back(Byte);
        }
    };
    while (Disallowed.FindNext())
    {
        Keep(Position, Disallowed.GetMatchBeginning());
        Position = Disallowed.GetMatchEnding();
    }
    // Copies the rest after the last match, which is the whole name when nothing was disallowed.
    Keep(Position, Input.Len());
    OutName = FText::FromString(FString(Kept.c_str(), static_cast<int32>(Kept.size())));
    return !Kept.empty();
}
