/*
 * Checks what the analytics log and the achievement store leave on disk, by driving each singleton
 * and then reading its file back. The analytics test writes a fixed series of events, parses them
 * line by line and also searches the file and the captured log for the keys. The achievement tests
 * rely on Reload, which drops the state in memory and reads the file again, both to start clean
 * and to prove that changes were written.
 */
#include "AchievementStore.h"
#include "LocalAnalytics.h"
#include "PersistenceTestPaths.h"

#include "Misc/FileHelper.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <cmath>
#include <fstream>
#include <limits>

namespace
{
// Collects every log line while alive.
class FLogCapture : public FOutputDevice
{
public:
    FString Text;
    // Registers itself for its whole lifetime and leaves again in the destructor, so the log never
    // keeps a pointer to a dead object.
    FLogCapture() { FLog::AddOutputDevice(this); }
    ~FLogCapture() override { FLog::RemoveOutputDevice(this); }
    void Serialize(const FString& Message, ELogVerbosity, FName) override { Text += Message + "\n"; }
};

// Parses each non-empty line as a JSON document of its own. A malformed line makes parse throw,
// which fails the calling test.
TArray<nlohmann::json> ReadEventLines()
{
    TArray<FString> Lines;
    FFileHelper::LoadFileToStringArray(Lines, FLocalAnalytics::GetEventsFilename());
    TArray<nlohmann::json> Events;
    for (const FString& Line : Lines)
    {
        if (!Line.IsEmpty())
        {
            Events.Add(nlohmann::json::parse(Line.ToStdString()));
        }
    }
    return Events;
}

using PersistenceAnalytics = PersistenceTest::FSavedDirTest;
using PersistenceAchievements = PersistenceTest::FSavedDirTest;
} // namespace

TEST_F(PersistenceAnalytics, EventsAreJsonLinesAndKeysStayOut)
{
    const FString GameKey = "0123456789abcdef0123456789abcdef";
    const FString SecretKey = "fedcba9876543210fedcba9876543210fedcba98";
    // Has to exist before Initialize, the call that receives the keys, or a key logged there would
    // go unnoticed.
    FLogCapture Log;

    FLocalAnalytics& Analytics = FLocalAnalytics::Get();
    Analytics.Initialize(GameKey, SecretKey, "0.1.0");
    Analytics.SetEnabledDeviceInfo(false);
    // Sent before a session exists; it is still written, with session number 0.
    Analytics.AddDesignEvent("Before:Session:");
    Analytics.StartSession();
    Analytics.AddDesignEvent("Building:Started:None");
    Analytics.AddDesignEvent("::");
    Analytics.AddDesignEvent("Building:Finished:Farm", 7.f);
    Analytics.AddDesignEvent("Odd:Value:Nan", std::numeric_limits<float>::quiet_NaN());
    Analytics.AddErrorEvent(EAnalyticsErrorSeverity::Info, "a \"quoted\"\nmessage");
    Analytics.AddErrorEvent(EAnalyticsErrorSeverity::Error, "broken vassal link");
    Analytics.EndSession();
    EXPECT_FALSE(Analytics.IsSessionActive());

    const TArray<nlohmann::json> Events = ReadEventLines();
    // One event before the session, the start, four design events, two errors and the end make
    // nine.
    ASSERT_EQ(Events.Num(), 9);
    EXPECT_EQ(Events[0]["Type"], "Design");
    EXPECT_EQ(Events[0]["Session"], 0);
    EXPECT_EQ(Events[1]["Type"], "SessionStart");
    EXPECT_EQ(Events[1]["DeviceInfo"], false);
    const int Session = Events[1]["Session"].get<int>();
    EXPECT_GT(Session, 0);
    EXPECT_EQ(Events[2]["Id"], "Building:Started:None");
    EXPECT_EQ(Events[2]["Session"], Session);
    // An event without a value leaves the key out, so it differs from an event with the value 0.
    EXPECT_FALSE(Events[2].contains("Value"));
    EXPECT_EQ(Events[3]["Id"], "::");
    EXPECT_EQ(Events[4]["Value"].get<double>(), 7.0);
    // JSON has no NaN. The key stays and holds null, which keeps the line parseable.
    EXPECT_TRUE(Events[5]["Value"].is_null());
    EXPECT_EQ(Events[6]["Type"], "Error");
    EXPECT_EQ(Events[6]["Level"], 2);
    EXPECT_EQ(Events[6]["Severity"], "info");
    // Quotes and the line break survive because they are escaped in the file; a raw line break
    // would split the event over two lines.
    EXPECT_EQ(Events[6]["Message"], "a \"quoted\"\nmessage");
    EXPECT_EQ(Events[7]["Level"], 4);
    EXPECT_EQ(Events[8]["Type"], "SessionEnd");
    for (const nlohmann::json& Event : Events)
    {
        EXPECT_TRUE(Event["Time"].is_string());
    }

    FString FileText;
    ASSERT_TRUE(FFileHelper::LoadFileToString(FileText, FLocalAnalytics::GetEventsFilename()));
    EXPECT_FALSE(FileText.Contains(GameKey));
    EXPECT_FALSE(FileText.Contains(SecretKey));
    EXPECT_FALSE(Log.Text.Contains(GameKey));
    EXPECT_FALSE(Log.Text.Contains(SecretKey));
}

TEST_F(PersistenceAchievements, StatsAndProgressPersist)
{
    FAchievementStore& Store = FAchievementStore::Get();
    // The store is a singleton and may hold values of an earlier test, so it is first reloaded
    // from this test's directory.
    Store.Reload();
    EXPECT_EQ(Store.GetStat("WarsWon"), 0);
    EXPECT_EQ(Store.IncrementStat("WarsWon", 2), 2);
    EXPECT_EQ(Store.IncrementStat("WarsWon", 3), 5);
    // One below the limit plus 10 would overflow; the sum stops at the largest int32 instead.
    Store.SetStat("Gold", std::numeric_limits<int32>::max() - 1);
    EXPECT_EQ(Store.IncrementStat("Gold", 10), std::numeric_limits<int32>::max());

    Store.WriteAchievementProgress("FirstWar", 40.f);
    // Progress does not go down: 20 after 40 leaves 40. Above 100 it is cut to 100 and unlocks the
    // achievement, and NaN counts as 0.
    Store.WriteAchievementProgress("FirstWar", 20.f);
    EXPECT_EQ(Store.GetAchievementProgress("FirstWar"), 40.f);
    EXPECT_FALSE(Store.IsAchievementUnlocked("FirstWar"));
    Store.WriteAchievementProgress("FirstWar", 250.f);
    EXPECT_TRUE(Store.IsAchievementUnlocked("FirstWar"));
    EXPECT_EQ(Store.GetAchievementProgress("FirstWar"), 100.f);
    Store.WriteAchievementProgress("Odd", std::numeric_limits<float>::quiet_NaN());
    EXPECT_EQ(Store.GetAchievementProgress("Odd"), 0.f);
    Store.UnlockAchievement("Crowned");

    // No save is called before this, so what is found afterwards was written by the changing calls
    // themselves.
    Store.Reload();
    // Stat names are looked up without regard to case, while the file keeps the spelling first
    // used.
    EXPECT_EQ(Store.GetStat("warswon"), 5);
    EXPECT_EQ(Store.GetStat("Gold"), std::numeric_limits<int32>::max());
    EXPECT_TRUE(Store.IsAchievementUnlocked("FirstWar"));
    EXPECT_TRUE(Store.IsAchievementUnlocked("Crowned"));
    EXPECT_FALSE(Store.IsAchievementUnlocked("Odd"));

    const nlohmann::json Root = nlohmann::json::parse(std::ifstream(FAchievementStore::GetStoreFilename().ToStdString()));
    EXPECT_EQ(Root["Stats"]["WarsWon"], 5);
    EXPECT_EQ(Root["Achievements"]["FirstWar"]["Unlocked"], true);
    EXPECT_TRUE(Root["Achievements"]["FirstWar"]["UnlockTime"].is_string());
}

TEST_F(PersistenceAchievements, AnUnreadableStoreIsSetAsideNotTrusted)
{
    // In turn: no JSON, an array instead of an object, another version, a text as stat, a number
    // beyond int32, and an achievement with progress but no further fields.
    const char* Bad[] = {"not json", "[1,2]", "{\"Version\":2}", "{\"Version\":1,\"Stats\":{\"A\":\"x\"}}",
                         "{\"Version\":1,\"Stats\":{\"A\":99999999999}}", "{\"Version\":1,\"Achievements\":{\"A\":{\"Progress\":1}}}"};
    for (const char* Text : Bad)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FAchievementStore::GetStoreFilename()));
        FAchievementStore& Store = FAchievementStore::Get();
        Store.Reload();
        // One bad entry discards the whole store, which then starts out empty.
        EXPECT_EQ(Store.GetStat("A"), 0) << Text;
        EXPECT_FALSE(Store.IsAchievementUnlocked("A")) << Text;
        FString SetAside;
        // The rejected content is kept unchanged beside the store. Each round finds its own text
        // there, so a newer copy replaces an older one.
        EXPECT_TRUE(FFileHelper::LoadFileToString(SetAside, FAchievementStore::GetStoreFilename() + ".bad")) << Text;
        EXPECT_STREQ(*SetAside, Text);
    }
}
