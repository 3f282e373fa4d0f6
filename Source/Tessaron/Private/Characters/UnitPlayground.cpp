/*
 * Runs a unit through a conflict: reset, setup, the slot state machine, timed modifiers and
 * morale. PrepareForPlayground wipes what is left of an earlier conflict and
 * InitializeForPlayground then sets the starting values, so they belong in that order. After that
 * UpdateState advances the timer, and a retreat leads through moving and engaging back to
 * attacking, each step entered by StartUnitState. Modifier changes pass through CalculateMorale
 * and SetPlaygroundMorale, which also refreshes the effects on the actor.
 */
#include "Characters/PlaygroundTagText.h"
#include "Characters/TraitBase.h"
#include "Characters/UnitBase.h"
#include "Characters/UnitData.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "Families/TraditionData.h"

#include <cfloat>

bool TessaronPlaygroundTags::GetTexts(const FGameplayTagContainer& Tags, const UDataTable* Table, TArray<FText>& OutTexts)
{
    OutTexts.Reset();
    if (!IsValid(Table) || Tags.IsEmpty())
    {
        return false;
    }
    TArray<FPlaygroundTagText*> Rows;
    Table->GetAllRows<FPlaygroundTagText>(TEXT("Playground tag texts"), Rows);
    for (const FPlaygroundTagText* Row : Rows)
    {
        // HasTag also accepts a parent: a row for A matches a unit tagged A.B. Texts come in the
        // order of the table's rows, not of the tags.
        if (Row->Tag.IsValid() && Tags.HasTag(Row->Tag))
        {
            OutTexts.Add(Row->Text.Text);
        }
    }
    return !OutTexts.IsEmpty();
}

bool TessaronPlaygroundTags::GetJoinedText(const FGameplayTagContainer& Tags, const UDataTable* Table, const FText& Separator, FText& OutText)
{
    TArray<FText> Texts;
    if (!GetTexts(Tags, Table, Texts))
    {
        OutText = FText();
        return false;
    }
    // A single text is handed back as it is, without passing through a format.
    if (Texts.Num() == 1)
    {
        OutText = Texts[0];
        return true;
    }
    // Builds a pattern of numbered places with the separator between them; three texts and a comma
    // give {0},{1},{2}. The texts go in as arguments, so braces inside them are not taken for
    // places.
    FString Pattern = "{0}";
    FFormatNamedArguments Arguments;
    Arguments.Add("0", Texts[0]);
    for (int32 Index = 1; Index < Texts.Num(); ++Index)
    {
        const FString Name = FString::FromInt(Index);
        Pattern += Separator.ToString() + "{" + Name + "}";
        Arguments.Add(Name, Texts[Index]);
    }
    OutText = FText::Format(FText::FromString(Pattern), Arguments);
    return !OutText.IsEmpty();
}

namespace
{
// Units of a family whose tradition forbids it do not flee a military conflict.
bool FamilyPreventsPanic(const UFamilyBase* Family)
{
    return Family && Family->Traditions.ContainsByPredicate([](const UTraditionData* Tradition)
                                                            { return Tradition && Tradition->PreventMilitaryUnitsPanicking; });
}

bool OnSamePlayground(const UPlaygroundSlot* First, const UPlaygroundSlot* Second)
{
    // A missing slot or playground counts as not shared, which makes UpdateState choose the
    // longer-range PlaygroundMovementTime.
    const UPlaygroundTemplate* Playground = First ? First->GetPlayground() : nullptr;
    return Playground && Second && Playground == Second->GetPlayground();
}

// Multipliers whose running entries change what the unit's actor shows each step.
bool IsShownWhileRunning(ETraitMultiplier Multiplier)
{
    const int32 Value = static_cast<int32>(Multiplier);
    // Relies on the order of the enum. A multiplier inserted into or moved across these ranges
    // changes which ones refresh the actor.
    return Value <= static_cast<int32>(ETraitMultiplier::MilitaryDefense) ||
           (Value >= static_cast<int32>(ETraitMultiplier::Invincible) && Value <= static_cast<int32>(ETraitMultiplier::DisableDoingDamageToObjective));
}
} // namespace

void UUnitBase::PrepareForPlayground()
{
    DestroyPlaygroundActor();
    NewSlot.Reset();
    OldSlot.Reset();
    PlaygroundSpecialAbilities.Empty();
    PlaygroundSpecialAbilitiesAmmo.Empty();
    PlaygroundHealthPast.Empty();
    UseSocialStamina = false;
    Modifiers.Empty();
    PlaygroundMoraleModifiers.Empty();
    ConflictResolution.Reset();
    SavedPath.Empty();
}

void UUnitBase::InitializeForPlayground(AConflictResolutionState* ConflictState)
{
    NextAttackTime = 0.f;
    ConflictResolution = ConflictState;
    const float MaximumHealth = GetPlaygroundStartingHealth();
    // A badly hurt unit still enters with a tenth of its maximum: with 80, at least 8.
    Health = FMath::Clamp(Health, MaximumHealth * 0.1f, MaximumHealth);
    // Must precede the morale calculation, which picks the social or the military multiplier by
    // this flag and counts war weariness only in the military case.
    UseSocialStamina = ConflictState && ConflictState->Type == EPlaygroundType::Social;
    // Assigned directly, so setting up sends no morale event.
    Morale = CalculateMorale();
    SocialStamina = GetPlaygroundStartingSocialStamina();
    WasHealedFromDeath = false;
    AutoMove = true;
    AttackCounter = 0;
    if (Enemy.IsValid())
    {
        Enemy.Reset();
        OnEnemyChanged.Broadcast();
    }
    InitializeSpecialAbilities();
}

// Sums multiplied base morale, stacked modifiers and war weariness. A multiplied base of 50, a
// modifier of -5 stacked 3 times and weariness level 3 give 50 - 15 - 15 = 20.
int32 UUnitBase::CalculateMorale() const
{
    const int32 Base = GetPlaygroundStartingMorale();
    // Content values may be anything: the sums run wide and only the end is clamped.
    const float Multiplied = GetTraitMultiplier(UseSocialStamina ? ETraitMultiplier::SocialMorale : ETraitMultiplier::Morale, static_cast<float>(Base));
    // Converting NaN or a float too large for int64 is undefined, hence the test and the clamp
    // before the cast.
    int64 Result = FMath::IsNaN(Multiplied) ? 0 : static_cast<int64>(FMath::Clamp(Multiplied, -1e12f, 1e12f));
    for (const UPlaygroundMoraleModifier* Modifier : PlaygroundMoraleModifiers)
    {
        if (Modifier)
        {
            // Widened before multiplying, so a large value times its stack cannot overflow 32
            // bits.
            Result += static_cast<int64>(Modifier->Value) * Modifier->Stack;
        }
    }
    const UFamilyBase* Family = GetFamily();
    if (Family && !UseSocialStamina)
    {
        const int32 Weariness = Family->GetWarWearinessLevel();
        // The deductions build up: level 2 costs 10, level 3 and above 15.
        Result -= Weariness > 1 ? 10 : 0;
        Result -= Weariness > 2 ? 5 : 0;
    }
    return static_cast<int32>(FMath::Clamp<int64>(Result, -100, 100));
}

bool UUnitBase::SetPlaygroundMorale(int32 NewMorale)
{
    // Every change of the unit's modifiers ends here.
    UpdateActorHadEffects();
    if (NewMorale == Morale)
    {
        return false;
    }
    Morale = NewMorale;
    PlaygroundMoraleChanged.Broadcast(this);
    return NewMorale == 0;
}

// Enters a state, records its slots and length, and tells listeners. Fields are written before the
// events go out, so a handler reads the new state.
void UUnitBase::StartUnitState(float Duration, EUnitState NewState, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot)
{
    if (NewState == EUnitState::BeingPursued || NewState == EUnitState::Panicking)
    {
        // Only a retreat can turn into a pursuit or a flight; its timer runs on.
        if (UnitState == EUnitState::Disengaging)
        {
            UnitState = NewState;
            PlaygroundStateChanged.Broadcast(this);
            UpdatePlaygroundActorLocation();
        }
        return;
    }
    // Without an old slot the unit is simply placed: it stands attacking in the new slot whatever
    // state was asked for, and no state event is sent.
    if (!InOldSlot)
    {
        UnitState = EUnitState::Attacking;
        StateTimer = 0.f;
        StateLength = 0.f;
        if (NewSlot.IsValid())
        {
            // The slot held until now becomes the old one. A unit placed for the first time gets
            // the same slot as both, so later steps find a valid origin.
            OldSlot = NewSlot;
        }
        else if (!OldSlot.IsValid())
        {
            OldSlot = InNewSlot;
        }
        NewSlot = InNewSlot;
        UpdatePlaygroundActorLocation();
        return;
    }
    // Kept because UnitState is overwritten below, while the choice of notifications depends on
    // what the unit was doing before.
    const EUnitState Previous = UnitState;
    if (NewState == EUnitState::Disengaging && InNewSlot && InNewSlot->IsReserve)
    {
        // Retreating into a reserve slot takes no time; the next UpdateState ends it.
        Duration = 0.f;
    }
    StateLength = Duration;
    StateTimer = 0.f;
    UnitState = NewState;
    NewSlot = InNewSlot;
    OldSlot = InOldSlot;
    AConflictResolutionState* Owner = InNewSlot ? InNewSlot->GetConflictResolution() : nullptr;
    // Leaving an attack is announced as a start (true), but to the conflict's units only when
    // disengaging. Returning to attack from another state is announced as a finish (false).
    if (Previous == EUnitState::Attacking && (NewState == EUnitState::Disengaging || NewState == EUnitState::Moving))
    {
        PlaygroundMove.Broadcast(InOldSlot, InNewSlot);
        if (NewState == EUnitState::Disengaging && Owner)
        {
            Owner->NotifyUnitsOfSlotChange(this, InNewSlot, InOldSlot, true);
        }
    }
    else if (Previous != EUnitState::Attacking && NewState == EUnitState::Attacking && Owner)
    {
        Owner->NotifyUnitsOfSlotChange(this, InNewSlot, InOldSlot, false);
    }
    switch (NewState)
    {
    case EUnitState::Attacking:
        PlaygroundAttackingStarted.Broadcast(this);
        break;
    case EUnitState::Disengaging:
        PlaygroundDisengagingStarted.Broadcast(this);
        StopDragAndDrop();
        break;
    case EUnitState::Moving:
        PlaygroundMoveStarted.Broadcast(this);
        StopDragAndDrop();
        break;
    case EUnitState::Engaging:
        PlaygroundEngagingStarted.Broadcast(this);
        break;
    default:
        break;
    }
    PlaygroundStateChanged.Broadcast(this);
    UpdatePlaygroundActorLocation();
}

// Returns true when the current state's time has run out, false while it is still running. Time
// beyond the end is not carried over: at 2.2 of 2.0, the next state starts from 0.
bool UUnitBase::UpdateState(float DeltaTime, AConflictResolutionState* ConflictState)
{
    StateTimer += DeltaTime;
    if (StateTimer < StateLength)
    {
        if (UnitState == EUnitState::Moving)
        {
            UpdatePlaygroundActorLocation();
            PlaygroundMoveUpdated.Broadcast(this);
        }
        return false;
    }
    // Read up front, since StartUnitState rewrites both slots. If the old slot is gone, the null
    // sends StartUnitState into its plain placement branch.
    UPlaygroundSlot* From = OldSlot.Get();
    UPlaygroundSlot* To = NewSlot.Get();
    switch (UnitState)
    {
    case EUnitState::Moving:
        PlaygroundMoveEnded.Broadcast(this);
        StartUnitState(ConflictState ? ConflictState->PlaygroundEngagingTime : 0.f, EUnitState::Engaging, From, To);
        break;
    case EUnitState::Engaging:
        PlaygroundEngagingEnded.Broadcast(this);
        // An attack holds until something else ends it.
        StartUnitState(1000.f, EUnitState::Attacking, From, To);
        break;
    case EUnitState::Disengaging:
    case EUnitState::BeingPursued:
    case EUnitState::Panicking:
    {
        // Remembered before the event and the state change below, either of which may alter
        // UnitState.
        const bool Panicked = UnitState == EUnitState::Panicking;
        PlaygroundDisengagingEnded.Broadcast(this);
        const float ConnectionTime = ConflictState ? ConflictState->ConnectionMovementTime : 0.f;
        if (Panicked && !UseSocialStamina && FamilyPreventsPanic(GetFamily()))
        {
            // The unit stays where it was: its old slot is passed as origin and goal, and it
            // attacks again instead of moving.
            StartUnitState(ConnectionTime, EUnitState::Attacking, From, From);
        }
        else
        {
            const float PlaygroundTime = ConflictState ? ConflictState->PlaygroundMovementTime : 0.f;
            // Moving between slots of one playground uses the connection time, moving to another
            // the playground time.
            StartUnitState(OnSamePlayground(From, To) ? ConnectionTime : PlaygroundTime, EUnitState::Moving, From, To);
        }
        break;
    }
    default:
        break;
    }
    return true;
}

void UUnitBase::UpdateTimedModifiers(float DeltaTime)
{
    bool Changed = false;
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        FPlaygroundModifier& Entry = Modifiers[Index];
        // Only entries with time left count down. One given without a duration is passed over and
        // stays.
        if (Entry.Time <= 0.f)
        {
            continue;
        }
        Entry.Time -= DeltaTime;
        if (Entry.Time <= 0.f)
        {
            // Copied because the trait's callback may change Modifiers, which could leave the
            // reference pointing at moved memory.
            const FPlaygroundModifier Ended = Entry;
            if (auto* Trait = Cast<UTraitBase>(Ended.Invoker.Get()))
            {
                Trait->OnTraitMultiplierRemoved(this, Ended.Multiplier, Ended.Value);
            }
            Modifiers.RemoveAt(Index);
            Changed = true;
        }
        else if (IsShownWhileRunning(Entry.Multiplier))
        {
            // Nothing ended, but the actor shows this multiplier, so the refresh below runs on
            // each step while it lasts.
            Changed = true;
        }
    }
    if (Changed)
    {
        SetPlaygroundMorale(CalculateMorale());
        PlaygroundModifiersChanged.Broadcast(this);
    }
}

void UUnitBase::SetEnemy(UUnitBase* InEnemy)
{
    // Starts over even when the same enemy is set again, which puts off ShouldUseAction; the event
    // is sent only for a real change.
    AttackCounter = 0;
    if (Enemy.Get() != InEnemy)
    {
        Enemy = InEnemy;
        OnEnemyChanged.Broadcast();
    }
}

bool UUnitBase::ShouldUseAction() const
{
    const UUnitData* Data = GetUnitData();
    return Data && AttackCounter >= Data->PlaygroundAttacksToTarget;
}

void UUnitBase::LogPlaygroundHealth(int32 MaxEntries)
{
    PlaygroundHealthPast.Add(UseSocialStamina ? SocialStamina : Health);
    // Keeps the newest entries with the oldest in front. With a limit of 3, logging 50, 48, 45, 40
    // leaves 48, 45, 40, and GetPastHealthFraction then reads 48.
    if (PlaygroundHealthPast.Num() > MaxEntries)
    {
        PlaygroundHealthPast.RemoveAt(0);
    }
}

UObject* UUnitBase::GetTopModifierInvoker(ETraitMultiplier InMultiplier) const
{
    UObject* Top = nullptr;
    // FLT_MIN is the smallest normal positive float, not the most negative one, so entries of zero
    // or below never win. On a tie the earlier entry stays.
    float TopValue = FLT_MIN;
    for (const FPlaygroundModifier& Entry : Modifiers)
    {
        UObject* Invoker = Entry.Invoker.Get();
        if (Entry.Multiplier == InMultiplier && IsValid(Invoker) && Entry.Value > TopValue)
        {
            Top = Invoker;
            TopValue = Entry.Value;
        }
    }
    return Top;
}

void UUnitBase::OnMultiplierUsed(ETraitMultiplier InMultiplier, UUnitBase* InVictim)
{
    // Backwards and with a copied entry, so a trait may remove the modifier just used from within
    // its callback.
    for (int32 Index = Modifiers.Num() - 1; Index >= 0; --Index)
    {
        const FPlaygroundModifier Entry = Modifiers[Index];
        if (Entry.Multiplier != InMultiplier)
        {
            continue;
        }
        if (auto* Trait = Cast<UTraitBase>(Entry.Invoker.Get()))
        {
            Trait->OnAttackMultiplierUsed(this, Entry.Multiplier, Entry.Value, InVictim);
        }
    }
}

void UUnitBase::GetPlaygroundValues(bool Social, float& OutDamage, float& OutDefense, float& OutMovementSpeed, float& OutAttackDelay, float& OutHealth)
{
    const bool Saved = UseSocialStamina;
    // The getters may depend on this flag, as GetMaxHealth does, so it is switched for the queries
    // and put back at the end. An early return in between would leave the unit on the wrong pool.
    UseSocialStamina = Social;
    OutDamage = GetPlaygroundAttackDamage();
    OutDefense = GetPlaygroundDefense();
    OutMovementSpeed = GetPlaygroundMovementSpeed();
    OutAttackDelay = GetPlaygroundAttackDelay();
    OutHealth = GetMaxHealth();
    UseSocialStamina = Saved;
}

bool UUnitBase::GetPlaygroundTagTexts(UDataTable* InDataTable, TArray<FText>& OutTexts) const
{
    return TessaronPlaygroundTags::GetTexts(PlaygroundTags, InDataTable, OutTexts);
}

bool UUnitBase::GetPlaygroundTagText(UDataTable* InDataTable, const FText& Seperator, FText& OutText) const
{
    return TessaronPlaygroundTags::GetJoinedText(PlaygroundTags, InDataTable, Seperator, OutText);
}
