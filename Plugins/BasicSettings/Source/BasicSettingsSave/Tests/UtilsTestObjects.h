/*
 * The item pairs a sortable rank with strong and weak links, and the comparer offers a callback
 * that reflection can find by name. The two test actors are unrelated siblings that share the
 * property name Saved, while the first also mixes specifiers, containers and references.
 */
#pragma once

// Reflected types of the utility library tests: objects to sort and a comparison by name.

#include "CoreMinimal.h"
#include "Actor.h"
#include "ActorComponent.h"
#include "UObject/Object.h"

#include "UtilsTestObjects.generated.h"

UCLASS()
class UUtilsTestItem : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Rank = 0;
    UPROPERTY() UObject* Link = nullptr;
    UPROPERTY() TArray<UObject*> Links;
    // Unlike Link and Links, this does not keep the object it points to alive.
    UPROPERTY() TWeakObjectPtr<UObject> WeakLink;
};

UCLASS()
class UUtilsTestComparer : public UObject
{
    GENERATED_BODY()
public:
    // Result: A has the smaller rank.
    UFUNCTION()
    void CompareRanks(UObject* ObjectA, UObject* ObjectB, bool& Result);

    int32 Calls = 0;
};

UCLASS()
class AUtilsTestActor : public AActor
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame, EditAnywhere) int32 Saved = 0;
    UPROPERTY(EditAnywhere) int32 Editable = 0;
    UPROPERTY() int32 Plain = 0;
    // Reflected as one property with two elements, not as an array container.
    UPROPERTY(SaveGame) int32 Fixed[2] = {};
    UPROPERTY(SaveGame) UObject* AssetRef = nullptr;
    UPROPERTY(SaveGame) AActor* ActorRef = nullptr;
    UPROPERTY(SaveGame) TArray<FString> Names;
};

UCLASS()
class AUtilsTestOtherActor : public AActor
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame, EditAnywhere) int32 Saved = 0;
};

UCLASS()
class UUtilsTestComponent : public UActorComponent
{
    GENERATED_BODY()
};
