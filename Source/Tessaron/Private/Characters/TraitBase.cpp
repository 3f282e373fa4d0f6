/*
 * Turns a trait data asset into a live trait on a character or a family and answers what it
 * changes. CreateTrait makes the object from the class named in the data; one of the two
 * initializers must then run before dates and values mean anything, since they fill TraitData,
 * Duration and StartDate. The multiplier and skill queries read straight from TraitData and are
 * neutral without it. The empty event methods at the end are hooks that trait classes override.
 */
#include "Characters/TraitBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitData.h"
#include "Families/FamilyBase.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

void UTraitBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
}

UTraitBase* UTraitBase::CreateTrait(UObject* Outer, UObject* Owner, UTraitDataBase* InTraitData)
{
    if (!IsValid(Outer) || !IsValid(Owner) || !IsValid(InTraitData))
    {
        return nullptr;
    }
    // The class is a soft reference, so this may load it on the spot. One that fails to load or
    // does not derive from UTraitBase yields no trait.
    UClass* Class = InTraitData->GameplayClass.LoadSynchronous();
    if (!Class || !Class->IsChildOf(UTraitBase::StaticClass()))
    {
        return nullptr;
    }
    auto* Trait = NewObject<UTraitBase>(Outer, Class);
    TessaronObjectNames::GiveIdName(Trait, InTraitData->GetName());
    return Trait;
}

void UTraitBase::InitializeForCharacter(UTessaron_GameInstance* InGameInstance, UCharacterBase* InCharacter, UTraitDataBase* InTraitData)
{
    GameInstance = InGameInstance;
    Character = InCharacter;
    TraitData = InTraitData;
    Duration = InTraitData ? InTraitData->Duration : 0;
    // GetToday reads Character and GameInstance, so both must be assigned before this line.
    StartDate = GetToday();
}

void UTraitBase::InitializeForFamily(UTessaron_GameInstance* InGameInstance, UFamilyBase* InFamily, UTraitDataBase* InTraitData)
{
    GameInstance = InGameInstance;
    Family = InFamily;
    TraitData = InTraitData;
    Duration = InTraitData ? InTraitData->Duration : 0;
    StartDate = GetToday();
}

void UTraitBase::ResetStartDate()
{
    StartDate = GetToday();
    Duration = TraitData ? TraitData->Duration : 0;
}

void UTraitBase::SetDuration(int32 Days)
{
    Duration = Days;
    StartDate = GetToday();
}

// A trait started on day 100 for 30 days has 20 left on day 110. The result turns negative once
// the term has passed.
int32 UTraitBase::GetDaysLeft() const
{
    return StartDate + Duration - GetToday();
}

// An entry of 0 counts as absent, because it would change nothing.
bool UTraitBase::GetImplementsMultiplier(ETraitMultiplier InMultiplier) const
{
    const int32* Entry = TraitData ? TraitData->MultiplierPercentage.Find(InMultiplier) : nullptr;
    return Entry && *Entry != 0;
}

float UTraitBase::GetMultiplier(ETraitMultiplier InMultiplier, float InValue) const
{
    const int32* Entry = TraitData ? TraitData->MultiplierPercentage.Find(InMultiplier) : nullptr;
    if (!Entry)
    {
        return InValue;
    }
    const float Percentage = static_cast<float>(*Entry);
    // A multiplying kind treats the entry as a percentage: 20 turns 50 into 60.
    if (IsMultiplyingTraitMultiplier(InMultiplier))
    {
        return InValue * (1.f + Percentage * 0.01f);
    }
    // These two kinds add hundredths, so an entry of 150 adds 1.5. The remaining kinds add the
    // entry unscaled.
    if (InMultiplier == ETraitMultiplier::SocialAttackTowardsObjectiveNotPercentage ||
        InMultiplier == ETraitMultiplier::MilitaryAttackTowardsObjectiveNotPercentage)
    {
        return InValue + Percentage * 0.01f;
    }
    return InValue + Percentage;
}

int32 UTraitBase::GetSkillChange(const USkillData* InSkill) const
{
    // The map is keyed by non-const pointers; the cast serves the lookup and changes nothing in
    // the skill.
    const int32* Entry = TraitData && InSkill ? TraitData->SkillChanges.Find(const_cast<USkillData*>(InSkill)) : nullptr;
    return Entry ? *Entry : 0;
}

void UTraitBase::OnTimerFinished_Implementation()
{
}

void UTraitBase::OnTraitMultiplierRemoved_Implementation(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue)
{
}

void UTraitBase::OnAttackMultiplierUsed_Implementation(UUnitBase* InUnit, ETraitMultiplier InMultiplier, float InValue, UUnitBase* InVictim)
{
}

void UTraitBase::OnUnitMoved_Implementation(UObject* InState, UUnitBase* InUnit, UObject* InOldSlot, UObject* InNewSlot, bool Started,
                                            bool InSetupState)
{
}

bool UTraitBase::DisableDisengagement_Implementation(UObject* InOldSlot, UObject* InNewSlot)
{
    return false;
}

bool UTraitBase::IsLowPriorityEnemy_Implementation(UUnitBase* InAttacker)
{
    return false;
}

bool UTraitBase::ShouldChangeEnemy_Implementation(UUnitBase* InCurrentEnemy)
{
    return false;
}

// A trait on a character asks that character for the date; a family trait has none and goes
// through the game instance's world. Without a game state the day is 0.
int32 UTraitBase::GetToday() const
{
    if (const UCharacterBase* Owner = Character.Get())
    {
        return Owner->GetToday();
    }
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    const auto* State = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    return State ? State->GetTotalDays() : 0;
}
