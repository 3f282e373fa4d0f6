// The goods a delegation carries: what each side gives and wants, what is saved out of the
// locations for it, and what its caravan loads.
#include "Characters/DelegationBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Widgets/ResourceDecorator.h"

#include <cmath>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// A float amount brought into a stock's range; NaN counts as nothing.
int32 SaturateToInt(double Value)
{
    // NaN has to be caught first, since neither the clamp nor the cast below has a meaningful
    // result for it.
    if (std::isnan(Value))
    {
        return 0;
    }
    // Cuts towards zero, so 2.9 becomes 2 and -2.9 becomes -2. The clamp must precede the cast,
    // because converting a double outside the int32 range is undefined in C++.
    return static_cast<int32>(FMath::Clamp(std::trunc(Value), static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
}

// Matches by pointer and returns null when there is no entry. The result points into the array, so
// it must not be kept across an addition or removal.
FResourceValue* FindEntry(TArray<FResourceValue>& List, const UResourceData* Resource)
{
    return List.FindByPredicate([Resource](const FResourceValue& Entry) { return Entry.Resource == Resource; });
}

const FResourceValue* FindEntry(const TArray<FResourceValue>& List, const UResourceData* Resource)
{
    return List.FindByPredicate([Resource](const FResourceValue& Entry) { return Entry.Resource == Resource; });
}

// Entries without a resource are passed over. The name compared is the object's own, not its
// title.
const FResourceValue* FindByName(const TArray<FResourceValue>& List, FName Name)
{
    return List.FindByPredicate([Name](const FResourceValue& Entry) { return Entry.Resource && Entry.Resource->GetFName() == Name; });
}

// Turns hundredths into units, so 250 reads as 2.5. A resource that is not listed reads as 0.
float UnitsByName(const TArray<FResourceValue>& List, FName Name)
{
    const FResourceValue* Entry = FindByName(List, Name);
    return Entry ? static_cast<float>(Entry->Value) * 0.01f : 0.f;
}

// Changes an existing entry only; a name that is not listed is ignored. Units are rounded down to
// hundredths, so 2.509 is stored as 250. An entry set to 0 stays in the list, unlike in ScaleList.
void SetUnitsByName(TArray<FResourceValue>& List, FName Name, float Units)
{
    if (FResourceValue* Entry = const_cast<FResourceValue*>(FindByName(List, Name)))
    {
        Entry->Value = SaturateToInt(std::floor(static_cast<double>(Units) * 100.0));
        UResourceData::ClampResourceValue(*Entry);
    }
}

// Rounds each value down and drops entries that reach 0. At a scale of 0.5, 250 becomes 125, while
// 1 becomes 0 and is removed.
void ScaleList(TArray<FResourceValue>& List, float Scale)
{
    // Runs backwards so that RemoveAt shifts only entries that were already handled.
    for (int32 Index = List.Num() - 1; Index >= 0; --Index)
    {
        FResourceValue& Entry = List[Index];
        Entry.Value = SaturateToInt(std::floor(static_cast<double>(Entry.Value) * static_cast<double>(Scale)));
        UResourceData::ClampResourceValue(Entry);
        if (Entry.Value == 0)
        {
            List.RemoveAt(Index);
        }
    }
}

// The stock of a location's entry for the resource, after the fatal checks every stock access makes.
int32 StockOf(const ALocationBase* Location, UResourceData* Resource)
{
    return Location->GetResourceAsInternalValue(Resource);
}

// The amount is in hundredths, and a negative one takes goods out.
void AddToStock(ALocationBase* Location, UResourceData* Resource, int32 Amount)
{
    Location->AddResource(Resource, Amount, 1.f, 0.f, true);
}

// A resource not yet saved starts from 0. The sum is made in double, so two large amounts stop at
// the int32 limit instead of overflowing.
void AddToSavedList(TArray<FResourceValue>& List, UResourceData* Resource, int32 Amount)
{
    FResourceValue* Entry = FindEntry(List, Resource);
    if (!Entry)
    {
        Entry = &List.Emplace_GetRef(FResourceValue{Resource, 0});
    }
    Entry->Value = SaturateToInt(static_cast<double>(Entry->Value) + Amount);
    UResourceData::ClampResourceValue(*Entry);
}

// Moves at most a day's amount of each resource from the stock into the saved list, and never
// saves beyond a round trip's need. With 300 a day, 200 in stock, 3 days and 750 already saved,
// the stock allows 200, the cap is 900 - 750 = 150, and 150 is moved.
void SaveInto(ALocationBase* Location, const TArray<FResourceValue>& PerDay, TArray<FResourceValue>& Saved, float RoundTripDays)
{
    for (const FResourceValue& Entry : PerDay)
    {
        const int32 Available = StockOf(Location, Entry.Resource);
        int32 Take = FMath::Min(Entry.Value, Available);
        if (Take < 1)
        {
            continue;
        }
        const FResourceValue* Already = FindEntry(Saved, Entry.Resource);
        // The cap turns 0 or negative once enough has been saved, and the test below then skips
        // the entry.
        const int32 Cap = SaturateToInt(static_cast<double>(Entry.Value) * RoundTripDays) - (Already ? Already->Value : 0);
        Take = FMath::Min(Take, Cap);
        if (Take < 1)
        {
            continue;
        }
        // The same amount leaves the stock and enters the saved list. The two calls belong
        // together, or goods would appear or vanish.
        AddToStock(Location, Entry.Resource, -Take);
        AddToSavedList(Saved, Entry.Resource, Take);
    }
}

void ReturnInto(ALocationBase* Location, TArray<FResourceValue>& Saved)
{
    for (const FResourceValue& Entry : Saved)
    {
        // As hundredths: a float round trip through units loses one in five amounts.
        AddToStock(Location, Entry.Resource, Entry.Value);
    }
    // Emptied only after the loop has read it. Without this a second return would credit the same
    // goods again.
    Saved.Reset();
}
} // namespace

// One pair of lists serves both sides. What the sender wants is what the other family gives, so
// Production picks WantedResources for the sender and MyResources for the other. A null family is
// refused, as it would match a sender that is gone, and a third family gets null.
const TArray<FResourceValue>* UDelegationBase::GetTradeListFor(const UFamilyBase* InFamily, bool Production) const
{
    if (InFamily && InFamily == FamilyBase.Get())
    {
        return Production ? &WantedResources : &MyResources;
    }
    if (InFamily && InFamily == OtherFamilyBase.Get())
    {
        return Production ? &MyResources : &WantedResources;
    }
    return nullptr;
}

// Gives 0 until the trade has started, for a family on neither side and for an unlisted resource.
// In units the rest is cut off, so 250 gives 2.
int32 UDelegationBase::GetResourceForFamily(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const
{
    const TArray<FResourceValue>* List = TradeStarted ? GetTradeListFor(InFamily, Production) : nullptr;
    const FResourceValue* Entry = List ? FindEntry(*List, InResource) : nullptr;
    if (!Entry)
    {
        return 0;
    }
    return AsInternalValue ? Entry->Value : Entry->Value / 100;
}

// Also renews the original copy. Scaling, reducing and setting by name change the current list
// only, while GetMyTradeResources reads the original.
void UDelegationBase::SetMyResources(const TArray<FResourceValue>& InMyResources)
{
    MyResources = InMyResources;
    OriginalMyResources = MyResources;
}

// Keeps its original copy in the same way as SetMyResources.
void UDelegationBase::SetWantedResources(const TArray<FResourceValue>& InWantedResources)
{
    WantedResources = InWantedResources;
    OriginalWantedResources = WantedResources;
}

void UDelegationBase::GetMyResource(FName InName, float& OutValue) const
{
    OutValue = UnitsByName(MyResources, InName);
}

void UDelegationBase::GetWantedResource(FName InName, float& OutValue) const
{
    OutValue = UnitsByName(WantedResources, InName);
}

void UDelegationBase::SetMyResource(FName InName, float InValue)
{
    SetUnitsByName(MyResources, InName, InValue);
}

void UDelegationBase::SetWantedResource(FName InName, float InValue)
{
    SetUnitsByName(WantedResources, InName, InValue);
}

// A player who sends gives MyResources. In every other case, including a sender that is gone, the
// wanted list is read. GetPlayerResourceToTake is the exact mirror, so the two must change
// together.
void UDelegationBase::GetPlayerResourceToGive(FName InName, float& OutValue) const
{
    const UFamilyBase* Family = FamilyBase.Get();
    OutValue = UnitsByName(IsLive(Family) && Family->bIsPlayer ? MyResources : WantedResources, InName);
}

void UDelegationBase::GetPlayerResourceToTake(FName InName, float& OutValue) const
{
    const UFamilyBase* Family = FamilyBase.Get();
    OutValue = UnitsByName(IsLive(Family) && Family->bIsPlayer ? WantedResources : MyResources, InName);
}

void UDelegationBase::GetMyResourcePrice(FName Name, float& Value) const
{
    ReadResourcePrice(FamilyBase.Get(), Name, Value);
}

void UDelegationBase::GetOtherResourcePrice(FName Name, float& Value) const
{
    ReadResourcePrice(OtherFamilyBase.Get(), Name, Value);
}

// Value is written only when a price is found, so callers must give it a starting value. An
// unknown name, a family that is gone, or an index outside the price list leaves it as it was.
void UDelegationBase::ReadResourcePrice(const UFamilyBase* Family, FName Name, float& Value)
{
    TSoftObjectPtr<UResourceData> Found;
    if (!IsLive(Family) || !UTessaron_AssetManager::GetResourceByName(Name.ToString(), Found))
    {
        return;
    }
    // Get on a soft pointer does not load the asset, so a resource not in memory comes back null
    // and has no price here.
    const UResourceData* Resource = Found.Get();
    if (Resource && Family->ResourcePrices.IsValidIndex(Resource->Index))
    {
        Value = Family->ResourcePrices[Resource->Index].Value;
    }
}

// Without a live caravan the caller's list is left untouched, while a duration below 1 empties it.
// Shares come from the original amounts and duration, so later changes to the trade do not alter
// them: 1000 over 3 trips gives 333.
void UDelegationBase::GetMyTradeResources(TArray<FResourceValue>& OutResources) const
{
    if (!IsLive(Caravan.Get()))
    {
        return;
    }
    OutResources.Reset();
    // Sends to a character or a hidden location make no trips: nothing per trip.
    if (OriginalDuration < 1)
    {
        return;
    }
    for (const FResourceValue& Entry : OriginalMyResources)
    {
        FResourceValue& Share = OutResources.Emplace_GetRef(FResourceValue{Entry.Resource, Entry.Value / OriginalDuration});
        UResourceData::ClampResourceValue(Share);
    }
}

// The guard on Duration also prevents a division by zero. In units the amount is cut before it is
// divided: 250 over 2 trips gives 2 / 2 = 1, against 125 as an internal value.
int32 UDelegationBase::GetResourceForOneTrip(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const
{
    return Duration < 1 ? 0 : GetResourceForFamily(InFamily, InResource, Production, AsInternalValue) / Duration;
}

// As in GetResourceForOneTrip, the conversion to units comes before the division, so small amounts
// are better asked for as internal values.
int32 UDelegationBase::GetResourcePerDay(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const
{
    const int32 Amount = Duration < 1 ? 0 : GetResourceForFamily(InFamily, InResource, Production, AsInternalValue);
    return Amount == 0 ? 0 : PerDayShare(static_cast<double>(Amount));
}

int32 UDelegationBase::PerDayShare(double Amount) const
{
    // The number of trips times the days of each: 4 trips of 2.5 days make 10 days, and an amount
    // of 1000 gives a share of 100.
    const double Days = static_cast<double>(Duration) * static_cast<double>(DurationBetweenLocations);
    // Without a known round trip there is no day's share.
    if (!(Days > 0.0) || !std::isfinite(Days))
    {
        return 0;
    }
    return SaturateToInt(Amount / Days);
}

// Shares are in hundredths. Entries whose share comes to 0 stay in the list, so true does not
// promise that there is anything to carry.
bool UDelegationBase::GetResourcesForOneTrip(UFamilyBase* InFamily, bool Production, TArray<FResourceValue>& OutResources) const
{
    OutResources.Reset();
    const TArray<FResourceValue>* List = TradeStarted && Duration >= 1 ? GetTradeListFor(InFamily, Production) : nullptr;
    if (!List)
    {
        return false;
    }
    for (const FResourceValue& Entry : *List)
    {
        UResourceData::ClampResourceValue(OutResources.Emplace_GetRef(FResourceValue{Entry.Resource, Entry.Value / Duration}));
    }
    return !OutResources.IsEmpty();
}

bool UDelegationBase::GetResourcesForOneDay(UFamilyBase* InFamily, bool Production, TArray<FResourceValue>& OutResources, int32 Multiplier) const
{
    OutResources.Reset();
    const TArray<FResourceValue>* List = TradeStarted && Duration >= 1 ? GetTradeListFor(InFamily, Production) : nullptr;
    if (!List)
    {
        return false;
    }
    for (const FResourceValue& Entry : *List)
    {
        // The multiplier is applied before the division so that less is lost to rounding. For 100
        // over 8 days and a multiplier of 3 this gives 300 / 8 = 37, where three single shares of
        // 12 would give 36. The product is made in double and held within int32.
        const int32 Share = PerDayShare(static_cast<double>(SaturateToInt(static_cast<double>(Multiplier) * Entry.Value)));
        UResourceData::ClampResourceValue(OutResources.Emplace_GetRef(FResourceValue{Entry.Resource, Share}));
    }
    return !OutResources.IsEmpty();
}

// Scales the list the player gives from, the one GetPlayerResourceToGive reads. False means that
// the player has no part in the delegation and nothing was changed.
bool UDelegationBase::ScaleOtherResources(float Scale)
{
    if (!GetIsPlayerInvolved())
    {
        return false;
    }
    const UFamilyBase* Family = FamilyBase.Get();
    ScaleList(IsLive(Family) && Family->bIsPlayer ? MyResources : WantedResources, Scale);
    return true;
}

// The counterpart of ScaleOtherResources: it scales the list the player takes from.
bool UDelegationBase::ScalePlayerResources(float Scale)
{
    if (!GetIsPlayerInvolved())
    {
        return false;
    }
    const UFamilyBase* Family = FamilyBase.Get();
    ScaleList(IsLive(Family) && Family->bIsPlayer ? WantedResources : MyResources, Scale);
    return true;
}

// The sender's list is MyResources, and any other family is treated as the opposite side without a
// check.
bool UDelegationBase::ScaleResourcesForFamily(UFamilyBase* InFamily, float Scale)
{
    if (!InFamily)
    {
        return false;
    }
    ScaleList(InFamily == FamilyBase.Get() ? MyResources : WantedResources, Scale);
    return true;
}

// Each resource is reduced in full or not at all: 600 asked of 500 leaves the 500 alone and goes
// on to the next. True means that at least one entry was reduced, or that the list was empty from
// the start.
bool UDelegationBase::ReduceResources(const TArray<FResourceValue>& InResources, bool InMyResources)
{
    TArray<FResourceValue>& List = InMyResources ? MyResources : WantedResources;
    if (List.IsEmpty())
    {
        return true;
    }
    bool Reduced = false;
    for (const FResourceValue& Asked : InResources)
    {
        const int32 Index = List.IndexOfByPredicate([&Asked](const FResourceValue& Entry) { return Entry.Resource == Asked.Resource; });
        if (Index == INDEX_NONE || List[Index].Value < Asked.Value)
        {
            continue;
        }
        List[Index].Value -= Asked.Value;
        UResourceData::ClampResourceValue(List[Index]);
        // A used-up entry is removed, so a list that is empty means nothing is left to give.
        if (List[Index].Value == 0)
        {
            List.RemoveAt(Index);
        }
        Reduced = true;
    }
    return Reduced;
}

// Amounts of 0 or less and a null resource are ignored. Units become hundredths through double, so
// a large amount is capped instead of overflowing.
void UDelegationBase::AddSavedResource(bool InMyResources, UResourceData* InResource, int32 InValue, bool AsInternal)
{
    if (InValue <= 0 || !InResource)
    {
        return;
    }
    AddToSavedList(InMyResources ? MySavedResources : OtherSavedResources, InResource,
                   AsInternal ? InValue : SaturateToInt(static_cast<double>(InValue) * 100.0));
}

// Takes the whole amount or nothing, and false leaves the saved list as it was.
bool UDelegationBase::TakeSavedResource(bool InMyResources, UResourceData* InResource, int32 InValue, bool AsInternal)
{
    TArray<FResourceValue>& List = InMyResources ? MySavedResources : OtherSavedResources;
    const int32 Index = List.IndexOfByPredicate([InResource](const FResourceValue& Entry) { return Entry.Resource == InResource; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    FResourceValue& Entry = List[Index];
    // Compared in the scale the caller asked in. A saved 250 counts as 2 units, so a request for 3
    // is refused, and one for 2 leaves 50.
    if ((AsInternal ? Entry.Value : Entry.Value / 100) < InValue)
    {
        return false;
    }
    Entry.Value -= AsInternal ? InValue : SaturateToInt(static_cast<double>(InValue) * 100.0);
    UResourceData::ClampResourceValue(Entry);
    if (Entry.Value == 0)
    {
        // Entry refers into this list and must not be used after the removal.
        List.RemoveAt(Index);
    }
    return true;
}

int32 UDelegationBase::GetSavedResource(bool InMyResources, UResourceData* InResource, bool AsInternal) const
{
    const FResourceValue* Entry = FindEntry(InMyResources ? MySavedResources : OtherSavedResources, InResource);
    return Entry ? (AsInternal ? Entry->Value : Entry->Value / 100) : 0;
}

// The sender's goods come out of its home, the other side's out of the building's location. Each
// side is saved on its own, so a missing location stops only its own half. The round trip between
// the locations sets the cap in SaveInto.
void UDelegationBase::SaveResourcesForDay(const TArray<FResourceValue>& InMyResources, const TArray<FResourceValue>& InOtherResources)
{
    if (ALocationBase* Home = GetHome(); IsLive(Home))
    {
        SaveInto(Home, InMyResources, MySavedResources, DurationBetweenLocations);
    }
    if (ALocationBase* Target = GetBuildingLocation(); IsLive(Target))
    {
        SaveInto(Target, InOtherResources, OtherSavedResources, DurationBetweenLocations);
    }
}

// A side whose location is gone keeps its saved list, as there is no stock to return it to.
void UDelegationBase::ReturnSavedResources()
{
    if (ALocationBase* Home = GetHome(); IsLive(Home))
    {
        ReturnInto(Home, MySavedResources);
    }
    if (ALocationBase* Target = GetBuildingLocation(); IsLive(Target))
    {
        ReturnInto(Target, OtherSavedResources);
    }
}

// Works on the stocks of the two fiefdoms and moves what there is: 500 asked with 300 in stock
// moves 300. True therefore means that something moved, not that the request was met. Both
// fiefdoms must be live before anything is touched.
bool UDelegationBase::MoveResourcesTo(UFamilyBase* InSource, UFamilyBase* InDestination, const TArray<FResourceValue>& InResources)
{
    ALocationBase* From = IsLive(InSource) ? InSource->Fiefdom.Get() : nullptr;
    ALocationBase* To = IsLive(InDestination) ? InDestination->Fiefdom.Get() : nullptr;
    if (!IsLive(From) || !IsLive(To))
    {
        return false;
    }
    bool Moved = false;
    for (const FResourceValue& Entry : InResources)
    {
        const int32 Amount = FMath::Min(Entry.Value, StockOf(From, Entry.Resource));
        if (Amount == 0)
        {
            continue;
        }
        AddToStock(From, Entry.Resource, -Amount);
        AddToStock(To, Entry.Resource, Amount);
        Moved = true;
    }
    return Moved;
}

// Loads the caravan from the saved goods first and asks the location's stock for the rest. On
// success OutResources holds the part that the stock supplied. On failure the caravan's load goes
// to the location, including goods just taken from the saved list, which is not refilled.
bool UDelegationBase::UseResourcesForCaravan(bool InMyResources, ANodeBase* InNode, const TArray<FResourceValue>& InResources,
                                             TArray<FResourceValue>& OutResources)
{
    UCaravanBase* Loading = Caravan.Get();
    ALocationBase* Location = Cast<ALocationBase>(InNode);
    if (!IsLive(Loading) || !IsLive(Location))
    {
        return false;
    }
    // The requests are worked down on a copy, because each amount covered by saved goods is
    // subtracted below.
    OutResources = InResources;
    TArray<FResourceValue>& Saved = InMyResources ? MySavedResources : OtherSavedResources;
    // Backwards, since entries fully covered by saved goods are removed on the way. With 500
    // requested and 300 saved, 300 is loaded here and 200 is left for the location.
    for (int32 Index = OutResources.Num() - 1; Index >= 0; --Index)
    {
        FResourceValue& Request = OutResources[Index];
        const int32 SavedIndex = Saved.IndexOfByPredicate([&Request](const FResourceValue& Entry) { return Entry.Resource == Request.Resource; });
        if (SavedIndex == INDEX_NONE)
        {
            continue;
        }
        const int32 Used = FMath::Min(Request.Value, Saved[SavedIndex].Value);
        if (Used < 1)
        {
            continue;
        }
        Saved[SavedIndex].Value -= Used;
        UResourceData::ClampResourceValue(Saved[SavedIndex]);
        if (Saved[SavedIndex].Value == 0)
        {
            Saved.RemoveAt(SavedIndex);
        }
        Request.Value -= Used;
        UResourceData::ClampResourceValue(Request);
        Loading->AddResource(Request.Resource, Used, 1.f, false, true);
        if (Request.Value == 0)
        {
            OutResources.RemoveAt(Index);
        }
    }
    // All remaining requests are checked before the first is taken, so a shortage of one resource
    // does not leave the others half loaded.
    const bool LocationCovers = !OutResources.ContainsByPredicate(
        [Location](const FResourceValue& Request) { return Request.Value > 0 && StockOf(Location, Request.Resource) < Request.Value; });
    if (!LocationCovers)
    {
        // The caravan hands its load to the location and keeps nothing of it.
        for (const FResourceValue& Carried : TArray<FResourceValue>(Loading->Resources))
        {
            // The loop walks a copy, because unloading changes the caravan's own list.
            if (Carried.Value != 0)
            {
                // This covers everything aboard, also what the caravan carried before this call.
                AddToStock(Location, Carried.Resource, Carried.Value);
                Loading->AddResource(Carried.Resource, -Carried.Value, 1.f, false, true);
            }
        }
        NotifyTradeFailed();
        return false;
    }
    bool Took = false;
    for (const FResourceValue& Request : OutResources)
    {
        if (Request.Value > 0)
        {
            AddToStock(Location, Request.Resource, -Request.Value);
            Loading->AddResource(Request.Resource, Request.Value, 1.f, false, true);
            Took = true;
        }
    }
    if (Took)
    {
        // Sent only when the location's stock was drawn on. A load met wholly by saved goods does
        // not announce a change.
        ValuesChanged.Broadcast();
    }
    // Must follow the loading, since the notice reads the caravan's list as it stands now.
    NotifyCaravanGave(Location, Loading);
    return true;
}

void UDelegationBase::NotifyTradeFailed() const
{
    UNotificationsSystem* Notifications = NotificationSystem.Get();
    if (!Notifications || !GetIsPlayerInvolved())
    {
        return;
    }
    UFamilyBase* Family = FamilyBase.Get();
    // The notice names the family facing the player: the sender's opponent when the player sends,
    // otherwise the opponent of the other family. If there is none the name is blank.
    UFamilyBase* Facing = IsLive(Family) && Family->bIsPlayer ? GetOpposingFamily(Family) : GetOpposingFamily(OtherFamilyBase.Get());
    Notifications->AddNotificationWithName(Notifications->TradeFailedNotification.Text, Facing ? Facing->Surname : FText(), 0);
}

// Shown only for a location the player owns and a caravan with a live delegation. It reports the
// whole load, one notice per entry, and not just what this request added.
void UDelegationBase::NotifyCaravanGave(const ALocationBase* Location, const UCaravanBase* Loading) const
{
    UNotificationsSystem* Notifications = NotificationSystem.Get();
    if (!Notifications || !Location->IsOwnedByPlayer() || !IsLive(Loading->Delegation.Get()))
    {
        return;
    }
    for (const FResourceValue& Carried : Loading->Resources)
    {
        // Divided as a float, so that 250 is shown as 2.5 and not cut to 2.
        Notifications->AddNotificationWithNameFloat(Notifications->CaravanGaveResourcesNotification.Text,
                                                    Carried.Resource ? Carried.Resource->GetTitle() : FText(),
                                                    static_cast<float>(Carried.Value) / 100.f);
    }
}

// Writes one line per entry, zero amounts included, and ends each with a line break, the last one
// too. Amounts are whole units, so 250 shows as 2 and 99 as 0.
FText UDelegationBase::GenerateResourceListText(const TArray<FResourceValue>& InResources, const FText& InLineFormatting)
{
    FString Lines;
    for (const FResourceValue& Entry : InResources)
    {
        FFormatNamedArguments Arguments;
        Arguments.Add("Resource", UResourceDecorator::CreateResourceDecoratorText(Entry.Resource));
        Arguments.Add("Value", FText::FromString(FString::FromInt(Entry.Value / 100)));
        // The line format may use the named arguments Resource and Value in any order.
        Lines += FText::Format(InLineFormatting, Arguments).ToString();
        Lines += "\r\n";
    }
    return FText::FromString(Lines);
}
