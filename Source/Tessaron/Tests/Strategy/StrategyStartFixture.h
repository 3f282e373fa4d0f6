/*
 * Runs the full engine loop headlessly inside a test and records log lines with the frame counter
 * at which they came. Members are built in order: the project redirects config and paths, the log
 * attaches itself, and only then does SetUp start the loop, so start-up messages are recorded too.
 * A test usually ticks with RunUntilStarted and then reads the log through Errors or Matching.
 */
#pragma once

#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

// Log lines of the start with the frame they came in.
class FStartLog : public FOutputDevice
{
public:
    struct FLine
    {
        uint64 Frame;
        std::string Text;
        ELogVerbosity Verbosity = ELogVerbosity::Log;
    };
    std::vector<FLine> Lines;
    FStartLog() { FLog::AddOutputDevice(this); }
    ~FStartLog() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName) override { Lines.push_back({GFrameCounter, *Message, Verbosity}); }

    std::vector<std::string> Errors() const
    {
        std::vector<std::string> Found;
        for (const FLine& Line : Lines)
        {
            if (Line.Verbosity == ELogVerbosity::Error)
            {
                Found.push_back(Line.Text);
            }
        }
        return Found;
    }

    std::vector<FLine> Matching(const std::string& Prefix) const
    {
        std::vector<FLine> Found;
        for (const FLine& Line : Lines)
        {
            if (Line.Text.starts_with(Prefix))
            {
                // The prefix is cut off: "Map: A" matched with "Map: " yields "A". Verbosity is
                // not carried over, so the copies read as Log.
                Found.push_back({Line.Frame, Line.Text.substr(Prefix.size())});
            }
        }
        return Found;
    }
};

// The launcher's start on the start fixture: the engine loop, the fixture's Engine ini and its
// data-only classes.
class StrategyStart : public ::testing::Test
{
protected:
    FTessaronTestProject Project;
    FStartLog Log;
    // Declared last, so it is destroyed first, while the log is still attached and the project's
    // paths are still set.
    FEngineLoop Loop;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = TessaronTestContentDir();
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_StrategyStart_Saved").string());
        Options.bHeadless = true;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
    }
    // Google Test calls this even when the ASSERT in SetUp fails, so it also follows a failed
    // Init.
    void TearDown() override
    {
        Loop.Exit();
        FContentStartup::Shutdown();
        CollectGarbage();
    }

    AStrategyPlayerController* Controller() const
    {
        return GEngine->World ? GEngine->World->GetFirstPlayerController<AStrategyPlayerController>() : nullptr;
    }
    // Frames until the controller is ready for input, at most Limit.
    int32 RunUntilStarted(int32 Limit = 200)
    {
        FString Error;
        int32 Frames = 0;
        // A controller that is already ready gives 0 without a tick. A result equal to Limit does
        // not tell a timeout from a start on the very last frame.
        while (Frames < Limit && !(Controller() && Controller()->IsFullyInitialized()))
        {
            EXPECT_TRUE(Loop.Tick(1.f / 60.f, Error)) << *Error;
            ++Frames;
        }
        return Frames;
    }
};
