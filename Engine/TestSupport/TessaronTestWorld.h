#pragma once

#include "AudioDevice.h"
#include "Blueprint/InterfaceFrame.h"
#include "Blueprint/InterfaceTestDriver.h"
#include "DisplayDevice.h"
#include "GameInstance.h"
#include "GameUserSettings.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/Paths.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <string>

namespace TessaronTest
{
// A world started the way a level starts, for tests of game modes, states and controllers:
// the interface frame and a 1280×720 window, a rooted game instance with its first player, and
// a world under a fresh map name with the test's game mode. Tests own the content folder.
class FPlayWorld
{
public:
    UGameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    FInterfaceTestDriver Driver;

    // Settings, config and devices read at start-up are cached process-wide: every test starts clean.
    static void ForgetCachedConfig()
    {
        UGameUserSettings::ReleaseGameUserSettings();
        GConfig->Clear();
        FDisplayDevice::Get().Reset();
        FAudioDevice::Get().Reset();
    }

    // The saved folder becomes a fresh scratch folder of the given name, returned; config is
    // forgotten here, so content start-up belongs between this and Start.
    static std::string Prepare(const std::string& ScratchName)
    {
        const std::string Scratch = MakeScratchDir(ScratchName).string();
        FPaths::SetProjectSavedDir(FString(Scratch));
        ForgetCachedConfig();
        return Scratch;
    }

    // Play has begun when this returns true.
    bool Start(UGameInstance* Instance, const FString& MapPrefix, UClass* GameMode, FString& OutError)
    {
        FDisplayDevice::Get().SetWindow(FIntPoint(1280, 720), EWindowMode::Windowed);
        FInterfaceFrame::Startup();
        GameInstance = Instance;
        GameInstance->AddToRoot();
        if (!GameInstance->CreateInitialPlayer(OutError))
        {
            return false;
        }
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/%s%d", *MapPrefix, ++Count));
        World->AddToRoot();
        World->GameModeClassOverride = GameMode;
        if (!World->InitializeActorsForPlay(FString(), OutError))
        {
            return false;
        }
        World->BeginPlay();
        return true;
    }

    // A start-up that needs more frames than this is stuck.
    template <typename ControllerType> void RunUntilInitialized(ControllerType* Controller)
    {
        for (int32 Frames = 0; Frames < 5 && !Controller->IsFullyInitialized(); ++Frames)
        {
            Frame();
        }
    }

    // One interface frame (layout), then one world frame (states, controller, timers).
    void Frame()
    {
        Driver.AdvanceFrames(1);
        World->Tick(LEVELTICK_All, 1.f / 30.f);
    }

    void Stop()
    {
        if (World)
        {
            World->CleanupWorld(EEndPlayReason::Quit);
            World->RemoveFromRoot();
        }
        if (GameInstance)
        {
            GameInstance->RemoveFromRoot();
        }
        FInterfaceFrame::Shutdown();
        CollectGarbage();
        ForgetCachedConfig();
        FPaths::SetProjectContentDir(FString());
        FPaths::SetProjectSavedDir(FString());
    }
};
} // namespace TessaronTest
