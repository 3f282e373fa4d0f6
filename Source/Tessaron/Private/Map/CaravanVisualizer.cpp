/*
 * Shows a caravan on the map as an actor with a mesh and a screen widget.
 * UCaravanBase::UpdateVisualizer drives it: it gets an actor from the map manager, refreshes the
 * widget and moves the actor along the spline to the next node, or releases the actor once the
 * caravan need not be shown. A released actor goes back to the map's storage with its widget still
 * attached to it, so Initialize has to reset what belongs to the former caravan. The tick serves
 * as a one-shot request: callers turn it on, and Tick updates the widget once and turns it off.
 */
#include "Map/CaravanVisualizer.h"

#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "SplineComponent.h"
#include "StaticMeshComponent.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/CaravanWidget.h"

namespace
{
// Get does not load anything, so a node that is not in memory gives null, just like one that is
// being destroyed.
ANodeBase* Resolve(const TSoftObjectPtr<ANodeBase>& Node)
{
    ANodeBase* Resolved = Node.Get();
    return IsValid(Resolved) ? Resolved : nullptr;
}

constexpr float WaterLengthUndo = 2.857143f;

// The family's widget class for an army or another caravan, loaded into its cache on first use.
UClass* CaravanWidgetClassOf(UFamilyBase* Family, bool Army)
{
    if (!IsValid(Family))
    {
        return nullptr;
    }
    // A reference into the family, so the assignment below fills the family's own cache. A failed
    // load stores null there, and the next call tries again.
    TSubclassOf<UCaravanWidget>& Cached = Army ? Family->LoadedArmyCaravanWidget : Family->LoadedCaravanWidget;
    if (!Cached || !Cached->IsChildOf(UCaravanWidget::StaticClass()))
    {
        const UFamilyData* Data = Family->FamilyData;
        const TSoftClassPtr<UCaravanWidget>* Wanted = Data ? (Army ? &Data->ArmyCaravanWidgetClass : &Data->CaravanWidgetClass) : nullptr;
        UClass* Loaded = Wanted && !Wanted->IsNull() ? Wanted->LoadSynchronous() : nullptr;
        Cached = Loaded && Loaded->IsChildOf(UCaravanWidget::StaticClass()) ? Loaded : nullptr;
    }
    return Cached.Get();
}
} // namespace

ACaravanVisualizer::ACaravanVisualizer()
{
    CaravanParent = CreateDefaultSubobject<UStaticMeshComponent>(TEXT("CaravanParent"));
    CaravanParent->SetMobility(EComponentMobility::Movable);
    CaravanParent->SetCollisionProfileName(FName("NoCollision"));
    RootComponent = CaravanParent;
    // Without this flag the later SetActorTickEnabled calls would have no effect.
    PrimaryActorTick.bCanEverTick = true;
}

void ACaravanVisualizer::SetVisibility(bool Visible)
{
    if (!CaravanParent)
    {
        return;
    }
    CaravanParent->SetVisibility(Visible, true);
    SetParticlesVisible(Visible);
    SetActorTickEnabled(true);
}

void ACaravanVisualizer::Initialize(UCaravanBase* InCaravan, AMapManager* InMapManager, float Scale)
{
    Caravan = InCaravan;
    MapManager = InMapManager;
    PlayerController = InMapManager ? InMapManager->PlayerController.Get() : nullptr;
    if (InCaravan)
    {
        UpdateMesh();
    }
    // A reused actor may still have the flag set from its former caravan, and UpdateCaravanWidget
    // would then return before fitting the widget to the new one.
    DidCreateWidget = false;
    UpdateCaravanWidget();
    // Comes after the widget step, because SetWidgetScale acts on the widget held at that moment.
    SetWidgetScale(Scale);
    SetActorTickEnabled(true);
}

void ACaravanVisualizer::UpdateCaravanWidget()
{
    UCaravanBase* Shown = Caravan.Get();
    if (!IsValid(Shown) || Shown->CaravanType == ECaravanType::Profession)
    {
        DropCaravanWidget(false);
        DidCreateWidget = false;
        return;
    }
    // A caravan the player cannot see leaves the flag unset, so the widget is made by the first
    // call after it becomes visible.
    if (DidCreateWidget || !Shown->VisibleToPlayer)
    {
        return;
    }
    UClass* Class = CaravanWidgetClassOf(Shown->Family.Get(), Shown->CaravanType == ECaravanType::Army);
    // A widget kept through storage is reused when its class matches exactly. Release took it off
    // its parent, so it must be added to the host again and pointed at this actor.
    if (IsValid(CaravanWidget) && CaravanWidget->GetClass() == Class)
    {
        if (AStrategyPlayerController* Controller = PlayerController.Get())
        {
            Controller->AddToMapHostWidget(CaravanWidget, UCaravanWidget::GetCaravanZOrder(*Shown));
        }
        CaravanWidget->SetCaravanVisualizer(this, FVector::ZeroVector);
        DidCreateWidget = true;
        return;
    }
    DropCaravanWidget(false);
    CaravanWidget = UCaravanWidget::CreateCaravanWidget(Class, this, FVector::ZeroVector);
    // Set whatever the creation returned, so the repeated calls from UpdateVisualizer do not try
    // again until the flag is cleared.
    DidCreateWidget = true;
}

void ACaravanVisualizer::SetWidgetScale(float Scale)
{
    if (CaravanWidget)
    {
        // A fresh transform replaces the old one whole, so an earlier translation, shear or angle
        // returns to its default.
        FWidgetTransform Transform;
        Transform.Scale = FVector2D(Scale, Scale);
        CaravanWidget->SetRenderTransform(Transform);
    }
}

// Forgets the widget in every case, but pools it only if asked to and the controller still exists.
// Since the pointer ends up null, a repeated call does nothing.
void ACaravanVisualizer::DropCaravanWidget(bool ToPool)
{
    UCaravanWidget* Widget = CaravanWidget;
    if (!IsValid(Widget))
    {
        CaravanWidget = nullptr;
        return;
    }
    Widget->RemoveFromParent();
    if (AStrategyPlayerController* Controller = PlayerController.Get(); ToPool && Controller)
    {
        Controller->AddWidgetToPool(Widget);
    }
    CaravanWidget = nullptr;
}

void ACaravanVisualizer::UpdateMesh()
{
    const UCaravanBase* Shown = Caravan.Get();
    if (!Shown || !CaravanParent)
    {
        return;
    }
    const TSoftObjectPtr<UStaticMesh>* Mesh = nullptr;
    // Water takes precedence over the caravan type, but without a water mesh the type's own mesh
    // is used.
    if (Shown->IsInWater && !WaterCaravanMesh.IsNull())
    {
        Mesh = &WaterCaravanMesh;
    }
    else
    {
        switch (Shown->CaravanType)
        {
        case ECaravanType::Army: Mesh = &ArmyCaravanMesh; break;
        case ECaravanType::Delegation: Mesh = &DelegationCaravanMesh; break;
        case ECaravanType::Character: Mesh = &CharacterCaravanMesh; break;
        case ECaravanType::Resource: Mesh = &ResourcesCaravanMesh; break;
        case ECaravanType::Profession: Mesh = &ProfessionCaravanMesh; break;
        // A tax caravan keeps whatever its (possibly reused) actor shows.
        case ECaravanType::None:
        case ECaravanType::Taxes: break;
        }
    }
    // A null pointer here means no choice and leaves the mesh alone. A chosen but unset mesh
    // clears the component, so a reused actor does not go on showing the former one.
    if (Mesh)
    {
        CaravanParent->SetStaticMesh(Mesh->IsNull() ? nullptr : UTessaron_AssetManager::GetStaticMesh(*Mesh, true));
    }
}

// Unlike UpdateMesh, an unset or unloadable mesh leaves the current one in place.
void ACaravanVisualizer::SetFakeMesh(bool InWater)
{
    const TSoftObjectPtr<UStaticMesh>& Mesh = InWater ? WaterCaravanMesh : ProfessionCaravanMesh;
    if (UStaticMesh* Loaded = Mesh.IsNull() ? nullptr : UTessaron_AssetManager::GetStaticMesh(Mesh, true); Loaded && CaravanParent)
    {
        CaravanParent->SetStaticMesh(Loaded);
    }
}

// Storage needs a live map manager; without one the actor is destroyed even when ToStorage is
// true.
void ACaravanVisualizer::Release(bool ToStorage)
{
    if (IsValid(CaravanWidget))
    {
        CaravanWidget->RemoveFromParent();
    }
    AMapManager* Map = MapManager.Get();
    if (Map)
    {
        Map->RemoveVisualizer(this);
    }
    // A stored visualizer keeps its widget for the next caravan.
    if (ToStorage && Map)
    {
        Map->StoreVisualizer(this);
        // Cleared so that a later EndPlay of the stored actor does not call RemoveVisualizer on
        // the map again.
        MapManager = nullptr;
        return;
    }
    // The widget and the map pointer are let go before Destroy, so the EndPlay and Destroyed
    // handlers it triggers find nothing left to do.
    DropCaravanWidget(true);
    MapManager = nullptr;
    Destroy();
}

void ACaravanVisualizer::SetFakeCurrentNode(ANodeBase* Node)
{
    Fake_CurrentNode = Node;
    Fake_CurrentDistance = 0.f;
    // The path holds the nodes still ahead: with A, B, C and current node A, it becomes B, C. A
    // node that is not first leaves the path unchanged.
    if (!Fake_Path.IsEmpty() && Fake_Path[0].Get() == Node)
    {
        Fake_Path.RemoveAt(0);
    }
}

void ACaravanVisualizer::Tick(float DeltaSeconds)
{
    Super::Tick(DeltaSeconds);
    if (IsValid(CaravanWidget))
    {
        CaravanWidget->Update();
    }
    // One refresh per request.
    SetActorTickEnabled(false);
}

void ACaravanVisualizer::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    Super::EndPlay(EndPlayReason);
    if (AMapManager* Map = MapManager.Get())
    {
        Map->RemoveVisualizer(this);
    }
    DropCaravanWidget(true);
    MapManager = nullptr;
}

// Super::Destroyed already runs EndPlay on an actor that has begun play; the same steps here cover
// one that has not.
void ACaravanVisualizer::Destroyed()
{
    Super::Destroyed();
    if (AMapManager* Map = MapManager.Get())
    {
        Map->RemoveVisualizer(this);
    }
    DropCaravanWidget(true);
    MapManager = nullptr;
}

// Places the actor Distance along the link From-To; false without a spline.
bool AMapManager::PlaceOnLink(AActor* Actor, ANodeBase* From, ANodeBase* To, float Distance)
{
    bool OwnsSpline = false;
    USplineComponent* Spline = From && To ? From->GetLinkTo(To, OwnsSpline) : nullptr;
    if (!Spline)
    {
        return false;
    }
    const int32 LinkIndex = From->FindLinkIndex(To);
    // On water 350 units travelled count as about 1000 along the spline, so a spline 1000 long is
    // finished after 350.
    if (LinkIndex != INDEX_NONE && From->Links[LinkIndex].IsWater)
    {
        Distance *= WaterLengthUndo;
    }
    const float Length = Spline->GetSplineLength();
    const float Time = Length > 0.f ? Distance / Length : 0.f;
    // A spline not owned by From runs the other way, so the time is mirrored: 250 of 1000 units
    // gives 0.25 on an owned spline and 0.75 on the other. A spline of zero length falls back to
    // the position of From.
    const FVector Location = Length > 0.f ? Spline->GetLocationAtTime(OwnsSpline ? Time : 1.f - Time, ESplineCoordinateSpace::World)
                                          : From->GetActorLocation();
    const FVector Current = Actor->GetRootComponent() ? Actor->GetActorLocation() : FVector::ZeroVector;
    const FVector Direction = Location - Current;
    // Taking off 90 degrees points the actor's local Y axis along the movement: moving along world
    // Y gives a yaw of 0. Direction was measured from the old location, before the actor moves.
    Actor->SetActorRotation(FRotator(0.f, FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)) - 90.f, 0.f));
    Actor->SetActorLocation(Location);
    return true;
}

void UCaravanBase::UpdateVisualizer()
{
    if (!GameInstance.IsValid())
    {
        return;
    }
    // An army stays on the map while it stands still; other caravans need a path. Both must still
    // be listed in the game instance.
    if ((!Path.IsEmpty() || CaravanType == ECaravanType::Army) && GameInstance->Caravans.Contains(this))
    {
        ANodeBase* Node = Resolve(CurrentNode);
        AMapManager* Map = Node ? Node->MapManager.Get() : nullptr;
        if (!Map)
        {
            return;
        }
        ACaravanVisualizer* Shown = Visualizer.Get();
        if (!IsValid(Shown))
        {
            Shown = Map->GetVisualizerFor(this);
            Visualizer = Shown;
            if (!Shown)
            {
                return;
            }
        }
        Shown->SetActorHiddenInGame(!VisibleToPlayer);
        Shown->UpdateCaravanWidget();
        if (Path.IsEmpty())
        {
            // With an army the actor stands beside the node: a node at (1000, 2000, 0) puts it at
            // (1500, 2500, 0).
            Shown->SetActorLocation(Node->GetActorLocation() + (HasArmy() ? FVector(500.f, 500.f, 0.f) : FVector::ZeroVector));
            Shown->SetActorTickEnabled(true);
            return;
        }
        // Without a spline to the next node the actor keeps its place and rotation.
        AMapManager::PlaceOnLink(Shown, Node, Resolve(Path[0]), DistanceTravelled);
        Shown->SetActorTickEnabled(true);
        return;
    }
    if (ACaravanVisualizer* Shown = Visualizer.Get())
    {
        Shown->Release(true);
    }
    Visualizer = nullptr;
}
