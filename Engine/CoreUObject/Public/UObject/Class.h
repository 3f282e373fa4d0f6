#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectBase.h"

#include <initializer_list>
#include <typeinfo>
#include <utility>

// Reflected types are objects too: UClass, UScriptStruct, UEnum and UFunction live in the
// package "/Script/<Module>" under their name without prefix ("/Script/Tessaron.FamilyBase").

using FMetaDataList = std::initializer_list<std::pair<const char*, const char*>>;

class UField : public UObject
{
public:
    static UClass* StaticClass();
    ~UField() override;

    void SetMetaData(const char* Key, const char* Value);
    bool HasMetaData(FName Key) const { return MetaData.Contains(Key); }
    // Empty when absent.
    const FString& GetMetaData(FName Key) const;
    const FString* FindMetaData(FName Key) const { return MetaData.Find(Key); }

private:
    TMap<FName, FString> MetaData;
};

// A type with properties: struct, class or function parameter list.
class UStruct : public UField
{
public:
    static UClass* StaticClass();
    ~UStruct() override;

    UStruct* GetSuperStruct() const { return SuperStruct; }
    void SetSuperStruct(UStruct* Super);
    bool IsChildOf(const UStruct* SomeBase) const;

    // This struct's own properties in declaration order.
    const TArray<FProperty*>& GetOwnProperties() const { return Properties; }
    // The iteration order of every walk over a struct's fields (export, save records, GC):
    // the own properties in declaration order, then the super struct's, and so on up.
    const TArray<FProperty*>& GetPropertiesInSaveOrder() const;
    // Own properties first, then the super chain.
    FProperty* FindPropertyByName(FName Name) const;

    // Takes ownership; keeps declaration order.
    void AddOwnedProperty(FProperty* Property);

    int32 GetPropertiesSize() const { return PropertiesSize; }
    int32 GetMinAlignment() const { return MinAlignment; }
    void SetPropertiesSize(int32 Size, int32 Alignment)
    {
        PropertiesSize = Size;
        MinAlignment = Alignment;
    }

    // Properties of the whole chain that can hold strong object references.
    const TArray<FProperty*>& GetReferenceProperties() const;

private:
    UStruct* SuperStruct = nullptr;
    TArray<FProperty*> Properties;
    mutable TArray<FProperty*> AllProperties;
    mutable TArray<FProperty*> ReferenceProperties;
    mutable int32 CachedGeneration = -1;
    int32 PropertiesSize = 0;
    int32 MinAlignment = 1;

    void BuildCaches() const;
};

// Value operations of a native C++ struct type, filled from the type by templates.
struct FStructOps
{
    void (*Construct)(void* Dest) = nullptr;
    void (*Destruct)(void* Dest) = nullptr;
    void (*Copy)(void* Dest, const void* Source) = nullptr;
    // The type's operator== (null when it has none); used for structs without fields.
    bool (*Identical)(const void* A, const void* B) = nullptr;
    // Optional text form of its own (soft object paths): members
    //   bool ExportTextItem(FString& Out, uint32 PortFlags) const;
    //   bool ImportTextItem(const TCHAR*& Buffer, uint32 PortFlags, FString* OutError);
    bool (*ExportText)(FString& Out, const void* Value, uint32 PortFlags) = nullptr;
    bool (*ImportText)(const TCHAR*& Buffer, void* Value, uint32 PortFlags, FString* OutError) = nullptr;
    const std::type_info* CppType = nullptr;
};

class UScriptStruct : public UStruct
{
public:
    static UClass* StaticClass();

    EStructFlags StructFlags = STRUCT_NoFlags;
    FStructOps Ops;

    int32 GetStructureSize() const { return GetPropertiesSize(); }
    UScriptStruct* GetSuperStruct() const { return static_cast<UScriptStruct*>(UStruct::GetSuperStruct()); }
    void InitializeStruct(void* Dest) const { Ops.Construct(Dest); }
    void DestroyStruct(void* Dest) const { Ops.Destruct(Dest); }
    void CopyScriptStruct(void* Dest, const void* Source) const { Ops.Copy(Dest, Source); }
    bool CompareScriptStruct(const void* A, const void* B, uint32 PortFlags = PPF_None) const;

    // "(Field=Value,...)" with every field in save order, or the struct's own text form.
    void ExportText(FString& Out, const void* Value, UObject* Parent, uint32 PortFlags) const;
    // Reads the form ExportText writes; returns the end of the text read, null on error.
    const TCHAR* ImportText(const TCHAR* Buffer, void* Value, UObject* Owner, uint32 PortFlags, FString* OutError) const;
};

using FNativeFuncPtr = void (*)(UObject* Context, void* Parms);

// A reflected function: its parameters are its properties (in declaration order, then the
// return value), laid out as the parameter block that ProcessEvent takes.
class UFunction : public UStruct
{
public:
    static UClass* StaticClass();

    EFunctionFlags FunctionFlags = FUNC_None;
    FNativeFuncPtr Func = nullptr;

    bool HasAnyFunctionFlags(EFunctionFlags Flags) const { return (FunctionFlags & Flags) != FUNC_None; }
    // Size of the parameter block (0 without parameters).
    int32 GetParmsSize() const { return GetPropertiesSize(); }
    // Parameters, not counting the return value.
    int32 NumParms() const { return Params.Num(); }
    FProperty* GetParam(int32 Index) const { return Params.IsValidIndex(Index) ? Params[Index] : nullptr; }
    FProperty* GetReturnProperty() const { return ReturnProperty; }
    UClass* GetOwnerClass() const;

    void Invoke(UObject* Object, void* Parms) const { Func(Object, Parms); }

    // Called by the registration once every parameter is added.
    void FinishParams();

private:
    TArray<FProperty*> Params;
    FProperty* ReturnProperty = nullptr;
};

class UEnum : public UField
{
public:
    static UClass* StaticClass();

    enum class ECppForm : uint8
    {
        Regular,
        EnumClass,
    };
    ECppForm CppForm = ECppForm::EnumClass;

    void AddEnumerator(const char* Name, int64 Value, FMetaDataList Meta = {});

    int32 NumEnums() const { return Entries.Num(); }
    // Names are the enumerators' own ("Duke", not "EFamilyRank::Duke").
    FName GetNameByIndex(int32 Index) const;
    FString GetNameStringByIndex(int32 Index) const { return GetNameByIndex(Index).ToString(); }
    int64 GetValueByIndex(int32 Index) const;
    int32 GetIndexByValue(int64 Value) const;
    // Accepts "Duke" and "EFamilyRank::Duke"; INDEX_NONE when unknown.
    int32 GetIndexByNameString(const FString& Name) const;
    int64 GetValueByNameString(const FString& Name) const;
    // Empty for a value without an enumerator.
    FString GetNameStringByValue(int64 Value) const;
    bool IsValidEnumValue(int64 Value) const { return GetIndexByValue(Value) != INDEX_NONE; }
    int64 GetMaxEnumValue() const;
    // The DisplayName metadata, or the name.
    FString GetDisplayNameStringByIndex(int32 Index) const;
    // Metadata of one enumerator; empty when absent.
    FString GetMetaData(const char* Key, int32 Index) const;
    bool HasMetaData(const char* Key, int32 Index) const;

private:
    struct FEntry
    {
        FName Name;
        int64 Value;
        TMap<FName, FString> Meta;
    };
    TArray<FEntry> Entries;
};

using FClassConstructor = void (*)(void* Memory);

class UClass : public UStruct
{
public:
    static UClass* StaticClass();

    EClassFlags ClassFlags = CLASS_None;
    // The config file name of config classes ("Game" for config=Game), inherited.
    FName ClassConfigName;
    // Constructs an object in zeroed memory; null for abstract C++ classes.
    FClassConstructor ClassConstructor = nullptr;

    UClass* GetSuperClass() const { return static_cast<UClass*>(GetSuperStruct()); }
    bool IsChildOf(const UClass* SomeBase) const { return UStruct::IsChildOf(SomeBase); }
    template <typename T> bool IsChildOf() const { return IsChildOf(T::StaticClass()); }
    bool HasAnyClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) != CLASS_None; }
    bool HasAllClassFlags(EClassFlags Flags) const { return (ClassFlags & Flags) == Flags; }
    bool IsNative() const { return HasAnyClassFlags(CLASS_Native); }
    // The nearest native class of the chain (the class itself when native).
    UClass* GetNativeClass() const;
    FString GetConfigName() const { return ClassConfigName.IsNone() ? FString() : ClassConfigName.ToString(); }

    // The class default object, made on first use; its properties are every instance's start.
    UObject* GetDefaultObject(bool bCreateIfNeeded = true) const;
    template <typename T> T* GetDefaultObject() const { return static_cast<T*>(GetDefaultObject()); }

    // Own functions first, then the super classes', then implemented interfaces'.
    UFunction* FindFunctionByName(FName Name, bool bIncludeSuper = true) const;
    // Own functions in declaration order.
    const TArray<UFunction*>& GetOwnFunctions() const { return Functions; }
    void AddFunction(UFunction* Function);

    void AddInterface(UClass* Interface);
    bool ImplementsInterface(const UClass* Interface) const;
    // Interfaces this class itself lists.
    const TArray<UClass*>& GetInterfaces() const { return Interfaces; }

    // A class made at run time from Parent (data-only class assets): it constructs with the
    // native constructor of its chain and starts every instance from its own default object,
    // which is made from the parent's defaults.
    static UClass* CreateDerivedClass(UClass* Parent, UObject* Outer, FName Name, EClassFlags ExtraFlags = CLASS_None);

private:
    friend struct FObjectInternals;
    TArray<UFunction*> Functions;
    TMap<FName, UFunction*> FunctionMap;
    TArray<UClass*> Interfaces;
    mutable UObject* ClassDefaultObject = nullptr;
};

// Loose package of objects: "/Game/Dir/Asset", "/Script/Module", "/Engine/Transient".
class UPackage : public UObject
{
public:
    static UClass* StaticClass();
};

template <typename TInterface> bool UObject::Implements() const
{
    return GetClass()->ImplementsInterface(TInterface::StaticClass());
}

template <typename To, typename From> To* ExactCast(From* Source)
{
    UObject* Object = Source ? TessaronCastDetail::ToObject(Source) : nullptr;
    return Object && Object->GetClass() == To::StaticClass() ? static_cast<To*>(Object) : nullptr;
}

// Walks the properties of a struct, class or function in save order, optionally of one kind:
//   for (TFieldIterator<FProperty> It(Class); It; ++It) { FProperty* P = *It; }
enum class EFieldIteratorFlags
{
    IncludeSuper,
    ExcludeSuper,
};

template <typename T> class TFieldIterator
{
public:
    explicit TFieldIterator(const UStruct* Struct, EFieldIteratorFlags Flags = EFieldIteratorFlags::IncludeSuper)
        : List(Flags == EFieldIteratorFlags::IncludeSuper ? &Struct->GetPropertiesInSaveOrder() : &Struct->GetOwnProperties())
    {
        Skip();
    }
    explicit operator bool() const { return Index < List->Num(); }
    T* operator*() const { return static_cast<T*>((*List)[Index]); }
    T* operator->() const { return **this; }
    TFieldIterator& operator++()
    {
        ++Index;
        Skip();
        return *this;
    }

private:
    const TArray<FProperty*>* List;
    int32 Index = 0;
    void Skip();
};

#include "UObject/Property.h"
