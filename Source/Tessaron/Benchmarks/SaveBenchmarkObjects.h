#pragma once

#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "SaveBenchmarkObjects.generated.h"

// A saved runtime object of typical shape: numbers, a name, a text and references to others.
UCLASS()
class USaveBenchmarkObject : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    int32 Gold = 0;

    UPROPERTY(SaveGame)
    float Morale = 0.f;

    UPROPERTY(SaveGame)
    FString Label;

    UPROPERTY(SaveGame)
    USaveBenchmarkObject* Next = nullptr;

    UPROPERTY(SaveGame)
    TArray<USaveBenchmarkObject*> Allies;

    UPROPERTY(SaveGame)
    TMap<FName, int32> Stock;
};
