/*
 * Maintains a family's alliances, debts, forced delegations and arranged marriages, each as a list
 * on the family. An alliance is stored on both sides, with create and stop calling themselves on
 * the partner, whereas a debt is stored only on the family that has it. Forced delegations and
 * marriages carry days reckoned from the game state's current day. Many of the changes also raise
 * a counter on the game instance when there is one, but they take effect without it.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"


namespace
{
constexpr int32 AllianceRelationValue = 30;
constexpr int32 AllianceRelationLength = 0;

bool Contains(const TArray<TWeakObjectPtr<UFamilyBase>>& List, const UFamilyBase* Family)
{
    // The null check matters because an expired weak entry also resolves to null and would
    // otherwise match a null family.
    return Family && List.ContainsByPredicate([Family](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == Family; });
}

int32 GetToday(const UFamilyBase* Family)
{
    const ATessaron_GameState* State = Family->GameState.Get();
    // Without a game state the day is 0, so dates derived from it are then just the delay itself.
    return State ? State->GetTotalDays() : 0;
}

// The flag is a pointer to member, so one loop serves every boolean on the tradition data. One
// tradition with the flag set is enough.
bool HoldsTradition(const UFamilyBase* Family, bool UTraditionData::*Flag)
{
    for (const UTraditionData* Tradition : Family->Traditions)
    {
        if (Tradition && Tradition->*Flag)
        {
            return true;
        }
    }
    return false;
}

bool Matches(const FForcedDelegation& Entry, const UFamilyBase* Target, const UDelegationData* Kind)
{
    // A null target works as a wildcard for the family, while the kind must always match by
    // pointer.
    return Entry.DelegationType == Kind && (!Target || Entry.Family.Get() == Target);
}
} // namespace

// --- Alliances -------------------------------------------------------------------------------

bool UFamilyBase::CreateAlliance(UFamilyBase* InFamily, bool CreateRelation)
{
    // Besides refusing invalid partners, oneself and enemies at war, this refuses an existing
    // ally, so the list holds no duplicates.
    if (!IsValid(InFamily) || InFamily == this || Contains(Alliances, InFamily) || IsInAWarWith(InFamily))
    {
        return false;
    }
    // The entry must exist before the partner is called. The partner's mirrored call then finds
    // itself already listed here and does not call back, which ends the recursion.
    Alliances.Add(InFamily);
    if (!Contains(InFamily->Alliances, this))
    {
        // Passing false leaves the relation between the two heads to the outer call, so it is
        // created only once.
        InFamily->CreateAlliance(this, false);
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (CreateRelation && Instance)
    {
        TArray<URelationData*> Loaded;
        UTessaron_AssetManager::GetAllLoadedRelations(Loaded);
        TArray<URelationData*> Candidates;
        for (URelationData* Data : Loaded)
        {
            // Only shared alliance relations qualify as candidates for the two heads.
            if (Data && Data->Type == ERelationType::Alliance && Data->Shared)
            {
                Candidates.Add(Data);
            }
        }
        if (Candidates.Num() > 0)
        {
            const int32 Count = Candidates.Num();
            const double Draw = static_cast<double>(FMath::Rand() & 0x7FFF) / 32767.0;
            // Draw can be exactly 1, so the index needs the cap. With three candidates, 0.5 gives
            // index 1, while 1.0 would give 3 and is held at 2.
            const int32 Index = FMath::Min(Count - 1, static_cast<int32>(Draw * Count));
            UCharacterBase* TheirHead = InFamily->HeadOfFamily.Get();
            UCharacterBase* MyHead = HeadOfFamily.Get();
            // If either family has no head, the alliance still stands but no relation is made.
            if (TheirHead && MyHead)
            {
                Instance->CreateRelation(Candidates[Index], {TheirHead, MyHead}, AllianceRelationLength, AllianceRelationValue, nullptr);
            }
        }
    }
    const ATessaron_GameState* State = GameState.Get();
    if (UNotificationsSystem* Notifications = State ? State->NotificationsSystem : nullptr)
    {
        Notifications->AddSystemLogMessageWithTwoNames(Notifications->FamilyBecomesAnAlly.Text, Surname, InFamily->Surname, ESystemLogCategory::Life,
                                                       HeadOfFamily.Get(), nullptr, false);
    }
    if (Instance)
    {
        ++Instance->DiplomacyCounters.AlliancesMade;
    }
    return true;
}

bool UFamilyBase::StopAlliance(UFamilyBase* InFamily)
{
    if (!IsValid(InFamily))
    {
        return false;
    }
    const int32 Index = Alliances.IndexOfByPredicate([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; });
    if (Index == INDEX_NONE)
    {
        return false;
    }
    // Removed before the partner is called, so that the partner's call back finds nothing and
    // returns false instead of recursing again.
    Alliances.RemoveAt(Index);
    UCharacterBase* MyHead = HeadOfFamily.Get();
    UCharacterBase* TheirHead = InFamily->HeadOfFamily.Get();
    if (MyHead && TheirHead)
    {
        MyHead->RemoveSharedRelationOfType(TheirHead, ERelationType::Alliance);
    }
    // Only the outer call counts the ending. The partner's own nested call gets false because this
    // side is already cleared, so one alliance raises the counter by one. If the partner never
    // listed this family, nothing is counted but the result is still true.
    if (InFamily->StopAlliance(this))
    {
        if (UTessaron_GameInstance* Instance = GameInstance.Get())
        {
            ++Instance->DiplomacyCounters.AlliancesEnded;
        }
    }
    return true;
}

bool UFamilyBase::HasAlliance(UFamilyBase* InFamily) const
{
    return Contains(Alliances, InFamily);
}

// --- Debt ------------------------------------------------------------------------------------

bool UFamilyBase::CanGiveDebtTo(UFamilyBase* InFamily) const
{
    // An existing debt in the same direction blocks a second one. A debt in the opposite direction
    // does not, because GiveDebtTowards settles it.
    if (!IsValid(InFamily) || InFamily == this || HasDebtTo(InFamily))
    {
        return false;
    }
    if (GetFamilyType() != EFamilyType::Normal || InFamily->GetFamilyType() != EFamilyType::Normal)
    {
        return false;
    }
    // Only the family that would take on the entry needs the tradition; the other family's
    // traditions play no part.
    return HoldsTradition(this, &UTraditionData::EnablesGivingDebt);
}

bool UFamilyBase::GiveDebtTowards(UFamilyBase* InFamily)
{
    if (!CanGiveDebtTo(InFamily))
    {
        return false;
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Opposite debts cancel out rather than standing side by side. If A already lists B and B now
    // gives a debt towards A, A's entry is removed, B gets none, and the call still succeeds.
    if (InFamily->HasDebtTo(this))
    {
        InFamily->Debt.RemoveAll([this](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == this; });
        if (Instance)
        {
            ++Instance->DiplomacyCounters.DebtsCancelled;
        }
        return true;
    }
    Debt.Add(InFamily);
    if (Instance)
    {
        ++Instance->DiplomacyCounters.DebtsGiven;
    }
    return true;
}

bool UFamilyBase::RemoveDebtTowards(UFamilyBase* InFamily)
{
    // Checked first so that the repaid counter rises only when there was a debt to remove.
    if (!Contains(Debt, InFamily))
    {
        return false;
    }
    Debt.RemoveAll([InFamily](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.Get() == InFamily; });
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.DebtsRepaid;
    }
    return true;
}

bool UFamilyBase::HasDebtTo(UFamilyBase* InFamily) const
{
    return Contains(Debt, InFamily);
}

bool UFamilyBase::HasDebt() const
{
    // Entries whose family no longer exists are ignored, so a list that is not empty can still
    // mean no debt.
    return Debt.ContainsByPredicate([](const TWeakObjectPtr<UFamilyBase>& Entry) { return Entry.IsValid(); });
}

bool UFamilyBase::IsDebtUnlocked() const
{
    return HoldsTradition(this, &UTraditionData::EnableDebt);
}

bool UCharacterBase::CanGiveDebtTo(UCharacterBase* InCharacter) const
{
    const UFamilyBase* Mine = GetFamily();
    // Characters have no debts of their own here; the question goes to their families. If the
    // other character has no family, the family check refuses the null.
    return Mine && InCharacter && Mine->CanGiveDebtTo(InCharacter->GetFamily());
}

bool UCharacterBase::HasDebtTo(UCharacterBase* InCharacter) const
{
    const UFamilyBase* Mine = GetFamily();
    return Mine && InCharacter && Mine->HasDebtTo(InCharacter->GetFamily());
}

// --- Forced delegations --------------------------------------------------------------------------

bool UFamilyBase::AddForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData, int32 InStartDelay, int32 InDuration,
                                      UDelegationBase* InRelevantDelegation)
{
    if (!IsValid(InTargetFamily) || !IsValid(InData))
    {
        return false;
    }
    // Adding does not look for an existing entry, so the same family and kind can stand more than
    // once. The reference points into the array and must not be used after another element is
    // added.
    FForcedDelegation& Entry = ForcedDelegations.AddDefaulted_GetRef();
    Entry.Family = InTargetFamily;
    Entry.DelegationType = InData;
    // The delay counts from today: on day 40 with a delay of 10, the entry becomes due on day 50.
    Entry.StartDate = FTessaronDate(GetToday(this) + InStartDelay);
    Entry.Duration = InDuration;
    Entry.RelevantDelegation = InRelevantDelegation;
    if (UTessaron_GameInstance* Instance = GameInstance.Get())
    {
        ++Instance->DiplomacyCounters.ForcedDelegations;
    }
    return true;
}

bool UFamilyBase::RemoveForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData, bool InRemoveAll)
{
    if (!InRemoveAll)
    {
        // Removes just the first match. With a null target that is the first entry of this kind,
        // whichever family it concerns.
        const int32 Index = FindForcedDelegation(InTargetFamily, InData);
        if (Index == INDEX_NONE)
        {
            return false;
        }
        ForcedDelegations.RemoveAt(Index);
        return true;
    }
    // Removes each match, so a null target clears the kind for all families. The result tells
    // whether anything was removed.
    return ForcedDelegations.RemoveAll([InTargetFamily, InData](const FForcedDelegation& Entry) { return Matches(Entry, InTargetFamily, InData); }) > 0;
}

int32 UFamilyBase::FindForcedDelegation(const UFamilyBase* InTargetFamily, const UDelegationData* InData) const
{
    return ForcedDelegations.IndexOfByPredicate([InTargetFamily, InData](const FForcedDelegation& Entry) { return Matches(Entry, InTargetFamily, InData); });
}

bool UFamilyBase::IsForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData) const
{
    return FindForcedDelegation(InTargetFamily, InData) != INDEX_NONE;
}

bool UFamilyBase::ShouldForcedDelegationStart(UFamilyBase* InTargetFamily, UDelegationData* InData) const
{
    const int32 Index = FindForcedDelegation(InTargetFamily, InData);
    // Due on the start day itself and on each day after it. Only the first matching entry is
    // consulted.
    return Index != INDEX_NONE && GetToday(this) >= ForcedDelegations[Index].StartDate.DateInDays;
}

bool UFamilyBase::HasForcedDelegationOfType(UDelegationData* InData) const
{
    return ForcedDelegations.ContainsByPredicate([InData](const FForcedDelegation& Entry) { return Entry.DelegationType == InData; });
}

bool UFamilyBase::GetForcedDelegationFamilies(UDelegationData* InDelegation, TArray<UFamilyBase*>& OutFamilies) const
{
    OutFamilies.Reset();
    // An invalid kind means no filter, so the families of all entries are gathered. AddUnique
    // lists a family once even if several kinds are imposed for it.
    const bool AnyKind = !IsValid(InDelegation);
    for (const FForcedDelegation& Entry : ForcedDelegations)
    {
        if (AnyKind || Entry.DelegationType == InDelegation)
        {
            OutFamilies.AddUnique(Entry.Family.Get());
        }
    }
    return OutFamilies.Num() > 0;
}

bool UFamilyBase::GetForcedDelegationTypes(UFamilyBase* InTargetFamily, TArray<UDelegationData*>& OutDelegations) const
{
    OutDelegations.Reset();
    // The mirror of GetForcedDelegationFamilies: here an invalid family lifts the filter, and each
    // kind is listed once.
    const bool AnyTarget = !IsValid(InTargetFamily);
    for (const FForcedDelegation& Entry : ForcedDelegations)
    {
        if (AnyTarget || Entry.Family.Get() == InTargetFamily)
        {
            OutDelegations.AddUnique(Entry.DelegationType);
        }
    }
    return OutDelegations.Num() > 0;
}

UDelegationBase* UFamilyBase::GetForcedDelegationRelevantDelegation(UFamilyBase* InTargetFamily, UDelegationData* InDelegation) const
{
    const int32 Index = FindForcedDelegation(InTargetFamily, InDelegation);
    if (Index == INDEX_NONE)
    {
        return nullptr;
    }
    UDelegationBase* Delegation = ForcedDelegations[Index].RelevantDelegation.Get();
    // A delegation that has been stopped counts as none, even though the entry still points to it.
    return IsValid(Delegation) && !Delegation->Stopped ? Delegation : nullptr;
}

// --- Arranged marriages --------------------------------------------------------------------------

const FWeddingCost* UFamilyBase::GetWeddingCost(FName& OutRowName) const
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Wraps the null check on the game instance, so each failure below can report without
    // repeating it.
    auto Report = [Instance](const FString& Message)
    {
        if (Instance)
        {
            Instance->ReportContentError(Message);
        }
    };
    const APopulationCenter* Center = PopulationCenter.Get();
    // The population decides which row applies, so without a population center there is nothing to
    // choose by.
    if (!IsValid(Center))
    {
        Report(FString::Printf("Family %s Population Center is not valid", *Surname.ToString()));
        return nullptr;
    }
    // FindRow below reads rows as FWeddingCost, so a table built on another row type is turned
    // away first.
    if (!WeddingCost || WeddingCost->GetRowStruct() != FWeddingCost::StaticStruct())
    {
        Report("Did not find wedding row in FamilyBase::GetWeddingCost");
        return nullptr;
    }
    const int32 Population = Center->GetPopulation();
    const FWeddingCost* Found = nullptr;
    for (const FName& Name : WeddingCost->GetRowNames())
    {
        const FWeddingCost* Row = WeddingCost->FindRow<FWeddingCost>(Name, TEXT("GetWeddingCost"), false);
        if (!Row)
        {
            Report("Wedding cost row is not valid");
            return nullptr;
        }
        // The feudal level must match exactly, while the population only has to reach the minimum.
        if (Row->RequiredFeudalLevel == FeudalLevel && Population >= Row->RequiredPopulation)
        {
            // The loop carries on after a match, so the last fitting row wins. With minimums of
            // 100 and then 500 and a population of 700, the 500 row is chosen; in the opposite
            // order it would be the 100 row. Rows of one level therefore belong in rising order.
            Found = Row;
            OutRowName = Name;
        }
    }
    if (!Found)
    {
        Report("Did not find wedding row in FamilyBase::GetWeddingCost");
    }
    // The pointer leads into the data table, which keeps ownership. OutRowName is set only when a
    // row matched.
    return Found;
}

bool UFamilyBase::AddArrangeableMarriage(UCharacterBase* InCharacter1, UCharacterBase* InCharacter2, int32 DaysToArrange)
{
    FName RowName;
    const FWeddingCost* Row = GetWeddingCost(RowName);
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Without a cost row no marriage is added. GetWeddingCost has already reported the cause, and
    // this message adds which operation failed.
    if (!Row)
    {
        if (Instance)
        {
            Instance->ReportContentError("Couldn't find WeddingCost in AddArrangeableMarriage");
        }
        return false;
    }
    FArrangeableMarriage& Entry = ArrangeableMarriages.AddDefaulted_GetRef();
    Entry.Character1 = InCharacter1;
    Entry.Character2 = InCharacter2;
    // Stored as an absolute day: on day 40 with 30 days to arrange, the limit is day 70.
    Entry.DayLimit = GetToday(this) + DaysToArrange;
    // The cost is taken from the row that fits the family's level and population at this moment.
    Entry.Cost = Row->Cost;
    if (Instance)
    {
        ++Instance->DiplomacyCounters.MarriagesArranged;
    }
    return true;
}

void UFamilyBase::RemoveArrangeableMarriage(UCharacterBase* InCharacter)
{
    // Entries hold weak pointers, so a null argument would match one whose character is gone.
    if (!InCharacter)
    {
        return;
    }
    // Searches from the newest entry and removes only the first hit, whether the character is the
    // first or the second partner. Returning at once also means Entry is not touched after its
    // element has been removed.
    for (int32 Index = ArrangeableMarriages.Num() - 1; Index >= 0; --Index)
    {
        const FArrangeableMarriage& Entry = ArrangeableMarriages[Index];
        if (Entry.Character1.Get() == InCharacter || Entry.Character2.Get() == InCharacter)
        {
            ArrangeableMarriages.RemoveAt(Index);
            return;
        }
    }
}
