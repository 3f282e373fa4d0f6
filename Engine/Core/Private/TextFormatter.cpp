/*
 * Expands patterns such as "{n}|plural(one=cat,other=cats)" by asking a lookup for each named
 * argument. Parse splits the pattern into literal and argument tokens, and Evaluate joins them
 * again, putting in values or the modifier form that fits. A chosen form is itself a pattern, so
 * Evaluate and EvaluateForm call each other through EvaluateToken until MaxNesting. Malformed
 * placeholders are not errors; they stay in the output as literal text.
 */
#include "Internationalization/Text.h"
#include "TextData.h"

#include <cctype>
#include <cmath>

namespace TextDetail
{
namespace
{
constexpr int32 MaxNesting = 8;

// Either literal text or one placeholder. FormKeys and Forms run in parallel by index; for gender
// the keys are empty strings and the position decides.
struct FToken
{
    bool bArgument = false;
    FString Text; // literal text, or the argument name
    FString Raw;  // the placeholder as written, shown when the argument is not given
    FString Modifier;
    TArray<FString> FormKeys;
    TArray<FString> Forms;
};

bool IsEscapable(char C)
{
    return C == '{' || C == '}' || C == '`' || C == '|';
}

// One form value at Text[At]: quoted ("..." with \" and \\) or up to the next ',' or ')'.
bool ParseFormValue(const FString& Text, int32& At, FString& OutValue)
{
    OutValue.Empty();
    while (At < Text.Len() && Text[At] == ' ')
    {
        ++At;
    }
    if (At < Text.Len() && Text[At] == '"')
    {
        for (++At; At < Text.Len(); ++At)
        {
            // A backslash takes the next character as it is, so \" does not end the value and \n
            // gives a plain n.
            if (Text[At] == '\\' && At + 1 < Text.Len())
            {
                OutValue += Text[++At];
            }
            else if (Text[At] == '"')
            {
                ++At;
                while (At < Text.Len() && Text[At] == ' ')
                {
                    ++At;
                }
                return true;
            }
            else
            {
                OutValue += Text[At];
            }
        }
        return false;
    }
    while (At < Text.Len() && Text[At] != ',' && Text[At] != ')')
    {
        OutValue += Text[At++];
    }
    OutValue = OutValue.TrimStartAndEnd();
    return true;
}

// "(...)" of a modifier starting at Text[At] == '('; At ends after ')'.
bool ParseModifierArguments(const FString& Text, int32& At, bool bKeyed, FToken& Token)
{
    // Keyed modifiers need key=value pairs: "(one=cat,other=cats)" fills FormKeys with one and
    // other, Forms with cat and cats. On failure Token may be partly filled, so Parse hands in a
    // copy.
    ++At;
    while (At < Text.Len())
    {
        FString Key;
        if (bKeyed)
        {
            while (At < Text.Len() && Text[At] != '=' && Text[At] != ')' && Text[At] != ',')
            {
                Key += Text[At++];
            }
            if (At >= Text.Len() || Text[At] != '=')
            {
                return false;
            }
            ++At;
            Key = Key.TrimStartAndEnd().ToLowerAscii();
        }
        FString Value;
        if (!ParseFormValue(Text, At, Value) || At >= Text.Len())
        {
            return false;
        }
        Token.FormKeys.Add(Key);
        Token.Forms.Add(Value);
        if (Text[At] == ')')
        {
            ++At;
            return true;
        }
        ++At; // ','
    }
    return false;
}

TArray<FToken> Parse(const FString& Pattern)
{
    TArray<FToken> Tokens;
    FString Literal;
    auto FlushLiteral = [&] {
        if (!Literal.IsEmpty())
        {
            FToken Token;
            Token.Text = Literal;
            Tokens.Add(Token);
            Literal.Empty();
        }
    };
    for (int32 i = 0; i < Pattern.Len();)
    {
        const char C = Pattern[i];
        // A backtick before any other character is ordinary text and falls through to the run
        // below.
        if (C == '`' && i + 1 < Pattern.Len() && IsEscapable(Pattern[i + 1]))
        {
            Literal += Pattern[i + 1];
            i += 2;
            continue;
        }
        if (C != '{')
        {
            // Copy the run up to the next brace or backtick at once.
            const size_t Next = Pattern.ToStdString().find_first_of("{`", static_cast<size_t>(i) + 1);
            // The search starts one past i, so a lone backtick is copied with its run and the loop
            // still advances.
            const int32 RunEnd = Next == std::string::npos ? Pattern.Len() : static_cast<int32>(Next);
            Literal += Pattern.Mid(i, RunEnd - i);
            i = RunEnd;
            continue;
        }
        int32 Close = i + 1;
        while (Close < Pattern.Len() && Pattern[Close] != '}' && Pattern[Close] != '{')
        {
            ++Close;
        }
        // An empty, unclosed or interrupted placeholder yields just its brace as text, and
        // scanning goes on behind it: "{{a}" gives a literal "{" and then argument a.
        if (Close >= Pattern.Len() || Pattern[Close] != '}' || Close == i + 1)
        {
            Literal += C;
            ++i;
            continue;
        }
        FToken Token;
        Token.bArgument = true;
        Token.Text = Pattern.Mid(i + 1, Close - i - 1);
        int32 End = Close + 1;
        if (End < Pattern.Len() && Pattern[End] == '|')
        {
            int32 At = End + 1;
            FString Name;
            while (At < Pattern.Len() && std::isalpha(static_cast<unsigned char>(Pattern[At])))
            {
                Name += Pattern[At++];
            }
            const bool bKnown = Name.Equals("plural") || Name.Equals("ordinal") || Name.Equals("gender");
            FToken WithModifier = Token;
            WithModifier.Modifier = Name;
            // Token and End change only when the whole modifier parses. Otherwise the argument
            // stands alone and the bar becomes literal text, as in "{n}|foo(x)".
            if (bKnown && At < Pattern.Len() && Pattern[At] == '(' && ParseModifierArguments(Pattern, At, !Name.Equals("gender"), WithModifier))
            {
                Token = WithModifier;
                End = At;
            }
        }
        Token.Raw = Pattern.Mid(i, End - i);
        FlushLiteral();
        Tokens.Add(Token);
        i = End;
    }
    FlushLiteral();
    return Tokens;
}

// English plural categories (CLDR): cardinal one/other, ordinal one/two/few/other.
const char* PluralCategory(double Value, bool bOrdinal)
{
    // The sign is ignored, so -1 counts as 1. The isfinite test is needed because infinity equals
    // its own floor.
    const double Magnitude = std::fabs(Value);
    const bool bInteger = std::isfinite(Magnitude) && Magnitude == std::floor(Magnitude);
    if (!bOrdinal)
    {
        return bInteger && Magnitude == 1.0 ? "one" : "other";
    }
    // The bound keeps the cast to int64 in range.
    if (!bInteger || Magnitude > 1e15)
    {
        return "other";
    }
    const int64 N = static_cast<int64>(Magnitude);
    // The second test excludes numbers ending in 11: 21 and 101 give one, while 11 and 111 give
    // other.
    if (N % 10 == 1 && N % 100 != 11)
    {
        return "one";
    }
    if (N % 10 == 2 && N % 100 != 12)
    {
        return "two";
    }
    if (N % 10 == 3 && N % 100 != 13)
    {
        return "few";
    }
    return "other";
}

FString Evaluate(const FString& Pattern, const FArgumentLookup& Lookup, int32 Depth);

FString EvaluateForm(const FString& Form, const FArgumentLookup& Lookup, int32 Depth)
{
    // At the depth limit the form goes out unparsed, which bounds the recursion.
    return Depth >= MaxNesting ? Form : Evaluate(Form, Lookup, Depth + 1);
}

FString EvaluateToken(const FToken& Token, const FArgumentLookup& Lookup, int32 Depth)
{
    const FFormatArgumentValue* Value = Lookup(Token.Text);
    if (!Value)
    {
        return Token.Raw;
    }
    if (Token.Modifier.IsEmpty())
    {
        return Value->ToFormattedString();
    }
    if (Token.Modifier.Equals("gender"))
    {
        if (Value->GetType() != EFormatArgumentType::Gender || Token.Forms.IsEmpty())
        {
            return Value->ToFormattedString();
        }
        const int32 Index = static_cast<int32>(Value->GetGenderValue());
        // A gender with no form of its own takes the first: with "gender(he,she)", index 2 gives
        // "he".
        return EvaluateForm(Token.Forms[Index < Token.Forms.Num() ? Index : 0], Lookup, Depth);
    }
    if (!Value->IsNumeric())
    {
        return Value->ToFormattedString();
    }
    // An exact category wins; "other" is remembered in case it is absent. With neither, the
    // placeholder prints nothing.
    const FString Category = PluralCategory(Value->AsDouble(), Token.Modifier.Equals("ordinal"));
    const FString* Other = nullptr;
    for (int32 i = 0; i < Token.Forms.Num(); ++i)
    {
        if (Token.FormKeys[i].Equals(Category))
        {
            return EvaluateForm(Token.Forms[i], Lookup, Depth);
        }
        if (Token.FormKeys[i].Equals("other"))
        {
            Other = &Token.Forms[i];
        }
    }
    return Other ? EvaluateForm(*Other, Lookup, Depth) : FString();
}

FString Evaluate(const FString& Pattern, const FArgumentLookup& Lookup, int32 Depth)
{
    FString Result;
    for (const FToken& Token : Parse(Pattern))
    {
        // Argument values are appended without being parsed, so braces inside them stay plain
        // text.
        Result += Token.bArgument ? EvaluateToken(Token, Lookup, Depth) : Token.Text;
    }
    return Result;
}
} // namespace

FString FormatPattern(const FString& Pattern, const FArgumentLookup& Lookup)
{
    return Evaluate(Pattern, Lookup, 0);
}

void CollectArgumentNames(const FString& Pattern, TArray<FString>& OutNames)
{
    OutNames.Reset();
    for (const FToken& Token : Parse(Pattern))
    {
        // Names come out once, in order of first appearance. Parse does not look into modifier
        // forms, so names used just there are not listed.
        if (Token.bArgument && !OutNames.ContainsByPredicate([&](const FString& N) { return N.Equals(Token.Text); }))
        {
            OutNames.Add(Token.Text);
        }
    }
}
} // namespace TextDetail
