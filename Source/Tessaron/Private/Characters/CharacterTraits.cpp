/*
 * Keeps a character's own traits and turns them, together with the family's, into relations,
 * multipliers and reactions on the playground. Traits holds only the character's own entries, and
 * the methods that give, remove, expire or retime a trait work on that list alone. Questions such
 * as HasTrait go through GetTraits, which adds the family's entries, so HasTrait can be true for a
 * trait that RemoveTrait can't take away. Giving or removing a trait clears cached relations
 * before OnValuesChanged, so that whatever reacts to the change doesn't read the old ones.
 */
#include "Characters/CharacterBase.h"

#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// The player's log line of a trait given or removed, when the character's family has a home.
void LogTrait(UCharacterBase* Character, const UTraitDataBase* Trait, bool Given)
{
    const UFamilyBase* Family = Character->GetFamily();
    const ATessaron_GameState* State = Character->GetTessaronGameState();
    UNotificationsSystem* Notifications = State ? State->NotificationsSystem : nullptr;
    // A missing game state or notifications system just skips the log line, so callers need not
    // check before logging.
    if (!Family || !IsValid(Family->GetHome()) || !Notifications || !Trait)
    {
        return;
    }
    const FText& Template = Given ? Notifications->CharacterGetsTrait.Text : Notifications->CharacterTraitRemoved.Text;
    Notifications->AddSystemLogMessageWithTwoNames(Template, Character->Title, Trait->Title.Text, ESystemLogCategory::Life, Character, nullptr, false);
}

// The listed trait's data, or none when the entry is gone.
UTraitDataBase* DataOf(const UTraitBase* Trait)
{
    // Null stands for a gone entry. Whoever compares the result with a trait must rule out a null
    // trait first, or the two nulls would match.
    return IsValid(Trait) ? Trait->TraitData : nullptr;
}
} // namespace

TArray<UTraitBase*> UCharacterBase::GetTraits() const
{
    // A copy, own traits first and the family's after them, so a loop over it stays valid even if
    // Traits changes meanwhile.
    TArray<UTraitBase*> All = Traits;
    if (const UFamilyBase* Family = GetFamily())
    {
        All.Append(Family->Traits);
    }
    return All;
}

bool UCharacterBase::HasTrait(const UTraitDataBase* InTrait) const
{
    if (!IsValid(InTrait))
    {
        return false;
    }
    for (const UTraitBase* Trait : GetTraits())
    {
        if (DataOf(Trait) == InTrait)
        {
            return true;
        }
    }
    return false;
}

bool UCharacterBase::HasOppositeTrait(const UTraitDataBase* InTrait) const
{
    if (!IsValid(InTrait) || InTrait->OppositeTraits.IsEmpty())
    {
        return false;
    }
    for (const UTraitBase* Trait : GetTraits())
    {
        const UTraitDataBase* Data = DataOf(Trait);
        // Once InTrait has opposites of its own, it's enough that either trait lists the other.
        if (Data && (Data->ListsAsOpposite(InTrait) || InTrait->ListsAsOpposite(Data)))
        {
            return true;
        }
    }
    return false;
}

// A given trait restarts, steps up to its double, is cancelled by opposites, or is added. Example:
// B is the double of A, and neither has opposites. The first A adds A, the second removes A and
// adds B, the third finds B held and resets B's start date. A restart and a cancel return true as
// well, so true doesn't prove that the trait is now held.
bool UCharacterBase::GiveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage)
{
    UTraitDataBase* Trait = InTrait;
    // Each pass may step up to the double trait; a chain of doubles ends where a trait repeats.
    TArray<const UTraitDataBase*> Seen;
    while (true)
    {
        if (!IsValid(Trait) || Seen.Contains(Trait))
        {
            return false;
        }
        Seen.Add(Trait);
        UTraitDataBase* Double = Cast<UCharacterTraitData>(Trait->DoubleTrait.Get());
        auto RestartLast = [this](const UTraitDataBase* Data)
        {
            // Searches own traits only, from the last entry back. If just the family has the
            // trait, nothing restarts and GiveTrait returns false.
            for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
            {
                if (DataOf(Traits[Index]) == Data)
                {
                    Traits[Index]->ResetStartDate();
                    return true;
                }
            }
            return false;
        };
        if (Double && HasTrait(Double))
        {
            return RestartLast(Double);
        }
        if (HasTrait(Trait))
        {
            if (!Double)
            {
                return RestartLast(Trait);
            }
            // The single trait goes first; the next pass then treats the double as if it had been
            // given itself, with its own double and opposites.
            RemoveTrait(Trait, AddSystemLogMessage);
            Trait = Double;
            continue;
        }
        break;
    }
    if (!Trait->OppositeTraits.IsEmpty())
    {
        // Collected first and removed later, because RemoveTrait takes entries out of the very
        // list these loops walk. Contains keeps a trait listed on both sides from being entered
        // twice.
        TArray<UTraitDataBase*> Opposites;
        for (const UTraitBase* Own : Traits)
        {
            UTraitDataBase* Data = DataOf(Own);
            if (Data && Data->ListsAsOpposite(Trait) && !Opposites.Contains(Data))
            {
                Opposites.Add(Data);
            }
        }
        for (const TSoftObjectPtr<UTraitDataBase>& Entry : Trait->OppositeTraits)
        {
            for (const UTraitBase* Own : Traits)
            {
                UTraitDataBase* Data = DataOf(Own);
                // Entry.Get() loads nothing and needn't: data of a trait the character holds is
                // already in memory.
                if (Data && Data == Entry.Get() && !Opposites.Contains(Data))
                {
                    Opposites.Add(Data);
                }
            }
        }
        if (!Opposites.IsEmpty())
        {
            for (UTraitDataBase* Opposite : Opposites)
            {
                // Other kinds of trait data stay on the character, yet they still keep the new
                // trait from being added.
                if (Opposite->IsA(UCharacterTraitData::StaticClass()))
                {
                    RemoveTrait(Opposite, AddSystemLogMessage);
                }
            }
            ClearCachedRelations();
            ClearCachedRelationsWithMe();
            if (UTessaron_GameInstance* Instance = GameInstance.Get())
            {
                ++Instance->CharacterStatistics.TraitsCancelled;
            }
            OnValuesChanged();
            return true;
        }
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    UTraitBase* Created = UTraitBase::CreateTrait(Instance, this, Trait);
    if (!Created)
    {
        return false;
    }
    // Listed before InitializeForCharacter runs, so GetTraits already returns the trait during its
    // own initialization.
    Traits.Add(Created);
    Created->InitializeForCharacter(Instance, this, Trait);
    if (Instance)
    {
        ++Instance->CharacterStatistics.TraitsGiven;
    }
    if (AddSystemLogMessage)
    {
        LogTrait(this, Trait, true);
    }
    // Cleared in both directions, since a trait counts in this character's relation to others and
    // in theirs to it.
    ClearCachedRelations();
    ClearCachedRelationsWithMe();
    OnValuesChanged();
    return true;
}

// Takes out at most one entry, the last that matches. The test for InTrait keeps a null argument
// from matching an entry whose trait is gone.
bool UCharacterBase::RemoveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage)
{
    for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
    {
        if (DataOf(Traits[Index]) == InTrait && InTrait)
        {
            Traits.RemoveAt(Index);
            ClearCachedRelations();
            if (AddSystemLogMessage)
            {
                LogTrait(this, InTrait, false);
            }
            OnValuesChanged();
            return true;
        }
    }
    return false;
}

// Changes only the last matching own entry, a search the other duration methods share. A null
// trait, or one held just by the family, gives false.
bool UCharacterBase::IncreaseTraitDuration(UTraitDataBase* InTrait, int32 Duration)
{
    for (int32 Index = Traits.Num() - 1; Index >= 0 && IsValid(InTrait); --Index)
    {
        if (DataOf(Traits[Index]) == InTrait)
        {
            Traits[Index]->IncreaseDuration(Duration);
            return true;
        }
    }
    return false;
}

bool UCharacterBase::DecreaseTraitDuration(UTraitDataBase* InTrait, int32 Duration)
{
    for (int32 Index = Traits.Num() - 1; Index >= 0 && IsValid(InTrait); --Index)
    {
        if (DataOf(Traits[Index]) == InTrait)
        {
            Traits[Index]->DecreaseDuration(Duration);
            return true;
        }
    }
    return false;
}

bool UCharacterBase::SetTraitDuration(UTraitDataBase* InTrait, int32 Duration)
{
    for (int32 Index = Traits.Num() - 1; Index >= 0 && IsValid(InTrait); --Index)
    {
        if (DataOf(Traits[Index]) == InTrait)
        {
            Traits[Index]->SetDuration(Duration);
            return true;
        }
    }
    return false;
}

// Adds up trait pairings, own modifiers towards others, and the other's modifiers on itself.
// Example: an own trait with pairing -10, modifier 5 and 2 more for other families meets a trait
// with self modifier 3 and no family-only part. Across families that is -10 + 5 + 2 + 3 = 0,
// within one family -2. The sum is one-way: swapping the characters can change it.
int32 UCharacterBase::GetRelationFromTraits(const UCharacterBase* InOther, ETraitSelector TraitType) const
{
    if (!IsValid(InOther))
    {
        return 0;
    }
    // Two characters without a family compare equal here and count as one family.
    const bool OtherFamily = GetFamily() != InOther->GetFamily();
    const TArray<UTraitBase*> Mine = GetTraits();
    const TArray<UTraitBase*> Theirs = InOther->GetTraits();
    auto Passes = [TraitType](const UTraitDataBase* Data)
    {
        switch (TraitType)
        {
        case ETraitSelector::OnlyPersonalityTraits:
            return Data->Type == ETraitType::Personality;
        case ETraitSelector::OnlyMoodTraits:
            return Data->Type == ETraitType::Mood;
        case ETraitSelector::ReputationOnly:
            return Data->Type == ETraitType::Reputation;
        default:
            return true;
        }
    };
    int32 Sum = 0;
    for (const UTraitBase* Own : Mine)
    {
        UTraitDataBase* Data = DataOf(Own);
        if (!Data || !Passes(Data))
        {
            continue;
        }
        for (const UTraitBase* Other : Theirs)
        {
            if (const UTraitDataBase* OtherData = DataOf(Other))
            {
                Sum += Data->GetRelation(OtherData);
            }
        }
        Sum += Data->RelationModifierToOther + (OtherFamily ? Data->RelationModifierToOtherOtherFamilyOnly : 0);
    }
    // TraitType filters own traits only; these modifiers of the other count under each selector.
    for (const UTraitBase* Other : Theirs)
    {
        if (const UTraitDataBase* Data = DataOf(Other))
        {
            Sum += Data->RelationModifierToSelf + (OtherFamily ? Data->RelationModifierToSelfOtherFamilyOnly : 0);
        }
    }
    return Sum;
}

// Gives the relation's parts as rows, a label in OutTexts and its value at the same index in
// OutValues. Whenever the result is false, both arrays are empty.
bool UCharacterBase::GetTraitRelationsBreakdown(const FAutoText& InAutoText, const UCharacterBase* InOther, TArray<FText>& OutTexts,
                                                TArray<int32>& OutValues) const
{
    OutTexts.Reset();
    OutValues.Reset();
    if (InAutoText.Text.IsEmpty() || !IsValid(InOther))
    {
        return false;
    }
    const bool OtherFamily = GetFamily() != InOther->GetFamily();
    auto Append = [&OutTexts, &OutValues](const FText& Text, int32 Value)
    {
        // Zero values get no row, and both arrays grow together, which keeps their indexes in
        // step. Modifiers of 5 and, for other families, -3 on one trait make two rows with the
        // same title.
        if (Value != 0)
        {
            OutTexts.Add(Text);
            OutValues.Add(Value);
        }
    };
    for (const UTraitBase* Own : GetTraits())
    {
        UTraitDataBase* Data = DataOf(Own);
        if (!Data)
        {
            continue;
        }
        for (const UTraitBase* Other : InOther->GetTraits())
        {
            const UTraitDataBase* OtherData = DataOf(Other);
            if (!OtherData)
            {
                continue;
            }
            for (FTraitRelation& Pairing : Data->Relations)
            {
                if (UTraitDataBase::ResolveRelationTrait(Pairing) == OtherData)
                {
                    FFormatNamedArguments Arguments;
                    Arguments.Add("Trait1", Data->Title.Text);
                    Arguments.Add("Trait2", OtherData->Title.Text);
                    Append(FText::Format(InAutoText.Text, Arguments), Pairing.Value);
                    // Only the first entry that names the other trait counts.
                    break;
                }
            }
        }
    }
    for (const UTraitBase* Own : Traits)
    {
        if (const UTraitDataBase* Data = DataOf(Own))
        {
            Append(Data->Title.Text, Data->RelationModifierToOther);
            Append(Data->Title.Text, OtherFamily ? Data->RelationModifierToOtherOtherFamilyOnly : 0);
        }
    }
    for (const UTraitBase* Other : InOther->GetTraits())
    {
        if (const UTraitDataBase* Data = DataOf(Other))
        {
            Append(Data->Title.Text, Data->RelationModifierToSelf);
            Append(Data->Title.Text, OtherFamily ? Data->RelationModifierToSelfOtherFamilyOnly : 0);
        }
    }
    return !OutTexts.IsEmpty() && !OutValues.IsEmpty();
}

namespace
{
// The kinds on which a member shares in its family's modifiers, traditions and rank.
const TMap<ETraitMultiplier, EModifierEffectType>& FamilyMemberEffects()
{
    // Built on the first call and then shared. Attacks with and without retaliation map to the
    // same effect, so one family bonus serves both.
    static const TMap<ETraitMultiplier, EModifierEffectType> Effects{
        {ETraitMultiplier::SocialAttack, EModifierEffectType::FamilyMemberSocialAttack},
        {ETraitMultiplier::SocialAttackNoRetaliation, EModifierEffectType::FamilyMemberSocialAttack},
        {ETraitMultiplier::MilitaryAttack, EModifierEffectType::FamilyMemberMilitaryAttack},
        {ETraitMultiplier::MilitaryAttackNoRetaliation, EModifierEffectType::FamilyMemberMilitaryAttack},
        {ETraitMultiplier::SocialDefense, EModifierEffectType::FamilyMemberSocialDefence},
        {ETraitMultiplier::MilitaryDefense, EModifierEffectType::FamilyMemberMilitaryDefence},
        {ETraitMultiplier::Morale, EModifierEffectType::FamilyMemberMorale},
        {ETraitMultiplier::SocialStamina, EModifierEffectType::FamilyMemberSocialStamina},
        {ETraitMultiplier::Health, EModifierEffectType::FamilyMemberHealth},
    };
    return Effects;
}
} // namespace

// Runs the value through the base class, own traits and the family's traits, each working on the
// result before it, so their order can matter. The family part is added last and isn't scaled by
// traits. Example: if 10 leaves the traits as 12 and the family parts are 1, 0.5 and 0, the result
// is 13.5.
float UCharacterBase::GetTraitMultiplier(ETraitMultiplier InMultiplier, float InValue) const
{
    float Value = Super::GetTraitMultiplier(InMultiplier, InValue);
    for (const UTraitBase* Trait : GetTraits())
    {
        if (IsValid(Trait))
        {
            Value = Trait->GetMultiplier(InMultiplier, Value);
        }
    }
    const UFamilyBase* Family = GetFamily();
    const EModifierEffectType* FamilyPart = FamilyMemberEffects().Find(InMultiplier);
    if (Family && FamilyPart)
    {
        const float* Calculated = Family->Modifiers.CalculatedMultipliers.Find(*FamilyPart);
        Value += (Calculated ? *Calculated : 0.f) + Family->GetModifierFromTraditions(*FamilyPart) + Family->GetModifierFromRank(*FamilyPart);
    }
    return Value;
}

void UCharacterBase::OnUnitMovedInPlayground(AConflictResolutionState* InState, UUnitBase* InUnit, UPlaygroundSlot* InOldSlot,
                                             UPlaygroundSlot* InNewSlot, bool Started, bool InSetupState)
{
    // With health or social stamina used up, neither own nor family traits react to moves through
    // this character.
    if (Health <= 0.f || SocialStamina <= 0.f)
    {
        return;
    }
    for (UTraitBase* Trait : GetTraits())
    {
        if (IsValid(Trait))
        {
            Trait->OnUnitMoved(InState, InUnit, InOldSlot, InNewSlot, Started, InSetupState);
        }
    }
}

bool UCharacterBase::IsDisengagementDisabled(UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot)
{
    for (UTraitBase* Trait : GetTraits())
    {
        if (IsValid(Trait) && Trait->DisableDisengagement(InOldSlot, InNewSlot))
        {
            return true;
        }
    }
    return false;
}

bool UCharacterBase::IsLowPriorityEnemy(UUnitBase* InAttacker)
{
    // Starting from 0, a positive result means that a trait or the base class raised it. Otherwise
    // traits are asked about this attacker until one agrees.
    if (GetTraitMultiplier(ETraitMultiplier::LowPriorityEnemy, 0.f) > 0.f)
    {
        return true;
    }
    return GetTraits().ContainsByPredicate([InAttacker](UTraitBase* Trait) { return IsValid(Trait) && Trait->IsLowPriorityEnemy(InAttacker); });
}

bool UCharacterBase::ShouldChangeEnemy(UUnitBase* InCurrentEnemy)
{
    return GetTraits().ContainsByPredicate([InCurrentEnemy](UTraitBase* Trait) { return IsValid(Trait) && Trait->ShouldChangeEnemy(InCurrentEnemy); });
}

void UCharacterBase::ExpireTraits(int32 Today)
{
    // Runs from the end so that RemoveAt shifts only entries already checked. Family traits aren't
    // expired here.
    for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
    {
        UTraitBase* Trait = Traits[Index];
        if (IsValid(Trait) && Trait->HasExpired(Today))
        {
            // Called while the trait is still listed, so GetTraits still returns it during the
            // call.
            Trait->OnTimerFinished();
            Traits.RemoveAt(Index);
            if (UTessaron_GameInstance* Instance = GameInstance.Get())
            {
                ++Instance->CharacterStatistics.TraitsExpired;
            }
        }
    }
}
