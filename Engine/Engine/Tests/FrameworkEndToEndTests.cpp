/*
 * Runs the whole engine loop on small test maps and checks what a launched program depends on:
 * timers under time dilation, the order of work within a frame, the bound on a run, and start-up
 * refusing folders or maps it cannot use. Most tests call StartEngine and step single frames with
 * Frame, so game time is exactly the sum of the steps they pass. The run and start-up tests call
 * Init on an engine loop with their own options instead, and those that call Exit themselves then
 * expect GEngine to be null.
 */
#include "FrameworkTestEngine.h"
#include "GameThreadTasks.h"
#include "GameplayStatics.h"

#include <filesystem>
#include <fstream>

#include <unistd.h>

namespace
{
class FrameworkEndToEndTest : public FrameworkEngineTest
{
};
} // namespace

// The default map of the test content, a timer bound by name on a level actor, and a change of
// the global time dilation half way.
TEST_F(FrameworkEndToEndTest, LevelWithTwoActorsRunsItsNamedTimerOnScheduleUnderDilation)
{
    StartEngine();
    ASSERT_EQ(UGameplayStatics::GetCurrentLevelName(World()), FString("FrameworkTest"));
    TArray<AActor*> Actors;
    UGameplayStatics::GetAllActorsOfClass(World(), AFrameworkTestActor::StaticClass(), Actors);
    ASSERT_EQ(Actors.Num(), 2);
    AFrameworkTestActor* Node = FindActor<AFrameworkTestActor>("Node_12");
    ASSERT_NE(Node, nullptr);
    EXPECT_TRUE(World()->GetTimerManager().IsTimerActive(Node->TimerHandle));

    // Every half second of game time, counted from the first frame's time step on.
    const float Step = 1.f / 60.f;
    // Frames add up from row to row: 20, 40 and 70 frames are about 0.33, 0.67 and 1.17 seconds.
    // With a call every half second, that is 0, 1 and 2 calls. The check points lie well away from
    // a due time, so rounding in the steps cannot change a count.
    const struct
    {
        int32 Frames;
        int32 ExpectedCalls;
    } Schedule[] = {{20, 0}, {20, 1}, {30, 2}};
    for (const auto& Point : Schedule)
    {
        for (int32 Frame = 0; Frame < Point.Frames; ++Frame)
        {
            ASSERT_TRUE(this->Frame(Step));
        }
        EXPECT_EQ(Node->TimerCount, Point.ExpectedCalls) << "at game time " << World()->GetTimeSeconds();
    }
    // The second call is due at 1.0 second plus the first frame's step; two steps of tolerance
    // allow for the frame on which it lands.
    EXPECT_NEAR(Node->LastTimerWorldTime, 1.0 + Step, 2 * Step);

    // Double speed: the next two calls come after half a second of real frames.
    UGameplayStatics::SetGlobalTimeDilation(Node, 2.f);
    const double GameTimeBefore = World()->GetTimeSeconds();
    for (int32 Frame = 0; Frame < 30; ++Frame)
    {
        ASSERT_TRUE(this->Frame(Step));
    }
    // 30 frames of 1/60 second at double speed make 1.0 second of game time, enough for two more
    // calls and a total of 4.
    EXPECT_NEAR(World()->GetTimeSeconds() - GameTimeBefore, 1.0, 1e-4);
    EXPECT_EQ(Node->TimerCount, 4);
    // The other actor of the same class must stay at 0, which shows that the timer is bound to one
    // object and not to the class.
    EXPECT_EQ(FindActor<AFrameworkTestActor>("Node_13")->TimerCount, 0);
}

TEST_F(FrameworkEndToEndTest, GameThreadTasksRunAtTheStartOfTheNextFrame)
{
    StartEngine("Other");
    TArray<FString> Order;
    AFrameworkTestActor* Lonely = FindActor<AFrameworkTestActor>("Lonely");
    FGameThreadTasks::Post(
        [&]()
        {
            Order.Add(FString::Printf("task ticks=%d", Lonely->TickCount));
            // Posted from a task: waits for the frame after.
            FGameThreadTasks::Post([&]() { Order.Add(FString::Printf("inner ticks=%d", Lonely->TickCount)); });
        });
    EXPECT_TRUE(Order.IsEmpty());
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    // The task runs before the actor's first tick and sees 0. The inner task, posted during that
    // frame, runs at the start of the second frame, when the actor has ticked once, and sees 1.
    EXPECT_EQ(Order, (TArray<FString>{"task ticks=0", "inner ticks=1"}));
}

TEST_F(FrameworkEndToEndTest, InterfaceHookRunsAfterTheWorldTick)
{
    StartEngine("Other");
    AFrameworkTestActor* Lonely = FindActor<AFrameworkTestActor>("Lonely");
    TArray<int32> TicksSeen;
    FEngineLoop::SetInterfaceFrameHook([&](float) { TicksSeen.Add(Lonely->TickCount); });
    ASSERT_TRUE(Frame());
    ASSERT_TRUE(Frame());
    // The hook captures locals by reference, so it must be removed before they go out of scope.
    // The frame after it also shows that a removed hook is no longer called, as TicksSeen keeps
    // two entries.
    FEngineLoop::SetInterfaceFrameHook(nullptr);
    ASSERT_TRUE(Frame());
    EXPECT_EQ(TicksSeen, (TArray<int32>{1, 2}));
}

TEST_F(FrameworkEndToEndTest, RunStopsAtTheBoundAndShutsDown)
{
    FLaunchOptions Options;
    Options.ContentDir = FrameworkTest::ContentDir();
    Options.SavedDir = FrameworkTest::MakeScratchDir("Run");
    Options.MaxSeconds = 0.5;
    FString Error;
    ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
    UFrameworkTestGameInstance* GameInstance = Cast<UFrameworkTestGameInstance>(GEngine->GameInstance);
    ASSERT_NE(GameInstance, nullptr);
    // A weak pointer watches the game instance without keeping it alive, so it can show after Exit
    // that the object is gone.
    const TWeakObjectPtr<UFrameworkTestGameInstance> Weak(GameInstance);
    ASSERT_TRUE(Loop.Run(Error)) << *Error;
    // Half a second in 30 frames means the run advances by 1/60 second a frame here.
    EXPECT_EQ(Loop.GetSummary().Frames, 30);
    EXPECT_EQ(Loop.GetSummary().MapName, FString("/Game/Maps/FrameworkTest"));
    EXPECT_EQ(Loop.GetSummary().Actors, 7);
    Loop.Exit();
    EXPECT_EQ(GEngine, nullptr);
    EXPECT_FALSE(Weak.IsValid());
}

TEST_F(FrameworkEndToEndTest, StartUpRefusesBadFoldersAndMaps)
{
    // A null Content stands for the test content and a null Map leaves the default map, so each
    // row has one thing wrong with it.
    const struct
    {
        const char* Content;
        const char* Map;
        const char* Expected;
    } Cases[] = {
        {"/no/such/folder", nullptr, "does not exist"},
        {nullptr, "Missing", "Missing.json"},
        {nullptr, "BadClass", "NoSuchActor"},
    };
    for (const auto& Case : Cases)
    {
        FLaunchOptions Options;
        Options.ContentDir = Case.Content ? FString(Case.Content) : FrameworkTest::ContentDir();
        Options.SavedDir = FrameworkTest::MakeScratchDir("Refused");
        if (Case.Map)
        {
            Options.Map = Case.Map;
        }
        FEngineLoop Refused;
        FString Error;
        EXPECT_FALSE(Refused.Init(Options, Error)) << Case.Expected;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
        // Exit is called even though Init failed: a refused start must still leave no engine
        // behind for the next case.
        Refused.Exit();
        EXPECT_EQ(GEngine, nullptr);
    }
}

TEST_F(FrameworkEndToEndTest, StartUpRefusesASavedFolderItCannotWriteIn)
{
    namespace fs = std::filesystem;
    const fs::path Scratch(FrameworkTest::MakeScratchDir("SavedChecks").ToStdString());
    // The stream is a temporary, so the file is written and closed by the end of this statement,
    // before a case uses it as a folder.
    std::ofstream(Scratch / "AFile") << "not a folder";
    fs::create_directories(Scratch / "ReadOnly");
    fs::permissions(Scratch / "ReadOnly", fs::perms::owner_read | fs::perms::owner_exec);
    // Permissions do not hold back the superuser.
    const bool bPermissionsHold = ::geteuid() != 0;
    // The rows cover an existing path and one still to be made, under a file, under a read-only
    // folder and in a fresh place. When run as the superuser, both ReadOnly rows expect success.
    const struct
    {
        fs::path Saved;
        const char* Expected; // null: accepted
    } Cases[] = {
        {Scratch / "AFile", "cannot be used: it is not a folder"},
        {Scratch / "AFile" / "Sub", "is not a folder"},
        {Scratch / "ReadOnly", bPermissionsHold ? "cannot be written" : nullptr},
        {Scratch / "ReadOnly" / "New" / "Deeper", bPermissionsHold ? "cannot be made in" : nullptr},
        {Scratch / "Fresh" / "Saved", nullptr},
    };
    for (const auto& Case : Cases)
    {
        FLaunchOptions Options;
        Options.ContentDir = FrameworkTest::ContentDir();
        Options.SavedDir = FString(Case.Saved.string());
        FEngineLoop Run;
        FString Error;
        EXPECT_EQ(Run.Init(Options, Error), Case.Expected == nullptr) << Case.Saved << ": " << *Error;
        if (Case.Expected)
        {
            EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
            EXPECT_TRUE(Error.Contains(FString(Case.Saved.string()))) << *Error;
        }
        Run.Exit();
        EXPECT_EQ(GEngine, nullptr);
    }
    // Gives the owner write access back, without which an ordinary user could not remove what lies
    // in the folder.
    fs::permissions(Scratch / "ReadOnly", fs::perms::owner_all);
}

// The bundled content is the game's campaign: without the game module (as in this program) its
// classes are unknown, and the start says which setting of which file names them. The game's
// own tests open it.
TEST_F(FrameworkEndToEndTest, TheBundledContentNeedsTheGameModule)
{
    FLaunchOptions Options;
    Options.ContentDir = FrameworkTest::SourceDir() + "/Content";
    Options.SavedDir = FrameworkTest::MakeScratchDir("Bundled");
    Options.MaxFrames = 3;
    FString Error;
    EXPECT_FALSE(Loop.Init(Options, Error));
    EXPECT_TRUE(Error.Contains("Engine ini")) << *Error;
    EXPECT_TRUE(Error.Contains("/Script/Tessaron.")) << *Error;
}
