/*
 * Passes modifier changes on to the location's modifier store and follows sieges from the caravans
 * standing at it. Whether the location is besieged is worked out afresh from those caravans on
 * each query; WasUnderSiege only remembers the last answer so that a change can be noticed.
 * Separately, UpdateSieges advances the counter of each sieging caravan and announces a siege on
 * its first step.
 */
#include "Locations/LocationBase.h"

#include "Families/FamilyBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

// --- Modifiers -----------------------------------------------------------------------------

bool ALocationBase::AddModifier(EModifierEffectType InModifierEffectType, float InValue, int32 InDuration, UObject* InInvoker,
                                EModifierInvokerType InInvokerType)
{
    const bool Added = Modifiers.AddModifier(InModifierEffectType, InValue, InDuration, InInvoker, InInvokerType);
    // Runs even when the modifier wasn't added; the return value alone tells the caller which it
    // was.
    OnValuesChanged();
    return Added;
}

bool ALocationBase::AddResourceModifier(UResourceData* InResource, float InValue, int32 InDuration, UObject* InInvoker)
{
    return Modifiers.AddResourceModifier(InResource, InValue, InDuration, InInvoker);
}

void ALocationBase::RemoveModifiers(UObject* InInvoker)
{
    Modifiers.RemoveModifiers(InInvoker);
    OnValuesChanged();
    // Each valid building is told as well, after the location has handled its own change.
    for (UProfessionData* Building : Buildings)
    {
        if (IsValid(Building))
        {
            Building->NotifyProductionLocation();
        }
    }
}

void ALocationBase::RemoveModifiersOfType(EModifierEffectType InModifierEffectType, UObject* InInvoker)
{
    Modifiers.RemoveModifiersOfType(InModifierEffectType, InInvoker);
}

// --- Sieges --------------------------------------------------------------------------------

bool ALocationBase::IsEnemyArmy(const UCaravanBase* Caravan) const
{
    UFamilyBase* Owner = OwnerFamilyBase.Get();
    UFamilyBase* Family = IsValid(Caravan) ? Caravan->Family.Get() : nullptr;
    // Only an army that stands at this location counts: one with distance travelled has already
    // left the node. Bandits and the owner's own armies are ruled out before the war check, which
    // needs both families to be valid.
    if (!IsValid(Caravan) || Caravan->CaravanType != ECaravanType::Army || Caravan->CurrentNode.Get() != this ||
        Caravan->DistanceTravelled > 0.f || !IsValid(Family) || !IsValid(Owner) || Family == Owner || Family->IsBandits())
    {
        return false;
    }
    return Family->IsInAWarWith(Owner);
}

bool ALocationBase::GetSieges(TArray<UCaravanBase*>& OutCaravans) const
{
    // Emptied first, so the array holds this call's result only and the return value can be read
    // from its size.
    OutCaravans.Reset();
    for (const TWeakObjectPtr<UCaravanBase>& Entry : Caravans)
    {
        if (UCaravanBase* Caravan = Entry.Get(); IsEnemyArmy(Caravan))
        {
            OutCaravans.Add(Caravan);
        }
    }
    return !OutCaravans.IsEmpty();
}

bool ALocationBase::IsUnderSiege() const
{
    TArray<UCaravanBase*> Sieges;
    return GetSieges(Sieges);
}

void ALocationBase::CheckSiegeChanged()
{
    const bool UnderSiege = IsUnderSiege();
    // Everything below runs only when a siege begins or ends, so repeated calls in the same state
    // do nothing.
    if (UnderSiege == WasUnderSiege)
    {
        return;
    }
    WasUnderSiege = UnderSiege;
    // Each new siege allows a defender army again, and the end of a siege withdraws the
    // permission. OnCreatedSiegeDefenderArmy clears it in between, once the army exists.
    CanCreateSiegeDefenderArmy = UnderSiege;
    OnUnderSiegeChanged();
    const auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get());
    if (IsOwnedByPlayer() && Controller && Controller->ActionPromptManager)
    {
        Controller->ActionPromptManager->Update(false);
    }
}

void ALocationBase::OnCreatedSiegeDefenderArmy()
{
    CanCreateSiegeDefenderArmy = false;
}

int32 ALocationBase::CalculateSiegeRequiredDuration() const
{
    int32 Days = BaseSiegeRequiredDuration;
    for (const UProfessionData* Building : Buildings)
    {
        // An invalid building yields an empty list and adds nothing. With a base of 10 and two
        // built buildings adding 2 and 3, the result is 15.
        for (const int32 Built : IsValid(Building) ? Building->BuiltBuildings : TArray<int32>())
        {
            Days += Building->GetBuildingSiegeRequiredDurationIncrease(Built);
        }
    }
    return Days;
}

namespace
{
// Player must not be null, since it is used without a check; UpdateSieges tests it before calling.
bool IsOnSide(UFamilyBase* Player, UFamilyBase* Family)
{
    return Family == Player || Player->IsAlly(Family) || Player->Alliances.Contains(Family);
}
} // namespace

void ALocationBase::UpdateSieges()
{
    UFamilyBase* Owner = OwnerFamilyBase.Get();
    if (!IsValid(Owner))
    {
        return;
    }
    ATessaron_GameState* State = Tessaron_GameState.Get();
    const auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get());
    UFamilyBase* Player = Controller ? Controller->GetPlayerFamilyBase() : nullptr;
    // Loops over a copy, so a change to Caravans during the loop can't upset the iteration.
    for (const TWeakObjectPtr<UCaravanBase>& Entry : TArray<TWeakObjectPtr<UCaravanBase>>(Caravans))
    {
        UCaravanBase* Caravan = Entry.Get();
        if (!IsValid(Caravan) || !Caravan->IsSieging())
        {
            continue;
        }
        UFamilyBase* Besieger = Caravan->Family.Get();
        if (Caravan->SiegeDuration == 0 && IsValid(Player) && State && State->NotificationsSystem)
        {
            // The besieger's side is tested first, so a player tied to both families gets the
            // success tag. A player tied to neither gets no tag and no notification.
            const char* Tag = IsOnSide(Player, Besieger) ? "<Success>" : (Owner->IsAlly(Player) || Owner == Player || Owner->Alliances.Contains(Player)) ? "<War>" : nullptr;
            if (Tag)
            {
                State->NotificationsSystem->AddNotificationWithThreeNames(State->NotificationsSystem->SiegeStart.Text, FText::FromString(Tag),
                                                                          Besieger->Surname, Owner->Surname, 0);
            }
        }
        // Counted after the check for 0 above, so the start of a siege is announced on its first
        // step and not on later ones. The step is counted even when nobody is notified.
        Caravan->SiegeDuration += 1;
        Caravan->UpdateVisualizer();
    }
}
