/*
 * Follows a log line from UE_LOG through FLog to the registered output devices, then checks the
 * prefix put before a line and the handlers run by a fatal error. A device that accepts calls on
 * any thread gets the line in the writer's thread; for other devices a worker's line waits until
 * the game thread flushes. Devices, clock, switches and handlers are process-wide, and they point
 * at objects local to a test, so each has to be unregistered or restored before the test ends.
 */
#include "Logging/Log.h"
#include "Logging/LogLinePrefix.h"
#include "Misc/FatalError.h"

#include <gtest/gtest.h>

#include <atomic>
#include <mutex>
#include <thread>
#include <vector>

namespace
{
// One delivery. The thread is judged during the call, since it can't be told afterwards.
struct FSeenLine
{
    FString Message;
    FName Category;
    bool bOnGameThread;
};

// Stores lines under its own mutex, because several writers may call a device for any thread at
// once. The two flags are atomic because they are used outside that mutex.
class FRecordingDevice final : public FOutputDevice
{
public:
    explicit FRecordingDevice(bool bInAnyThread) : bAnyThread(bInAnyThread) {}
    bool bAnyThread;
    std::mutex Mutex;
    std::vector<FSeenLine> Lines;
    std::atomic<bool> bRemoved{false};
    std::atomic<bool> bCalledAfterRemoval{false};

    void Serialize(const FString& Message, ELogVerbosity, FName Category) override
    {
        if (bRemoved)
        {
            bCalledAfterRemoval = true;
        }
        std::lock_guard Lock(Mutex);
        Lines.push_back({Message, Category, IsInGameThread()});
    }
    // Picks the route: true lets the writing thread call Serialize, false holds a worker's line
    // back for the flush.
    bool CanBeUsedOnAnyThread() const override { return bAnyThread; }
};

TEST(GlobalLog, LineOfAWorkerThreadReachesAGameThreadDeviceOnlyAtTheFlush)
{
    FRecordingDevice GameThreadOnly(false);
    FRecordingDevice AnyThread(true);
    FLog::AddOutputDevice(&GameThreadOnly);
    FLog::AddOutputDevice(&AnyThread);
    // The join makes sure the line has been written and lets the checks read Lines without the
    // mutex.
    std::thread([] { UE_LOG(LogTemp, Log, "from worker"); }).join();

    EXPECT_TRUE(GameThreadOnly.Lines.empty());
    ASSERT_EQ(AnyThread.Lines.size(), 1u);
    EXPECT_FALSE(AnyThread.Lines[0].bOnGameThread);

    std::thread([] { FLog::FlushThreadedLogs(); }).join(); // only the game thread flushes
    EXPECT_TRUE(GameThreadOnly.Lines.empty());
    // The test's own thread counts as the game thread, so the line that the worker's flush left
    // queued is delivered now.
    FLog::FlushThreadedLogs();
    ASSERT_EQ(GameThreadOnly.Lines.size(), 1u);
    EXPECT_EQ(GameThreadOnly.Lines[0].Message, "from worker");
    EXPECT_TRUE(GameThreadOnly.Lines[0].bOnGameThread);
    EXPECT_EQ(AnyThread.Lines.size(), 1u) << "a device that took the line at once does not get it again";

    // A line written on the game thread needs no flush. The device sees the category as "Cmd", not
    // as the identifier LogCmd.
    UE_LOG(LogCmd, Log, "on the game thread");
    ASSERT_EQ(GameThreadOnly.Lines.size(), 2u);
    EXPECT_EQ(GameThreadOnly.Lines[1].Category, FName("Cmd"));
    FLog::RemoveOutputDevice(&GameThreadOnly);
    FLog::RemoveOutputDevice(&AnyThread);
}

TEST(GlobalLog, DevicesComeAndGoWhileOtherThreadsWrite)
{
    std::atomic<bool> bStop{false};
    std::vector<std::thread> Writers;
    for (int32 i = 0; i < 3; ++i)
    {
        Writers.emplace_back([&bStop] {
            while (!bStop)
            {
                UE_LOG(LogTemp, Log, "busy");
            }
        });
    }
    for (int32 Round = 0; Round < 200; ++Round)
    {
        // Even rounds use a device that the writers call directly, odd rounds one that depends on
        // the flush, so each kind is added and removed 100 times.
        auto Device = std::make_unique<FRecordingDevice>(Round % 2 == 0);
        FLog::AddOutputDevice(Device.get());
        FLog::FlushThreadedLogs();
        FLog::RemoveOutputDevice(Device.get());
        // Set once the removal has returned, so a call that sees the flag came too late. The
        // device is freed at the end of the round, which means the removal also has to wait out
        // calls already in progress.
        Device->bRemoved = true;
        EXPECT_FALSE(Device->bCalledAfterRemoval);
    }
    // The writers must stop and be joined before bStop and the vector go away; destroying a
    // joinable std::thread terminates the program.
    bStop = true;
    for (std::thread& Writer : Writers)
    {
        Writer.join();
    }
    // Takes lines still queued from the writers, so that a device added by a later test does not
    // receive them.
    FLog::FlushThreadedLogs();
}

TEST(GlobalLog, DeviceMayRemoveItselfWhileTakingALine)
{
    struct FOneShot final : FOutputDevice
    {
        int32 Calls = 0;
        void Serialize(const FString&, ELogVerbosity, FName) override
        {
            ++Calls;
            // Removal from inside the call must neither deadlock nor upset the walk over the
            // devices that led here. The second line then finds no device, and nothing is left
            // registered when Device goes out of scope.
            FLog::RemoveOutputDevice(this);
        }
    } Device;
    FLog::AddOutputDevice(&Device);
    UE_LOG(LogTemp, Log, "first");
    UE_LOG(LogTemp, Log, "second");
    EXPECT_EQ(Device.Calls, 1);
}

// Swaps in a clock with fixed times and a fixed frame number, so that the expected prefixes can be
// written out in full. Local time is one hour ahead of UTC, which tells those two modes apart.
class LogLinePrefix : public ::testing::Test
{
protected:
    FLogLinePrefix::FClock Previous;
    // Read while the fixture is built, before SetUp overwrites the counter.
    uint64 PreviousFrame = GFrameCounter;

    void SetUp() override
    {
        FLogLinePrefix::FClock Clock;
        Clock.SecondsSinceStart = [] { return 12.5; };
        Clock.UtcNow = [] { return FDateTime(2026, 3, 4, 5, 6, 7, 89); };
        Clock.LocalNow = [] { return FDateTime(2026, 3, 4, 6, 6, 7, 89); };
        Previous = FLogLinePrefix::SetClock(Clock);
        // The prefix shows the counter modulo 1000, padded to three places: 12042 becomes "[ 42]".
        GFrameCounter = 12042;
    }
    void TearDown() override
    {
        // The clock and the frame counter get their saved values back, the timecode and the
        // switches fixed defaults. A test that changes the time mode has to restore it itself.
        FLogLinePrefix::SetClock(Previous);
        FLogLinePrefix::SetTimecode(FTimecode());
        FLogLinePrefix::SetPrintCategories(true);
        FLogLinePrefix::SetPrintVerbosity(true);
        GFrameCounter = PreviousFrame;
    }
};

TEST_F(LogLinePrefix, EachTimeModeWithFrameModuloAThousand)
{
    FLogLinePrefix::SetTimecode({1, 2, 3, 4, false});
    const struct
    {
        ELogTimes Times;
        const char* Expected;
    } Cases[] = {
        {ELogTimes::None, "LogTemp: Warning: "},
        {ELogTimes::SinceStart, "[0012.50][ 42]LogTemp: Warning: "},
        {ELogTimes::UTC, "[2026.03.04-05.06.07:089][ 42]LogTemp: Warning: "},
        {ELogTimes::Local, "[2026.03.04-06.06.07:089][ 42]LogTemp: Warning: "},
        {ELogTimes::Timecode, "[01:02:03:04][ 42]LogTemp: Warning: "},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Warning, FName("LogTemp"), nullptr, Case.Times), Case.Expected);
    }
    // A negative hour puts the sign before the padded digits, and the flag set to true changes the
    // last separator from ":" to ";".
    FLogLinePrefix::SetTimecode({-1, 2, 3, 4, true});
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Log, NAME_None, nullptr, ELogTimes::Timecode), "[-01:02:03;04][ 42]");
    // A time passed in takes the place of the clock's 12.5.
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Log, NAME_None, nullptr, ELogTimes::SinceStart, 3.0), "[0003.00][ 42]");
}

TEST_F(LogLinePrefix, SwitchesLeaveOutCategoryAndLevelAndLogLevelIsNeverShown)
{
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Log, FName("AI"), "text", ELogTimes::None), "AI: text");
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Error, NAME_None, nullptr, ELogTimes::None), "Error: ");
    FLogLinePrefix::SetPrintCategories(false);
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Error, FName("AI"), nullptr, ELogTimes::None), "Error: ");
    FLogLinePrefix::SetPrintVerbosity(false);
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Error, FName("AI"), nullptr, ELogTimes::None), "");

    FLogLinePrefix::SetPrintCategories(true);
    // TearDown does not reset the mode, so it is saved here and put back below.
    const ELogTimes Mode = FLogLinePrefix::GetLogTimes();
    FLogLinePrefix::SetLogTimes(ELogTimes::SinceStart);
    // Without a mode argument Format uses the one set by SetLogTimes. Display adds no level to the
    // text, just like Log.
    EXPECT_EQ(FLogLinePrefix::Format(ELogVerbosity::Display, FName("AI")), "[0012.50][ 42]AI: ");
    FLogLinePrefix::SetLogTimes(Mode);
}

TEST(SystemError, RaisedByTheFatalReportAndRemovedByOwner)
{
    int32 First = 0, Second = 0;
    int32 OwnerA = 0, OwnerB = 0;
    // The address of a local serves as the key under which a handler can be removed later.
    FFatalError::AddSystemErrorHandler(&OwnerA, [&First] { ++First; });
    FFatalError::AddSystemErrorHandler(&OwnerB, [&Second] { ++Second; });
    {
        // Within this scope a fatal error throws instead of ending the process.
        FScopedFatalErrorCatcher Catcher;
        EXPECT_THROW(LowLevelFatalError("boom"), FFatalErrorException);
    }
    EXPECT_EQ(First, 1);
    EXPECT_EQ(Second, 1);

    FFatalError::RemoveSystemErrorHandlers(&OwnerA);
    {
        FScopedFatalErrorCatcher Catcher;
        EXPECT_THROW(LowLevelFatalError("boom"), FFatalErrorException);
    }
    EXPECT_EQ(First, 1);
    // Only the handler of OwnerA was removed, so Second goes from 1 to 2 while First stays at 1.
    EXPECT_EQ(Second, 2);
    FFatalError::RemoveSystemErrorHandlers(&OwnerB);
}

TEST(SystemError, AHandlerThatFailsItselfDoesNotRaiseItAgain)
{
    int32 Calls = 0;
    FFatalError::AddSystemErrorHandler(&Calls, [&Calls] {
        ++Calls;
        // Without a guard this nested report would call the handler again and recurse until the
        // stack ran out.
        LowLevelFatalError("inside");
    });
    {
        FScopedFatalErrorCatcher Catcher;
        EXPECT_THROW(LowLevelFatalError("outer"), FFatalErrorException);
    }
    EXPECT_EQ(Calls, 1);
    FFatalError::RemoveSystemErrorHandlers(&Calls);
    {
        FScopedFatalErrorCatcher Catcher;
        EXPECT_THROW(LowLevelFatalError("again"), FFatalErrorException);
    }
    EXPECT_EQ(Calls, 1);
}
} // namespace
