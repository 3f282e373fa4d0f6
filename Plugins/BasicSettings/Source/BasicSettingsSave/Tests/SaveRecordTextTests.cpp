/*
 * Pins down the text rules that save records rest on, without any objects or worlds. Four pure
 * functions are driven by tables of input and expected output: one reads sub-object markers, one
 * splits a struct's text into named fields, one splits a list of references and one moves a soft
 * path to another world. The tables also fix what happens to malformed text, because a load has to
 * cope with it in a predictable way.
 */
#include "SaveRecordText.h"

#include <gtest/gtest.h>

#include <climits>
#include <optional>

namespace
{
struct FMarkerCase
{
    const char* Text;
    // Keeps two failures apart: nullopt means that no marker was found, while INDEX_NONE means
    // that a marker was found whose number cannot be used.
    std::optional<int32> Expected; // nullopt: not a marker
};

// A marker counts as found as soon as anything follows the colon. Text without digits then reads
// as 0, and a number that is negative or does not fit an int32 reads as INDEX_NONE, so 2147483648
// does not wrap round to a valid looking index.
TEST(SaveRecordTextTest, MarkerIsParsedBoundedAsAtoi)
{
    const FMarkerCase Cases[] = {
        {"!SaveObject:0", 0},
        {"!SaveObject:12", 12},
        {"!saveobject:7", 7},                  // case-insensitive
        {"Prefix !SaveObject:3 tail", 3},      // first occurrence anywhere
        {"!SaveObject:4!SaveObject:9", 4},
        {"!!SaveObject:8", 8},                 // a '!' just before the marker
        {"!Save!SaveObject:2", 2},
        {"!SaveObject:  \t5", 5},              // leading white space
        {"!SaveObject:+6", 6},
        {"!SaveObject:12abc", 12},             // digits then anything
        {"!SaveObject:abc", 0},                // no digits gives 0
        {"!SaveObject:-", 0},
        {"!SaveObject:-0", 0},
        {"!SaveObject:-1", INDEX_NONE},
        {"!SaveObject:2147483647", INT32_MAX},
        {"!SaveObject:2147483648", INDEX_NONE}, // beyond int32: out of range, no wrap
        {"!SaveObject:99999999999999999999999999999999", INDEX_NONE},
        {"!SaveObject:-99999999999999999999999999999999", INDEX_NONE},
        {"!SaveObject:", std::nullopt},         // nothing follows
        {"SaveObject:1", std::nullopt},
        {"", std::nullopt},
        {"None", std::nullopt},
    };
    for (const FMarkerCase& Case : Cases)
    {
        // A value that no row expects, so an index left unwritten after a successful parse shows
        // up.
        int32 Index = -77;
        const bool bFound = SaveRecordText::ParseSubObjectMarker(Case.Text, Index);
        EXPECT_EQ(bFound, Case.Expected.has_value()) << Case.Text;
        if (bFound && Case.Expected)
        {
            EXPECT_EQ(Index, *Case.Expected) << Case.Text;
        }
    }
}

TEST(SaveRecordTextTest, MarkerRoundTrips)
{
    EXPECT_EQ(SaveRecordText::MakeSubObjectMarker(42), FString("!SaveObject:42"));
    EXPECT_EQ(SaveRecordText::MakeSubObjectMarker(0), FString("!SaveObject:0"));
    // Writing does not check the range: -1 gives a marker that reads back as INDEX_NONE.
    EXPECT_EQ(SaveRecordText::MakeSubObjectMarker(-1), FString("!SaveObject:-1"));
    EXPECT_EQ(SaveRecordText::MakeSubObjectMarker(INT32_MAX), FString("!SaveObject:2147483647"));
    EXPECT_EQ(SaveRecordText::MakeSubObjectMarker(INT32_MIN), FString("!SaveObject:-2147483648"));
    int32 Index = 0;
    ASSERT_TRUE(SaveRecordText::ParseSubObjectMarker(SaveRecordText::MakeSubObjectMarker(1234), Index));
    EXPECT_EQ(Index, 1234);
}

// Copies the map into an array in iteration order, so that the tests can compare the order of the
// fields and not just their presence.
TArray<TPair<FString, FString>> Pairs(const TMap<FString, FString>& Map)
{
    TArray<TPair<FString, FString>> Result;
    for (const auto& Pair : Map)
    {
        Result.Add(Pair);
    }
    return Result;
}

struct FStructFormCase
{
    const char* Text;
    bool bAccepted;
    TArray<TPair<FString, FString>> Expected;
};

// Commas split only outside quotes and at depth zero. In "(A=(1,B=2)" the outer pair is taken off
// first, leaving "A=(1,B=2"; the inner parenthesis never closes, so the comma stays inside and A
// gets "(1,B=2". An open quote swallows the rest in the same way. Text without both outer
// parentheses, or with nothing between them, is rejected.
TEST(SaveRecordTextTest, StructFormIsSplitByDepthAndQuotes)
{
    const FStructFormCase Cases[] = {
        {"(A=1,B=2)", true, {{"A", "1"}, {"B", "2"}}},
        {"(A=(X=1,Y=2),B=3)", true, {{"A", "(X=1,Y=2)"}, {"B", "3"}}},
        {"(Refs=((A),(B)),N=1)", true, {{"Refs", "((A),(B))"}, {"N", "1"}}},
        {"(S=\"a, b\",N=1)", true, {{"S", "\"a, b\""}, {"N", "1"}}},
        {"(S=\":)\",N=1)", true, {{"S", "\":)\""}, {"N", "1"}}},
        {"(S=\"(\",N=1)", true, {{"S", "\"(\""}, {"N", "1"}}},
        {"(S=\"say \\\"hi, you\\\"\",N=1)", true, {{"S", "\"say \\\"hi, you\\\"\""}, {"N", "1"}}},
        {"(S=\"back\\\\\",N=1)", true, {{"S", "\"back\\\\\""}, {"N", "1"}}},
        {"(T=NSLOCTEXT(\"\", \"k\", \"x, (y\"),N=1)", true, {{"T", "NSLOCTEXT(\"\", \"k\", \"x, (y\")"}, {"N", "1"}}},
        {"(A=1,A=2,B=3)", true, {{"A", "2"}, {"B", "3"}}},   // later pair replaces in place
        {"(=1,B=2)", true, {{"B", "2"}}},                       // nameless pair dropped
        {"(A=,B=2)", true, {{"A", ""}, {"B", "2"}}},
        {"( A = 1 )", true, {{" A ", " 1 "}}},                  // no trimming
        {"(A=x=y)", true, {{"A", "x=y"}}},
        {"(A)", true, {{"A", ""}}},                             // name only at the end
        {"(A=\"unterminated, B=2)", true, {{"A", "\"unterminated, B=2"}}},
        {"(A=(1,B=2)", true, {{"A", "(1,B=2"}}},
        {"()", false, {}},
        {"(", false, {}},
        {"", false, {}},
        {"A=1", false, {}},
        {"(A=1", false, {}},
    };
    for (const FStructFormCase& Case : Cases)
    {
        TMap<FString, FString> Out;
        EXPECT_EQ(SaveRecordText::SplitStructForm(Case.Text, Out), Case.bAccepted) << Case.Text;
        const auto Got = Pairs(Out);
        // Must stop the test on a mismatch, because the loop indexes both arrays by the same
        // count.
        ASSERT_EQ(Got.Num(), Case.Expected.Num()) << Case.Text;
        for (int32 i = 0; i < Got.Num(); ++i)
        {
            // Equals respects case, whereas == on FString ignores it.
            EXPECT_TRUE(Got[i].Key.Equals(Case.Expected[i].Key)) << Case.Text << " name " << *Got[i].Key;
            EXPECT_TRUE(Got[i].Value.Equals(Case.Expected[i].Value)) << Case.Text << " value " << *Got[i].Value;
        }
    }
}

struct FReferenceListCase
{
    const char* Text;
    bool bAccepted;
    TArray<FString> Expected;
};

// The outer parentheses come off first, then the list splits at its top-level commas and each
// piece loses one character at either end. "((A),(B))" becomes "(A)" and "(B)", then "A" and "B".
TEST(SaveRecordTextTest, ReferenceListIsSplitIntoElements)
{
    const FReferenceListCase Cases[] = {
        {"((A),(B))", true, {"A", "B"}},
        {"((!SaveObject:0),(None),(Obj'/Game/X.X'))", true, {"!SaveObject:0", "None", "Obj'/Game/X.X'"}},
        {"((A))", true, {"A"}},
        {"((A),,(B))", true, {"A", "B"}},         // empty pieces dropped
        {"((\"a,b\"),(C))", true, {"\"a,b\"", "C"}},
        {"(x,(B))", true, {"", "B"}},             // a piece too short to unwrap becomes empty
        {"()", false, {}},
        {"", false, {}},
    };
    for (const FReferenceListCase& Case : Cases)
    {
        TArray<FString> Out;
        EXPECT_EQ(SaveRecordText::SplitReferenceList(Case.Text, Out), Case.bAccepted) << Case.Text;
        ASSERT_EQ(Out.Num(), Case.Expected.Num()) << Case.Text;
        for (int32 i = 0; i < Out.Num(); ++i)
        {
            EXPECT_TRUE(Out[i].Equals(Case.Expected[i])) << Case.Text << " element " << i << " " << *Out[i];
        }
    }
}

// Everything before the last colon is replaced by the world's path, so "/Temp/A.A:Outer:Inner"
// keeps only ":Inner". A path without a colon stays as it is, and a leading quote survives. The
// function looks at the text alone; it does not ask whether the path leads into a level.
TEST(SaveRecordTextTest, SoftPathsAreReRootedAtTheLastColon)
{
    const FString World("/Game/Maps/Running.Running");
    const struct
    {
        const char* Text;
        const char* Expected;
    } Cases[] = {
        {"/Game/Maps/Saved.Saved:PersistentLevel.Castle_2", "/Game/Maps/Running.Running:PersistentLevel.Castle_2"},
        {"/Temp/A.A:Outer:Inner", "/Game/Maps/Running.Running:Inner"},
        {"/Game/Data/Asset.Asset", "/Game/Data/Asset.Asset"},
        {"\"/Game/Maps/Saved.Saved:PersistentLevel.X\"", "\"/Game/Maps/Running.Running:PersistentLevel.X\""},
        {":", "/Game/Maps/Running.Running:"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_TRUE(SaveRecordText::ReRootSoftPath(Case.Text, World).Equals(Case.Expected)) << Case.Text;
    }
}
} // namespace
