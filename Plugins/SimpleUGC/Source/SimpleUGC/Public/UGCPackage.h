/*
 * Records shared by the registry, which fills in a package's path and descriptor fields, and the
 * mod manager, which fills in its conflicts.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/ObjectMacros.h"
#include "UGCPackage.generated.h"

USTRUCT(BlueprintType)
struct FUGCConflict
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly)
    FString ConflictingPackagePath;

    // The conflict check leaves this at None.
    UPROPERTY(BlueprintReadOnly)
    FName ThisActorName;

    // The class both packages replace, such as BP_Farm_C, not a replacing class.
    UPROPERTY(BlueprintReadOnly)
    FName ConflictingActorName;
};

// An installed mod: a project plug-in of category "UGC", mounted at PackagePath ("/MyMod").
USTRUCT(BlueprintType)
struct FUGCPackage
{
    GENERATED_BODY()

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FString PackagePath;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FString EngineVersion;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FString Author;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FString Description;

    // Rebuilt by each conflict check.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TArray<FUGCConflict> Conflicts;
};
