/*
 * Keeps the link between a pawn and the controller that drives it, from possession to destruction.
 * Readers go through GetController, which hides a controller that is invalid or being destroyed,
 * so the player check and control rotation then fall back to false and zero.
 */
#include "Pawn.h"

#include "Controller.h"
#include "PlayerController.h"

APawn::APawn()
{
    PrimaryActorTick.bCanEverTick = true;
}

AController* APawn::GetController() const
{
    return IsValid(Controller) && !Controller->IsActorBeingDestroyed() ? Controller : nullptr;
}

bool APawn::IsPlayerControlled() const
{
    return Cast<APlayerController>(GetController()) != nullptr;
}

FRotator APawn::GetControlRotation() const
{
    const AController* Current = GetController();
    return Current ? Current->GetControlRotation() : FRotator::ZeroRotator;
}

void APawn::PossessedBy(AController* NewController)
{
    Controller = NewController;
    SetOwner(NewController);
}

void APawn::UnPossessed()
{
    Controller = nullptr;
    SetOwner(nullptr);
}

void APawn::SetupPlayerInputComponent(UInputComponent* PlayerInputComponent) {}

void APawn::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    // Only destruction releases the controller here; other end reasons go straight to the base
    // class.
    if (EndPlayReason == EEndPlayReason::Destroyed)
    {
        if (AController* Current = GetController())
        {
            Current->UnPossess();
        }
    }
    Super::EndPlay(EndPlayReason);
}

void APawn::Destroyed()
{
    if (AController* Current = GetController())
    {
        Current->UnPossess();
    }
    Super::Destroyed();
}
