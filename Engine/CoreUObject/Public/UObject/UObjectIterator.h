#pragma once

#include "CoreMinimal.h"
#include "UObject/Class.h"

namespace TessaronObjectIteration
{
// Live objects in creation order (positions, not object indices).
int32 Num();
UObject* At(int32 Position);
} // namespace TessaronObjectIteration

// Every live object of class T (and subclasses) in creation order, except pending-kill ones
// and, by default, class default objects and their subobjects. Objects made during the walk
// are visited too.
template <typename T> class TObjectIterator
{
public:
    explicit TObjectIterator(EObjectFlags ExclusionFlags = RF_ClassDefaultObject | RF_ArchetypeObject) : Exclusion(ExclusionFlags) { Advance(); }

    explicit operator bool() const { return Current != nullptr; }
    T* operator*() const { return Current; }
    T* operator->() const { return Current; }
    TObjectIterator& operator++()
    {
        Advance();
        return *this;
    }

private:
    EObjectFlags Exclusion;
    int32 Position = -1;
    T* Current = nullptr;

    void Advance()
    {
        Current = nullptr;
        const UClass* Class = T::StaticClass();
        while (++Position < TessaronObjectIteration::Num())
        {
            UObject* Object = TessaronObjectIteration::At(Position);
            if (IsValid(Object) && !Object->HasAnyFlags(Exclusion) && Object->IsA(Class))
            {
                Current = static_cast<T*>(Object);
                return;
            }
        }
    }
};
