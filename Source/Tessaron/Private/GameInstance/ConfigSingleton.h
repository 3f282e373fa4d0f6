#pragma once

#include "ObjectConfig.h"
#include "UObject/UObjectGlobals.h"

// The game's configuration singletons: one object per class for the whole process, rooted while
// it is the singleton, its values read from the ini when it is made.
namespace TessaronConfigSingleton
{
template <typename T> T* Create(T*& Instance, UObject* Outer)
{
    if (Instance)
    {
        return Instance;
    }
    Instance = NewObject<T>(Outer);
    Instance->AddToRoot();
    FObjectConfig::LoadConfig(Instance);
    return Instance;
}

// The object is collected once nothing else refers to it.
template <typename T> void Clear(T*& Instance)
{
    if (Instance)
    {
        Instance->RemoveFromRoot();
        Instance = nullptr;
    }
}
} // namespace TessaronConfigSingleton
