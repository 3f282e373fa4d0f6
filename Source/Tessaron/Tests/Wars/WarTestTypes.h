#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "WarTestTypes.generated.h"

// Records what the game state tells the player about its wars.
UCLASS()
class UWarTestListener : public UObject
{
    GENERATED_BODY()

public:
    TArray<TPair<UFamilyBase*, UFamilyBase*>> Told;

    UFUNCTION()
    void OnPlayerWarChanged(UFamilyBase* PlayerFamily, UFamilyBase* OtherFamily) { Told.Add({PlayerFamily, OtherFamily}); }
};
