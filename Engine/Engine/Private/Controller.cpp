/*
 * Links a controller and a pawn to each other and undoes that link. Possess and UnPossess check
 * the state, then OnPossess and OnUnPossess change both sides, which must stay in step. EndPlay
 * and Destroyed release the pawn too.
 */
#include "Controller.h"

AController::AController()
{
    PrimaryActorTick.bCanEverTick = true;
}

void AController::Possess(APawn* InPawn)
{
    if (!IsValid(InPawn) || InPawn->IsActorBeingDestroyed() || IsPendingKillPending())
    {
        return;
    }
    if (InPawn == GetPawn())
    {
        return;
    }
    // The pawn's former controller lets go first, so that two controllers do not hold it.
    if (AController* Previous = InPawn->GetController())
    {
        Previous->UnPossess();
    }
    if (GetPawn())
    {
        UnPossess();
    }
    OnPossess(InPawn);
}

void AController::UnPossess()
{
    if (Pawn)
    {
        OnUnPossess();
    }
}

void AController::OnPossess(APawn* InPawn)
{
    Pawn = InPawn;
    InPawn->PossessedBy(this);
    SetControlRotation(InPawn->GetActorRotation());
}

void AController::OnUnPossess()
{
    APawn* Previous = Pawn;
    // Cleared before the pawn is told, so GetPawn already returns null during UnPossessed.
    Pawn = nullptr;
    if (IsValid(Previous) && Previous->Controller == this)
    {
        Previous->UnPossessed();
    }
}

APawn* AController::GetPawn() const
{
    return IsValid(Pawn) && !Pawn->IsActorBeingDestroyed() ? Pawn : nullptr;
}

bool AController::IsLocalController() const
{
    return IsLocalPlayerController();
}

void AController::EndPlay(const EEndPlayReason::Type EndPlayReason)
{
    if (EndPlayReason == EEndPlayReason::Destroyed)
    {
        UnPossess();
    }
    Super::EndPlay(EndPlayReason);
}

void AController::Destroyed()
{
    UnPossess();
    Super::Destroyed();
}
