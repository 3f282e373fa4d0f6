#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Pawn.h"
#include "Controller.generated.h"

// Something that possesses a pawn and holds a control rotation.
UCLASS()
class AController : public AActor
{
    GENERATED_BODY()

public:
    AController();

    // Takes the pawn from any other controller, lets go of the current one, then OnPossess.
    void Possess(APawn* InPawn);
    void UnPossess();

    APawn* GetPawn() const;
    template <class T> T* GetPawn() const { return Cast<T>(GetPawn()); }
    virtual FRotator GetControlRotation() const { return ControlRotation; }
    virtual void SetControlRotation(const FRotator& NewRotation) { ControlRotation = NewRotation; }
    bool IsLocalController() const;
    virtual bool IsLocalPlayerController() const { return false; }

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

protected:
    virtual void OnPossess(APawn* InPawn);
    virtual void OnUnPossess();

    UPROPERTY()
    APawn* Pawn = nullptr;

    UPROPERTY()
    FRotator ControlRotation = FRotator::ZeroRotator;
};
