/*
 * Holds what locations have in common: their buildings, the set-up of stocks and widget, the daily
 * step, and the gathering of updates into a single tick. Many changes do not refresh the screen at
 * once but set bits in LocationFlags through RequestDeferredWork; Tick then handles them together
 * and switches itself off. The Busy bit holds back city grid refreshes while Initialize or
 * OnDayChanged is at work. Initialize has to come first, since it binds the daily step to the game
 * state and fills and sorts Buildings. The subclasses at the end adapt ownership and stock
 * handling around the same base methods.
 */
#include "Locations/LocationBase.h"

#include "BasicSettings_Utils.h"
#include "CameraComponent.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/CastrelCityGrid.h"
#include "Locations/ProfessionData.h"
#include "Locations/ResourceData.h"
#include "Families/FamilyBase.h"
#include "Map/CaravanBase.h"
#include "Map/LocationEffect.h"
#include "Map/MapManager.h"
#include "Map/Province.h"
#include "StaticMeshComponent.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronLog.h"
#include "Widgets/LocationWidget.h"
#include "World.h"

#include <algorithm>

namespace
{
bool IsLive(const UObject* Object)
{
    return IsValid(Object) && !Object->IsPendingKill();
}

// Components need their own test: one destroyed on its own is marked as being destroyed, while its
// actor lives on.
bool IsLiveComponent(const UActorComponent* Component)
{
    return IsValid(Component) && !Component->IsBeingDestroyed();
}

// Every delegate of the campaign clock and screens a location or its slots may be bound to.
void UnbindFromGameState(ATessaron_GameState& State, const UObject* Object)
{
    // RemoveAll does nothing for an object that is not bound, so the whole list can be run without
    // knowing who listens to what.
    State.OnTimeChanged.RemoveAll(Object);
    State.OnHourChanged.RemoveAll(Object);
    State.OnDayChanged.RemoveAll(Object);
    State.OnMonthChanged.RemoveAll(Object);
    State.OnYearChanged.RemoveAll(Object);
    State.OnStateChanged.RemoveAll(Object);
    State.OnPlayerCastleChanged.RemoveAll(Object);
    State.OnMainMenuChanged.RemoveAll(Object);
    State.OnDelegationChanged.RemoveAll(Object);
    State.OnPlayerWarChanged.RemoveAll(Object);
    State.MapModeChanged.RemoveAll(Object);
    State.TimeModeChanged.RemoveAll(Object);
    State.CharacterDragged.RemoveAll(Object);
    State.UnitDragged.RemoveAll(Object);
    State.PopulationDragged.RemoveAll(Object);
    State.OnTraditionNodeHovered.RemoveAll(Object);
}
} // namespace

ALocationBase::ALocationBase()
{
    PrimaryActorTick.bCanEverTick = true;
    // Ticking starts switched off and is turned on for one pass when work is waiting.
    PrimaryActorTick.bStartWithTickEnabled = false;
    LocationMesh = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("LocationMesh"));
    LocationMesh->SetupAttachment(NodeParent);
    // The camera hangs on this pivot with a fixed offset, so turning the pivot swings the camera
    // around the location.
    CameraRotator = CreateDefaultSubobject<USceneComponent>(TEXT("CameraRotator"));
    CameraRotator->SetupAttachment(NodeParent);
    CameraRotator->SetRelativeRotation(FRotator(0.f, 90.f, 0.f));
    NewLocationCamera = CreateDefaultSubobject<UCameraComponent>(TEXT("NewLocationCamera"));
    NewLocationCamera->SetupAttachment(CameraRotator);
    NewLocationCamera->SetRelativeLocation(FVector(-540.f, 0.f, 570.f));
    NewLocationCamera->SetRelativeRotation(FRotator(-50.f, 0.f, 0.f));
}

void ALocationBase::GetLoadedResources(TArray<UResourceData*>& OutResources) const
{
    UTessaron_AssetManager::GetAllLoadedResources(OutResources);
}

void ALocationBase::Initialize(AMapManager* InMapManager)
{
    // Set for the whole set-up, so that a tick cannot refresh the city grid from half-built data.
    // It is cleared near the end of this method.
    RequestDeferredWork(ELocationFlags::Busy);
    Super::Initialize(InMapManager);
    InitializeModifiers();
    if (ATessaron_GameState* State = Tessaron_GameState.Get())
    {
        // The unique form keeps a second Initialize from binding the day twice, which would run
        // the daily step twice.
        State->OnDayChanged.AddUniqueDynamic(this, &ALocationBase::OnDayChanged);
    }

    Buildings.Empty();
    GetComponents(Buildings);
    // A castle that is still live is kept. Otherwise the components are searched, and with several
    // castles the last one found wins.
    if (!IsLiveComponent(Castle.Get()))
    {
        Castle = nullptr;
        for (UProfessionData* Building : Buildings)
        {
            if (UCastleData* CastleData = Cast<UCastleData>(Building))
            {
                Castle = CastleData;
            }
        }
    }
    // Higher priority comes first, and equal priorities keep their component order. Methods that
    // take the first suitable building, such as BuildResourceToBuilding and
    // FindBuildingWithSpaceForPopulation, depend on this order.
    std::stable_sort(Buildings.begin(), Buildings.end(), [](const UProfessionData* A, const UProfessionData* B) {
        return A->ResourceProductionPriority > B->ResourceProductionPriority;
    });

    HasInitializedCityGrid = false;
    UnloadCityGrid();

    TArray<UResourceData*> Loaded;
    GetLoadedResources(Loaded);
    // The stocks have to exist before the next call, which looks through Resources for goods with
    // a fixed price.
    RebuildResourceStocks(Loaded);
    BuildResourceToBuilding();

    for (int32 Index = Buildings.Num() - 1; Index >= 0; --Index)
    {
        Buildings[Index]->Initialize(Tessaron_GameState.Get());
    }
    RecalculateLocationHappiness();

    // Buildings that already stand at the start unlock other professions here. The class must
    // match exactly, so a subclass of the named profession is not unlocked.
    for (UProfessionData* Building : Buildings)
    {
        for (const int32 Built : Building->BuiltBuildings)
        {
            const FBuildingSettings* Row = Building->GetSettings(Built);
            for (const TSoftClassPtr<UProfessionData>& Unlock : Row ? Row->UnlockProfessions : TArray<TSoftClassPtr<UProfessionData>>())
            {
                const UClass* Class = Unlock.LoadSynchronous();
                for (UProfessionData* Other : Buildings)
                {
                    if (Class && Other->GetClass() == Class)
                    {
                        Other->SetHasBeenUnlocked(true);
                    }
                }
            }
        }
    }
    // Runs after the unlocks, so that what they have just opened is marked as well.
    for (UProfessionData* Building : Buildings)
    {
        Building->MarkAllBuildingsAsSeen();
    }

    // A cached grid of another class becomes null here, and the widget is then created without
    // one.
    ACastrelCityGrid* Grid = Cast<ACastrelCityGrid>(CachedCityGrid.Get());
    CachedCityGrid = Grid;
    LocationWidget = ULocationWidget::CreateLocationWidget(LocationWidgetClass, this, WidgetOffset, Grid);
    SetupLocationEffects();
    LocationFlags &= ~ELocationFlags::Busy;
    // Ticking is switched on again so that work requested during set-up gets its pass now that
    // Busy is cleared.
    SetActorTickEnabled(true);
    OnUpdateEffects();
}

void ALocationBase::SetupLocationEffects()
{
    for (const TSoftObjectPtr<ALocationEffect>& Entry : LocationEffects)
    {
        ALocationEffect* Effect = Entry.LoadSynchronous();
        if (!IsLive(Effect))
        {
            // An empty reference is reported on screen but does not stop the set-up; the remaining
            // effects are still prepared.
            UBasicSettings_Utils::ShowPopUp(FText::FromString(FString::Printf("%s have empty reference in Location Effects array", *GetTitle().ToString())));
            continue;
        }
        TArray<UNiagaraComponent*> Components;
        Effect->GetComponents(Components);
        // Emptied first so that a repeated set-up does not list the same components twice.
        // Automatic activation is turned off below, which leaves starting the effects to explicit
        // calls.
        Effect->Effects.Empty();
        for (UNiagaraComponent* Component : Components)
        {
            Component->bAutoActivate = false;
            Effect->Effects.Add(Component);
        }
    }
    LocationEffectComponents.Empty();
    TArray<ULocationEffectComponent*> Own;
    GetComponents(Own);
    for (ULocationEffectComponent* Component : Own)
    {
        LocationEffectComponents.Add(Component);
    }
}

void ALocationBase::OnRestored()
{
    Super::OnRestored();
    RequestDeferredWork(ELocationFlags::UpdateWidget);
    if (LocationWidget)
    {
        LocationWidget->OnFamilyChanged();
    }
    InitializeModifiers();
}

// Runs at start-up and after a restore, the moments at which a stored modifier may name a resource
// that can no longer be loaded.
void ALocationBase::InitializeModifiers()
{
    if (const int32 Dropped = Modifiers.Initialize(); Dropped > 0)
    {
        ReportContentError(FString::Printf("FixModifiers Error! %s dropped %d resource modifiers whose resource no longer loads",
                                           *GetName(), Dropped));
    }
}

// The stored reference is preferred, and the world is asked when it is empty. The result can still
// be null, so callers have to check it.
UTessaron_GameInstance* ALocationBase::GetOwningGameInstance() const
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance && GetWorld())
    {
        Instance = GetWorld()->GetGameInstance<UTessaron_GameInstance>();
    }
    return Instance;
}

// Without a game instance the message goes to the log, so it is not lost.
void ALocationBase::ReportContentError(const FString& Message) const
{
    if (UTessaron_GameInstance* Instance = GetOwningGameInstance())
    {
        Instance->ReportContentError(Message);
        return;
    }
    UE_LOG(LogTessaron, Error, "%s", *Message);
}

void ALocationBase::UnbindCharacterEvents(UObject* Object)
{
    Super::UnbindCharacterEvents(Object);
    ValuesChanged.RemoveAll(Object);
    ValuesChanged.RemoveDeadBindings();
}

// The cached resource figures are dropped just for armies that were really added, because other
// caravan types are not treated as changing them.
bool ALocationBase::AddCaravan(UCaravanBase* Caravan)
{
    const bool Added = Super::AddCaravan(Caravan);
    if (Added && Caravan->CaravanType == ECaravanType::Army)
    {
        InvalidateResourceCaches();
    }
    return Added;
}

bool ALocationBase::RemoveCaravan(UCaravanBase* Caravan)
{
    const bool Removed = Super::RemoveCaravan(Caravan);
    if (Removed && IsValid(Caravan) && Caravan->CaravanType == ECaravanType::Army)
    {
        InvalidateResourceCaches();
    }
    return Removed;
}

// Reached from both EndPlay and Destroyed, so it must bear being run twice: the second time the
// widget is null and Buildings is empty. The buildings are unbound before the list is cleared,
// since afterwards they could no longer be found through it.
void ALocationBase::TeardownLocation()
{
    if (IsValid(LocationWidget))
    {
        LocationWidget->RemoveFromParent();
    }
    LocationWidget = nullptr;
    if (ATessaron_GameState* State = Tessaron_GameState.Get())
    {
        for (int32 Index = Buildings.Num() - 1; Index >= 0; --Index)
        {
            if (IsValid(Buildings[Index]))
            {
                UnbindFromGameState(*State, Buildings[Index]);
            }
        }
        UnbindFromGameState(*State, this);
    }
    Buildings.Empty();
}

void ALocationBase::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    TeardownLocation();
    Super::EndPlay(EndPlayReason);
}

void ALocationBase::Destroyed()
{
    TeardownLocation();
    Super::Destroyed();
}

// Requests add up: several in one frame merge into the same bits and cost a single tick. Setting a
// bit without enabling the tick would leave the work waiting.
void ALocationBase::RequestDeferredWork(uint8 Flags)
{
    LocationFlags |= Flags;
    SetActorTickEnabled(true);
}

void ALocationBase::UpdateWidget()
{
    RequestDeferredWork(ELocationFlags::UpdateWidget);
}

// Changes in a location that is neither active nor the player's are not announced, which saves the
// work in Tick. A valid controller is needed in both cases.
void ALocationBase::OnValuesChanged()
{
    if ((IsActive || IsOwnedByPlayer()) && StrategyController.IsValid())
    {
        RequestDeferredWork(ELocationFlags::ValuesChanged);
    }
}

void ALocationBase::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    const uint8 Flags = LocationFlags;
    constexpr uint8 GridBits = ELocationFlags::RefreshGrid | ELocationFlags::RefreshGridBuildings;
    // Collects the bits that must outlive this pass; the others count as done. With Busy,
    // UpdateWidget and RefreshGrid set, the widget is updated while Busy and RefreshGrid stay.
    uint8 Kept = 0;
    if ((Flags & ELocationFlags::UpdateWidget) && LocationWidget)
    {
        LocationWidget->Update();
    }
    if (Flags & ELocationFlags::Busy)
    {
        Kept = (Flags & GridBits) | ELocationFlags::Busy;
    }
    else if (Flags & GridBits)
    {
        ACastrelCityGrid* Grid = GetCityGrid();
        if (IsLive(Grid) && IsLoadedIn)
        {
            RefreshCityGrid((Flags & ELocationFlags::RefreshGridBuildings) != 0);
        }
        else if (IsLive(Grid))
        {
            // The grid exists but is not loaded in yet, so the request is kept for a later tick.
            // Without a live grid it is dropped.
            Kept = Flags & GridBits;
        }
    }
    if (Flags & ELocationFlags::ValuesChanged)
    {
        if (IsOwnedByPlayer())
        {
            // The caches are dropped before the state widget, the happiness and the listeners of
            // ValuesChanged, so that they do not read old figures.
            InvalidateResourceCaches();
            if (auto* Controller = Cast<AStrategyPlayerController>(StrategyController.Get()))
            {
                Controller->UpdateStateWidget();
            }
        }
        RecalculateLocationHappiness();
        ValuesChanged.Broadcast();
        if (HasActorBegunPlay())
        {
            OnUpdateEffects();
        }
    }
    LocationFlags = Kept;
    // Switched off even if bits were kept. They wait until some other call enables the tick again,
    // which avoids ticking idly each frame.
    SetActorTickEnabled(false);
}

void ALocationBase::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    // Yesterday's figures are dropped first, so that the steps below calculate from the new day.
    InvalidateResourceCaches();
    UpdateResourceCheats();
    if (Modifiers.UpdateModifiers())
    {
        OnValuesChanged();
    }
    // The earlier state of Busy is remembered and put back below. If the day changes while
    // Initialize is still running, its protection is not lifted too early.
    const uint8 WasBusy = LocationFlags & ELocationFlags::Busy;
    RequestDeferredWork(ELocationFlags::Busy);
    ChangeRelationInLocation();
    UpdateSieges();
    RunProfessionDay();
    // Comes after the day step of the whole list, so a building is updated with the results of the
    // others already in place.
    UpdateAllBuildings();
    LocationFlags = (LocationFlags & ~ELocationFlags::Busy) | WasBusy;
    SetActorTickEnabled(true);
}

void ALocationBase::RunProfessionDay()
{
    const bool Player = IsOwnedByPlayer();
    for (int32 Index = Buildings.Num() - 1; Index >= 0; --Index)
    {
        UProfessionData* Building = Buildings[Index];
        if (!IsLiveComponent(Building))
        {
            continue;
        }
        // In a location that is not the player's, a character is released from a building where
        // nobody works. The player's own assignments are left alone.
        if (!Player && Building->Population == 0 && Building->Character.IsValid())
        {
            Building->RemoveCharacter();
        }
        Building->DayStep(this);
    }
}

void ALocationBase::UpdateAllBuildings()
{
    for (UProfessionData* Building : Buildings)
    {
        if (IsLiveComponent(Building))
        {
            Building->UpdateBuilding();
        }
    }
}

FText ALocationBase::GetTitle_Implementation() const
{
    return Title.Text;
}

void ALocationBase::SetTitle(FText NewTitle)
{
    Title.Text = NewTitle;
    OnValuesChanged();
}

UFamilyBase* ALocationBase::GetFamilyBase() const
{
    return OwnerFamilyBase.Get();
}

UCastleData* ALocationBase::GetCastle() const
{
    UCastleData* Found = Castle.Get();
    return IsLiveComponent(Found) ? Found : nullptr;
}

// Maps a resource to the first live building in priority order that can produce it; later
// producers do not replace that entry. Fixed-price resources that no building makes fall to the
// castle, if there is one.
void ALocationBase::BuildResourceToBuilding()
{
    ResourceToBuilding.Empty();
    for (UProfessionData* Building : Buildings)
    {
        if (!IsLiveComponent(Building))
        {
            continue;
        }
        for (int32 Index = 0; Index < Building->Buildings.Num(); ++Index)
        {
            TArray<FResourceValue> Products;
            Building->GetProductionResources(Index, Products);
            for (const FResourceValue& Product : Products)
            {
                if (Product.Resource && !ResourceToBuilding.Contains(Product.Resource))
                {
                    ResourceToBuilding.Add(Product.Resource, Building);
                }
            }
        }
    }
    if (UCastleData* CastleData = GetCastle())
    {
        for (const FResourceValue& Entry : Resources)
        {
            if (Entry.Resource && Entry.Resource->UseFixedPrice && !ResourceToBuilding.Contains(Entry.Resource))
            {
                ResourceToBuilding.Add(Entry.Resource, CastleData);
            }
        }
    }
}

// The three switches narrow the result together: a building must pass each one that is set. The
// return value tells whether any building is left.
bool ALocationBase::GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation)
{
    OutBuildings.Reset();
    for (UProfessionData* Building : Buildings)
    {
        if (!IsLiveComponent(Building) || (OnlyUnlocked && !Building->HasBeenUnlocked) || (OnlyBuilt && !Building->HasBeenBuilt()) ||
            (OnlyWithPopulation && Building->Population <= 0))
        {
            continue;
        }
        OutBuildings.Add(Building);
    }
    return !OutBuildings.IsEmpty();
}

bool ALocationBase::IsAbleToProduce(UResourceData* InResource) const
{
    // The answer is worked out once per resource and then taken from the map, so production
    // choices that open up later do not change it.
    if (const bool* Known = CachedIsAbleToProduce.Find(InResource))
    {
        return *Known;
    }
    bool Able = false;
    for (const UProfessionData* Building : Buildings)
    {
        // Able is part of the loop condition, so the search within a building ends at the first
        // production that can be selected and yields the resource.
        for (int32 Index = 0; !Able && IsLiveComponent(Building) && Index < Building->Buildings.Num(); ++Index)
        {
            TArray<FResourceValue> Products;
            Able = Building->CanSelectProduction(Index) && Building->GetProductionResources(Index, Products) &&
                   UResourceData::DoesContainResource(Products, InResource);
        }
    }
    // A memo of the answer, kept while the location exists.
    const_cast<ALocationBase*>(this)->CachedIsAbleToProduce.Add(InResource, Able);
    return Able;
}

bool ALocationBase::FindBuildingWithID(FName ID, UProfessionData*& Profession, int32& BuildingIndex)
{
    for (UProfessionData* Building : Buildings)
    {
        if (IsLiveComponent(Building) && Building->FindBuildingWithID(ID, Profession, BuildingIndex))
        {
            return true;
        }
    }
    // On failure the index is -1, while this method itself leaves Profession as the caller passed
    // it. Callers should go by the return value.
    BuildingIndex = -1;
    return false;
}

// Returns how many people found a place, which can be fewer than asked for.
int32 ALocationBase::FindBuildingWithSpaceForPopulation(int32 InPopulation)
{
    if (InPopulation <= 0)
    {
        return 0;
    }
    for (UProfessionData* Building : Buildings)
    {
        // A negative maximum means unlimited room. Such a building takes the whole group, whatever
        // its place in the list, and the limited ones are not tried.
        if (IsLiveComponent(Building) && Building->IsWorking() && Building->GetMaxPopulation() < 0 && Building->HasBeenUnlocked)
        {
            Building->SetPopulation(Building->Population + InPopulation, false, true);
            return InPopulation;
        }
    }
    int32 Remaining = InPopulation;
    for (UProfessionData* Building : Buildings)
    {
        if (Remaining > 0 && IsLiveComponent(Building) && Building->HasBeenUnlocked && Building->IsWorking())
        {
            // The return value of SetPopulation is taken as the number of people placed. For 10
            // people, a building that takes 4 leaves 6 for the next.
            Remaining -= Building->SetPopulation(Building->Population + Remaining, false, true);
        }
    }
    return InPopulation - Remaining;
}

// Searches the map backwards, from building to resource. A building entered for several resources
// yields the first one met, so the answer is not a full list of its products.
UResourceData* ALocationBase::GetResourceForProfession(UProfessionData* InProfession) const
{
    for (const auto& [Resource, Profession] : ResourceToBuilding)
    {
        if (Profession.Get() == InProfession)
        {
            return Resource;
        }
    }
    return nullptr;
}

void ALocationBase::OnUnderSiegeChanged_Implementation()
{
}

// --- Subclasses ----------------------------------------------------------------------------

void APopulationCenter::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // The owner is cleared before the base class runs, so the teardown in there already sees a
    // location without a family.
    OwnerFamilyBase = nullptr;
    Super::EndPlay(EndPlayReason);
}

void APopulationCenter::Destroyed()
{
    OwnerFamilyBase = nullptr;
    Super::Destroyed();
}

void AProductionLocation::Initialize(AMapManager* InMapManager)
{
    CachedCityGrid = nullptr;
    // The family is taken over from the owning fiefdom before the base set-up, so that ownership
    // checks made during it get the right answer. Without a live fiefdom the present owner stays.
    if (AFiefdom* Fiefdom = OwnerFiefdom.Get(); IsLive(Fiefdom))
    {
        OwnerFamilyBase = Fiefdom->OwnerFamilyBase;
    }
    Super::Initialize(InMapManager);
}

// Unlike the base version this does not ask whether the location is active or the player's; a
// valid controller is enough.
void AProductionLocation::OnValuesChanged()
{
    if (StrategyController.IsValid())
    {
        RequestDeferredWork(ELocationFlags::ValuesChanged);
    }
}

void AKingNode::Initialize(AMapManager* InMapManager)
{
    Super::Initialize(InMapManager);
    AStrategyPlayerController* Controller = InMapManager ? InMapManager->PlayerController.Get() : nullptr;
    // The family is created after the base set-up, which therefore runs before this owner is
    // assigned. Without a game instance or a player controller the owner is left unchanged.
    if (UTessaron_GameInstance* Instance = GameInstance.Get(); Instance && Controller)
    {
        OwnerFamilyBase = Instance->CreateFamilyOfType(Controller, EFamilyType::Emperor);
    }
}

void AKingNode::OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour)
{
    Super::OnDayChanged(NewYear, NewMonth, NewDay, NewHour);
    // The stocks are rebuilt if the list is empty, so that the node has an entry for incoming
    // goods.
    if (Resources.IsEmpty())
    {
        TArray<UResourceData*> Loaded;
        GetLoadedResources(Loaded);
        RebuildResourceStocks(Loaded);
    }
    // The values are cleared at the end of the day step, so the king's node does not pile up what
    // it receives; the entries themselves remain.
    for (FResourceValue& Entry : Resources)
    {
        Entry.Value = 0;
    }
}
