#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "ActorComponent.h"
#include "UObject/SubclassOf.h"
#include "UGCMarkerComponents.generated.h"

// At the root of a game actor class: mod classes deriving from CompatibleReplacement may
// replace this class.
UCLASS(BlueprintType)
class UMakeReplaceableActorComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UMakeReplaceableActorComponent();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<AActor> CompatibleReplacement;
};

// At the root of a mod's actor class: the game classes this class replaces.
UCLASS(BlueprintType)
class UReplacementActorComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    UReplacementActorComponent();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSubclassOf<AActor>> ActorClassesToReplace;
};
