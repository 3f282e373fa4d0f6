#pragma once

#include "CoreMinimal.h"
#include "Characters/TraitTypes.h"

class UCharacterBase;
class UCharacterTraitData;

// A trait candidate and its weight; a weight list keeps the order in which entries were added.
struct FTraitWeight
{
    UCharacterTraitData* Trait = nullptr;
    int32 Weight = 0;
};

// The starting traits of characters the families make: drawn by weight, where what the parents
// have (or have the opposite of) changes a trait's weight, and opposed traits never come together.
struct FTraitInheritance
{
    // The candidates of that kind that may be given at creation, weighed by the trait settings
    // against the parents' traits; entries of weight 0 are left out.
    static TArray<FTraitWeight> BuildTraitWeights(const UCharacterBase* Character, const TArray<UCharacterTraitData*>& Candidates,
                                                  const UCharacterBase* Father, const UCharacterBase* Mother, ETraitType Kind);
    // Draws up to Count traits by weight, each round dropping the picked trait and its opposites,
    // then gives the traits the character's family traditions grant.
    static void PickWeightedTraits(UCharacterBase* Character, TArray<FTraitWeight> Weights, int32 Count);
};
