#pragma once

#include "CoreMinimal.h"
#include "GameInstance.h"
#include "UGCRegistry.h"
#include "UGCBaseGameInstance.generated.h"

// The game instance of games that take mods: it owns the mod registry for the whole run.
UCLASS(config = Game)
class UUGCBaseGameInstance : public UGameInstance
{
    GENERATED_BODY()

public:
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UUGCRegistry* UGCRegistry = nullptr;

    // Creates the registry and finds the installed mods before the engine's own start-up.
    void Init() override;
};
