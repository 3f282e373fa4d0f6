/*
 * Stores what an AI plan is aimed at and tells the plan when that changes. Each setter writes its
 * fields and raises the matching event only once Started is set, so targets can be prepared
 * beforehand without a handler running. SetTargetProfession does the most: it can also work out
 * BuyResources from the profession's buildings and take over the fiefdom and family. The empty or
 * constant implementations are defaults for subclasses to override, and the text functions derive
 * readable names from class names.
 */
#include "AI/AIPlan.h"

#include "AI/FamilyAIActionNode.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "World.h"

namespace
{
// Null and an object marked for destruction both count as gone, so callers need a single test.
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}
} // namespace

// Without an override a plan has no condition: it is wanted for any family, whether it is active
// already or not.
bool UAIPlan::ShouldPlanBeActive_Implementation(UFamilyBase* InFamily, bool IsActive)
{
    return true;
}

FString UAIPlan::GetConditionDescription_Implementation()
{
    return "No condition implemented";
}

void UAIPlan::OnStart_Implementation() {}
void UAIPlan::OnEnd_Implementation() {}
void UAIPlan::OnUpdate_Implementation() {}
void UAIPlan::OnTargetCharacterChanged_Implementation() {}
void UAIPlan::OnTargetFamilyChanged_Implementation() {}
void UAIPlan::OnTargetFiefdomChanged_Implementation() {}
void UAIPlan::OnTargetProfessionChanged_Implementation() {}
void UAIPlan::OnTargetResourcesChanged_Implementation() {}
void UAIPlan::OnTargetUnitsChanged_Implementation() {}

// With this and the consumption default at zero, a plan that overrides neither has no effect on a
// resource balance.
int32 UAIPlan::CalculateResourceProduction_Implementation(UResourceData* Resource)
{
    return 0;
}

int32 UAIPlan::CalculateResourceConsumption_Implementation(UResourceData* Resource)
{
    return 0;
}

// The new value is not compared with the old one, so setting the same character again raises the
// event again.
void UAIPlan::SetTargetCharacter(UCharacterBase* InCharacter)
{
    TargetCharacter = InCharacter;
    if (Started)
    {
        OnTargetCharacterChanged();
    }
}

void UAIPlan::SetTargetFamily(UFamilyBase* InFamily, bool SetTargetFiefdom)
{
    TargetFamily = InFamily;
    if (SetTargetFiefdom)
    {
        // A null or dying family clears the fiefdom instead of leaving the previous one. Both
        // fields are set before either event, so the fiefdom handler already sees the new family.
        TargetFiefdom = IsLive(InFamily) ? InFamily->Fiefdom.Get() : nullptr;
        if (Started)
        {
            OnTargetFiefdomChanged();
        }
    }
    if (Started)
    {
        OnTargetFamilyChanged();
    }
}

UProfessionData* UAIPlan::GetLiveProfession() const
{
    UProfessionData* Profession = TargetProfession.Get();
    return IsLive(Profession) ? Profession : nullptr;
}

UAIPlan* UAIPlan::GetLiveHost() const
{
    UAIPlan* Host = HostPlan.Get();
    return IsLive(Host) ? Host : nullptr;
}

// Works on the profession still held in TargetProfession, so it must run before that field is
// overwritten. A profession that is gone needs no unbinding and is skipped.
void UAIPlan::UnbindFromProfession()
{
    if (UProfessionData* Profession = GetLiveProfession())
    {
        Profession->ClearAllEvents(this);
    }
}

// Keeps one entry for each resource: 40 and then 60 of the same one become a single entry of 100,
// which is then clamped. A resource not yet listed is added as given, without the clamp.
void UAIPlan::MergeResource(TArray<FResourceValue>& InOutResources, const FResourceValue& InValue)
{
    for (FResourceValue& Entry : InOutResources)
    {
        if (Entry.Resource == InValue.Resource)
        {
            Entry.Value += InValue.Value;
            UResourceData::ClampResourceValue(Entry);
            return;
        }
    }
    InOutResources.Add(InValue);
}

void UAIPlan::SetTargetProfession(UProfessionData* InProfession, FName InBuildingID, EPlanBuildingResources InSetResources, bool SetTargetFiefdom,
                                  bool SetTargetFamily)
{
    UnbindFromProfession();
    TargetProfession = InProfession;
    BuildingID = InBuildingID;
    // With a null profession BuyResources keeps its old content, while the fiefdom and family
    // below are cleared if the caller asked for them.
    if (InProfession)
    {
        // An empty BuildingID accepts every valid index, a set one only rows of that name. The
        // index is tested first because BuiltBuildings may hold one that Buildings lacks.
        // BuildingID has to be assigned before this is called.
        auto RowMatches = [&](int32 Index)
        { return InProfession->Buildings.IsValidIndex(Index) && (BuildingID.IsNone() || InProfession->Buildings[Index].RowName == BuildingID); };
        if (InSetResources == EPlanBuildingResources::SetResourcesFromUpdgradeRequirements)
        {
            BuyResources.Reset();
            for (int32 Index = 0; Index < InProfession->Buildings.Num(); ++Index)
            {
                // Buildings that already stand need no more purchases, so the list becomes the
                // summed cost of the matching ones still to be built.
                if (InProfession->BuiltBuildings.Contains(Index) || !RowMatches(Index))
                {
                    continue;
                }
                TArray<FResourceValue> Cost;
                if (!InProfession->GetBuildingResourceRequirements(Index, Cost))
                {
                    continue;
                }
                InProfession->AddBuildTimeResources(Index, Cost);
                for (const FResourceValue& Value : Cost)
                {
                    MergeResource(BuyResources, Value);
                }
            }
        }
        else if (InSetResources == EPlanBuildingResources::SetResourcesFromConsumption)
        {
            BuyResources.Reset();
            // The reverse choice of the branch above: only buildings that stand consume anything,
            // so their production requirements are summed.
            for (const int32 Index : InProfession->BuiltBuildings)
            {
                const FBuildingSettings* Settings = RowMatches(Index) ? InProfession->GetSettings(Index) : nullptr;
                if (!Settings)
                {
                    continue;
                }
                for (const FResourceValue& Value : Settings->Production.Requirements)
                {
                    MergeResource(BuyResources, Value);
                }
            }
        }
    }
    // Raised before the fiefdom and family are updated, so a handler of this event still sees the
    // previous TargetFiefdom and TargetFamily.
    if (Started)
    {
        OnTargetProfessionChanged();
    }
    if (SetTargetFiefdom)
    {
        ALocationBase* Location = InProfession ? InProfession->CachedLocation.Get() : nullptr;
        // A location that is not a fiefdom casts to null and so clears the target.
        TargetFiefdom = Cast<AFiefdom>(Location);
        if (Started)
        {
            OnTargetFiefdomChanged();
        }
    }
    if (SetTargetFamily)
    {
        TargetFamily = InProfession ? InProfession->GetFamily() : nullptr;
        if (Started)
        {
            OnTargetFamilyChanged();
        }
    }
}

// Both lists are replaced, not merged, so passing an empty array clears that side.
void UAIPlan::SetTargetResources(const TArray<FResourceValue>& InBuyResources, const TArray<FResourceValue>& InSellResources)
{
    BuyResources = InBuyResources;
    SellResources = InSellResources;
    if (Started)
    {
        OnTargetResourcesChanged();
    }
}

void UAIPlan::SetTargetUnits(const TArray<UUnitData*>& InUnits)
{
    TargetUnits = InUnits;
    if (Started)
    {
        OnTargetUnitsChanged();
    }
}

// The plan does not end itself but asks its family to remove it; without a live family nothing
// happens.
void UAIPlan::StopPlan()
{
    if (UFamilyBase* Owner = Family.Get(); IsLive(Owner))
    {
        Owner->RemovePlan(this);
    }
}

// BP_BuyFood_C is cut to BP_BuyFood and then loses its prefix, which gives "BuyFood", or "PLAN:
// BuyFood" when Simple is false. A null class or one that is no plan gives "NULL".
FString UAIPlan::GetPlanText(TSubclassOf<UAIPlan> PlanClass, bool Simple)
{
    if (!PlanClass || !PlanClass->IsChildOf(UAIPlan::StaticClass()))
    {
        return "NULL";
    }
    FString Text = PlanClass->GetName();
    if (const int32 Cut = Text.Find("_C", ESearchCase::IgnoreCase); Cut != INDEX_NONE)
    {
        Text = Text.Left(Cut);
    }
    if (const int32 Prefix = Text.Find("BP_", ESearchCase::IgnoreCase); Prefix != INDEX_NONE)
    {
        Text = Text.Mid(Prefix + 3);
    }
    return Simple ? Text : FString::Printf("PLAN: %s", *Text);
}

// The prefix appears only when there is something to list: "Needs: " with two classes gives
// "Needs: BuyFood, SellFood", an empty array gives an empty string.
FString UAIPlan::GetPlansText(const TArray<TSubclassOf<UAIPlan>>& PlanClasses, const FString& Prefix)
{
    if (PlanClasses.IsEmpty())
    {
        return FString();
    }
    TArray<FString> Texts;
    for (const TSubclassOf<UAIPlan>& PlanClass : PlanClasses)
    {
        Texts.Add(GetPlanText(PlanClass, true));
    }
    return Prefix + FString::Join(Texts, ", ");
}

FString UAIPlan::GetPlanFilterText(UObject* InObject, TSubclassOf<UAIPlan> PlanClass)
{
    return FString();
}

UWorld* UAIPlan::GetWorld() const
{
    if (UWorld* World = CachedWorld.Get())
    {
        return World;
    }
    // A class default object belongs to no world, so the search through its outers is skipped.
    if (HasAnyFlags(RF_ClassDefaultObject))
    {
        return nullptr;
    }
    for (UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            // Remembered so later calls skip the walk. A failed search is not remembered, so the
            // next call tries again.
            CachedWorld = World;
            return World;
        }
    }
    return nullptr;
}
