/*
 * Checks texts that turn into a displayed string when they are read: plain ones, ones looked up by
 * namespace and key, and ones built from a pattern, a number or a string table. The fixture tests
 * write translation files to a test folder, switch the culture and read the same text objects
 * again, which shows that the wording is worked out afresh and not fixed at construction. The
 * culture, content folder, string tables and table loader are shared by the whole process, so a
 * test that changes them has to put them back.
 */
#include "CoreTestDirs.h"
#include "Internationalization/Internationalization.h"
#include "Internationalization/StringTableRegistry.h"
#include "Internationalization/Text.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

// LOCTEXT takes its namespace from this macro, so it has to be defined before the first use.
#define LOCTEXT_NAMESPACE "TextTests"

namespace
{
// A content folder with translations for the culture "xx" (and "xx-YY"); the culture goes back to
// English afterwards.
class TextLocalization : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The folder carries the name of the running test, which keeps the files of different
        // tests apart.
        const FString Dir = MakeCoreTestDir(::testing::UnitTest::GetInstance()->current_test_info()->name());
        FPaths::SetProjectContentDir(Dir + "/Content");
        // Namespace, then key, then either a translation or an object that also records the source
        // it was made from. Broken and Bad have the wrong shape and must not stop the valid
        // entries around them from loading.
        Write("xx/Game.json", R"json({
            "Events": { "Title": "Titre", "Guarded": { "Source": "Old source", "Translation": "Vieux" },
                        "Pattern": "{Name} a {Count} {Count}|plural(one=ami,other=amis)" },
            "Broken": 5,
            "Other": { "Bad": [1, 2] }
        })json");
        // Repeats Title in a file whose name sorts after Game.json, so the string shown tells
        // which file won.
        Write("xx/Zz.json", R"json({ "Events": { "Title": "Titre final" } })json");
        // This does not parse, and the other files of the folder must load all the same.
        Write("xx/NotJson.json", "{ nope");
        // Has a Pattern but no Title, so in xx-YY the title has to come from the parent culture
        // xx.
        Write("xx-YY/Game.json", R"json({ "Events": { "Pattern": "{Name}: {Count}" } })json");
    }
    void TearDown() override
    {
        FPaths::SetProjectContentDir("");
        FInternationalization::Get().SetCurrentCulture("en");
    }
    // ASSERT_TRUE returns from this helper alone: a failed write marks the test as failed, but the
    // caller carries on.
    void Write(const char* RelativePath, const char* Text)
    {
        ASSERT_TRUE(FFileHelper::SaveStringToFile(Text, FPaths::ProjectContentDir() + "Localization/" + RelativePath));
    }
};

FString Str(const FText& Text)
{
    return Text.ToString();
}
} // namespace

TEST(Text, KindsAndIdentity)
{
    const FText Empty;
    EXPECT_TRUE(Empty.IsEmpty());
    EXPECT_TRUE(FText::GetEmpty().IdenticalTo(Empty));
    EXPECT_TRUE(FText::FromString("  ").IsEmptyOrWhitespace());

    // Such a text has no namespace or key, so there is nothing to look up and a change of culture
    // leaves it alone.
    const FText Invariant = FText::FromString("Plain");
    EXPECT_TRUE(Invariant.IsCultureInvariant());
    EXPECT_EQ(Invariant.GetSourceString(), FString("Plain"));
    EXPECT_TRUE(Invariant.GetNamespace().IsEmpty());
    EXPECT_EQ(Str(FText::FromName(FName("Name_3"))), FString("Name_3"));

    const FText Loc = NSLOCTEXT("CurvedTextRenderComponent", "DefaultText", "Text");
    EXPECT_FALSE(Loc.IsCultureInvariant());
    EXPECT_EQ(Loc.GetNamespace(), FString("CurvedTextRenderComponent"));
    EXPECT_EQ(Loc.GetKey(), FString("DefaultText"));
    EXPECT_EQ(Loc.GetSourceString(), FString("Text"));
    EXPECT_EQ(Str(Loc), FString("Text"));
    // Identity rests on the namespace and key, so a different source does not matter. EqualTo
    // compares the displayed strings instead, which is why the plain "Text" below is equal without
    // being identical.
    EXPECT_TRUE(Loc.IdenticalTo(FText::AsLocalizable("CurvedTextRenderComponent", "DefaultText", "Other source")));
    EXPECT_FALSE(Loc.IdenticalTo(FText::FromString("Text")));
    EXPECT_TRUE(Loc.EqualTo(FText::FromString("Text")));
    EXPECT_TRUE(Loc.EqualToCaseIgnored(FText::FromString("TEXT")));
    EXPECT_FALSE(Loc.EqualTo(FText::FromString("TEXT")));
    EXPECT_EQ(LOCTEXT("Key", "Src").GetNamespace(), FString("TextTests"));

    const FText Formatted = FText::Format(FText::FromString("{0}"), FText::FromString("x"));
    // A formatted text has no lasting identity: two results built from the same parts show the
    // same string and still are not identical.
    EXPECT_TRUE(Formatted.IsTransient());
    EXPECT_FALSE(Formatted.IdenticalTo(FText::Format(FText::FromString("{0}"), FText::FromString("x"))));
}

TEST(TextFormat, NamedAndOrderedArguments)
{
    FFormatNamedArguments Named;
    Named.Add("Name", FText::FromString("Anna"));
    Named.Add("Progress", 1234);
    // Numeric arguments are shown with digit grouping, so 1234 appears as 1,234.
    EXPECT_EQ(Str(FText::Format(FText::FromString("{Name} reached {Progress}%"), Named)), FString("Anna reached 1,234%"));
    // Named lookups ignore case; a missing argument stays as written.
    EXPECT_EQ(Str(FText::Format(FText::FromString("{name} / {Missing} / {}"), Named)), FString("Anna / {Missing} / {}"));

    // Arguments may be used in any order and more than once; {2} has no argument here and stays as
    // written.
    EXPECT_EQ(Str(FText::FormatOrdered(FText::FromString("{1} before {0}, {0} again, {2}"), FText::FromString("a"), 2.5f)),
              FString("2.5 before a, a again, {2}"));
    EXPECT_EQ(Str(FText::FormatOrdered(FText::FromString("{0}{1}"), "str", -7)), FString("str-7"));
    // Names and values alternate in the call: A is the number 1 and B the text.
    EXPECT_EQ(Str(FText::FormatNamed(FText::FromString("{A}+{B}"), "A", 1, "B", FText::FromString("two"))), FString("1+two"));
    EXPECT_EQ(Str(FText::Format(FText::FromString("No arguments"), FFormatNamedArguments())), FString("No arguments"));
}

TEST(TextFormat, EscapesAndMalformedPatterns)
{
    FFormatNamedArguments Args;
    Args.Add("X", 5);
    // A backtick escapes a brace, a bar or another backtick, and before any other character, such
    // as the b here, it is kept. An unclosed brace, an unclosed modifier or an unknown modifier
    // name is shown as plain text, while a valid {X} before it is still replaced by 5.
    const struct
    {
        const char* Pattern;
        const char* Expected;
    } Cases[] = {
        {"`{X`} is {X}", "{X} is 5"},
        {"``{X}", "`5"},
        {"{X", "{X"},
        {"}{X}{", "}5{"},
        {"{X}|plural(one=a", "5|plural(one=a"},
        {"{X}|unknown(a,b)", "5|unknown(a,b)"},
        {"{X}`|plural(one=a,other=b)", "5|plural(one=a,other=b)"},
        {"a`b", "a`b"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Str(FText::Format(FText::FromString(Case.Pattern), Args)), FString(Case.Expected)) << Case.Pattern;
    }
}

TEST(TextFormat, GenderAndPluralModifiers)
{
    // A modifier shows the chosen form in place of the argument's own value. That is why Count is
    // written twice in a row, first for the number and then for the noun.
    const FText Pattern = FText::FromString("{Who} lost {Count} {Count}|plural(one=son,other=sons); "
                                            "{Who_Gender}|gender(his,her,its) \"{Count}|ordinal(one=st,two=nd,few=rd,other=th)\" heir");
    struct FCase
    {
        ETextGender Gender;
        int32 Count;
        const char* Expected;
    };
    // Ordinals need more than the last digit: 13 takes "th" while 23 takes "rd".
    const FCase Cases[] = {
        {ETextGender::Masculine, 1, "Rolf lost 1 son; his \"st\" heir"},
        {ETextGender::Feminine, 2, "Rolf lost 2 sons; her \"nd\" heir"},
        {ETextGender::Neuter, 13, "Rolf lost 13 sons; its \"th\" heir"},
        {ETextGender::Feminine, 23, "Rolf lost 23 sons; her \"rd\" heir"},
    };
    for (const FCase& Case : Cases)
    {
        FFormatNamedArguments Args;
        Args.Add("Who", FText::FromString("Rolf"));
        Args.Add("Who_Gender", Case.Gender);
        Args.Add("Count", Case.Count);
        EXPECT_EQ(Str(FText::Format(Pattern, Args)), FString(Case.Expected));
    }
    // Neuter falls back to the masculine form; forms may be quoted and use arguments themselves.
    FFormatNamedArguments Args;
    Args.Add("G", ETextGender::Neuter);
    Args.Add("N", FText::FromString("Kai"));
    Args.Add("Gold", 1.5f);
    // The quotes keep the comma and the brackets inside a form from ending it early, and {N} and
    // {Gold} within the forms are filled in as well. 1.5 is not singular, so the "other" form is
    // used.
    EXPECT_EQ(Str(FText::Format(FText::FromString("{G}|gender(\"he, {N}\",she) {Gold}|plural(one=coin,other=\"coins (of {Gold})\")"), Args)),
              FString("he, Kai coins (of 1.5)"));
    // A bare gender shows nothing; a plural of a text shows the text.
    EXPECT_EQ(Str(FText::Format(FText::FromString("[{G}] {N}|plural(one=x,other=y)"), Args)), FString("[] Kai"));
}

TEST(TextFormat, ArgumentDataComparesNamesExactly)
{
    TArray<FFormatArgumentData> Data;
    FFormatArgumentData Target;
    Target.ArgumentName = "Target";
    Target.ArgumentValue = FText::FromString("the duke");
    Data.Add(Target);
    FFormatArgumentData Gender;
    Gender.ArgumentName = "Target_Gender";
    // States that the gender field holds the value. Target keeps the default type and is shown
    // through its text value.
    Gender.ArgumentValueType = EFormatArgumentType::Gender;
    Gender.ArgumentValueGender = ETextGender::Feminine;
    Data.Add(Gender);
    // With an array of argument data {target} does not match Target and stays as written, unlike
    // the named arguments above, which ignore case.
    EXPECT_EQ(Str(FText::Format(FText::FromString("{Target} {target} {Target_Gender}|gender(he,she)"), Data)),
              FString("the duke {target} she"));
    TArray<FString> Names;
    // Each name is listed once, in order of first appearance: the second {B} adds nothing, and the
    // escaped {C} is not an argument.
    FTextFormat(FText::FromString("{B} {A} {B}|plural(one=x,other=y) `{C`}")).GetFormatArgumentNames(Names);
    EXPECT_EQ(Names, TArray<FString>({"B", "A"}));
}

TEST(TextNumbers, FormattingOptions)
{
    FNumberFormattingOptions OneDigit;
    OneDigit.MaximumFractionalDigits = 1;
    // By default an exact tie goes to the even digit, so 2.25 gives 2.2 and 2.75 gives 2.8. A null
    // Options keeps at most three fraction digits: 999.9996 rounds up to 1,000 and gains a
    // separator. A negative value that rounds to zero loses its sign, as -0.04 shows.
    const struct
    {
        double Value;
        const FNumberFormattingOptions* Options;
        const char* Expected;
    } Cases[] = {
        {2.25, &OneDigit, "2.2"},
        {2.35, &OneDigit, "2.4"}, // 2.35 is stored a little above the tie
        {2.75, &OneDigit, "2.8"},
        {1234.5, &OneDigit, "1,234.5"},
        {0.04, &OneDigit, "0"},
        {-0.04, &OneDigit, "0"},
        {1234567.0, nullptr, "1,234,567"},
        {0.1234, nullptr, "0.123"},
        {-1.5, nullptr, "-1.5"},
        {999.9996, nullptr, "1,000"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Str(FText::AsNumber(Case.Value, Case.Options)), FString(Case.Expected)) << Case.Value;
    }
    FNumberFormattingOptions Padded;
    Padded.UseGrouping = false;
    Padded.MinimumIntegralDigits = 3;
    Padded.MinimumFractionalDigits = 2;
    Padded.AlwaysSign = true;
    // The minimums pad but do not cut: 7 is filled up to three digits before the point and two
    // after it, while 12345.678 keeps all its digits.
    EXPECT_EQ(Str(FText::AsNumber(7, &Padded)), FString("+007.00"));
    EXPECT_EQ(Str(FText::AsNumber(12345.678, &Padded)), FString("+12345.678"));
    FNumberFormattingOptions Up;
    Up.RoundingMode = ERoundingMode::ToPositiveInfinity;
    Up.MaximumFractionalDigits = 0;
    // This mode goes up the number line and not away from zero: 1.01 becomes 2, but -1.99 becomes
    // -1.
    EXPECT_EQ(Str(FText::AsNumber(1.01, &Up)), FString("2"));
    EXPECT_EQ(Str(FText::AsNumber(-1.99, &Up)), FString("-1"));
    Up.RoundingMode = ERoundingMode::HalfFromZero;
    // The tie moves away from zero; rounding to even would give -2.
    EXPECT_EQ(Str(FText::AsNumber(-2.5, &Up)), FString("-3"));
    // The magnitude of this value does not fit in an int64, so it cannot be formatted by negating
    // it first.
    EXPECT_EQ(Str(FText::AsNumber(static_cast<int64>(INT64_MIN))), FString("-9,223,372,036,854,775,808"));
    EXPECT_EQ(Str(FText::AsNumber(std::numeric_limits<double>::quiet_NaN())), FString("NaN"));
}

TEST_F(TextLocalization, LookupFallsBackToSource)
{
    // All three are built while English is current and read again after the switch, so the lookup
    // has to happen on reading.
    const FText Title = NSLOCTEXT("Events", "Title", "Title");
    const FText Guarded = NSLOCTEXT("Events", "Guarded", "New source");
    const FText Unknown = NSLOCTEXT("Events", "Unknown", "Unknown source");
    EXPECT_EQ(Str(Title), FString("Title"));

    int32 Changes = 0;
    // The lambda refers to the local Changes, so the callback must be removed before the test
    // returns.
    const uint64 Handle = FInternationalization::Get().AddCultureChangedCallback([&] { ++Changes; });
    FInternationalization::Get().SetCurrentCulture("xx");
    EXPECT_EQ(Changes, 1);
    FInternationalization::Get().RemoveCultureChangedCallback(Handle);

    EXPECT_EQ(Str(Title), FString("Titre final")); // later files of the folder win
    EXPECT_EQ(Str(Guarded), FString("New source")); // translated from another source: not used
    // The key is the same as for Guarded, but this source matches the one recorded in the file, so
    // the translation is used.
    EXPECT_EQ(Str(NSLOCTEXT("Events", "Guarded", "Old source")), FString("Vieux"));
    EXPECT_EQ(Str(Unknown), FString("Unknown source"));
    EXPECT_EQ(Str(NSLOCTEXT("events", "title", "lower")), FString("lower")); // namespaces and keys are exact

    FInternationalization::Get().SetCurrentCulture("en");
    EXPECT_EQ(Str(Title), FString("Title"));
}

TEST_F(TextLocalization, FormattedTextsFollowTheCulture)
{
    FFormatNamedArguments Args;
    Args.Add("Name", NSLOCTEXT("Events", "Title", "Title"));
    Args.Add("Count", 2);
    // The result keeps its pattern and arguments, and the Name argument is itself localised. After
    // the switch both are looked up again, and the plural forms come from the translated pattern:
    // 2 picks "amis" instead of "friends".
    const FText Result = FText::Format(NSLOCTEXT("Events", "Pattern", "{Name} has {Count} {Count}|plural(one=friend,other=friends)"), Args);
    EXPECT_EQ(Str(Result), FString("Title has 2 friends"));
    FInternationalization::Get().SetCurrentCulture("xx");
    EXPECT_EQ(Str(Result), FString("Titre final a 2 amis"));
    // The pattern now comes from xx-YY and the title from xx, so one result mixes both levels.
    FInternationalization::Get().SetCurrentCulture("xx-YY");
    EXPECT_EQ(Str(Result), FString("Titre final: 2"));
    // Going through a plain string fixes the wording of the moment: Frozen keeps it when English
    // returns, while Result changes back.
    const FText Frozen = FText::FromString(Result.ToString());
    FInternationalization::Get().SetCurrentCulture("en");
    EXPECT_EQ(Str(Frozen), FString("Titre final: 2"));
    EXPECT_EQ(Str(Result.ToUpper()), FString("TITLE HAS 2 FRIENDS"));
}

TEST_F(TextLocalization, DerivedTextsFollowTheCulture)
{
    const FText Title = NSLOCTEXT("Events", "Title", "Title");
    // The function runs again on the title's current string, so the brackets end up around the
    // translation. Whatever it captures would have to live as long as the text; this one captures
    // nothing.
    const FText Bracketed = Title.Derive([](const FString& Shown) { return FString("[") + Shown + FString("]"); });
    EXPECT_EQ(Str(Bracketed), FString("[Title]"));
    EXPECT_TRUE(Bracketed.IsTransient());
    FInternationalization::Get().SetCurrentCulture("xx");
    EXPECT_EQ(Str(Bracketed), FString("[Titre final]"));
}

TEST_F(TextLocalization, StringTablesAndTheirLoader)
{
    FStringTable Table;
    Table.TableId = FName("TooltipTexts");
    // Translations are found under this namespace and not under the table id, so the file written
    // below says Tooltips.
    Table.Namespace = "Tooltips";
    Table.Entries.Add("Gold", "Gold coins");
    FStringTableRegistry::Get().RegisterStringTable(Table);
    // Written before the switch to xx, so that loading the culture finds it.
    Write("xx/Tooltips.json", R"json({ "Tooltips": { "Gold": "Pieces d'or" } })json");

    const FText Gold = LOCTABLE("TooltipTexts", "Gold");
    EXPECT_TRUE(Gold.IsFromStringTable());
    FName TableId;
    FString Key;
    ASSERT_TRUE(Gold.GetTableIdAndKey(TableId, Key));
    EXPECT_EQ(TableId, FName("TooltipTexts"));
    EXPECT_EQ(Key, FString("Gold"));
    EXPECT_EQ(Gold.GetNamespace(), FString("Tooltips"));
    EXPECT_EQ(Gold.GetSourceString(), FString("Gold coins"));
    EXPECT_EQ(Str(Gold), FString("Gold coins"));
    FInternationalization::Get().SetCurrentCulture("xx");
    EXPECT_EQ(Str(Gold), FString("Pieces d'or"));
    FInternationalization::Get().SetCurrentCulture("en");

    // A text that is not from a table also resets the output: TableId held TooltipTexts from the
    // call above and is None afterwards.
    EXPECT_FALSE(FText::FromString("x").GetTableIdAndKey(TableId, Key));
    EXPECT_TRUE(TableId.IsNone());
    EXPECT_EQ(Str(LOCTABLE("TooltipTexts", "Missing")), FString(MissingStringTableEntryText));

    int32 Loads = 0;
    // The loader is asked for a table that is not registered and has to register it before
    // returning. Returning true is not enough by itself: for Never nothing is registered, so the
    // placeholder text is shown.
    FStringTableRegistry::Get().SetLoader([&](FName Id) {
        ++Loads;
        if (Id == FName("Lazy"))
        {
            FStringTable LazyTable;
            LazyTable.TableId = Id;
            LazyTable.Entries.Add("K", "Loaded on demand");
            FStringTableRegistry::Get().RegisterStringTable(LazyTable);
        }
        return true;
    });
    EXPECT_EQ(Str(LOCTABLE("Lazy", "K")), FString("Loaded on demand"));
    EXPECT_EQ(Str(LOCTABLE("Never", "K")), FString(MissingStringTableEntryText));
    // One load for Lazy and one for Never: creating and showing a text does not ask twice, even if
    // the first attempt brought no table.
    EXPECT_EQ(Loads, 2);
    // The loader refers to the local Loads, so it must go before the test returns. The registry
    // outlives the test, so its tables are taken out too.
    FStringTableRegistry::Get().SetLoader(nullptr);
    FStringTableRegistry::Get().UnregisterStringTable(FName("TooltipTexts"));
    FStringTableRegistry::Get().UnregisterStringTable(FName("Lazy"));
}

#undef LOCTEXT_NAMESPACE
