/*
 * Reads and writes the text form of property values: quoted strings with backslash escapes, bare
 * tokens and paths, and floating-point numbers. The readers take a position in null-terminated
 * text and return the position just after what they used, or null with OutError set, so that calls
 * can be chained. ExportObjectPropertyText and ImportObjectPropertyText apply this to a property
 * found by name on an object, and add a parenthesised list when the property is a fixed array.
 */
#include "UObject/PropertyText.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace FPropertyText
{
const TCHAR* SkipBlanks(const TCHAR* Buffer)
{
    // A null buffer falls through and comes back as null.
    while (Buffer && (*Buffer == ' ' || *Buffer == '\t' || *Buffer == '\n' || *Buffer == '\r'))
    {
        ++Buffer;
    }
    return Buffer;
}

void AppendQuoted(FString& Out, const FString& Value)
{
    // Whole runs of plain characters at once: saves quote every name and text they write.
    std::string& Text = Out.GetStdString();
    const std::string_view In = Value.View();
    Text += '"';
    // Run marks the first plain character not yet copied. For a"b the loop meets the quote at
    // index 1, appends a and the escaped quote and sets Run to 2; the append after the loop then
    // adds b.
    size_t Run = 0;
    for (size_t i = 0; i < In.size(); ++i)
    {
        const char* Escape = nullptr;
        switch (In[i])
        {
        case '"':
            Escape = "\\\"";
            break;
        case '\\':
            Escape = "\\\\";
            break;
        case '\n':
            Escape = "\\n";
            break;
        case '\r':
            Escape = "\\r";
            break;
        case '\t':
            Escape = "\\t";
            break;
        default:
            // This continues the for loop, so a plain character just makes the pending run longer.
            continue;
        }
        Text.append(In.data() + Run, i - Run);
        Text += Escape;
        Run = i + 1;
    }
    Text.append(In.data() + Run, In.size() - Run);
    Text += '"';
}

// Undoes AppendQuoted. A backslash before a character without a special meaning gives that
// character, which covers the escaped quote and the escaped backslash. Out is written only on
// success.
const TCHAR* ReadQuoted(const TCHAR* Buffer, FString& Out, FString& OutError)
{
    if (*Buffer != '"')
    {
        OutError = "expected '\"'";
        return nullptr;
    }
    std::string Value;
    ++Buffer;
    for (;;)
    {
        // Plain characters go over in runs: a save's records are one long quoted text.
        const TCHAR* Run = Buffer;
        while (*Buffer && *Buffer != '"' && *Buffer != '\\')
        {
            ++Buffer;
        }
        Value.append(Run, static_cast<size_t>(Buffer - Run));
        // The run ended at a quote or at the terminator; the test after the loop tells them apart.
        if (*Buffer != '\\')
        {
            break;
        }
        ++Buffer;
        switch (*Buffer)
        {
        case 'n':
            Value += '\n';
            break;
        case 'r':
            Value += '\r';
            break;
        case 't':
            Value += '\t';
            break;
        // The text ends right after a backslash. Without this case the step below would move past
        // the terminator.
        case '\0':
            OutError = "unterminated string";
            return nullptr;
        default:
            Value += *Buffer;
        }
        ++Buffer;
    }
    if (*Buffer != '"')
    {
        OutError = "unterminated string";
        return nullptr;
    }
    Out = FString(std::move(Value));
    return Buffer + 1;
}

bool IsTokenCharacter(char C)
{
    // Signs, dots and letters are included so that -1.5e+3 is one token. Commas and parentheses
    // are not, so a bare token ends where a surrounding list goes on.
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_' || C == '-' || C == '+' || C == '.' || C == '/' ||
           C == ':';
}

namespace
{
// A quoted string, or the longest run of characters the kind of value may hold bare.
const TCHAR* ReadQuotedOrBare(const TCHAR* Buffer, bool (*IsBareCharacter)(char), FString& Out, FString& OutError)
{
    if (*Buffer == '"')
    {
        return ReadQuoted(Buffer, Out, OutError);
    }
    const TCHAR* Start = Buffer;
    while (IsBareCharacter(*Buffer))
    {
        ++Buffer;
    }
    // A bare value cannot be empty; an empty one has to be written as two quotes.
    if (Buffer == Start)
    {
        OutError = *Buffer ? FString::Printf("unexpected '%c'", *Buffer) : FString("missing value");
        return nullptr;
    }
    Out = FString(Start, static_cast<int32>(Buffer - Start));
    return Buffer;
}
} // namespace

const TCHAR* ReadToken(const TCHAR* Buffer, FString& Out, FString& OutError)
{
    return ReadQuotedOrBare(Buffer, IsTokenCharacter, Out, OutError);
}

bool IsPathCharacter(char C)
{
    // The characters names may not hold (FORMATS.md), less the path separators. Control
    // characters end a bare path too: readers trim some of them, so a bare one would not read back.
    static constexpr const char* NotInPaths = "\"',|&!~@#(){}[]=;^%$`";
    // As a signed char, a byte above 0x7f would be negative and fail the first test. The cast lets
    // the bytes of non-ASCII characters pass.
    const unsigned char Byte = static_cast<unsigned char>(C);
    // The terminator is rejected by the first comparison, which is what stops the loops that scan
    // with this function.
    return Byte > 0x20 && Byte != 0x7f && !std::strchr(NotInPaths, C);
}

const TCHAR* ReadPath(const TCHAR* Buffer, FString& Out, FString& OutError)
{
    return ReadQuotedOrBare(Buffer, IsPathCharacter, Out, OutError);
}

void AppendPath(FString& Out, const FString& Path, bool bQuote)
{
    const std::string& Text = Path.ToStdString();
    // An empty path needs quotes because ReadPath refuses an empty bare one.
    if (bQuote || Text.empty() || !std::all_of(Text.begin(), Text.end(), IsPathCharacter))
    {
        AppendQuoted(Out, Path);
        return;
    }
    Out += Path;
}

template <typename T> FString FormatFloating(T Value)
{
    // The sign of a NaN is not kept.
    if (std::isnan(Value))
    {
        return FString("nan");
    }
    if (std::isinf(Value))
    {
        return FString(Value > 0 ? "inf" : "-inf");
    }
    char Text[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same value of
    // type T. That is why float has its own instance: 0.1f gives 0.1, but widened to double it
    // would give 0.10000000149011612. The longest such text fits well within 64 characters.
    const auto Result = std::to_chars(Text, Text + sizeof(Text), Value);
    return FString(Text, static_cast<int32>(Result.ptr - Text));
}

FString FormatFloat(float Value)
{
    return FormatFloating(Value);
}

FString FormatDouble(double Value)
{
    return FormatFloating(Value);
}
} // namespace FPropertyText

namespace
{
const FProperty* FindObjectProperty(const UObject* Object, FName PropertyName)
{
    return Object ? Object->GetClass()->FindPropertyByName(PropertyName) : nullptr;
}
} // namespace

bool ExportObjectPropertyText(const UObject* Object, FName PropertyName, FString& OutText, uint32 PortFlags)
{
    const FProperty* Property = FindObjectProperty(Object, PropertyName);
    if (!Property)
    {
        return false;
    }
    // Cleared only after the property is found, so a failed lookup leaves the caller's text as it
    // was.
    OutText.Empty();
    if (Property->ArrayDim == 1)
    {
        Property->ExportTextItem(OutText, Property->ContainerPtrToValuePtr(Object), PortFlags, const_cast<UObject*>(Object));
        return true;
    }
    OutText += '(';
    for (int32 i = 0; i < Property->ArrayDim; ++i)
    {
        if (i > 0)
        {
            OutText += ',';
        }
        // The flag tells the element's writer that a comma or parenthesis will follow its text.
        Property->ExportTextItem(OutText, Property->ContainerPtrToValuePtr(Object, i), PortFlags | PPF_Delimited, const_cast<UObject*>(Object));
    }
    OutText += ')';
    return true;
}

bool ImportObjectPropertyText(UObject* Object, FName PropertyName, const FString& Text, uint32 PortFlags, FString* OutError)
{
    const FProperty* Property = FindObjectProperty(Object, PropertyName);
    if (!Property)
    {
        if (OutError)
        {
            *OutError = FString::Printf("%s has no property %s", Object ? *Object->GetFullName() : "null", *PropertyName.ToString());
        }
        return false;
    }
    if (Property->ArrayDim == 1)
    {
        // ImportText does its own staging and its own check for text after the value.
        return Property->ImportText(*Text, Property->ContainerPtrToValuePtr(Object), PortFlags, OutError, Object) != nullptr;
    }
    // Every element is read into a copy first, so a bad element changes nothing.
    std::vector<std::unique_ptr<FPropertyValueBuffer>> Elements;
    FString Error;
    const TCHAR* Buffer = FPropertyText::SkipBlanks(*Text);
    bool bOk = *Buffer == '(';
    if (!bOk)
    {
        Error = "expected '('";
    }
    else
    {
        ++Buffer;
    }
    for (int32 i = 0; bOk && i < Property->ArrayDim; ++i)
    {
        FPropertyValueBuffer* Element = Elements.emplace_back(std::make_unique<FPropertyValueBuffer>(Property)).get();
        Buffer = Property->ImportTextItem(FPropertyText::SkipBlanks(Buffer), Element->Get(), PortFlags | PPF_Delimited, Object, Error);
        bOk = Buffer != nullptr;
        if (bOk)
        {
            Buffer = FPropertyText::SkipBlanks(Buffer);
            // The number of elements must match exactly. With ArrayDim 3 the expected characters
            // are a comma, a comma and a closing parenthesis, so a list of two or of four fails
            // here.
            const char Expected = i + 1 < Property->ArrayDim ? ',' : ')';
            bOk = *Buffer == Expected;
            if (!bOk)
            {
                Error = FString::Printf("expected '%c' after element %d of %d", Expected, i, Property->ArrayDim);
            }
            ++Buffer;
        }
    }
    // bOk has to be tested first: after a failure Buffer may be null or one step past the
    // terminator.
    if (bOk && *FPropertyText::SkipBlanks(Buffer))
    {
        bOk = false;
        Error = "unexpected text after the value";
    }
    // The object is first touched here, when all elements and the end of the text have been
    // checked.
    for (size_t i = 0; bOk && i < Elements.size(); ++i)
    {
        Property->CopySingleValue(Property->ContainerPtrToValuePtr(Object, static_cast<int32>(i)), Elements[i]->Get());
    }
    if (!bOk && OutError)
    {
        *OutError = FString::Printf("cannot import into %s: %s", *Property->GetName(), *Error);
    }
    return bOk;
}
