/*
 * Switches the map between modes and answers what the current mode and the active states let the
 * map show. EnableMapMode keeps at most one mode object in MapMode: the old one goes back to the
 * pool before a new one is taken, filled in and activated. The province and resource queries heed
 * MapMode only in the default state, and the province ones turn to the topmost active state when
 * the mode doesn't show provinces.
 */
#include "Map/MapManager.h"
#include "Strategy/MapModeBase.h"
#include "Strategy/MapModeData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"

namespace
{
bool IsLive(const UObject* Object)
{
    return Object && !Object->IsPendingKill();
}

AStrategyPlayerController* UsableController(const TWeakObjectPtr<AStrategyPlayerController>& Controller)
{
    AStrategyPlayerController* Strategy = Controller.Get();
    return Strategy && !Strategy->IsActorBeingDestroyed() ? Strategy : nullptr;
}
} // namespace

bool ATessaron_GameState::EnableMapMode(UMapModeData* InMode)
{
    // Asking for the mode already active returns false. A null InMode with no mode active still
    // passes, so turning off twice broadcasts again and returns true.
    if (IsLive(MapMode) && MapMode->Data == InMode)
    {
        return false;
    }
    AStrategyPlayerController* Strategy = UsableController(StrategyPlayerController);
    if (!IsLive(InMode))
    {
        if (MapMode)
        {
            MapMode->OnDeactivated();
            ReleaseMapMode();
        }
        MapModeChanged.Broadcast(nullptr);
        UpdateStateWidget();
        RedrawProvinces();
        if (Strategy)
        {
            Strategy->UpdateWidgets();
        }
        CheckTutorials();
        return true;
    }

    // The mode being replaced goes back without being told.
    ReleaseMapMode();
    UClass* ModeClass = InMode->GameplayClass.LoadSynchronous();
    // The old mode is released by now, so a false from here on leaves no mode active.
    if (!ModeClass || !ModeClass->IsChildOf(UMapModeBase::StaticClass()) || !Strategy)
    {
        return false;
    }
    MapMode = Cast<UMapModeBase>(AInputController::CreateObjectFromPool(Strategy, ModeClass));
    if (!MapMode)
    {
        return false;
    }
    // Set before OnActivated, so the mode has its data, game state and controller when it starts.
    MapMode->Data = InMode;
    MapMode->GameState = this;
    MapMode->PlayerController = Strategy;
    if (ATessaron_StateBase* Top = ActiveStates.Num() > 0 ? Cast<ATessaron_StateBase>(LiveState(ActiveStates.Last())) : nullptr)
    {
        Top->SetCharacter(nullptr, false);
    }
    if (AMapManager* MapManager = Strategy->MapManager.Get())
    {
        MapManager->ClearArrowMesh();
    }
    MapMode->OnActivated();
    UpdateStateWidget();
    RedrawProvinces();
    Strategy->UpdateWidgets();
    MapModeChanged.Broadcast(MapMode);
    CheckTutorials();
    return true;
}

void ATessaron_GameState::ReleaseMapMode()
{
    if (MapMode)
    {
        // Without a usable controller the object isn't pooled, but the reference is dropped all
        // the same.
        if (AStrategyPlayerController* Strategy = UsableController(StrategyPlayerController))
        {
            AInputController::AddObjectToPool(Strategy, MapMode);
        }
    }
    MapMode = nullptr;
}

void ATessaron_GameState::RedrawProvinces()
{
    AStrategyPlayerController* Strategy = StrategyPlayerController.Get();
    if (AMapManager* MapManager = Strategy ? Strategy->MapManager.Get() : nullptr)
    {
        // Passing the map its own last zoom level makes it run its zoom handling again without a
        // change of zoom.
        MapManager->OnZoomLevelChanged(MapManager->PreviousZoomLevel);
    }
}

bool ATessaron_GameState::IsInMapMode(UMapModeData* InMode) const
{
    return IsLive(MapMode) && MapMode->Data == InMode;
}

UMapModeBase* ATessaron_GameState::GetProvinceOverrider() const
{
    return InDefaultState ? MapMode : nullptr;
}

bool ATessaron_GameState::AllowResourceSelection() const
{
    return InDefaultState && IsLive(MapMode) && MapMode->AllowResourceSelection;
}

bool ATessaron_GameState::ShouldShowProvinces() const
{
    if (InDefaultState && IsLive(MapMode) && MapMode->ShowProvinces)
    {
        return true;
    }
    const ATessaron_StateBase* Top = ActiveStates.Num() > 0 ? Cast<ATessaron_StateBase>(LiveState(ActiveStates.Last())) : nullptr;
    return Top && Top->ShowProvinces;
}

bool ATessaron_GameState::ShouldAlwaysShowProvinces() const
{
    if (InDefaultState && IsLive(MapMode) && MapMode->ShowProvinces)
    {
        return true;
    }
    const ATessaron_StateBase* Top = ActiveStates.Num() > 0 ? Cast<ATessaron_StateBase>(LiveState(ActiveStates.Last())) : nullptr;
    return Top && Top->ShowProvinces && Top->AlwaysShowProvinces;
}
