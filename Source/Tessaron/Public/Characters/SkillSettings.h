#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "SkillSettings.generated.h"

// The skill constants of the Game ini. One object is the process-wide singleton.
//
// Usable limits are a non-empty list of entries of at least 1; anything else is reported as a
// configuration error when the singleton is made, and experience then raises no skill.
UCLASS(config = Game)
class USkillSettings : public UObject
{
    GENERATED_BODY()

public:
    // The experience needed for the next skill point, indexed by the current skill value minus one.
    UPROPERTY(Config) TArray<int32> Limits;

    // The singleton, made with Outer (its ini values loaded, its limits checked) when unset.
    static USkillSettings* CreateCachedSkillSettings(UObject* Outer);
    static void ClearCachedSkillSettings();
    // The singleton, or none.
    static USkillSettings* GetCachedSkillSettings();

    // What makes the limits unusable, or empty when they are fine.
    FString GetLimitsError() const;
};
