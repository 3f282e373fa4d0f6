/*
 * Defines the runtime property kinds, which read, write, compare, print and parse a value given
 * just its address. Simple kinds cast that address to the C++ type, while container kinds combine
 * a table of functions for the concrete container with inner properties for its elements. Numbers
 * share the interface of FNumericProperty and object references that of FObjectPropertyBase, so
 * callers can treat a family alike. The array, map and set helpers pair a container property with
 * one container address and forward to its function table. Properties hold no value themselves, so
 * the caller must pass an address of the matching type.
 */
#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Property.h"

#include <limits>
#include <utility>
#include <typeinfo>

// The property kinds. Each kind's text form is in Engine/CoreUObject/FORMATS.md.

namespace EPropertyCast
{
// One bit per kind, so that a property can carry several at once, such as Numeric together with
// Int. Bits must stay distinct, and a new kind takes the next free one after 1ull << 27.
enum : uint64
{
    Bool = 1ull << 0,
    Numeric = 1ull << 1,
    Int8 = 1ull << 2,
    Int16 = 1ull << 3,
    Int = 1ull << 4,
    Int64 = 1ull << 5,
    UInt16 = 1ull << 6,
    UInt32 = 1ull << 7,
    UInt64 = 1ull << 8,
    Float = 1ull << 9,
    Double = 1ull << 10,
    Byte = 1ull << 11,
    Enum = 1ull << 12,
    Name = 1ull << 13,
    Str = 1ull << 14,
    Text = 1ull << 15,
    Struct = 1ull << 16,
    ObjectBase = 1ull << 17,
    Object = 1ull << 18,
    Class = 1ull << 19,
    WeakObject = 1ull << 20,
    SoftObject = 1ull << 21,
    SoftClass = 1ull << 22,
    Array = 1ull << 23,
    Map = 1ull << 24,
    Set = 1ull << 25,
    Delegate = 1ull << 26,
    MulticastDelegate = 1ull << 27,
};
}

// Treats the value as one whole C++ bool at its own address, not as a bit inside a bit field.
class FBoolProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Bool;
    explicit FBoolProperty(const FPropertyParams& Params);

    bool GetPropertyValue(const void* Value) const { return *static_cast<const bool*>(Value); }
    void SetPropertyValue(void* Value, bool bNew) const { *static_cast<bool*>(Value) = bNew; }

    FString GetCPPType() const override { return "bool"; }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
};

// Integers and floating-point numbers; FByteProperty and FEnumProperty add an enum.
class FNumericProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Numeric;
    FNumericProperty(const FPropertyParams& Params, const FValueOps& InOps);

    // IsInteger and IsSigned tell a caller which getter and setter suit the value, as
    // FEnumProperty does when it chooses between the signed and unsigned pair.
    virtual bool IsInteger() const = 0;
    bool IsFloatingPoint() const { return !IsInteger(); }
    virtual bool IsSigned() const = 0;
    virtual int64 GetSignedIntPropertyValue(const void* Value) const = 0;
    virtual uint64 GetUnsignedIntPropertyValue(const void* Value) const = 0;
    // Exact for float and double, but a 64-bit integer beyond 2^53 may be rounded:
    // 9007199254740993 comes back as 9007199254740992.
    virtual double GetFloatingPointPropertyValue(const void* Value) const = 0;
    // False (value unchanged) when the number does not fit the type.
    virtual bool SetIntPropertyValue(void* Value, int64 NewValue) const = 0;
    // Same contract as SetIntPropertyValue; needed for values above the int64 range, which the
    // signed version cannot receive.
    virtual bool SetUIntPropertyValue(void* Value, uint64 NewValue) const = 0;
    // Has no way to report a refusal: on an integer type the implementation below leaves the value
    // as it was, so test IsFloatingPoint() first.
    virtual void SetFloatingPointPropertyValue(void* Value, double NewValue) const = 0;
    // The enum of an enum-valued byte, else null.
    virtual UEnum* GetIntPropertyEnum() const { return nullptr; }
    // Equal values; for floating point also two NaNs, so that every value reads back as itself.
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;

    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
};

// Implements the whole numeric interface for one arithmetic type by casting the value address to
// T. GetCPPType is declared but not defined here, because its text differs by type.
template <typename T, uint64 CastFlag> class TNumericProperty : public FNumericProperty
{
public:
    static constexpr uint64 ClassCastFlag = CastFlag;
    // The bit is added with |= so that flags set by the base constructors are kept.
    explicit TNumericProperty(const FPropertyParams& Params) : FNumericProperty(Params, TValueOps<T>::Ops) { CastFlags |= CastFlag; }

    T GetPropertyValue(const void* Value) const { return *static_cast<const T*>(Value); }
    // Writes without a range check, as the argument already has type T; the checked route for
    // wider numbers is SetIntPropertyValue or SetUIntPropertyValue.
    void SetPropertyValue(void* Value, T NewValue) const { *static_cast<T*>(Value) = NewValue; }

    bool IsInteger() const override { return std::numeric_limits<T>::is_integer; }
    bool IsSigned() const override { return std::numeric_limits<T>::is_signed; }
    // A uint64 above the int64 range comes back as its bit pattern, so 18446744073709551615 reads
    // as -1; check IsSigned() first. For floating-point types the fraction is cut off.
    int64 GetSignedIntPropertyValue(const void* Value) const override { return static_cast<int64>(GetPropertyValue(Value)); }
    // Negative integers wrap around: an int8 holding -1 reads as 18446744073709551615.
    uint64 GetUnsignedIntPropertyValue(const void* Value) const override { return static_cast<uint64>(GetPropertyValue(Value)); }
    double GetFloatingPointPropertyValue(const void* Value) const override { return static_cast<double>(GetPropertyValue(Value)); }
    bool SetIntPropertyValue(void* Value, int64 NewValue) const override
    {
        // std::in_range accepts integer types only, so the check has to be compiled out for float
        // and double.
        if constexpr (std::numeric_limits<T>::is_integer)
        {
            // Compares by mathematical value, whatever the signedness: 300 is refused for int8 and
            // -1 for uint32, where a plain cast would silently store 44 and 4294967295.
            if (!std::in_range<T>(NewValue))
            {
                return false;
            }
        }
        // Floating-point types get here unchecked and may round: 16777217 is stored in a float as
        // 16777216.
        SetPropertyValue(Value, static_cast<T>(NewValue));
        return true;
    }
    bool SetUIntPropertyValue(void* Value, uint64 NewValue) const override
    {
        if constexpr (std::numeric_limits<T>::is_integer)
        {
            // For signed types this also catches large unsigned numbers: 200 does not fit int8,
            // and 2^63 does not fit int64.
            if (!std::in_range<T>(NewValue))
            {
                return false;
            }
        }
        SetPropertyValue(Value, static_cast<T>(NewValue));
        return true;
    }
    void SetFloatingPointPropertyValue(void* Value, double NewValue) const override
    {
        // Integer types compile to an empty body, so nothing is truncated or stored. For float the
        // double is narrowed to the nearest value the type can represent.
        if constexpr (!std::numeric_limits<T>::is_integer)
        {
            SetPropertyValue(Value, static_cast<T>(NewValue));
        }
    }
    FString GetCPPType() const override;
};

using FInt8Property = TNumericProperty<int8, EPropertyCast::Int8>;
using FInt16Property = TNumericProperty<int16, EPropertyCast::Int16>;
using FIntProperty = TNumericProperty<int32, EPropertyCast::Int>;
using FInt64Property = TNumericProperty<int64, EPropertyCast::Int64>;
using FUInt16Property = TNumericProperty<uint16, EPropertyCast::UInt16>;
using FUInt32Property = TNumericProperty<uint32, EPropertyCast::UInt32>;
using FUInt64Property = TNumericProperty<uint64, EPropertyCast::UInt64>;
using FFloatProperty = TNumericProperty<float, EPropertyCast::Float>;
using FDoubleProperty = TNumericProperty<double, EPropertyCast::Double>;

// uint8, optionally holding an enum value (then text is the enumerator's name).
class FByteProperty : public TNumericProperty<uint8, EPropertyCast::Byte>
{
public:
    // Null InEnum makes this a plain uint8. CreateProperty passes null for uint8 members and the
    // reflected enum for TEnumAsByte.
    FByteProperty(const FPropertyParams& Params, UEnum* InEnum) : TNumericProperty(Params), Enum(InEnum) {}
    // May be null, so test it before use; a null here means that the byte is just a number.
    UEnum* Enum;
    // Lets code that holds an FNumericProperty find the enum without knowing that the property is
    // a byte.
    UEnum* GetIntPropertyEnum() const override { return Enum; }
    FString GetCPPType() const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
};

// A UENUM value stored as its underlying integer type.
class FEnumProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Enum;
    // InUnderlying must not be null, as GetValue and SetValue use it without a test. It works on
    // the same value address as this property, so it has to be built with offset 0.
    FEnumProperty(const FPropertyParams& Params, const FValueOps& InOps, UEnum* InEnum, FNumericProperty* InUnderlying);
    ~FEnumProperty() override;

    UEnum* GetEnum() const { return Enum; }
    FNumericProperty* GetUnderlyingProperty() const { return Underlying; }
    // Values as the enum keeps them: those of an unsigned 64-bit enum above the signed range
    // are their bit pattern in int64.
    int64 GetValue(const void* Value) const
    {
        // With an underlying uint64, the stored value 18446744073709551615 comes back as -1, and
        // SetValue turns -1 into the same bits again.
        return Underlying->IsSigned() ? Underlying->GetSignedIntPropertyValue(Value) : static_cast<int64>(Underlying->GetUnsignedIntPropertyValue(Value));
    }
    // Returns false and leaves the value unchanged when the number does not fit the underlying
    // type.
    bool SetValue(void* Value, int64 NewValue) const
    {
        // The cast to uint64 keeps the range check working for narrow unsigned types: -1 becomes
        // 18446744073709551615, which a uint8 refuses and a uint64 accepts as its bit pattern.
        return Underlying->IsSigned() ? Underlying->SetIntPropertyValue(Value, NewValue) : Underlying->SetUIntPropertyValue(Value, static_cast<uint64>(NewValue));
    }

    FString GetCPPType() const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

private:
    UEnum* Enum;
    FNumericProperty* Underlying;
};

class FNameProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Name;
    explicit FNameProperty(const FPropertyParams& Params);
    FString GetCPPType() const override { return "FName"; }
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

protected:
    // True when PPF_Delimited is not set. The flag has to be the same for writing and reading,
    // because it changes how much of the text belongs to the value.
    bool TakesWholeText(uint32 PortFlags) const override { return !(PortFlags & PPF_Delimited); }
};

class FStrProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Str;
    explicit FStrProperty(const FPropertyParams& Params);
    FString GetCPPType() const override { return "FString"; }
    // Case-sensitive: a changed letter case is a changed value.
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

protected:
    // Same rule as for names: without PPF_Delimited, a comma or bracket in the text is part of the
    // string and does not end it.
    bool TakesWholeText(uint32 PortFlags) const override { return !(PortFlags & PPF_Delimited); }
};

// FText: NSLOCTEXT("Namespace", "Key", "Source") for localizable texts, LOCTABLE("Table",
// "Key") for string-table entries, INVTEXT("Shown") for the rest (formatted texts keep only
// what they show).
class FTextProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Text;
    explicit FTextProperty(const FPropertyParams& Params);
    FString GetCPPType() const override { return "FText"; }
    // Same localization identity, or (for texts without one) the same shown string.
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

protected:
    bool TakesWholeText(uint32 PortFlags) const override { return !(PortFlags & PPF_Delimited); }
};

class FStructProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Struct;
    FStructProperty(const FPropertyParams& Params, const FValueOps& InOps, UScriptStruct* InStruct);

    // Describes the members of the value; it must match the C++ type that the TValueOps passed to
    // the constructor were made for.
    UScriptStruct* Struct;

    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
    // Depends on the members of Struct, unlike the fixed answer of FObjectProperty. It has to
    // agree with VisitReferences, or references could be passed over.
    bool ContainsObjectReference() const override;
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;

};

// Any kind of object reference: hard, class, weak, soft object and soft class. The referenced
// class is resolved on first use, so headers may forward-declare it.
class FObjectPropertyBase : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::ObjectBase;
    // InClassPointerType is the typeid of a pointer to the class, as built by CreateProperty, and
    // stands in for the class until GetPropertyClass is asked.
    FObjectPropertyBase(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType);

    // The class every referenced object must be of (UClass for class references).
    UClass* GetPropertyClass() const;
    // The referenced object (resolved in memory for soft references), null when none.
    virtual UObject* GetObjectPropertyValue(const void* Value) const = 0;
    // How the reference is stored is up to the subclass: FObjectProperty writes a raw pointer,
    // while the weak and soft kinds have their own implementations.
    virtual void SetObjectPropertyValue(void* Value, UObject* NewValue) const = 0;

    FString GetCPPType() const override;
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    // "ClassName'/Path/To.Object'" or "None".
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

    // The export path: relative to Parent's package with PPF_SimpleObjectText.
    static FString GetExportPath(const UObject* Object, const UObject* Parent, uint32 PortFlags);
    // Finds the object a path text names: relative to Owner and each of its outers, then as a
    // full path, then through the load hook.
    static UObject* FindImportedObject(const FString& Path, UClass* Class, UObject* Owner);

protected:
    // Whether Object may be assigned (class limits of class properties).
    virtual bool AcceptsObject(const UObject* Object, FString& OutError) const;
    // Lets subclasses supply just the wrapping of a class name: UFoo becomes UFoo* for hard
    // references and TWeakObjectPtr<UFoo> for weak ones.
    virtual FString GetCPPTypeWithClass(const FString& ClassName) const = 0;

private:
    // Keeping a reference is fine because type_info objects live until the program ends.
    const std::type_info& ClassPointerType;
    // Mutable so that the const GetPropertyClass can fill it in. It is null until then, so read
    // the class through that method and not from here.
    mutable UClass* PropertyClass = nullptr;
};

class FObjectProperty : public FObjectPropertyBase
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Object;
    FObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType);
    // Reads the memory as a UObject* whatever class the member was declared with, so the stored
    // pointer must have the same bits as a pointer to its UObject base. This serves raw pointers
    // and TObjectPtr alike.
    UObject* GetObjectPropertyValue(const void* Value) const override { return *static_cast<UObject* const*>(Value); }
    // Stores the pointer as it is, without consulting AcceptsObject or the property class, so a
    // caller must have checked the object. Null clears the reference.
    void SetObjectPropertyValue(void* Value, UObject* NewValue) const override { *static_cast<UObject**>(Value) = NewValue; }
    // True even while the pointer is null, as the question is about the type and not about the
    // current value. The weak and soft kinds do not override this.
    bool ContainsObjectReference() const override { return true; }
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;

protected:
    // A TObjectPtr<UFoo> member is described as UFoo* too, since it shares this class with raw
    // pointers.
    FString GetCPPTypeWithClass(const FString& ClassName) const override { return ClassName + "*"; }
};

// UClass* and TSubclassOf<T>: the value is a class that must be MetaClass or a subclass.
class FClassProperty : public FObjectProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Class;
    // Takes the pointer type of the meta class, not of UClass: for TSubclassOf<UFoo> this is
    // typeid(UFoo*), although the value itself is a UClass*.
    FClassProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InMetaClassPointerType);
    // Differs from GetPropertyClass: that one gives the class of the referenced object, which is
    // UClass, and this one the class it must be or derive from.
    UClass* GetMetaClass() const;

protected:
    // Adds the meta class limit, which the class of the object cannot express: the values are all
    // UClass objects, whichever class they stand for.
    bool AcceptsObject(const UObject* Object, FString& OutError) const override;
    FString GetCPPTypeWithClass(const FString& ClassName) const override;

private:
    const std::type_info& MetaClassPointerType;
    // Filled in late like PropertyClass in the base, so it is null until GetMetaClass has been
    // called.
    mutable UClass* MetaClass = nullptr;
};

// Derives from the common base and not from FObjectProperty, because a weak pointer is not a raw
// UObject* in memory and must not be read as one.
class FWeakObjectProperty : public FObjectPropertyBase
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::WeakObject;
    FWeakObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType);
    // May return null for a reference that was set earlier, once the object it named is gone.
    UObject* GetObjectPropertyValue(const void* Value) const override;
    void SetObjectPropertyValue(void* Value, UObject* NewValue) const override;

protected:
    FString GetCPPTypeWithClass(const FString& ClassName) const override { return "TWeakObjectPtr<" + ClassName + ">"; }
};

// TSoftObjectPtr<T>: the value is a path; text is the path string ("None" when null).
class FSoftObjectProperty : public FObjectPropertyBase
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::SoftObject;
    FSoftObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType);
    // Null can mean that the target is not in memory, not just that the path is empty, so do not
    // use it to test whether the reference is set.
    UObject* GetObjectPropertyValue(const void* Value) const override;
    void SetObjectPropertyValue(void* Value, UObject* NewValue) const override;
    // Comparing resolved objects would not do for soft references: two different paths whose
    // targets are not loaded both resolve to null.
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

protected:
    FString GetCPPTypeWithClass(const FString& ClassName) const override { return "TSoftObjectPtr<" + ClassName + ">"; }
};

// The soft counterpart of FClassProperty, with its own meta class and cache. The two share no base
// below FObjectPropertyBase, so a change to how meta classes are handled has to be made in both.
class FSoftClassProperty : public FSoftObjectProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::SoftClass;
    FSoftClassProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InMetaClassPointerType);
    UClass* GetMetaClass() const;

protected:
    // Applies to the class object that the path leads to, with the same purpose as in
    // FClassProperty.
    bool AcceptsObject(const UObject* Object, FString& OutError) const override;
    FString GetCPPTypeWithClass(const FString& ClassName) const override;

private:
    const std::type_info& MetaClassPointerType;
    mutable UClass* MetaClass = nullptr;
};

// Container operations of one TArray/TMap/TSet instantiation, made by templates.
struct FScriptArrayOps
{
    // The functions take bare addresses and cast them to the container type they were made for, so
    // a table must go with a property of exactly that type.
    int32 (*Num)(const void* Array);
    // The address points into the array's storage and may become stale after Resize or RemoveAt.
    void* (*GetElement)(void* Array, int32 Index);
    // New elements are default-constructed at the end; surplus ones destroyed from the end.
    void (*Resize)(void* Array, int32 NewNum);
    void (*RemoveAt)(void* Array, int32 Index, int32 Count);
};

// Gives a map an index for each pair, running from 0 to Num - 1 without gaps. Indices are
// positions and not lasting handles, so adding or removing pairs may change what they refer to.
struct FScriptMapOps
{
    int32 (*Num)(const void* Map);
    // Returns the start of the whole pair; add KeyOffset or ValueOffset to reach one half.
    void* (*GetPair)(void* Map, int32 Index);
    // Copies the pair in (replacing the value of an existing key); returns its index.
    int32 (*Add)(void* Map, const void* Key, const void* Value);
    // Returns INDEX_NONE when the key is absent. Key must point to a value of the map's key type.
    int32 (*Find)(const void* Map, const void* Key);
    void (*RemoveAt)(void* Map, int32 Index);
    void (*Empty)(void* Map);
    // Byte offsets inside a pair, the same for the whole map type. With ValueOffset 8, the value
    // of a pair at address 1000 is at 1008.
    int32 KeyOffset;
    int32 ValueOffset;
};

struct FScriptSetOps
{
    int32 (*Num)(const void* Set);
    // Const, unlike the array version, because the set finds elements by their value and a change
    // in place would break that.
    const void* (*GetElement)(const void* Set, int32 Index);
    // Returns the index of the element, added or already there.
    int32 (*Add)(void* Set, const void* Element);
    // Returns INDEX_NONE when no equal element is present.
    int32 (*Find)(const void* Set, const void* Element);
    void (*RemoveAt)(void* Set, int32 Index);
    void (*Empty)(void* Set);
};

// TArray<T>: text "(a,b,c)".
class FArrayProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Array;
    FArrayProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptArrayOps& InArrayOps, FProperty* InInner);
    ~FArrayProperty() override;

    // Describes one element. It is built with offset 0, so it takes the address that
    // ArrayOps.GetElement returns without further arithmetic.
    FProperty* Inner;
    // A reference, so the table must outlive the property; CreateProperty passes the static one
    // from TArrayOps.
    const FScriptArrayOps& ArrayOps;

    // Built from the inner property, so nesting works by itself: an FName element gives
    // TArray<FName>, and an array of those TArray<TArray<FName>>.
    FString GetCPPType() const override { return "TArray<" + Inner->GetCPPType() + ">"; }
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
    // An array holds references exactly when its element type does, even while it is empty.
    bool ContainsObjectReference() const override { return Inner->ContainsObjectReference(); }
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;

};

// TMap<K, V>: text "((k,v),(k,v))", pairs in the map's order.
class FMapProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Map;
    FMapProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptMapOps& InMapOps, FProperty* InKey, FProperty* InValue);
    ~FMapProperty() override;

    // KeyProp and ValueProp both have offset 0 and expect the address of their own half of the
    // pair, not of the pair. FScriptMapHelper adds the offsets.
    FProperty* KeyProp;
    FProperty* ValueProp;
    const FScriptMapOps& MapOps;

    // FName keys with FString values give TMap<FName, FString>.
    FString GetCPPType() const override { return "TMap<" + KeyProp->GetCPPType() + ", " + ValueProp->GetCPPType() + ">"; }
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
    // One half is enough: a map from names to objects has to be visited although its keys hold no
    // references.
    bool ContainsObjectReference() const override { return KeyProp->ContainsObjectReference() || ValueProp->ContainsObjectReference(); }
    // Values are visited in place; a key whose references change is removed and re-added.
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;

};

// TSet<T>: text "(a,b)".
class FSetProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Set;
    FSetProperty(const FPropertyParams& Params, const FValueOps& InOps, const FScriptSetOps& InSetOps, FProperty* InElement);
    ~FSetProperty() override;

    // Works on the address of an element inside the set; treat that memory as read-only, since
    // equality and lookup depend on it.
    FProperty* ElementProp;
    const FScriptSetOps& SetOps;

    FString GetCPPType() const override { return "TSet<" + ElementProp->GetCPPType() + ">"; }
    bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
    bool ContainsObjectReference() const override { return ElementProp->ContainsObjectReference(); }
    void VisitReferences(void* Value, FReferenceVisitor& Visitor) const override;

};

// A single-cast dynamic delegate; text "Path.Function" or "None".
class FDelegateProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::Delegate;
    FDelegateProperty(const FPropertyParams& Params, const FValueOps& InOps, UFunction* InSignature);
    // Comes from the GetSignatureFunction of the C++ delegate type, so it belongs to the declared
    // type and not to whatever is bound at the moment.
    UFunction* SignatureFunction;

    FString GetCPPType() const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;
};

// A multicast dynamic delegate; text "(Path.Function,Path.Function)".
class FMulticastDelegateProperty : public FProperty
{
public:
    static constexpr uint64 ClassCastFlag = EPropertyCast::MulticastDelegate;
    FMulticastDelegateProperty(const FPropertyParams& Params, const FValueOps& InOps, UFunction* InSignature);
    // Same role as in FDelegateProperty. The two delegate kinds are not related by inheritance, so
    // code that handles both must test for each.
    UFunction* SignatureFunction;

    FString GetCPPType() const override;
    void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const override;
    const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const override;

};

// Element access of an array value, by its property.
class FScriptArrayHelper
{
public:
    // Accepts a const address so that readers can use the helper too; the const is cast away, so
    // do not call the changing methods on an array that is really const. The helper owns nothing,
    // and both property and array must outlive it.
    FScriptArrayHelper(const FArrayProperty* InProperty, const void* InArray) : Property(InProperty), Array(const_cast<void*>(InArray)) {}
    int32 Num() const { return Property->ArrayOps.Num(Array); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    // Makes no bounds check. Index must pass IsValidIndex, and the default of 0 does not on an
    // empty array. Fetch the pointer again after calls that change the array's size.
    uint8* GetRawPtr(int32 Index = 0) { return static_cast<uint8*>(Property->ArrayOps.GetElement(Array, Index)); }
    void Resize(int32 NewNum) { Property->ArrayOps.Resize(Array, NewNum); }
    // Appends default elements; returns the index of the first.
    int32 AddValues(int32 Count)
    {
        // Read before the resize, because the old count is the index of the first new element:
        // with 3 elements and Count 2 the array grows to 5 and 3 is returned, the new ones being 3
        // and 4.
        const int32 First = Num();
        Resize(First + Count);
        return First;
    }
    int32 AddValue() { return AddValues(1); }
    // The range from Index to Index + Count - 1 must lie inside the array; elements behind it move
    // down by Count.
    void RemoveValues(int32 Index, int32 Count = 1) { Property->ArrayOps.RemoveAt(Array, Index, Count); }
    void EmptyValues() { Resize(0); }

private:
    const FArrayProperty* Property;
    void* Array;
};

// Pair access of a map value in its order, by its property.
class FScriptMapHelper
{
public:
    // Same terms as FScriptArrayHelper: no ownership, and constness is left to the caller.
    FScriptMapHelper(const FMapProperty* InProperty, const void* InMap) : Property(InProperty), Map(const_cast<void*>(InMap)) {}
    int32 Num() const { return Property->MapOps.Num(Map); }
    bool IsValidIndex(int32 Index) const { return Index >= 0 && Index < Num(); }
    FProperty* GetKeyProperty() const { return Property->KeyProp; }
    FProperty* GetValueProperty() const { return Property->ValueProp; }
    // Keys must not be changed in place: remove the pair and add it again.
    const uint8* GetKeyPtr(int32 Index) const { return static_cast<const uint8*>(Property->MapOps.GetPair(Map, Index)) + Property->MapOps.KeyOffset; }
    // Writable, unlike the key, since a pair's place in the map does not depend on its value.
    // Index is not checked here.
    uint8* GetValuePtr(int32 Index) { return static_cast<uint8*>(Property->MapOps.GetPair(Map, Index)) + Property->MapOps.ValueOffset; }
    // Copies a pair in, replacing the value of an existing key; returns its index.
    int32 AddPair(const void* Key, const void* Value) { return Property->MapOps.Add(Map, Key, Value); }
    int32 FindMapIndexWithKey(const void* Key) const { return Property->MapOps.Find(Map, Key); }
    // Returns null for a missing key and adds nothing. A pointer it returns may become stale once
    // pairs are added or removed.
    uint8* FindValueFromKey(const void* Key)
    {
        const int32 Index = FindMapIndexWithKey(Key);
        return Index == INDEX_NONE ? nullptr : GetValuePtr(Index);
    }
    // Keeps the order of the other pairs.
    void RemoveAt(int32 Index) { Property->MapOps.RemoveAt(Map, Index); }
    // Removes the pairs but leaves the map itself alive and ready for use.
    void EmptyValues() { Property->MapOps.Empty(Map); }

private:
    const FMapProperty* Property;
    void* Map;
};

// Element access of a set value by its property. It has no IsValidIndex, so callers compare with
// Num() themselves.
class FScriptSetHelper
{
public:
    FScriptSetHelper(const FSetProperty* InProperty, const void* InSet) : Property(InProperty), Set(const_cast<void*>(InSet)) {}
    int32 Num() const { return Property->SetOps.Num(Set); }
    FProperty* GetElementProperty() const { return Property->ElementProp; }
    // For reading only; to change an element, remove it and add the new value.
    const uint8* GetElementPtr(int32 Index) const { return static_cast<const uint8*>(Property->SetOps.GetElement(Set, Index)); }
    // Adding an equal element again does not grow the set and gives the index of the one already
    // there, so compare Num() before and after to learn whether it was new.
    int32 AddElement(const void* Element) { return Property->SetOps.Add(Set, Element); }
    int32 FindElementIndex(const void* Element) const { return Property->SetOps.Find(Set, Element); }
    // Indices fetched earlier may refer to other elements afterwards. To remove while looping,
    // keep that in mind and do not advance past an element that moved into the gap.
    void RemoveAt(int32 Index) { Property->SetOps.RemoveAt(Set, Index); }
    void EmptyElements() { Property->SetOps.Empty(Set); }

private:
    const FSetProperty* Property;
    void* Set;
};

// These stop the files that include this header from instantiating the templates themselves; one
// source file must hold the matching explicit instantiations, with GetCPPType defined for each
// type. A new numeric alias needs a line here and one there.
extern template class TNumericProperty<int8, EPropertyCast::Int8>;
extern template class TNumericProperty<int16, EPropertyCast::Int16>;
extern template class TNumericProperty<int32, EPropertyCast::Int>;
extern template class TNumericProperty<int64, EPropertyCast::Int64>;
// Has no alias above because uint8 is used through FByteProperty, which derives from this
// instantiation.
extern template class TNumericProperty<uint8, EPropertyCast::Byte>;
extern template class TNumericProperty<uint16, EPropertyCast::UInt16>;
extern template class TNumericProperty<uint32, EPropertyCast::UInt32>;
extern template class TNumericProperty<uint64, EPropertyCast::UInt64>;
extern template class TNumericProperty<float, EPropertyCast::Float>;
extern template class TNumericProperty<double, EPropertyCast::Double>;
