#pragma once

#include "CoreMinimal.h"

class UClass;

// C++ content classes: subclasses that content provides in code, registered under the asset
// name that content and saves use for them. "/Game/Dir/BP_X" makes the class asset
// "/Game/Dir/BP_X.BP_X" whose class "/Game/Dir/BP_X.BP_X_C" is the registered native class.
class FContentClassRegistry
{
public:
    using FClassGetter = UClass* (*)();
    struct FEntry
    {
        FString PackageName;
        FClassGetter GetClass = nullptr;
    };

    // Safe during static initialisation; the class is asked for only when first needed.
    static void Register(const char* PackageName, FClassGetter GetClass);
    static const TArray<FEntry>& GetEntries();
    // By package name, or by the class path "/Game/Dir/BP_X.BP_X_C" (or the asset path).
    static UClass* FindClass(const FString& PathOrPackageName);
};

// Registers a C++ content class under an asset name at load time of its module:
//   IMPLEMENT_CONTENT_CLASS(UBP_HarvestEvent_C, "/Game/Events/BP_HarvestEvent")
#define IMPLEMENT_CONTENT_CLASS(ClassName, PackageName)                                                      \
    namespace                                                                                               \
    {                                                                                                       \
    [[maybe_unused]] const bool ZContentClass_##ClassName = (FContentClassRegistry::Register(PackageName, &ClassName::StaticClass), true); \
    }
