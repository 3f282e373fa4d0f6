#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "Pawn.generated.h"

class AController;
class APlayerController;

// An actor a controller can possess.
UCLASS()
class APawn : public AActor
{
    GENERATED_BODY()

public:
    APawn();

    // Eye height above the actor's origin, for its view point.
    UPROPERTY()
    float BaseEyeHeight = 64.f;

    AController* GetController() const;
    template <class T> T* GetController() const { return Cast<T>(GetController()); }
    bool IsControlled() const { return GetController() != nullptr; }
    bool IsPlayerControlled() const;
    FRotator GetControlRotation() const;

    // Called by AController::Possess / UnPossess.
    virtual void PossessedBy(AController* NewController);
    virtual void UnPossessed();
    // Binds the pawn's input when a player controller possesses it.
    virtual void SetupPlayerInputComponent(UInputComponent* PlayerInputComponent);

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

private:
    // Cleared when the controller lets go; a destroyed one reads as none.
    UPROPERTY(Transient)
    AController* Controller = nullptr;

    friend class AController;
};
