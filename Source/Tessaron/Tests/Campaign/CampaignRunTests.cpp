/*
 * Runs the campaign's main job with lists of command line options and checks what comes back: the
 * exit code, the text on its output and error streams, and the files left on disk. Each test has a
 * scratch folder of its own, and its runs share one saved folder below it, so a slot written by
 * one run can be loaded by the next. The runs here end with 0 when the job is done, 1 when a slot,
 * a content file or the picture fails, and 2 when the options themselves are refused.
 */
#include "CampaignMainJob.h"
#include "TessaronTestDirs.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <string>

namespace fs = std::filesystem;

namespace
{
// The main job as a player runs it, on its own saved folder.
class CampaignRun : public ::testing::Test
{
protected:
    fs::path Scratch;
    fs::path Saved;
    // Goes up by one with each run, so the runs of one test are numbered 0, 1, 2 and so on.
    int Runs = 0;

    void SetUp() override
    {
        // The running test's name is part of the folder's name, as in
        // Tessaron_CampaignRun_OptionsAndExitCodes, so two tests of this fixture do not meet each
        // other's saves.
        Scratch = TessaronTest::MakeScratchDir(std::string("Tessaron_CampaignRun_") +
                                               ::testing::UnitTest::GetInstance()->current_test_info()->name());
        Saved = Scratch / "Saved";
    }

    // Each call passes the same Saved folder, which is what lets a later run load an earlier run's
    // slot. Content is the bundled folder unless a test hands in a copy it has changed.
    FRun Run(std::initializer_list<std::string> Args, const std::string& Content = BundledContent())
    {
        return RunMainJob(Args, Content, Saved, Scratch, Runs++);
    }

    // Only builds the path, so a test can also ask for a slot that must not exist: "Day100"
    // becomes SaveGames/Day100.sav below Saved.
    fs::path SlotFile(const std::string& Slot) const { return Saved / "SaveGames" / (Slot + ".sav"); }

    // A campaign saved at its start: no in-game day has to pass for it.
    void SaveAtStart(const std::string& Slot)
    {
        const FRun Result = Run({"--headless", "--days", "0", "--save", Slot});
        ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
        ASSERT_TRUE(fs::is_regular_file(SlotFile(Slot))) << Result.Err;
    }
};

} // namespace

TEST_F(CampaignRun, ThePlayedDaysEndInASummaryAndTheMonthlyAutosave)
{
    const FRun Result = Run({"--headless", "--days", "40", "--seed", "7"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    // The line break is part of the text looked for: without it "days run: 40" would also be found
    // in "days run: 400".
    for (const char* Line : {"seed: 7\n", "days run: 40\n"})
    {
        EXPECT_NE(Result.Out.find(Line), std::string::npos) << Line << "\n" << Result.Out;
    }
    // Thirty-day months: forty days from the first of a year end on the eleventh of its second month.
    const size_t Start = Result.Out.find("start date: ");
    const size_t End = Result.Out.find("end date: ");
    // Both positions must be real before they are used: npos + 12 wraps round to 11, and the text
    // cut there would have nothing to do with a date.
    ASSERT_NE(Start, std::string::npos) << Result.Out;
    ASSERT_NE(End, std::string::npos) << Result.Out;
    // "start date: " is 12 characters long and "end date: " is 10, so the dates begin at those
    // offsets. The year is read from the output, which keeps the test free of the campaign's
    // starting year; the 11 characters compared below are the date's ten and the line break.
    const std::string Year = Result.Out.substr(Start + 12, 4);
    EXPECT_EQ(Result.Out.substr(Start + 12, 11), Year + "-01-01\n") << Result.Out;
    EXPECT_EQ(Result.Out.substr(End + 10, 11), Year + "-02-11\n") << Result.Out;
    // The run had no --save, so this slot has to come from the campaign itself as it passes into
    // the second month.
    EXPECT_TRUE(fs::is_regular_file(SlotFile("Autosave"))) << "a month went by";
}

TEST_F(CampaignRun, TheSameSeedGivesTheSameSummaryAndSave)
{
    // The two runs differ only in their slot names, so both saves stay on disk side by side to be
    // compared.
    const FRun First = Run({"--headless", "--days", "45", "--seed", "11", "--save", "First"});
    const FRun Second = Run({"--headless", "--days", "45", "--seed", "11", "--save", "Second"});
    ASSERT_EQ(First.ExitCode, 0) << First.Err;
    ASSERT_EQ(Second.ExitCode, 0) << Second.Err;
    EXPECT_EQ(First.Out, Second.Out);
    // Bytes are compared, so a save that held its own slot name or the time of writing would fail
    // here.
    EXPECT_EQ(ReadFile(SlotFile("First")), ReadFile(SlotFile("Second")));
}

TEST_F(CampaignRun, AContinuedCampaignPlaysTheSameTwice)
{
    const FRun Straight = Run({"--headless", "--days", "100", "--save", "Day100"});
    ASSERT_EQ(Straight.ExitCode, 0) << Straight.Err;
    // Neither of the two runs is given --save, so both start from the Day100 slot that the first
    // run wrote.
    const FRun First = Run({"--headless", "--load", "Day100", "--days", "100"});
    const FRun Second = Run({"--headless", "--load", "Day100", "--days", "100"});
    ASSERT_EQ(First.ExitCode, 0) << First.Err;
    EXPECT_EQ(First.Out, Second.Out);
    // Counts the days of this run alone: a campaign loaded at day 100 and played for 100 more
    // reports 100, not 200.
    EXPECT_NE(First.Out.find("days run: 100\n"), std::string::npos) << First.Out;
}

TEST_F(CampaignRun, ALoadedSlotResavesToTheSameBytes)
{
    SaveAtStart("Start");
    for (const char* Copy : {"CopyA", "CopyB"})
    {
        const FRun Result = Run({"--headless", "--load", "Start", "--days", "0", "--save", Copy});
            ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    }
    // The copies are compared with each other and not with Start, so the test asks for a
    // repeatable load and save, not for a copy equal to the slot it came from.
    EXPECT_EQ(ReadFile(SlotFile("CopyA")), ReadFile(SlotFile("CopyB")));
}

TEST_F(CampaignRun, ASlotThatDoesNotReadIsRefusedAndLeftAsItWas)
{
    SaveAtStart("Start");
    const std::string Whole = ReadFile(SlotFile("Start"));
    // The cases below cut the save in half and change its middle byte, which needs a save of some
    // length.
    ASSERT_GT(Whole.size(), 64u);
    std::string Tampered = Whole;
    // XOR with a value other than zero changes the byte whatever it was, 0x00 to 0x5a or 0x5a to
    // 0x00, while the length stays the same. This case therefore differs from the whole save in
    // content alone.
    Tampered[Tampered.size() / 2] = static_cast<char>(Tampered[Tampered.size() / 2] ^ 0x5a);
    const struct
    {
        const char* Slot;
        std::string Bytes;
    } Cases[] = {
        {"Truncated", Whole.substr(0, Whole.size() / 2)},
        {"Tampered", Tampered},
        {"Foreign", "not a save game at all\n"},
    };
    for (const auto& Case : Cases)
    {
        // The stream is a temporary, closed at the end of this statement, so the bytes are on disk
        // before the run opens the slot.
        std::ofstream(SlotFile(Case.Slot), std::ios::binary) << Case.Bytes;
        const FRun Result = Run({"--headless", "--load", Case.Slot, "--days", "5"});
        EXPECT_EQ(Result.ExitCode, 1) << Case.Slot << ": " << Result.Err;
        EXPECT_NE(Result.Err.find(Case.Slot), std::string::npos) << Result.Err;
        EXPECT_EQ(ReadFile(SlotFile(Case.Slot)), Case.Bytes) << Case.Slot;
        // A refused slot must not be replaced by a new campaign: that would have printed a
        // summary.
        EXPECT_TRUE(Result.Out.empty()) << Result.Out;
    }
    const FRun Missing = Run({"--headless", "--load", "Nowhere", "--days", "5"});
    EXPECT_EQ(Missing.ExitCode, 1);
    EXPECT_NE(Missing.Err.find("Nowhere"), std::string::npos) << Missing.Err;
    // Asking for a slot that is not there must not create it either.
    EXPECT_FALSE(fs::exists(SlotFile("Nowhere")));
}

TEST_F(CampaignRun, AContentFileWithABadFieldIsNamedWithItsField)
{
    const fs::path Content = Scratch / "Content";
    // The change is made in a copy, so the bundled content stays as it is for the other tests.
    fs::copy(BundledContent(), Content, fs::copy_options::recursive);
    const fs::path Family = Content / "Families" / "DA_Family_Gorse.json";
    std::string Text = ReadFile(Family);
    const size_t At = Text.find("\"Normal\"");
    ASSERT_NE(At, std::string::npos);
    // Replaces the eight characters of "Normal" with its quotes. The new value is quoted too, so
    // the file is still well-formed JSON and only the field's value is wrong.
    Text.replace(At, 8, "\"Marquis\"");
    std::ofstream(Family, std::ios::binary) << Text;

    const FRun Result = Run({"--headless", "--days", "5"}, Content.string());
    EXPECT_EQ(Result.ExitCode, 1) << Result.Err;
    EXPECT_NE(Result.Err.find("DA_Family_Gorse.json: FamilyType"), std::string::npos) << Result.Err;
    EXPECT_NE(Result.Err.find("Campaign.json"), std::string::npos) << "the fiefdom naming the family: " << Result.Err;
}

TEST_F(CampaignRun, OptionsAndExitCodes)
{
    const FRun Help = Run({"--help"});
    EXPECT_EQ(Help.ExitCode, 0);
    for (const char* Text : {"--days N", "--load SLOT", "--save SLOT", "--bench", "  3  "})
    {
        EXPECT_NE(Help.Out.find(Text), std::string::npos) << Text;
    }
    const FRun Bad = Run({"--days", "-4"});
    EXPECT_EQ(Bad.ExitCode, 2);
    EXPECT_NE(Bad.Err.find("--days"), std::string::npos) << Bad.Err;
    // A slot name that climbs out of the saved folder counts as a bad option, so the code is 2 and
    // not the 1 of a slot that fails to load.
    const FRun Path = Run({"--days", "1", "--save", "../../outside"});
    EXPECT_EQ(Path.ExitCode, 2) << Path.Err;
}

TEST_F(CampaignRun, TheBundledCampaignStartsWithoutPlayingADay)
{
    const FRun Result = Run({"--headless", "--days", "0"});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    EXPECT_NE(Result.Out.find("seed: 1\n"), std::string::npos) << "the default seed\n" << Result.Out;
    EXPECT_NE(Result.Out.find("days run: 0\n"), std::string::npos) << Result.Out;
    EXPECT_EQ(Result.Out.find("startup seconds"), std::string::npos) << "figures only with --bench";

    const FRun Bench = Run({"--headless", "--days", "0", "--bench"});
    ASSERT_EQ(Bench.ExitCode, 0) << Bench.Err;
    // Only the labels are looked for, because the figures after them depend on the machine.
    for (const char* Line : {"startup seconds: ", "days per second: ", "save milliseconds: ", "load milliseconds: ",
                             "peak memory megabytes: "})
    {
        EXPECT_NE(Bench.Out.find(Line), std::string::npos) << Line << "\n" << Bench.Out;
    }
}

// Prompts, notifications and the screenshot of a run.
TEST_F(CampaignRun, TheSummaryCountsPromptsAndNotificationsAndTheScreenIsWrittenAsAPicture)
{
    const fs::path Picture = Scratch / "screen.png";
    const FRun Result = Run({"--headless", "--days", "40", "--screenshot", Picture.string()});
    ASSERT_EQ(Result.ExitCode, 0) << Result.Err;
    for (const char* Line : {"prompts activated Now: ", "Now prompts answered: ", "hours held by prompts: ", "notifications posted: ",
                             "notifications kept: ", "system log Delegation: "})
    {
        EXPECT_NE(Result.Out.find(Line), std::string::npos) << Line << "\n" << Result.Out;
    }
    // One map widget over each of the twelve seats, and the map state shows them all.
    const size_t MapWidgets = Result.Out.find("map widgets: 12 locations, ");
    ASSERT_NE(MapWidgets, std::string::npos) << Result.Out;
    // Both start at -1, so a number that was not read cannot pass for a count.
    int Caravans = -1;
    int Shown = -1;
    // sscanf returns how many numbers it read, so 2 means that the whole line had the expected
    // form up to the second number.
    EXPECT_EQ(std::sscanf(Result.Out.c_str() + MapWidgets, "map widgets: 12 locations, %d caravans, %d shown", &Caravans, &Shown), 2);
    EXPECT_GE(Shown, 12) << Result.Out.substr(MapWidgets, 60);
    EXPECT_NE(Result.Out.find("map modes: 2, active none\n"), std::string::npos) << "both bundled modes loaded, none on in a headless run";
    // These are the eight bytes that open every PNG file.
    EXPECT_EQ(ReadFile(Picture).substr(0, 8), std::string("\x89PNG\r\n\x1a\n", 8));

    // Below a file, no folder can be made for the picture.
    const FRun Unwritable = Run({"--headless", "--days", "1", "--screenshot", (Picture / "screen.png").string()});
    // The options were valid and the picture failed later, hence 1; the run below, where
    // --screenshot lacks its value, ends with 2.
    EXPECT_EQ(Unwritable.ExitCode, 1);
    EXPECT_NE(Unwritable.Err.find("screenshot could not be written"), std::string::npos) << Unwritable.Err;
    const FRun NoValue = Run({"--headless", "--days", "1", "--screenshot"});
    EXPECT_EQ(NoValue.ExitCode, 2) << NoValue.Err;
}
