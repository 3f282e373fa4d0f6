/*
 * Builds the behaviour of array, map and set properties from that of their inner properties, which
 * they own and delete. Each operation wraps the raw container in a script helper and passes the
 * elements one by one to the inner property, to compare them, to write or read them as text, or to
 * visit the object references in them. Text import empties the container and fills it in place, so
 * a caller that wants the old value after a failure must stage it, as FProperty::ImportText does.
 * Map keys and set elements are hashed, so they are changed through a copy and filed again.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

#include <optional>

namespace
{
// Reads "(" item, item, ... ")" calling ReadItem at each item; empty "()" allowed.
template <typename F> const TCHAR* ReadList(const TCHAR* Buffer, FString& OutError, F&& ReadItem)
{
    Buffer = FPropertyText::SkipBlanks(Buffer);
    if (*Buffer != '(')
    {
        OutError = "expected '('";
        return nullptr;
    }
    Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    if (*Buffer == ')')
    {
        return Buffer + 1;
    }
    for (int32 Index = 0;; ++Index)
    {
        // Blanks before the item are already skipped. ReadItem returns the position after the
        // item, or null once it has set OutError.
        Buffer = ReadItem(Buffer, Index);
        if (!Buffer)
        {
            return nullptr;
        }
        Buffer = FPropertyText::SkipBlanks(Buffer);
        if (*Buffer == ')')
        {
            return Buffer + 1;
        }
        if (*Buffer != ',')
        {
            OutError = FString::Printf("expected ',' or ')' after element %d", Index);
            return nullptr;
        }
        // A comma promises another item: for (1,) ReadItem is called at the closing parenthesis,
        // and the list does not simply end.
        Buffer = FPropertyText::SkipBlanks(Buffer + 1);
    }
}

// Changes to hashed keys go through a copy: the pair is taken out and put back with the new
// key, or dropped when the key was a reference that became null.
bool VisitKeyCopy(const FProperty* KeyProp, const void* Key, FPropertyValueBuffer& Copy, FReferenceVisitor& Visitor)
{
    KeyProp->CopySingleValue(Copy.Get(), Key);
    KeyProp->VisitReferences(Copy.Get(), Visitor);
    // True means that the visitor changed the copy. The stored key still has its old value, and
    // the caller must take the entry out and file it again.
    return !KeyProp->Identical(Copy.Get(), Key);
}

bool IsNullReference(const FProperty* Property, const void* Value)
{
    // This looks at the property itself, not inside it: a struct key with a reference that became
    // null is not an FObjectPropertyBase, so its entry is kept.
    const FObjectPropertyBase* Reference = CastField<FObjectPropertyBase>(Property);
    return Reference && !Reference->GetObjectPropertyValue(Value);
}
} // namespace

FArrayProperty::FArrayProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptArrayOps& InArrayOps, FProperty* InInner)
    : FProperty(Params, InOps), Inner(InInner), ArrayOps(InArrayOps)
{
    CastFlags |= ClassCastFlag;
    // With this link GetOwnerStruct on the inner property climbs to the struct that holds the
    // array.
    Inner->SetOwnerProperty(this);
}

FArrayProperty::~FArrayProperty()
{
    delete Inner;
}

bool FArrayProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        // The base puts a default value in place of the null side and compares again.
        return FProperty::Identical(A, B, PortFlags);
    }
    FScriptArrayHelper HelperA(this, A);
    FScriptArrayHelper HelperB(this, B);
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 i = 0; i < HelperA.Num(); ++i)
    {
        if (!Inner->Identical(HelperA.GetRawPtr(i), HelperB.GetRawPtr(i), PortFlags))
        {
            return false;
        }
    }
    return true;
}

void FArrayProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    FScriptArrayHelper Helper(this, PropertyValue);
    ValueStr += '(';
    for (int32 i = 0; i < Helper.Num(); ++i)
    {
        if (i > 0)
        {
            ValueStr += ',';
        }
        // Elements can be containers themselves, and each level writes its own parentheses: an
        // array of two empty arrays becomes ((),()).
        Inner->ExportTextItem(ValueStr, Helper.GetRawPtr(i), PortFlags | PPF_Delimited, Parent);
    }
    ValueStr += ')';
}

const TCHAR* FArrayProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FScriptArrayHelper Helper(this, PropertyValue);
    // Emptied before parsing, so the text replaces the old elements and does not add to them.
    Helper.EmptyValues();
    return ReadList(Buffer, OutError, [&](const TCHAR* Item, int32 Index) -> const TCHAR* {
        // The element is added first and read in place, so a failure leaves an unfinished element
        // behind. Its address is asked for after AddValue because growing the array may move the
        // elements.
        const int32 At = Helper.AddValue();
        const TCHAR* End = Inner->ImportTextItem(Item, Helper.GetRawPtr(At), PortFlags | PPF_Delimited, Owner, OutError);
        if (!End)
        {
            // Each level puts its index in front, so a fault deep in nested arrays reads like
            // "element 2: element 0: ..." and leads to the place.
            OutError = FString::Printf("element %d: %s", Index, *OutError);
        }
        return End;
    });
}

void FArrayProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    FScriptArrayHelper Helper(this, Value);
    for (int32 i = 0; i < Helper.Num(); ++i)
    {
        // An element's place does not depend on its value, so the visitor may change it where it
        // lies.
        Inner->VisitReferences(Helper.GetRawPtr(i), Visitor);
    }
}

FMapProperty::FMapProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptMapOps& InMapOps, FProperty* InKey, FProperty* InValue)
    : FProperty(Params, InOps), KeyProp(InKey), ValueProp(InValue), MapOps(InMapOps)
{
    CastFlags |= ClassCastFlag;
    KeyProp->SetOwnerProperty(this);
    ValueProp->SetOwnerProperty(this);
}

FMapProperty::~FMapProperty()
{
    delete KeyProp;
    delete ValueProp;
}

bool FMapProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    FScriptMapHelper HelperA(this, A);
    FScriptMapHelper HelperB(this, B);
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    // Order is part of the value: save records keep it.
    for (int32 i = 0; i < HelperA.Num(); ++i)
    {
        // Pairs are compared by position, so two maps with the same pairs added in a different
        // order are not identical.
        if (!KeyProp->Identical(HelperA.GetKeyPtr(i), HelperB.GetKeyPtr(i), PortFlags) ||
            !ValueProp->Identical(HelperA.GetValuePtr(i), HelperB.GetValuePtr(i), PortFlags))
        {
            return false;
        }
    }
    return true;
}

void FMapProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    FScriptMapHelper Helper(this, PropertyValue);
    ValueStr += '(';
    for (int32 i = 0; i < Helper.Num(); ++i)
    {
        // Each pair has its own parentheses, giving ((Key,Value),(Key,Value)), while an empty map
        // is just ().
        ValueStr += i > 0 ? ",(" : "(";
        KeyProp->ExportTextItem(ValueStr, Helper.GetKeyPtr(i), PortFlags | PPF_Delimited, Parent);
        ValueStr += ',';
        ValueProp->ExportTextItem(ValueStr, Helper.GetValuePtr(i), PortFlags | PPF_Delimited, Parent);
        ValueStr += ')';
    }
    ValueStr += ')';
}

const TCHAR* FMapProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FScriptMapHelper Helper(this, PropertyValue);
    Helper.EmptyValues();
    return ReadList(Buffer, OutError, [&](const TCHAR* Item, int32 Index) -> const TCHAR* {
        if (*Item != '(')
        {
            OutError = FString::Printf("pair %d: a pair is written (Key,Value)", Index);
            return nullptr;
        }
        // The key is read apart from the map because it can be hashed and looked up only when it
        // is complete.
        FPropertyValueBuffer Key(KeyProp);
        const TCHAR* Cursor = KeyProp->ImportTextItem(FPropertyText::SkipBlanks(Item + 1), Key.Get(), PortFlags | PPF_Delimited, Owner, OutError);
        if (Cursor)
        {
            Cursor = FPropertyText::SkipBlanks(Cursor);
            if (*Cursor != ',')
            {
                OutError = "expected ',' between key and value";
                Cursor = nullptr;
            }
        }
        // A new key's value is read straight into its pair: a save's records are large, and a
        // staged copy would hold each one twice. The caller stages the whole map, so a pair left
        // by a failure is never seen.
        const bool bNewKey = Cursor && Helper.FindMapIndexWithKey(Key.Get()) == INDEX_NONE;
        // Used when no pair was added: for a repeated key the value is still read into it, to
        // check its text, and after a bad key it is only a placeholder that nothing reads.
        std::optional<FPropertyValueBuffer> Staged;
        void* Value = nullptr;
        if (bNewKey)
        {
            FPropertyValueBuffer Default(ValueProp);
            // Value points into the map's own storage, so no pair may be added or removed until
            // the value has been read.
            Value = Helper.GetValuePtr(Helper.AddPair(Key.Get(), Default.Get()));
        }
        else
        {
            Value = Staged.emplace(ValueProp).Get();
        }
        if (Cursor)
        {
            // Cursor is on the comma here, so the value starts after it.
            Cursor = ValueProp->ImportTextItem(FPropertyText::SkipBlanks(Cursor + 1), Value, PortFlags | PPF_Delimited, Owner, OutError);
        }
        if (Cursor)
        {
            Cursor = FPropertyText::SkipBlanks(Cursor);
            if (*Cursor != ')')
            {
                OutError = "expected ')' after the value";
                Cursor = nullptr;
            }
        }
        // Tested after the value was read, so a malformed value is reported before the repeated
        // key. For ((A,1),(A,2)) the second pair fails with "pair 1: the key A is given twice".
        if (Cursor && !bNewKey)
        {
            // Keeping either value would silently drop the other record.
            FString KeyText;
            KeyProp->ExportTextItem(KeyText, Key.Get(), PortFlags | PPF_Delimited, Owner);
            OutError = FString::Printf("the key %s is given twice", *KeyText);
            Cursor = nullptr;
        }
        if (!Cursor)
        {
            OutError = FString::Printf("pair %d: %s", Index, *OutError);
            return nullptr;
        }
        // Steps over the pair's closing parenthesis; ReadList then looks for a comma or the end of
        // the map.
        return Cursor + 1;
    });
}

void FMapProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    FScriptMapHelper Helper(this, Value);
    // Values are not hashed and can be visited in place. They come before the keys, so a pair that
    // is moved below carries a value that was already visited.
    if (ValueProp->ContainsObjectReference())
    {
        for (int32 i = 0; i < Helper.Num(); ++i)
        {
            ValueProp->VisitReferences(Helper.GetValuePtr(i), Visitor);
        }
    }
    if (!KeyProp->ContainsObjectReference())
    {
        return;
    }
    FPropertyValueBuffer Key(KeyProp);
    FPropertyValueBuffer Pair(ValueProp);
    for (int32 i = 0; i < Helper.Num();)
    {
        // Only an unchanged key moves the index on. After a removal another pair may have taken
        // slot i, and it still has to be looked at. A pair that was put back can come up again, so
        // a visitor must leave a key it has already changed alone, or the loop would not end.
        if (!VisitKeyCopy(KeyProp, Helper.GetKeyPtr(i), Key, Visitor))
        {
            ++i;
            continue;
        }
        // The value must be copied out before RemoveAt, which takes the pair and its value away.
        // The new key is already in Key.
        ValueProp->CopySingleValue(Pair.Get(), Helper.GetValuePtr(i));
        Helper.RemoveAt(i);
        // A pair whose key reference became null is dropped together with its value.
        if (!IsNullReference(KeyProp, Key.Get()))
        {
            Helper.AddPair(Key.Get(), Pair.Get());
        }
    }
}

FSetProperty::FSetProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptSetOps& InSetOps, FProperty* InElement)
    : FProperty(Params, InOps), ElementProp(InElement), SetOps(InSetOps)
{
    CastFlags |= ClassCastFlag;
    ElementProp->SetOwnerProperty(this);
}

FSetProperty::~FSetProperty()
{
    delete ElementProp;
}

bool FSetProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    if (!A || !B)
    {
        return FProperty::Identical(A, B, PortFlags);
    }
    FScriptSetHelper HelperA(this, A);
    FScriptSetHelper HelperB(this, B);
    if (HelperA.Num() != HelperB.Num())
    {
        return false;
    }
    for (int32 i = 0; i < HelperA.Num(); ++i)
    {
        // Like the pairs of a map, elements are compared by position, so the order in which they
        // are held matters.
        if (!ElementProp->Identical(HelperA.GetElementPtr(i), HelperB.GetElementPtr(i), PortFlags))
        {
            return false;
        }
    }
    return true;
}

void FSetProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    FScriptSetHelper Helper(this, PropertyValue);
    ValueStr += '(';
    for (int32 i = 0; i < Helper.Num(); ++i)
    {
        if (i > 0)
        {
            ValueStr += ',';
        }
        ElementProp->ExportTextItem(ValueStr, Helper.GetElementPtr(i), PortFlags | PPF_Delimited, Parent);
    }
    ValueStr += ')';
}

const TCHAR* FSetProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FScriptSetHelper Helper(this, PropertyValue);
    Helper.EmptyElements();
    return ReadList(Buffer, OutError, [&](const TCHAR* Item, int32 Index) -> const TCHAR* {
        // Read outside the set, because the hash that decides where an element goes depends on its
        // finished value.
        FPropertyValueBuffer Element(ElementProp);
        const TCHAR* End = ElementProp->ImportTextItem(Item, Element.Get(), PortFlags | PPF_Delimited, Owner, OutError);
        if (!End)
        {
            OutError = FString::Printf("element %d: %s", Index, *OutError);
            return nullptr;
        }
        // There is no error for a repeated element here. A repeated map key is one because a value
        // would be lost with it.
        Helper.AddElement(Element.Get());
        return End;
    });
}

void FSetProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    FScriptSetHelper Helper(this, Value);
    FPropertyValueBuffer Element(ElementProp);
    for (int32 i = 0; i < Helper.Num();)
    {
        // Works like the key loop of the map: the index stays put after a removal, and an element
        // that became null is not put back, so the set can shrink.
        if (!VisitKeyCopy(ElementProp, Helper.GetElementPtr(i), Element, Visitor))
        {
            ++i;
            continue;
        }
        Helper.RemoveAt(i);
        if (!IsNullReference(ElementProp, Element.Get()))
        {
            Helper.AddElement(Element.Get());
        }
    }
}
