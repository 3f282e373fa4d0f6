#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SkillSettings.generated.h"

// The skill constants of the Game ini. One object is the process-wide singleton.
UCLASS(config = Game)
class USkillSettings : public UObject
{
    GENERATED_BODY()

public:
    // The experience needed for the next skill point, indexed by the current skill value minus one.
    UPROPERTY(Config) TArray<int32> Limits;

    // The singleton, made with Outer (its ini values loaded) when unset.
    static USkillSettings* CreateCachedSkillSettings(UObject* Outer);
    static void ClearCachedSkillSettings();
};
