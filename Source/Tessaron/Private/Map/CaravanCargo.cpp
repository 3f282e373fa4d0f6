/*
 * Moves cargo between a caravan and a location, in hundredths on both sides. Giving hands over at
 * most what is carried, moving unloads the whole cargo, and taking is all or nothing. In each case
 * the stocks are changed first without the caravan's own emptiness check, and OnResourcesChanged
 * runs once at the end, where it may destroy a caravan left with nothing. The helpers filter out
 * unusable places and resources and decide whether the player is notified.
 */
#include "Characters/DelegationBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Null, a node that is no location and a location being destroyed all come back as null, so the
// transfer methods can refuse them with one test.
ALocationBase* LiveLocation(ANodeBase* Node)
{
    ALocationBase* Location = Cast<ALocationBase>(Node);
    return IsValid(Location) && !Location->IsPendingKillPending() ? Location : nullptr;
}

// A location keeps a stock only of the resources laid out for it; anything else is content's fault.
bool IsStocked(const UCaravanBase* Caravan, const ALocationBase* Location, const UResourceData* Resource)
{
    // The order matters: Index may be read only once the resource is known to be valid. Callers
    // rely on a true result before they index the location's stock.
    if (IsValid(Resource) && !Resource->IsPendingKill() && Location->Resources.IsValidIndex(Resource->Index))
    {
        return true;
    }
    if (UTessaron_GameInstance* Instance = Caravan->GameInstance.Get())
    {
        Instance->ReportContentError(FString::Printf("Caravan %s: resource %s has no stock at %s", *Caravan->GetName(),
                                                     Resource ? *Resource->GetName() : "None", *Location->GetName()));
    }
    return false;
}

// Gives hundredths, unlike GetResource, which gives whole units; a resource not aboard counts as
// 0.
int32 CarriedOf(const TArray<FResourceValue>& Resources, const UResourceData* Resource)
{
    const FResourceValue* Entry = Resources.FindByPredicate([Resource](const FResourceValue& Each) { return Each.Resource == Resource; });
    return Entry ? Entry->Value : 0;
}

// The player hears of a delegation's cargo changing hands at one of his towns.
UNotificationsSystem* NotificationsFor(const UCaravanBase* Caravan, const ALocationBase* Location, const UResourceData* Resource)
{
    const auto* Town = Cast<APopulationCenter>(Location);
    if (!Town || !Town->IsPlayer || !Resource || !Caravan->Delegation.IsValid())
    {
        return nullptr;
    }
    const AMapManager* Map = Caravan->MapManager.Get();
    const ATessaron_GameState* State = Map ? Map->Tessaron_GameState.Get() : nullptr;
    return State ? State->NotificationsSystem : nullptr;
}
} // namespace

// The result tells whether the location was usable, not whether anything changed hands.
bool UCaravanBase::GiveResourcesToLocation(ANodeBase* InNode, const TArray<FResourceValue>& InResources)
{
    ALocationBase* Location = LiveLocation(InNode);
    if (!Location)
    {
        return false;
    }
    bool Given = false;
    // InResources must not be the caravan's own Resources, as AddResource can remove entries from
    // that list during the loop.
    for (const FResourceValue& Wanted : InResources)
    {
        // Never more than the caravan carries: what it lacks is not handed over.
        const int32 Value = FMath::Min(Wanted.Value, CarriedOf(Resources, Wanted.Resource));
        // Asked for 500 with 300 aboard, 300 are handed over; with none aboard the entry is
        // skipped before the stock check can report it.
        if (Value <= 0 || !IsStocked(this, Location, Wanted.Resource))
        {
            continue;
        }
        // BroadcastChange is false so that the caravan is not destroyed halfway through the list
        // when one stock runs out.
        AddResource(Wanted.Resource, -Value, 1.f, false, true);
        Location->AddResource(Wanted.Resource, Value, 1.f, 0.f, true);
        Given = true;
        if (UNotificationsSystem* Notifications = NotificationsFor(this, Location, Wanted.Resource))
        {
            Notifications->AddNotificationWithNameFloat(Notifications->CaravanResourcesNotification.Text, Wanted.Resource->GetTitle(),
                                                        static_cast<float>(Value) * 0.01f);
        }
    }
    for (int32 Index = Resources.Num() - 1; Index >= 0; --Index)
    {
        if (Resources[Index].Value == 0)
        {
            // The swap brings in an entry from the end, which the backward loop has already
            // checked.
            Resources.RemoveAtSwap(Index);
        }
    }
    if (Given)
    {
        OnResourcesChanged();
        OnResourcesTakenFrom(Location);
    }
    return true;
}

bool UCaravanBase::MoveResourcesToLocation(ANodeBase* InNode)
{
    ALocationBase* Location = LiveLocation(InNode);
    if (!Location)
    {
        return false;
    }
    const TArray<FResourceValue> Cargo = Resources;
    // Emptied before the first delivery, so code called by the location finds the cargo already
    // gone; the loop works on the copy.
    Resources.Reset();
    for (const FResourceValue& Entry : Cargo)
    {
        if (!IsStocked(this, Location, Entry.Resource))
        {
            continue;
        }
        Location->AddResource(Entry.Resource, Entry.Value, 1.f, 0.f, true);
        if (UNotificationsSystem* Notifications = NotificationsFor(this, Location, Entry.Resource))
        {
            Notifications->AddNotificationWithName(Notifications->CaravanResourcesNotification.Text, Entry.Resource->GetTitle(), Entry.Value / 100);
        }
    }
    if (Cargo.IsEmpty())
    {
        // Having nothing to unload counts as failure, and the caravan is left as it was.
        return false;
    }
    // Comes before OnResourcesChanged, which may destroy the now empty caravan.
    OnResourcesGivenTo(Location);
    OnResourcesChanged();
    return true;
}

bool UCaravanBase::TakeResourcesFromLocation(ANodeBase* InNode, const TArray<FResourceValue>& InResources, bool ShowNotification)
{
    ALocationBase* Location = LiveLocation(InNode);
    if (!Location)
    {
        return false;
    }
    // A first pass checks every request before the second moves anything, so a single shortage
    // leaves both sides unchanged.
    for (const FResourceValue& Wanted : InResources)
    {
        if (Wanted.Value <= 0)
        {
            continue;
        }
        const UResourceData* Resource = Wanted.Resource;
        if (!IsStocked(this, Location, Resource))
        {
            return false;
        }
        const FResourceValue& Stock = Location->Resources[Resource->Index];
        // The slot has to hold this very resource as well as enough of it; a valid index alone
        // does not prove that.
        if (Stock.Resource != Resource || Stock.Value < Wanted.Value)
        {
            return false;
        }
    }
    bool Taken = false;
    for (const FResourceValue& Wanted : InResources)
    {
        if (Wanted.Value <= 0)
        {
            continue;
        }
        Location->AddResource(Wanted.Resource, -Wanted.Value, 1.f, 0.f, true);
        AddResource(Wanted.Resource, Wanted.Value, 1.f, false, true);
        Taken = true;
        UNotificationsSystem* Notifications = ShowNotification ? NotificationsFor(this, Location, Wanted.Resource) : nullptr;
        if (Notifications)
        {
            // Whole units are shown: 950 hundredths appear as 9.
            Notifications->AddNotificationWithName(Notifications->CaravanGaveResourcesNotification.Text, Wanted.Resource->GetTitle(),
                                                   Wanted.Value / 100);
        }
    }
    if (Taken)
    {
        OnResourcesChanged();
        OnResourcesTakenFrom(Location);
    }
    // Also reached when no request was above zero, so true does not prove that something was
    // taken.
    return true;
}
