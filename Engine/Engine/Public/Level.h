#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "Level.generated.h"

class UWorld;

// The actors of a world, in spawn order (the order of the level file first). Named
// "PersistentLevel" inside its world, so a level actor's path reads
// "/Game/Maps/Campaign.Campaign:PersistentLevel.Node_12".
UCLASS()
class ULevel : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<AActor*> Actors;

    UWorld* GetWorld() const override;

    UPROPERTY(Transient)
    UWorld* OwningWorld = nullptr;
};
