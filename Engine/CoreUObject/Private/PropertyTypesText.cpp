/*
 * Writes localizable text as a macro call that keeps its identity, and reads it back. Export picks
 * LOCTABLE for string table entries, NSLOCTEXT for other localized texts and INVTEXT for the rest,
 * and import recognises the same three names, a quoted string, or a bare value when not delimited.
 * Once a macro name followed by '(' is seen, import commits to that form, and an error in its
 * arguments is not retried as plain text. The target is assigned only after the text has been read
 * successfully.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

#include <cstring>

namespace
{
bool IsLocalized(const FText& Text)
{
    return !Text.IsCultureInvariant() && !Text.IsTransient();
}

// Reads the quoted arguments of NAME("a", "b", ...) after the name.
const TCHAR* ReadMacroArguments(const TCHAR* Buffer, int32 Count, TArray<FString>& OutArguments, FString& OutError)
{
    Buffer = FPropertyText::SkipBlanks(Buffer);
    if (*Buffer != '(')
    {
        OutError = "expected '('";
        return nullptr;
    }
    // Count must be at least 1, because the closing ')' is checked inside the loop.
    for (int32 i = 0; i < Count; ++i)
    {
        // The + 1 steps over the '(' on the first pass and over the ',' on later ones. Buffer
        // rests on that separator at the start of each pass.
        Buffer = FPropertyText::SkipBlanks(Buffer + 1);
        FString Argument;
        Buffer = FPropertyText::ReadQuoted(Buffer, Argument, OutError);
        if (!Buffer)
        {
            return nullptr;
        }
        OutArguments.Add(Argument);
        Buffer = FPropertyText::SkipBlanks(Buffer);
        // With a Count of 3 the separators must be ',', ',' and ')', so both missing and extra
        // arguments fail here.
        const char Expected = i + 1 < Count ? ',' : ')';
        if (*Buffer != Expected)
        {
            OutError = FString::Printf("expected '%c' in the text macro", Expected);
            return nullptr;
        }
    }
    return Buffer + 1;
}

bool StartsWithWord(const TCHAR* Buffer, const char* Word)
{
    const size_t Length = std::strlen(Word);
    // Demanding the '(' keeps ordinary text such as "INVTEXT is a macro" from being taken for a
    // call; blanks before it are allowed. The position after the word is looked at only when the
    // word matched, so it cannot lie beyond the terminator.
    return std::strncmp(Buffer, Word, Length) == 0 && (FPropertyText::SkipBlanks(Buffer + Length)[0] == '(');
}
} // namespace

FTextProperty::FTextProperty(const FPropertyParams& Params) : FProperty(Params, TValueOps<FText>::Ops)
{
    CastFlags |= ClassCastFlag;
}

bool FTextProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    const FText& TextA = *static_cast<const FText*>(A);
    const FText& TextB = *static_cast<const FText*>(B);
    if (TextA.IdenticalTo(TextB))
    {
        return true;
    }
    // Texts without a localized identity are equal when they show the same string, so a transient
    // text matches the invariant one it becomes after export and import. Localized texts that only
    // look alike stay different, since their translations may differ.
    return !IsLocalized(TextA) && !IsLocalized(TextB) && TextA.ToString().Equals(TextB.ToString(), ESearchCase::CaseSensitive);
}

void FTextProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    const FText& Text = *static_cast<const FText*>(PropertyValue);
    FName TableId;
    FString Key;
    // Checked before IsLocalized so that a table entry is saved as a reference to the table and
    // not as a copy of its current string.
    if (Text.GetTableIdAndKey(TableId, Key))
    {
        ValueStr += "LOCTABLE(";
        FPropertyText::AppendQuoted(ValueStr, TableId.ToString());
        ValueStr += ", ";
        FPropertyText::AppendQuoted(ValueStr, Key);
        ValueStr += ')';
    }
    else if (IsLocalized(Text))
    {
        ValueStr += "NSLOCTEXT(";
        FPropertyText::AppendQuoted(ValueStr, Text.GetNamespace());
        ValueStr += ", ";
        FPropertyText::AppendQuoted(ValueStr, Text.GetKey());
        ValueStr += ", ";
        FPropertyText::AppendQuoted(ValueStr, Text.GetSourceString());
        ValueStr += ')';
    }
    else
    {
        ValueStr += "INVTEXT(";
        // Transient texts end up here too and are read back as culture invariant.
        FPropertyText::AppendQuoted(ValueStr, Text.ToString());
        ValueStr += ')';
    }
}

const TCHAR* FTextProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FText& Text = *static_cast<FText*>(PropertyValue);
    TArray<FString> Arguments;
    if (StartsWithWord(Buffer, "NSLOCTEXT"))
    {
        // The offsets 9, 8 and 7 in these calls are the lengths of the macro names, and must
        // change with them. The arguments come in the order export writes them: namespace, key,
        // source string.
        const TCHAR* End = ReadMacroArguments(Buffer + 9, 3, Arguments, OutError);
        if (End)
        {
            Text = FText::AsLocalizable(Arguments[0], Arguments[1], Arguments[2]);
        }
        return End;
    }
    if (StartsWithWord(Buffer, "LOCTABLE"))
    {
        const TCHAR* End = ReadMacroArguments(Buffer + 8, 2, Arguments, OutError);
        if (End)
        {
            Text = FText::FromStringTable(FName(Arguments[0]), Arguments[1]);
        }
        return End;
    }
    if (StartsWithWord(Buffer, "INVTEXT"))
    {
        const TCHAR* End = ReadMacroArguments(Buffer + 7, 1, Arguments, OutError);
        if (End)
        {
            Text = FText::AsCultureInvariant(Arguments[0]);
        }
        return End;
    }
    // A quoted string without a macro carries no key, so it becomes an invariant text.
    if (*Buffer == '"')
    {
        FString String;
        const TCHAR* End = FPropertyText::ReadQuoted(Buffer, String, OutError);
        if (End)
        {
            Text = FText::AsCultureInvariant(String);
        }
        return End;
    }
    // Inside a list a bare text has no recognisable end and would swallow the fields that follow,
    // so it is refused.
    if (PortFlags & PPF_Delimited)
    {
        OutError = "a text is written NSLOCTEXT(...), LOCTABLE(...), INVTEXT(...) or quoted";
        return nullptr;
    }
    // A bare value (as config files write them) is the shown string itself.
    Text = FText::AsCultureInvariant(FString(Buffer).TrimEnd());
    // The whole buffer counts as consumed, including the trailing blanks trimmed from the stored
    // string.
    return Buffer + std::strlen(Buffer);
}
