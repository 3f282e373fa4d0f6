#include "SaveRecordText.h"

#include <climits>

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
        return true;
    }
    int32 GetDepth() const { return Depth; }
};
} // namespace

FString MakeSubObjectMarker(int32 Index)
{
    return FString::Printf("%s%d", SubObjectPrefix, Index);
}

bool ParseSubObjectMarker(const FString& Text, int32& OutIndex)
{
    const FString Prefix(SubObjectPrefix);
    const int32 At = Text.Find(Prefix, ESearchCase::IgnoreCase);
    if (At == INDEX_NONE || At + Prefix.Len() >= Text.Len())
    {
        return false;
    }
    const std::string_view Rest = Text.View().substr(static_cast<size_t>(At + Prefix.Len()));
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
        if (!bTooLarge)
        {
            Value = Value * 10 + (Rest[i] - '0');
            bTooLarge = Value > INT32_MAX;
        }
    }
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
    const int32 Marker = Text.Find(FString(SubObjectPrefix), ESearchCase::IgnoreCase);
    const int32 Dot = Text.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromStart, Marker);
    if (Dot == INDEX_NONE || Dot + 1 >= Text.Len())
    {
        return false;
    }
    OutFunctionName = Text.Mid(Dot + 1);
    return true;
}

bool SplitStructForm(const FString& Text, TMap<FString, FString>& OutPairs)
{
    OutPairs.Empty();
    if (Text.Len() <= 2 || Text[0] != '(' || Text[Text.Len() - 1] != ')')
    {
        return false;
    }
    const std::string_view Inner = Text.View().substr(1, static_cast<size_t>(Text.Len() - 2));
    FString Name;
    FString Value;
    bool bInValue = false;
    FStructTextCursor Cursor;
    for (const char C : Inner)
    {
        if (!bInValue)
        {
            if (C == '=')
            {
                bInValue = true;
            }
            else
            {
                Name += C;
            }
            continue;
        }
        const bool bStructural = Cursor.Feed(C);
        if (bStructural && C == ',' && Cursor.GetDepth() == 0)
        {
            if (!Name.IsEmpty())
            {
                OutPairs.Add(Name, Value);
            }
            Name.Empty();
            Value.Empty();
            bInValue = false;
            Cursor = FStructTextCursor();
            continue;
        }
        Value += C;
    }
    if (!Name.IsEmpty())
    {
        OutPairs.Add(Name, Value);
    }
    return true;
}

bool SplitReferenceList(const FString& Text, TArray<FString>& OutElements)
{
    OutElements.Reset();
    if (Text.Len() <= 2)
    {
        return false;
    }
    const std::string_view Inner = Text.View().substr(1, static_cast<size_t>(Text.Len() - 2));
    FStructTextCursor Cursor;
    FString Piece;
    auto EndPiece = [&OutElements, &Piece]()
    {
        if (!Piece.IsEmpty())
        {
            OutElements.Add(Piece.Len() > 2 ? Piece.Mid(1, Piece.Len() - 2) : FString());
        }
        Piece.Empty();
    };
    for (const char C : Inner)
    {
        if (Cursor.Feed(C) && C == ',' && Cursor.GetDepth() == 0)
        {
            EndPiece();
            continue;
        }
        Piece += C;
    }
    EndPiece();
    return true;
}

bool SplitList(const FString& Text, TArray<FString>& OutElements)
{
    OutElements.Reset();
    if (Text.Len() < 2 || Text[0] != '(' || Text[Text.Len() - 1] != ')')
    {
        return false;
    }
    const std::string_view Inner = Text.View().substr(1, static_cast<size_t>(Text.Len() - 2));
    FStructTextCursor Cursor;
    FString Piece;
    for (const char C : Inner)
    {
        if (Cursor.Feed(C) && C == ',' && Cursor.GetDepth() == 0)
        {
            if (!Piece.IsEmpty())
            {
                OutElements.Add(Piece);
            }
            Piece.Empty();
            continue;
        }
        Piece += C;
    }
    if (!Piece.IsEmpty())
    {
        OutElements.Add(Piece);
    }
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
    const FString Result = WorldPathName + ":" + Text.Mid(LastColon + 1);
    return bQuoted ? "\"" + Result : Result;
}
} // namespace SaveRecordText
