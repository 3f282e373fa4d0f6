#include "Sound.h"

bool USoundClass::IsChildOf(const USoundClass* Other) const
{
    // Bounded walk: content could make a loop of parents.
    const USoundClass* Class = this;
    for (int32 Depth = 0; Class && Depth < 64; ++Depth)
    {
        if (Class == Other)
        {
            return true;
        }
        Class = Class->ParentClass;
    }
    return false;
}
