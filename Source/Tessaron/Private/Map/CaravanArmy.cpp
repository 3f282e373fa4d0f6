/*
 * Runs the army side of a caravan: size, status, going home, liberation, sieges, healing, the
 * aftermath of battles, disbanding refunds and visibility in node widgets. Most decisions rest on
 * CurrentNode, on ArmyStatus and on whether Path is empty, which marks a caravan that is standing
 * still. A status change goes from SetArmyStatus to ReturnHome and, for a caravan that still
 * stands, on to TriggerLiberate. Destroy can end that chain early, so each call to it is followed
 * by a return.
 */
#include "Characters/CharacterBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/UnitData.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// Get never loads, so a node that is not in memory is treated like no node at all.
ANodeBase* Resolve(const TSoftObjectPtr<ANodeBase>& Node)
{
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}

bool IsArmy(const UCaravanBase* Caravan)
{
    return Caravan->CaravanType == ECaravanType::Army;
}
} // namespace

// --- Armies --------------------------------------------------------------------------------

namespace
{
// A caravan standing at a location leaves the count to that location, which is asked for the
// owning family's army. Anywhere else it counts its own members: characters only if they belong to
// the owning family, and units whenever they are still valid. Travelling with 2 family characters,
// 1 outsider and 5 units gives 7. OutUnits may be null for a plain count; otherwise units are
// appended to it.
int32 CountArmyAtLocation(const UCaravanBase& Caravan, TArray<UUnitBase*>* OutUnits)
{
    UFamilyBase* Owner = Caravan.Family.Get();
    const auto* Location = Cast<ALocationBase>(Resolve(Caravan.CurrentNode));
    if (Location && Caravan.Path.IsEmpty())
    {
        return Location->CountFamilyArmy(Owner, OutUnits);
    }
    int32 Count = 0;
    for (const TWeakObjectPtr<UCharacterBase>& Character : Caravan.Characters)
    {
        if (Owner && Character.IsValid() && Character->GetFamily() == Owner)
        {
            ++Count;
            if (OutUnits)
            {
                OutUnits->Add(Character.Get());
            }
        }
    }
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : Caravan.Units)
    {
        if (Unit.IsValid())
        {
            ++Count;
            if (OutUnits)
            {
                OutUnits->Add(Unit.Get());
            }
        }
    }
    return Count;
}
} // namespace

bool UCaravanBase::GetArmyAtLocationCallable(TArray<UUnitBase*>& OutUnits) const
{
    // CountArmyAtLocation only appends on its own path, so old entries have to be cleared here.
    OutUnits.Reset();
    return CountArmyAtLocation(*this, &OutUnits) > 0;
}

int32 UCaravanBase::GetArmySize() const
{
    return CountArmyAtLocation(*this, nullptr);
}

// Setting the current status again does nothing. The new status is stored before the follow-up
// calls because ReturnHome reads ArmyStatus to decide whether the army goes home.
void UCaravanBase::SetArmyStatus(EArmyStatus InStatus)
{
    if (InStatus == ArmyStatus)
    {
        return;
    }
    ArmyStatus = InStatus;
    UFamilyBase* Owner = Family.Get();
    if (Owner)
    {
        Owner->UpdateWarCaravans();
    }
    ANodeBase* Home = Owner ? Owner->Fiefdom.Get() : nullptr;
    // Without a home to return to, temporary characters die and the units are destroyed. If other
    // characters remain, the caravan lives on and continues below.
    if (!IsValid(Home))
    {
        // The loop runs over a copy, so Characters may change while Death is handled.
        for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
        {
            if (Character.IsValid() && Character->TemporaryCharacter)
            {
                Character->Death();
            }
        }
        DestroyArmyUnits();
        if (Characters.IsEmpty())
        {
            // A pooled caravan must not go on to liberate a town.
            Destroy();
            return;
        }
    }
    // An army already standing at home that stops being active is dissolved on the spot; one that
    // is elsewhere has to travel first.
    if (Resolve(CurrentNode) == Home && Path.IsEmpty() && InStatus != EArmyStatus::Active)
    {
        DestroyArmyUnits();
        Destroy();
        return;
    }
    ReturnHome();
}

// Makes the caravan visible again, then sends a non-active army home. An active army, or one with
// a valid delegation, skips that part and only gets the liberation attempt.
void UCaravanBase::ReturnHome()
{
    DisableInWidget = false;
    if (IsArmy(this) && ArmyStatus != EArmyStatus::Active && !Delegation.IsValid())
    {
        ANodeBase* Home = Family.IsValid() ? Family->Fiefdom.Get() : nullptr;
        if (Path.IsEmpty() && Resolve(CurrentNode) == Home)
        {
            // Back in the pool: it must not go on to free a town.
            Destroy();
            return;
        }
        // The target is dropped only if the journey really starts, so a failed attempt leaves it
        // in place.
        if (StartTravellingToNode(Home))
        {
            SetTargetCaravan(nullptr);
        }
    }
    // Path is tested again after the travel attempt, so only a caravan that is standing tries to
    // liberate.
    if (Path.IsEmpty())
    {
        TriggerLiberate(IsPlayer());
    }
}

// Frees a conquered town that belongs to the caravan's own family or an ally. True means either
// that a liberation fight was started against a conqueror's army or that the town was freed at
// once because no such army stood there. A defeated army cannot liberate.
bool UCaravanBase::TriggerLiberate(bool TriggeredByPlayerAction)
{
    UFamilyBase* Own = Family.Get();
    auto* Town = Cast<APopulationCenter>(Resolve(CurrentNode));
    UFamilyBase* Owner = Town ? Town->OwnerFamilyBase.Get() : nullptr;
    if (!IsArmy(this) || ArmyStatus == EArmyStatus::Defeated || !IsValid(Owner) || !IsValid(Own))
    {
        return false;
    }
    if ((Owner != Own && !Own->IsAlly(Owner)) || Owner->FiefdomConqueredBy.IsEmpty())
    {
        return false;
    }
    auto IsConqueror = [Owner](const UFamilyBase* Candidate)
    {
        // A null candidate is refused first, since expired entries in the list also read as null
        // and would match it.
        return Candidate && Owner->FiefdomConqueredBy.ContainsByPredicate([Candidate](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Candidate; });
    };
    TArray<UCaravanBase*> Standing;
    Town->GetCaravans(nullptr, Standing, true);
    bool ConquerorStands = false;
    for (UCaravanBase* Other : Standing)
    {
        if (!IsValid(Other) || !IsArmy(Other) || !IsConqueror(Other->Family.Get()))
        {
            continue;
        }
        // The first conqueror's army whose family is at war with this one is fought, and the scan
        // ends there.
        if (Own->IsInAWarWith(Other->Family.Get()))
        {
            OnStartLiberation(Town, Other);
            return true;
        }
        // A conqueror's army that is not at war with this family blocks a peaceful liberation, but
        // the scan goes on because a later one may still be an enemy.
        ConquerorStands = true;
    }
    if (ConquerorStands)
    {
        return false;
    }
    const AStrategyPlayerController* Controller = PlayerController.Get();
    const UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    // Must be worked out before ClearConquered, because IsConqueror reads the owner's list of
    // conquerors.
    const bool PlayerInvolved = IsConqueror(Player) || (Owner->bIsPlayer) || Own->bIsPlayer;
    Owner->ClearConquered();
    OnLocationLiberated(PlayerInvolved);
    return true;
}

bool UCaravanBase::IsArmyMovementBlockedBySiege() const
{
    if (!IsArmyActive())
    {
        return false;
    }
    const AFiefdom* Home = Family.IsValid() ? Family->Fiefdom.Get() : nullptr;
    // The block applies only while the army is at its own besieged fiefdom; an army elsewhere can
    // move even if its home is under siege.
    return IsValid(Home) && Resolve(CurrentNode) == Home && Home->IsUnderSiege();
}

// The flag selects between two questions about a running siege: has the timer finished, or is it
// still going? With 10 required and 7 reached, true gives false and false gives true. When a
// precondition fails both forms give false, so a false result alone does not mean the siege needs
// more time.
bool UCaravanBase::CanStartOffensiveSiege(bool TimerMustbeFinished) const
{
    if (!IsArmy(this) || IsEventActive() || !IsSieging())
    {
        return false;
    }
    const auto* Location = Cast<ALocationBase>(Resolve(CurrentNode));
    const UFamilyBase* Owner = Location ? Location->OwnerFamilyBase.Get() : nullptr;
    if (!IsValid(Owner))
    {
        return false;
    }
    const UFamilyBase* Own = Family.Get();
    // A family already listed as a conqueror of this owner cannot start the assault again.
    if (Owner->FiefdomConqueredBy.ContainsByPredicate([Own](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Own; }))
    {
        return false;
    }
    const int32 Required = Location->CalculateSiegeRequiredDuration();
    return TimerMustbeFinished ? SiegeDuration >= Required : SiegeDuration < Required;
}

int32 UCaravanBase::GetDaysUntilFullHealth(UUnitBase* InUnit) const
{
    if (!IsValid(InUnit))
    {
        return 0;
    }
    const float Current = InUnit->UseSocialStamina ? InUnit->SocialStamina : InUnit->Health;
    const float Maximum = InUnit->GetPlaygroundStartingHealth();
    const float Missing = FMath::TruncToFloat(Maximum - Current);
    // HealingSpeed is a percentage of the maximum per day. With a maximum of 200, 50 left and a
    // speed of 25, 150 is missing and 50 returns each day, giving 3 days.
    const float Rate = HealingSpeed * 0.01f;
    // The negated comparisons also catch NaN, and a zero rate or maximum stops here before it can
    // become a divisor.
    if (!(Rate > 0.f) || !(Missing > 0.f) || !(Maximum > 0.f))
    {
        return 0;
    }
    const float Days = FMath::Max(1.f, Missing / (Maximum * Rate));
    // Converting a float beyond the int32 range is undefined, so huge results are capped before
    // the cast.
    return Days < static_cast<float>(MAX_int32) ? static_cast<int32>(Days) : MAX_int32;
}

// Restores one day's share to each unit and character, except while the army sits in its own
// besieged fiefdom.
void UCaravanBase::HealArmy()
{
    const AFiefdom* Home = Family.IsValid() ? Family->Fiefdom.Get() : nullptr;
    if (IsValid(Home) && Resolve(CurrentNode) == Home && Home->IsUnderSiege())
    {
        return;
    }
    const float Rate = HealingSpeed * 0.01f;
    auto HealUnit = [Rate](UUnitBase* Unit)
    {
        if (IsValid(Unit))
        {
            // At least one point is healed: 2 percent of 30 would be 0.6 and becomes 1.
            Unit->Heal(FMath::Max(1.f, Unit->GetPlaygroundStartingHealth() * Rate));
        }
    };
    // Both loops use copies, so the member lists may change while units are being healed.
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : TArray<TWeakObjectPtr<UMilitaryUnitBase>>(Units))
    {
        HealUnit(Unit.Get());
    }
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        HealUnit(Character.Get());
    }
}

void UCaravanBase::CheckArmyRecovered()
{
    if (IsArmy(this) && ArmyStatus == EArmyStatus::Defeated && GetToday() >= EscapingUntilDay)
    {
        // The status is assigned directly instead of through SetArmyStatus, so recovering does not
        // trigger ReturnHome or a liberation attempt.
        ArmyStatus = EArmyStatus::Active;
        UpdateWidgets();
    }
}

void UCaravanBase::ArmyLostBattle()
{
    // Checked first, because a caravan that was destroyed must not get new dates or a new journey.
    if (CheckDestroyCaravan())
    {
        return;
    }
    const int32 Today = GetToday();
    CanFightAgainDay = Today + 1;
    // CheckArmyRecovered compares against this day: losing on day 100 with DefeatEscapeDays at 5
    // gives 105.
    EscapingUntilDay = Today + DefeatEscapeDays;
    if (StartTravellingToNode(Family.IsValid() ? Family->Fiefdom.Get() : nullptr))
    {
        SetTargetCaravan(nullptr);
    }
    UpdateWidgets();
}

void UCaravanBase::ArmyWonBattle()
{
    // The empty test protects the access to Characters[0] below.
    if (CheckDestroyCaravan() || Characters.IsEmpty())
    {
        return;
    }
    const int32 Today = GetToday();
    if (UCharacterBase* First = Characters[0].Get())
    {
        First->PauseDate = FTessaronDate(First->GetToday() + WinStandStillDays);
    }
    CanFightAgainDay = Today + 1;
    CanMoveAgainDay = Today + WinStandStillDays;
    UpdateWidgets();
}

// An army counts as besieging while it stands in a fiefdom whose owner is another family at war
// with its own. Bandits never do.
bool UCaravanBase::IsSieging() const
{
    if (!IsArmy(this) || !Path.IsEmpty() || !Family.IsValid() || Family->IsBandits())
    {
        return false;
    }
    const auto* Fiefdom = Cast<AFiefdom>(Resolve(CurrentNode));
    UFamilyBase* Owner = Fiefdom ? Fiefdom->OwnerFamilyBase.Get() : nullptr;
    return Owner && Owner != Family.Get() && Family->IsInAWarWith(Owner);
}

bool UCaravanBase::PassesSiegeFilter(int32 DontAllowIfSiegingLessThan) const
{
    // A limit of zero or less turns the filter off, and a caravan that isn't besieging passes too.
    // With a limit of 3, a siege of 2 is rejected and one of 3 passes.
    return DontAllowIfSiegingLessThan <= 0 || !IsSieging() || SiegeDuration >= DontAllowIfSiegingLessThan;
}

// Looks at a siege from the defender's side: it lists enemy caravans at a fiefdom owned by this
// caravan's own family. OutFiefdom is filled in even when the result is false, and
// TriggerOnArmySiege depends on that.
bool UCaravanBase::GetSieges(TArray<UCaravanBase*>& OutEnemyCaravans, AFiefdom*& OutFiefdom)
{
    OutEnemyCaravans.Reset();
    OutFiefdom = Cast<AFiefdom>(Resolve(CurrentNode));
    if (!OutFiefdom || !Family.IsValid() || OutFiefdom->OwnerFamilyBase.Get() != Family.Get())
    {
        return false;
    }
    TArray<UCaravanBase*> Standing;
    OutFiefdom->GetCaravans(Family.Get(), Standing, false);
    for (UCaravanBase* Other : Standing)
    {
        if (IsValid(Other) && Other->Family.IsValid() && Family->IsInAWarWith(Other->Family.Get()))
        {
            OutEnemyCaravans.Add(Other);
        }
    }
    return !OutEnemyCaravans.IsEmpty();
}

bool UCaravanBase::TriggerOnArmySiege(bool TriggeredByPlayerAction)
{
    if (IsEventActive())
    {
        return false;
    }
    TArray<UCaravanBase*> Enemies;
    AFiefdom* Fiefdom = nullptr;
    if (GetSieges(Enemies, Fiefdom))
    {
        // GetSieges returned true, so there is at least one entry. The event is raised on the
        // besieging caravan, not on this defender.
        Enemies[0]->OnArmySiege(Fiefdom, TriggeredByPlayerAction);
        return true;
    }
    UFamilyBase* Owner = Fiefdom ? Fiefdom->OwnerFamilyBase.Get() : nullptr;
    // Reached when this caravan is not a besieged defender; if it is at war with the fiefdom's
    // owner, it raises the event itself.
    if (Owner && Family.IsValid() && Family->IsInAWarWith(Owner))
    {
        OnArmySiege(Fiefdom, TriggeredByPlayerAction);
        return true;
    }
    return false;
}

// Refunds part of each unit's raise cost, scaled by its remaining health or social stamina and by
// DisbandArmyReceiveResourcesBack. A cost of 500 at half health and a factor of 0.5 gives 125.
// Characters bring nothing back.
bool UCaravanBase::GetDisbandArmyResourcesReceivedBack(TArray<FResourceValue>& OutResources) const
{
    OutResources.Reset();
    if (!(DisbandArmyReceiveResourcesBack > 0.f))
    {
        return false;
    }
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Entry : Units)
    {
        const UMilitaryUnitBase* Unit = Entry.Get();
        const UUnitData* Data = Unit ? Unit->GetUnitData() : nullptr;
        TArray<FResourceValue> Costs;
        if (!Data || !Data->GetRaiseCosts(Costs))
        {
            continue;
        }
        const float Current = Unit->UseSocialStamina ? Unit->SocialStamina : Unit->Health;
        const float Maximum = Unit->UseSocialStamina ? Unit->GetPlaygroundStartingSocialStamina() : Unit->GetPlaygroundStartingHealth();
        const float Fraction = Maximum > 0.f ? FMath::Clamp(Current / Maximum, 0.f, 1.f) : 0.f;
        for (const FResourceValue& Cost : Costs)
        {
            const float Amount = FMath::TruncToFloat(static_cast<float>(Cost.Value) * Fraction * DisbandArmyReceiveResourcesBack);
            // Shares below one stored unit are dropped, so the list holds no zero entries.
            if (!(Amount >= 1.f) || !Cost.Resource)
            {
                continue;
            }
            const int32 Hundredths = Amount < static_cast<float>(MAX_int32) ? static_cast<int32>(Amount) : MAX_int32;
            FResourceValue* Held = OutResources.FindByPredicate([&Cost](const FResourceValue& Value) { return Value.Resource == Cost.Resource; });
            if (Held)
            {
                // Costs of several units are merged per resource; the 64-bit sum saturates at
                // MAX_int32 instead of wrapping.
                Held->Value = static_cast<int32>(FMath::Min<int64>(static_cast<int64>(Held->Value) + Hundredths, MAX_int32));
            }
            else
            {
                FResourceValue& Added = OutResources.AddDefaulted_GetRef();
                Added.Resource = Cost.Resource;
                Added.Value = Hundredths;
            }
        }
    }
    return !OutResources.IsEmpty();
}

// --- Armies in node widgets ----------------------------------------------------------------

bool UCaravanBase::HasPlayerCaravan(const TArray<UCaravanBase*>& InCaravans)
{
    return InCaravans.ContainsByPredicate([](const UCaravanBase* Caravan) { return IsValid(Caravan) && Caravan->IsPlayerCaravan(); });
}

// Travelling or hidden caravans are not shown, while a standing non-army caravan is. A standing
// army shows only at a fiefdom owned by its own family, an enemy or an ally, and bandit armies
// never do.
bool UCaravanBase::ShouldBeVisibleInNodeWidget() const
{
    if (DisableInWidget || !Path.IsEmpty())
    {
        return false;
    }
    if (CaravanType != ECaravanType::Army)
    {
        return true;
    }
    // Only a node already in memory: a visibility test never loads.
    const AFiefdom* Fiefdom = Cast<AFiefdom>(CurrentNode.Get());
    UFamilyBase* Own = Family.Get();
    if (!IsValid(Fiefdom) || Fiefdom->IsActorBeingDestroyed() || !IsValid(Own) || Own->IsBandits())
    {
        return false;
    }
    UFamilyBase* Owner = Fiefdom->OwnerFamilyBase.Get();
    return Own == Owner || Own->IsInAWarWith(Owner) || Own->IsAlly(Owner);
}

// A request to hide is ignored while the caravan is at its own besieged fiefdom, so the defenders
// stay in the widget.
void UCaravanBase::DisableShowInWidget(bool InDisable)
{
    ANodeBase* Node = CurrentNode.Get();
    const UFamilyBase* Own = Family.Get();
    if (InDisable && Node && IsValid(Own) && Node == Own->Fiefdom.Get())
    {
        if (const ALocationBase* Seat = Cast<ALocationBase>(Node); Seat && Seat->IsUnderSiege())
        {
            return;
        }
    }
    // Returning when nothing changes avoids a needless widget refresh.
    if (InDisable == DisableInWidget)
    {
        return;
    }
    DisableInWidget = InDisable;
    if (ALocationBase* Location = Cast<ALocationBase>(Node); IsValid(Location))
    {
        Location->UpdateWidget();
    }
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        // Ticking is switched on for showing as well as hiding, whenever the flag changes.
        Shown->SetActorTickEnabled(true);
    }
}
