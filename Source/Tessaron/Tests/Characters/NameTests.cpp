/*
 * Tests the cleaning of names typed by a player against fixed examples and against a slow
 * reference model. The model applies the rule one removal at a time with regular expressions, and
 * its output must equal that of StripEditableName for names in many scripts, with and without
 * digits. A last test feeds in a very long name, for which the repeated removals would be far too
 * slow.
 */
#include "GameInstance/Tessaron_GameInstance.h"
#include "Internationalization/Regex.h"

#include <gtest/gtest.h>

namespace
{
// Returns Text unchanged if nothing matches. With Keep at 0 the whole match goes; with a positive
// Keep only its first byte goes, whatever the number. That is correct for the space pattern, whose
// matches begin with a one-byte space. Match positions are used as byte offsets into the UTF-8
// text.
FString RemoveFirstMatch(const FString& Text, const FRegexPattern& Pattern, int32 Keep)
{
    FRegexMatcher Matcher(Pattern, Text);
    if (!Matcher.FindNext())
    {
        return Text;
    }
    const std::string& Bytes = Text.ToStdString();
    const int32 Begin = Matcher.GetMatchBeginning();
    const int32 End = Keep > 0 ? Begin + 1 : Matcher.GetMatchEnding();
    const std::string Result = Bytes.substr(0, static_cast<size_t>(Begin)) + Bytes.substr(static_cast<size_t>(End));
    return FString(Result.c_str(), static_cast<int32>(Result.size()));
}

int32 CountCodePoints(const FString& Text)
{
    int32 Count = 0;
    for (const char Byte : Text.ToStdString())
    {
        // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so the two bytes C3 A9
        // count as one character.
        Count += (static_cast<unsigned char>(Byte) & 0xC0) != 0x80 ? 1 : 0;
    }
    return Count;
}

// The cleaning exactly as the rule reads: per character of the name, one disallowed character
// and the first space of the first double space go.
FString StripLiterally(const FString& Name, bool AllowNumbers)
{
    // Horizontal whitespace is allowed, so a tab survives, but the pattern below shortens only
    // runs of plain spaces.
    const FRegexPattern Disallowed(AllowNumbers ? "[^\\p{L}\\p{Mn}\\p{Pd}\\h\\d\\'\\x{2019}]" : "[^\\p{L}\\p{Mn}\\p{Pd}\\h\\'\\x{2019}]");
    const FRegexPattern Spaces(" {2,}");
    FString Text = Name;
    // Each round that still finds something removes at least one character, so as many rounds as
    // characters are enough. For "ab  cd1!" the first round drops the 1 and one space, the second
    // drops the !, and the other six change nothing.
    for (int32 Round = CountCodePoints(Name); Round > 0; --Round)
    {
        Text = RemoveFirstMatch(Text, Disallowed, 0);
        Text = RemoveFirstMatch(Text, Spaces, 1);
    }
    return Text;
}
} // namespace

TEST(StripEditableName, KeepsLettersMarksDashesApostrophesAndSingleSpaces)
{
    // Result is false when nothing is left. Single spaces at either end stay, and markup loses
    // only its symbols, so the letter of a tag remains in the name.
    const struct
    {
        const char* In;
        bool Numbers;
        const char* Out;
        bool Result;
    } Cases[] = {
        {"ab  cd1!", false, "ab cd", true},
        {"ab  cd1!", true, "ab cd1", true},
        {"!!!", false, "", false},
        {"", false, "", false},
        {" Jean-Luc  O\xE2\x80\x99Neill ", false, " Jean-Luc O\xE2\x80\x99Neill ", true},
        {"<b>Bold</>", false, "bBold", true},
    };
    for (const auto& Case : Cases)
    {
        FText Out;
        EXPECT_EQ(UTessaron_GameInstance::StripEditableName(FText::FromString(Case.In), Out, Case.Numbers), Case.Result) << Case.In;
        EXPECT_TRUE(Out.ToString().Equals(Case.Out, ESearchCase::CaseSensitive)) << Case.In << " -> " << *Out.ToString();
    }
}

TEST(StripEditableName, OnePassGivesWhatTheRepeatedRemovalsGiveOverManyScripts)
{
    // The literal with the zero-width space is split in two because the b that follows would
    // otherwise be read as another hex digit of the escape.
    const char* Corpus[] = {
        "\xC3\x86nn\xC3\xA6s \xC3\x9E\xC3\xB3rr",                      // Latin with ligatures and thorn
        "Zo\xC3\xAB\tvan  der   Berg!!",                               // a tab and runs of spaces
        "\xD0\x9C\xD0\xB0\xD1\x80\xD0\xB8\xD1\x8F  \xD0\x98\xD0\xB2\xD0\xB0\xD0\xBD\xD0\xBE\xD0\xB2\xD0\xB0", // Cyrillic
        "\xE6\x9D\x8E \xE5\xB0\x8F\xE9\xBE\x8D",                       // Han
        "\xD9\x85\xD8\xAD\xD9\x85\xD8\xAF  \xD8\xB9\xD9\x84\xD9\x8A", // Arabic
        "\xE0\xA4\x85\xE0\xA4\xA8\xE0\xA5\x81 \xE0\xA4\xB0\xE0\xA4\xBE\xE0\xA4\xA7\xE0\xA4\xBE", // Devanagari: spacing marks go
        "a\xE2\x80\x8B" "b \xF0\x9F\x98\x80 c",                        // a zero-width space and an emoji
        " ! ! ! ",                                                     // removals that make new runs
        "x  !  !  y 12 3",
        "e\xCC\x81t\xC3\xA9 \xE2\x80\x94 d\xC3\xA9j\xC3\xA0",          // a combining accent, an em dash
    };
    for (const char* Name : Corpus)
    {
        for (const bool Numbers : {false, true})
        {
            FText Out;
            UTessaron_GameInstance::StripEditableName(FText::FromString(Name), Out, Numbers);
            const FString Expected = StripLiterally(Name, Numbers);
            EXPECT_TRUE(Out.ToString().Equals(Expected, ESearchCase::CaseSensitive)) << Name << ": " << *Out.ToString() << " vs " << *Expected;
        }
    }
}

TEST(StripEditableName, ALongNameIsCleanedInOnePass)
{
    std::string Long;
    for (int32 Index = 0; Index < 20000; ++Index)
    {
        Long += Index % 3 == 0 ? "  " : Index % 3 == 1 ? "a" : "!";
    }
    FText Out;
    ASSERT_TRUE(UTessaron_GameInstance::StripEditableName(FText::FromString(FString(Long.c_str())), Out, false));
    // Of the 20000 steps, 6667 add two spaces and 6667 add an a. Each pair of spaces shrinks to
    // one and every ! goes, leaving 6667 times " a".
    EXPECT_EQ(Out.ToString().Len(), 2 * 6667);
}
