#include "ObjectInternals.h"

#include "UObject/WeakObjectPtr.h"

FWeakObjectPtr& FWeakObjectPtr::operator=(const UObject* Object)
{
    if (Object)
    {
        ObjectIndex = Object->GetUniqueID();
        ObjectSerialNumber = FUObjectArray::Get().GetSerialNumber(ObjectIndex);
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
    const FUObjectArray& Array = FUObjectArray::Get();
    UObject* Object = Array.GetObject(ObjectIndex);
    if (!Object || Array.GetSerialNumber(ObjectIndex) != ObjectSerialNumber || (!bEvenIfPendingKill && Object->IsPendingKill()))
    {
        return nullptr;
    }
    return Object;
}
