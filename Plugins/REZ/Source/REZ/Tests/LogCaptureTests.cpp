/*
 * Checks how log text becomes message rows, and how the capture device delivers lines. The row
 * tests call CreateLogMessages, mostly through Lines, and look at splitting, tabs, wrapping and
 * style. The last test writes real log lines and watches which ones reach the device's handler, on
 * which thread and in which frame. The fixture pins the clock, the time mode and the frame
 * counter, so prefixes can be compared as exact strings.
 */
#include "Logging/LogLinePrefix.h"
#include "Misc/FatalError.h"
#include "Slate/Utf8.h"
#include "Widgets/EDC_LogMessage.h"
#include "Widgets/EDC_LogOutputDevice.h"

#include <gtest/gtest.h>

#include <thread>

namespace
{
// Fixed prefixes: "[0012.50][ 42]Category: Level: " in the seconds mode, "Category: Level: " in none.
class LogCapture : public ::testing::Test
{
protected:
    FLogLinePrefix::FClock PreviousClock;
    // The time mode and the frame are saved while the fixture is constructed, before SetUp changes
    // them; the old clock comes back from SetClock instead.
    ELogTimes PreviousTimes = FLogLinePrefix::GetLogTimes();
    uint64 PreviousFrame = GFrameCounter;

    void SetUp() override
    {
        FLogLinePrefix::FClock Clock;
        // 12.5 seconds prints as 0012.50 and frame 42 as the second bracket of the prefix.
        Clock.SecondsSinceStart = [] { return 12.5; };
        PreviousClock = FLogLinePrefix::SetClock(Clock);
        FLogLinePrefix::SetLogTimes(ELogTimes::None);
        GFrameCounter = 42;
    }
    void TearDown() override
    {
        FLogLinePrefix::SetClock(PreviousClock);
        FLogLinePrefix::SetLogTimes(PreviousTimes);
        GFrameCounter = PreviousFrame;
    }

    static TArray<FString> Lines(const char* Text, ELogVerbosity Verbosity = ELogVerbosity::Log, const char* Category = "T")
    {
        TArray<TSharedPtr<FEDC_LogMessage>> Messages;
        const bool bGrew = CreateLogMessages(Text, Verbosity, FName(Category), Messages);
        // The array starts empty, so the returned flag must agree with whether it now holds
        // anything.
        EXPECT_EQ(bGrew, !Messages.IsEmpty());
        TArray<FString> Result;
        for (const TSharedPtr<FEDC_LogMessage>& Message : Messages)
        {
            Result.Add(*Message->Message);
        }
        return Result;
    }

    // Counts code points where Len counts bytes: a three-byte euro sign adds 1 here and 3 there.
    static int32 Characters(const FString& Text)
    {
        TArray<uint32> CodePoints;
        FUtf8::Decode(Text, 0, Text.Len(), CodePoints);
        return CodePoints.Num();
    }
};

TEST_F(LogCapture, StyleComesFromCategoryLevelAndTextInThatOrder)
{
    // Each row sets two rules against each other. The Cmd category wins over an Error level, and
    // "error:" in the text, in either case, wins over a Warning level. "Errors:" does not count,
    // because the s stands between the word and the colon.
    const struct
    {
        const char* Text;
        ELogVerbosity Verbosity;
        const char* Category;
        const char* Style;
    } Cases[] = {
        {"anything", ELogVerbosity::Error, "Cmd", "Log.Command"},
        {"Warning: x", ELogVerbosity::Log, "Cmd", "Log.Command"},
        {"plain", ELogVerbosity::Error, "LogTemp", "Log.Error"},
        {"an error: in lower case", ELogVerbosity::Warning, "LogTemp", "Log.Error"},
        {"Errors: no colon after the word", ELogVerbosity::Log, "LogTemp", "Log.Normal"},
        {"plain", ELogVerbosity::Warning, "LogTemp", "Log.Warning"},
        {"WARNING: shouted", ELogVerbosity::Display, "LogTemp", "Log.Warning"},
        {"Warning without colon", ELogVerbosity::Log, "LogTemp", "Log.Normal"},
    };
    for (const auto& Case : Cases)
    {
        TArray<TSharedPtr<FEDC_LogMessage>> Messages;
        // An assert, not an expect, because Messages[0] below needs at least one element.
        ASSERT_TRUE(CreateLogMessages(Case.Text, Case.Verbosity, FName(Case.Category), Messages)) << Case.Text;
        EXPECT_EQ(Messages[0]->Style, FName(Case.Style)) << Case.Text;
        EXPECT_EQ(Messages[0]->Verbosity, Case.Verbosity) << "the level of the line is kept";
        EXPECT_EQ(Messages[0]->Category, FName(Case.Category));
    }
}

TEST_F(LogCapture, SplitsAtEveryLineBreakAndSkipsEmptyLines)
{
    // A run of breaks gives no empty rows, and text made only of breaks gives no row at all, not
    // even a bare prefix. The literals are split before "b" because a hex escape would otherwise
    // take the b as another digit.
    const struct
    {
        const char* Text;
        TArray<FString> Expected;
    } Cases[] = {
        {"one\r\n\r\ntwo", {"T: one", "two"}},
        {"one\n\rtwo", {"T: one", "two"}},
        {"a\nb", {"T: a", "b"}},
        {"a\vb", {"T: a", "b"}},
        {"a\fb", {"T: a", "b"}},
        {"a\rb", {"T: a", "b"}},
        {"a\xc2\x85" "b", {"T: a", "b"}},
        {"a\xe2\x80\xa8" "b", {"T: a", "b"}},
        {"a\xe2\x80\xa9" "b", {"T: a", "b"}},
        {"\xe2\x80\xaa", {"T: \xe2\x80\xaa"}}, // a neighbour of the separators is text
        {"\n\r\n\xc2\x85", {}},
        {"", {}},
        {nullptr, {}},
    };
    for (const auto& Case : Cases)
    {
        // Streaming a null char pointer is undefined, so the null case prints a placeholder.
        EXPECT_EQ(Lines(Case.Text), Case.Expected) << (Case.Text ? Case.Text : "(null)");
    }
    // A SetColor line yields no row although its text is not empty.
    EXPECT_EQ(Lines("coloured", ELogVerbosity::SetColor), TArray<FString>());
}

TEST_F(LogCapture, TabsGoToTheNextMultipleOfFourCountedInCharacters)
{
    // In "ab" the tab stands at column 2 and becomes two spaces. In "abcd" it stands at 4, already
    // a multiple, and so runs on to 8 with four spaces. The two accented letters take four bytes
    // but count as two columns.
    const struct
    {
        const char* Line;
        const char* Expected;
    } Cases[] = {
        {"ab\tc", "ab  c"},
        {"abcd\te", "abcd    e"},
        {"\tx", "    x"},
        {"a\tb\tc", "a   b   c"},
        {"\xc3\xa9\xc3\xa9\tx", "\xc3\xa9\xc3\xa9  x"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(EDC_LogFormat::ExpandTabs(Case.Line), Case.Expected) << Case.Line;
    }
    // The tab becomes four spaces after "T: "; counted from the start of the prefix, at column 3,
    // it would become one.
    EXPECT_EQ(Lines("\tx\n\ty"), (TArray<FString>{"T:     x", "    y"})) << "tabs count from the line, not the prefix";
}

TEST_F(LogCapture, WrapsAtThreeHundredSixtyWithThePrefixOnlyOnTheFirstLine)
{
    FLogLinePrefix::SetLogTimes(ELogTimes::SinceStart);
    const char* const Category = "LogWindowTests"; // "[0012.50][ 42]LogWindowTests: " is 30 characters
    const TArray<FString> Wrapped = Lines(std::string(800, 'x').c_str(), ELogVerbosity::Log, Category);
    // The 30-character prefix leaves room for 330 of the 800 characters, the next row takes 360,
    // and 800 - 330 - 360 = 110 remain.
    ASSERT_EQ(Wrapped.Num(), 3);
    EXPECT_TRUE(Wrapped[0].StartsWith("[0012.50][ 42]LogWindowTests: x"));
    EXPECT_EQ(Wrapped[0].Len(), 360);
    EXPECT_EQ(Wrapped[1], FString(std::string(360, 'x').c_str()));
    EXPECT_EQ(Wrapped[2], FString(std::string(110, 'x').c_str()));

    // 30 + 330 fills one row exactly and must not leave an empty second one.
    const TArray<FString> Exact = Lines(std::string(330, 'x').c_str(), ELogVerbosity::Log, Category);
    ASSERT_EQ(Exact.Num(), 1);
    EXPECT_EQ(Exact[0].Len(), 360);
    // With one character more, the leftover x gets its own row and the text after the break is not
    // joined to it.
    EXPECT_EQ(Lines((std::string(331, 'x') + "\nnext").c_str(), ELogVerbosity::Log, Category).Last(), "next");
}

TEST_F(LogCapture, WrapNeverCutsInsideACharacter)
{
    std::string Text;
    for (int32 i = 0; i < 400; ++i)
    {
        Text += i % 3 == 0 ? "\xe2\x82\xac" : "\xc3\xa9"; // three- and two-byte characters
    }
    const TArray<FString> Wrapped = Lines(Text.c_str());
    ASSERT_EQ(Wrapped.Num(), 2);
    EXPECT_EQ(Characters(Wrapped[0]), 360);
    // "T: " uses 3 of the 360 places, so the first row holds 357 of the 400 characters and the
    // second holds 43.
    EXPECT_EQ(Characters(Wrapped[1]), 400 - 357);
    // Joining the rows gives back the whole text, so wrapping neither loses nor adds a byte.
    EXPECT_EQ(Wrapped[0] + Wrapped[1], FString("T: ") + Text.c_str());
}

TEST_F(LogCapture, PrefixOfAWholeLineOrMoreIsCutAndTheTextFollows)
{
    // The prefix is 402 characters with its colon and space. It is cut to 360, the other 42 are
    // dropped, and the text starts on the next row.
    const std::string LongCategory(400, 'c');
    const TArray<FString> Result = Lines("text", ELogVerbosity::Log, LongCategory.c_str());
    ASSERT_EQ(Result.Num(), 2);
    EXPECT_EQ(Result[0], FString(LongCategory.substr(0, 360).c_str()));
    EXPECT_EQ(Result[1], "text");
}

TEST_F(LogCapture, SinkHandsLinesOverOnTheGameThreadUntilDetached)
{
    struct FSeen
    {
        FString Text;
        FName Category;
        FString Prefix;
        bool bGameThread;
    };
    // Declared outside the block so that it outlives the device whose handler refers to it.
    TArray<FSeen> Seen;
    {
        FEDC_LogOutputDevice Sink;
        // No handler is bound yet, so this line must not appear in the count later.
        UE_LOG(LogTemp, Log, "before binding");
        Sink.OnLog = [&Seen](const FString& Text, ELogVerbosity Verbosity, FName Category) {
            // Formatting the prefix inside the handler records the frame in which the line is
            // delivered.
            Seen.Add({Text, Category, FLogLinePrefix::Format(Verbosity, Category, nullptr, ELogTimes::SinceStart),
                      IsInGameThread()});
        };
        UE_LOG(LogCmd, Log, "bound");
        std::thread([] { UE_LOG(LogTemp, Warning, "from a worker"); }).join();
        // The worker has been joined, so its line is written, yet it waits for the flush on the
        // game thread.
        EXPECT_EQ(Seen.Num(), 1);
        // Moving the frame between write and flush tells the two apart: 43 in the prefix means
        // delivery, 42 would mean the write.
        GFrameCounter = 43;
        FLog::FlushThreadedLogs();
        ASSERT_EQ(Seen.Num(), 2);
        EXPECT_EQ(Seen[1].Text, "from a worker");
        EXPECT_TRUE(Seen[1].bGameThread);
        EXPECT_EQ(Seen[1].Prefix, "[0012.50][ 43]LogTemp: Warning: ") << "the prefix shows the delivery's frame";

        {
            // The catcher turns the fatal error into an exception, so the test can go on and see
            // what the device does afterwards.
            FScopedFatalErrorCatcher Catcher;
            EXPECT_THROW(LowLevelFatalError("stop"), FFatalErrorException);
        }
        UE_LOG(LogTemp, Log, "after the system error");
        // Still 2: after a fatal error the device hands over no further lines.
        EXPECT_EQ(Seen.Num(), 2);
    }
    EXPECT_EQ(Seen[0].Text, "bound");
    EXPECT_EQ(Seen[0].Category, FName("Cmd"));

    // Deleted with its handler still bound, so that both an ordinary line and a fatal error would
    // show up in Seen if the device were still reachable.
    auto* Destroyed = new FEDC_LogOutputDevice;
    Destroyed->OnLog = [&Seen](const FString& Text, ELogVerbosity, FName) { Seen.Add({Text, NAME_None, "", true}); };
    delete Destroyed;
    UE_LOG(LogTemp, Log, "after destruction");
    {
        FScopedFatalErrorCatcher Catcher;
        EXPECT_THROW(LowLevelFatalError("no handler of the destroyed sink runs"), FFatalErrorException);
    }
    EXPECT_EQ(Seen.Num(), 2);
}
} // namespace
