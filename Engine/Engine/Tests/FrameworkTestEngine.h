#pragma once

#include "CoreMinimal.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "FrameworkTestTypes.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <string>

namespace FrameworkTest
{
inline FString SourceDir()
{
    const char* Dir = std::getenv("TESSARON_SOURCE_DIR");
    return FString(Dir ? Dir : ".");
}

// The framework's test content: Config/DefaultEngine.ini and Maps/.
inline FString ContentDir()
{
    return SourceDir() + "/Engine/Engine/Tests/Content/Framework";
}

// A fresh empty folder under TESSARON_TEST_TMP (or the system temp folder).
inline FString MakeScratchDir(const char* Name)
{
    const char* Root = std::getenv("TESSARON_TEST_TMP");
    std::filesystem::path Dir =
        Root ? std::filesystem::path(Root) : std::filesystem::temp_directory_path() / "TessaronTests";
    Dir /= std::string("Framework_") + Name;
    std::error_code Error;
    std::filesystem::remove_all(Dir, Error);
    std::filesystem::create_directories(Dir, Error);
    return FString(Dir.string());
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
        if (Map)
        {
            Options.Map = Map;
        }
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
    }

    void TearDown() override
    {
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
