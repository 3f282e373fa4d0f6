#include "ObjectInternals.h"

#include "UObject/WeakObjectPtr.h"

namespace
{
// Found once: the array lives as long as the process, and weak pointers are read in every loop
// over the game's objects.
const FUObjectArray& ObjectArray()
{
    static const FUObjectArray& Array = FUObjectArray::Get();
    return Array;
}
} // namespace

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    if (Object)
    {
        ObjectIndex = Object->GetUniqueID();
        ObjectSerialNumber = ObjectArray().GetSerialNumber(ObjectIndex);
    }
    else
    {
        Reset();
    }
    return *this;
}

UObject* FWeakObjectPtr::Get(bool bEvenIfPendingKill) const
{
    if (ObjectIndex == INDEX_NONE)
    {
        return nullptr;
    }
    const FUObjectArray& Array = ObjectArray();
    UObject* Object = Array.GetObject(ObjectIndex);
    if (!Object || Array.GetSerialNumber(ObjectIndex) != ObjectSerialNumber || (!bEvenIfPendingKill && Object->IsPendingKill()))
    {
        return nullptr;
    }
    return Object;
}
