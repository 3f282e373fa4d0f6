/*
 * Builds a bare campaign world for each test and takes it down again. Content startup is shut down
 * and run anew on a scratch project directory, then the game instance, the world and the game
 * state are made in that order. The instance and the world are rooted against garbage collection,
 * so TearDown has to unroot both before its final collection can free them.
 */
#pragma once

#include "ContentStartup.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "PackageName.h"
#include "RecordsTestTypes.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

// A world of the test content with a campaign game state spawned into it, nothing started.
class FRecordsWorldTest : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    UTessaron_GameInstance* GameInstance = nullptr;
    UWorld* World = nullptr;
    ATessaron_GameState* GameState = nullptr;

    void SetUp() override
    {
        FContentStartup::Shutdown();
        FPackageName::UnRegisterMountPoint("/Game/");
        FContentStartup::FOptions Options;
        Options.ProjectDir = FString(TessaronTest::MakeScratchDir("Records_Project").string());
        Options.ContentDir = TessaronTestContentDir();
        FString Error;
        ASSERT_TRUE(FContentStartup::Initialize(Options, Error)) << *Error;
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
        // Kept across tests, so that each world gets a package name of its own: RecordsTest1, then
        // RecordsTest2.
        static int32 Count = 0;
        World = UWorld::CreateWorld(GameInstance, FString::Printf("/Game/Maps/RecordsTest%d", ++Count));
        World->AddToRoot();
        GameState = World->SpawnActor<ATessaron_GameState>();
        ASSERT_TRUE(GameState);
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
};
