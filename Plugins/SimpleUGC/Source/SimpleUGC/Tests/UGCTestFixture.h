#pragma once

#include "CoreMinimal.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "TessaronTestDirs.h"
#include "TessaronTestPrinters.h"
#include "UGCBaseGameInstance.h"
#include "UGCRegistry.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <ostream>
#include <string>

namespace UGCTest
{
inline FString SourceDir()
{
    return FString(TessaronTest::SourceDir());
}

// The test project: Game/ is the game's content, Mods/ the installed mods, EnginePlugins/
// plug-ins that ship with the engine.
inline FString ProjectDir()
{
    return SourceDir() + "/Plugins/SimpleUGC/Source/SimpleUGC/Tests/Content";
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline FString MakeScratchDir(const char* Name)
{
    return FString(TessaronTest::MakeScratchDir(std::string("UGC_") + Name).string());
}

inline FUGCPackage PackageAt(const char* Path)
{
    FUGCPackage Package;
    Package.PackagePath = Path;
    return Package;
}

inline UClass* ContentClass(const char* Path)
{
    return LoadObject<UClass>(nullptr, Path);
}

inline TArray<FString> PathsOf(const TArray<FUGCPackage>& Packages)
{
    TArray<FString> Paths;
    for (const FUGCPackage& Package : Packages)
    {
        Paths.Add(Package.PackagePath);
    }
    return Paths;
}
} // namespace UGCTest

// Runs the engine on the test project, whose game instance takes mods.
class FUGCTest : public ::testing::Test
{
protected:
    FEngineLoop Loop;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = UGCTest::ProjectDir() + "/Game";
        Options.SavedDir = UGCTest::MakeScratchDir("Saved");
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        ASSERT_NE(GetRegistry(), nullptr);
    }

    void TearDown() override
    {
        Loop.Exit();
        FContentStartup::Shutdown();
        CollectGarbage();
    }

    static UWorld* World() { return GEngine ? GEngine->World : nullptr; }

    static UUGCRegistry* GetRegistry()
    {
        const UUGCBaseGameInstance* Instance = GEngine ? Cast<UUGCBaseGameInstance>(GEngine->GameInstance) : nullptr;
        return Instance ? Instance->UGCRegistry : nullptr;
    }
};
