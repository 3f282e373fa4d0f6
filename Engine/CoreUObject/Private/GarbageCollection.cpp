/*
 * A mark-and-sweep collector for UObjects. CollectGarbage takes a snapshot of the live objects,
 * clears their marks, marks the roots and whatever the registered providers supply, and lets
 * FMarker follow references from there; what stays unmarked is destroyed. FMarker is both visitor
 * and collector, so reflected properties and AddReferencedObjects end in the same Visit.
 * GIsCollecting stops re-entry, and FGCDeferralScope postpones collection until the outermost
 * scope closes.
 */
#include "ObjectInternals.h"

#include "UObject/GarbageCollection.h"

#include <algorithm>
#include <unordered_map>

namespace
{
bool GIsCollecting = false;
int32 GDeferralDepth = 0;
bool GCollectionDeferred = false;

TMap<int32, FGCRootRegistry::FProvider>& Providers()
{
    // The map is never deleted, so a provider removed by a static destructor at exit still finds
    // it.
    static TMap<int32, FGCRootRegistry::FProvider>* Map = new TMap<int32, FGCRootRegistry::FProvider>;
    return *Map;
}

class FMarker final : public FReferenceVisitor, public FReferenceCollector
{
public:
    void Visit(UObject*& Reference) override
    {
        if (!Reference)
        {
            return;
        }
        // The reference arrives by address so that it can be cleared here. Pointers to a
        // pending-kill object therefore turn null instead of keeping it alive.
        if (Reference->IsPendingKill())
        {
            Reference = nullptr;
            return;
        }
        Mark(Reference);
    }
    void AddReferencedObject(UObject*& Object) override { Visit(Object); }

    void Mark(UObject* Object)
    {
        // The mark is set before the object is queued, so each object is queued at most once and
        // reference cycles end. The explicit stack also keeps long chains off the call stack.
        if (Object && !FObjectInternals::IsReachable(Object))
        {
            FObjectInternals::SetReachable(Object, true);
            Pending.push_back(Object);
        }
    }

    void Run(const std::unordered_map<const UObject*, std::vector<UObject*>>& DefaultSubobjects)
    {
        while (!Pending.empty())
        {
            UObject* Object = Pending.back();
            Pending.pop_back();
            // An outer lives as long as its inners, pending kill or not.
            Mark(Object->GetOuter());
            Mark(Object->GetClass());
            // An outer keeps its default subobjects alive even if no property points at them.
            // Other inners need a reference of their own.
            if (const auto It = DefaultSubobjects.find(Object); It != DefaultSubobjects.end())
            {
                for (UObject* Subobject : It->second)
                {
                    if (!Subobject->IsPendingKill())
                    {
                        Mark(Subobject);
                    }
                }
            }
            if (const UClass* Class = Object->GetClass())
            {
                for (const FProperty* Property : Class->GetReferenceProperties())
                {
                    for (int32 i = 0; i < Property->ArrayDim; ++i)
                    {
                        Property->VisitReferences(Property->ContainerPtrToValuePtr(Object, i), *this);
                    }
                }
            }
            Object->AddReferencedObjects(*this);
        }
    }

private:
    std::vector<UObject*> Pending;
};

bool IsRoot(const UObject* Object)
{
    // Fields, which include classes, and packages count as roots by type. The caller tests for
    // pending kill first, so a class marked that way can still be collected.
    return Object->IsRooted() || Object->HasAnyFlags(RF_Standalone | RF_ClassDefaultObject) || Object->IsA(UField::StaticClass()) ||
           Object->IsA(UPackage::StaticClass());
}
} // namespace

bool IsGarbageCollecting()
{
    return GIsCollecting;
}

FGCDeferralScope::FGCDeferralScope()
{
    ++GDeferralDepth;
}

FGCDeferralScope::~FGCDeferralScope()
{
    // With two nested scopes the depth goes from 2 to 1 and nothing happens, then to 0 and one
    // collection runs, however many were asked for.
    if (--GDeferralDepth == 0 && GCollectionDeferred)
    {
        GCollectionDeferred = false;
        CollectGarbage();
    }
}

void CollectGarbage()
{
    // A request made during a collection is dropped, not remembered, because this test comes
    // before the deferral test.
    if (GIsCollecting)
    {
        return;
    }
    if (GDeferralDepth > 0)
    {
        GCollectionDeferred = true;
        return;
    }
    GIsCollecting = true;
    // Comes before the snapshot, so objects that this step adds to the array are included in it.
    TessaronObjects::FlushPendingRegistrations();
    FUObjectArray& Array = FUObjectArray::Get();
    std::vector<UObject*> Objects;
    Objects.reserve(static_cast<size_t>(Array.NumLive()));
    for (int32 i = 0; i < Array.NumLivePositions(); ++i)
    {
        if (UObject* Object = Array.GetLiveAt(i))
        {
            FObjectInternals::SetReachable(Object, false);
            Objects.push_back(Object);
        }
    }
    std::unordered_map<const UObject*, std::vector<UObject*>> DefaultSubobjects;
    for (UObject* Object : Objects)
    {
        if (Object->IsDefaultSubobject() && Object->GetOuter())
        {
            DefaultSubobjects[Object->GetOuter()].push_back(Object);
        }
    }

    FMarker Marker;
    for (UObject* Object : Objects)
    {
        if (!Object->IsPendingKill() && IsRoot(Object))
        {
            Marker.Mark(Object);
        }
    }
    // A copy, so a provider that adds or removes providers while it runs does not disturb this
    // loop.
    const TMap<int32, FGCRootRegistry::FProvider> RootProviders = Providers();
    for (const auto& Entry : RootProviders)
    {
        TArray<UObject*> Roots;
        Entry.Value(Roots);
        for (UObject* Root : Roots)
        {
            if (IsValid(Root))
            {
                Marker.Mark(Root);
            }
        }
    }
    Marker.Run(DefaultSubobjects);

    std::vector<UObject*> Unreachable;
    for (UObject* Object : Objects)
    {
        if (!FObjectInternals::IsReachable(Object))
        {
            Unreachable.push_back(Object);
        }
    }
    // An object reads its class until its memory is given back, so classes and structs that go
    // in this collection go after every other object.
    std::stable_partition(Unreachable.begin(), Unreachable.end(),
                          [](const UObject* Object) { return !Object->IsA(UStruct::StaticClass()); });
    // Each stage finishes for all doomed objects before the next begins. No memory is given back
    // until the last loop, so BeginDestroy and FinishDestroy can still read other objects of the
    // same batch.
    for (UObject* Object : Unreachable)
    {
        Object->SetFlags(RF_BeginDestroyed);
        Object->BeginDestroy();
    }
    for (UObject* Object : Unreachable)
    {
        Object->SetFlags(RF_FinishDestroyed);
        Object->FinishDestroy();
    }
    for (UObject* Object : Unreachable)
    {
        TessaronObjects::DestroyObject(Object);
    }
    Array.Compact();
    if (!Unreachable.empty())
    {
        UE_LOG(LogUObject, Verbose, "Garbage collection destroyed %d objects", static_cast<int32>(Unreachable.size()));
    }
    GIsCollecting = false;
}

namespace FGCRootRegistry
{
int32 AddProvider(FProvider Provider)
{
    // Handles start at 1 and count up, so 0 is not handed out and a removed handle is not given to
    // the next provider.
    static int32 NextHandle = 1;
    const int32 Handle = NextHandle++;
    Providers().Add(Handle, std::move(Provider));
    return Handle;
}

void RemoveProvider(int32 Handle)
{
    Providers().Remove(Handle);
}
} // namespace FGCRootRegistry
