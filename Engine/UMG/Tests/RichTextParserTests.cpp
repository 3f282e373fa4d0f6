/*
 * Runs short markup strings through FRichTextMarkupParser and compares the result with a compact
 * text form, so one table row can state a whole parse. Parse calls the parser and joins the lines
 * with " / ", while Describe writes out the runs of one line and looks attribute values up in the
 * same markup. The separate tests below the table check what that form leaves out: source ranges,
 * the escape round trip and a long chain of unclosed tags.
 */
#include "Slate/RichTextMarkupParser.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// A line's runs written as "name{content}[key=value,...]" joined by "|"; plain text is "{content}".
std::string Describe(const FString& Markup, const FTextLineParseResults& Line)
{
    std::string Out;
    for (int32 i = 0; i < Line.Runs.Num(); ++i)
    {
        const FTextRunParseResults& Run = Line.Runs[i];
        if (i > 0)
        {
            Out += "|";
        }
        Out += Run.Name.ToStdString() + "{" + Run.Content.ToStdString() + "}";
        if (Run.bSelfClosing)
        {
            Out += "/";
        }
        // A run without attributes gets no brackets, while an attribute with an empty value still
        // shows, as in "[name=]".
        if (!Run.MetaData.IsEmpty())
        {
            Out += "[";
            bool bFirst = true;
            // The expected strings count on the map yielding attributes in source order, as in
            // "[two=1,spaces=2]".
            for (const auto& Pair : Run.MetaData)
            {
                Out += (bFirst ? "" : ",") + Pair.Key.ToStdString() + "=" + Run.GetMetaData(Markup, Pair.Key).ToStdString();
                bFirst = false;
            }
            Out += "]";
        }
    }
    return Out;
}

std::string Parse(const char* Markup)
{
    TArray<FTextLineParseResults> Lines;
    FRichTextMarkupParser::Create()->Process(Lines, Markup);
    std::string Out;
    for (int32 i = 0; i < Lines.Num(); ++i)
    {
        // The separator precedes each line after the first, so an empty last line shows as a
        // trailing one: "end\n" gives "{end} / ".
        Out += (i > 0 ? " / " : "") + Describe(Markup, Lines[i]);
    }
    return Out;
}

struct FParseCase
{
    const char* Markup;
    const char* Expected;
};

class RichTextParse : public ::testing::TestWithParam<FParseCase>
{
};

TEST_P(RichTextParse, ReadsRunsAttributesAndText)
{
    EXPECT_EQ(Parse(GetParam().Markup), GetParam().Expected) << GetParam().Markup;
}

// A closing tag has no name and ends the innermost open element. In "<a>x <b>y</> z</>" the first
// one ends b, which splits a into two runs; in "<a>in <b>open</>" it is used up by b, so "<a>"
// stays text.
INSTANTIATE_TEST_SUITE_P(
    Markup, RichTextParse,
    ::testing::Values(
        FParseCase{"plain words", "{plain words}"}, FParseCase{"", ""},
        FParseCase{"<character object=\"Char_ID12\">Aldo</> rides", "character{Aldo}[object=Char_ID12]|{ rides}"},
        FParseCase{"<img src=\"/Game/UI/Icon.Icon\"/>", "img{}/[src=/Game/UI/Icon.Icon]"},
        FParseCase{"a <img src=\"x\" width=\"20\"/> b", "{a }|img{}/[src=x,width=20]|{ b}"},
        FParseCase{"<resource name=\"\"/>", "resource{}/[name=]"},
        // Tag and attribute names keep their spelling; lookups ignore case.
        FParseCase{"<TOOLTIP ID=\"Gold\">gold</>", "TOOLTIP{gold}[ID=Gold]"},
        FParseCase{"<Bold>strong</>", "Bold{strong}"},
        FParseCase{"<a>x <b>y</> z</>", "a{x }|b{y}|a{ z}"},
        FParseCase{"<a>x<img src=\"i\"/>y</>", "a{x}|img{}/[src=i]|a{y}"},
        FParseCase{"<a></>", "a{}"},
        FParseCase{"&lt;b&gt; &quot;q&quot; &amp; &nbsp;", "{<b> \"q\" & &nbsp;}"},
        FParseCase{"<tooltip id=\"T\">&lt;3</>", "tooltip{<3}[id=T]"},
        // Broken markup stays text.
        FParseCase{"1 < 2 and 3 > 2", "{1 < 2 and 3 > 2}"}, FParseCase{"<b>never closed", "{<b>never closed}"},
        FParseCase{"stray </> close", "{stray </> close}"}, FParseCase{"<x y=\"unterminated>text</>", "{<x y=\"unterminated>text</>}"},
        FParseCase{"<x y=unquoted>t</>", "{<x y=unquoted>t</>}"}, FParseCase{"<>empty</>", "{<>empty</>}"},
        FParseCase{"<a>in <b>open</>", "{<a>in }|b{open}"}, FParseCase{"<a y=\"1\"", "{<a y=\"1\"}"},
        FParseCase{"<a  two=\"1\"   spaces=\"2\">t</>", "a{t}[two=1,spaces=2]"},
        // Lines end at line feeds (a carriage return before one is dropped) and elements do not span them.
        FParseCase{"one\r\ntwo", "{one} / {two}"}, FParseCase{"<a>x\ny</>", "{<a>x} / {y</>}"},
        FParseCase{"end\n", "{end} / "}));

TEST(RichTextParse, RangesPointIntoTheMarkup)
{
    const FString Markup = "ab <tip id=\"K\">cd</>";
    TArray<FTextLineParseResults> Lines;
    FRichTextMarkupParser::Create()->Process(Lines, Markup);
    ASSERT_EQ(Lines.Num(), 1);
    ASSERT_EQ(Lines[0].Runs.Num(), 2);
    const FTextRunParseResults& Run = Lines[0].Runs[1];
    // The range covers the tags too: the opening tag takes bytes 3 to 15, "cd" 15 to 17 and "</>"
    // 17 to 20.
    EXPECT_EQ(Run.OriginalRange, FTextRange(3, 20));
    EXPECT_EQ(Markup.Mid(Run.ContentRange.BeginIndex, Run.ContentRange.Len()), FString("cd"));
    EXPECT_EQ(Run.GetMetaData(Markup, "ID"), FString("K"));
    EXPECT_EQ(Run.GetMetaData(Markup, "missing"), FString());
}

TEST(RichTextParse, EscapingRoundTrips)
{
    // The text already holds an entity, so the ampersand must be escaped as well; otherwise
    // "&amp;" would come back as "&".
    const FString Text = "<a href=\"x\">&amp;</>";
    const FString Escaped = FRichTextMarkupParser::EscapeText(Text);
    EXPECT_FALSE(Escaped.Contains("<"));
    EXPECT_EQ(FRichTextMarkupParser::UnescapeText(Escaped, 0, Escaped.Len()), Text);
}

// Rescanning the rest of the line for each of the 2000 unclosed tags would cost quadratic time.
// The failed tags must also merge back into a single text run.
TEST(RichTextParse, ManyOpenTagsStayLinear)
{
    FString Markup;
    for (int32 i = 0; i < 2000; ++i)
    {
        Markup += "<a>";
    }
    Markup += "x";
    TArray<FTextLineParseResults> Lines;
    FRichTextMarkupParser::Create()->Process(Lines, Markup);
    ASSERT_EQ(Lines.Num(), 1);
    ASSERT_EQ(Lines[0].Runs.Num(), 1);
    EXPECT_EQ(Lines[0].Runs[0].Content, Markup);
}
} // namespace
