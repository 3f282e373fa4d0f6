#pragma once

#include "CoreMinimal.h"
#include "PlayerController.h"
#include "UObject/Object.h"
#include "LocalPlayer.generated.h"

class UGameInstance;
class UWorld;

// The person at the machine. There is one, with controller id 0; it outlives levels and gets
// a new player controller in every level.
UCLASS()
class ULocalPlayer : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    APlayerController* PlayerController = nullptr;

    int32 GetControllerId() const { return ControllerId; }
    void SetControllerId(int32 NewControllerId) { ControllerId = NewControllerId; }
    UGameInstance* GetGameInstance() const;
    UWorld* GetWorld() const override;
    APlayerController* GetPlayerController(const UWorld* InWorld) const;

private:
    int32 ControllerId = 0;
};
