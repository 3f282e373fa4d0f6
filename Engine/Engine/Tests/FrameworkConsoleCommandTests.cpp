/*
 * Checks how console lines and log lines reach an output device that accepts them on the game
 * thread only. One test sends commands through a player controller with a local player and one
 * without; the other logs from worker threads and expects the engine loop to hand the lines over.
 */
#include "FrameworkTestEngine.h"
#include "HAL/ConsoleManager.h"
#include "LocalPlayer.h"

#include <thread>

namespace
{
// Takes lines on the game thread only, as a window's log sink does.
class FGameThreadLog final : public FOutputDevice
{
public:
    TArray<FString> Lines;
    bool bAllOnGameThread = true;
    FGameThreadLog() { FLog::AddOutputDevice(this); }
    ~FGameThreadLog() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity, FName Category) override
    {
        // Once false the flag stays false, so a single line delivered on another thread shows at
        // the end.
        bAllOnGameThread = bAllOnGameThread && IsInGameThread();
        Lines.Add(Category.ToString() + ": " + Message);
    }
    // The worker test depends on this answer: it makes the log hold a worker's lines back for the
    // game thread.
    bool CanBeUsedOnAnyThread() const override { return false; }
};

class FrameworkConsoleCommandTest : public FrameworkEngineTest
{
protected:
    void SetUp() override
    {
        IConsoleManager::Get().RegisterConsoleCommand("Test.Cheat", "", [](const TArray<FString>& Args, FOutputDevice& Output) {
            Output.Serialize(FString::Printf("cheat %d", Args.Num()), ELogVerbosity::Log, FName("Cmd"));
        }, ECVF_Cheat);
    }
    void TearDown() override
    {
        IConsoleManager::Get().UnregisterConsoleCommand("Test.Cheat");
        FrameworkEngineTest::TearDown();
    }
};
} // namespace

TEST_F(FrameworkConsoleCommandTest, LocalControllerRunsConsoleLinesAndLogsThemOnCmd)
{
    StartEngine();
    AFrameworkTestPlayerController* Local = Spawn<AFrameworkTestPlayerController>();
    AFrameworkTestPlayerController* Remote = Spawn<AFrameworkTestPlayerController>();
    Local->SetPlayer(World()->GetGameInstance()->LocalPlayers[0]);
    // Created after StartEngine, so start-up lines stay out of the exact comparison below.
    FGameThreadLog Log;

    EXPECT_EQ(Remote->ConsoleCommand("Test.Cheat"), "");
    EXPECT_EQ(Local->ConsoleCommand("Test.Cheat a b", false), "Command not allowed: Test.Cheat is a cheat and cheats are off");
    EXPECT_TRUE(Log.Lines.IsEmpty()) << "nothing is logged without a local player or write-to-log";

    Local->bCheatsAllowed = true;
    EXPECT_EQ(Local->ConsoleCommand("Test.Cheat a b"), "cheat 2");
    EXPECT_EQ(Local->ConsoleCommand("unknown thing"), "Command not recognized");
    EXPECT_EQ(Local->ConsoleCommand("Test.Cheat\x1b[31m"), "Command refused: it holds control characters");
    // A line that runs or is unknown is logged before its answer. The one with control characters
    // leaves only its refusal, hence five entries for three commands.
    const TArray<FString> Expected = {"Cmd: Test.Cheat a b", "Cmd: cheat 2", "Cmd: unknown thing", "Cmd: Command not recognized",
                                      "Cmd: Command refused: it holds control characters"};
    EXPECT_EQ(Log.Lines, Expected);
}

TEST_F(FrameworkConsoleCommandTest, EngineLoopHandsWorkerLinesOverEachFrameAndAtExit)
{
    StartEngine();
    FGameThreadLog Log;
    std::thread([] { UE_LOG(LogTemp, Log, "worker one"); }).join();
    EXPECT_TRUE(Log.Lines.IsEmpty());
    ASSERT_TRUE(Frame());
    EXPECT_EQ(Log.Lines, (TArray<FString>{"LogTemp: worker one"}));

    std::thread([] { UE_LOG(LogTemp, Log, "worker two"); }).join();
    // No frame follows the second worker's line, so only Exit can deliver it.
    Loop.Exit();
    EXPECT_EQ(Log.Lines.Num(), 2);
    EXPECT_TRUE(Log.bAllOnGameThread);
}
