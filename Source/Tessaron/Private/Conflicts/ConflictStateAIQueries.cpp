#include "Characters/UnitBase.h"
#include "Conflicts/ConflictResolutionState.h"
#include "Conflicts/PlaygroundSlotActor.h"
#include "Conflicts/PlaygroundTemplate.h"
#include "Conflicts/PlaygroundUnit.h"

namespace
{
// Slots off InSlot's links are only a fallback: they lose to any linked slot on a board of
// sensible size.
constexpr double UnlinkedDistanceFactor = 100.0;
} // namespace

UPlaygroundSlot* AConflictResolutionState::GetClosestSlotTo(UUnitBase* InUnit, UPlaygroundSlot* InSlot) const
{
    if (!IsValid(InUnit) || !IsValid(InSlot))
    {
        return nullptr;
    }
    if (!InSlot->HasUnit() && InSlot->CanUnitUseSlot(InUnit, true, false))
    {
        return InSlot;
    }
    const UPlaygroundTemplate* Template = InSlot->GetPlayground();
    if (!Template)
    {
        return nullptr;
    }
    // A unit whose actor is gone is measured from the origin.
    const APlaygroundUnit* UnitActor = InUnit->PlaygroundActor.Get();
    const FVector From = IsValid(UnitActor) ? UnitActor->GetActorLocation() : FVector::ZeroVector;
    UPlaygroundSlot* Closest = nullptr;
    double ClosestDistance = 0.0;
    for (UPlaygroundSlot* Slot : Template->Slots)
    {
        const APlaygroundSlotActor* Actor = Slot ? Slot->SlotActor.Get() : nullptr;
        if (!IsValid(Actor) || Actor->IsActorBeingDestroyed() || Slot->HasUnit() || !Slot->CanUnitUseSlot(InUnit, true, false))
        {
            continue;
        }
        const double Distance = FVector::Dist(Actor->GetActorLocation(), From) * (InSlot->IsConnectedToSlot(Slot) ? 1.0 : UnlinkedDistanceFactor);
        // At equal distance the later slot wins.
        if (!Closest || Distance <= ClosestDistance)
        {
            Closest = Slot;
            ClosestDistance = Distance;
        }
    }
    return Closest;
}
