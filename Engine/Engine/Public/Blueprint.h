#pragma once

#include "UObject/Object.h"
#include "Blueprint.generated.h"

// A class asset: "/Game/Dir/BP_X.BP_X" makes the class "/Game/Dir/BP_X.BP_X_C". Its class is
// either made at load time from a data-only class asset (a parent class plus default values
// held by the new class's default object) or a C++ content class registered under the name.
UCLASS()
class UBlueprint : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY()
    UClass* GeneratedClass = nullptr;

    UPROPERTY()
    UClass* ParentClass = nullptr;
};
