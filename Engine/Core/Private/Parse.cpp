/*
 * Reads settings out of command-line style text. Value looks for Match, such as "Port=", outside
 * quotes and then tries the "--Port 7" form; the numeric overloads and Bool get their text the
 * same way through ValueText and convert it. Param looks for a bare switch among the tokens that
 * Tokenize makes. When a function returns false, its Out argument keeps the value it had.
 */
#include "Misc/Parse.h"

#include <cctype>
#include <cstdlib>
#include <cstring>

namespace
{
bool IsBlank(char C)
{
    return C == ' ' || C == '\t' || C == '\r' || C == '\n';
}

bool IsWordChar(char C)
{
    // The cast matters because isalnum is undefined for negative values, which a plain char can
    // hold for bytes outside ASCII.
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

bool StartsWithNoCase(const char* Text, const char* Prefix, size_t PrefixLen)
{
    for (size_t i = 0; i < PrefixLen; ++i)
    {
        // Testing for the terminator first keeps the comparison from running past the end of Text.
        if (Text[i] == '\0' || ToLowerAscii(Text[i]) != ToLowerAscii(Prefix[i]))
        {
            return false;
        }
    }
    return true;
}

// Finds Match at the start of a word; a Match that begins with a non-word character (such as
// '-') needs no boundary test of its own beyond that.
const char* FindWord(const char* Stream, const char* Match)
{
    const size_t Len = std::strlen(Match);
    if (Len == 0)
    {
        return nullptr;
    }
    bool bInQuotes = false;
    for (const char* P = Stream; *P; ++P)
    {
        if (*P == '"')
        {
            bInQuotes = !bInQuotes;
            continue;
        }
        if (bInQuotes)
        {
            continue;
        }
        // With Match "Port=", the text "-Port=7" matches because '-' is not a word character,
        // while "MaxPort=7" does not.
        const bool bAtBoundary = P == Stream || !IsWordChar(P[-1]) || !IsWordChar(Match[0]);
        if (bAtBoundary && StartsWithNoCase(P, Match, Len))
        {
            return P;
        }
    }
    return nullptr;
}

FString ReadValue(const char* Start, bool bStopOnSeparator)
{
    FString Result;
    // A value that opens with a quote runs to the closing quote or the end of the text, keeping
    // blanks, commas and brackets. Without an opening quote it ends at the first blank.
    if (*Start == '"')
    {
        for (const char* P = Start + 1; *P && *P != '"'; ++P)
        {
            Result += *P;
        }
        return Result;
    }
    for (const char* P = Start; *P && !IsBlank(*P); ++P)
    {
        if (bStopOnSeparator && (*P == ',' || *P == ')'))
        {
            break;
        }
        Result += *P;
    }
    return Result;
}

// "--Key Value" for a Match "Key=" (leading dashes of the Match ignored).
bool FindLongOption(const char* Stream, const char* Match, FString& Out)
{
    std::string Name(Match);
    // Only a Match that ends in '=' asks for a value, so others have no long form.
    if (Name.empty() || Name.back() != '=')
    {
        return false;
    }
    Name.pop_back();
    while (!Name.empty() && Name.front() == '-')
    {
        Name.erase(Name.begin());
    }
    if (Name.empty())
    {
        return false;
    }
    const TArray<FString> Tokens = FParse::Tokenize(Stream);
    // Stops one short of the end, since an option in last place has no token after it to serve as
    // its value.
    for (int32 i = 0; i + 1 < Tokens.Num(); ++i)
    {
        const FString& Token = Tokens[i];
        if (Token.StartsWith("--", ESearchCase::CaseSensitive) && Token.Mid(2).Equals(FString(Name), ESearchCase::IgnoreCase))
        {
            // The next token is taken whole, commas included, whatever bShouldStopOnSeparator was
            // in Value.
            Out = Tokens[i + 1];
            return true;
        }
    }
    return false;
}

bool ValueText(const char* Stream, const char* Match, FString& Out)
{
    // Stopping at separators lets fields be read from grouped text: in "(X=1,Y=2)", "X=" gives "1"
    // and "Y=" gives "2".
    return FParse::Value(Stream, Match, Out, true);
}
} // namespace

namespace FParse
{
bool Value(const char* Stream, const char* Match, FString& Out, bool bShouldStopOnSeparator)
{
    if (!Stream || !Match)
    {
        return false;
    }
    // The first match decides, even if its value is empty: "Port=" followed by a blank returns
    // true with an empty string, and the long form is not tried.
    if (const char* Found = FindWord(Stream, Match))
    {
        Out = ReadValue(Found + std::strlen(Match), bShouldStopOnSeparator);
        return true;
    }
    return FindLongOption(Stream, Match, Out);
}

bool Value(const char* Stream, const char* Match, int32& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    // The result reports that the key was found, not that its text is a number.
    Out = FCString::Atoi(*Text);
    return true;
}

bool Value(const char* Stream, const char* Match, uint32& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    Out = static_cast<uint32>(std::strtoul(*Text, nullptr, 10));
    return true;
}

bool Value(const char* Stream, const char* Match, int64& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    Out = FCString::Atoi64(*Text);
    return true;
}

bool Value(const char* Stream, const char* Match, float& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    Out = FCString::Atof(*Text);
    return true;
}

bool Value(const char* Stream, const char* Match, double& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    Out = FCString::Atod(*Text);
    return true;
}

// Returns whether a known word was found; the setting itself is in Out. Text outside both lists,
// such as "maybe", returns false just as a missing key does.
bool Bool(const char* Stream, const char* Match, bool& Out)
{
    FString Text;
    if (!ValueText(Stream, Match, Text))
    {
        return false;
    }
    for (const char* Yes : {"1", "true", "yes", "on"})
    {
        if (Text.Equals(Yes, ESearchCase::IgnoreCase))
        {
            Out = true;
            return true;
        }
    }
    for (const char* No : {"0", "false", "no", "off"})
    {
        if (Text.Equals(No, ESearchCase::IgnoreCase))
        {
            Out = false;
            return true;
        }
    }
    return false;
}

bool Param(const char* Stream, const char* InParam)
{
    if (!Stream || !InParam || !*InParam)
    {
        return false;
    }
    for (const FString& Token : Tokenize(Stream))
    {
        int32 Dashes = 0;
        // At most two dashes are taken off. For InParam "log" this accepts "-log" and "--log" but
        // not "log" or "---log", and "-log=1" fails because the entire rest is compared.
        while (Dashes < Token.Len() && Dashes < 2 && Token[Dashes] == '-')
        {
            ++Dashes;
        }
        if (Dashes > 0 && Token.Mid(Dashes).Equals(InParam, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

// Splits at blanks outside quotes and drops the quote marks, which may stand in the middle of a
// token: Name="a b"c becomes the single token Name=a bc. Null gives an empty array.
TArray<FString> Tokenize(const char* Stream)
{
    TArray<FString> Tokens;
    if (!Stream)
    {
        return Tokens;
    }
    FString Current;
    bool bInQuotes = false;
    bool bHasToken = false;
    for (const char* P = Stream; *P; ++P)
    {
        if (*P == '"')
        {
            bInQuotes = !bInQuotes;
            // Set on the quote itself, so that "" yields an empty token instead of vanishing.
            bHasToken = true;
        }
        else if (IsBlank(*P) && !bInQuotes)
        {
            if (bHasToken)
            {
                Tokens.Add(Current);
                Current.Empty();
                bHasToken = false;
            }
        }
        else
        {
            Current += *P;
            bHasToken = true;
        }
    }
    // The last token has no blank after it to finish it; an unclosed quote also ends here, with
    // the rest of the text in its token.
    if (bHasToken)
    {
        Tokens.Add(Current);
    }
    return Tokens;
}
} // namespace FParse
