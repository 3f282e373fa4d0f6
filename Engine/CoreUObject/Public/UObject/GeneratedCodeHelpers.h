/*
 * Turns static descriptions of C++ classes, structs and enums into reflected type objects when
 * they are first asked for. A registrant holds the constant facts about one type; its Get returns
 * the finished object from Ready, or else hands those facts to a Construct function together with
 * the Ready and Shell variables. The getter templates give the different kinds of type one
 * signature, the one FAutoRegister takes. The remaining functions add functions and interfaces to
 * a class and cast objects to interfaces for calls.
 */
#pragma once

// What the generated X.gen.cpp files call. Registration is lazy and order-independent: a
// type's StaticClass()/StaticStruct()/StaticEnum() builds it on first call, and every type
// is listed for lookups by name at load time (FAutoRegister).

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "UObject/PropertyFor.h"

#include <atomic>
#include <typeinfo>

namespace TessaronReflection
{
// Carries what ConstructClass needs to know about one C++ class. SuperGetter is a function, not a
// pointer to a class, so the super class need not exist when the description is made.
struct FClassDesc
{
    const char* Module;
    const char* Name;
    UClass* (*SuperGetter)();
    void (*Build)(UClass* Class);
    FClassConstructor Constructor;
    EClassFlags Flags;
    int32 Size;
    int32 Alignment;
    // The type of a pointer to the class, typeid(T*), not of the class itself.
    const std::type_info* PointerType;
};

struct FStructDesc
{
    const char* Module;
    const char* Name;
    UScriptStruct* (*SuperGetter)();
    void (*Build)(UScriptStruct* Struct);
    EStructFlags Flags;
    // Also a function, so the operations table is made only when it is called.
    FStructOps (*OpsGetter)();
    int32 Size;
    int32 Alignment;
};

// Build the shell first (so recursive lookups during Build see it), then fill it.
UClass* ConstructClass(const FClassDesc& Desc, std::atomic<UClass*>& Ready, UClass*& Shell);
UScriptStruct* ConstructStruct(const FStructDesc& Desc, std::atomic<UScriptStruct*>& Ready, UScriptStruct*& Shell);
UEnum* ConstructEnum(const char* Module, const char* Name, UEnum::ECppForm Form, void (*Build)(UEnum*), std::atomic<UEnum*>& Ready, UEnum*& Shell);

template <typename T> UClass* StaticClassOf()
{
    return T::StaticClass();
}
template <typename T> UScriptStruct* StaticStructOf()
{
    return T::StaticStruct();
}

// One registrant stands for one class. T must name its base as T::Super and be complete where Get
// is instantiated, since its size and alignment are taken there.
template <typename T> class TClassRegistrant
{
public:
    // Being constexpr, it lets a registrant with constant arguments be initialized before dynamic
    // initialization runs, so Get can work from other static initializers. The strings are kept as
    // pointers and must outlive the registrant.
    constexpr TClassRegistrant(const char* InModule, const char* InName, void (*InBuild)(UClass*), FClassConstructor InConstructor, EClassFlags InFlags)
        : Module(InModule), Name(InName), Build(InBuild), Constructor(InConstructor), Flags(InFlags)
    {
    }
    UClass* Get()
    {
        // The acquire load pairs with a release store of Ready, so a thread that sees the pointer
        // also sees what was written to the class before it was published.
        if (UClass* Class = Ready.load(std::memory_order_acquire))
        {
            return Class;
        }
        // Desc is a local, so a reference to it is valid only during the ConstructClass call.
        const FClassDesc Desc{Module, Name, &StaticClassOf<typename T::Super>, Build, Constructor, Flags, static_cast<int32>(sizeof(T)),
                              static_cast<int32>(alignof(T)), &typeid(T*)};
        return ConstructClass(Desc, Ready, Shell);
    }

private:
    const char* Module;
    const char* Name;
    void (*Build)(UClass*);
    FClassConstructor Constructor;
    EClassFlags Flags;
    std::atomic<UClass*> Ready{nullptr};
    // Get never tests this: a nested call made while Ready is still null goes to ConstructClass
    // again, with the same Shell.
    UClass* Shell = nullptr;
};

// Fills the table from TValueOps and picks the text functions at compile time. A struct with
// neither text form leaves ExportText and ImportText null.
template <typename T> FStructOps MakeStructOps()
{
    FStructOps Ops;
    Ops.Construct = TValueOps<T>::Ops.Construct;
    Ops.Destruct = TValueOps<T>::Ops.Destruct;
    Ops.Copy = TValueOps<T>::Ops.Copy;
    Ops.Identical = TValueOps<T>::Ops.Equal;
    Ops.CppType = &typeid(T);
    // The struct's own member wins over TStructTextForm. The test uses a const value, so a
    // non-const ExportTextItem is passed over without an error.
    if constexpr (requires(const T& Value, FString& Out, uint32 Flags) { Value.ExportTextItem(Out, Flags); })
    {
        Ops.ExportText = [](FString& Out, const void* Value, uint32 PortFlags) { return static_cast<const T*>(Value)->ExportTextItem(Out, PortFlags); };
    }
    else if constexpr (requires(const T& Value, FString& Out, uint32 Flags) { TStructTextForm<T>::Export(Value, Out, Flags); })
    {
        Ops.ExportText = [](FString& Out, const void* Value, uint32 PortFlags) { return TStructTextForm<T>::Export(*static_cast<const T*>(Value), Out, PortFlags); };
    }
    // Import is chosen apart from export, so a type may have just one of the two, or take them
    // from different places.
    if constexpr (requires(T& Value, const TCHAR*& Buffer, uint32 Flags, FString* Error) { Value.ImportTextItem(Buffer, Flags, Error); })
    {
        Ops.ImportText = [](const TCHAR*& Buffer, void* Value, uint32 PortFlags, FString* OutError) {
            return static_cast<T*>(Value)->ImportTextItem(Buffer, PortFlags, OutError);
        };
    }
    else if constexpr (requires(T& Value, const TCHAR*& Buffer, uint32 Flags, FString* Error) { TStructTextForm<T>::Import(Value, Buffer, Flags, Error); })
    {
        Ops.ImportText = [](const TCHAR*& Buffer, void* Value, uint32 PortFlags, FString* OutError) {
            return TStructTextForm<T>::Import(*static_cast<T*>(Value), Buffer, PortFlags, OutError);
        };
    }
    return Ops;
}

template <typename T> class TStructRegistrant
{
public:
    // The super getter is passed in here, whereas the class registrant derives it from T::Super.
    constexpr TStructRegistrant(const char* InModule, const char* InName, void (*InBuild)(UScriptStruct*), UScriptStruct* (*InSuper)(), EStructFlags InFlags)
        : Module(InModule), Name(InName), Build(InBuild), Super(InSuper), Flags(InFlags)
    {
    }
    UScriptStruct* Get()
    {
        if (UScriptStruct* Struct = Ready.load(std::memory_order_acquire))
        {
            return Struct;
        }
        const FStructDesc Desc{Module, Name, Super, Build, Flags, &MakeStructOps<T>, static_cast<int32>(sizeof(T)), static_cast<int32>(alignof(T))};
        return ConstructStruct(Desc, Ready, Shell);
    }

private:
    const char* Module;
    const char* Name;
    void (*Build)(UScriptStruct*);
    UScriptStruct* (*Super)();
    EStructFlags Flags;
    std::atomic<UScriptStruct*> Ready{nullptr};
    UScriptStruct* Shell = nullptr;
};

// Needs no template parameter, as no size, alignment or value operations of the enum are passed
// on.
class FEnumRegistrant
{
public:
    constexpr FEnumRegistrant(const char* InModule, const char* InName, UEnum::ECppForm InForm, void (*InBuild)(UEnum*))
        : Module(InModule), Name(InName), Form(InForm), Build(InBuild)
    {
    }
    UEnum* Get()
    {
        if (UEnum* Enum = Ready.load(std::memory_order_acquire))
        {
            return Enum;
        }
        return ConstructEnum(Module, Name, Form, Build, Ready, Shell);
    }

private:
    const char* Module;
    const char* Name;
    UEnum::ECppForm Form;
    void (*Build)(UEnum*);
    std::atomic<UEnum*> Ready{nullptr};
    UEnum* Shell = nullptr;
};

// Lists a type for lookups by name and path; the type itself is built when first needed.
class FAutoRegister
{
public:
    explicit FAutoRegister(UField* (*Getter)());
};

// A function returning UClass* does not convert to a pointer to one returning UField*, so these
// wrappers convert the result instead.
template <typename T> UField* ClassGetter()
{
    return T::StaticClass();
}
template <typename T> UField* StructGetter()
{
    return T::StaticStruct();
}
template <typename E> UField* EnumGetter()
{
    return StaticEnum<E>();
}

UFunction* AddFunction(UClass* Owner, const char* Name, FNativeFuncPtr Thunk, EFunctionFlags Flags, size_t ParmsSize, size_t ParmsAlign,
                       FMetaDataList Meta);
void FinishFunction(UFunction* Function);
void AddInterface(UClass* Owner, UClass* Interface);

// The I-class view of an object for calls of interface functions; fatal when it lacks it.
UObject* FailInterfaceCast(UObject* Object, const char* FunctionName, const char* InterfaceName);
// The dynamic_cast can cross from UObject to an interface that is a separate base of the object's
// class. A null Object also gives a null Result and takes the failure path.
template <typename I> I* CastInterfaceChecked(UObject* Object, const char* FunctionName)
{
    I* Result = dynamic_cast<I*>(Object);
    if (!Result)
    {
        FailInterfaceCast(Object, FunctionName, typeid(I).name());
    }
    return Result;
}
} // namespace TessaronReflection
