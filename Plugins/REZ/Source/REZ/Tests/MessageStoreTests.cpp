/*
 * Tests a log message store: which lines it shows, how it counts them, how it styles them and what
 * it drops when full. Each test gets a store of its own, and those that show lines first select
 * categories, since a line of an unselected category is hidden. Messages then go in through
 * AppendMessage, and the tests compare the filtered count with the lines expected. Where the
 * layout matters, AttachBox joins the store to a text box, after which appended lines can be read
 * back from the box.
 */
#include "Logging/LogLinePrefix.h"
#include "Slate/SMultiLineEditableTextBox.h"
#include "Widgets/EDC_LogMarshaller.h"

#include <gtest/gtest.h>

namespace
{
// Prefixes without a time part: "Category: Level: ".
class MessageStore : public ::testing::Test
{
protected:
    // The time setting is static and outlives the test, so it is read here, while the fixture is
    // being constructed and before SetUp changes it; TearDown can then put it back.
    ELogTimes PreviousTimes = FLogLinePrefix::GetLogTimes();
    TSharedRef<FEDC_LogMarshaller> Store = MakeShared<FEDC_LogMarshaller>();

    void SetUp() override { FLogLinePrefix::SetLogTimes(ELogTimes::None); }
    void TearDown() override { FLogLinePrefix::SetLogTimes(PreviousTimes); }

    // The text box hands its layout over, as the window's box does.
    TSharedRef<SMultiLineEditableTextBox> AttachBox()
    {
        TSharedRef<SMultiLineEditableTextBox> Box = MakeShared<SMultiLineEditableTextBox>();
        Box->SetIsReadOnly(true);
        Box->SetMarshaller(Store);
        return Box;
    }
    // Copies the text out of the line models, so a whole layout can be checked against one array,
    // order included.
    static TArray<FString> LayoutLines(const FTextLayout& Layout)
    {
        TArray<FString> Lines;
        for (const FTextLayout::FLineModel& Line : Layout.GetLineModels())
        {
            Lines.Add(*Line.Text);
        }
        return Lines;
    }
};

TEST_F(MessageStore, LevelThenCategoryThenSearchDecideWhatIsShown)
{
    // Only LogTemp is selected, so the "AI" row fails on its category alone, while "logtemp"
    // passes because FName compares without regard to case.
    Store->SelectedCategories = {FName("LogTemp")};
    const struct
    {
        ELogVerbosity Verbosity;
        const char* Category;
        bool bShown;
    } Cases[] = {
        {ELogVerbosity::Fatal, "LogTemp", true},        {ELogVerbosity::Error, "LogTemp", true},
        {ELogVerbosity::Warning, "LogTemp", true},      {ELogVerbosity::Display, "LogTemp", true},
        {ELogVerbosity::Log, "LogTemp", true},          {ELogVerbosity::Verbose, "LogTemp", false},
        {ELogVerbosity::VeryVerbose, "LogTemp", false}, {ELogVerbosity::NoLogging, "LogTemp", true},
        {ELogVerbosity::Log, "logtemp", true},          {ELogVerbosity::Log, "AI", false},
    };
    for (const auto& Case : Cases)
    {
        const auto Message = MakeShared<FEDC_LogMessage>(MakeShared<FString>("text"), Case.Verbosity, FName(Case.Category),
                                                         FName("Log.Normal"));
        EXPECT_EQ(Store->IsMessageAllowed(Message), Case.bShown) << ToString(Case.Verbosity) << " " << Case.Category;
    }
    // The same level and category passed in the table above, so the refusal comes from the flag
    // alone.
    Store->bShowErrors = false;
    EXPECT_FALSE(Store->IsMessageAllowed(
        MakeShared<FEDC_LogMessage>(MakeShared<FString>("x"), ELogVerbosity::Error, FName("LogTemp"), FName("Log.Error"))));

    // An empty selection means that nothing is shown, not that the category filter is off.
    Store->SelectedCategories.Empty();
    EXPECT_FALSE(Store->IsMessageAllowed(
        MakeShared<FEDC_LogMessage>(MakeShared<FString>("x"), ELogVerbosity::Log, FName("LogTemp"), FName("Log.Normal"))));
}

TEST_F(MessageStore, SearchIgnoresCaseAndRunsOverEachDisplayLineWithItsPrefix)
{
    Store->SelectedCategories = {FName("LogNetwork")};
    // The text is 6 + 360 + 5 = 371 characters, long enough to be split into two display lines.
    // With the short message after it the store holds three entries, not two.
    const std::string Long = "first " + std::string(360, 'y') + " Tail";
    ASSERT_TRUE(Store->AppendMessage(Long.c_str(), ELogVerbosity::Log, FName("LogNetwork")));
    ASSERT_TRUE(Store->AppendMessage("second line", ELogVerbosity::Log, FName("LogNetwork")));
    ASSERT_EQ(Store->Messages.Num(), 3);
    EXPECT_EQ(Store->GetNumFilteredMessages(), 3);

    // A search hits single display lines, not whole messages. "lognetwork" finds 2 of the 3 lines
    // because the continuation of the long message carries no prefix, and "TAIL" finds only that
    // continuation.
    const struct
    {
        const char* Filter;
        int32 Shown;
    } Cases[] = {{"lognetwork", 2}, {"TAIL", 1}, {"SECOND", 1}, {"absent", 0}, {"", 3}};
    for (const auto& Case : Cases)
    {
        Store->FilterText = FText::FromString(Case.Filter);
        Store->Refresh();
        EXPECT_EQ(Store->GetNumFilteredMessages(), Case.Shown) << Case.Filter;
    }
    Store->SelectedCategories.Empty();
    Store->Refresh();
    EXPECT_EQ(Store->GetNumFilteredMessages(), 0);
}

TEST_F(MessageStore, CountsLazilyWhileDirtyAndIncrementallyOnceTheLayoutIsThere)
{
    Store->SelectedCategories = {FName("LogTemp")};
    EXPECT_TRUE(Store->AppendMessage("before the box", ELogVerbosity::Log, FName("LogTemp")));
    // A message of nothing but line breaks yields no line, so the append reports false and the
    // count below stays at 1.
    EXPECT_FALSE(Store->AppendMessage("\r\n", ELogVerbosity::Log, FName("LogTemp")));
    EXPECT_TRUE(Store->IsDirty());
    EXPECT_TRUE(Store->bRecountNeeded);
    EXPECT_EQ(Store->CachedNumMessages, 0) << "not advanced while dirty";
    // The getter does the postponed recount itself and clears the flag, which is why the flag is
    // checked on both sides of this call.
    EXPECT_EQ(Store->GetNumFilteredMessages(), 1);
    EXPECT_FALSE(Store->bRecountNeeded);

    TSharedRef<SMultiLineEditableTextBox> Box = AttachBox();
    EXPECT_FALSE(Store->IsDirty());
    EXPECT_EQ(LayoutLines(Box->GetTextLayout()), TArray<FString>{"LogTemp: before the box"});
    EXPECT_EQ(Store->GetNumFilteredMessages(), 1);
    // The warning adds two lines and the Verbose message none, which takes the count from 1 to 3.
    // Only "two" gets the prefix; "lines" follows bare.
    Store->AppendMessage("two\nlines", ELogVerbosity::Warning, FName("LogTemp"));
    Store->AppendMessage("hidden", ELogVerbosity::Verbose, FName("LogTemp"));
    // Flag and cached number are checked before the getter is called, because the getter would
    // recount and hide a missed increment.
    EXPECT_FALSE(Store->bRecountNeeded) << "counted as the lines went in";
    EXPECT_EQ(Store->CachedNumMessages, 3);
    EXPECT_EQ(Store->GetNumFilteredMessages(), 3);
    EXPECT_EQ(LayoutLines(Box->GetTextLayout()),
              (TArray<FString>{"LogTemp: before the box", "LogTemp: Warning: two", "lines"}));
}

TEST_F(MessageStore, FirstLineOfAnEmptyStoreReplacesThePlaceholder)
{
    Store->SelectedCategories = {FName("LogTemp")};
    TSharedRef<SMultiLineEditableTextBox> Box = AttachBox();
    ASSERT_EQ(Box->GetTextLayout().GetLineCount(), 1) << "an empty box holds one empty line";
    // Had the line been added after the placeholder, the layout would hold an empty line followed
    // by this one.
    Store->AppendMessage("first", ELogVerbosity::Log, FName("LogTemp"));
    EXPECT_EQ(LayoutLines(Box->GetTextLayout()), TArray<FString>{"LogTemp: first"});
    EXPECT_EQ(Store->GetNumFilteredMessages(), 1);
}

TEST_F(MessageStore, CategoriesAreKeptSortedIgnoringCase)
{
    // The order tells the two ways of sorting apart: with case respected, "LogTemp" would come
    // before "logNet", as capitals sort first.
    for (const char* Category : {"LogTemp", "AI", "logNet"})
    {
        Store->AddAvailableCategory(FName(Category));
    }
    EXPECT_EQ(Store->AvailableCategories, (TArray<FName>{FName("AI"), FName("logNet"), FName("LogTemp")}));
}

TEST_F(MessageStore, FourStylesShareTheFontAndShadowAndDifferInColour)
{
    // "log.command" is in lower case to show that the lookup ignores case, and the unknown name
    // must fall back to the grey of Log.Normal.
    const struct
    {
        const char* Name;
        FLinearColor Colour;
    } Cases[] = {
        {"Log.Normal", FLinearColor(FColor(0xAA, 0xAA, 0xAA, 0xFF))},
        {"log.command", FLinearColor(FColor(0x33, 0xDD, 0x33, 0xFF))},
        {"Log.Warning", FLinearColor(1.f, 1.f, 0.f, 1.f)},
        {"Log.Error", FLinearColor(1.f, 0.f, 0.f, 1.f)},
        {"Log.Unknown", FLinearColor(FColor(0xAA, 0xAA, 0xAA, 0xFF))},
    };
    for (const auto& Case : Cases)
    {
        const FTextBlockStyle Style = Store->GetStyle(FName(Case.Name));
        EXPECT_TRUE(Style.ColorAndOpacity.GetSpecifiedColor().Equals(Case.Colour)) << Case.Name;
        EXPECT_EQ(Style.Font.Size, 9);
        EXPECT_TRUE(Style.Font.TypefaceFontName.IsNone());
        EXPECT_EQ(Style.ShadowOffset, FVector2D(0.f, 1.f));
        EXPECT_TRUE(Style.ShadowColorAndOpacity.Equals(FLinearColor(0.8f, 0.8f, 0.8f, 0.5f)));
    }
    // 0xAA is 170, and 170 / 255 is about 0.667; the sRGB curve turns that into about 0.402 in
    // linear space. A plain division would fail here.
    EXPECT_NEAR(FLinearColor(FColor(0xAA, 0xAA, 0xAA, 0xFF)).R, 0.402f, 1e-3) << "converted from gamma-encoded 8-bit";
}

TEST_F(MessageStore, BeyondTheCapTheOldestQuarterGoes)
{
    Store->SelectedCategories = {FName("LogTemp")};
    TSharedRef<SMultiLineEditableTextBox> Box = AttachBox();
    // The bound is inclusive, so one message more than the cap goes in and the last append
    // triggers the cut.
    for (int32 i = 0; i <= FEDC_LogMarshaller::MaxMessages; ++i)
    {
        Store->AppendMessage(*FString::Printf("line %d", i), ELogVerbosity::Log, FName("LogTemp"));
    }
    const int32 Kept = FEDC_LogMarshaller::MaxMessages - FEDC_LogMarshaller::MaxMessages / 4;
    ASSERT_EQ(Store->Messages.Num(), Kept);
    EXPECT_EQ(*Store->Messages[0]->Message, FString::Printf("LogTemp: line %d", FEDC_LogMarshaller::MaxMessages + 1 - Kept));
    EXPECT_EQ(Store->GetNumFilteredMessages(), Kept);
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), Kept);
    Store->AppendMessage("after the cut", ELogVerbosity::Log, FName("LogTemp"));
    EXPECT_EQ(Store->GetNumFilteredMessages(), Kept + 1) << "a line while the box has yet to rebuild is counted";
    // After the refresh the layout must hold the kept lines and also the one appended since the
    // cut.
    Box->Refresh();
    EXPECT_EQ(Box->GetTextLayout().GetLineCount(), Kept + 1);
}
} // namespace
