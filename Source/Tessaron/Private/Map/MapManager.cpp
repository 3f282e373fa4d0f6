/*
 * Sets up the strategy map and keeps weak lists of its provinces, nodes and locations. Initialize
 * runs in a fixed order: it finds the controller, game instance and game state, binds to their
 * events, gathers and registers the actors in the world, applies a save if there is one, and then
 * builds the feudal hierarchy. Starting relations between families are made only when no save is
 * being loaded. The rest are helpers for random picks and travel time, and the clean-up of caravan
 * visualizers when the manager goes away.
 */
#include "Map/MapManager.h"

#include "Characters/CharacterBase.h"
#include "EENM_EventManager.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanVisualizer.h"
#include "Map/NodeBase.h"
#include "Map/Province.h"
#include "ProceduralMeshComponent.h"
#include "SceneComponent.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "World.h"


namespace
{
bool IsLive(const AActor* Actor)
{
    return IsValid(Actor) && !Actor->IsPendingKillPending();
}
} // namespace

AMapManager::AMapManager()
{
    MapManagerParent = CreateDefaultSubobject<USceneComponent>(TEXT("MapManagerParent"));
    SetRootComponent(MapManagerParent);
    ProceduralMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ProceduralMesh"));
    ProceduralMesh->SetupAttachment(MapManagerParent);
    ArrowProceduralMesh = CreateDefaultSubobject<UProceduralMeshComponent>(TEXT("ArrowProceduralMesh"));
    ArrowProceduralMesh->SetupAttachment(MapManagerParent);
}

// Prefers a live manager already in the world and spawns one only if none fits. With no class
// given it takes the first it finds and never spawns.
AMapManager* AMapManager::FindMapManager(UObject* WorldContextObject, const TSoftClassPtr<AMapManager>& Class)
{
    UWorld* World = WorldContextObject ? WorldContextObject->GetWorld() : nullptr;
    if (!World)
    {
        return nullptr;
    }
    UClass* ManagerClass = Class.IsNull() ? nullptr : Class.LoadSynchronous();
    for (AActor* Actor : World->GetActors())
    {
        AMapManager* Manager = Cast<AMapManager>(Actor);
        if (!IsLive(Manager))
        {
            continue;
        }
        // The class must match exactly; a manager of a derived class is passed over.
        if (Class.IsNull() || Manager->GetClass() == ManagerClass)
        {
            return Manager;
        }
    }
    // A soft class of another kind (content, mods) loads as none.
    if (!ManagerClass)
    {
        return nullptr;
    }
    FActorSpawnParameters Parameters;
    Parameters.SpawnCollisionHandlingOverride = ESpawnActorCollisionHandlingMethod::AlwaysSpawn;
    return World->SpawnActor<AMapManager>(ManagerClass, FTransform::Identity, Parameters);
}

void AMapManager::Initialize(AStrategyPlayerController* Controller)
{
    PlayerController = Controller;
    EventManager = Controller ? Controller->EventManager.Get() : nullptr;
    GameInstance = Controller ? Controller->CastrelGameInstance.Get() : nullptr;
    if (!GameInstance.IsValid())
    {
        GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(this));
    }
    if (AEENM_EventManager* Events = EventManager.Get())
    {
        // AddUniqueDynamic keeps a second Initialize from binding the same handler twice, here and
        // for the game state events below.
        Events->OnActiveEventRemoved.AddUniqueDynamic(this, &AMapManager::CheckUpdateCaravans);
    }
    UWorld* ControllerWorld = Controller ? Controller->GetWorld() : nullptr;
    Tessaron_GameState = ControllerWorld ? Cast<ATessaron_GameState>(ControllerWorld->GetGameState()) : nullptr;
    if (ATessaron_GameState* GameState = Tessaron_GameState.Get())
    {
        GameState->OnHourChanged.AddUniqueDynamic(this, &AMapManager::OnHourChanged);
        GameState->OnTimeChanged.AddUniqueDynamic(this, &AMapManager::OnTimerChanged);
        GameState->OnDayChanged.AddUniqueDynamic(this, &AMapManager::OnDayChanged);
    }

    Modifiers.Initialize();
    GatherMapActors();

    // The save is applied after GatherMapActors, so the nodes are already registered and
    // initialized when it is restored.
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (UTessaron_SaveGame* Save = Instance ? Instance->LoadGame : nullptr)
    {
        FString Error;
        if (!Save->RestoreMapManager(this, Error))
        {
            UTessaron_SaveGame::StopLoad(this, Error);
        }
        Modifiers.Initialize();
    }
    SetupFeudalHierarchy();
    OnInitialize();
}

void AMapManager::GatherMapActors()
{
    UWorld* World = GetWorld();
    CachedProvinces.Empty();
    CachedNodes.Empty();
    CachedLocations.Empty();
    CachedFiefdoms.Empty();
    CachedHiddenLocations.Empty();
    if (!World)
    {
        return;
    }
    TArray<ANodeBase*> Nodes;
    for (AActor* Actor : World->GetActors())
    {
        // Farm fields are kept out of the province list.
        if (AProvince* Province = Cast<AProvince>(Actor); IsLive(Province) && !Province->IsA(AFarmField::StaticClass()))
        {
            CachedProvinces.Add(Province);
        }
        if (ANodeBase* Node = Cast<ANodeBase>(Actor); IsLive(Node))
        {
            Nodes.Add(Node);
        }
    }
    // Owned places first, then the population centres nobody owns.
    TSet<ANodeBase*> Registered;
    for (ANodeBase* Node : Nodes)
    {
        const APopulationCenter* Center = Cast<APopulationCenter>(Node);
        if (!Center || Center->OwnerFamily)
        {
            Registered.Add(Node);
            RegisterNode(Node);
        }
    }
    for (ANodeBase* Node : Nodes)
    {
        // Checked for life again, because initializing the nodes of the first pass runs their own
        // code and could have ended one of these.
        if (!Registered.Contains(Node) && IsLive(Node))
        {
            RegisterNode(Node);
        }
    }
    // Link lengths are only known once every node has started, so nothing found before then
    // (content's start-up hooks) may stay cached.
    for (const TWeakObjectPtr<ANodeBase>& Node : CachedNodes)
    {
        if (ANodeBase* Live = Node.Get())
        {
            Live->ClearCachedPaths();
        }
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Runs after all nodes are registered, because a relation needs the head of the owning family
    // on both sides.
    if (Instance && !Instance->LoadGame)
    {
        for (const TWeakObjectPtr<AFiefdom>& Fiefdom : CachedFiefdoms)
        {
            if (AFiefdom* Live = Fiefdom.Get(); IsLive(Live))
            {
                CreateStartingRelations(Live);
            }
        }
    }
}

void AMapManager::RegisterNode(ANodeBase* Node)
{
    // Listed before its Initialize runs, so code called from there already finds the node in
    // CachedNodes.
    CachedNodes.Add(Node);
    Node->Initialize(this);
    // The casts are independent, so one node can enter several lists. With more than one king node
    // the last registered is kept.
    if (AKingNode* King = Cast<AKingNode>(Node))
    {
        CachedKingNode = King;
    }
    if (AFiefdom* Fiefdom = Cast<AFiefdom>(Node))
    {
        CachedFiefdoms.Add(Fiefdom);
    }
    if (AHiddenLocation* Hidden = Cast<AHiddenLocation>(Node))
    {
        CachedHiddenLocations.Add(Hidden);
    }
    if (ALocationBase* Location = Cast<ALocationBase>(Node))
    {
        CachedLocations.Add(Location);
    }
}

void AMapManager::CreateStartingRelations(AFiefdom* Fiefdom)
{
    const UFamilyBase* Family = Fiefdom->OwnerFamilyBase.Get();
    UCharacterBase* Head = Family ? Family->HeadOfFamily.Get() : nullptr;
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!IsValid(Head) || !Instance)
    {
        return;
    }
    for (const FStartingRelations& Entry : Fiefdom->StartingRelations)
    {
        if (!Entry.RelationData || Entry.RelationValue == 0)
        {
            continue;
        }
        // Only a fiefdom the map has loaded counts; content may name one of another level.
        const AFiefdom* Other = Entry.OtherFiefdom.Get();
        const UFamilyBase* OtherFamily = IsLive(Other) ? Other->OwnerFamilyBase.Get() : nullptr;
        UCharacterBase* OtherHead = OtherFamily ? OtherFamily->HeadOfFamily.Get() : nullptr;
        // Skips a family paired with itself, as when one family owns both fiefdoms, and a pair
        // that already has a value for this relation, so entries on both sides do not stack up.
        if (!IsValid(OtherHead) || OtherHead == Head || Head->GetRelationValue(OtherHead, Entry.RelationData) != 0)
        {
            continue;
        }
        const int32 Duration = Entry.RelationDuration;
        if (Instance->CreateRelation(Entry.RelationData, {Head, OtherHead}, Duration, Entry.RelationValue, this))
        {
            ++StartingRelationsMade;
        }
    }
}

int32 AMapManager::DrawRandom() const
{
    return FMath::Rand();
}

// Gives 0 for an empty range as well, so the caller must check Count before using the result as an
// index.
int32 AMapManager::RandomIndex(int32 Count) const
{
    if (Count <= 0)
    {
        return 0;
    }
    const float Fraction = static_cast<float>(DrawRandom() & 0x7FFF) * (1.f / 32767.f);
    // The fraction can be exactly 1: with Count 4 a draw of 32767 gives 4, which Min brings back
    // to 3. A draw of 16384 gives 2.
    return FMath::Min(Count - 1, static_cast<int32>(Fraction * Count));
}

// The result is in days: a length of 4800 at speed 100 with 24 hours per day takes 2. It is also 0
// when there is no live game state, the speed is 0 or the division is not finite.
float AMapManager::CalculateTravelDuration(float Length, bool Army)
{
    const ATessaron_GameState* GameState = Tessaron_GameState.Get();
    if (!IsLive(GameState))
    {
        return 0.f;
    }
    const float Per = static_cast<float>(GameState->HoursPerDay) * (Army ? MoveSpeedArmy : MoveSpeedNormal);
    const float Days = Per != 0.f ? Length / Per : 0.f;
    return std::isfinite(Days) ? Days : 0.f;
}

void AMapManager::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    Super::EndPlay(EndPlayReason);
    DestroyFakeVisualizers();
    DestroyStoredVisualizers();
}

// Both end-of-life handlers clean up; the lists are emptied on the first pass, so the second finds
// nothing.
void AMapManager::Destroyed()
{
    Super::Destroyed();
    DestroyFakeVisualizers();
    DestroyStoredVisualizers();
}

void AMapManager::DestroyFakeVisualizers()
{
    for (const TWeakObjectPtr<ACaravanVisualizer>& Visualizer : FakeCaravanVisualizers)
    {
        if (ACaravanVisualizer* Live = Visualizer.Get(); IsLive(Live))
        {
            Live->Destroy();
        }
    }
    FakeCaravanVisualizers.Empty();
}

void AMapManager::DestroyStoredVisualizers()
{
    for (const TWeakObjectPtr<ACaravanVisualizer>& Visualizer : StoredCaravanVisualizers)
    {
        if (ACaravanVisualizer* Live = Visualizer.Get(); IsLive(Live))
        {
            // A visualizer stored through Release has no map pointer left, so its own clean-up
            // does not call back into this manager while the list is being walked. It still hands
            // its widget to the pool.
            Live->Destroy();
        }
    }
    StoredCaravanVisualizers.Empty();
}
