/*
 * Keeps the state of a caravan on the map: the people, units and cargo it holds, the node it
 * stands at and the nodes ahead. Initialize resets it and hands it to its start node, while
 * OnPostRestored reconnects a loaded one and plans again when its path no longer fits the links.
 * Adding units, characters, a delegation or cargo registers the caravan with the game instance;
 * removals lead to a HasData check that destroys it once it holds nothing, unless the caller puts
 * that off. Cargo is stored in hundredths, so 250 means 2.5. Characters and units sit behind weak
 * pointers and are tested before use.
 */
#include "Map/CaravanBase.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanVisualizer.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Get does not load anything, so a node that is not in memory gives null, as does one that is
// being destroyed. Callers therefore need a single null check.
ANodeBase* Resolve(const TSoftObjectPtr<ANodeBase>& Node)
{
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}

// Hundredths within the resource's clamps.
int32 ClampByResource(const UResourceData* Resource, int32 Value)
{
    if (!Resource)
    {
        return Value;
    }
    if (Resource->ClampMin)
    {
        // Min and Max are in whole units while Value is in hundredths, hence the factor: with a
        // Min of 2, a Value of 150 is raised to 200.
        Value = FMath::Max(Value, Resource->Min * 100);
    }
    if (Resource->ClampMax)
    {
        Value = FMath::Min(Value, Resource->Max * 100);
    }
    return Value;
}

// floor(value x multiplier x 100) in single precision; a product outside int32 is held at its end.
int32 ToHundredths(int32 Value, float Multiplier, bool AsInternalValue)
{
    if (AsInternalValue)
    {
        return Value;
    }
    // Flooring goes towards minus infinity, so gains and losses round differently: 3 x 0.125 gives
    // 37, but -3 x 0.125 gives -38.
    const float Product = FMath::FloorToFloat(static_cast<float>(Value) * Multiplier * 100.f);
    // NaN is the one value unequal to itself. It has no integer to be cast to, so it counts as 0.
    if (!(Product == Product))
    {
        return 0;
    }
    // The limits are compared as doubles because a float cannot hold MAX_int32 exactly; it would
    // round up to 2147483648, which no longer fits the cast.
    return static_cast<int32>(FMath::Clamp(static_cast<double>(Product), static_cast<double>(MIN_int32), static_cast<double>(MAX_int32)));
}

template <class T> void RemoveBindingsOf(FCaravanDataEvent& Event, const T* Object)
{
    Event.RemoveAll(Object);
}
} // namespace

void UCaravanBase::Initialize(ANodeBase* StartNode, UTessaron_GameInstance* InGameInstance, UFamilyBase* InFamily)
{
    CurrentNode = StartNode;
    NodeSpawnedIn = StartNode;
    GameInstance = InGameInstance;
    Family = InFamily;
    // The controller is reached through the start node, and the map manager through the
    // controller. Without a start node both stay null, and the created and destroyed counts are
    // then skipped.
    PlayerController = StartNode ? Cast<AStrategyPlayerController>(StartNode->StrategyController.Get()) : nullptr;
    MapManager = PlayerController.IsValid() ? PlayerController->MapManager.Get() : nullptr;
    Visualizer = nullptr;
    Delegation = nullptr;
    TargetCaravan = nullptr;
    CaravanLeader = nullptr;
    ProfessionData = nullptr;
    Icon = nullptr;
    OverrideFamilyIcon = nullptr;
    CaravansThatTargetMe.Reset();
    AlreadyStoppedCaravans.Reset();
    Resources.Reset();
    Path.Reset();
    Characters.Reset();
    CurrentProvince.Reset();
    ArmyStatus = EArmyStatus::Active;
    IsPlayerInvolved = false;
    IsInWater = false;
    SiegeDuration = 0;
    BanditActivityCounter = 0;
    CanFightAgainDay = 0;
    CanMoveAgainDay = 0;
    EscapingUntilDay = 0;
    PendingMoveSpeed = 0.f;
    CurrentPathLength = 0.f;
    TargetLength = 0.f;
    DistanceTravelled = 0.f;
    Title = FText();
    TripStartHours = -1.0;
    TripPlannedDays = 0.f;
    // The factory sets the type next; from None, becoming an army counts as raising one.
    CaravanType = ECaravanType::None;
    VisibleToPlayer = IsValid(InFamily) && InFamily->bIsPlayer;
    if (IsValid(StartNode))
    {
        // The node receives the caravan after the fields above are reset, so whatever it reads or
        // sets through this pointer is not wiped again.
        StartNode->AddCaravan(this);
    }
    // The object name is a fallback for a title that is still empty after the node has taken the
    // caravan in.
    if (Title.IsEmpty())
    {
        Title = FText::FromString(GetName());
    }
    ReleaseArmyCharactersFromBuildings();
}

// Renews the links to the running game, then checks the stored path against the map as it is now.
// A path that still fits is kept untouched; otherwise a goal is chosen and travel is started
// afresh.
void UCaravanBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    GameInstance = InGameInstance;
    PlayerController = Controller;
    MapManager = Controller ? Controller->MapManager.Get() : nullptr;
    // Passing the present value back in looks idle, but it removes the restored binding and makes
    // it again, so the handler is bound once.
    SetProfessionData(ProfessionData.Get());

    // Each entry must be linked from the one before it; the first from CurrentNode.
    ANodeBase* Node = Resolve(CurrentNode);
    bool PathFits = Node != nullptr;
    ANodeBase* Previous = Node;
    for (const TSoftObjectPtr<ANodeBase>& Entry : Path)
    {
        ANodeBase* Next = Resolve(Entry);
        // PathFits is tested first because Previous is null when the current node did not resolve;
        // the short circuit keeps it from being dereferenced.
        if (!PathFits || !Next || !Previous->HasLinkTo(Next))
        {
            PathFits = false;
            break;
        }
        Previous = Next;
    }
    if (!PathFits)
    {
        ANodeBase* Goal = nullptr;
        // The search runs from the end, so the goal is the farthest node that still resolves. For
        // a path A, B, C where C is gone, the caravan heads for B.
        for (int32 Index = Path.Num() - 1; Index >= 0 && !Goal; --Index)
        {
            Goal = Resolve(Path[Index]);
        }
        // The family's fiefdom is the last resort, used when neither the current node nor any path
        // entry resolves.
        if (!Node && !Goal && Family.IsValid())
        {
            Goal = Family->Fiefdom.Get();
        }
        if (Goal)
        {
            // Re-planned from where the caravan is: on its link when that link still exists.
            ANodeBase* Facing = Path.IsEmpty() ? nullptr : Resolve(Path[0]);
            if (Node && Facing && Node->HasLinkTo(Facing) && DistanceTravelled > 0.f)
            {
                // The first entry and DistanceTravelled stay together, as the distance is measured
                // along the link to that entry. In the other branch both are dropped.
                Path.SetNum(1);
            }
            else
            {
                Path.Reset();
                DistanceTravelled = 0.f;
            }
            // An end point set by StopMovement belongs to the old path and must not cut the new
            // one short.
            TargetLength = -1.f;
            if (StartTravellingToNode(Goal))
            {
                // The new trip leads to a node, so a caravan that was being pursued is let go once
                // travel has started.
                SetTargetCaravan(nullptr);
            }
        }
    }
    UpdateVisualizer();
}

void UCaravanBase::SetProfessionData(UProfessionData* InProfessionData)
{
    if (UProfessionData* Old = ProfessionData.Get())
    {
        // The previous profession must be unbound before the field is overwritten, or it would go
        // on hearing of this caravan's arrivals.
        ReachedGoal.RemoveAll(Old);
    }
    ProfessionData = InProfessionData;
    if (IsValid(InProfessionData))
    {
        // Bound by name so that the binding survives a save.
        const FName Handler("OnCaravanReachedHome");
        // A profession without that function is still stored; it is just not told of arrivals.
        if (InProfessionData->FindFunction(Handler))
        {
            ReachedGoal.AddUnique(FScriptDelegate(InProfessionData, Handler));
        }
    }
}

// Takes the caravan apart in a fixed order: listeners first, so that they hear nothing of the
// teardown, then pursuers, units, characters, the node, the game instance and the visualizer.
// Several methods end here when HasData fails, so code that runs after them must expect an emptied
// caravan.
void UCaravanBase::Destroy()
{
    StartedTravelling.Clear();
    ReachedGoal.Clear();
    ReachedNode.Clear();
    ReachedHalfway.Clear();
    for (int32 Index = CaravansThatTargetMe.Num() - 1; Index >= 0; --Index)
    {
        // Letting a pursuer go may shorten this very list, so the index is checked again on each
        // round as the loop runs backwards.
        if (UCaravanBase* Pursuer = CaravansThatTargetMe.IsValidIndex(Index) ? CaravansThatTargetMe[Index].Get() : nullptr)
        {
            Pursuer->SetTargetCaravan(nullptr);
        }
    }
    CaravansThatTargetMe.Reset();
    SetTargetCaravan(nullptr);
    DestroyArmyUnits();
    // The loop walks a copy, because a character who leaves can change Characters through
    // RemoveCharacter.
    for (const TWeakObjectPtr<UCharacterBase>& Character : TArray<TWeakObjectPtr<UCharacterBase>>(Characters))
    {
        if (Character.IsValid())
        {
            Character->RemoveFromCaravan(true);
        }
    }
    if (ANodeBase* Node = Resolve(CurrentNode))
    {
        Node->RemoveCaravan(this);
    }
    if (GameInstance.IsValid() && GameInstance->DestroyCaravan(this) && MapManager.IsValid())
    {
        // Counted when the game instance confirms the removal. The remainder keeps the index
        // between 0 and 6, so a type value of 8 would land in slot 1.
        ++MapManager->CaravanCounts.Destroyed[static_cast<int32>(CaravanType) % 7];
    }
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        Shown->Release(true);
    }
    Visualizer = nullptr;
    Path.Reset();
}

// Kills the units and pays the family's fiefdom back for them. If there is no usable fiefdom, the
// units die all the same and nothing is refunded.
void UCaravanBase::DestroyArmyUnits()
{
    TArray<FResourceValue> Refund;
    // The refund is worked out before the first death, while the army is still whole.
    GetDisbandArmyResourcesReceivedBack(Refund);
    // A copy again, since a dying unit may take itself out of Units through RemoveUnit.
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : TArray<TWeakObjectPtr<UMilitaryUnitBase>>(Units))
    {
        if (Unit.IsValid())
        {
            Unit->Death();
        }
    }
    AFiefdom* Home = Family.IsValid() ? Family->Fiefdom.Get() : nullptr;
    if (!IsValid(Home) || Home->IsPendingKillPending())
    {
        return;
    }
    for (const FResourceValue& Entry : Refund)
    {
        // The resource's Index picks its slot at the fiefdom; a resource without a slot there is
        // passed over.
        if (IsValid(Entry.Resource) && Home->Resources.IsValidIndex(Entry.Resource->Index))
        {
            Home->AddResource(Entry.Resource, Entry.Value, 1.f, 0.f, true);
        }
    }
}

// May destroy the caravan, so callers should do little with it afterwards. Changes made with
// BroadcastChange false skip this, which lets a caller finish a series of them first.
void UCaravanBase::OnResourcesChanged()
{
    if (!HasData())
    {
        Destroy();
    }
}

// Array entries are counted without asking whether they are still alive. RemoveUnit and
// RemoveCharacter sweep out dead entries before they rely on this answer; HasArmy is the test for
// living units.
bool UCaravanBase::HasData() const
{
    return !Characters.IsEmpty() || !Resources.IsEmpty() || !Units.IsEmpty() || Delegation.IsValid();
}

// Runs on every addition and not just the first, so the game instance has to cope with a caravan
// it already knows.
void UCaravanBase::Register()
{
    if (GameInstance.IsValid())
    {
        GameInstance->AddCaravan(this);
    }
}

// --- Model ---------------------------------------------------------------------------------

void UCaravanBase::SetCaravanType(ECaravanType InType)
{
    const ECaravanType Old = CaravanType;
    CaravanType = InType;
    // Leaving None is what counts as creation, so later changes of type do not count the caravan
    // again.
    if (Old == ECaravanType::None && InType != ECaravanType::None && MapManager.IsValid())
    {
        ++MapManager->CaravanCounts.Created[static_cast<int32>(InType) % 7];
    }
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        Shown->SetActorTickEnabled(true);
    }
    // True when the caravan becomes an army or stops being one, and not for a change between two
    // other types. Both directions refresh the family, but ArmiesRaised grows on becoming an army
    // alone.
    if ((Old == ECaravanType::Army) != (InType == ECaravanType::Army))
    {
        ReleaseArmyCharactersFromBuildings();
        if (UFamilyBase* Owner = Family.Get())
        {
            Owner->UpdateWarCaravans();
            Owner->RefreshRegent();
            if (InType == ECaravanType::Army)
            {
                ++Owner->ArmiesRaised;
            }
        }
    }
}

void UCaravanBase::SetTitle(const FText& InTitle)
{
    Title = InTitle;
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        Shown->SetActorTickEnabled(true);
    }
}

void UCaravanBase::SetIcon(UMaterialInterface* InIcon)
{
    Icon = InIcon;
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        Shown->SetActorTickEnabled(true);
    }
}

UCharacterBase* UCaravanBase::GetCaravanLeader() const
{
    return CaravanLeader.Get();
}

UDelegationBase* UCaravanBase::GetDelegation() const
{
    return Delegation.Get();
}

ACaravanVisualizer* UCaravanBase::GetVisualizer() const
{
    return Visualizer.Get();
}

void UCaravanBase::SetCaravanLeader(UCharacterBase* InCharacter)
{
    // Null and dead characters are ignored, so this method cannot be used to clear the leader.
    if (!IsValid(InCharacter) || InCharacter->IsCharacterDead() || CaravanLeader.Get() == InCharacter)
    {
        return;
    }
    CaravanLeader = InCharacter;
    if (CaravanType == ECaravanType::Army && Family.IsValid())
    {
        Family->UpdateWarCaravans();
    }
}

// A delegation caravan has no leader among its characters. Otherwise the appointed leader counts,
// and while there is none, the first character in the list stands in.
bool UCaravanBase::IsCaravanLeader(UCharacterBase* InCharacter) const
{
    if (Delegation.IsValid())
    {
        return false;
    }
    if (UCharacterBase* Leader = CaravanLeader.Get())
    {
        return Leader == InCharacter;
    }
    // The last test keeps a null argument from matching a first entry whose character is gone, as
    // both would compare equal.
    return !Characters.IsEmpty() && Characters[0].Get() == InCharacter && InCharacter;
}

bool UCaravanBase::IsCharacterInCaravan(UCharacterBase* InCharacter) const
{
    return InCharacter && Characters.Contains(InCharacter);
}

// Fills the list from the last character to the first, leaving out dead pointers, and returns
// whether anything was found.
bool UCaravanBase::GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters)
{
    OutCharacters.Reset();
    for (int32 Index = Characters.Num() - 1; Index >= 0; --Index)
    {
        if (UCharacterBase* Character = Characters[Index].Get())
        {
            OutCharacters.Add(Character);
        }
    }
    return !OutCharacters.IsEmpty();
}

bool UCaravanBase::GetUnitsCallable(TArray<UUnitBase*>& OutUnits)
{
    return GetUnitsOfType(nullptr, OutUnits);
}

// A null Type matches every living unit, which is how GetUnitsCallable gets the full list. The
// order is last to first.
bool UCaravanBase::GetUnitsOfType(UMilitaryUnitData* Type, TArray<UUnitBase*>& OutUnits)
{
    OutUnits.Reset();
    for (int32 Index = Units.Num() - 1; Index >= 0; --Index)
    {
        UMilitaryUnitBase* Unit = Units[Index].Get();
        if (Unit && (!Type || Unit->MilitaryUnitData == Type))
        {
            OutUnits.Add(Unit);
        }
    }
    return !OutUnits.IsEmpty();
}

bool UCaravanBase::GetUnitTypes(TArray<UMilitaryUnitData*>& OutUnits)
{
    OutUnits.Reset();
    for (int32 Index = Units.Num() - 1; Index >= 0; --Index)
    {
        if (UMilitaryUnitBase* Unit = Units[Index].Get())
        {
            OutUnits.AddUnique(Unit->MilitaryUnitData);
        }
    }
    return !OutUnits.IsEmpty();
}

// Unlike in GetUnitsOfType, null is no wildcard here: it counts the units that have no unit data.
int32 UCaravanBase::GetUnitTypeCount(UMilitaryUnitData* Type) const
{
    int32 Count = 0;
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : Units)
    {
        Count += Unit.IsValid() && Unit->MilitaryUnitData == Type ? 1 : 0;
    }
    return Count;
}

// Characters come before units, and only those of the caravan's own family are included;
// travellers from other families are left out.
bool UCaravanBase::GetArmyUnits(TArray<UUnitBase*>& OutUnits)
{
    OutUnits.Reset();
    for (const TWeakObjectPtr<UCharacterBase>& Character : Characters)
    {
        if (Character.IsValid() && Character->GetFamily() == Family.Get())
        {
            OutUnits.Add(Character.Get());
        }
    }
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : Units)
    {
        if (Unit.IsValid())
        {
            OutUnits.Add(Unit.Get());
        }
    }
    return !OutUnits.IsEmpty();
}

bool UCaravanBase::HasArmy() const
{
    for (const TWeakObjectPtr<UMilitaryUnitBase>& Unit : Units)
    {
        if (Unit.IsValid())
        {
            return true;
        }
    }
    return false;
}

void UCaravanBase::AddUnit(UMilitaryUnitBase* Unit, bool Update)
{
    if (!IsValid(Unit))
    {
        return;
    }
    Register();
    Units.AddUnique(Unit);
    // With Update false the family is not refreshed, so a caller adding many units can do that
    // once at the end.
    if (Update && CaravanType == ECaravanType::Army && Family.IsValid())
    {
        Family->UpdateWarCaravans();
    }
}

void UCaravanBase::RemoveUnit(UMilitaryUnitBase* Unit, bool Update)
{
    if (!IsValid(Unit))
    {
        return;
    }
    // The unit may be listening to the caravan's events and must stop before it leaves, or it
    // would still be called for a caravan it is no longer in.
    RemoveBindingsOf(StartedTravelling, Unit);
    RemoveBindingsOf(ReachedGoal, Unit);
    RemoveBindingsOf(ReachedNode, Unit);
    RemoveBindingsOf(ReachedHalfway, Unit);
    // Entries whose unit no longer exists go as well; left in place, they would make HasData
    // report an empty caravan as filled.
    Units.RemoveAll([Unit](const TWeakObjectPtr<UMilitaryUnitBase>& Entry) { return !Entry.IsValid() || Entry.Get() == Unit; });
    if (Update)
    {
        if (!HasData())
        {
            Destroy();
        }
        // Runs even if the caravan was just destroyed, so that the family's army list follows the
        // loss.
        if (CaravanType == ECaravanType::Army && Family.IsValid())
        {
            Family->UpdateWarCaravans();
        }
    }
}

void UCaravanBase::AddCharacter(UCharacterBase* Character)
{
    if (!IsValid(Character) || Character->IsCharacterDead())
    {
        return;
    }
    Register();
    Characters.Add(Character);
    // Someone who joins an army gives up an assigned building at once; for other caravan types
    // this does nothing.
    ReleaseArmyCharactersFromBuildings();
}

void UCaravanBase::RemoveCharacter(UCharacterBase* Character, bool DestroyIfEmpty)
{
    if (!IsValid(Character))
    {
        return;
    }
    RemoveBindingsOf(StartedTravelling, Character);
    RemoveBindingsOf(ReachedGoal, Character);
    RemoveBindingsOf(ReachedNode, Character);
    RemoveBindingsOf(ReachedHalfway, Character);
    // Walking backwards keeps the remaining indices right after RemoveAt. The loop does not stop
    // at the first match, so repeated and dead entries go too.
    for (int32 Index = Characters.Num() - 1; Index >= 0; --Index)
    {
        UCharacterBase* Entry = Characters[Index].Get();
        if (!Entry || Entry == Character)
        {
            Characters.RemoveAt(Index);
        }
    }
    if (DestroyIfEmpty && !HasData())
    {
        Destroy();
    }
}

// Keeps the rule that nobody serves in an army and a building at once. It is called whenever one
// side of that can change: on a new type and on a new character.
void UCaravanBase::ReleaseArmyCharactersFromBuildings()
{
    if (CaravanType != ECaravanType::Army)
    {
        return;
    }
    for (const TWeakObjectPtr<UCharacterBase>& Character : Characters)
    {
        if (UProfessionData* Building = Character.IsValid() ? Character->GetAssignedBuilding() : nullptr)
        {
            Building->RemoveCharacter();
        }
    }
}

void UCaravanBase::ChangeToDelegationCaravan()
{
    if (CaravanType != ECaravanType::Army)
    {
        return;
    }
    // The type changes before the units die, so a RemoveUnit during the deaths no longer sees an
    // army and skips its own family refresh. One refresh follows at the end.
    SetCaravanType(ECaravanType::Delegation);
    DestroyArmyUnits();
    if (Family.IsValid())
    {
        Family->UpdateWarCaravans();
    }
}

// A valid delegation also turns the caravan into a delegation caravan. Null takes the delegation
// away but leaves the type, and the check at the end destroys the caravan if nothing else is
// aboard.
void UCaravanBase::SetDelegation(UDelegationBase* InDelegation)
{
    if (IsValid(InDelegation))
    {
        Register();
        Delegation = InDelegation;
        SetCaravanType(ECaravanType::Delegation);
    }
    else
    {
        Delegation = nullptr;
    }
    OnResourcesChanged();
}

void UCaravanBase::StopMovement()
{
    if (Path.IsEmpty())
    {
        return;
    }
    // The caravan halts on its present link: the next node stays as the direction, and the end
    // point moves to where it is. With three nodes ahead and 40 travelled, one node remains and
    // TargetLength is 40.
    Path.SetNum(1);
    TargetLength = DistanceTravelled;
    // A stopped caravan has nothing left to travel and nothing left to be owed.
    CurrentPathLength = GetDistanceToGoal();
    PendingMoveSpeed = 0.f;
    UpdateVisualizer();
    UpdateCurrentProvince();
    BroadcastReachedHalfway();
}

// --- Resources -----------------------------------------------------------------------------

void UCaravanBase::AddResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue)
{
    const int32 Amount = ToHundredths(Value, Multiplier, AsInternalValue);
    const int32 Index = Resources.IndexOfByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
    if (Index != INDEX_NONE)
    {
        // Added in 64 bits, because two large int32 amounts could overflow before the clamp sees
        // them.
        const int64 Sum = static_cast<int64>(Resources[Index].Value) + Amount;
        const int32 NewValue = ClampByResource(InResource, static_cast<int32>(FMath::Clamp<int64>(Sum, MIN_int32, MAX_int32)));
        // A stock that reaches zero loses its entry, since HasData takes any entry as a reason to
        // keep the caravan.
        if (NewValue != 0)
        {
            Register();
            Resources[Index].Value = NewValue;
        }
        else
        {
            Resources.RemoveAt(Index);
        }
        if (BroadcastChange)
        {
            OnResourcesChanged();
        }
        return;
    }
    if (Value == 0)
    {
        return;
    }
    Register();
    FResourceValue Added;
    Added.Resource = InResource;
    Added.Value = ClampByResource(InResource, Amount);
    Resources.Add(Added);
    if (BroadcastChange)
    {
        OnResourcesChanged();
    }
}

void UCaravanBase::SetResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue)
{
    const int32 Index = Resources.IndexOfByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
    if (Index == INDEX_NONE)
    {
        // With nothing held, setting and adding come to the same result.
        AddResource(InResource, Value, Multiplier, BroadcastChange, AsInternalValue);
        return;
    }
    if (Value == 0)
    {
        Resources.RemoveAt(Index);
        // Called whatever BroadcastChange says, so setting the last resource to zero can destroy
        // the caravan.
        OnResourcesChanged();
        return;
    }
    Register();
    Resources[Index].Value = ClampByResource(InResource, ToHundredths(Value, Multiplier, AsInternalValue));
    if (BroadcastChange)
    {
        OnResourcesChanged();
    }
}

void UCaravanBase::SetResourceByName(FName InName, float InValue)
{
    for (FResourceValue& Entry : Resources)
    {
        if (Entry.Resource && Entry.Resource->GetFName() == InName)
        {
            // The wanted amount goes in as the multiplier of 1, which keeps its fraction: 2.5 is
            // stored as 250. A resource that is not held is not added.
            Entry.Value = ClampByResource(Entry.Resource, ToHundredths(1, InValue, false));
            return;
        }
    }
}

int32 UCaravanBase::GetResource(UResourceData* InResource) const
{
    const FResourceValue* Entry = Resources.FindByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
    // Integer division drops the fraction, so 99 hundredths read as 0 here and as 0.99 in
    // GetResourceAsFloat.
    return Entry ? Entry->Value / 100 : 0;
}

float UCaravanBase::GetResourceAsFloat(UResourceData* InResource) const
{
    const FResourceValue* Entry = Resources.FindByPredicate([InResource](const FResourceValue& Held) { return Held.Resource == InResource; });
    return Entry ? static_cast<float>(Entry->Value) * 0.01f : 0.f;
}

void UCaravanBase::GetResourceByName(FName InName, float& OutValue) const
{
    // Set up front, so a name that is not found gives 0, the same as an empty stock.
    OutValue = 0.f;
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Resource && Entry.Resource->GetFName() == InName)
        {
            OutValue = static_cast<float>(Entry.Value) * 0.01f;
            return;
        }
    }
}

bool UCaravanBase::GetResources(TArray<UResourceData*>& OutResources) const
{
    OutResources.Reset();
    for (const FResourceValue& Entry : Resources)
    {
        if (Entry.Resource)
        {
            OutResources.Add(Entry.Resource);
        }
    }
    return !OutResources.IsEmpty();
}

// --- Queries -------------------------------------------------------------------------------

bool UCaravanBase::IsPlayer() const
{
    return Family.IsValid() && Family->bIsPlayer;
}

bool UCaravanBase::GetCurrentLocationIsOwn() const
{
    const auto* Location = Cast<ALocationBase>(Resolve(CurrentNode));
    // The owner is tested for validity first; otherwise a caravan without a family would match a
    // place without an owner.
    return Location && Location->OwnerFamilyBase.IsValid() && Location->OwnerFamilyBase.Get() == Family.Get();
}

bool UCaravanBase::GetCurrentLocationIsPlayer() const
{
    const auto* Location = Cast<ALocationBase>(Resolve(CurrentNode));
    return Location && Location->OwnerFamilyBase.IsValid() && Location->OwnerFamilyBase->bIsPlayer;
}

// Armies are kept off the water unless their family is the emperor's; other caravan types may
// cross.
bool UCaravanBase::GetAllowInWater() const
{
    if (Family.IsValid() && Family->IsEmperor())
    {
        return true;
    }
    return CaravanType != ECaravanType::Army;
}

ANodeBase* UCaravanBase::GetNodeSpawnedIn() const
{
    return Resolve(NodeSpawnedIn);
}

// OutEnd is -1 when there is no path or no positive TargetLength, meaning that no end point is set
// on the link.
void UCaravanBase::GetPathOffsets(float& OutStart, float& OutEnd) const
{
    OutStart = DistanceTravelled;
    OutEnd = !Path.IsEmpty() && TargetLength > 0.f ? TargetLength : -1.f;
}

void UCaravanBase::UpdateIsInWater()
{
    ANodeBase* Node = Resolve(CurrentNode);
    if (!Node)
    {
        return;
    }
    // Starts from the old answer, which stays when the caravan rests at a node that is no
    // location. On the move, the link to the next node decides; at a location the answer is no.
    bool InWater = IsInWater;
    if (!Path.IsEmpty())
    {
        const int32 LinkIndex = Node->FindLinkIndex(Resolve(Path[0]));
        InWater = LinkIndex != INDEX_NONE && Node->Links[LinkIndex].IsWater;
    }
    else if (Cast<ALocationBase>(Node))
    {
        InWater = false;
    }
    // The mesh is rebuilt on a real change and not on each call.
    if (InWater != IsInWater)
    {
        IsInWater = InWater;
        if (ACaravanVisualizer* Shown = Visualizer.Get())
        {
            Shown->UpdateMesh();
        }
    }
}

// Looks at the current node, the next one and the goal. A player's town elsewhere along the path
// does not count, and neither does resting without a path.
bool UCaravanBase::UpdateIsPlayerInvolved() const
{
    if (Path.IsEmpty())
    {
        return false;
    }
    for (ANodeBase* Node : {Resolve(CurrentNode), Resolve(Path[0]), Resolve(Path.Last())})
    {
        if (const auto* Centre = Cast<APopulationCenter>(Node); Centre && Centre->IsOwnedByPlayer())
        {
            return true;
        }
    }
    return false;
}

// The family's game state is asked first and the map manager's second. With neither, the day is 0,
// which callers cannot tell from a real day 0.
int32 UCaravanBase::GetToday() const
{
    const ATessaron_GameState* State = Family.IsValid() ? Family->GameState.Get() : nullptr;
    if (!State && MapManager.IsValid())
    {
        State = MapManager->Tessaron_GameState.Get();
    }
    return State ? State->GetTotalDays() : 0;
}

bool UCaravanBase::HasPausedCharacters() const
{
    for (const TWeakObjectPtr<UCharacterBase>& Character : Characters)
    {
        if (Character.IsValid() && Character->IsTravellingPaused())
        {
            return true;
        }
    }
    return false;
}

