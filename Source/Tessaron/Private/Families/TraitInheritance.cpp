/*
 * Gives characters traits by weighted random draw. BuildTraitWeights filters the candidates and
 * weighs each one by what the parents have, then PickWeightedTraits draws from that list, drops
 * what clashes with each pick, and finally adds the traits of the family's traditions. Starting
 * traits take the same path without parents, and a reroll first wipes the old traits and the
 * relations cached from them.
 */
#include "Families/TraitInheritance.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitData.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_AssetManager.h"

namespace
{
int32 WeightFor(const UTraitSettings& Settings, const UCharacterTraitData* Trait, const UCharacterBase* Father, const UCharacterBase* Mother)
{
    // Opposites are tested before matches, so they win: if the father has the trait and the mother
    // its opposite, the result is OtherParentHaveOppositeTrait. With either parent missing,
    // heredity is ignored altogether.
    if (!Father || !Mother)
    {
        return Settings.Normal;
    }
    const bool FatherOpposite = Father->HasOppositeTrait(Trait);
    const bool MotherOpposite = Mother->HasOppositeTrait(Trait);
    if (FatherOpposite && MotherOpposite)
    {
        return Settings.BothParentsHaveOppositeTrait;
    }
    if (FatherOpposite || MotherOpposite)
    {
        return Settings.OtherParentHaveOppositeTrait;
    }
    const bool FatherHas = Father->HasTrait(Trait);
    const bool MotherHas = Mother->HasTrait(Trait);
    if (FatherHas && MotherHas)
    {
        return Settings.BothParentsHaveTrait;
    }
    return FatherHas || MotherHas ? Settings.OtherParentHaveTrait : Settings.Normal;
}

// Whether either of the two names the other as its opposite (the picked trait's list is loaded).
bool AreOpposed(const UTraitDataBase* Picked, const UTraitDataBase* Other)
{
    for (const TSoftObjectPtr<UTraitDataBase>& Entry : Picked->OppositeTraits)
    {
        if (!Entry.IsNull() && Entry.LoadSynchronous() == Other)
        {
            return true;
        }
    }
    // The opposition may be listed on one side only, so the other trait is asked too.
    return Other->ListsAsOpposite(Picked);
}
} // namespace

TArray<FTraitWeight> FTraitInheritance::BuildTraitWeights(const UCharacterBase* Character, const TArray<UCharacterTraitData*>& Candidates,
                                                          const UCharacterBase* Father, const UCharacterBase* Mother, ETraitType Kind)
{
    const UTraitSettings* Settings = UTraitSettings::GetTraitSettings(nullptr);
    TArray<FTraitWeight> Weights;
    for (UCharacterTraitData* Trait : Candidates)
    {
        if (!IsValid(Trait) || Trait->Type != Kind || Trait->NotAtCharacterCreation)
        {
            continue;
        }
        // A setting of 0 takes the trait out of the draw entirely.
        if (const int32 Weight = WeightFor(*Settings, Trait, Father, Mother); Weight != 0)
        {
            Weights.Add({Trait, Weight});
        }
    }
    return Weights;
}

void FTraitInheritance::PickWeightedTraits(UCharacterBase* Character, TArray<FTraitWeight> Weights, int32 Count)
{
    if (!IsValid(Character))
    {
        return;
    }
    for (int32 Round = 0; Round < Count && !Weights.IsEmpty(); ++Round)
    {
        int32 Sum = 0;
        for (const FTraitWeight& Entry : Weights)
        {
            Sum += Entry.Weight;
        }
        // Drawn below the sum, so that a round with weights left always picks one.
        const int32 Draw = FMath::RandHelper(Sum);
        // Walks the running total until it passes the draw. With weights 3 and 5 the draw is 0 to
        // 7: 0 to 2 picks the first, 3 to 7 the second.
        int32 Running = 0;
        UCharacterTraitData* Picked = nullptr;
        for (const FTraitWeight& Entry : Weights)
        {
            Running += Entry.Weight;
            if (Draw < Running)
            {
                Picked = Entry.Trait;
                break;
            }
        }
        if (!Picked)
        {
            continue;
        }
        Character->GiveTrait(Picked, false);
        // Later rounds can then neither repeat this trait nor draw one opposed to it. The list may
        // run empty this way before Count is reached. Weights is a by-value copy, so the caller's
        // list stays whole.
        Weights.RemoveAll([Picked](const FTraitWeight& Entry) { return Entry.Trait == Picked || AreOpposed(Picked, Entry.Trait); });
    }
    const UFamilyBase* Family = Character->GetFamily();
    if (!Family)
    {
        return;
    }
    for (const UTraditionData* Tradition : Family->Traditions)
    {
        if (auto* Trait = Tradition ? Cast<UCharacterTraitData>(Tradition->TraitToGive) : nullptr)
        {
            Character->GiveTrait(Trait, true);
        }
    }
}

void UCharacterBase::RerollTraits()
{
    Traits.Empty();
    // What the old traits gave the relations goes with them, even when the draw gives nothing.
    ClearCachedRelations();
    ClearCachedRelationsWithMe();
    OnValuesChanged();
    GiveStartingTraits();
}

bool UCharacterBase::GiveStartingTraits()
{
    TArray<UCharacterTraitData*> Candidates;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Candidates);
    // Null parents give each candidate the Normal weight, so this is an even draw of one
    // personality trait.
    FTraitInheritance::PickWeightedTraits(this, FTraitInheritance::BuildTraitWeights(this, Candidates, nullptr, nullptr, ETraitType::Personality), 1);
    return !Traits.IsEmpty();
}
