#pragma once

#include "CoreMinimal.h"
#include "LatentActionInfo.h"
#include "UObject/Object.h"
#include "UObject/WeakObjectPtr.h"
#include "AchievementQueue.generated.h"

class APlayerController;
class UBasicSettings_GameInstance;
class UWorld;

// One pending achievement or statistic request. Content derives the entry classes: OnActivate
// makes the platform call for the fields and calls Deactivate when it is done.
UCLASS(Abstract, BlueprintType)
class UAchievementQueue : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TWeakObjectPtr<UBasicSettings_GameInstance> GameInstance;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    TWeakObjectPtr<APlayerController> PlayerController;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FName StatName;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 StatValue = 0;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    int32 MaxValue = 0;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FName AchievementName;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    FLatentActionInfo LatentInfo;

    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();

    // Resumes a latent caller, leaves the queue and activates the next entry.
    UFUNCTION(BlueprintCallable)
    void Deactivate();

    // The world of the outer chain, so content can use world nodes in OnActivate.
    UWorld* GetWorld() const override;

private:
    mutable TWeakObjectPtr<UWorld> CachedWorld;
};
