/*
 * Checks how config text is parsed, layered and saved. The ConfigFile tests feed text straight
 * into an FConfigFile, where each Combine call applies another layer on top of the earlier ones
 * and its last argument tells the user's layer from the defaults. The ConfigHierarchy tests go
 * through the global GConfig and real files in a scratch directory, so they clear its cache
 * whenever a value has to come from disk again. Warnings are observed through an output device
 * that is registered with the log for as long as the collector lives.
 */
#include "CoreTestDirs.h"
#include "Logging/Log.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
// Collects warnings so tests can see that bad lines were reported.
class FWarningCollector : public FOutputDevice
{
public:
    TArray<FString> Warnings;
    // Registration is tied to the object's lifetime: the log holds a raw pointer to the collector,
    // so the destructor must take it out before the memory goes away.
    FWarningCollector() { FLog::AddOutputDevice(this); }
    ~FWarningCollector() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category) override
    {
        if (Verbosity == ELogVerbosity::Warning)
        {
            Warnings.Add(Message);
        }
    }
};

// Returns the values by value so that an expectation can compare the whole array, order and
// duplicates included, in one expression.
TArray<FString> ArrayOf(const FConfigFile& File, const char* Section, const char* Key)
{
    TArray<FString> Values;
    File.GetArray(Section, Key, Values);
    return Values;
}

// A project whose Content/Config and Saved/Config live in a scratch directory.
class ConfigHierarchy : public ::testing::Test
{
protected:
    FString Dir;

    void SetUp() override
    {
        // The directory is named after the running test, so tests of this fixture do not share
        // files.
        Dir = MakeCoreTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        FPaths::SetProjectDir(Dir);
        // GConfig is global and may still hold files read by an earlier test; clearing it after
        // the directory change makes the next access read from the new place.
        GConfig->Clear();
    }
    void TearDown() override
    {
        // Drops the values read from the scratch directory before the default project directory is
        // restored, so later tests do not see them.
        GConfig->Clear();
        FPaths::SetProjectDir("");
    }
    void WriteDefault(const char* Name, const char* Text)
    {
        // ASSERT_TRUE returns from this helper only; the calling test goes on even when the file
        // could not be written.
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FConfigCacheIni::GetDefaultConfigFilename(Name)));
    }
    void WriteUser(const char* Name, const char* Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FConfigCacheIni::GetUserConfigFilename(Name)));
    }
};
} // namespace

TEST(ConfigFile, ArrayOperators)
{
    FConfigFile File;
    File.Combine("[/Script/Game.Settings]\n"
                 "+Maps=A\n+Maps=B\n+Maps=A\n"  // '+' skips the repeated A
                 ".Maps=B\n"                    // '.' adds it anyway
                 "Single=1\nSingle=2\n",
                 "Base", false);
    EXPECT_EQ(ArrayOf(File, "/Script/Game.Settings", "Maps"), TArray<FString>({"A", "B", "B"}));
    // A plain "Key=Value" line replaces what the key held, so of the two assignments only the last
    // remains.
    EXPECT_EQ(ArrayOf(File, "/Script/Game.Settings", "Single"), TArray<FString>({"2"}));

    File.Combine("[/script/game.settings]\n-maps=B\n+Maps=C\n", "Overlay", false);
    // Section and key match in any case. '-' removes every equal value, not just the first: A, B,
    // B loses both Bs, then C is appended.
    EXPECT_EQ(ArrayOf(File, "/Script/Game.Settings", "Maps"), TArray<FString>({"A", "C"}));
    File.Combine("[/Script/Game.Settings]\n!Maps=ClearArray\n+Maps=D\n", "Overlay", false);
    // '!' empties the array whatever text follows the '=', and the lines after it start afresh,
    // leaving D alone. The next step shows that '!' needs no value at all.
    EXPECT_EQ(ArrayOf(File, "/Script/Game.Settings", "Maps"), TArray<FString>({"D"}));
    File.Combine("[/Script/Game.Settings]\n!Maps\n", "Overlay", false);
    EXPECT_TRUE(ArrayOf(File, "/Script/Game.Settings", "Maps").IsEmpty());
    // '-' compares values exactly.
    File.Combine("[S]\n+K=Value\n-K=value\n", "Case", false);
    // Names ignore case but values do not, so "-K=value" leaves "Value" in place.
    EXPECT_EQ(ArrayOf(File, "S", "K"), TArray<FString>({"Value"}));
}

TEST(ConfigFile, CommentsQuotesAndBlanks)
{
    FConfigFile File;
    // Lines end in CRLF here, so a parser that left the carriage return in place would show it at
    // the end of the unquoted values.
    File.Combine("; leading comment\r\n"
                 "[Section]\r\n"
                 "# hash comment\r\n"
                 "  Key  =  spaced value  \r\n"
                 "Quoted=\"  keeps \\\"blanks\\\" ; and semicolons  \"\r\n"
                 "Semi=a;b\r\n"
                 "Empty=\r\n",
                 "Text", false);
    FString Value;
    ASSERT_TRUE(File.GetString("section", "KEY", Value));
    EXPECT_EQ(Value, FString("spaced value"));
    ASSERT_TRUE(File.GetString("Section", "Quoted", Value));
    // Quotes keep the outer blanks and \" yields a plain quote. The comparison is made
    // case-sensitive on purpose, to pin the exact text.
    EXPECT_TRUE(Value.Equals("  keeps \"blanks\" ; and semicolons  ", ESearchCase::CaseSensitive));
    ASSERT_TRUE(File.GetString("Section", "Semi", Value));
    // A semicolon starts a comment only at the start of a line, not inside a value.
    EXPECT_EQ(Value, FString("a;b"));
    ASSERT_TRUE(File.GetString("Section", "Empty", Value));
    // A key with nothing after '=' exists and holds an empty string, which differs from the
    // missing key below, where GetString returns false.
    EXPECT_TRUE(Value.IsEmpty());
    EXPECT_FALSE(File.GetString("Section", "Missing", Value));
}

TEST(ConfigFile, BadLinesAreSkippedWithWarnings)
{
    FWarningCollector Collector;
    FConfigFile File;
    // The good line "Fine=yes" stands between broken ones, which shows that a bad line costs only
    // itself and parsing resumes on the next.
    File.Combine("Orphan=1\n"
                 "[Good]\n"
                 "NoEquals\n"
                 "=NoKey\n"
                 "+=NoKeyEither\n"
                 "Open=\"never closed\n"
                 "Fine=yes\n"
                 "\x01\xff=binary\n"
                 "[Unclosed\n"
                 "Lost=1\n"
                 "[]\n",
                 "Bad.ini", false);
    FString Value;
    ASSERT_TRUE(File.GetString("Good", "Fine", Value));
    EXPECT_EQ(Value, FString("yes"));
    EXPECT_FALSE(File.GetString("Good", "Open", Value));
    // A header without its closing bracket still ends the section before it; otherwise "Lost=1"
    // would land in Good.
    EXPECT_FALSE(File.GetString("Good", "Lost", Value));
    EXPECT_FALSE(File.DoesSectionExist("Unclosed"));
    EXPECT_EQ(Collector.Warnings.Num(), 8);
    // Stops the test here when nothing was collected, since the next line reads element 0.
    ASSERT_FALSE(Collector.Warnings.IsEmpty());
    // A warning names its source and the line number counted from 1; "Orphan=1" is the first line
    // and belongs to no section.
    EXPECT_TRUE(Collector.Warnings[0].Contains("Bad.ini(1)"));
}

TEST(ConfigFile, WarningsQuoteAShortEscapedPrefixOfTheLine)
{
    FWarningCollector Collector;
    FConfigFile File;
    // 10 << 20 is 10485760 characters on one line without '=', far more than a message may quote.
    const std::string Long(10 << 20, 'x');
    File.Combine(FString("[S]\n" + Long + "\n\x1b]0;title\x07\x1b[2J\xff\n"), "Binary.ini", false);
    ASSERT_EQ(Collector.Warnings.Num(), 2);
    for (const FString& Warning : Collector.Warnings)
    {
        EXPECT_LT(Warning.Len(), 200) << Warning.Left(200);
        for (const char C : Warning.View())
        {
            // The cast matters where char is signed: a byte such as 0xff would be negative there
            // and wrongly count as below 0x20.
            EXPECT_FALSE(static_cast<unsigned char>(C) < 0x20 || C == 0x7f) << *Warning;
        }
    }
    EXPECT_TRUE(Collector.Warnings[0].Contains("Binary.ini(2)"));
    EXPECT_TRUE(Collector.Warnings[0].EndsWith("xxx...")) << *Collector.Warnings[0];
    // The second bad line is short enough to be quoted whole, with its control bytes and the
    // invalid 0xff spelled out as visible escapes.
    EXPECT_TRUE(Collector.Warnings[1].EndsWith("\\x1b]0;title\\x07\\x1b[2J\\xff")) << *Collector.Warnings[1];
}

TEST(ConfigFile, UserLayerRoundTrips)
{
    FConfigFile File;
    File.Combine("[S]\n+List=A\n+List=B\nName=Default\n", "Default", false);
    // Outer blanks and inner quotes are the hard case for saving: the writer has to quote and
    // escape them so that reading returns the same text.
    File.SetString("S", "Name", "  padded \"q\"  ");
    // X appears twice on purpose, because a writer that used '+' for each value would lose the
    // second one on reading.
    File.SetArray("S", "List", {"X", "Y", "X"});
    EXPECT_TRUE(File.IsDirty());

    // Rebuilds the state as a later run would: the same defaults first, then the saved user text
    // on top.
    FConfigFile Reread;
    Reread.Combine("[S]\n+List=A\n+List=B\nName=Default\n", "Default", false);
    Reread.Combine(File.UserLayerText(), "User", true);
    FString Name;
    ASSERT_TRUE(Reread.GetString("S", "Name", Name));
    EXPECT_TRUE(Name.Equals("  padded \"q\"  ", ESearchCase::CaseSensitive));
    EXPECT_EQ(ArrayOf(Reread, "S", "List"), TArray<FString>({"X", "Y", "X"}));
    // The defaults are not copied into the user's layer.
    EXPECT_FALSE(File.UserLayerText().Contains("Default"));
}

TEST_F(ConfigHierarchy, UserFileOverlaysDefaults)
{
    WriteDefault("Game", "[/Script/Tessaron.DaySettings]\nHoursPerDay=24\n+Months=30\n+Months=31\nName=Base\n");
    WriteUser("Game", "[/Script/Tessaron.DaySettings]\nHoursPerDay=12\n-Months=30\n+Months=28\n");
    int32 Hours = 0;
    ASSERT_TRUE(GConfig->GetInt("/Script/Tessaron.DaySettings", "HoursPerDay", Hours, GGameIni));
    // The user file is applied after the defaults, so 12 replaces 24.
    EXPECT_EQ(Hours, 12);
    TArray<FString> Months;
    EXPECT_EQ(GConfig->GetArray("/Script/Tessaron.DaySettings", "Months", Months, GGameIni), 2);
    // The defaults give 30, 31; the user file removes 30 and appends 28, which leaves 31, 28.
    EXPECT_EQ(Months, TArray<FString>({"31", "28"}));
    FString Name;
    ASSERT_TRUE(GConfig->GetString("/Script/Tessaron.DaySettings", "Name", Name, GGameIni));
    // A key that the user file does not mention falls through to the default.
    EXPECT_EQ(Name, FString("Base"));
    // Any config name works, with or without a defaults file.
    WriteDefault("Audio", "[/Script/BasicSettings.AudioSaving]\nMasterVolume=0.8\n");
    float Volume = 0.f;
    ASSERT_TRUE(GConfig->GetFloat("/Script/BasicSettings.AudioSaving", "MasterVolume", Volume, "Audio"));
    EXPECT_FLOAT_EQ(Volume, 0.8f);
    EXPECT_FALSE(GConfig->GetFloat("/Script/X", "Y", Volume, "NoSuchName"));
}

TEST_F(ConfigHierarchy, SaveWritesOnlyTheUserFile)
{
    WriteDefault("Gameplay", "[/Script/BasicSettings.GameplaySaving]\nDayNightCycle=True\nTooltipLockTime=0.5\n");
    const FString DefaultPath = FConfigCacheIni::GetDefaultConfigFilename("Gameplay");
    FString DefaultBefore;
    // Keeps the defaults file's text from before the save, to prove below that Flush left it
    // unchanged.
    ASSERT_TRUE(FFileHelper::LoadFileToString(DefaultBefore, DefaultPath));

    GConfig->SetBool("/Script/BasicSettings.GameplaySaving", "DayNightCycle", false, "Gameplay");
    GConfig->SetFloat("/Script/BasicSettings.GameplaySaving", "TooltipSpawnTime", 0.25f, "Gameplay");
    ASSERT_TRUE(GConfig->Flush("Gameplay"));

    FString DefaultAfter;
    ASSERT_TRUE(FFileHelper::LoadFileToString(DefaultAfter, DefaultPath));
    EXPECT_TRUE(DefaultAfter.Equals(DefaultBefore, ESearchCase::CaseSensitive));
    FString UserText;
    ASSERT_TRUE(FFileHelper::LoadFileToString(UserText, FConfigCacheIni::GetUserConfigFilename("Gameplay")));
    EXPECT_TRUE(UserText.Contains("DayNightCycle=False"));
    // TooltipLockTime was never set by code, so it must stay out of the user file; a copy there
    // would hide later changes to the default.
    EXPECT_FALSE(UserText.Contains("TooltipLockTime"));

    // Without this the reads below could be answered from memory and would prove nothing about the
    // saved file.
    GConfig->Clear();
    // Starts as true, the opposite of the saved value, so the later check cannot pass by accident.
    bool bCycle = true;
    float Lock = 0.f, Spawn = 0.f;
    ASSERT_TRUE(GConfig->GetBool("/Script/BasicSettings.GameplaySaving", "DayNightCycle", bCycle, "Gameplay"));
    ASSERT_TRUE(GConfig->GetFloat("/Script/BasicSettings.GameplaySaving", "TooltipLockTime", Lock, "Gameplay"));
    ASSERT_TRUE(GConfig->GetFloat("/Script/BasicSettings.GameplaySaving", "TooltipSpawnTime", Spawn, "Gameplay"));
    EXPECT_FALSE(bCycle);
    EXPECT_FLOAT_EQ(Lock, 0.5f);
    EXPECT_FLOAT_EQ(Spawn, 0.25f);

    // A second save keeps what the user's file already held.
    GConfig->SetInt("/Script/BasicSettings.GameplaySaving", "Extra", 3, "Gameplay");
    ASSERT_TRUE(GConfig->Flush("Gameplay"));
    // Forces another reload, so TooltipSpawnTime can only come from the file that the second save
    // wrote.
    GConfig->Clear();
    ASSERT_TRUE(GConfig->GetFloat("/Script/BasicSettings.GameplaySaving", "TooltipSpawnTime", Spawn, "Gameplay"));
    EXPECT_FLOAT_EQ(Spawn, 0.25f);
}

TEST_F(ConfigHierarchy, RemovedKeysStayRemovedOverDefaults)
{
    WriteDefault("Input", "[/Script/Engine.InputSettings]\n+ActionMappings=Jump\n+ActionMappings=Fire\n");
    // Both values come from the defaults, so removing the key must also be recorded in the user's
    // layer; otherwise the reload would bring Jump and Fire back.
    ASSERT_TRUE(GConfig->RemoveKey("/Script/Engine.InputSettings", "ActionMappings", GInputIni));
    ASSERT_TRUE(GConfig->Flush(GInputIni));
    GConfig->Clear();
    TArray<FString> Mappings;
    EXPECT_EQ(GConfig->GetArray("/Script/Engine.InputSettings", "ActionMappings", Mappings, GInputIni), 0);
}

TEST(ConfigCache, BoolParsing)
{
    // Words count in any case, and so does a nonzero number such as 7.
    for (const char* True : {"True", "true", "YES", "on", "1", "7"})
    {
        EXPECT_TRUE(FConfigCacheIni::ParseBool(True)) << True;
    }
    // Text that is empty or not recognized reads as false rather than failing.
    for (const char* False : {"False", "no", "0", "", "maybe"})
    {
        EXPECT_FALSE(FConfigCacheIni::ParseBool(False)) << False;
    }
}
