#pragma once

#include "CoreMinimal.h"
#include "AchievementQueue.h"
#include "HAL/ConsoleManager.h"
#include "LatentActionInfo.h"
#include "Sound.h"
#include "UGCBaseGameInstance.h"
#include "UObject/SubclassOf.h"
#include "BasicSettings_GameInstance.generated.h"

class APlayerController;
class UAudioComponent;

// The game instance of every game built on the settings plug-in: it takes mods, turns the volume
// console variables into class overrides of its base sound mix and runs achievement requests one
// at a time.
UCLASS(config = Game)
class UBasicSettings_GameInstance : public UUGCBaseGameInstance
{
    GENERATED_BODY()

public:
    UBasicSettings_GameInstance();
    ~UBasicSettings_GameInstance() override;

    // The edition of this build: true for a demo build (the TESSARON_DEMO build option).
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool IsDemo = false;

    // Publishes IsDemo as the running edition, then starts the mod registry.
    void Init() override;
    // The edition saves are written with and compared against; the last Init published it.
    static bool GetRunningEditionIsDemo();

    UPROPERTY()
    USoundMix* BaseSoundMix = nullptr;

    UPROPERTY()
    USoundClass* MasterSoundClass = nullptr;

    UPROPERTY()
    USoundClass* MusicSoundClass = nullptr;

    UPROPERTY()
    USoundClass* FxSoundClass = nullptr;

    // Music that plays on across level changes; null when none plays.
    UPROPERTY()
    UAudioComponent* PersistentMusic = nullptr;

    UPROPERTY()
    TSubclassOf<UAchievementQueue> IncreaseAchievementQueueClass;

    UPROPERTY()
    TSubclassOf<UAchievementQueue> SetAchievementQueueClass;

    UPROPERTY()
    TSubclassOf<UAchievementQueue> HandleAchievementQueueClass;

    // Pending requests, oldest first; the first is the active one.
    UPROPERTY()
    TArray<UAchievementQueue*> AchievementQueue;

    // Ends the persistent music over a second and starts InSound in its place.
    UFUNCTION(BlueprintCallable)
    void PlayPersistentMusic(USoundBase* InSound, float InVolume);
    UFUNCTION(BlueprintCallable)
    void StopPersistentMusic(float InFadeOut);

    UFUNCTION(BlueprintCallable)
    bool HandleAchievement(APlayerController* InController, FName AchievementName);
    UFUNCTION(BlueprintCallable)
    void HandleAchievementLatent(APlayerController* InController, FName AchievementName, FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    bool IncreaseAchievementStat(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName);
    UFUNCTION(BlueprintCallable)
    void IncreaseAchievementStatLatent(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName,
                                       FLatentActionInfo LatentInfo);
    UFUNCTION(BlueprintCallable)
    bool SetAchievementStat(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName);
    UFUNCTION(BlueprintCallable)
    void SetAchievementStatLatent(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName,
                                  FLatentActionInfo LatentInfo);

    UAchievementQueue* CreateAchievementStat_Internal(UClass* QueueClass, APlayerController* Controller, FName StatName, int32 StatValue,
                                                      int32 MaxValue, FName AchievementName);
    // Drops entries that died or whose controller went away; the others keep their order.
    void CleanAchievementQueue();
    // Activates the head unless it already is the active entry, so a dead head that was
    // cleaned away does not leave the waiting requests stalled.
    void ActivateAchievementQueueHead();

    void OnMainVolumeChanged(IConsoleVariable* Variable);
    void OnMusicVolumeChanged(IConsoleVariable* Variable);
    void OnFxVolumeChanged(IConsoleVariable* Variable);

private:
    UAchievementQueue* Request(UClass* QueueClass, APlayerController* Controller, FName StatName, int32 StatValue, int32 MaxValue,
                               FName AchievementName, const FLatentActionInfo* LatentInfo);
    void ApplyVolume(IConsoleVariable* Variable, USoundClass* SoundClass);

    // The callbacks must go before this object does: the variables outlive it.
    TArray<TPair<FString, FConsoleVariableCallbackHandle>> VolumeCallbacks;
    TWeakObjectPtr<UAchievementQueue> ActiveAchievement;
};
