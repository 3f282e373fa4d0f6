#pragma once

#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronGoldenImage.h"
#include "TessaronTestDirs.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

// The bundled content on the small screen with installed fonts that the campaign's golden
// images are painted on, and a world of the test's own. All of it is shut down after the test,
// passed or failed, so the next test starts from nothing.
class FCampaignScreenTest : public ::testing::Test
{
protected:
    // The content, with a project folder named after the test, then the screen.
    void StartScreen(const std::string& Name)
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir(Name + "_Project").string());
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        FInterfaceFrame::Startup();
        Driver.emplace();
        TessaronTest::UseRealFontsOnScreen(*Driver, FIntPoint(320, 180));
    }

    // A world of the game instance, when one was started first.
    void StartWorld(const std::string& MapName)
    {
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/%s", MapName.c_str()));
        World->AddToRoot();
    }

    void StartGameInstance()
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
    }

    // A game instance with its first player, its world and the player's controller.
    void StartPlayer(const std::string& MapName)
    {
        StartGameInstance();
        FString Error;
        ASSERT_TRUE(GameInstance->CreateInitialPlayer(Error)) << *Error;
        StartWorld(MapName);
        Controller = World->SpawnActor<AStrategyPlayerController>();
        ASSERT_TRUE(Controller);
        Controller->SetPlayer(GameInstance->GetFirstGamePlayer());
    }

    void TearDown() override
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
        if (Driver)
        {
            TessaronTest::ForgetRealFonts();
            FInterfaceFrame::Shutdown();
        }
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
        Driver.reset();
    }

    std::optional<FInterfaceTestDriver> Driver;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    AStrategyPlayerController* Controller = nullptr;
};
