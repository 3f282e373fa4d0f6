#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectBase.h"

#include <functional>

// Mark and sweep. The roots are rooted objects (AddToRoot), RF_Standalone objects, class
// default objects, reflected types and packages, and whatever the registered root providers
// report (the world, the game instance). From them the collector follows reflected strong
// references only: object and class properties, also inside structs, arrays, maps and sets,
// plus each object's outer, its default subobjects and what AddReferencedObjects adds. Weak,
// soft and delegate references do not keep objects alive.
//
// While marking, every reflected reference to a pending-kill object is set to null (a map
// pair or set element whose key held one is removed). Unreachable and pending-kill objects
// then get BeginDestroy, FinishDestroy and their destructor, in index order (classes and
// structs after the other objects, which read them while going); weak pointers to them read
// null from then on.
//
// Call it on the game thread between operations, never while a function of an object that
// may be collected is still running. Inside an FGCDeferralScope the collection is put off.
void CollectGarbage();
bool IsGarbageCollecting();

// While one of these lives (a world's frame), CollectGarbage only notes the request: objects
// whose functions are still on the stack, and lists the frame walks, stay valid. When the
// outermost scope ends, a noted request is run.
class FGCDeferralScope
{
public:
    FGCDeferralScope();
    ~FGCDeferralScope();
    FGCDeferralScope(const FGCDeferralScope&) = delete;
    FGCDeferralScope& operator=(const FGCDeferralScope&) = delete;
};

// Lets native holders keep objects alive: reached objects call AddReferencedObjects.
class FReferenceCollector
{
public:
    virtual ~FReferenceCollector() = default;
    // Keeps Object alive; a pending-kill object is set to null instead.
    virtual void AddReferencedObject(UObject*& Object) = 0;
    template <typename T> void AddReferencedObject(T*& Object)
    {
        UObject* Raw = Object;
        AddReferencedObject(Raw);
        if (!Raw)
        {
            Object = nullptr;
        }
    }
    template <typename T> void AddReferencedObjects(TArray<T*>& Objects)
    {
        for (T*& Object : Objects)
        {
            AddReferencedObject(Object);
        }
    }
};

// Extra roots other modules register, asked at every collection.
namespace FGCRootRegistry
{
using FProvider = std::function<void(TArray<UObject*>& OutRoots)>;
int32 AddProvider(FProvider Provider);
void RemoveProvider(int32 Handle);
} // namespace FGCRootRegistry
