#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "AchievementSettings.generated.h"

// Thresholds of the achievements that count towards a number, from the Game ini.
UCLASS(config = Game)
class UAchievementSettings : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Config)
    int32 MASTER_NEGOTIATOR_Requirement = 0;
    UPROPERTY(Config)
    int32 BIGGER_THAN_TESSARON_Requirement = 500;

    // Read instead of the ini while set; nothing in the game sets it.
    static UAchievementSettings* Instance;

    // -1 when no settings object could be made.
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 Get_MASTER_NEGOTIATOR_Requirement(const UObject* WorldContextObject);
    UFUNCTION(BlueprintPure, meta = (WorldContext = "WorldContextObject"))
    static int32 Get_BIGGER_THAN_TESSARON_Requirement(const UObject* WorldContextObject);

private:
    // The instance, else a fresh object with the ini values that nothing keeps.
    static const UAchievementSettings* GetSettings(const UObject* WorldContextObject);
};
