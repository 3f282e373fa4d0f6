/*
 * Checks that quoting text for a message turns control characters and malformed UTF-8 into visible
 * escapes, keeps other text as it is, and cuts long text at MaxQuotedBytes.
 */
#include "Misc/MessageQuote.h"

#include <gtest/gtest.h>

#include <string>

TEST(MessageQuote, EscapesWhatWouldSteerATerminalAndKeepsText)
{
    const struct
    {
        // A std::string, because a char pointer would end at the nul byte inside one of the cases.
        std::string Text;
        const char* Expected;
    } Cases[] = {
        {"Plain text, 'quoted' and \"double\"", "Plain text, 'quoted' and \"double\""},
        {"", ""},
        {"a\nb\rc\td", "a\\nb\\rc\\td"},
        {"\x1b[31mred\x07", "\\x1b[31mred\\x07"},
        {std::string("nul\0byte", 8), "nul\\x00byte"},
        {"del\x7f", "del\\x7f"},
        {"K\xc3\xb6nig \xe2\x82\xac", "K\xc3\xb6nig \xe2\x82\xac"},
        // A C1 control (CSI), bytes that are no UTF-8, an overlong form and a cut sequence.
        {"\xc2\x9b" "2J", "\\u009b2J"},
        {"\xff\xfe", "\\xff\\xfe"},
        {"\xc0\xaf", "\\xc0\\xaf"},
        {"end\xe2\x82", "end\\xe2\\x82"},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(QuoteForMessage(Case.Text), FString(Case.Expected)) << Case.Expected;
    }
}

TEST(MessageQuote, LongTextIsCutAtACharacterToAShortPrefix)
{
    const FString Huge = QuoteForMessage(std::string(10 << 20, 'x'));
    EXPECT_EQ(Huge, FString(std::string(MaxQuotedBytes, 'x') + "..."));

    const std::string Exact(MaxQuotedBytes, 'y');
    EXPECT_EQ(QuoteForMessage(Exact), FString(Exact));

    // Escapes count as what they show; a character is never split.
    const FString Controls = QuoteForMessage(std::string(MaxQuotedBytes, '\x01'));
    // Each input byte shows as four characters, so the bound is rounded down to a multiple of 4,
    // plus three dots.
    EXPECT_EQ(Controls.Len(), MaxQuotedBytes / 4 * 4 + 3);
    EXPECT_TRUE(Controls.EndsWith("\\x01...")) << *Controls;
    std::string Wide;
    // The text must outgrow MaxQuotedBytes, or nothing would be cut.
    while (Wide.size() < 200)
    {
        Wide += "\xe2\x82\xac";
    }
    const FString Euros = QuoteForMessage(Wide);
    EXPECT_EQ(Euros, FString(Wide.substr(0, MaxQuotedBytes / 3 * 3) + "..."));
}
