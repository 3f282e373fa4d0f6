#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"
#include "UObject/ObjectMacros.h"

#include <concepts>
#include <new>
#include <typeinfo>

class UObject;
class UStruct;
class UClass;

// Type-erased value operations of one C++ type, made from the type by TValueOps.
struct FValueOps
{
    void (*Construct)(void* Dest);
    void (*Destruct)(void* Dest);
    void (*Copy)(void* Dest, const void* Source);
    // Null when the type has no usable operator==.
    bool (*Equal)(const void* A, const void* B);
    const std::type_info* Type;
    int32 Size;
    int32 Alignment;
};

template <typename T> concept CEqualityComparable = requires(const T& A) {
    {
        A == A
    } -> std::convertible_to<bool>;
};

template <typename T, bool bWithEqual = CEqualityComparable<T>> struct TValueOps
{
    static void Construct(void* Dest) { new (Dest) T(); }
    static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
    static void Copy(void* Dest, const void* Source) { *static_cast<T*>(Dest) = *static_cast<const T*>(Source); }
    static bool Equal(const void* A, const void* B) { return *static_cast<const T*>(A) == *static_cast<const T*>(B); }
    static constexpr FValueOps Ops{&Construct, &Destruct, &Copy, bWithEqual ? &Equal : nullptr, &typeid(T), static_cast<int32>(sizeof(T)),
                                   static_cast<int32>(alignof(T))};
};
template <typename T> struct TValueOps<T, false>
{
    static void Construct(void* Dest) { new (Dest) T(); }
    static void Destruct(void* Dest) { static_cast<T*>(Dest)->~T(); }
    static void Copy(void* Dest, const void* Source) { *static_cast<T*>(Dest) = *static_cast<const T*>(Source); }
    static constexpr FValueOps Ops{&Construct, &Destruct, &Copy, nullptr, &typeid(T), static_cast<int32>(sizeof(T)), static_cast<int32>(alignof(T))};
};

// What the property factory needs to know of a new property.
struct FPropertyParams
{
    FName Name;
    EPropertyFlags Flags = CPF_None;
    int32 Offset = 0;
    int32 ArrayDim = 1;
    // The name as declared; null takes the spelling of Name.
    const char* DeclaredName = nullptr;
};

// Receives each strong object reference of a value; setting it to null clears the reference.
class FReferenceVisitor
{
public:
    virtual ~FReferenceVisitor() = default;
    virtual void Visit(UObject*& Reference) = 0;
};

// One reflected field of a struct, class or function, or the inner/key/value of a container.
// Value operations act on the memory of one element (Identical, text) or on all ArrayDim
// elements (Initialize, Destroy, CopyComplete).
class FProperty
{
public:
    static constexpr uint64 ClassCastFlag = 0;

    FProperty(const FPropertyParams& Params, const FValueOps& InOps);
    virtual ~FProperty() = default;
    FProperty(const FProperty&) = delete;
    FProperty& operator=(const FProperty&) = delete;

    int32 ArrayDim;
    int32 ElementSize;
    EPropertyFlags PropertyFlags;

    FName GetFName() const { return Name; }
    FString GetName() const { return Name.ToString(); }
    // Names ignore case and show the spelling of their first use anywhere in the run; this is
    // the spelling of the declaration, so texts that name the property do not depend on that.
    const FString& GetDeclaredName() const { return DeclaredName; }
    int32 GetOffset() const { return Offset; }
    int32 GetSize() const { return ElementSize * ArrayDim; }
    int32 GetMinAlignment() const { return Ops.Alignment; }
    bool HasAnyPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) != CPF_None; }
    bool HasAllPropertyFlags(EPropertyFlags Flags) const { return (PropertyFlags & Flags) == Flags; }

    // The struct, class or function the property belongs to (for inner properties, that of
    // their container property).
    UStruct* GetOwnerStruct() const;
    UClass* GetOwnerClass() const;
    // The container property of an inner, key or value property; null otherwise.
    FProperty* GetOwnerProperty() const { return OwnerProperty; }
    void SetOwnerStruct(UStruct* Owner) { OwnerStruct = Owner; }
    void SetOwnerProperty(FProperty* Owner) { OwnerProperty = Owner; }

    void SetMetaData(const char* Key, const char* Value);
    bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
    const FString& GetMetaData(FName Key) const;

    // Kind checks: Property->IsA<FObjectPropertyBase>(), CastField<FStructProperty>(Property).
    template <typename T> bool IsA() const { return T::ClassCastFlag == 0 || (CastFlags & T::ClassCastFlag) != 0; }
    // The C++ type of one element, for shape checks of calls.
    const std::type_info& GetCppType() const { return *Ops.Type; }
    template <typename T> bool IsCppType() const { return *Ops.Type == typeid(T); }
    // The C++ spelling of the type, for messages ("int32", "TArray<FName>").
    virtual FString GetCPPType() const = 0;

    void* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
    {
        return static_cast<uint8*>(Container) + Offset + ElementSize * ArrayIndex;
    }
    const void* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
    {
        return static_cast<const uint8*>(Container) + Offset + ElementSize * ArrayIndex;
    }
    template <typename T> T* ContainerPtrToValuePtr(void* Container, int32 ArrayIndex = 0) const
    {
        return static_cast<T*>(ContainerPtrToValuePtr(Container, ArrayIndex));
    }
    template <typename T> const T* ContainerPtrToValuePtr(const void* Container, int32 ArrayIndex = 0) const
    {
        return static_cast<const T*>(ContainerPtrToValuePtr(Container, ArrayIndex));
    }

    void InitializeValue(void* Dest) const;
    void DestroyValue(void* Dest) const;
    void CopyCompleteValue(void* Dest, const void* Source) const;
    void CopySingleValue(void* Dest, const void* Source) const { Ops.Copy(Dest, Source); }
    void InitializeSingleValue(void* Dest) const { Ops.Construct(Dest); }
    void DestroySingleValue(void* Dest) const { Ops.Destruct(Dest); }
    virtual bool Identical(const void* A, const void* B, uint32 PortFlags = PPF_None) const;

    // Writes the text of one element (forms in Engine/CoreUObject/FORMATS.md). With
    // PPF_SimpleObjectText, object paths inside Parent's package are written relative to it.
    virtual void ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags = PPF_None, UObject* Parent = nullptr) const = 0;
    // Reads one element from the whole of Buffer (trailing blanks allowed). Returns the end
    // of the text, or null when the text cannot be read: the value is then left as it was and
    // the error goes to OutError, or to the log as a warning when OutError is null. Owner is
    // where relative object paths are looked up.
    const TCHAR* ImportText(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags = PPF_None, FString* OutError = nullptr,
                            UObject* Owner = nullptr) const;
    // Reads one element from the start of Buffer and returns where it stopped, or null with
    // OutError set. A failing struct or container import may have changed part of the value.
    virtual const TCHAR* ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const = 0;

    // Whether values can hold strong object references (which keep objects alive).
    virtual bool ContainsObjectReference() const { return false; }
    // Visits the strong references of one element.
    virtual void VisitReferences(void* Value, FReferenceVisitor& Visitor) const {}

protected:
    const FValueOps& Ops;
    uint64 CastFlags = 0;
    // Names, strings and texts outside delimited texts are the whole text, blanks included.
    virtual bool TakesWholeText(uint32 PortFlags) const { return false; }

private:
    FName Name;
    FString DeclaredName;
    int32 Offset;
    UStruct* OwnerStruct = nullptr;
    FProperty* OwnerProperty = nullptr;
    TMap<FName, FString> MetaData;
};

template <typename T> T* CastField(FProperty* Property)
{
    return Property && Property->IsA<T>() ? static_cast<T*>(Property) : nullptr;
}
template <typename T> const T* CastField(const FProperty* Property)
{
    return Property && Property->IsA<T>() ? static_cast<const T*>(Property) : nullptr;
}
template <typename T> T* CastFieldChecked(FProperty* Property)
{
    T* Result = CastField<T>(Property);
    if (!Result)
    {
        LowLevelFatalError("CastFieldChecked: property %s is not of the asked kind", Property ? *Property->GetName() : "null");
    }
    return Result;
}

// Storage for one element of a property's type, constructed and destroyed with it; for
// imports of map keys and set elements and for staging.
class FPropertyValueBuffer
{
public:
    explicit FPropertyValueBuffer(const FProperty* InProperty);
    ~FPropertyValueBuffer();
    FPropertyValueBuffer(const FPropertyValueBuffer&) = delete;
    FPropertyValueBuffer& operator=(const FPropertyValueBuffer&) = delete;
    void* Get() const { return Memory; }

private:
    const FProperty* Property;
    void* Memory;
};

template <typename T> void TFieldIterator<T>::Skip()
{
    while (Index < List->Num() && !(*List)[Index]->template IsA<T>())
    {
        ++Index;
    }
}

#include "UObject/PropertyTypes.h"
