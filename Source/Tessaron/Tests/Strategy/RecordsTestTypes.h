#pragma once

#include "CoreMinimal.h"
#include "Strategy/MapModeBase.h"
#include "UObject/Object.h"
#include "RecordsTestTypes.generated.h"

// Listens to the game state's events by name.
UCLASS()
class URecordsTestListener : public UObject
{
    GENERATED_BODY()

public:
    int32 Calls = 0;

    UFUNCTION()
    void OnEvent() { ++Calls; }
    UFUNCTION()
    void OnMainMenu(bool InMainMenu) { ++Calls; }
};

// Counts its native events.
UCLASS()
class URecordsTestMapMode : public UMapModeBase
{
    GENERATED_BODY()

public:
    int32 Activated = 0;
    int32 Deactivated = 0;
    int32 FiefdomSelected = 0;

    void OnActivated_Implementation() override { ++Activated; }
    void OnDeactivated_Implementation() override { ++Deactivated; }
    void OnFiefdomSelected_Implementation() override { ++FiefdomSelected; }
};

UCLASS()
class URecordsOtherMapMode : public URecordsTestMapMode
{
    GENERATED_BODY()
};
