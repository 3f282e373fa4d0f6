/*
 * Gives engine tests a fixture that starts, steps and shuts down an FEngineLoop. A test calls
 * StartEngine first, then Frame as often as it needs, and reaches the world and its actors through
 * helpers that read the global GEngine.
 */
#pragma once

#include "CoreMinimal.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "EngineTestDirs.h"
#include "FrameworkTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <string>

namespace FrameworkTest
{
inline FString SourceDir()
{
    return FString(EngineTest::SourceDir());
}

// The framework's test content: Config/DefaultEngine.ini and Maps/.
inline FString ContentDir()
{
    return SourceDir() + "/Engine/Engine/Tests/Content/Framework";
}

inline FString MakeScratchDir(const char* Name)
{
    return FString(EngineTest::MakeScratchDir(std::string("Framework_") + Name).string());
}
} // namespace FrameworkTest

// Runs the engine loop on the framework test content.
class FrameworkEngineTest : public ::testing::Test
{
protected:
    FEngineLoop Loop;

    void StartEngine(const char* Map = nullptr)
    {
        FLaunchOptions Options;
        Options.ContentDir = FrameworkTest::ContentDir();
        Options.SavedDir = FrameworkTest::MakeScratchDir("Saved");
        Options.bHeadless = true;
        // Null leaves Options.Map at its default, so the engine settles which map opens.
        if (Map)
        {
            Options.Map = Map;
        }
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
    }

    void TearDown() override
    {
        // Exit comes before the reset, because actors ending play at shutdown can still write to
        // the shared log and would leave entries for the next test.
        Loop.Exit();
        FrameworkTestLog::Reset();
    }

    bool Frame(float DeltaSeconds = 1.f / 60.f)
    {
        FString Error;
        const bool bOk = Loop.Tick(DeltaSeconds, Error);
        EXPECT_TRUE(bOk) << *Error;
        return bOk;
    }

    // Read afresh on each call, since a level change replaces the world.
    static UWorld* World() { return GEngine ? GEngine->World : nullptr; }

    template <class T> static T* FindActor(const char* Name)
    {
        return World() ? FindObject<T>(World()->PersistentLevel, Name) : nullptr;
    }

    template <class T> T* Spawn(const FVector& Location = FVector::ZeroVector)
    {
        return World()->SpawnActor<T>(T::StaticClass(), Location, FRotator::ZeroRotator);
    }
};
