/*
 * Keeps the reparations a family owes and pays them out day by day. The payer holds the entries in
 * Reparations; the receiver holds only a weak list of its payers, which RefreshReparationPayers
 * rebuilds from those entries, so a change to the set of entries must be followed by that call on
 * the target. UpdateReparations moves a daily share from the payer's fiefdom stock into the
 * entry's SavedResources, and a caravan later carries those goods to the target's fiefdom. The
 * calculating methods estimate the same flow for payer and receiver without changing anything.
 * Amounts are kept in hundredths of a unit.
 */
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Counted from the day an entry is made or a shipment is tried. UpdateReparations compares
// strictly, so an entry made on day 100 stores day 110 and can first ship on day 111.
constexpr int32 DaysBetweenCaravans = 10;
constexpr int32 HundredthsPerUnit = 100;

int32 GetToday(const UFamilyBase* Family)
{
    // Without a game state the day is 0, so callers get a usable number instead of a failure.
    // Family itself must not be null.
    const ATessaron_GameState* State = Family->GameState.Get();
    return State ? State->GetTotalDays() : 0;
}

AFiefdom* LiveFiefdomOf(const UFamilyBase* Family)
{
    // Accepts a null family, which lets UpdateReparations pass an entry's target straight in
    // before testing it.
    AFiefdom* Fiefdom = Family ? Family->Fiefdom.Get() : nullptr;
    return IsValid(Fiefdom) && !Fiefdom->IsPendingKillPending() ? Fiefdom : nullptr;
}

bool IsLiveFamily(const UFamilyBase* Family)
{
    return IsValid(Family);
}

void ReportContentError(const UFamilyBase* Family, const FString& Message)
{
    if (UTessaron_GameInstance* Instance = Family->GameInstance.Get())
    {
        Instance->ReportContentError(Message);
    }
}

// The slot of the resource in the fiefdom's stock; none for a null resource or a stock that has
// no such slot, which content or a save can bring and which is reported rather than fatal.
FResourceValue* StockSlot(const UFamilyBase* Payer, AFiefdom* Fiefdom, const UResourceData* Resource)
{
    if (!Resource)
    {
        ReportContentError(Payer, "Null resource in a reparation");
        return nullptr;
    }
    // Only the index is checked here. Whether the slot really holds this resource is left to the
    // callers, which compare Slot->Resource themselves or rely on an earlier comparison.
    if (!Fiefdom || !Fiefdom->Resources.IsValidIndex(Resource->Index))
    {
        ReportContentError(Payer, FString::Printf("Resource %s with index of %d does not have valid index in resource array of %d", *Resource->GetName(),
                                                  Resource->Index, Fiefdom ? Fiefdom->Resources.Num() : 0));
        return nullptr;
    }
    // Points into the fiefdom's own array, so it must be used at once and not kept across anything
    // that could resize Resources.
    return &Fiefdom->Resources[Resource->Index];
}

int32 StockOf(const UFamilyBase* Payer, AFiefdom* Fiefdom, const UResourceData* Resource)
{
    const FResourceValue* Slot = StockSlot(Payer, Fiefdom, Resource);
    // A slot that holds another resource counts as empty stock, so a mismatched index can't make
    // the family pay with the wrong goods.
    return Slot && Slot->Resource == Resource ? Slot->Value : 0;
}

// What the payer's stock can give one entry: shared evenly when several entries owe the resource
// and the stock cannot cover them all.
int32 AvailableStock(const UFamilyBase* Payer, const UResourceData* Resource)
{
    const int32 Stock = StockOf(Payer, LiveFiefdomOf(Payer), Resource);
    int32 Count = 0;
    // Summed in 64 bits, since several large debts together could pass the int32 range.
    int64 Owed = 0;
    for (const FReparations& Entry : Payer->Reparations)
    {
        for (const FResourceValue& Value : Entry.Resources)
        {
            if (Value.Resource == Resource)
            {
                ++Count;
                Owed += Value.Value;
            }
        }
    }
    // With a stock of 100 and two entries owing 80 each, 100 is less than 160, so each may take
    // 50. With a stock of 200 the debts fit and each sees the full 200. In both cases the entries
    // together can't draw more than the stock holds.
    return Count > 1 && Stock < Owed ? Stock / Count : Stock;
}

int32 DaysLeft(const FReparations& Entry, int32 Today)
{
    // The floor of 1 keeps the divisions by this value valid and makes the whole remainder due at
    // once on the end date or after it. An entry ending on day 130 has 30 days left on day 100,
    // and 1 on day 130 as well as on day 140.
    return FMath::Max(1, Entry.EndDate.DateInDays - Today);
}

// The per-day figure of one entry for the resource, limiting before dividing.
int32 EntryPerDay(const UFamilyBase* Payer, const FReparations& Entry, const UResourceData* Resource, int32 Today)
{
    int32 Sum = 0;
    for (const FResourceValue& Value : Entry.Resources)
    {
        if (Value.Resource == Resource)
        {
            // A debt of 1000 with a stock of 300 and 10 days left gives min(300, 1000) / 10 = 30.
            // The division drops the fraction.
            Sum += FMath::Min(AvailableStock(Payer, Resource), Value.Value) / DaysLeft(Entry, Today);
        }
    }
    return Sum;
}

bool MatchesTarget(const FReparations& Entry, const UFamilyBase* Target)
{
    // A null or dying target acts as a wildcard that matches each entry, which is how the figures
    // are asked for all receivers together.
    return !IsLiveFamily(Target) || Entry.TargetFamily.Get() == Target;
}

bool Owes(const FReparations& Entry, const UResourceData* Resource)
{
    return Entry.Resources.ContainsByPredicate([Resource](const FResourceValue& Value) { return Value.Resource == Resource; });
}

void AddTo(TArray<FResourceValue>& List, UResourceData* Resource, int32 Amount)
{
    // Merges into an existing line, so the goods set aside over many days stay one line per
    // resource instead of one per day.
    for (FResourceValue& Value : List)
    {
        if (Value.Resource == Resource)
        {
            Value.Value += Amount;
            return;
        }
    }
    List.Add({Resource, Amount});
}

bool CaravanStillLoaded(UCaravanBase* Caravan)
{
    if (!IsValid(Caravan))
    {
        return false;
    }
    // The two arrays are needed only to make the calls; the answer comes from their return values.
    // A null or dying caravan counts as unloaded, so an entry that has not shipped yet isn't held
    // back by it.
    TArray<UCharacterBase*> Characters;
    TArray<UUnitBase*> Units;
    return Caravan->GetCharactersCallable(Characters) || !Caravan->Resources.IsEmpty() || Caravan->GetUnitsCallable(Units) || Caravan->Delegation.IsValid();
}
} // namespace

// --- Adding and removing -------------------------------------------------------------------------

bool UFamilyBase::AddReparations(UFamilyBase* InTarget, const TArray<FResourceValue>& InResources, int32 InDuration, const FText& InTitle)
{
    // Everything is checked before the entry is added, so a refusal leaves both families
    // unchanged. The duration must be at least 1 day, and a family can't owe itself.
    if (!IsLiveFamily(InTarget) || InTarget == this || !LiveFiefdomOf(InTarget) || InResources.IsEmpty() || InDuration <= 0)
    {
        return false;
    }
    const int32 Today = GetToday(this);
    // A new entry is added even if this target is already owed something; entries are not merged,
    // and each keeps its own end date and caravan rhythm.
    FReparations& Entry = Reparations.AddDefaulted_GetRef();
    Entry.PayerFamily = this;
    Entry.TargetFamily = InTarget;
    Entry.Title = InTitle;
    Entry.Resources = InResources;
    Entry.EndDate = FTessaronDate(Today + InDuration);
    Entry.NextSendReparations = Today + DaysBetweenCaravans;
    // Must come after TargetFamily is set, because the target finds out whether this family pays
    // it by searching these entries.
    InTarget->RefreshReparationPayers(this);
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.ReparationsAdded;
    }
    return true;
}

bool UFamilyBase::RemoveReparations(UFamilyBase* InTarget)
{
    bool Removed = false;
    // Runs backwards so that RemoveAt doesn't shift an entry that is still to be looked at.
    for (int32 Index = Reparations.Num() - 1; Index >= 0; --Index)
    {
        // Get(true) also returns a family that is being destroyed, so its entries can still be
        // found and removed. Reading with plain Get() would yield null for it and miss them.
        if (Reparations[Index].TargetFamily.Get(true) == InTarget)
        {
            Reparations.RemoveAt(Index);
            Removed = true;
        }
    }
    if (Removed && IsLiveFamily(InTarget))
    {
        InTarget->RefreshReparationPayers(this);
    }
    return Removed;
}

void UFamilyBase::RefreshReparationPayers(UFamilyBase* InPayer)
{
    if (!InPayer)
    {
        return;
    }
    // The list is derived from the payer's present entries rather than counted up and down, so
    // repeated calls add no duplicates, and a payer with two entries stays listed until the last
    // one is gone.
    const bool Pays = InPayer->Reparations.ContainsByPredicate([this](const FReparations& Entry) { return Entry.TargetFamily.Get() == this; });
    const bool Listed = FamiliesThatPayReparationsToMe.ContainsByPredicate([InPayer](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InPayer; });
    if (Pays && !Listed)
    {
        FamiliesThatPayReparationsToMe.Add(InPayer);
    }
    else if (!Pays)
    {
        FamiliesThatPayReparationsToMe.RemoveAll([InPayer](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get(true) == InPayer; });
    }
}

// --- Lists and figures -----------------------------------------------------------------------

bool UFamilyBase::IsPayingReparations(UFamilyBase* InTarget) const
{
    // Null means no family here, so the answer is false, unlike in the calculating methods, where
    // a null target stands for all of them.
    return InTarget && Reparations.ContainsByPredicate([InTarget](const FReparations& Entry) { return Entry.TargetFamily.Get() == InTarget; });
}

TArray<FReparations> UFamilyBase::GetReparationsToFamily(UFamilyBase* InTarget, UResourceData* InResource) const
{
    TArray<FReparations> Result;
    for (const FReparations& Entry : Reparations)
    {
        const UFamilyBase* Target = Entry.TargetFamily.Get();
        // A null InTarget selects entries to any live family. The result holds copies, so changing
        // them doesn't alter the debts.
        if (IsLiveFamily(Target) && (!InTarget || Target == InTarget) && Owes(Entry, InResource))
        {
            Result.Add(Entry);
        }
    }
    return Result;
}

TArray<FReparations> UFamilyBase::GetReparationsPayedToMe(UResourceData* InResource) const
{
    TArray<FReparations> Result;
    for (const TWeakObjectPtr<UFamilyBase>& Weak : FamiliesThatPayReparationsToMe)
    {
        const UFamilyBase* Payer = Weak.Get();
        if (!Payer)
        {
            continue;
        }
        for (const FReparations& Entry : Payer->Reparations)
        {
            // A payer may owe several families, so its entries are filtered down to those aimed at
            // this one.
            if (Entry.TargetFamily.Get() == this && Owes(Entry, InResource))
            {
                Result.Add(Entry);
            }
        }
    }
    return Result;
}

int32 UFamilyBase::CalculateReparationsPerDay(UFamilyBase* InTarget, UResourceData* InResource, bool InAsInternalValue) const
{
    const int32 Today = GetToday(this);
    int32 Sum = 0;
    for (const FReparations& Entry : Reparations)
    {
        if (MatchesTarget(Entry, InTarget))
        {
            Sum += EntryPerDay(this, Entry, InResource, Today);
        }
    }
    // Converted once, after summing, so fractions of separate entries can add up: 150 and 150 give
    // 300 and then 3, where converting each first would give 2.
    return InAsInternalValue ? Sum : Sum / HundredthsPerUnit;
}

int32 UFamilyBase::CalculateReparationsReceivedPerDay(UFamilyBase* InTarget, UResourceData* InResource, bool InAsInternalValue) const
{
    int32 Sum = 0;
    for (const TWeakObjectPtr<UFamilyBase>& Weak : FamiliesThatPayReparationsToMe)
    {
        const UFamilyBase* Payer = Weak.Get();
        if (Payer && (!IsLiveFamily(InTarget) || Payer == InTarget))
        {
            // Asks each payer for its figure towards this family in hundredths, so nothing is
            // rounded away before the sum. The payer's own stock limits the figure.
            Sum += Payer->CalculateReparationsPerDay(const_cast<UFamilyBase*>(this), InResource, true);
        }
    }
    return Sum;
}

int32 UFamilyBase::GetReparationAmountPaidPerDay(UResourceData* InResource, const FReparations& InReparation, bool InAsInternalValue) const
{
    return EntryPerDay(this, InReparation, InResource, GetToday(this));
}

int32 UFamilyBase::CalculateReparationsOwed(const UFamilyBase* InTarget, const UResourceData* InResource, int32 InDays, bool InAsInternalValue) const
{
    const int32 Today = GetToday(this);
    int32 Sum = 0;
    for (const FReparations& Entry : Reparations)
    {
        if (MatchesTarget(Entry, InTarget))
        {
            // An entry counts only for the days it still runs. Asked for 30 days, an entry with 4
            // days left gives 4 times its daily figure; asked for 3 days, it gives 3 times.
            Sum += EntryPerDay(this, Entry, InResource, Today) * FMath::Min(DaysLeft(Entry, Today), InDays);
        }
    }
    return InAsInternalValue ? Sum : Sum / HundredthsPerUnit;
}

int32 UFamilyBase::CalculateReparationsIncome(const UFamilyBase* InPayer, const UResourceData* InResource, int32 InDays) const
{
    int32 Sum = 0;
    for (const TWeakObjectPtr<UFamilyBase>& Weak : FamiliesThatPayReparationsToMe)
    {
        const UFamilyBase* Payer = Weak.Get();
        if (Payer && (!IsLiveFamily(InPayer) || Payer == InPayer))
        {
            Sum += Payer->CalculateReparationsOwed(this, InResource, InDays, true);
        }
    }
    return Sum;
}

// --- The daily payment -----------------------------------------------------------------------------

void UFamilyBase::UpdateReparations()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    // Clears out this family's empty caravans before payments start. It runs backwards and
    // rechecks the index, so it stays in range if Destroy shortens the list.
    for (int32 Index = Caravans.Num() - 1; Index >= 0; --Index)
    {
        UCaravanBase* Caravan = Caravans.IsValidIndex(Index) ? Caravans[Index].Get() : nullptr;
        if (IsValid(Caravan) && !CaravanStillLoaded(Caravan))
        {
            Caravan->Destroy();
        }
    }
    const int32 Today = GetToday(this);
    AFiefdom* Home = LiveFiefdomOf(this);
    // Every entry's share is limited by the stock as it stood when the day's payment began.
    TMap<const UResourceData*, int32> AvailableToday;
    auto Available = [this, &AvailableToday](const UResourceData* Resource)
    {
        // Measured at the first request for a resource and then reused, because shares lower the
        // stock as the loop goes on. With a stock of 100 and two debts of 300 due today, each gets
        // 50; measuring again after the first payment would leave the second only 25.
        if (const int32* Known = AvailableToday.Find(Resource))
        {
            return *Known;
        }
        return AvailableToday.Add(Resource, AvailableStock(this, Resource));
    };
    // Backwards, because entries are removed inside the loop both when they are dropped and when
    // they are complete.
    for (int32 Index = Reparations.Num() - 1; Index >= 0; --Index)
    {
        FReparations& Entry = Reparations[Index];
        UFamilyBase* Target = Entry.TargetFamily.Get();
        AFiefdom* TargetHome = LiveFiefdomOf(Target);
        if (!Target || !TargetHome)
        {
            // Fiefdoms change hands in play: the entry ends, its goods put aside go home.
            Instance->ReportContentError(Target ? "Invalid fiefdom in Reparations array!" : "Invalid family in Reparations array!");
            for (const FResourceValue& Saved : Entry.SavedResources)
            {
                // Goods return only to a slot that holds the same resource. If the payer has no
                // fiefdom or no such slot, they go with the entry.
                if (FResourceValue* Slot = Home ? StockSlot(this, Home, Saved.Resource) : nullptr; Slot && Slot->Resource == Saved.Resource)
                {
                    Slot->Value += Saved.Value;
                }
            }
            // Removed before the target refreshes its list, since that refresh reads the entries
            // that remain. The Entry reference must not be used after this point.
            Reparations.RemoveAt(Index);
            if (Target)
            {
                Target->RefreshReparationPayers(this);
            }
            ++Instance->DiplomacyCounters.ReparationsDropped;
            continue;
        }
        if (!Home)
        {
            // A payer without fiefdom has nothing to pay or ship from today.
            continue;
        }
        // Taken before today's payment, so an entry whose last goods leave today stays for now and
        // ends on a later update, once it begins the day with nothing owed and nothing set aside.
        const bool DoneAtStartOfDay = Entry.Resources.IsEmpty() && Entry.SavedResources.IsEmpty();

        const int32 Divisor = DaysLeft(Entry, Today);
        for (int32 ResourceIndex = Entry.Resources.Num() - 1; ResourceIndex >= 0; --ResourceIndex)
        {
            FResourceValue& Owed = Entry.Resources[ResourceIndex];
            // The share is worked out afresh from what remains, so rounding and days of short
            // stock are made up later. A debt of 1000 with 30 days left gives 33, then 967 / 29
            // gives 33 again, and a divisor of 1 takes all that is left. A debt of 5 with 10 days
            // left gives 0 until only 5 days remain.
            const int32 Share = FMath::Min(Owed.Value / Divisor, Available(Owed.Resource));
            if (Share > 0)
            {
                // The slot's resource needs no second comparison: a share above 0 means the
                // measured stock was above 0, which StockOf reports only for a matching slot.
                if (FResourceValue* Slot = StockSlot(this, Home, Owed.Resource))
                {
                    Slot->Value -= Share;
                }
                AddTo(Entry.SavedResources, Owed.Resource, Share);
                Owed.Value -= Share;
                ++Instance->DiplomacyCounters.ReparationSharesTaken;
            }
            if (Owed.Value <= 0)
            {
                Entry.Resources.RemoveAt(ResourceIndex);
            }
        }

        UCaravanBase* Previous = Entry.CurrentCaravan.Get();
        // A shipment needs goods set aside, the waiting time over and the previous caravan
        // unloaded or gone. Until then the daily shares go on gathering in SavedResources.
        if (!Entry.SavedResources.IsEmpty() && Entry.NextSendReparations < Today && !CaravanStillLoaded(Previous))
        {
            // Set before the caravan is created, so a failed creation also waits the full interval
            // before the next try.
            Entry.NextSendReparations = Today + DaysBetweenCaravans;
            if (UCaravanBase* Caravan = Instance->CreateCaravanForResources(Home, this, Entry.SavedResources))
            {
                Caravan->StartTravelling(TargetHome);
                // Cleared only once a caravan exists; after a failed creation the goods stay in
                // the entry for the next attempt.
                Entry.SavedResources.Reset();
                Entry.CurrentCaravan = Caravan;
                Caravan->SetIcon(Icon);
                if (!Entry.Title.IsEmpty())
                {
                    Caravan->SetTitle(Entry.Title);
                }
                ++Instance->DiplomacyCounters.ReparationCaravansSent;
            }
        }

        if (DoneAtStartOfDay)
        {
            // Target was read into a local before this, so it can still be told to refresh after
            // the entry itself is gone.
            Reparations.RemoveAt(Index);
            Target->RefreshReparationPayers(this);
            ++Instance->DiplomacyCounters.ReparationsCompleted;
        }
    }
}
