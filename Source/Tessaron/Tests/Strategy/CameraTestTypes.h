#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "GameModeBase.h"
#include "Locations/LocationBase.h"
#include "Math/Vector.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"
#include "CameraTestTypes.generated.h"

class UCameraComponent;

// What the test classes saw, in order: "<who>.<hook>[ <details>]".
TArray<FString>& CameraTestLog();

// A controller whose mouse ray the test scripts; its start-up is left to the fixture, so the
// tests choose when it counts as ready.
UCLASS()
class ACameraTestController : public AStrategyPlayerController
{
    GENERATED_BODY()

public:
    bool HasMouseRay = false;
    FVector MouseOrigin = FVector::ZeroVector;
    FVector MouseDirection = FVector(0.f, 0.f, -1.f);

    // A ray straight down onto the ground point (X, Y) from Height.
    void AimAt(float X, float Y, float Height = 10000.f)
    {
        HasMouseRay = true;
        MouseOrigin = FVector(X, Y, Height);
        MouseDirection = FVector(0.f, 0.f, -1.f);
    }

    bool InitializeController() override { return false; }
    bool GetMouseWorldPosition(FVector& OutOrigin, FVector& OutDirection) const override;
    void OnMouseRight_Implementation(bool Pressed) override;
    void OnMouseMiddle_Implementation(bool Pressed) override;
};

UCLASS()
class ACameraTestState : public ATessaron_StateBase
{
    GENERATED_BODY()
};

UCLASS()
class ACameraTestDefaultState : public ACameraTestState
{
    GENERATED_BODY()
};

UCLASS()
class ACameraTestScreen : public ACameraTestState
{
    GENERATED_BODY()
};

UCLASS()
class ACameraTestGameState : public ATessaron_GameState
{
    GENERATED_BODY()

public:
    ACameraTestGameState();
};

// An actor seen through its own camera, to blend to.
UCLASS()
class ACameraTestViewActor : public AActor
{
    GENERATED_BODY()

public:
    ACameraTestViewActor();

    UPROPERTY()
    UCameraComponent* CameraComponent = nullptr;
};

// A location placed on the map, with a look-at point above its centre.
UCLASS()
class ACameraTestLocation : public ALocationBase
{
    GENERATED_BODY()

public:
    ACameraTestLocation();
};

UCLASS()
class ACameraTestGameMode : public AGameModeBase
{
    GENERATED_BODY()

public:
    ACameraTestGameMode();
};
