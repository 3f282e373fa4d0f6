/*
 * Pins how strings treat text beyond ASCII: case mapping for many scripts, the variants and key
 * folding that touch ASCII letters alone, and regular expressions over UTF-8 bytes. Every test
 * builds its own strings and patterns, so nothing carries over from one to the next. Case results
 * are compared case-sensitively, because plain equality folds ASCII letters and would accept a
 * wrong one.
 */
#include "Containers/String.h"
#include "Internationalization/Regex.h"
#include "Internationalization/Text.h"
#include "TessaronTestPrinters.h"

#include <gtest/gtest.h>

TEST(UnicodeText, CaseMappingCoversEveryScript)
{
    struct FCase
    {
        const char* Text;
        const char* Upper;
        const char* Lower;
    };
    // Each text is mapped both ways, so a row already in one case also checks that the mapping
    // leaves it alone. "Straße" to "STRASSE" turns one letter into two, which a mapping of one
    // character to one character could not do.
    const FCase Cases[] = {
        {"château", "CHÂTEAU", "château"},
        {"Straße", "STRASSE", "straße"},
        {"σοφία", "ΣΟΦΊΑ", "σοφία"},
        {"ΟΔΟΣ", "ΟΔΟΣ", "οδος"}, // final sigma
        {"Привет, мир", "ПРИВЕТ, МИР", "привет, мир"},
        {"abc-123!? _.", "ABC-123!? _.", "abc-123!? _."},
        {"日本 2", "日本 2", "日本 2"},
        {"", "", ""},
        // Not UTF-8: the ASCII letters change, every other byte stays.
        {"ab\xFF" "c\xC3", "AB\xFF" "C\xC3", "ab\xFF" "c\xC3"},
    };
    for (const FCase& Case : Cases)
    {
        const FString Text(Case.Text);
        EXPECT_TRUE(Text.ToUpper().Equals(Case.Upper, ESearchCase::CaseSensitive)) << Text << " -> " << Text.ToUpper();
        EXPECT_TRUE(Text.ToLower().Equals(Case.Lower, ESearchCase::CaseSensitive)) << Text << " -> " << Text.ToLower();
    }
    EXPECT_TRUE(FText::FromString("château").ToUpper().ToString().Equals("CHÂTEAU", ESearchCase::CaseSensitive));
}

TEST(UnicodeText, AsciiVariantsAndCaseInsensitiveKeysStayAscii)
{
    EXPECT_TRUE(FString("château").ToUpperAscii().Equals("CHâTEAU", ESearchCase::CaseSensitive));
    EXPECT_TRUE(FString("CHÂTEAU").ToLowerAscii().Equals("chÂteau", ESearchCase::CaseSensitive));
    // Equality and hashing fold ASCII letters only, so keys saved before keep finding their entries.
    EXPECT_EQ(FString("Château"), FString("château"));
    // Strings that compare equal must hash alike, or a map would search the wrong bucket and miss
    // the entry.
    EXPECT_EQ(GetTypeHash(FString("Château")), GetTypeHash(FString("château")));
    EXPECT_FALSE(FString("CHÂTEAU") == FString("château"));
}

TEST(UnicodeText, LetterOrDigitClassMatchesLettersOfAnyScript)
{
    const FRegexPattern Pattern("[\\p{L}0-9]");
    ASSERT_TRUE(Pattern.IsValid()) << Pattern.GetError();
    struct FCase
    {
        const char* Text;
        bool bMatches;
    };
    const FCase Cases[] = {
        {"", false},
        {"   \t", false},
        {"!?-_.,;:()[]", false},
        {"—…«»", false},
        {"😀", false},
        {"\xCC\x81", false},     // a combining accent alone is a mark, not a letter
        {"٣", false},            // an Arabic-Indic digit is not 0-9
        {"\xFF\xFE", false},     // bytes that are not UTF-8
        {"  7 ", true},
        {"...x", true},
        {"é", true},
        {"Ωμέγα", true},
        {"日本", true},
        {"مرحبا", true},
        {"ß", true},
    };
    for (const FCase& Case : Cases)
    {
        // A fresh matcher for each text, since FindNext moves on from the previous match.
        FRegexMatcher Matcher(Pattern, Case.Text);
        EXPECT_EQ(Matcher.FindNext(), Case.bMatches) << Case.Text;
    }
}

TEST(UnicodeText, MatchesGiveByteOffsetsAndGroups)
{
    const FRegexPattern Pattern("(\\p{Lu})(\\d+)?");
    const FString Text("aé B12 Ω");
    FRegexMatcher Matcher(Pattern, Text);
    EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE) << "before the first match";

    ASSERT_TRUE(Matcher.FindNext());
    // Offsets count bytes, not characters: 'a' takes byte 0, 'é' bytes 1 and 2, the space byte 3,
    // so "B12" spans 4 up to but not including 7.
    EXPECT_EQ(Matcher.GetMatchBeginning(), 4);
    EXPECT_EQ(Matcher.GetMatchEnding(), 7);
    EXPECT_EQ(Matcher.GetCaptureGroup(0), FString("B12"));
    EXPECT_EQ(Matcher.GetCaptureGroup(2), FString("12"));

    ASSERT_TRUE(Matcher.FindNext());
    EXPECT_TRUE(Matcher.GetCaptureGroup(1).Equals("Ω", ESearchCase::CaseSensitive));
    EXPECT_EQ(Matcher.GetBeginLimit(2), INDEX_NONE) << "a group that took no part";
    EXPECT_TRUE(Matcher.GetCaptureGroup(2).IsEmpty());
    EXPECT_FALSE(Matcher.FindNext());
    // Once the search has run out, the matcher reports no position again, as before the first
    // match.
    EXPECT_EQ(Matcher.GetMatchBeginning(), INDEX_NONE);

    const FRegexPattern Broken("[a-");
    EXPECT_FALSE(Broken.IsValid());
    EXPECT_FALSE(Broken.GetError().IsEmpty());
    // A matcher on an invalid pattern can still be used: it finds nothing and its groups are
    // empty.
    FRegexMatcher Nothing(Broken, "a-");
    EXPECT_FALSE(Nothing.FindNext());
    EXPECT_TRUE(Nothing.GetCaptureGroup(0).IsEmpty());
}
