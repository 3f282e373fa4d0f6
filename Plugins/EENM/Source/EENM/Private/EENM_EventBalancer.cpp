/*
 * Picks event categories and primary targets by weighted random draws and adjusts the weights so
 * that recent picks become less likely relative to the others. Weights are kept separately for
 * each category object, which SetCategoryObject must set before a selection or update. Each such
 * object also has its own random seed, so its draws form a sequence of their own. The select
 * methods add missing rows at StartWeight but do not change existing weights; the update methods
 * do that afterwards and skip it when Apply is false.
 */
#include "EENM_EventBalancer.h"

#include "EENM_EventManager.h"
#include "EENM_TargetInterface.h"
#include "EENM_Numbers.h"

namespace
{
constexpr int32 MaxRandomSeed = 19851105;

bool IsStale(const FWeakObjectPtr& Reference)
{
    return Reference.Get() == nullptr;
}

// Weight sums can pass the 32-bit range for large scales, or fall below zero for weights
// restored from a broken save; the draw range stays within 0 and the largest int32.
int32 DrawRangeOf(int64 Sum)
{
    return static_cast<int32>(FMath::Clamp<int64>(Sum, 0, MAX_int32));
}
} // namespace

UEENM_EventBalancer::UEENM_EventBalancer()
{
    PrimaryComponentTick.bCanEverTick = false;
}

// The object is the key for the weights and the random stream used by later calls, so selecting
// and updating for one pick must happen under the same object.
void UEENM_EventBalancer::SetCategoryObject(UObject* Object, bool IsPlayer)
{
    CurrentCategoryObject = Object;
    IsPlayerSelection = IsPlayer;
}

// Returns an index because adding or removing entries can move the array's storage. The index
// holds only until the next call, which may remove stale entries in front of it. A new entry gets
// a random seed that starts its stream.
int32 UEENM_EventBalancer::FindOrAddTargetWeights(UObject* Object)
{
    for (int32 i = TargetWeightObjects.Num() - 1; i >= 0; --i)
    {
        if (IsStale(TargetWeightObjects[i].CategoryObject))
        {
            TargetWeightObjects.RemoveAt(i);
        }
    }
    const int32 Found = TargetWeightObjects.IndexOfByPredicate([&](const FTargetWeights& Entry) { return Entry.CategoryObject.Get() == Object; });
    if (Found != INDEX_NONE)
    {
        return Found;
    }
    FTargetWeights& Added = TargetWeightObjects.AddDefaulted_GetRef();
    Added.CategoryObject = Object;
    Added.RandomSeed = FMath::RandRange(1, MaxRandomSeed);
    return TargetWeightObjects.Num() - 1;
}

bool UEENM_EventBalancer::DrawFromObjectStream(float& OutDraw)
{
    UObject* Object = CurrentCategoryObject.Get();
    if (!Object)
    {
        return false;
    }
    const int32 Entry = FindOrAddTargetWeights(Object);
    // The engine's seeded generator is borrowed: its state is put back after the draw.
    const int32 SavedSeed = FMath::GetRandSeed();
    FMath::SRandInit(TargetWeightObjects[Entry].RandomSeed);
    OutDraw = FMath::SRand();
    // Storing the advanced state makes the next draw for this object continue the sequence.
    // Without it each draw would repeat the same number.
    TargetWeightObjects[Entry].RandomSeed = FMath::GetRandSeed();
    FMath::SRandInit(SavedSeed);
    return true;
}

// A draw of 0.25 between 10 and 20 gives 0.25 * 10 + 10 = 12.5. Without a category object the
// shared random generator is used.
float UEENM_EventBalancer::GetRandomInRange(float Min, float Max)
{
    float Draw = 0.f;
    if (!DrawFromObjectStream(Draw))
    {
        Draw = FMath::FRand();
    }
    return Draw * (Max - Min) + Min;
}

int32 UEENM_EventBalancer::RandomIntInRange(int32 Min, int32 Max)
{
    float Draw = 0.f;
    if (!DrawFromObjectStream(Draw))
    {
        return FMath::RandRange(Min, Max);
    }
    // An empty range gives Min. The selections reach this with 0 and -1 when their weights add up
    // to 0.
    if (Max < Min)
    {
        return Min;
    }
    // In double the product stays below Max + 1 for every draw below 1.
    const double Value = static_cast<double>(Draw) * (static_cast<double>(Max) - static_cast<double>(Min) + 1.0) + static_cast<double>(Min);
    // Both bounds can be drawn: with 0 and 3, a draw of 0.8 gives 0.8 * 4 = 3.2, cut to 3.
    return FMath::Clamp(FMath::TruncToInt(Value), Min, Max);
}

bool UEENM_EventBalancer::SelectCategory(AEENM_EventManager* Manager, const TArray<FName>& Categories, FName& OutCategory)
{
    if (Categories.Num() == 0)
    {
        return false;
    }
    UObject* Current = CurrentCategoryObject.Get();
    // Rows are copied by value because adding or removing rows in a later pass can move
    // CategoryWeights and leave pointers into it dangling. A category listed twice is copied twice
    // and so has two shares in the draw.
    TArray<FCategoryWeight> Copies;
    for (FName Category : Categories)
    {
        for (int32 i = CategoryWeights.Num() - 1; i >= 0; --i)
        {
            if (IsStale(CategoryWeights[i].CategoryObject))
            {
                CategoryWeights.RemoveAt(i);
            }
        }
        const FCategoryWeight* Row = CategoryWeights.FindByPredicate(
            [&](const FCategoryWeight& W) { return W.CategoryName == Category && W.CategoryObject.Get() == Current; });
        if (!Row)
        {
            FCategoryWeight& Added = CategoryWeights.AddDefaulted_GetRef();
            Added.CategoryName = Category;
            Added.CategoryObject = Current;
            Added.Weight = StartWeight;
            Row = &Added;
        }
        Copies.Add(*Row);
    }

    TArray<int64> Scaled;
    Scaled.SetNum(Copies.Num());
    int64 Sum = 0;
    // Going backwards keeps the indexes still to be visited unchanged after a removal. Copies and
    // Scaled are parallel and must lose the same position together.
    for (int32 i = Copies.Num() - 1; i >= 0; --i)
    {
        const FEENM_CategoryFunction* Requirement = Manager ? Manager->CategoryRequirements.FindByPredicate(
                                                                  [&](const FEENM_CategoryFunction& R) { return R.CategoryName == Copies[i].CategoryName; })
                                                            : nullptr;
        // Without a manager or a matching requirement the category keeps its plain weight.
        const float Scale = Requirement ? Requirement->CategoryProbabilityScale : 1.f;
        // A scale of not-a-number weighs nothing; a weight past the 32-bit range stays the heaviest.
        const int32 Weight = EENM_Numbers::TruncSaturated((static_cast<float>(Copies[i].Weight) * 1000.f) * Scale);
        // The factor of 1000 keeps small fractional scales from being cut to nothing: weight 1 at
        // scale 0.25 becomes 250. A category whose result is still 0 or less cannot be picked, and
        // if none remains the method returns false and leaves OutCategory as it was.
        if (Weight <= 0)
        {
            Copies.RemoveAt(i);
            Scaled.RemoveAt(i);
            continue;
        }
        Scaled[i] = Weight;
        Sum += Weight;
    }

    const int32 Draw = RandomIntInRange(0, DrawRangeOf(Sum) - 1);
    int64 Running = 0;
    for (int32 i = 0; i < Copies.Num(); ++i)
    {
        Running += Scaled[i];
        // Picks the first category whose running total passes the draw. With scaled weights 100000
        // and 50000 the draw lies in 0 to 149999; 120000 does not fall below 100000 but does below
        // 150000, so the second one wins.
        if (Running > Draw || i == Copies.Num() - 1)
        {
            OutCategory = Copies[i].CategoryName;
            return true;
        }
    }
    return false;
}

// Candidates is a copy, so filtering leaves the caller's array alone. Manager must not be null
// here, unlike in SelectCategory.
UObject* UEENM_EventBalancer::SelectPrimaryTarget(AEENM_EventManager* Manager, TArray<UObject*> Candidates, bool DebugEventSet)
{
    Candidates.RemoveAll([&](UObject* Candidate) {
        // The order matters: the Execute_ call requires an object that implements the interface,
        // so validity and the interface are tested before it.
        return !IsValid(Candidate) || !Candidate->Implements<UEENM_TargetInterface>() ||
               !IEENM_TargetInterface::Execute_IsValidPrimaryTarget(Candidate) || !Manager->CanBePrimaryTarget(Candidate);
    });
    // A debugging target that passed the filter is taken at once, without a draw.
    if (UObject* Preferred = Manager->DebuggingTarget.Get(); Preferred && Candidates.Contains(Preferred))
    {
        return Preferred;
    }
    if (DebugEventSet)
    {
        // The debug checks on the candidates run between preparing the debug event and releasing
        // the preselected events, so the three steps belong together.
        Manager->PrepareDebugEvent();
        Candidates.RemoveAll([&](UObject* Candidate) { return !Manager->CanDebugEventTarget(Candidate); });
        Manager->ReleasePreSelectEvents();
    }
    if (Candidates.Num() == 0)
    {
        return nullptr;
    }
    // A single candidate needs no draw, so the object's random stream does not advance and no
    // weight row is added.
    if (Candidates.Num() == 1)
    {
        return Candidates[0];
    }

    const int32 EntryIndex = FindOrAddTargetWeights(CurrentCategoryObject.Get());
    TArray<FTargetWeight>& Rows = TargetWeightObjects[EntryIndex].Targets;
    Rows.RemoveAll([](const FTargetWeight& Row) { return IsStale(Row.TargetObject); });
    // Weights runs parallel to Candidates and holds copies. The draw below may remove stale
    // entries from TargetWeightObjects, so Rows must not be used after it.
    TArray<int64> Weights;
    int64 Sum = 0;
    for (UObject* Candidate : Candidates)
    {
        const FTargetWeight* Row = Rows.FindByPredicate([&](const FTargetWeight& R) { return R.TargetObject.Get() == Candidate; });
        int32 Weight = StartWeight;
        if (Row)
        {
            Weight = Row->Weight;
        }
        else
        {
            FTargetWeight& Added = Rows.AddDefaulted_GetRef();
            Added.TargetObject = Candidate;
            Added.Weight = StartWeight;
        }
        Weights.Add(Weight);
        Sum += Weight;
    }
    const int32 Draw = RandomIntInRange(0, DrawRangeOf(Sum) - 1);
    int64 Running = 0;
    for (int32 i = 0; i < Candidates.Num(); ++i)
    {
        Running += Weights[i];
        // With weights 10 and 30 the draw lies in 0 to 39: 0 to 9 picks the first candidate and 10
        // to 39 the second, a chance of one in four against three in four.
        if (Running > Draw)
        {
            return Candidates[i];
        }
    }
    // Reached when no running total passes the draw, as when all weights are 0.
    return Candidates[0];
}

void UEENM_EventBalancer::UpdateCategoryWeights(FName Category, bool Apply)
{
    if (!Apply)
    {
        return;
    }
    UObject* Current = CurrentCategoryObject.Get();
    for (int32 i = CategoryWeights.Num() - 1; i >= 0; --i)
    {
        if (IsStale(CategoryWeights[i].CategoryObject))
        {
            CategoryWeights.RemoveAt(i);
        }
    }
    // All rows of the current object grow first and the picked one is reset after that, so it ends
    // at exactly ResetWeight. With an increase of 5 and a reset of 1, two rows at 10 become 1 for
    // the picked category and 15 for the other.
    for (FCategoryWeight& Row : CategoryWeights)
    {
        if (Row.CategoryObject.Get() == Current)
        {
            Row.Weight = EENM_Numbers::AddSaturated(Row.Weight, IncreaseWeight);
        }
    }
    for (FCategoryWeight& Row : CategoryWeights)
    {
        if (Row.CategoryObject.Get() == Current && Row.CategoryName == Category)
        {
            Row.Weight = ResetWeight;
        }
    }
}

// Does for targets what UpdateCategoryWeights does for categories, in one pass, and clears out
// rows of dead targets on the way. A target without a row is not added here; that happens in
// SelectPrimaryTarget.
void UEENM_EventBalancer::UpdatePrimaryTargetWeight(UObject* Object, bool Apply)
{
    if (!Apply)
    {
        return;
    }
    UObject* Current = CurrentCategoryObject.Get();
    for (FTargetWeights& Entry : TargetWeightObjects)
    {
        if (Entry.CategoryObject.Get() != Current)
        {
            continue;
        }
        for (int32 i = Entry.Targets.Num() - 1; i >= 0; --i)
        {
            FTargetWeight& Row = Entry.Targets[i];
            if (IsStale(Row.TargetObject))
            {
                Entry.Targets.RemoveAt(i);
            }
            else if (Row.TargetObject.Get() == Object)
            {
                Row.Weight = ResetWeight;
            }
            else
            {
                Row.Weight = EENM_Numbers::AddSaturated(Row.Weight, IncreaseWeight);
            }
        }
    }
}

void UEENM_EventBalancer::DecreaseTargetWeight(UObject* Object, bool Apply)
{
    if (!Apply)
    {
        return;
    }
    UObject* Current = CurrentCategoryObject.Get();
    for (FTargetWeights& Entry : TargetWeightObjects)
    {
        if (Entry.CategoryObject.Get() != Current)
        {
            continue;
        }
        for (int32 i = Entry.Targets.Num() - 1; i >= 0; --i)
        {
            FTargetWeight& Row = Entry.Targets[i];
            if (IsStale(Row.TargetObject))
            {
                Entry.Targets.RemoveAt(i);
            }
            else if (Row.TargetObject.Get() == Object)
            {
                // The floor of 1 keeps the target in the draw: weight 5 less 8 would be -3 and
                // becomes 1. Widening before the negation avoids overflow for the smallest int32.
                Row.Weight = FMath::Max(1, EENM_Numbers::AddSaturated(Row.Weight, -static_cast<int64>(DecreaseWeight)));
                break;
            }
        }
    }
}

// Forgets the target under every category object, not just the current one. The entries themselves
// stay, and with them their random seeds.
void UEENM_EventBalancer::RemoveTargetWeights(UObject* Object)
{
    for (FTargetWeights& Entry : TargetWeightObjects)
    {
        Entry.Targets.RemoveAll([&](const FTargetWeight& Row) { return IsStale(Row.TargetObject) || Row.TargetObject.Get() == Object; });
    }
}
