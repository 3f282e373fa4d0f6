/*
 * Makes and destroys objects. StaticConstructObject settles the outer, name and flags, then pushes
 * a record that the UObject constructor reads, since C++ constructors run here without arguments.
 * The constructor registers the object in the global array and hash, after which class defaults
 * are applied and PostInitProperties runs. DestroyObject undoes this, telling the destroyed
 * listeners first.
 */
#include "ObjectInternals.h"

#include "UObject/GarbageCollection.h"

#include <cstring>
#include <new>

namespace
{
// What NewObject prepared for the UObject constructor, innermost construction last.
struct FConstructionRecord
{
    UClass* Class;
    UObject* Outer;
    FName Name;
    EObjectFlags Flags;
    // Null until the UObject constructor has run for this record. That tells a construction just
    // begun from one whose object exists.
    UObject* Object = nullptr;
};

// A stack, because a constructor may call CreateDefaultSubobject, which starts another
// construction before the outer one ends. Each thread has its own.
thread_local std::vector<FConstructionRecord*> GConstructionStack;

struct FDestroyedListeners
{
    TMap<int32, FObjectDestroyedListener> Listeners;
    int32 NextHandle = 1;
    static FDestroyedListeners& Get()
    {
        static FDestroyedListeners* Instance = new FDestroyedListeners;
        return *Instance;
    }
};

UObject* ConstructInMemory(void* Memory, FClassConstructor Constructor, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    // The record lives in this frame and the stack holds only its address, so the pop must come
    // before this function returns.
    FConstructionRecord Record{Class, Outer, Name, Flags};
    GConstructionStack.push_back(&Record);
    Constructor(Memory);
    GConstructionStack.pop_back();
    if (!Record.Object)
    {
        LowLevelFatalError("The constructor of %s did not construct a UObject", *Name.ToString());
    }
    return Record.Object;
}
} // namespace

UObject::UObject()
{
    // A filled Object on the top record means a second UObject is being constructed under the same
    // record, for example as a plain member of another object.
    if (GConstructionStack.empty() || GConstructionStack.back()->Object)
    {
        LowLevelFatalError("Objects are made with NewObject, never constructed directly");
    }
    FConstructionRecord& Record = *GConstructionStack.back();
    Record.Object = this;
    NamePrivate = Record.Name;
    OuterPrivate = Record.Outer;
    ClassPrivate = Record.Class;
    FlagsPrivate = Record.Flags;
    FUObjectArray& Array = FUObjectArray::Get();
    InternalIndex = Array.Add(this);
    // Hashing uses the name and outer, so it comes after both are set. From here on lookups can
    // find the object, although derived constructors have not run yet.
    Array.HashAdd(this);
}

UObject::~UObject() = default;

namespace TessaronObjects
{
void NotifyDestroyed(UObject* Object)
{
    // Copy: a listener may remove itself.
    const TMap<int32, FObjectDestroyedListener> Listeners = FDestroyedListeners::Get().Listeners;
    // Because the loop runs over a copy, a listener removed by an earlier one during this round is
    // still called for this object.
    for (const auto& Entry : Listeners)
    {
        Entry.Value(Object);
    }
}

void DestroyObject(UObject* Object)
{
    // Listeners run while the object is still whole and can be found by name and index.
    NotifyDestroyed(Object);
    FUObjectArray& Array = FUObjectArray::Get();
    Array.HashRemove(Object);
    Array.Remove(Object->GetUniqueID());
    // The class is read before the destructor ends the object's life. The alignment must equal the
    // one used for the allocation, as aligned delete requires, so the class has to outlive its
    // instances.
    const UClass* Class = Object->GetClass();
    const size_t Alignment = static_cast<size_t>(Class ? Class->GetMinAlignment() : alignof(UObject));
    Object->~UObject();
    ::operator delete(static_cast<void*>(Object), std::align_val_t(Alignment));
}

UObject* ConstructIntrinsic(size_t Size, size_t Alignment, FClassConstructor Constructor, UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    void* Memory = ::operator new(Size, std::align_val_t(Alignment));
    // Members that a constructor leaves unset start as zero bytes instead of leftover heap
    // contents.
    std::memset(Memory, 0, Size);
    return ConstructInMemory(Memory, Constructor, Class, Outer, Name, Flags);
}
} // namespace TessaronObjects

UObject* StaticConstructObject(UClass* Class, UObject* Outer, FName Name, EObjectFlags Flags)
{
    if (!Class)
    {
        LowLevelFatalError("StaticConstructObject: no class given");
    }
    // An abstract class may still have its default object, provided it has a constructor to run.
    const bool bDefaultObject = (Flags & RF_ClassDefaultObject) != RF_NoFlags;
    if (Class->HasAnyClassFlags(CLASS_Abstract) && !bDefaultObject)
    {
        LowLevelFatalError("Cannot make an object of the abstract class %s", *Class->GetPathName());
    }
    if (!Class->ClassConstructor)
    {
        LowLevelFatalError("Class %s has no constructor (an abstract C++ class)", *Class->GetPathName());
    }
    // Only packages may stand at the top level; anything else without an outer goes to the
    // transient package.
    if (!Outer && !Class->IsChildOf(UPackage::StaticClass()))
    {
        Outer = GetTransientPackage();
    }
    if (Name.IsNone())
    {
        Name = MakeUniqueObjectName(Outer, Class);
    }
    else
    {
        FString Reason;
        if (!IsValidObjectName(Name.ToString(), Outer == nullptr, &Reason))
        {
            LowLevelFatalError("Cannot make object '%s': %s", *Name.ToString(), *Reason);
        }
        // A live holder of the name is fatal, never replaced. A holder that is pending kill is
        // renamed to a generated TRASH name, which frees the hash key for the new object.
        if (UObject* Existing = FUObjectArray::Get().HashFind(Outer, Name))
        {
            if (!Existing->IsPendingKill())
            {
                LowLevelFatalError("Cannot make object '%s' of class %s: %s already exists", *Name.ToString(), *Class->GetName(),
                                   *Existing->GetFullName());
            }
            // The dying holder keeps its memory until collected but gives up the name.
            Existing->Rename(*MakeUniqueObjectName(Outer, Existing->GetClass(), FName("TRASH")).ToString());
        }
    }
    // Subobjects of templates are templates.
    if (Outer && Outer->IsTemplate())
    {
        Flags |= RF_ArchetypeObject;
    }
    if (Outer && Outer->HasAnyFlags(RF_Transient))
    {
        Flags |= RF_Transient;
    }
    const size_t Size = static_cast<size_t>(Class->GetPropertiesSize());
    const size_t Alignment = static_cast<size_t>(Class->GetMinAlignment());
    UObject* Object = TessaronObjects::ConstructIntrinsic(Size, Alignment, Class->ClassConstructor, Class, Outer, Name, Flags);
    // The default object is itself the source of the defaults, so there is nothing to copy into
    // it.
    if (!bDefaultObject)
    {
        TessaronObjects::InitPropertiesFromDefaults(Object);
    }
    Object->PostInitProperties();
    return Object;
}

UObject* CreateDefaultSubobject(UClass* Class, FName Name)
{
    // The top record must already have its Object, so this works only once the UObject base
    // constructor has run and before the outermost constructor returns.
    if (GConstructionStack.empty() || !GConstructionStack.back()->Object)
    {
        LowLevelFatalError("CreateDefaultSubobject(%s) called outside a constructor", *Name.ToString());
    }
    UObject* Owner = GConstructionStack.back()->Object;
    if (Name.IsNone())
    {
        LowLevelFatalError("CreateDefaultSubobject needs a name (in %s)", *Owner->GetName());
    }
    // The new object becomes the owner's child and takes its public and transient flags. The
    // template flag is added by StaticConstructObject.
    return StaticConstructObject(Class, Owner, Name, RF_DefaultSubObject | (Owner->GetFlags() & (RF_Public | RF_Transient)));
}

int32 AddObjectDestroyedListener(FObjectDestroyedListener Listener)
{
    FDestroyedListeners& State = FDestroyedListeners::Get();
    // Handles count up from 1 and are not handed out again after removal.
    const int32 Handle = State.NextHandle++;
    State.Listeners.Add(Handle, std::move(Listener));
    return Handle;
}

void RemoveObjectDestroyedListener(int32 Handle)
{
    FDestroyedListeners::Get().Listeners.Remove(Handle);
}
