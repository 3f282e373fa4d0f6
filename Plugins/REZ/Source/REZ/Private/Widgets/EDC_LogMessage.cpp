/*
 * Turns one raw log line into the styled display lines of the log window. The text is scanned
 * bytewise for line breaks; each non-empty stretch has its tabs expanded and is then cut by
 * characters, using a table of byte offsets so that no multi-byte character is split. The style is
 * chosen once from the whole text, so every display line of a log line looks the same. The prefix
 * is spent on the first line produced.
 */
#include "Widgets/EDC_LogMessage.h"

#include "Logging/LogLinePrefix.h"
#include "Slate/Utf8.h"

#include <cstring>

namespace
{
// Byte length of the line break at Text[Index], 0 when there is none.
int32 LineBreakLength(const unsigned char* Text, int32 Index, int32 Length)
{
    const unsigned char C = Text[Index];
    if (C == '\r')
    {
        // CR LF counts as one break of two bytes.
        return Index + 1 < Length && Text[Index + 1] == '\n' ? 2 : 1;
    }
    if (C == '\n' || C == '\v' || C == '\f')
    {
        return 1;
    }
    if (C == 0xC2 && Index + 1 < Length && Text[Index + 1] == 0x85)
    {
        return 2; // NEL
    }
    if (C == 0xE2 && Index + 2 < Length && Text[Index + 1] == 0x80 && (Text[Index + 2] == 0xA8 || Text[Index + 2] == 0xA9))
    {
        return 3; // LINE SEPARATOR, PARAGRAPH SEPARATOR
    }
    return 0;
}

// Byte offsets where each character of Text starts, with Text's length at the end.
TArray<int32> CharacterStarts(const FString& Text)
{
    // A one-byte character followed by a two-byte one gives {0, 1, 3}: always one entry more than
    // there are characters.
    TArray<int32> Starts;
    for (int32 Index = 0; Index < Text.Len(); Index += FUtf8::CharLength(Text, Index))
    {
        Starts.Add(Index);
    }
    Starts.Add(Text.Len());
    return Starts;
}

FString Characters(const FString& Text, const TArray<int32>& Starts, int32 First, int32 Count)
{
    // First + Count may equal the number of characters, because the table ends with the text's
    // length.
    return Text.Mid(Starts[First], Starts[First + Count] - Starts[First]);
}
} // namespace

namespace EDC_LogFormat
{
FName ChooseStyle(const char* Text, ELogVerbosity Verbosity, FName Category)
{
    const FString Whole(Text ? Text : "");
    if (Category == FName(NAME_Cmd))
    {
        return FName("Log.Command");
    }
    // Tested before the warning rule, so a Warning line containing \"error:\" is styled as an
    // error.
    if (Verbosity == ELogVerbosity::Error || Whole.Contains("Error:", ESearchCase::IgnoreCase))
    {
        return FName("Log.Error");
    }
    if (Verbosity == ELogVerbosity::Warning || Whole.Contains("Warning:", ESearchCase::IgnoreCase))
    {
        return FName("Log.Warning");
    }
    return FName("Log.Normal");
}

FString ExpandTabs(const FString& Line)
{
    FString Result;
    int32 Column = 0;
    for (int32 Index = 0; Index < Line.Len();)
    {
        const int32 Length = FUtf8::CharLength(Line, Index);
        if (Line[Index] == '\t')
        {
            // At column 5 this gives 3 spaces, up to column 8; at a multiple of 4 it gives a full
            // 4.
            const int32 Spaces = TabWidth - Column % TabWidth;
            for (int32 i = 0; i < Spaces; ++i)
            {
                Result.AppendChar(' ');
            }
            Column += Spaces;
        }
        else
        {
            // Copies all bytes of the character but moves on by one column.
            Result += Line.Mid(Index, Length);
            ++Column;
        }
        Index += Length;
    }
    return Result;
}
} // namespace EDC_LogFormat

bool CreateLogMessages(const char* Text, ELogVerbosity Verbosity, FName Category,
                       TArray<TSharedPtr<FEDC_LogMessage>>& OutMessages)
{
    using namespace EDC_LogFormat;
    if (Verbosity == ELogVerbosity::SetColor)
    {
        return false;
    }
    const int32 NumBefore = OutMessages.Num();
    const FName Style = ChooseStyle(Text, Verbosity, Category);
    const char* Source = Text ? Text : "";
    const auto* Bytes = reinterpret_cast<const unsigned char*>(Source);
    const int32 Length = static_cast<int32>(std::strlen(Source));

    bool bFirstLine = true;
    auto AddLine = [&](int32 Begin, int32 End) {
        // Returns before the prefix is used, so for a text starting with a line break the prefix
        // goes to the first line with content.
        if (End <= Begin)
        {
            return;
        }
        // Expanding before the cut makes the spaces count towards the line limit. Columns start at
        // the text, not at the prefix.
        const FString Line = ExpandTabs(FString(std::string(Source + Begin, Source + End).c_str()));
        const TArray<int32> Starts = CharacterStarts(Line);
        const int32 NumCharacters = Starts.Num() - 1;
        int32 Done = 0;
        while (Done < NumCharacters)
        {
            FString Display;
            int32 Take = FMath::Min(NumCharacters - Done, MaxLineCharacters);
            if (bFirstLine)
            {
                const FString Prefix = FLogLinePrefix::Format(Verbosity, Category);
                const TArray<int32> PrefixStarts = CharacterStarts(Prefix);
                const int32 PrefixCharacters = FMath::Min(PrefixStarts.Num() - 1, MaxLineCharacters);
                Display = Characters(Prefix, PrefixStarts, 0, PrefixCharacters);
                // With a prefix of 30 characters, a text of 700 is taken as 330, 360 and 10. A
                // prefix of 360 or more makes Take 0 here; the loop still ends, since bFirstLine
                // is now false and the next round takes text.
                Take = FMath::Min(NumCharacters - Done, MaxLineCharacters - PrefixCharacters);
                bFirstLine = false;
            }
            Display += Characters(Line, Starts, Done, Take);
            OutMessages.Add(MakeShared<FEDC_LogMessage>(MakeShared<FString>(std::move(Display)), Verbosity, Category, Style));
            Done += Take;
        }
    };

    int32 LineBegin = 0;
    for (int32 Index = 0; Index < Length;)
    {
        const int32 Break = LineBreakLength(Bytes, Index, Length);
        if (Break == 0)
        {
            // Stepping by single bytes is enough: in valid UTF-8 the later bytes of a character
            // never look like the start of a break.
            ++Index;
            continue;
        }
        AddLine(LineBegin, Index);
        Index += Break;
        LineBegin = Index;
    }
    // Adds the text after the last break; it is empty, and skipped, when the text ends with one.
    AddLine(LineBegin, Length);
    // Compared with the starting count because OutMessages may already hold earlier lines.
    return OutMessages.Num() > NumBefore;
}
