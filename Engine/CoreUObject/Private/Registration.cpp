/*
 * Builds the runtime objects that describe C++ types and keeps the tables that find them again.
 * Eight intrinsic classes come first, bootstrapped together on the first StaticClass call, because
 * each needs a class object that does not exist yet. Other types queue a getter through
 * FAutoRegister; FlushPendingRegistrations runs those getters later, and the Construct functions
 * make, fill and publish each type. One recursive mutex covers queueing and construction, and a
 * single process-wide FRegistry holds the tables.
 */
#include "ObjectInternals.h"

#include "UObject/GeneratedCodeHelpers.h"

#include <mutex>
#include <typeindex>

namespace
{
// Recursive because builds nest: ConstructClass holds the lock while the super getter and Build
// run, and those may construct further types on the same thread. A plain mutex would deadlock
// there.
std::recursive_mutex& RegistrationMutex()
{
    static std::recursive_mutex* Mutex = new std::recursive_mutex;
    return *Mutex;
}

struct FRegistry
{
    std::vector<UField* (*)()> Pending;
    // Keyed by the type_index of T*, not of T. typeid accepts a pointer to an incomplete type, and
    // a lookup with typeid(T) would miss.
    std::unordered_map<std::type_index, UClass*> ClassesByCppType;
    TMap<FName, TArray<UField*>> FieldsByShortName;
    int32 Generation = 0;

    // Created on first use, so static initialisers in other files can reach it in any order. Never
    // destroyed, so ~UField can still use the tables however late in shutdown it runs.
    static FRegistry& Get()
    {
        static FRegistry* Registry = new FRegistry;
        return *Registry;
    }
};

template <typename T> void ConstructIntrinsicType(void* Memory)
{
    new (Memory) T();
}

// The values index both Classes and Descs, so the two orders must match. Each super also precedes
// its subclasses, so its own link, flags and size are set by the time a subclass is linked to it.
enum EIntrinsic
{
    IObject,
    IField,
    IStruct,
    IScriptStruct,
    IClass,
    IFunction,
    IEnum,
    IPackage,
    ICount
};

struct FIntrinsicDesc
{
    const char* Name;
    int32 Size;
    int32 Alignment;
    FClassConstructor Constructor;
    int Super;
    EClassFlags Flags;
    const std::type_info* PointerType;
};

template <typename T> FIntrinsicDesc Intrinsic(const char* Name, int Super, EClassFlags Flags = CLASS_None)
{
    return FIntrinsicDesc{Name, static_cast<int32>(sizeof(T)), static_cast<int32>(alignof(T)), &ConstructIntrinsicType<T>, Super, Flags, &typeid(T*)};
}

// The classes that describe classes cannot be built by the normal path: they are made all at
// once, then given their own class.
UClass* const* BootstrapIntrinsics()
{
    static UClass* Classes[ICount];
    const FIntrinsicDesc Descs[ICount] = {
        Intrinsic<UObject>("Object", -1),          Intrinsic<UField>("Field", IObject, CLASS_Abstract),
        Intrinsic<UStruct>("Struct", IField),      Intrinsic<UScriptStruct>("ScriptStruct", IStruct),
        Intrinsic<UClass>("Class", IStruct),       Intrinsic<UFunction>("Function", IStruct),
        Intrinsic<UEnum>("Enum", IField),          Intrinsic<UPackage>("Package", IObject),
    };
    const EObjectFlags Flags = RF_Public | RF_Standalone | RF_MarkAsNative;
    UObject* Package = TessaronObjects::ConstructIntrinsic(sizeof(UPackage), alignof(UPackage), &ConstructIntrinsicType<UPackage>, nullptr, nullptr,
                                                           FName("/Script/CoreUObject"), Flags);
    for (int i = 0; i < ICount; ++i)
    {
        // The class is null for now, since UClass's own class object is itself made in this loop.
        // Nothing in the bootstrap may call StaticClass, which would re-enter the static in
        // GetIntrinsic while it is still being initialised.
        Classes[i] = static_cast<UClass*>(TessaronObjects::ConstructIntrinsic(sizeof(UClass), alignof(UClass), &ConstructIntrinsicType<UClass>, nullptr,
                                                                              Package, FName(Descs[i].Name), Flags));
    }
    FRegistry& Registry = FRegistry::Get();
    for (int i = 0; i < ICount; ++i)
    {
        UClass* Class = Classes[i];
        FObjectInternals::SetClass(Class, Classes[IClass]);
        Class->SetSuperStruct(Descs[i].Super >= 0 ? Classes[Descs[i].Super] : nullptr);
        Class->ClassFlags = CLASS_Native | CLASS_Intrinsic | Descs[i].Flags;
        Class->ClassConstructor = Descs[i].Constructor;
        Class->SetPropertiesSize(Descs[i].Size, Descs[i].Alignment);
        Registry.ClassesByCppType[std::type_index(*Descs[i].PointerType)] = Class;
        Registry.FieldsByShortName.FindOrAdd(Class->GetFName()).Add(Class);
    }
    FObjectInternals::SetClass(Package, Classes[IPackage]);
    return Classes;
}

UClass* GetIntrinsic(EIntrinsic Which)
{
    static UClass* const* Classes = BootstrapIntrinsics();
    return Classes[Which];
}
} // namespace

UClass* UObject::StaticClass()
{
    return GetIntrinsic(IObject);
}
UClass* UField::StaticClass()
{
    return GetIntrinsic(IField);
}
UClass* UStruct::StaticClass()
{
    return GetIntrinsic(IStruct);
}
UClass* UScriptStruct::StaticClass()
{
    return GetIntrinsic(IScriptStruct);
}
UClass* UClass::StaticClass()
{
    return GetIntrinsic(IClass);
}
UClass* UFunction::StaticClass()
{
    return GetIntrinsic(IFunction);
}
UClass* UEnum::StaticClass()
{
    return GetIntrinsic(IEnum);
}
UClass* UPackage::StaticClass()
{
    return GetIntrinsic(IPackage);
}

UField::~UField()
{
    TessaronObjects::UnregisterFieldName(this);
}

namespace TessaronObjects
{
int32& RegistrationGeneration()
{
    return FRegistry::Get().Generation;
}

void FlushPendingRegistrations()
{
    FRegistry& Registry = FRegistry::Get();
    if (Registry.Pending.empty())
    {
        return;
    }
    std::lock_guard Lock(RegistrationMutex());
    while (!Registry.Pending.empty())
    {
        std::vector<UField* (*)()> Batch;
        // Swapping the queue out keeps the loop valid if a getter queues more, and the outer loop
        // then picks those up. A getter that calls back into this function does not see the
        // current batch again.
        Batch.swap(Registry.Pending);
        for (UField* (*Getter)() : Batch)
        {
            Getter();
        }
    }
}

void RegisterCppType(const std::type_info& PointerType, UClass* Class)
{
    FRegistry::Get().ClassesByCppType[std::type_index(PointerType)] = Class;
}

UClass* FindClassForCppType(const std::type_info& PointerType)
{
    // A class enters the map only when it is built, so waiting getters must run before a miss
    // means anything.
    FlushPendingRegistrations();
    const auto& Map = FRegistry::Get().ClassesByCppType;
    const auto It = Map.find(std::type_index(PointerType));
    return It == Map.end() ? nullptr : It->second;
}

void RegisterFieldName(UField* Field)
{
    FRegistry::Get().FieldsByShortName.FindOrAdd(Field->GetFName()).AddUnique(Field);
}

void UnregisterFieldName(UField* Field)
{
    if (TArray<UField*>* Fields = FRegistry::Get().FieldsByShortName.Find(Field->GetFName()))
    {
        Fields->Remove(Field);
    }
}

// Returns the first match in registration order; FieldClass picks between a class and an enum that
// share a name. Does not flush, so a type whose getter has not run is not found.
UField* FindFieldByShortName(const UClass* FieldClass, FName ShortName)
{
    const TArray<UField*>* Fields = FRegistry::Get().FieldsByShortName.Find(ShortName);
    if (!Fields)
    {
        return nullptr;
    }
    for (UField* Field : *Fields)
    {
        if (Field->IsA(FieldClass) && !Field->IsPendingKill())
        {
            return Field;
        }
    }
    return nullptr;
}

UPackage* FindOrCreateScriptPackage(const char* Module)
{
    const FString Name = FString("/Script/") + Module;
    if (UObject* Existing = FUObjectArray::Get().HashFind(nullptr, FName(*Name)))
    {
        return static_cast<UPackage*>(Existing);
    }
    return static_cast<UPackage*>(ConstructIntrinsic(sizeof(UPackage), alignof(UPackage), &ConstructIntrinsicType<UPackage>, UPackage::StaticClass(), nullptr,
                                                     FName(*Name), RF_Public | RF_Standalone | RF_MarkAsNative));
}
} // namespace TessaronObjects

namespace TessaronReflection
{
namespace
{
// Callers evaluate FieldClass first, so the intrinsic classes exist before the package is looked
// up. Names must be unique within a module whatever the kind: a struct and an enum both called Foo
// are fatal in one module, but land in different packages in two.
template <typename T> T* MakeField(UClass* FieldClass, const char* Module, const char* Name)
{
    UPackage* Package = TessaronObjects::FindOrCreateScriptPackage(Module);
    if (UObject* Existing = FUObjectArray::Get().HashFind(Package, FName(Name)))
    {
        LowLevelFatalError("Two reflected types are named %s", *Existing->GetPathName());
    }
    return static_cast<T*>(TessaronObjects::ConstructIntrinsic(sizeof(T), alignof(T), &ConstructIntrinsicType<T>, FieldClass, Package, FName(Name),
                                                               RF_Public | RF_Standalone | RF_MarkAsNative));
}
} // namespace

// Returns the finished class if Ready is set, else the unfinished Shell, else builds. The lock is
// held for the whole build, so Shell without Ready is seen only by the building thread, when Build
// leads back to this class, say through a property of its own type. It then gets the shell instead
// of recursing forever. Desc.SuperGetter must not return null.
UClass* ConstructClass(const FClassDesc& Desc, std::atomic<UClass*>& Ready, UClass*& Shell)
{
    std::lock_guard Lock(RegistrationMutex());
    if (UClass* Built = Ready.load())
    {
        return Built;
    }
    if (Shell)
    {
        return Shell;
    }
    UClass* Super = Desc.SuperGetter();
    UClass* Class = MakeField<UClass>(UClass::StaticClass(), Desc.Module, Desc.Name);
    Class->SetSuperStruct(Super);
    // Own flags plus the inheritable ones of the super. With made-up values, own flags 1, super
    // flags 6 and a mask of 4 give 1 | 4 = 5.
    Class->ClassFlags = Desc.Flags | (Super->ClassFlags & CLASS_Inherit);
    Class->ClassConfigName = Super->ClassConfigName;
    Class->ClassConstructor = Desc.Constructor;
    Class->SetPropertiesSize(Desc.Size, Desc.Alignment);
    // The flags and config name that a subclass copies are set before this point, so even a shell
    // can serve as a super.
    Shell = Class;
    Desc.Build(Class);
    TessaronObjects::RegisterCppType(*Desc.PointerType, Class);
    TessaronObjects::RegisterFieldName(Class);
    // Stored last, so whoever reads a non-null Ready sees a class that is fully built and
    // registered.
    Ready.store(Class);
    return Class;
}

// Takes the same steps as ConstructClass, but the super is optional and no C++ type is registered,
// so FindClassForCppType does not know structs.
UScriptStruct* ConstructStruct(const FStructDesc& Desc, std::atomic<UScriptStruct*>& Ready, UScriptStruct*& Shell)
{
    std::lock_guard Lock(RegistrationMutex());
    if (UScriptStruct* Built = Ready.load())
    {
        return Built;
    }
    if (Shell)
    {
        return Shell;
    }
    UScriptStruct* Super = Desc.SuperGetter ? Desc.SuperGetter() : nullptr;
    UScriptStruct* Struct = MakeField<UScriptStruct>(UScriptStruct::StaticClass(), Desc.Module, Desc.Name);
    Struct->SetSuperStruct(Super);
    Struct->StructFlags = Desc.Flags | STRUCT_Native;
    Struct->Ops = Desc.OpsGetter();
    Struct->SetPropertiesSize(Desc.Size, Desc.Alignment);
    Shell = Struct;
    Desc.Build(Struct);
    TessaronObjects::RegisterFieldName(Struct);
    Ready.store(Struct);
    return Struct;
}

UEnum* ConstructEnum(const char* Module, const char* Name, UEnum::ECppForm Form, void (*Build)(UEnum*), std::atomic<UEnum*>& Ready, UEnum*& Shell)
{
    std::lock_guard Lock(RegistrationMutex());
    if (UEnum* Built = Ready.load())
    {
        return Built;
    }
    if (Shell)
    {
        return Shell;
    }
    UEnum* Enum = MakeField<UEnum>(UEnum::StaticClass(), Module, Name);
    Enum->CppForm = Form;
    Shell = Enum;
    Build(Enum);
    TessaronObjects::RegisterFieldName(Enum);
    Ready.store(Enum);
    return Enum;
}

// Only queues the getter. Static initialisation has no fixed order across files, so running the
// getter from here could reach statics that are not ready.
FAutoRegister::FAutoRegister(UField* (*Getter)())
{
    std::lock_guard Lock(RegistrationMutex());
    FRegistry::Get().Pending.push_back(Getter);
}

// The caller supplies the size and alignment of the parameter block. FinishFunction has to follow
// once the parameters have been added.
UFunction* AddFunction(UClass* Owner, const char* Name, FNativeFuncPtr Thunk, EFunctionFlags Flags, size_t ParmsSize, size_t ParmsAlign, FMetaDataList Meta)
{
    UFunction* Function = static_cast<UFunction*>(TessaronObjects::ConstructIntrinsic(sizeof(UFunction), alignof(UFunction), &ConstructIntrinsicType<UFunction>,
                                                                                       UFunction::StaticClass(), Owner, FName(Name),
                                                                                       RF_Public | RF_Standalone | RF_MarkAsNative));
    Function->FunctionFlags = Flags;
    Function->Func = Thunk;
    Function->SetPropertiesSize(static_cast<int32>(ParmsSize), static_cast<int32>(ParmsAlign));
    for (const auto& [Key, Value] : Meta)
    {
        Function->SetMetaData(Key, Value);
    }
    Owner->AddFunction(Function);
    return Function;
}

void FinishFunction(UFunction* Function)
{
    Function->FinishParams();
}

void AddInterface(UClass* Owner, UClass* Interface)
{
    if (!Interface->HasAnyClassFlags(CLASS_Interface))
    {
        LowLevelFatalError("%s lists %s as an interface, which is not a UINTERFACE", *Owner->GetName(), *Interface->GetName());
    }
    Owner->AddInterface(Interface);
}

// Has no return statement because the fatal error does not come back.
UObject* FailInterfaceCast(UObject* Object, const char* FunctionName, const char* InterfaceName)
{
    LowLevelFatalError("%s: %s does not implement the interface %s natively", FunctionName, Object ? *Object->GetFullName() : "null object", InterfaceName);
}

// Signatures from all modules share one package. "FOnHit" becomes "OnHit__DelegateSignature", and
// a second delegate of that name gets a unique name rather than the fatal error MakeField would
// raise. The lock keeps the name free between the check and the construction.
FDelegateSignature::FDelegateSignature(const char* InName, bool bInMulticast, size_t InParmsSize, size_t InParmsAlign, FBuilder InBuilder)
{
    std::lock_guard Lock(RegistrationMutex());
    UPackage* Package = TessaronObjects::FindOrCreateScriptPackage("CoreUObject");
    FString Base = InName;
    if (Base.Len() > 1 && Base[0] == 'F')
    {
        Base = Base.Mid(1);
    }
    FName Name(*(Base + "__DelegateSignature"));
    if (FUObjectArray::Get().HashFind(Package, Name))
    {
        Name = MakeUniqueObjectName(Package, UFunction::StaticClass(), Name);
    }
    Function = static_cast<UFunction*>(TessaronObjects::ConstructIntrinsic(sizeof(UFunction), alignof(UFunction), &ConstructIntrinsicType<UFunction>,
                                                                           UFunction::StaticClass(), Package, Name,
                                                                           RF_Public | RF_Standalone | RF_MarkAsNative));
    Function->FunctionFlags = FUNC_Delegate | (bInMulticast ? FUNC_MulticastDelegate : FUNC_None);
    Function->SetPropertiesSize(static_cast<int32>(InParmsSize), static_cast<int32>(InParmsAlign));
    InBuilder(Function);
    Function->FinishParams();
}
} // namespace TessaronReflection
