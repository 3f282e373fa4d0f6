#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "SettingsTypes.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "QualityManager.generated.h"

class AInputController;
class UMaterialParameterCollection;

// One quality rule of the map: at or below a level of one quality option, hide actor classes
// and scale a parameter of the quality collection.
USTRUCT(BlueprintType)
struct FMapQualitySetting
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    EQualityOptionType Setting = EQualityOptionType::None;

    // The rule applies while the option's level is at most this.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 DisableIfLowerOrEqualTo = 0;

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<TSoftClassPtr<AActor>> ActorsToDisable;

    // None: the rule sets no parameter.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName CollectionParameterToSetToZero;

    // The factor the parameter takes while the rule applies.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    float CollectionParameterValueToSet = 0.f;
};

// Placed in the level: hides actor classes and sets material parameters by the player's
// graphics quality levels. The controller that finds it applies it at the start and after
// every quality change.
UCLASS()
class AQualityManager : public AActor
{
    GENERATED_BODY()

public:
    AQualityManager();

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AInputController> Controller;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FMapQualitySetting> Settings;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UMaterialParameterCollection* QualityParameterCollection = nullptr;

    // Content's value; the native code does not read it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ParticleCullDistance = 0.f;

    // Applies every row again. A class hidden by any row stays hidden; a parameter is the
    // product of the factors of the rows that apply to it, 1 when none does.
    UFUNCTION(BlueprintCallable)
    void ApplyQualitySettings();
};
