#pragma once

#include "CoreMinimal.h"
#include "ActorComponent.h"
#include "SteamAttributionActorComponent.generated.h"

class FHttpModule;

// Reports the game's installation to a web attribution service with one HTTP request each time
// content calls Init. Nothing in the game depends on the answer. The service's address and key
// are Game ini settings (FServiceSettings); without both, valid, no request is made.
UCLASS()
class USteamAttributionActorComponent : public UActorComponent
{
    GENERATED_BODY()

public:
    USteamAttributionActorComponent();

    // Sends one POST to the service address + "/ca/" + key + "/", empty body, and returns at once.
    UFUNCTION(BlueprintCallable)
    void Init();

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

private:
    // The path between the service address and the key.
    FString EndpointPrefix;
    // The service's authorisation header. The request carries the key in its path instead.
    FString AuthorizationHeaderName;
    FHttpModule* Http = nullptr;
};
