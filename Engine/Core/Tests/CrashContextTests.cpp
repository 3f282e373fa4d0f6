/*
 * Exercises the process-wide key/value data kept for crash reports, its dump as "Key=Value" lines,
 * and its appearance in a fatal report.
 */
#include "Misc/CrashContext.h"
#include "Misc/FatalError.h"

#include <gtest/gtest.h>

TEST(CrashContext, EmptyValueRemovesKey)
{
    FCrashContext::ResetGameData();
    FCrashContext::SetGameData("GameVersion", "0.1.0");
    FCrashContext::SetGameData("Map", "Campaign");
    FCrashContext::SetGameData("GameVersion", "0.2.0");
    EXPECT_EQ(FCrashContext::Dump(), FString("GameVersion=0.2.0\nMap=Campaign\n"));
    FCrashContext::SetGameData("GameVersion", "");
    EXPECT_EQ(FCrashContext::GetGameData("GameVersion"), FString());
    EXPECT_EQ(FCrashContext::Dump(), FString("Map=Campaign\n"));
    FCrashContext::ResetGameData();
    EXPECT_TRUE(FCrashContext::Dump().IsEmpty());
}

TEST(CrashContextDeathTest, FatalReportPrintsTheContext)
{
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    // The block runs in a child process, so the key set here does not reach the parent's data.
    EXPECT_DEATH(
        {
            FCrashContext::SetGameData("GameVersion", "9.9.9");
            LowLevelFatalError("No game state!");
        },
        "No game state!(.|\n)*GameVersion=9\\.9\\.9");
}
