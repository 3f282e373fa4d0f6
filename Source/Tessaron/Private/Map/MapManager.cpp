#include "Map/MapManager.h"

#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "World.h"

void AMapManager::Initialize(AStrategyPlayerController* Controller)
{
    auto* GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(this));
    UTessaron_SaveGame* Save = GameInstance ? GameInstance->LoadGame : nullptr;
    FString Error;
    if (Save && !Save->RestoreMapManager(this, Error))
    {
        UTessaron_SaveGame::StopLoad(this, Error);
    }
}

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
        if (!IsValid(Manager) || Manager->IsPendingKillPending())
        {
            continue;
        }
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

bool AMapManager::GetFiefdomsCallable(TArray<AFiefdom*>& OutLocations, bool CheckHasFamily)
{
    OutLocations.Reset();
    return false;
}

void AMapManager::GetLocationsCallable(TArray<ALocationBase*>& Locations)
{
    Locations.Reset();
}

void AMapManager::GetNodesCallable(TArray<ANodeBase*>& Nodes)
{
    Nodes.Reset();
}

void AMapManager::GetProvincesCallable(TArray<AProvince*>& Provinces)
{
    Provinces.Reset();
}

bool AMapManager::FindRoadAtPosition(FVector Origin, FVector Direction, float Radius, ANodeBase*& Start, ANodeBase*& End, float& Distance,
                                     USplineComponent*& Spline, bool& IsWater, bool SkipHiddenDeadEnds)
{
    Start = nullptr;
    End = nullptr;
    Distance = 0.f;
    Spline = nullptr;
    IsWater = false;
    return false;
}
