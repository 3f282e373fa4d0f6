/*
 * Sets up the conflict state's sounds, weighs focus modifiers and tells units about slot changes.
 * EvaluateFocusModifier tests conditions about the family itself and hands the rest on:
 * HoldsTradeCondition looks at the resources of the delegation passed as callback object,
 * HoldsBoardCondition at the slots and teams of one playground. Those two answer only yes or no,
 * and EvaluateFocusModifier turns the answer into the modifier's value or 0.
 * NotifyUnitsOfSlotChange works separately and passes each move on to the participants still in
 * play.
 */
#include "Conflicts/ConflictResolutionState.h"

#include "AudioComponent.h"
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/TradeMeter.h"
#include "Conflicts/ConflictParticipants.h"
#include "Conflicts/PlaygroundBase.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Math/RandomNumbers.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"

AConflictResolutionState::AConflictResolutionState()
{
    DisallowBackButton = true;
    // Default subobjects can only be created in the constructor.
    FightingSound1 = CreateDefaultSubobject<UAudioComponent>("FightingSound1");
    FightingSound2 = CreateDefaultSubobject<UAudioComponent>("FightingSound2");
    FightingSound3 = CreateDefaultSubobject<UAudioComponent>("FightingSound3");
    for (UAudioComponent* Layer : {FightingSound1, FightingSound2, FightingSound3})
    {
        // Keeps the layers silent until something starts them explicitly.
        Layer->bAutoActivate = false;
    }
}

// These four defaults do nothing, so an override does not have to call them.
void AConflictResolutionState::OnConflictSetup_Implementation() {}
void AConflictResolutionState::OnConflictStarted_Implementation() {}
void AConflictResolutionState::OnConflictGameOver_Implementation() {}
void AConflictResolutionState::OnConflictVictory_Implementation() {}

// All or nothing: the full Value if the condition holds, otherwise 0. An invalid family gives 0
// for every type, so the cases below can use InFamily without a check.
int32 AConflictResolutionState::EvaluateFocusModifier(UObject* InCallbackObject, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                                                      const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground,
                                                      const FPlaygroundFocusModifier& InModifier, int32 InPlaygroundId, int32 InPosition) const
{
    if (!IsValid(InFamily))
    {
        return 0;
    }
    bool Holds = false;
    switch (InModifier.Type)
    {
    case EPlaygroundFocusType::Base:
        Holds = true;
        break;
    case EPlaygroundFocusType::Random:
    {
        // Seeded from what a save keeps, so a continued campaign draws as a straight one.
        const uint32 Seed = ConflictParticipants::GetStableId(InFamily->FamilyData) + static_cast<uint32>(InPlaygroundId) + static_cast<uint32>(InPosition);
        // The same family, playground id and position give the same seed, so asking again does not
        // roll a new answer. Only the sum of the three counts, and it wraps as an unsigned number.
        // Scope has to live until the draw on the next line.
        FScopedGlobalSeed Scope(static_cast<int32>(Seed));
        Holds = FMath::SRand() >= 0.5f;
        break;
    }
    case EPlaygroundFocusType::IsEmperor:
        Holds = InFamily->IsEmperor();
        break;
    case EPlaygroundFocusType::IsViceroy:
        Holds = InFamily->FeudalLevel == EFeudalLevel::Viceroy;
        break;
    case EPlaygroundFocusType::IsCivilWarAntagonist:
    {
        const ATessaron_GameState* Campaign = Tessaron_GameState.Get();
        if (!Campaign)
        {
            const UWorld* World = InFamily->GetWorld();
            Campaign = World ? World->GetGameState<ATessaron_GameState>() : nullptr;
        }
        // InFamily is known to be valid, so an unset antagonist cannot match it.
        Holds = Campaign && Campaign->CivilWarAntagonist.Get() == InFamily;
        break;
    }
    case EPlaygroundFocusType::HasPlanForResource:
        Holds = InFamily->HasPlanForResource(InModifier.Resource);
        break;
    case EPlaygroundFocusType::CharacterHasTrait:
        // One character of this family with the trait is enough; those of other families are
        // passed over, and an unset trait never holds.
        Holds = InModifier.CharacterTrait && InParticipants.ContainsByPredicate(
                                                 [&InModifier, InFamily](const UUnitBase* Unit)
                                                 {
                                                     const UCharacterBase* Character = Cast<UCharacterBase>(Unit);
                                                     return Character && Character->GetFamily() == InFamily && Character->HasTrait(InModifier.CharacterTrait);
                                                 });
        break;
    case EPlaygroundFocusType::FamilyHasTradition:
        Holds = InFamily->HasTradition(InModifier.FamilyTradition);
        break;
    case EPlaygroundFocusType::EnemyNextToStartSlot:
    case EPlaygroundFocusType::HasConquered25Percent:
    case EPlaygroundFocusType::HasConquered50Percent:
    case EPlaygroundFocusType::HasConqured75Percent:
    case EPlaygroundFocusType::EnemyHasConquered25Percent:
    case EPlaygroundFocusType::EnemyHasConquered50Percent:
    case EPlaygroundFocusType::EnemyHasConquered75Percent:
    case EPlaygroundFocusType::HasAnyoneElseInThePlayground:
    case EPlaygroundFocusType::HasManyFamilies:
    case EPlaygroundFocusType::IsPlaygroundLostCause:
        // The validity check has to come first, because HoldsBoardCondition uses the playground
        // without testing it.
        Holds = IsValid(InPlayground) && HoldsBoardCondition(InModifier.Type, InFamily, InTeamSlotType, InParticipants, InPlayground);
        break;
    case EPlaygroundFocusType::HasShortageOfTradeResource:
    case EPlaygroundFocusType::HasHugeShortageOfTradeResource:
    case EPlaygroundFocusType::HasEmergencyShortageOfTradeResource:
    case EPlaygroundFocusType::HasPlanForTradeResource:
        Holds = HoldsTradeCondition(InModifier.Type, InCallbackObject, InFamily);
        break;
    case EPlaygroundFocusType::HasSurplusOfResource:
        // A family without a fiefdom has neither surplus nor shortage.
        Holds = InFamily->Fiefdom.IsValid() && InFamily->Fiefdom->GetResourceSurplus(InModifier.Resource, true) > 0;
        break;
    case EPlaygroundFocusType::HasShortageOfResource:
        Holds = InFamily->Fiefdom.IsValid() && InFamily->Fiefdom->GetResourceShortage(InModifier.Resource, true) > 0;
        break;
    case EPlaygroundFocusType::HasPlanOfType:
        Holds = InFamily->HasPlan(InModifier.PlanClass, nullptr);
        break;
    default:
        Holds = false;
        break;
    }
    return Holds ? InModifier.Value : 0;
}

// Needs a delegation as callback object that involves the family, and a cached trade meter. One
// traded resource that meets the condition is enough.
bool AConflictResolutionState::HoldsTradeCondition(EPlaygroundFocusType InType, UObject* InCallbackObject, UFamilyBase* InFamily)
{
    const UDelegationBase* Delegation = Cast<UDelegationBase>(InCallbackObject);
    if (!UTradeMeter::GetCachedInstance() || !IsValid(Delegation) || !Delegation->IsFamilyInvolved(InFamily))
    {
        return false;
    }
    // The own family asks for what it wants; the other side gives what the sender wants of it.
    const TArray<FResourceValue>& Traded = Delegation->FamilyBase.Get() == InFamily ? Delegation->WantedResources : Delegation->MyResources;
    const AFiefdom* Seat = InFamily->Fiefdom.Get();
    for (const FResourceValue& Entry : Traded)
    {
        // Plans are checked without looking at stocks, so this type also works for a family
        // without a fiefdom.
        if (InType == EPlaygroundFocusType::HasPlanForTradeResource)
        {
            if (InFamily->HasPlanForResource(Entry.Resource))
            {
                return true;
            }
            continue;
        }
        if (!Seat)
        {
            continue;
        }
        const int32 Stock = Seat->GetResourceAsInternalValue(Entry.Resource);
        const int32 Future = Seat->GetResourceInFuture(Entry.Resource, 120, true, false);
        // Whatever is still not negative after the 120 days is no shortage of any degree.
        if (Future >= 0)
        {
            continue;
        }
        // The days the stock lasts at the pace that empties it within the 120 days.
        const int64 Fall = static_cast<int64>(Future) - Stock;
        // Stock 100 and Future -100 give a Fall of -200, and 119.99999 / -200 * -100 is just under
        // 60, cut to 59. That is a huge shortage but no emergency. A Fall of 0 means the stock is
        // already as negative as Future, so it gives 0 days and avoids the division.
        const int32 Days = Fall == 0 ? 0 : FMath::TruncToInt(119.99999f / static_cast<float>(Fall) * static_cast<float>(-Stock));
        // The degrees are nested: 20 days satisfy all three types, 45 days the first two and 90
        // days only the plain shortage.
        if (InType == EPlaygroundFocusType::HasShortageOfTradeResource || (InType == EPlaygroundFocusType::HasHugeShortageOfTradeResource && Days < 60) ||
            (InType == EPlaygroundFocusType::HasEmergencyShortageOfTradeResource && Days < 30))
        {
            return true;
        }
    }
    return false;
}

bool AConflictResolutionState::HoldsBoardCondition(EPlaygroundFocusType InType, UFamilyBase* InFamily, EPlaygroundSlotType InTeamSlotType,
                                                   const TArray<UUnitBase*>& InParticipants, UPlaygroundBase* InPlayground) const
{
    const TArray<UPlaygroundSlot*> NoSlots;
    // Without a template this refers to the empty list, so the conditions below need no null check
    // of their own.
    const TArray<UPlaygroundSlot*>& Slots = InPlayground->Playground ? InPlayground->Playground->Slots : NoSlots;
    auto HoldsOther = [InFamily](const UPlaygroundSlot* Slot) { return Slot && Slot->Unit.IsValid() && Slot->Unit->GetFamily() != InFamily; };
    // Each other team is measured by itself: two enemies with 25 percent each do not reach 50.
    auto EnemyReached = [this, InFamily, InPlayground](int32 Percent)
    {
        return Teams.ContainsByPredicate([this, InFamily, InPlayground, Percent](const FConflictResolutionTeam& Team)
                                         { return Team.Family.Get() != InFamily && GetConquerPercentage(Team.Family.Get(), InPlayground) >= Percent; });
    };
    switch (InType)
    {
    case EPlaygroundFocusType::EnemyNextToStartSlot:
    {
        TArray<UPlaygroundSlot*> Around;
        // Holds if a unit of another family stands directly beside one of the team's start slots.
        // Around is refilled for each slot tested.
        return Slots.ContainsByPredicate(
            [&](const UPlaygroundSlot* Slot)
            { return Slot && Slot->StartSlotType == InTeamSlotType && Slot->GetConnectedSlots(Around) && Around.ContainsByPredicate(HoldsOther); });
    }
    case EPlaygroundFocusType::HasConquered25Percent:
        return GetConquerPercentage(InFamily, InPlayground) >= 25;
    case EPlaygroundFocusType::HasConquered50Percent:
        return GetConquerPercentage(InFamily, InPlayground) >= 50;
    case EPlaygroundFocusType::HasConqured75Percent:
        return GetConquerPercentage(InFamily, InPlayground) >= 75;
    case EPlaygroundFocusType::EnemyHasConquered25Percent:
        return EnemyReached(25);
    case EPlaygroundFocusType::EnemyHasConquered50Percent:
        return EnemyReached(50);
    case EPlaygroundFocusType::EnemyHasConquered75Percent:
        return EnemyReached(75);
    case EPlaygroundFocusType::HasAnyoneElseInThePlayground:
        return Slots.ContainsByPredicate(HoldsOther);
    case EPlaygroundFocusType::HasManyFamilies:
        // Counts occupied slots, so three units are enough whichever families they belong to.
        return Slots.FilterByPredicate([](const UPlaygroundSlot* Slot) { return Slot && Slot->Unit.IsValid(); }).Num() >= 3;
    case EPlaygroundFocusType::IsPlaygroundLostCause:
    {
        // A board without slots is never a lost cause.
        if (Slots.IsEmpty())
        {
            return false;
        }
        const int32 Foreign = Slots.FilterByPredicate([InTeamSlotType](const UPlaygroundSlot* Slot)
                                                      { return Slot && Slot->Type != InTeamSlotType && Slot->Type != EPlaygroundSlotType::N; })
                                  .Num();
        // Integer division cuts the share, so at least half the slots must be foreign: 5 of 10
        // gives 50 and goes on, 7 of 15 gives 46 and stops.
        if (100 * Foreign / Slots.Num() <= 49)
        {
            return false;
        }
        TArray<UUnitBase*> Units;
        GetFamilyUnitsForPlayground(InFamily, InParticipants, InPlayground, Units);
        const int32 Own = CalculateUnitsStrength(Units);
        int32 Strongest = 0;
        for (const FConflictResolutionTeam& Team : Teams)
        {
            if (Team.Family.IsValid() && Team.Family.Get() != InFamily)
            {
                GetFamilyUnitsForPlayground(Team.Family.Get(), InParticipants, InPlayground, Units);
                // Only the strongest single opponent counts, not the sum of all.
                Strongest = FMath::Max(Strongest, CalculateUnitsStrength(Units));
            }
        }
        // The own strength must be less than half the strongest opponent's: 40 against 81 holds,
        // 40 against 80 does not.
        return 2 * Own < Strongest;
    }
    default:
        return false;
    }
}

// Both slots must be valid, so a move lacking an old or new slot is not announced. The moving unit
// is told as well if it is a participant in play.
void AConflictResolutionState::NotifyUnitsOfSlotChange(UUnitBase* InUnit, UPlaygroundSlot* InOldSlot, UPlaygroundSlot* InNewSlot, bool Started)
{
    if (!IsValid(InUnit) || !IsValid(InOldSlot) || !IsValid(InNewSlot))
    {
        return;
    }
    const bool InSetup = State != EConflictResolutionState::Conflict;
    // Iterates over a copy, since a unit's reaction may change Participants and would otherwise
    // disturb the loop. Health and humiliation are read afresh for each unit, so effects of
    // earlier reactions count.
    for (UUnitBase* Participant : TArray<UUnitBase*>(Participants))
    {
        if (IsValid(Participant) && Participant->Health > 0.f && !HumiliatedParticipants.Contains(Participant))
        {
            Participant->OnUnitMovedInPlayground(this, InUnit, InOldSlot, InNewSlot, Started, InSetup);
        }
    }
}
