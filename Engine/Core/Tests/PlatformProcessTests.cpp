/*
 * Checks how a folder is handed to the desktop's opener and how a program is started. The fixture
 * tests install a launch handler that records each request, so nothing is started; the last test
 * has no handler, starts a real program and polls the disk for its result. The handler is shared
 * by the whole process, which is why it has to be gone before a real start.
 */
#include "CoreTestDirs.h"
#include "HAL/PlatformProcess.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

namespace
{
struct FLaunch
{
    FString Program;
    TArray<FString> Arguments;
};

// Records launches instead of starting anything, for the life of a test.
class PlatformProcess : public ::testing::Test
{
protected:
    TArray<FLaunch> Launches;
    // The handler returns this as the outcome of the start; setting it to false plays a failed
    // launch.
    bool Answer = true;

    void SetUp() override
    {
        // The lambda captures this, so TearDown must remove it before the fixture is destroyed.
        FPlatformProcess::SetLaunchHandler([this](const FString& Program, const TArray<FString>& Arguments) {
            Launches.Add({Program, Arguments});
            return Answer;
        });
    }
    void TearDown() override { FPlatformProcess::SetLaunchHandler(nullptr); }
};

TEST_F(PlatformProcess, ExploreFolderHandsTheFolderToTheOpenerAsOneArgument)
{
    // Pasted into a shell line, this name would be split at the spaces and its commands run.
    const FString Folder = "/home/player/Saved/My Crests; rm -rf ~ $(reboot) 'x'";
    EXPECT_TRUE(FPlatformProcess::ExploreFolder(Folder));
    ASSERT_EQ(Launches.Num(), 1);
    EXPECT_EQ(Launches[0].Program, FString("xdg-open"));
    ASSERT_EQ(Launches[0].Arguments.Num(), 1);
    EXPECT_EQ(Launches[0].Arguments[0], Folder);

    Answer = false;
    EXPECT_FALSE(FPlatformProcess::ExploreFolder("/tmp")) << "a failed start is reported";
}

TEST_F(PlatformProcess, ExploreFolderRefusesRelativeAndEmptyPaths)
{
    // None of these starts with a slash, and the dashed ones could be read by the opener as
    // options.
    for (const char* Folder : {"", "Saved", "--help", "-x/y"})
    {
        EXPECT_FALSE(FPlatformProcess::ExploreFolder(Folder)) << Folder;
    }
    EXPECT_TRUE(Launches.IsEmpty());
}

// The real start: a name full of shell characters reaches the program unchanged.
TEST(PlatformProcessLaunch, ArgumentsReachTheProgramLiterally)
{
    const std::filesystem::path Dir(MakeCoreTestDir("Launch").ToStdString());
    const std::filesystem::path Target = Dir / "a;b $(echo x) `y` 'z'.txt";
    ASSERT_TRUE(FPlatformProcess::LaunchDetached("touch", {FString(Target.string())}));
    // The program runs on its own; wait for its file, within a generous bound.
    for (int32 Try = 0; Try < 500 && !std::filesystem::exists(Target); ++Try)
    {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    EXPECT_TRUE(std::filesystem::exists(Target));
    // One entry means touch made the target and nothing beside it, so the folder has to start
    // empty.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(Dir), std::filesystem::directory_iterator()), 1);

    EXPECT_FALSE(FPlatformProcess::LaunchDetached("tessaron-no-such-program", {}));
    EXPECT_FALSE(FPlatformProcess::LaunchDetached("", {}));
}
} // namespace
