/*
 * Builds and takes apart the texts of a record: sub-object markers, bindings to marked objects,
 * struct forms, lists and soft paths. The splitters strip the outer brackets and run
 * FStructTextCursor over the rest, cutting at commas that lie outside strings and inner brackets.
 * They cut one level only, so a nested value comes out as text that the caller splits again. A
 * false result from a splitter or parser lets the caller hand the text to the engine instead.
 */
#include "SaveRecordText.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <string>
#include <string_view>
#include <utility>

namespace SaveRecordText
{
namespace
{
bool IsCSpace(char C)
{
    return C == ' ' || C == '\t' || C == '\n' || C == '\v' || C == '\f' || C == '\r';
}

// Tracks whether a character of a struct-form text is structural (a separator or a
// bracket at some depth) or part of a quoted string.
class FStructTextCursor
{
    int32 Depth = 0;
    bool bInQuotes = false;
    bool bEscaped = false;

public:
    // Feeds one character; true when it is outside any string and so may be structural.
    bool Feed(char C)
    {
        if (bInQuotes)
        {
            // The character after a backslash is passed over, so in "a\",b" neither the inner
            // quote nor the comma is structural.
            if (bEscaped)
            {
                bEscaped = false;
            }
            else if (C == '\\')
            {
                bEscaped = true;
            }
            else if (C == '"')
            {
                bInQuotes = false;
            }
            return false;
        }
        if (C == '"')
        {
            bInQuotes = true;
            return false;
        }
        if (C == '(')
        {
            ++Depth;
        }
        else if (C == ')')
        {
            --Depth;
        }
        // Depth is already updated here, so a caller sees 0 right after the bracket that closes
        // the outermost pair.
        return true;
    }
    int32 GetDepth() const { return Depth; }
};
} // namespace

FString MakeSubObjectMarker(int32 Index)
{
    // Written for every reference of every save, so without a format to parse.
    char Digits[16];
    // The longest int32, -2147483648, takes 11 characters, so the buffer suffices and the error
    // code needs no check. to_chars writes no terminating zero; the text ends at Written.ptr.
    const std::to_chars_result Written = std::to_chars(Digits, Digits + sizeof(Digits), Index);
    std::string Text(SubObjectPrefix);
    Text.append(Digits, Written.ptr);
    return FString(std::move(Text));
}

size_t FindSubObjectPrefix(std::string_view Text, size_t From)
{
    // A scan for the '!' and a compare there: texts are long, markers rare in them.
    const std::string_view Prefix(SubObjectPrefix);
    for (size_t At = Text.find('!', From); At != std::string_view::npos; At = Text.find('!', At + 1))
    {
        if (Text.size() - At >= Prefix.size() && std::equal(Prefix.begin(), Prefix.end(), Text.begin() + static_cast<std::ptrdiff_t>(At),
                                                             [](char A, char B) { return ToLowerAscii(A) == ToLowerAscii(B); }))
        {
            return At;
        }
    }
    return std::string_view::npos;
}

bool ParseSubObjectMarker(const FString& Text, int32& OutIndex)
{
    return ParseSubObjectMarkerInView(Text.View(), OutIndex);
}

bool ParseSubObjectMarkerInView(std::string_view Text, int32& OutIndex)
{
    const size_t PrefixLength = std::string_view(SubObjectPrefix).size();
    const size_t At = FindSubObjectPrefix(Text);
    if (At == std::string_view::npos || At + PrefixLength >= Text.size())
    {
        return false;
    }
    const std::string_view Rest = Text.substr(At + PrefixLength);
    size_t i = 0;
    while (i < Rest.size() && IsCSpace(Rest[i]))
    {
        ++i;
    }
    bool bNegative = false;
    if (i < Rest.size() && (Rest[i] == '+' || Rest[i] == '-'))
    {
        bNegative = Rest[i] == '-';
        ++i;
    }
    int64 Value = 0;
    bool bTooLarge = false;
    for (; i < Rest.size() && Rest[i] >= '0' && Rest[i] <= '9'; ++i)
    {
        // Once the value passes INT32_MAX, further digits are read but not added, which keeps the
        // int64 from overflowing on a long run.
        if (!bTooLarge)
        {
            Value = Value * 10 + (Rest[i] - '0');
            bTooLarge = Value > INT32_MAX;
        }
    }
    // 2147483648 and -5 become INDEX_NONE, while -0 and a prefix without digits give 0. The result
    // is true in each case, because a marker was found; the caller checks the range.
    OutIndex = (bTooLarge || (bNegative && Value != 0)) ? INDEX_NONE : static_cast<int32>(Value);
    return true;
}

FString MakeBoundSubObject(int32 Index, const FString& FunctionName)
{
    return MakeSubObjectMarker(Index) + "." + FunctionName;
}

bool ParseBoundSubObject(const FString& Text, int32& OutIndex, FString& OutFunctionName)
{
    if (!ParseSubObjectMarker(Text, OutIndex))
    {
        return false;
    }
    // The search for the dot starts at the marker, so dots in text before it do not count.
    // OutIndex is already set when a missing function name makes this return false.
    const int32 Marker = static_cast<int32>(FindSubObjectPrefix(Text.View()));
    const int32 Dot = Text.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromStart, Marker);
    if (Dot == INDEX_NONE || Dot + 1 >= Text.Len())
    {
        return false;
    }
    OutFunctionName = Text.Mid(Dot + 1);
    return true;
}

// Pieces are cut out of the text whole: a campaign's records hold megabytes of list texts.
bool SplitStructForm(const FString& Text, TMap<FString, FString>& OutPairs)
{
    OutPairs.Empty();
    if (Text.Len() <= 2 || Text[0] != '(' || Text[Text.Len() - 1] != ')')
    {
        return false;
    }
    const std::string_view Inner = Text.View().substr(1, static_cast<size_t>(Text.Len() - 2));
    size_t NameStart = 0;
    size_t Equals = std::string_view::npos;
    FStructTextCursor Cursor;
    auto EndPair = [&](size_t End)
    {
        const bool bHasValue = Equals != std::string_view::npos;
        const std::string_view Name = Inner.substr(NameStart, (bHasValue ? Equals : End) - NameStart);
        if (!Name.empty())
        {
            OutPairs.Add(FString(Name), bHasValue ? FString(Inner.substr(Equals + 1, End - Equals - 1)) : FString());
        }
    };
    for (size_t i = 0; i < Inner.size(); ++i)
    {
        const char C = Inner[i];
        // Names are not fed to the cursor, so the brackets of "Slots(1)" do not count as depth.
        // After the first '=' later ones belong to the value: "(A=1,B=(X=2,Y=3))" gives A as "1"
        // and B as "(X=2,Y=3)".
        if (Equals == std::string_view::npos)
        {
            if (C == '=')
            {
                Equals = i;
            }
            continue;
        }
        if (Cursor.Feed(C) && C == ',' && Cursor.GetDepth() == 0)
        {
            EndPair(i);
            NameStart = i + 1;
            Equals = std::string_view::npos;
            Cursor = FStructTextCursor();
        }
    }
    // The last pair has no comma behind it and is closed here. After a trailing comma the name is
    // empty and EndPair drops it.
    EndPair(Inner.size());
    return true;
}

namespace
{
// Calls Emit with each piece between the top-level commas of a list's inner text.
template <typename FEmit> void ForEachListPiece(std::string_view Inner, FEmit&& Emit)
{
    FStructTextCursor Cursor;
    size_t Start = 0;
    for (size_t i = 0; i < Inner.size(); ++i)
    {
        const char C = Inner[i];
        if (Cursor.Feed(C) && C == ',' && Cursor.GetDepth() == 0)
        {
            Emit(Inner.substr(Start, i - Start));
            Start = i + 1;
        }
    }
    Emit(Inner.substr(Start));
}
} // namespace

bool SplitReferenceList(const FString& Text, TArray<FString>& OutElements)
{
    OutElements.Reset();
    if (Text.Len() <= 2)
    {
        return false;
    }
    ForEachListPiece(Text.View().substr(1, static_cast<size_t>(Text.Len() - 2)),
                     [&OutElements](std::string_view Piece)
                     {
                         if (!Piece.empty())
                         {
                             // The element's own brackets come off: "((A),(B))" gives "A" and "B".
                             // An element "()" becomes an empty string rather than being dropped,
                             // so later elements keep their positions.
                             OutElements.Add(Piece.size() > 2 ? FString(Piece.substr(1, Piece.size() - 2)) : FString());
                         }
                     });
    return true;
}

bool SplitList(const FString& Text, TArray<FString>& OutElements)
{
    OutElements.Reset();
    // Unlike the other two splitters, this one accepts "()" and returns true with no elements, so
    // an empty container is told apart from a text of another shape.
    if (Text.Len() < 2 || Text[0] != '(' || Text[Text.Len() - 1] != ')')
    {
        return false;
    }
    ForEachListPiece(Text.View().substr(1, static_cast<size_t>(Text.Len() - 2)),
                     [&OutElements](std::string_view Piece)
                     {
                         if (!Piece.empty())
                         {
                             OutElements.Add(FString(Piece));
                         }
                     });
    return true;
}

FString ReRootSoftPath(const FString& Text, const FString& WorldPathName)
{
    int32 LastColon = INDEX_NONE;
    if (!Text.FindLastChar(':', LastColon))
    {
        return Text;
    }
    const bool bQuoted = Text.Len() >= 2 && Text[0] == '"' && Text[Text.Len() - 1] == '"';
    // Everything up to the last colon is replaced, an opening quote included, while a closing
    // quote survives in Mid; hence only the opening one is put back. With the world
    // "/Game/New.New", "/Game/Old.Old:PersistentLevel.Door" becomes
    // "/Game/New.New:PersistentLevel.Door".
    const FString Result = WorldPathName + ":" + Text.Mid(LastColon + 1);
    return bQuoted ? "\"" + Result : Result;
}
} // namespace SaveRecordText
