/*
 * Supplies the actors of the camera tests: the game mode picks the state, controller and pawn
 * classes, while the controller takes its mouse ray from fields and writes its mouse hooks to a
 * log shared by the whole process.
 */
#include "CameraTestTypes.h"

#include "CameraComponent.h"
#include "SceneComponent.h"

TArray<FString>& CameraTestLog()
{
    static TArray<FString> Log;
    return Log;
}

bool ACameraTestController::GetMouseWorldPosition(FVector& OutOrigin, FVector& OutDirection) const
{
    // Without a ray both outputs keep what the caller put in them.
    if (!HasMouseRay)
    {
        return false;
    }
    OutOrigin = MouseOrigin;
    OutDirection = MouseDirection;
    return true;
}

void ACameraTestController::OnMouseRight_Implementation(bool Pressed)
{
    // Only logs; the base class's handling is not called.
    CameraTestLog().Add(FString::Printf("Controller.OnMouseRight %s", Pressed ? "pressed" : "released"));
}

void ACameraTestController::OnMouseMiddle_Implementation(bool Pressed)
{
    CameraTestLog().Add(FString::Printf("Controller.OnMouseMiddle %s", Pressed ? "pressed" : "released"));
}

ACameraTestGameState::ACameraTestGameState()
{
    // Set in the constructor, so it is there before the fixture calls InitializeStates.
    DefaultState = ACameraTestDefaultState::StaticClass();
}

ACameraTestViewActor::ACameraTestViewActor()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
    CameraComponent = CreateDefaultSubobject<UCameraComponent>("CameraComponent");
    CameraComponent->SetupAttachment(RootComponent);
}

ACameraTestLocation::ACameraTestLocation()
{
    RootComponent = CreateDefaultSubobject<USceneComponent>("SceneComponent");
    LookAtTargetVector = FVector(0.f, 0.f, 500.f);
}

ACameraTestGameMode::ACameraTestGameMode()
{
    GameStateClass = ACameraTestGameState::StaticClass();
    PlayerControllerClass = ACameraTestController::StaticClass();
    DefaultPawnClass = AStrategyPawn::StaticClass();
}
