/*
 * Splits marked-up text into lines and each line into runs of plain or tagged content. Process
 * finds the line breaks, and ParseLine scans a line with ReadTag, collecting elements and pieces.
 * Only once the whole line is scanned is it known which elements were closed, so a second pass
 * turns pieces into runs. Ranges index the full input string, not the line, and callers need that
 * same string to read metadata. Malformed or unmatched tags are kept as text instead of raising an
 * error.
 */
#include "Slate/RichTextMarkupParser.h"

namespace
{
bool IsNameChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '.' || C == '-';
}

bool IsBlank(char C)
{
    return C == ' ' || C == '\t';
}

// One opening or self-closing tag. Parent is an index into the line's element array, and the
// metadata holds ranges of the source, not decoded values. CloseEnd is just past the closing tag
// and is set only when the element closes.
struct FElement
{
    FString Name;
    TMap<FString, FTextRange> MetaData;
    FTextRange TagRange;
    int32 CloseEnd = INDEX_NONE;
    int32 Parent = INDEX_NONE;
    bool bClosed = false;
    bool bSelfClosing = false;
};

// A stretch of the line owned by an element (or by none: plain text).
struct FPiece
{
    // Values below INDEX_NONE mark the text of an opening tag: INDEX_NONE - 1 - n stands for
    // element n. With INDEX_NONE as -1, element 0 is stored as -2 and element 1 as -3.
    int32 Owner = INDEX_NONE;
    FTextRange Range;
    // The piece is a self-closing element of its own.
    int32 SelfClosingElement = INDEX_NONE;
};

enum class ETagKind
{
    None,
    Open,
    SelfClosing,
    Close,
};

// Reads a tag at Text[Index] (a '<'); on success OutEnd is just past it.
ETagKind ReadTag(const FString& Text, int32 Index, int32 LineEnd, FElement& OutElement, int32& OutEnd)
{
    // Reading past the line yields a null character, so the lookahead below needs no bounds checks
    // and a tag cannot run on into the next line.
    auto At = [&](int32 i) { return i < LineEnd ? Text[i] : '\0'; };
    // The closing tag has no name. Something like "</b>" fails the name check below and stays
    // text.
    if (At(Index + 1) == '/' && At(Index + 2) == '>')
    {
        OutEnd = Index + 3;
        return ETagKind::Close;
    }
    int32 i = Index + 1;
    const int32 NameBegin = i;
    while (i < LineEnd && IsNameChar(Text[i]))
    {
        ++i;
    }
    if (i == NameBegin)
    {
        return ETagKind::None;
    }
    OutElement = FElement();
    OutElement.Name = Text.Mid(NameBegin, i - NameBegin);
    for (;;)
    {
        // Each attribute needs a blank before it. Without one the loop ends, and anything but ">"
        // or "/>" at that point rejects the tag.
        if (!IsBlank(At(i)))
        {
            break;
        }
        while (IsBlank(At(i)))
        {
            ++i;
        }
        if (At(i) == '/' || At(i) == '>')
        {
            break;
        }
        const int32 KeyBegin = i;
        while (i < LineEnd && IsNameChar(Text[i]))
        {
            ++i;
        }
        if (i == KeyBegin || At(i) != '=' || At(i + 1) != '"')
        {
            return ETagKind::None;
        }
        const FString Key = Text.Mid(KeyBegin, i - KeyBegin);
        i += 2;
        const int32 ValueBegin = i;
        // Only a quote ends the value, so it may contain "<" or ">". A quote inside it has to be
        // written as an escape.
        while (i < LineEnd && Text[i] != '"')
        {
            ++i;
        }
        if (i >= LineEnd)
        {
            return ETagKind::None;
        }
        OutElement.MetaData.Add(Key, FTextRange(ValueBegin, i));
        ++i;
    }
    if (At(i) == '/' && At(i + 1) == '>')
    {
        OutEnd = i + 2;
        return ETagKind::SelfClosing;
    }
    if (At(i) == '>')
    {
        OutEnd = i + 1;
        return ETagKind::Open;
    }
    return ETagKind::None;
}

void ParseLine(const FString& Text, int32 LineBegin, int32 LineEnd, FTextLineParseResults& OutLine)
{
    TArray<FElement> Elements;
    TArray<FPiece> Pieces;
    int32 Open = INDEX_NONE;
    int32 TextBegin = LineBegin;

    // Emits the text since the last tag under the element open at that moment, so it must run
    // before Open changes.
    auto Flush = [&](int32 End) {
        if (End > TextBegin)
        {
            Pieces.Add({Open, FTextRange(TextBegin, End), INDEX_NONE});
        }
    };

    int32 i = LineBegin;
    while (i < LineEnd)
    {
        if (Text[i] != '<')
        {
            ++i;
            continue;
        }
        FElement Element;
        int32 TagEnd = i;
        const ETagKind Kind = ReadTag(Text, i, LineEnd, Element, TagEnd);
        // TextBegin is not moved, so the rejected "<" becomes part of the surrounding text.
        if (Kind == ETagKind::None || (Kind == ETagKind::Close && Open == INDEX_NONE))
        {
            ++i;
            continue;
        }
        Flush(i);
        if (Kind == ETagKind::Close)
        {
            // An element with no piece of its own still needs a run, so "<b></>" gets an empty
            // one. Text inside a nested element belongs to that element and does not count here.
            const bool bHasContent = Pieces.ContainsByPredicate([&](const FPiece& P) { return P.Owner == Open; });
            if (!bHasContent)
            {
                Pieces.Add({Open, FTextRange(i, i), INDEX_NONE});
            }
            Elements[Open].bClosed = true;
            Elements[Open].CloseEnd = TagEnd;
            // A closing tag ends the innermost open element, after which text belongs to its
            // parent again.
            Open = Elements[Open].Parent;
        }
        else
        {
            Element.TagRange = FTextRange(i, TagEnd);
            Element.Parent = Open;
            if (Kind == ETagKind::SelfClosing)
            {
                Element.bSelfClosing = true;
                Element.bClosed = true;
                Element.CloseEnd = TagEnd;
                Elements.Add(Element);
                Pieces.Add({Open, FTextRange(i, TagEnd), Elements.Num() - 1});
            }
            else
            {
                Elements.Add(Element);
                Open = Elements.Num() - 1;
                // The tag's own text, shown only if the element turns out to be left open.
                Pieces.Add({INDEX_NONE - 1 - Open, FTextRange(i, TagEnd), INDEX_NONE});
            }
        }
        i = TagEnd;
        TextBegin = TagEnd;
    }
    Flush(LineEnd);

    // Elements left open are text: their pieces go to the nearest closed ancestor.
    auto Effective = [&](int32 Owner) {
        // The parent may have been left open too: in "<b><i>x" the walk goes from i to b to plain
        // text.
        while (Owner != INDEX_NONE && !Elements[Owner].bClosed)
        {
            Owner = Elements[Owner].Parent;
        }
        return Owner;
    };

    OutLine.Range = FTextRange(LineBegin, LineEnd);
    // This value equals no owner that Effective can return, so the first piece starts a new run.
    int32 LastOwner = INDEX_NONE - 2;
    for (const FPiece& Piece : Pieces)
    {
        int32 Owner = Piece.Owner;
        if (Owner < INDEX_NONE)
        {
            const int32 TagOf = INDEX_NONE - 1 - Owner;
            // The tag of a closed element is markup and is dropped; that of an open one joins its
            // parent's text.
            if (Elements[TagOf].bClosed)
            {
                continue;
            }
            Owner = Elements[TagOf].Parent;
        }
        Owner = Effective(Owner);
        if (Piece.SelfClosingElement != INDEX_NONE)
        {
            const FElement& Element = Elements[Piece.SelfClosingElement];
            FTextRunParseResults Run(Element.Name, Element.TagRange);
            Run.ContentRange = FTextRange(Element.TagRange.EndIndex, Element.TagRange.EndIndex);
            Run.MetaData = Element.MetaData;
            Run.bSelfClosing = true;
            OutLine.Runs.Add(Run);
            // Resetting the owner keeps the text that follows from being merged into this run.
            LastOwner = INDEX_NONE - 2;
            continue;
        }
        // Rejoins text that was split at an unclosed tag: "<b>x" yields the pieces "<b>" and "x",
        // then a single plain run. A tagged run keeps its OriginalRange, which already reaches the
        // closing tag.
        if (Owner == LastOwner && !OutLine.Runs.IsEmpty() && OutLine.Runs.Last().ContentRange.EndIndex == Piece.Range.BeginIndex)
        {
            FTextRunParseResults& Run = OutLine.Runs.Last();
            Run.ContentRange.EndIndex = Piece.Range.EndIndex;
            if (Owner == INDEX_NONE)
            {
                Run.OriginalRange.EndIndex = Piece.Range.EndIndex;
            }
            continue;
        }
        if (Owner == INDEX_NONE)
        {
            FTextRunParseResults Run(FString(), Piece.Range);
            Run.ContentRange = Piece.Range;
            OutLine.Runs.Add(Run);
        }
        else
        {
            const FElement& Element = Elements[Owner];
            // Content interrupted by a nested element produces several runs with the same name and
            // OriginalRange: "<b>x<i>y</>z</>" gives b, i, b.
            FTextRunParseResults Run(Element.Name, FTextRange(Element.TagRange.BeginIndex, Element.CloseEnd));
            Run.ContentRange = Piece.Range;
            Run.MetaData = Element.MetaData;
            OutLine.Runs.Add(Run);
        }
        LastOwner = Owner;
    }
    // Decoding waits until here because merging can still extend a content range.
    for (FTextRunParseResults& Run : OutLine.Runs)
    {
        Run.Content = FRichTextMarkupParser::UnescapeText(Text, Run.ContentRange.BeginIndex, Run.ContentRange.EndIndex);
    }
}
} // namespace

// A missing key and an empty value both return an empty string. Escapes in the value are not
// decoded.
FString FTextRunParseResults::GetMetaData(const FString& Markup, const FString& Key) const
{
    const FTextRange* Range = MetaData.Find(Key);
    return Range ? Markup.Mid(Range->BeginIndex, Range->Len()) : FString();
}

TSharedRef<FRichTextMarkupParser> FRichTextMarkupParser::Create()
{
    return MakeShared<FRichTextMarkupParser>();
}

void FRichTextMarkupParser::Process(TArray<FTextLineParseResults>& Results, const FString& Input)
{
    Results.Empty();
    int32 LineBegin = 0;
    // Runs at least once, so empty input yields one empty line, and a trailing newline adds one
    // more.
    for (;;)
    {
        int32 LineEnd = Input.Find("\n", ESearchCase::CaseSensitive, ESearchDir::FromStart, LineBegin);
        const bool bLast = LineEnd == INDEX_NONE;
        const int32 NextBegin = bLast ? Input.Len() : LineEnd + 1;
        if (bLast)
        {
            LineEnd = Input.Len();
        }
        // NextBegin is already fixed, so dropping the carriage return shortens only this line:
        // "a\r\nb" gives the ranges 0 to 1 and 3 to 4.
        if (LineEnd > LineBegin && Input[LineEnd - 1] == '\r')
        {
            --LineEnd;
        }
        ParseLine(Input, LineBegin, LineEnd, Results.AddDefaulted_GetRef());
        if (bLast)
        {
            break;
        }
        LineBegin = NextBegin;
    }
}

FString FRichTextMarkupParser::UnescapeText(const FString& Text, int32 Begin, int32 End)
{
    FString Out;
    static const struct
    {
        const char* Escape;
        char Character;
    } Escapes[] = {{"&lt;", '<'}, {"&gt;", '>'}, {"&quot;", '"'}, {"&amp;", '&'}};
    int32 i = FMath::Max(0, Begin);
    End = FMath::Min(End, Text.Len());
    while (i < End)
    {
        bool bDecoded = false;
        if (Text[i] == '&')
        {
            for (const auto& E : Escapes)
            {
                const int32 Length = static_cast<int32>(std::char_traits<char>::length(E.Escape));
                // The escape must fit whole before End. Decoded characters are not scanned again,
                // so "&amp;lt;" becomes "&lt;" and not "<". Unknown escapes are copied as they
                // are.
                if (i + Length <= End && Text.ToStdString().compare(static_cast<size_t>(i), static_cast<size_t>(Length), E.Escape) == 0)
                {
                    Out += E.Character;
                    i += Length;
                    bDecoded = true;
                    break;
                }
            }
        }
        if (!bDecoded)
        {
            Out += Text[i];
            ++i;
        }
    }
    return Out;
}

FString FRichTextMarkupParser::EscapeText(const FString& Text)
{
    FString Out;
    for (int32 i = 0; i < Text.Len(); ++i)
    {
        switch (Text[i])
        {
        case '<':
            Out += "&lt;";
            break;
        case '>':
            Out += "&gt;";
            break;
        case '"':
            Out += "&quot;";
            break;
        // Ampersands are escaped too, so text that already looks like an escape survives a round
        // trip through UnescapeText.
        case '&':
            Out += "&amp;";
            break;
        default:
            Out += Text[i];
        }
    }
    return Out;
}

FText FRichTextMarkupParser::EscapeText(const FText& Text)
{
    // Derive receives the FString overload as a function, so both overloads escape the same
    // characters.
    return Text.Derive([](const FString& Shown) { return EscapeText(Shown); });
}
