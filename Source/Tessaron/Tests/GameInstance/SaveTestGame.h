/*
 * Brings up an engine loop for a test and takes it down again, so that tests do not share a world
 * or save folder. The constructor runs startup and the destructor undoes it; in between, tests add
 * objects with MakeObject, write with Save and read the raw file with SlotBytes. Startup can fail,
 * so Started must hold before these are called.
 */
#pragma once

#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"
#include "SaveGameSystem.h"
#include "SaveTestObjects.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/ObjectIdNames.h"

#include <gtest/gtest.h>

inline FString SaveTestContentDir()
{
    return FString(TessaronTest::SourceDir()) + "/Source/Tessaron/Tests/GameInstance/SaveContent";
}

// A headless game on the save test level: the game's game instance, a campaign game state, a
// strategy controller holding the test's objects and an event manager. Slots go to a scratch
// folder of the test.
class FSaveTestGame
{
public:
    // Project is built before Loop, so its folders are in place when the constructor asks for the
    // saved folder, and it outlives the loop.
    FTessaronTestProject Project{SaveTestContentDir(), "TessaronSaves"};
    FEngineLoop Loop;

    FSaveTestGame()
    {
        FLaunchOptions Options;
        Options.ContentDir = SaveTestContentDir();
        Options.SavedDir = FPaths::ProjectSavedDir();
        Options.bHeadless = true;
        FString Error;
        bStarted = Loop.Init(Options, Error);
        EXPECT_TRUE(bStarted) << *Error;
        // The hook log is shared by the whole process; emptied here, it holds nothing from startup
        // or an earlier game.
        SaveTestHookLog().Empty();
    }
    ~FSaveTestGame()
    {
        if (bStarted)
        {
            Loop.Exit();
        }
        FContentStartup::Shutdown();
        CollectGarbage();
    }
    FSaveTestGame(const FSaveTestGame&) = delete;
    FSaveTestGame& operator=(const FSaveTestGame&) = delete;

    // bStarted is tested first, so a failed start ends the check before GEngine is used.
    bool Started() const { return bStarted && GameInstance() && Controller(); }
    UTessaron_GameInstance* GameInstance() const { return Cast<UTessaron_GameInstance>(GEngine->GameInstance); }
    UWorld* World() const { return GEngine->World; }
    ASaveTestController* Controller() const
    {
        return Cast<ASaveTestController>(UGameplayStatics::GetPlayerController(World(), 0));
    }

    // A held object named as the game names its objects.
    USaveTestObject* MakeObject(const FString& Label, int32 Value = 0, const FString& Prefix = "Test")
    {
        USaveTestObject* Object = NewObject<USaveTestObject>(GameInstance());
        RenameToUniqueIdName(Object, Prefix);
        Object->Label = Label;
        Object->Value = Value;
        // The save reaches the object through Held, so the order of MakeObject calls decides the
        // record numbers.
        Controller()->Held.Add(Object);
        return Object;
    }

    bool Save(const FString& Slot) { return UTessaron_SaveGame::SaveGame(World(), Slot, false); }

    static TArray<uint8> SlotBytes(const FString& Slot)
    {
        TArray<uint8> Bytes;
        FSaveGameSystem::LoadDataFromSlot(Bytes, Slot, 0);
        return Bytes;
    }
    static FString SaveDir() { return FSaveGameSystem::GetSaveGameDir(); }

private:
    bool bStarted = false;
};
