/*
 * Checks what the game sends through its analytics client and what it must keep to itself. The
 * keys are written to the config, InitAnalytics reads them and starts a session, and the events
 * end up as lines of text that the tests search. The log is captured alongside, so one test can
 * compare what was sent, what was warned about and what was left out. Recording an event does not
 * depend on a session. The last test stands apart from the fixture and reads the service settings
 * of the shipped content.
 */
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/ServiceSettings.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "LogLineCapture.h"
#include "Misc/CrashContext.h"
#include "TessaronTestProject.h"

namespace
{
// 32 hexadecimal digits here and 40 in the next key, with letters in both cases, so a check that
// took only one case would refuse them.
const char* const GameKey = "0123456789abcdefABCDEF0123456789";
const char* const SecretKey = "fedcba9876543210fedcba9876543210FEDCBA98";

struct AnalyticsBridgeTest : testing::Test
{
    FTessaronTestProject Project;
    // Being a member, the capture is already running when SetUp creates the game instance, so
    // early messages are held as well.
    FLogLineCapture Log;
    UTessaron_GameInstance* GameInstance = nullptr;

    void SetUp() override
    {
        GameInstance = NewObject<UTessaron_GameInstance>();
        GameInstance->AddToRoot();
    }
    void TearDown() override
    {
        // A test may leave its session open or have stopped it already; stopping here covers both.
        GameInstance->StopAnalytics();
        GameInstance->RemoveFromRoot();
    }

    static void SetKeys(const FString& Game, const FString& Secret)
    {
        // Only the config is changed. The keys take effect at the next InitAnalytics, which is how
        // one test can try several pairs.
        GConfig->SetString(FServiceSettings::AnalyticsSection, "AnalyticsGameKey", Game, GGameIni);
        GConfig->SetString(FServiceSettings::AnalyticsSection, "AnalyticsSecretKey", Secret, GGameIni);
    }

    // Counts lines, not matches: a line that holds the text twice still counts once. The search is
    // case-sensitive, so field names must match exactly.
    int32 CountEvents(const FString& Needle) const
    {
        TArray<FString> Lines;
        Project.AnalyticsEvents().ParseIntoArray(Lines, "\n");
        int32 Count = 0;
        for (const FString& Line : Lines)
        {
            Count += Line.Contains(Needle, ESearchCase::CaseSensitive) ? 1 : 0;
        }
        return Count;
    }
};
} // namespace

TEST_F(AnalyticsBridgeTest, InitStartsASessionWithoutDeviceInformationAndTheKeysGoNowhere)
{
    SetKeys(GameKey, SecretKey);
    GameInstance->InitAnalytics();
    EXPECT_TRUE(FLocalAnalytics::Get().IsSessionActive());
    // The text runs across three fields, so it also fixes their order and shows that nothing
    // stands between them.
    EXPECT_EQ(CountEvents("\"Type\":\"SessionStart\",\"EngineVersion\":\"" TESSARON_TEST_VERSION "\",\"DeviceInfo\":false"), 1)
        << *Project.AnalyticsEvents();

    GameInstance->InitAnalytics();
    EXPECT_EQ(CountEvents("\"Type\":\"SessionStart\""), 2) << "each call repeats the start";
    GameInstance->StopAnalytics();
    EXPECT_FALSE(FLocalAnalytics::Get().IsSessionActive());
    // Two starts but one end: the second InitAnalytics did not close the session before it.
    EXPECT_EQ(CountEvents("\"Type\":\"SessionEnd\""), 1);

    // The keys are looked for in three places they could leak into: the events, the log and the
    // data gathered for a crash report.
    for (const char* Key : {GameKey, SecretKey})
    {
        EXPECT_FALSE(Project.AnalyticsEvents().Contains(Key)) << Key;
        EXPECT_FALSE(Log.Mentions(Key)) << Key;
        EXPECT_FALSE(FCrashContext::Dump().Contains(Key)) << Key;
    }
    EXPECT_TRUE(Log.Problems().IsEmpty()) << *Log.All();
}

TEST_F(AnalyticsBridgeTest, AMissingOrMalformedKeyIsNamedInOneWarningAndNothingStarts)
{
    struct FCase
    {
        const char* Game;
        const char* Secret;
        TArray<FString> Warned;
    };
    // The malformed keys are one digit short at 31, the right length but ending in a g, 40 digits
    // followed by a space, and two digits too long. The space shows that a value is not trimmed
    // into a valid one. Where both keys are absent, both are reported, the game key first.
    const FCase Cases[] = {
        {"", "", {"AnalyticsGameKey is missing", "AnalyticsSecretKey is missing"}},
        {GameKey, "", {"AnalyticsSecretKey is missing"}},
        {"0123456789abcdef0123456789abcde", SecretKey, {"AnalyticsGameKey is not 32 hexadecimal digits"}},
        {"0123456789abcdef0123456789abcdeg", SecretKey, {"AnalyticsGameKey is not 32 hexadecimal digits"}},
        {GameKey, "fedcba9876543210fedcba9876543210fedcba98 ", {"AnalyticsSecretKey is not 40 hexadecimal digits"}},
        {GameKey, "fedcba9876543210fedcba9876543210fedcba9876", {"AnalyticsSecretKey is not 40 hexadecimal digits"}},
    };
    for (const FCase& Case : Cases)
    {
        SetKeys(Case.Game, Case.Secret);
        // Emptied for each case, or the warnings of the cases before would be counted again.
        Log.Lines.Empty();
        GameInstance->InitAnalytics();

        const TArray<FString> Lines = Log.Problems();
        // Has to stop the test on a mismatch, because the loop below uses the same index for both
        // lists.
        ASSERT_EQ(Lines.Num(), Case.Warned.Num()) << *Log.All();
        for (int32 Index = 0; Index < Lines.Num(); ++Index)
        {
            EXPECT_TRUE(Lines[Index].Contains(Case.Warned[Index], ESearchCase::CaseSensitive)) << *Lines[Index];
        }
        for (const char* Value : {Case.Game, Case.Secret})
        {
            // An empty value gives nothing to search for. The others are trimmed first, so the key
            // with the trailing space would also be noticed if it were logged without it.
            if (*Value)
            {
                EXPECT_FALSE(Log.Mentions(FString(Value).TrimStartAndEnd())) << "the value is never logged";
            }
        }
        EXPECT_FALSE(FLocalAnalytics::Get().IsSessionActive());
    }
    // The events of all the cases are in the same place, so one count at the end covers them
    // together.
    EXPECT_EQ(CountEvents("SessionStart"), 0);
}

TEST_F(AnalyticsBridgeTest, DesignEventsJoinTheirPartsWithColonsAndNeverSendAttributes)
{
    // Name and value both begin with the same word, so the single search for it further down
    // covers the two of them.
    const TMap<FString, FString> Attributes{{"AttributeName", "AttributeValue"}};
    struct FCase
    {
        const char* Category;
        const char* Action;
        const char* Label;
        const char* Expected;
    };
    // Empty parts keep their colons, so three empty parts give two colons. A colon inside a part
    // is passed on unchanged, and A:B, C, D reads like four parts. The closing brace in the
    // expected text shows that no value follows the id.
    const FCase Cases[] = {
        {"Building", "Started", "None", "\"Id\":\"Building:Started:None\"}"},
        {"", "", "", "\"Id\":\"::\"}"},
        {"Delegation", "Sent", "", "\"Id\":\"Delegation:Sent:\"}"},
        {"A:B", "C", "D", "\"Id\":\"A:B:C:D\"}"},
    };
    for (const FCase& Case : Cases)
    {
        GameInstance->RecordStructuredEvent(Case.Category, Case.Action, Case.Label, Attributes);
        EXPECT_EQ(CountEvents(Case.Expected), 1) << Case.Expected << "\n" << *Project.AnalyticsEvents();
    }

    GameInstance->RecordStructuredEventWithValue("Building", "Finished", "Mill", 7, Attributes);
    GameInstance->RecordStructuredEventWithValue("Population", "Month", "", -3, {});
    // The whole numbers 7 and -3 are written with a decimal, and a negative value is passed on
    // with its sign.
    EXPECT_EQ(CountEvents("\"Id\":\"Building:Finished:Mill\",\"Value\":7.0}"), 1) << *Project.AnalyticsEvents();
    EXPECT_EQ(CountEvents("\"Id\":\"Population:Month:\",\"Value\":-3.0}"), 1);

    EXPECT_FALSE(Project.AnalyticsEvents().Contains("Attribute"));
    // Four events from the cases and two with values. InitAnalytics is not called in this test.
    EXPECT_EQ(CountEvents("\"Type\":\"Design\""), 6) << "events before a session reach the client all the same";
}

TEST_F(AnalyticsBridgeTest, ErrorEventsMapTheGamesSeverityOntoTheClientsLevels)
{
    struct FCase
    {
        EAnalyticsExceptionSeverity Severity;
        const char* Expected;
    };
    // The last case uses a number outside the named severities, and it ends up as info just like
    // the log severity.
    const FCase Cases[] = {
        {EAnalyticsExceptionSeverity::C_Error, "\"Severity\":\"error\",\"Level\":4,\"Message\":\"Character killed twice\"}"},
        {EAnalyticsExceptionSeverity::C_Warning, "\"Severity\":\"warning\",\"Level\":3,\"Message\":\"Character killed twice\"}"},
        {EAnalyticsExceptionSeverity::C_Log, "\"Severity\":\"info\",\"Level\":2,\"Message\":\"Character killed twice\"}"},
        {static_cast<EAnalyticsExceptionSeverity>(9), "\"Severity\":\"info\",\"Level\":2,\"Message\":\"Character killed twice\"}"},
    };
    for (const FCase& Case : Cases)
    {
        // The last two cases expect the same line, so without removing the events in between the
        // final count would be 2.
        std::filesystem::remove(FLocalAnalytics::GetEventsFilename().ToStdString());
        GameInstance->RecordErrorEvent(Case.Severity, "Character killed twice");
        EXPECT_EQ(CountEvents(Case.Expected), 1) << static_cast<int>(Case.Severity) << "\n" << *Project.AnalyticsEvents();
    }
}

TEST(ServiceSettingsContent, TheShippedContentLeavesEveryServiceKeyEmpty)
{
    // This project points at the content in the source folder instead of the default one, so the
    // real settings are read and not those of a test.
    FTessaronTestProject Project(FString(TessaronTest::SourceDir()) + "/Content", "TessaronShippedContent");
    FLogLineCapture Log;
    FString Address;
    FString Key;
    EXPECT_FALSE(FServiceSettings::ReadAttributionSettings(Address, Key));
    FString GameKey;
    FString SecretKey;
    EXPECT_FALSE(FServiceSettings::ReadAnalyticsKeys(GameKey, SecretKey));
    for (const char* Setting : {"AttributionAddress is missing", "AttributionServiceKey is missing", "AnalyticsGameKey is missing",
                                "AnalyticsSecretKey is missing"})
    {
        // Each reader gives up only after looking at both of its settings. If one stopped at the
        // first gap, the second warning would not be there.
        EXPECT_EQ(Log.Count(Setting), 1) << Setting << "\n" << *Log.All();
    }
    // A section that was absent would lead to the same warnings, so its presence is checked
    // separately.
    EXPECT_TRUE(GConfig->DoesSectionExist(FServiceSettings::AnalyticsSection, GGameIni)) << "the placeholders are in place";
    EXPECT_TRUE(GConfig->DoesSectionExist(FServiceSettings::AttributionSection, GGameIni));
}
