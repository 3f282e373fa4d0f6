/*
 * Keeps a unit's family history, skills and health, together with the temporary modifiers it
 * carries in a conflict. Starting health and social stamina come from the unit data and pass
 * through GetTraitMultiplier, which folds in the running Modifiers and then the current family's
 * traditions. UseSocialStamina decides whether the playground methods work on Health or
 * SocialStamina, so it has to be set before they are called. A change of modifiers recomputes
 * morale first and tells listeners afterwards, while skill changes report through OnValuesChanged.
 */
#include "Characters/UnitBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/TraitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/SpecialAbility.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "MaterialInterface.h"
#include "Math/MathUtility.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

#include <cmath>

namespace
{
// A ratio for the screens: nothing to divide by reads as none.
float SafeFraction(float Numerator, float Denominator)
{
    return Denominator > 0.f ? Numerator / Denominator : 0.f;
}
} // namespace

void UUnitBase::OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
    const UWorld* World = InGameInstance ? InGameInstance->GetWorld() : nullptr;
    GameState = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

// Falls back from the stored state to the game instance, and from there to the outer object, so a
// unit whose GameInstance is unset can still find the world. The method is const and does not
// store what it finds.
ATessaron_GameState* UUnitBase::GetTessaronGameState() const
{
    if (ATessaron_GameState* Cached = GameState.Get())
    {
        return Cached;
    }
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        Instance = Cast<UTessaron_GameInstance>(GetOuter());
    }
    const UWorld* World = Instance ? Instance->GetWorld() : nullptr;
    return World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
}

int32 UUnitBase::GetToday() const
{
    const ATessaron_GameState* State = GetTessaronGameState();
    return State ? State->GetTotalDays() : 0;
}

// Families is a history in order of joining: the last entry is the current family, the first the
// original one. Code that adds or reorders entries must keep that order.
UFamilyBase* UUnitBase::GetFamily() const
{
    return Families.IsEmpty() ? nullptr : Families.Last().Get();
}

UFamilyBase* UUnitBase::GetOriginalFamily() const
{
    return Families.IsEmpty() ? nullptr : Families[0].Get();
}

bool UUnitBase::HasBeenInFamily(const UFamilyData* InFamily) const
{
    // Compares family data rather than family objects, and skips entries whose family no longer
    // exists.
    return InFamily && Families.ContainsByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry)
                                                    { return Entry.Get() && Entry.Get()->FamilyData == InFamily; });
}

bool UUnitBase::IsInFamily(const UFamilyData* InFamily) const
{
    const UFamilyBase* Family = GetFamily();
    return IsValid(Family) && InFamily && Family->FamilyData == InFamily;
}

bool UUnitBase::IsOriginalFamily(const UFamilyData* InFamily) const
{
    const UFamilyBase* Family = GetOriginalFamily();
    return Family && InFamily && Family->FamilyData == InFamily;
}

bool UUnitBase::IsInSameFamilyAs(const UObject* InTarget) const
{
    const UFamilyBase* Family = GetFamily();
    if (!Family || !InTarget)
    {
        return false;
    }
    // Only another unit can share a family here; any other kind of object gives false.
    if (const auto* Unit = Cast<UUnitBase>(InTarget))
    {
        return Unit->GetFamily() == Family;
    }
    return false;
}

bool UUnitBase::IsPlayerCharacter() const
{
    const UFamilyBase* Family = GetFamily();
    return Family && Family->bIsPlayer;
}

float UUnitBase::InitializeUnit(UTessaron_GameInstance* InGameInstance, UPrimaryDataAsset* Data)
{
    GameInstance = InGameInstance;
    // Data of another type leaves name, skills, tags and abilities as they are, yet health is
    // still set below.
    if (const auto* UnitData = Cast<UUnitData>(Data))
    {
        CurrentName = UnitData->GetUnitTitle();
        Skills = UnitData->DefaultSkills;
        PlaygroundTags = UnitData->PlaygroundTags;
        PlaygroundSpecialAbilitiesSoft = UnitData->PlaygroundSpecialAbilities;
    }
    const UWorld* World = InGameInstance ? InGameInstance->GetWorld() : nullptr;
    GameState = World ? Cast<ATessaron_GameState>(World->GetGameState()) : nullptr;
    // Runs after the fields above because starting health is computed from the unit's data and
    // multipliers.
    Health = GetPlaygroundStartingHealth();
    return Health;
}

void UUnitBase::AddToFamily(UFamilyBase* Family)
{
    // Joining the current family again adds nothing, but returning to an earlier one after a
    // change does: A, B, A gives three entries.
    if (IsValid(Family) && GetFamily() != Family)
    {
        Families.Add(Family);
    }
}

void UUnitBase::SetName(const FText& NewName, bool GenerateEmptyNames)
{
    CurrentName = NewName;
    OnNameChanged.Broadcast();
}

// Drops the bindings of one listener, whereas ClearAllDelegates drops those of every listener on
// the same events.
void UUnitBase::ClearAllEvents(UObject* Object)
{
    for (FUnitBaseEvent* Event : {&ValuesChanged})
    {
        Event->RemoveAll(Object);
    }
    for (FUnitBaseUnitEvent* Event : PlaygroundUnitEvents())
    {
        Event->RemoveAll(Object);
    }
    OnEnemyChanged.RemoveAll(Object);
    OnStartedAttack.RemoveAll(Object);
    PlaygroundMove.RemoveAll(Object);
}

void UUnitBase::ClearAllDelegates()
{
    ValuesChanged.Clear();
    for (FUnitBaseUnitEvent* Event : PlaygroundUnitEvents())
    {
        Event->Clear();
    }
    OnEnemyChanged.Clear();
    OnStartedAttack.Clear();
    PlaygroundMove.Clear();
}

// Both clearing methods walk this list, so a new event of this type that should be cleared with
// the others has to be added here.
TArray<FUnitBaseUnitEvent*> UUnitBase::PlaygroundUnitEvents()
{
    return {&PlaygroundHealthChanged,      &PlaygroundMoraleChanged,     &PlaygroundModifiersChanged, &PlaygroundStateChanged,
            &PlaygroundMoveStarted,        &PlaygroundMoveEnded,         &PlaygroundMoveUpdated,      &PlaygroundDisengagingStarted,
            &PlaygroundDisengagingEnded,   &PlaygroundEngagingStarted,   &PlaygroundEngagingEnded,    &PlaygroundAttackingStarted};
}

void UUnitBase::OnValuesChanged_Implementation()
{
    ValuesChanged.Broadcast();
}

// --- Skills ---

int32 UUnitBase::GetSkill(USkillData* InSkill) const
{
    return GetSkillBase(InSkill);
}

int32 UUnitBase::GetSkillBase(const USkillData* InSkill) const
{
    const FSkillValue* Entry = Skills.FindByPredicate([InSkill](const FSkillValue& Value) { return Value.Skill == InSkill; });
    // A null skill reads 0 even if an entry without a skill exists and was matched.
    return Entry && InSkill ? Entry->GetReadValue() : 0;
}

void UUnitBase::GetSkillByName(FName InName, float& OutValue) const
{
    GetSkillBaseByName(InName, OutValue);
}

void UUnitBase::GetSkillBaseByName(FName InName, float& OutValue) const
{
    const FSkillValue* Entry = Skills.FindByPredicate([InName](const FSkillValue& Value) { return Value.Skill && Value.Skill->GetFName() == InName; });
    OutValue = Entry ? static_cast<float>(Entry->GetReadValue()) : 0.f;
}

// Maps the skill linearly from one range to the other. With 0 to 100 mapped onto 0.5 to 1.5, a
// skill of 75 gives 1.25. Nothing is clamped, so 120 gives 1.7.
float UUnitBase::GetSkillAsMultiplier(USkillData* InSkill, float InMin, float InMax, float InMultiplierMin, float InMultiplierMax) const
{
    const float Value = static_cast<float>(GetSkill(InSkill));
    // An empty range would divide by zero; it acts as a threshold instead, giving the upper
    // multiplier from InMax onwards.
    if (InMin == InMax)
    {
        return Value < InMax ? InMultiplierMin : InMultiplierMax;
    }
    return (Value - InMin) / (InMax - InMin) * (InMultiplierMax - InMultiplierMin) + InMultiplierMin;
}

void UUnitBase::SetSkillBase(USkillData* InSkill, int32 InValue)
{
    FSkillValue* Entry = Skills.FindByPredicate([InSkill](const FSkillValue& Value) { return Value.Skill == InSkill; });
    // A skill the unit lacks is added, and listeners are told, but the player gets no notification
    // for it.
    if (!Entry)
    {
        FSkillValue Added;
        Added.Skill = InSkill;
        Added.Value = InValue;
        if (IsValid(InSkill))
        {
            Added.ClampValue();
        }
        Skills.Add(Added);
        OnValuesChanged();
        return;
    }
    const int32 Old = Entry->GetReadValue();
    if (InValue == Old)
    {
        return;
    }
    Entry->Value = InValue;
    Entry->ClampValue();
    OnValuesChanged();
    // Only characters of the player's family are announced; other units change silently apart from
    // OnValuesChanged.
    if (IsPlayerCharacter() && IsA(UCharacterBase::StaticClass()))
    {
        MakeSkillChangeNotification(InSkill, InValue - Old);
    }
}

void UUnitBase::IncreaseSkillBase(USkillData* InSkill, int32 InValue)
{
    if (InValue == 0)
    {
        return;
    }
    FSkillValue* Entry = Skills.FindByPredicate([InSkill](const FSkillValue& Value) { return Value.Skill == InSkill; });
    if (Entry)
    {
        // Adds to the value as read, not to the raw stored one, then clamps the sum. Unlike
        // SetSkillBase, this path posts no notification.
        Entry->Value = Entry->GetReadValue() + InValue;
        Entry->ClampValue();
    }
    else
    {
        FSkillValue Added;
        Added.Skill = InSkill;
        Added.Value = InValue;
        if (IsValid(InSkill))
        {
            Added.ClampValue();
        }
        Skills.Add(Added);
    }
    OnValuesChanged();
}

void UUnitBase::SetSkillByName(FName InName, float InValue)
{
    FSkillValue* Entry = Skills.FindByPredicate([InName](const FSkillValue& Value) { return Value.Skill && Value.Skill->GetFName() == InName; });
    // A skill the unit does not carry is ignored, not added.
    if (!Entry)
    {
        return;
    }
    // Rounds down, also below zero: 4.9 becomes 4 and -0.5 becomes -1.
    const int32 NewValue = static_cast<int32>(std::floor(InValue));
    if (NewValue == Entry->GetReadValue())
    {
        return;
    }
    Entry->Value = NewValue;
    Entry->ClampValue();
    OnValuesChanged();
}

void UUnitBase::SetSkillByTitle(const FText& InTitle, float InValue)
{
    const FSkillValue* Entry =
        Skills.FindByPredicate([&InTitle](const FSkillValue& Value) { return Value.Skill && Value.Skill->Title.Text.ToString() == InTitle.ToString(); });
    if (Entry)
    {
        SetSkillByName(Entry->Skill->GetFName(), InValue);
    }
}

int32 UUnitBase::GetTotalSkillValue() const
{
    int32 Total = 0;
    for (const FSkillValue& Entry : Skills)
    {
        Total += Entry.GetReadValue();
    }
    return Total;
}

void UUnitBase::MakeSkillChangeNotification(USkillData* Skill, int32 Change)
{
    const ATessaron_GameState* State = GetTessaronGameState();
    UNotificationsSystem* Notifications = State ? State->NotificationsSystem : nullptr;
    if (!Notifications || Change == 0 || !Skill)
    {
        return;
    }
    // The sign is carried by the choice of template, which is why the number below is given
    // without it: a change of -3 shows 3 in the decrease text.
    const FText& Template = Change >= 1 ? Skill->IncreasedLogText.Text : Skill->DecreasedLogText.Text;
    // A skill without a text for this direction is neither logged nor announced.
    if (Template.IsEmpty())
    {
        return;
    }
    FFormatNamedArguments Arguments;
    Arguments.Add("Name", GetTitle());
    Arguments.Add("Skill", Skill->Title.Text);
    Arguments.Add("Change", FText::AsNumber(Change < 0 ? -Change : Change));
    const FText Message = FText::Format(Template, Arguments);
    Notifications->AddSystemLogMessage(Message, ESystemLogCategory::Life, Cast<UCharacterBase>(this), nullptr, false);
    Notifications->AddNotification(Notifications->GetCurrentDateText(), Message);
}

// --- Trait multipliers ---

bool UUnitBase::AddTraitMultiplier(ETraitMultiplier InMultiplier, float InValue, float InDuration, UObject* InInvoker, bool AddToExistingValue)
{
    if (InMultiplier == ETraitMultiplier::None)
    {
        return false;
    }
    FPlaygroundModifier* Existing = nullptr;
    // Merging needs a valid invoker to recognise the entry by; without one a separate entry is
    // always added.
    if (AddToExistingValue && IsValid(InInvoker))
    {
        Existing = Modifiers.FindByPredicate([InMultiplier, InInvoker](const FPlaygroundModifier& Entry)
                                             { return Entry.Multiplier == InMultiplier && Entry.Invoker.Get() == InInvoker; });
    }
    if (Existing)
    {
        // Values add up while the longer time wins: 10 for 5 seconds joined by 15 for 3 seconds
        // becomes 25 for 5 seconds.
        Existing->Value += InValue;
        Existing->Time = FMath::Max(Existing->Time, InDuration);
    }
    else
    {
        FPlaygroundModifier Added;
        Added.Multiplier = InMultiplier;
        Added.Time = InDuration;
        Added.Value = InValue;
        Added.Invoker = InInvoker;
        Modifiers.Add(Added);
    }
    // The new entry may bear on morale, so it is recomputed before listeners are told and they
    // read a matching value.
    SetPlaygroundMorale(CalculateMorale());
    PlaygroundModifiersChanged.Broadcast(this);
    return true;
}

bool UUnitBase::RemoveTraitMultipliers(ETraitMultiplier InMultiplier, UObject* InInvoker)
{
    // An invalid invoker acts as a wildcard and removes this multiplier from whoever gave it.
    const bool MatchAll = !IsValid(InInvoker);
    bool Removed = false;
    // Walks backwards so that RemoveAt does not shift entries still to be visited.
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        // Taken by value, so what the trait receives stays intact even if its callback makes the
        // array reallocate.
        const FPlaygroundModifier Entry = Modifiers[Index];
        if ((!MatchAll && Entry.Invoker.Get() != InInvoker) || Entry.Multiplier != InMultiplier)
        {
            continue;
        }
        if (auto* Trait = Cast<UTraitBase>(Entry.Invoker.Get()))
        {
            // The trait hears of the removal while the entry is still in Modifiers, so a query
            // made from the callback still counts it.
            Trait->OnTraitMultiplierRemoved(this, Entry.Multiplier, Entry.Value);
        }
        Modifiers.RemoveAt(Index);
        Removed = true;
    }
    if (Removed)
    {
        SetPlaygroundMorale(CalculateMorale());
        PlaygroundModifiersChanged.Broadcast(this);
    }
    return Removed;
}

// Gives the longest time among entries with a positive value. Entries without a countdown add
// nothing, so 0 does not prove that the multiplier is absent.
float UUnitBase::GetPositiveTimerForTraitMultiplier(ETraitMultiplier InMultiplier) const
{
    float Longest = 0.f;
    for (const FPlaygroundModifier& Entry : Modifiers)
    {
        if (Entry.Multiplier == InMultiplier && Entry.Value > 0.f)
        {
            Longest = FMath::Max(Longest, Entry.Time);
        }
    }
    return Longest;
}

bool UUnitBase::HasTraitMultiplierInvokedBy(const UObject* InInvoker) const
{
    return InInvoker && Modifiers.ContainsByPredicate([InInvoker](const FPlaygroundModifier& Entry) { return Entry.Invoker.Get() == InInvoker; });
}

bool UUnitBase::HasPositiveTraitMultiplier(ETraitMultiplier InMultiplier) const
{
    // Starting from 0 makes adding entries sum up, so +10 and -10 cancel out and read as false.
    return GetTraitMultiplier(InMultiplier, 0.f) > 0.f;
}

// Applies each matching entry to the running result. Entries of 20 and 10 on a base of 100 give
// 132 for a multiplying kind, because they compound, and 130 for an adding one.
float UUnitBase::GetTraitMultiplier(ETraitMultiplier InMultiplier, float InValue) const
{
    float Result = InValue;
    for (const FPlaygroundModifier& Entry : Modifiers)
    {
        if (Entry.Multiplier != InMultiplier)
        {
            continue;
        }
        Result = IsMultiplyingTraitMultiplier(InMultiplier) ? Result * (1.f + Entry.Value * 0.01f) : Result + Entry.Value;
    }
    // Traditions come after the unit's own modifiers and receive the result so far, so moving this
    // block would change results when adding and multiplying effects mix.
    if (const UFamilyBase* Family = GetFamily())
    {
        for (const UTraditionData* Tradition : Family->Traditions)
        {
            if (IsValid(Tradition))
            {
                Result = Tradition->GetMultiplier(InMultiplier, Result);
            }
        }
    }
    return Result;
}

// --- Health and morale ---

float UUnitBase::GetPlaygroundStartingHealth_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return GetTraitMultiplier(ETraitMultiplier::Health, Data ? static_cast<float>(Data->PlaygroundHealth) : 0.f);
}

float UUnitBase::GetPlaygroundStartingSocialStamina_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return GetTraitMultiplier(ETraitMultiplier::SocialStamina, Data ? static_cast<float>(Data->PlaygroundSocialStamina) : 0.f);
}

int32 UUnitBase::GetPlaygroundStartingMorale_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return Data ? Data->PlaygroundMorale : 0;
}

float UUnitBase::GetPlaygroundAttackDamage_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return Data ? Data->PlaygroundAttack : 0.f;
}

float UUnitBase::GetPlaygroundAttackDelay_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return Data ? Data->PlaygroundAttackDelay : 0.f;
}

float UUnitBase::GetPlaygroundDefense_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return Data ? Data->PlaygroundDefense : 0.f;
}

float UUnitBase::GetPlaygroundMovementSpeed_Implementation() const
{
    const UUnitData* Data = GetUnitData();
    return Data ? Data->PlaygroundMovementSpeed : 0.f;
}

// Builds two arrays parallel to the soft list. An ability that is unset or fails to load keeps its
// place as null with no ammo, so one index fits all three.
void UUnitBase::InitializeSpecialAbilities()
{
    const int32 Count = PlaygroundSpecialAbilitiesSoft.Num();
    PlaygroundSpecialAbilities.SetNum(Count);
    PlaygroundSpecialAbilitiesAmmo.SetNum(Count);
    for (int32 Index = 0; Index < Count; ++Index)
    {
        const TSoftObjectPtr<USpecialAbility>& Soft = PlaygroundSpecialAbilitiesSoft[Index];
        USpecialAbility* Ability = Soft.IsNull() ? nullptr : Soft.LoadSynchronous();
        PlaygroundSpecialAbilities[Index] = Ability;
        PlaygroundSpecialAbilitiesAmmo[Index] = Ability ? Ability->Ammo : 0;
    }
}

// Sets whichever pool the conflict uses and returns true when the change leaves it empty. Setting
// the value it already has returns false, so a unit resting at 0 does not report its fall twice.
bool UUnitBase::SetPlaygroundHealth(float NewValue)
{
    const float Maximum = GetMaxHealth();
    // Held to tenths, so 12.34 becomes 12.3. The inner Max keeps the clamp's range valid should
    // the maximum come out negative.
    float Value = std::round(FMath::Clamp(NewValue, 0.f, FMath::Max(Maximum, 0.f)) * 10.f) / 10.f;
    // A reference, so the assignment further down writes to the chosen pool itself.
    float& Current = UseSocialStamina ? SocialStamina : Health;
    // Invincibility blocks losses only; healing still goes through.
    if (Value == Current || (Value < Current && GetTraitMultiplier(ETraitMultiplier::Invincible, 0.f) > 0.f))
    {
        return false;
    }
    if (!UseSocialStamina && Value <= 0.f && !WasHealedFromDeath)
    {
        // A family's traditions may bring the unit back with a share of its health.
        int32 BestAmount = 0;
        const UFamilyBase* Family = GetFamily();
        for (const UTraditionData* Tradition : Family ? Family->Traditions : TArray<UTraditionData*>())
        {
            // A tradition draws only if it offers more than the best so far, so the largest
            // successful amount counts and amounts do not add up.
            if (Tradition && Tradition->HealOnDeathChance > 0 && Tradition->HealOnDeathAmount > BestAmount)
            {
                // FRand may return exactly 1, which would give 100; the Min keeps draws within 0
                // to 99. A chance of 25 then succeeds on 0 to 24.
                const int32 Draw = FMath::Min(static_cast<int32>(FMath::FRand() * 100.f), 99);
                if (Draw < Tradition->HealOnDeathChance)
                {
                    BestAmount = Tradition->HealOnDeathAmount;
                }
            }
        }
        if (BestAmount > 0)
        {
            // The amount is a percentage of maximum health: 30 with a maximum of 80 brings the
            // unit back at 24.
            Value = Maximum * static_cast<float>(BestAmount) * 0.01f;
        }
    }
    Current = Value;
    PlaygroundHealthChanged.Broadcast(this);
    if (UseSocialStamina && Value <= 0.f)
    {
        // An exhausted unit plans no further moves.
        SavedPath.Empty();
        UpdatePlaygroundActorLocation();
    }
    return Value <= 0.f;
}

void UUnitBase::HealDuringPlayground(float Heal)
{
    // Going through the setter brings the maximum, the rounding and the health event along.
    SetPlaygroundHealth((UseSocialStamina ? SocialStamina : Health) + Heal);
}

float UUnitBase::GetMaxHealth() const
{
    return UseSocialStamina ? GetPlaygroundStartingSocialStamina() : GetPlaygroundStartingHealth();
}

float UUnitBase::GetHealthFraction() const
{
    return FMath::Clamp(SafeFraction(UseSocialStamina ? SocialStamina : Health, GetMaxHealth()), 0.f, 1.f);
}

float UUnitBase::GetHealthAsFraction(float InHealth) const
{
    return FMath::Clamp(SafeFraction(InHealth, GetMaxHealth()), 0.f, 1.f);
}

// Reads the requested pool whatever UseSocialStamina says, and unlike its neighbours does not
// clamp the result to 0 and 1.
float UUnitBase::GetHealthFractionSelect(bool InSocial) const
{
    return InSocial ? SafeFraction(SocialStamina, GetPlaygroundStartingSocialStamina()) : SafeFraction(Health, GetPlaygroundStartingHealth());
}

float UUnitBase::GetPastHealthFraction() const
{
    if (PlaygroundHealthPast.IsEmpty())
    {
        return GetHealthFraction();
    }
    // Entry 0 is the oldest that LogPlaygroundHealth still keeps. It is measured against today's
    // maximum, not the one at the time of logging.
    return FMath::Clamp(SafeFraction(PlaygroundHealthPast[0], GetMaxHealth()), 0.f, 1.f);
}

float UUnitBase::GetMoraleFraction() const
{
    // The scale is the unit's starting morale: 30 out of 60 gives 0.5. Negative morale reads as 0.
    return FMath::Clamp(SafeFraction(static_cast<float>(Morale), static_cast<float>(GetPlaygroundStartingMorale())), 0.f, 1.f);
}

float UUnitBase::GetPlaygroundMovementFraction() const
{
    return SafeFraction(StateTimer, StateLength);
}

void UUnitBase::Heal(float Amount)
{
    // Health ends on whole points: 41.5 healed by 1 becomes 42. A heal of 0.4 would truncate to
    // 41, below the current value, and the test underneath discards it.
    const float Healed = std::trunc(FMath::Clamp(Health + Amount, 0.f, GetPlaygroundStartingHealth()));
    if (Healed > Health)
    {
        Health = Healed;
        OnValuesChanged();
    }
}

void UUnitBase::SetHealth(float Value)
{
    const float Rounded = std::round(Value * 10.f) / 10.f;
    // This setter cannot bring a unit below 1. Rounding to tenths comes before truncation, so
    // 12.96 becomes 13 while 12.94 becomes 12. No upper limit is applied.
    const float NewHealth = FMath::Max(1.f, std::trunc(Rounded));
    if (NewHealth != Health)
    {
        Health = NewHealth;
        OnValuesChanged();
    }
}

void UUnitBase::SetAutomove(bool Enable)
{
    AutoMove = Enable;
    OnValuesChanged();
}

// Drops what belongs to the finished conflict. The morale modifiers are left for
// PrepareForPlayground to clear.
void UUnitBase::OnPlaygroundEnded()
{
    PlaygroundSpecialAbilities.Empty();
    PlaygroundHealthPast.Empty();
    PlaygroundSpecialAbilitiesAmmo.Empty();
    Modifiers.Empty();
    NewSlot.Reset();
    OldSlot.Reset();
}

UMaterialInterface* UUnitBase::GetBigIcon() const
{
    const UUnitData* Data = GetUnitData();
    // Loads the icon at once if it is not in memory; an asset that is no material gives null.
    return IsValid(Data) && !Data->BigIcon.IsNull() ? Cast<UMaterialInterface>(Data->BigIcon.LoadSynchronous()) : nullptr;
}
