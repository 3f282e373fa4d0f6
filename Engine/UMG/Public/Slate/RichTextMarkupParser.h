#pragma once

#include "CoreMinimal.h"
#include "Slate/SharedPointer.h"

// A range of byte indices [BeginIndex, EndIndex) into a string.
struct FTextRange
{
    int32 BeginIndex = INDEX_NONE;
    int32 EndIndex = INDEX_NONE;

    FTextRange() = default;
    FTextRange(int32 InBegin, int32 InEnd) : BeginIndex(InBegin), EndIndex(InEnd) {}
    int32 Len() const { return EndIndex - BeginIndex; }
    bool IsEmpty() const { return Len() <= 0; }
    bool Contains(int32 Index) const { return Index >= BeginIndex && Index < EndIndex; }
    bool operator==(const FTextRange& Other) const { return BeginIndex == Other.BeginIndex && EndIndex == Other.EndIndex; }
};

// One run of a line: plain text (no name) or the text of an element. Ranges index the
// original markup; Content is the run's text with escapes decoded; attribute values are the
// raw text between their quotes, looked up without regard to case of the attribute name.
struct FTextRunParseResults
{
    FString Name;
    FTextRange OriginalRange;
    FTextRange ContentRange;
    FString Content;
    TMap<FString, FTextRange> MetaData;
    bool bSelfClosing = false;

    FTextRunParseResults() = default;
    FTextRunParseResults(const FString& InName, const FTextRange& InOriginalRange)
        : Name(InName), OriginalRange(InOriginalRange)
    {
    }
    // The value of an attribute in the original text; empty when absent.
    FString GetMetaData(const FString& Markup, const FString& Key) const;
};

struct FTextLineParseResults
{
    FTextRange Range;
    TArray<FTextRunParseResults> Runs;
};

// Turns markup into lines of runs.
class IRichTextMarkupParser
{
public:
    virtual ~IRichTextMarkupParser() = default;
    virtual void Process(TArray<FTextLineParseResults>& Results, const FString& Input) = 0;
};

// The markup of the game's texts:
//   <name attr="value" other="value">content</>   an element enclosing text;
//   <name attr="value"/>                          an element closing itself;
//   &lt; &gt; &quot; &amp;                        the characters < > " & in text.
// Names (letters, digits, '_', '.', '-') and attribute names match without regard to case.
// Elements may nest: text inside an inner element belongs to it, text after it to the outer
// one again. Parsing never fails: a '<' that does not start a well-formed tag, a stray "</>",
// an element left open at the end of its line and an unknown escape are kept as plain text.
// Lines end at "\n" (a "\r" before it is dropped).
class FRichTextMarkupParser : public IRichTextMarkupParser
{
public:
    static TSharedRef<FRichTextMarkupParser> Create();
    void Process(TArray<FTextLineParseResults>& Results, const FString& Input) override;

    // Decodes the four escapes; others stay as written.
    static FString UnescapeText(const FString& Text, int32 Begin, int32 End);
    // The reverse, for writing text that must not be read as markup.
    static FString EscapeText(const FString& Text);
    // The text showing Text escaped, in whatever culture is current when it is shown.
    static FText EscapeText(const FText& Text);
};
