#pragma once

#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A world of the test content with a campaign game state whose notifications know it, the date
// written "Y/M/D".
class FPromptsWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;
    UNotificationsSystem* Notifications = nullptr;

    void SetUp() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Prompts_Project").string());
        Options.ContentDir = TessaronTestContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/PromptsTest%d", ++Count));
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        ASSERT_TRUE(GameState);
        GameState->DateFormatting.Text = FText::FromString("{Year}/{Month}/{Day}");
        GameState->TotalDays = FTessaronDate(960 * 90 + 4);
        Notifications = GameState->NotificationsSystem;
        ASSERT_TRUE(Notifications);
        Notifications->Tessaron_GameState = GameState;
    }
    void TearDown() override
    {
        World->CleanupWorld(EEndPlayReason::Quit);
        World->RemoveFromRoot();
        GameInstance->RemoveFromRoot();
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        CollectGarbage();
    }

    template <typename T> T* Make() { return NewObject<T>(GameInstance); }
    FString Today() const { return Notifications->GetCurrentDateText().ToString(); }
};
