#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/SoftObjectPath.h"

// What the record's writer and reader both need to know of a property.
namespace SaveRecordProperties
{
// Top-level values use these flags with the engine's text forms.
inline constexpr uint32 RecordPortFlags = PPF_SimpleObjectText;
// Values inside a struct, array, set or map text are delimited, so strings come out quoted.
inline constexpr uint32 NestedPortFlags = PPF_SimpleObjectText | PPF_Delimited;

// Where a value stands in the record: that decides its port flags and whether a struct value
// keeps only its SaveGame fields.
enum class EValuePlace : uint8
{
    // A Single entry or an element of a saved dynamic array.
    TopLevel,
    // An element of a saved fixed-size array.
    FixedElement,
    // A key or value of a saved map.
    MapEntry,
    // Anything inside one of the above.
    Nested,
};

inline uint32 PortFlagsAt(EValuePlace Place)
{
    switch (Place)
    {
    case EValuePlace::MapEntry:
        return PPF_None;
    case EValuePlace::Nested:
        return NestedPortFlags;
    default:
        return RecordPortFlags;
    }
}

// Hard, class and weak references: the kinds a sub-object marker stands for.
inline bool CanBeSubObjectReference(const FProperty* Property)
{
    return Property->IsA<FObjectProperty>() || Property->IsA<FWeakObjectProperty>();
}

// Soft object and class references and soft path structs: the texts that may be re-rooted.
inline bool IsSoftPath(const FProperty* Property)
{
    if (Property->IsA<FSoftObjectProperty>())
    {
        return true;
    }
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    return StructProperty && StructProperty->Struct->IsChildOf(FSoftObjectPath::StaticStruct());
}

// Structs that write and read a text of their own (soft paths, keys) are kept whole in it.
inline const UScriptStruct* StructWithFields(const FProperty* Property)
{
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    return StructProperty && !StructProperty->Struct->Ops.ExportText ? StructProperty->Struct : nullptr;
}

// A dynamic array of any kind of object reference: inside a struct it is written ((A),(B)).
inline bool IsReferenceArray(const FProperty* Property)
{
    const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property);
    return ArrayProperty && ArrayProperty->Inner->IsA<FObjectPropertyBase>();
}

// The name a field element has in the struct form: "Field", or "Field(i)" for each element of
// a fixed-size field. Declared spelling, so a file does not depend on which spelling of the
// name was used first.
inline FString FieldElementName(const FProperty* Field, int32 Index)
{
    return Field->ArrayDim > 1 ? FString::Printf("%s(%d)", *Field->GetDeclaredName(), Index) : Field->GetDeclaredName();
}
} // namespace SaveRecordProperties
