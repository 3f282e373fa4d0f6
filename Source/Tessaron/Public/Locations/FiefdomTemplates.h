/*
 * Defines plain data only: table rows with the starting values of fiefdoms and of professions, and
 * a wrapper that AFiefdom's static functions make and unpack.
 */
#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "Families/FamilyTypes.h"
#include "Locations/BuildingSettings.h"
#include "Locations/LocationTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "FiefdomTemplates.generated.h"

// Forward declarations are enough for the weak and soft pointers below; LocationBase.h includes
// this header, so including it here would be circular.
class AFiefdom;
class UProfessionData;

// How a fiefdom starts: the row its Template names.
USTRUCT(BlueprintType)
struct FFiefdomDataTemplate : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Population = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float SafetyLevel = 0.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> Resources;
};

// The profession counterpart of a fiefdom's template row.
USTRUCT(BlueprintType)
struct FProfessionDataTemplate : public FTableRowBase
{
    // The class reference is soft: loading the row does not load the profession class, so resolve
    // it before use.
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UProfessionData> ProfessionData;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Population = 0;
    // Entries hold building IDs, which are FBuildingSettings row names, so renaming a row there
    // breaks the match.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBuildingRequirement> StartBuildings;
};

// A fiefdom held for script content.
USTRUCT(BlueprintType)
struct FFiefdomContainer
{
    // The weak pointer does not keep the actor alive, so a stored container can outlive its
    // fiefdom.
    GENERATED_BODY()

    UPROPERTY(BlueprintReadWrite)
    TWeakObjectPtr<AFiefdom> Fiefdom;
};
