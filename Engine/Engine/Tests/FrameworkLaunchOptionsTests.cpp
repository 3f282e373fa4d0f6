/*
 * Checks how command line arguments become launch options, and that bad ones are refused with a
 * message that names the problem. ParseOk serves the tests with valid input; the refusal tests
 * call Parse themselves and look for a fragment of the error.
 */
#include "LaunchOptions.h"

#include <gtest/gtest.h>

namespace
{
// A failed parse is recorded with EXPECT_TRUE, which does not stop the test, so the options are
// returned even then and the caller's own checks still run.
FLaunchOptions ParseOk(std::initializer_list<const char*> Args)
{
    TArray<FString> List;
    for (const char* Arg : Args)
    {
        List.Add(FString(Arg));
    }
    FLaunchOptions Options;
    FString Error;
    EXPECT_TRUE(Options.Parse(List, Error)) << *Error;
    return Options;
}
} // namespace

TEST(FrameworkLaunchOptions, ReadsEveryOption)
{
    // The value -7 is accepted although it starts with a dash, while a word with two dashes after
    // --content is refused as a missing value in the table further down.
    const FLaunchOptions Options = ParseOk({"--content", "C", "--saved", "S", "--seed", "-7", "--headless", "--frames",
                                            "12", "--seconds", "2.5", "--map", "Campaign", "--version"});
    EXPECT_EQ(Options.ContentDir, FString("C"));
    EXPECT_EQ(Options.SavedDir, FString("S"));
    EXPECT_TRUE(Options.bHasSeed);
    EXPECT_EQ(Options.Seed, -7);
    EXPECT_TRUE(Options.bHeadless);
    EXPECT_EQ(Options.MaxFrames, 12);
    EXPECT_DOUBLE_EQ(Options.MaxSeconds, 2.5);
    EXPECT_EQ(Options.Map, FString("Campaign"));
    EXPECT_TRUE(Options.bShowVersion);
    EXPECT_FALSE(Options.bShowHelp);
}

TEST(FrameworkLaunchOptions, ReadsARunOfDays)
{
    const FLaunchOptions Options =
        ParseOk({"--headless", "--days", "0", "--seed", "9", "--load", "Autosave", "--save", "Copy", "--bench"});
    // A count of 0 days is still a run of days, so IsDaysRun has to tell a given 0 from an option
    // that was left out.
    EXPECT_TRUE(Options.IsDaysRun());
    EXPECT_EQ(Options.Days, 0);
    EXPECT_EQ(Options.LoadSlot, FString("Autosave"));
    EXPECT_EQ(Options.SaveSlot, FString("Copy"));
    EXPECT_TRUE(Options.bBench);
    EXPECT_FALSE(ParseOk({}).IsDaysRun());
}

TEST(FrameworkLaunchOptions, DefaultsLeaveTheRunUnbounded)
{
    const FLaunchOptions Options = ParseOk({});
    EXPECT_FALSE(Options.bHasSeed);
    // Zero means no bound for frames and seconds, which is why an explicit 0 is refused for both.
    EXPECT_EQ(Options.MaxFrames, 0);
    EXPECT_EQ(Options.MaxSeconds, 0.0);
    EXPECT_TRUE(Options.ContentDir.IsEmpty());
}

TEST(FrameworkLaunchOptions, RefusesBadInputWithAMessage)
{
    struct FCase
    {
        std::vector<const char*> Args;
        const char* Expected;
    };
    // The rows go from single bad values to bad combinations. 99999999999 is all digits but does
    // not fit in 32 bits. The escape character must come back spelled out as \x1b, so the message
    // holds no raw control character. --load, --save and --bench need --days, which in turn
    // excludes --frames and --map; both of those share one message.
    const FCase Cases[] = {
        {{"--frames"}, "--frames needs a value"},
        {{"--frames", "0"}, "positive whole number"},
        {{"--frames", "-3"}, "positive whole number"},
        {{"--frames", "12x"}, "positive whole number"},
        {{"--frames", "99999999999"}, "positive whole number"},
        {{"--seed", "abc"}, "32-bit integer"},
        {{"--seconds", "nan"}, "positive number"},
        {{"--seconds", "-1"}, "positive number"},
        {{"--seconds", "0"}, "positive number"},
        {{"--content", "--headless"}, "--content needs a value"},
        {{"--map", ""}, "--map needs a value, not an empty text"},
        {{"--map", "  "}, "--map needs a value, not an empty text"},
        {{"--saved", ""}, "--saved needs a value, not an empty text"},
        {{"--content", ""}, "--content needs a value, not an empty text"},
        {{"--bogus"}, "unknown option \"--bogus\""},
        {{"--\x1b[2Jx"}, "unknown option \"--\\x1b[2Jx\""},
        {{"Campaign"}, "unknown option"},
        {{"--days", "-1"}, "--days needs a whole number of 0 or more"},
        {{"--days", "ten"}, "--days needs a whole number of 0 or more"},
        {{"--days"}, "--days needs a value"},
        {{"--days", "5", "--load", "../x"}, "--load needs a save slot name"},
        {{"--days", "5", "--save", "a/b"}, "--save needs a save slot name"},
        {{"--load", "A"}, "give --days N as well"},
        {{"--save", "A"}, "give --days N as well"},
        {{"--bench"}, "give --days N as well"},
        {{"--days", "5", "--frames", "3"}, "does not go with --frames"},
        {{"--days", "5", "--map", "Campaign"}, "does not go with --frames"},
    };
    for (const FCase& Case : Cases)
    {
        TArray<FString> List;
        for (const char* Arg : Case.Args)
        {
            List.Add(FString(Arg));
        }
        FLaunchOptions Options;
        FString Error;
        EXPECT_FALSE(Options.Parse(List, Error)) << Case.Expected;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << *Error;
    }
}

TEST(FrameworkLaunchOptions, RefusalsQuoteAShortPrefixOfTheArgument)
{
    const FString Long(100000, 'z');
    // The long text arrives once as an unknown option and once as a bad value, since both refusals
    // quote the argument.
    for (const TArray<FString>& Args : {TArray<FString>{Long}, TArray<FString>{FString("--frames"), Long}})
    {
        FLaunchOptions Options;
        FString Error;
        EXPECT_FALSE(Options.Parse(Args, Error));
        // Left keeps a failing test from printing all 100000 characters.
        EXPECT_LT(Error.Len(), 200) << *Error.Left(200);
        EXPECT_TRUE(Error.Contains("zzz...")) << *Error;
    }
}
