/*
 * Seeds the game with relations between characters of different normal families, following the
 * StartingRelations rows. GenerateStartingRelations supplies a random source, and
 * GenerateStartingRelationsWith takes one family after another, draws how many tries a row gets,
 * and pairs a fitting member with a fitting outsider through CreateRelation. Both sides are looked
 * up afresh, so a family can be given ties on its own turn and again as the outsider on another
 * family's turn. The game instance must have finished loading, otherwise nothing is created and
 * the result is false.
 */
#include "Strategy/Tessaron_GameState.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "World.h"

#include <algorithm>

namespace
{
// A missing family or missing family data counts as not normal, so callers can pass the result of
// GetFamily unchecked.
bool IsNormalFamily(const UFamilyBase* Family)
{
    return Family && Family->FamilyData && Family->FamilyData->FamilyType == EFamilyType::Normal;
}

// Neuter as the wanted gender means no restriction and matches everyone. Character must not be
// null.
bool HasGender(const UCharacterBase* Character, ETextGender Wanted)
{
    return Wanted == ETextGender::Neuter || Character->Gender == Wanted;
}
} // namespace

bool ATessaron_GameState::GenerateStartingRelations()
{
    FStartingRelationsRandom Random;
    return GenerateStartingRelationsWith(Random);
}

bool ATessaron_GameState::GenerateStartingRelationsWith(FStartingRelationsRandom& Random)
{
    const UWorld* World = GetWorld();
    auto* Instance = World ? Cast<UTessaron_GameInstance>(World->GetGameInstance()) : nullptr;
    if (!IsValid(Instance) || Instance->IsLoading() || !IsValid(this))
    {
        return false;
    }
    // The array is copied, so the loop keeps its own list whatever the calls below do to the
    // instance's array.
    const TArray<UFamilyBase*> Families = Instance->Families;
    for (UFamilyBase* Family : Families)
    {
        if (!IsNormalFamily(Family))
        {
            continue;
        }
        TArray<UCharacterBase*> Members;
        Family->GetFamilyMembers(Members);
        for (const FStartingRelation& Row : StartingRelations)
        {
            if (!IsValid(Row.Relation))
            {
                continue;
            }
            // This is a number of tries, not of relations: a try that draws the value 0 or finds
            // no partner is used up.
            const int32 Count = Random.InRange(Row.MinCount, Row.MaxCount);
            if (Count <= 0)
            {
                continue;
            }
            TArray<UCharacterBase*> Candidates;
            for (UCharacterBase* Member : Members)
            {
                const int32 Age = Member->GetAgeCallable();
                if (IsNormalFamily(Member->GetFamily()) && Age >= Row.MinAge && Age <= 100 && HasGender(Member, Row.Gender))
                {
                    Candidates.Add(Member);
                }
            }
            for (int32 Attempt = 0; Attempt < Count && !Candidates.IsEmpty(); ++Attempt)
            {
                const int32 Value = Random.InRange(Row.MinValue, Row.MaxValue);
                if (Value == 0)
                {
                    continue;
                }
                const int32 Chosen = Random.Index(Candidates.Num());
                UCharacterBase* Member = Candidates[Chosen];
                const int32 Age = Member->GetAgeCallable();
                // Ages are widened to 64 bits so a very large MaxAgeDifference cannot overflow.
                // With Age 30, MaxAgeDifference 10 and OtherPersonMinAge 25, partners from 25 to
                // 40 qualify.
                const int64 Lowest = std::max<int64>(Row.OtherPersonMinAge, static_cast<int64>(Age) - Row.MaxAgeDifference);
                const int64 Highest = static_cast<int64>(Age) + Row.MaxAgeDifference;
                const bool Feminine = Member->Gender == ETextGender::Feminine;
                ETextGender OtherGender = ETextGender::Neuter;
                if (Row.OtherGender == ERequiredGender::OppositeGenderOnly)
                {
                    OtherGender = Feminine ? ETextGender::Masculine : ETextGender::Feminine;
                }
                else if (Row.OtherGender == ERequiredGender::SameGenderOnly)
                {
                    OtherGender = Feminine ? ETextGender::Feminine : ETextGender::Masculine;
                }
                TArray<UCharacterBase*> Others;
                for (UCharacterBase* Character : Instance->Characters)
                {
                    if (!IsValid(Character) || Character->GetFamily() == Family || !IsNormalFamily(Character->GetFamily()))
                    {
                        continue;
                    }
                    const int32 OtherAge = Character->GetAgeCallable();
                    if (OtherAge >= Lowest && OtherAge <= Highest && HasGender(Character, OtherGender))
                    {
                        Others.Add(Character);
                    }
                }
                if (Others.IsEmpty())
                {
                    // The member stays among the candidates and may be drawn again on a later try.
                    continue;
                }
                UCharacterBase* Other = Others[Random.Index(Others.Num())];
                Instance->CreateRelation(Row.Relation, {Member, Other}, 0, Value, nullptr);
                // A member starts at most one relation per row. The next row builds a new
                // candidate list, so the same member can be chosen again there.
                Candidates.RemoveAt(Chosen);
            }
        }
        if (!Family->bIsPlayer)
        {
            Family->GenerateHeadOfFamilyRandomRelations();
        }
    }
    return true;
}
