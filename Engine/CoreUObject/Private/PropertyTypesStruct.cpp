/*
 * Writes a struct as "(Field=Value,...)" and reads that form back, unless the struct supplies its
 * own text functions. UScriptStruct walks the fields and hands each value to its property, while
 * FStructProperty forwards to the struct, so nested structs recurse through the same pair of
 * functions. Import works in place and in text order: fields not mentioned keep their values, a
 * repeated field takes the last one, and fields read before an error stay changed. FStructProperty
 * also passes comparison and reference visiting on to its struct.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

#include <cstring>

namespace
{
bool IsFieldNameChar(char C)
{
    return (C >= 'a' && C <= 'z') || (C >= 'A' && C <= 'Z') || (C >= '0' && C <= '9') || C == '_';
}

// Skips one value of an unknown field: up to the ',' or ')' that ends it, minding brackets
// and quoted strings.
const TCHAR* SkipValue(const TCHAR* Buffer, FString& OutError)
{
    int32 Depth = 0;
    // Returns with Buffer on the ending character without consuming it, since ImportText checks
    // that character itself. For "(A=1,B=2),Next=3" the comma inside the brackets is passed at
    // depth 1 and the one before Next ends the value.
    while (*Buffer)
    {
        const char C = *Buffer;
        if (C == '"')
        {
            FString Ignored;
            // ReadQuoted moves past the whole string, so a ')' or ',' inside quotes is never
            // counted. The continue skips the increment below, which would lose the character
            // after the string.
            Buffer = FPropertyText::ReadQuoted(Buffer, Ignored, OutError);
            if (!Buffer)
            {
                return nullptr;
            }
            continue;
        }
        if (C == '(')
        {
            ++Depth;
        }
        else if (C == ')' || C == ',')
        {
            if (Depth == 0)
            {
                return Buffer;
            }
            if (C == ')')
            {
                --Depth;
            }
        }
        ++Buffer;
    }
    // The text ended inside the value. Even at depth 0 this is an error, because the enclosing
    // struct still has to be closed.
    OutError = "missing ')'";
    return nullptr;
}
} // namespace

void UScriptStruct::ExportText(FString& Out, const void* Value, UObject* Parent, uint32 PortFlags) const
{
    // The struct's own function may decline by returning false, and the field list is then written
    // instead.
    if (Ops.ExportText && Ops.ExportText(Out, Value, PortFlags))
    {
        return;
    }
    Out += '(';
    // A flag is used rather than the loop position because skipped properties must not leave a
    // leading comma. If every field is skipped the result is "()", which ImportText accepts.
    bool bFirst = true;
    for (const FProperty* Property : GetPropertiesInSaveOrder())
    {
        if (Property->HasAnyPropertyFlags(CPF_TextExportTransient))
        {
            continue;
        }
        for (int32 i = 0; i < Property->ArrayDim; ++i)
        {
            if (!bFirst)
            {
                Out += ',';
            }
            bFirst = false;
            Out += Property->GetName();
            // Only fixed arrays carry an index: an array of two gives "Size(0)=1,Size(1)=2", a
            // single value just "Size=1".
            if (Property->ArrayDim > 1)
            {
                Out += FString::Printf("(%d)", i);
            }
            Out += '=';
            // PPF_Delimited is forced on for the fields, whatever the caller passed, so that names
            // and strings are quoted and cannot be confused with the list's own punctuation.
            Property->ExportTextItem(Out, Property->ContainerPtrToValuePtr(Value, i), PortFlags | PPF_Delimited, Parent);
        }
    }
    Out += ')';
}

const TCHAR* UScriptStruct::ImportText(const TCHAR* Buffer, void* Value, UObject* Owner, uint32 PortFlags, FString* OutError) const
{
    FString Error;
    // A custom reader has the last word: if it fails, the field list form is not tried. It
    // advances Cursor itself, and that is where the caller continues.
    if (Ops.ImportText)
    {
        const TCHAR* Cursor = Buffer;
        if (Ops.ImportText(Cursor, Value, PortFlags, &Error))
        {
            return Cursor;
        }
        if (OutError)
        {
            *OutError = Error.IsEmpty() ? FString::Printf("cannot read a %s", *GetName()) : Error;
        }
        return nullptr;
    }
    // Returns null so that each error can be reported and returned in one statement; OutError may
    // be null when the caller does not want the message.
    auto Fail = [&](const FString& Message) -> const TCHAR* {
        if (OutError)
        {
            *OutError = Message;
        }
        return nullptr;
    };
    Buffer = FPropertyText::SkipBlanks(Buffer);
    if (*Buffer != '(')
    {
        return Fail(FString::Printf("a %s is written (Field=Value,...)", *GetName()));
    }
    Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    // Handled before the loop because the loop insists on a field name. For the same reason a
    // trailing comma, as in "(A=1,)", is an error.
    if (*Buffer == ')')
    {
        return Buffer + 1;
    }
    for (;;)
    {
        const TCHAR* NameStart = Buffer;
        while (IsFieldNameChar(*Buffer))
        {
            ++Buffer;
        }
        if (Buffer == NameStart)
        {
            return Fail("expected a field name");
        }
        const FString FieldName(NameStart, static_cast<int32>(Buffer - NameStart));
        int32 Index = 0;
        if (*Buffer == '(')
        {
            char* End = nullptr;
            const long Parsed = std::strtol(Buffer + 1, &End, 10);
            // Rejects an index without digits, one not directly followed by ')', and values that
            // would not survive the conversion to int32. Without an index the field means element
            // 0.
            if (End == Buffer + 1 || *End != ')' || Parsed < 0 || Parsed > INT32_MAX)
            {
                return Fail("expected an element index: Field(0)=");
            }
            Index = static_cast<int32>(Parsed);
            Buffer = End + 1;
        }
        Buffer = FPropertyText::SkipBlanks(Buffer);
        if (*Buffer != '=')
        {
            return Fail(FString::Printf("expected '=' after %s", *FieldName));
        }
        Buffer = FPropertyText::SkipBlanks(Buffer + 1);
        const FName Name = FName::Find(*FieldName);
        const FProperty* Property = Name.IsNone() ? nullptr : FindPropertyByName(Name);
        if (!Property)
        {
            // Forward-compatible: fields that are gone are skipped.
            UE_LOG(LogUObject, Warning, "%s has no field %s; its value is skipped", *GetName(), *FieldName);
            // A null result from here is caught by the check after the branches, with the reason
            // already in Error.
            Buffer = SkipValue(Buffer, Error);
        }
        else if (Index >= Property->ArrayDim)
        {
            return Fail(FString::Printf("%s has %d elements, not %d", *FieldName, Property->ArrayDim, Index + 1));
        }
        else
        {
            // The element address is formed only once Index is known to lie below ArrayDim.
            Buffer = Property->ImportTextItem(Buffer, Property->ContainerPtrToValuePtr(Value, Index), PortFlags | PPF_Delimited, Owner, Error);
            if (!Buffer)
            {
                // Each level puts its field name in front, so a bad number in a nested struct
                // reads like "Pos: X: expected a number".
                return Fail(FieldName + ": " + Error);
            }
        }
        if (!Buffer)
        {
            return Fail(Error);
        }
        Buffer = FPropertyText::SkipBlanks(Buffer);
        if (*Buffer == ')')
        {
            return Buffer + 1;
        }
        // After a value only ')' or ',' may follow, so leftovers such as the "x" in "A=1 x" are
        // reported and not skipped.
        if (*Buffer != ',')
        {
            return Fail("expected ',' or ')'");
        }
        Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    }
}

FStructProperty::FStructProperty(const FPropertyParams& Params, const FValueOps& InOps, UScriptStruct* InStruct) : FProperty(Params, InOps), Struct(InStruct)
{
    CastFlags |= ClassCastFlag;
}

FString FStructProperty::GetCPPType() const
{
    return "F" + Struct->GetName();
}

bool FStructProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    // Both pointers are valid here, so the struct decides what equal means for its values.
    return Struct->CompareScriptStruct(A, B, PortFlags);
}

void FStructProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    Struct->ExportText(ValueStr, PropertyValue, Parent, PortFlags);
}

const TCHAR* FStructProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    return Struct->ImportText(Buffer, PropertyValue, Owner, PortFlags, &OutError);
}

bool FStructProperty::ContainsObjectReference() const
{
    // Answers for the type, not for a particular value: it is true even if the references in a
    // value are all null.
    return !Struct->GetReferenceProperties().IsEmpty();
}

void FStructProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    for (const FProperty* Property : Struct->GetReferenceProperties())
    {
        // Each element of a fixed array has its own references, so stopping at element 0 would
        // hide the others from the visitor. Value is the start of the struct, and the offsets are
        // taken from there.
        for (int32 i = 0; i < Property->ArrayDim; ++i)
        {
            Property->VisitReferences(Property->ContainerPtrToValuePtr(Value, i), Visitor);
        }
    }
}
