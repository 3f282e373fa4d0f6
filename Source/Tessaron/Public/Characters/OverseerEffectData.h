#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "OverseerEffectData.generated.h"

class USkillData;

// What a character does for a building it oversees: tables indexed by a skill value 0..20.
UCLASS(BlueprintType)
class UOverseerEffectData : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> ProductionMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> HappinessMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> AusterityMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<float> SafetyMultipliers;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkillData* OverseerProductionSkill = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkillData* OverseerHappinessSkill = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkillData* OverseerAusteritySkill = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USkillData* OverseerSafetySkill = nullptr;

    // The table entry at the skill value clamped to 0..20; 0 when the table is too short.
    static float GetMultiplier(const TArray<float>& Table, int32 SkillValue);
};
