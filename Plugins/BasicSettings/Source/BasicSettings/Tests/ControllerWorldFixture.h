/*
 * Sets up a rooted game instance and world with a controller and a pawn, and starts the interface
 * so that host widgets get a layout. Tests choose the host classes with UseHostWidgets and then
 * step with Frame. SetUp and TearDown wrap those of the settings fixture, which come first and
 * last.
 */
#pragma once

#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "BasicSettings_GameInstance.h"
#include "Pawn.h"
#include "SettingsTestFixture.h"
#include "StartupTestTypes.h"
#include "World.h"
#include "UObject/GarbageCollection.h"

// A controller of a game world with a pawn to possess, and the interface running so host
// widgets are laid out by interface frames.
class FControllerWorldTest : public FSettingsTest
{
protected:
    UBasicSettings_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStartupTestController* Controller = nullptr;
    APawn* Pawn = nullptr;
    FInterfaceTestDriver Driver;

    void SetUp() override
    {
        FSettingsTest::SetUp();
        FDisplayDevice::Get().SetWindow(FIntPoint(1600, 900), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = NewObject<UBasicSettings_GameInstance>();
        GameInstance->AddToRoot();
        // The counter outlives a single test, so each world gets a map name of its own:
        // StartupTest1, then StartupTest2.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/StartupTest%d", ++Count));
        World->AddToRoot();
        Controller = World->SpawnActor<AStartupTestController>();
        Pawn = World->SpawnActor<APawn>();
    }
    void TearDown() override
    {
        // The world is cleaned up while it is still rooted; the collection comes after both roots
        // are removed, since it would spare rooted objects.
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FInterfaceFrame::Shutdown();
        CollectGarbage();
        FSettingsTest::TearDown();
    }
    void UseHostWidgets(UClass* Screen, UClass* Map = nullptr)
    {
        Controller->HostWidgetClass = Screen;
        Controller->MapHostWidgetClass = Map;
    }
    // One interface frame (layout), then the controller's tick.
    void Frame()
    {
        // Layout goes first so that the controller's tick sees the geometry of this frame.
        Driver.AdvanceFrames(1);
        Controller->PlayerTick(1.f / 30.f);
    }
    // Null while there is no host or when it is of another class.
    UStartupTestHostWidget* Host() const { return Cast<UStartupTestHostWidget>(Controller->HostWidget); }
    UStartupTestHostWidget* MapHost() const { return Cast<UStartupTestHostWidget>(Controller->MapHostWidget); }
};
