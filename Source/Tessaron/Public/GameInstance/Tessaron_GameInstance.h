#pragma once

#include "CoreMinimal.h"
#include "BasicSettings_GameInstance.h"
#include "GameInstance/AnalyticsBridge.h"
#include "Tessaron_GameInstance.generated.h"

class UDaySettings;
class UPopulationGrowth;
class USkillSettings;
class UTessaron_SaveGame;
class UTradeMeter;

// The game's game instance: it lives for the whole run and holds the campaign's registries, the
// save being loaded and the configuration singletons the game reads from the Game ini.
UCLASS(config = Game)
class UTessaron_GameInstance : public UBasicSettings_GameInstance
{
    GENERATED_BODY()

public:
    // Spare caravans made at the end of every game start.
    UPROPERTY(EditAnywhere)
    int32 InitialCaravanPoolSize = 100;

    // The save being loaded; while it is set the campaign clock does not run.
    UPROPERTY()
    UTessaron_SaveGame* LoadGame = nullptr;

    // The configuration singletons as the last refresh made them; null after a clear.
    UPROPERTY(Transient)
    UDaySettings* DaySettingsCache = nullptr;
    UPROPERTY(Transient)
    UTradeMeter* TradeMeterCache = nullptr;
    UPROPERTY(Transient)
    UPopulationGrowth* PopulationGrowthCache = nullptr;
    UPROPERTY(Transient)
    USkillSettings* SkillSettingsCache = nullptr;

    // The tutorials-off choice as saved with the campaign; it reaches the process-wide switch
    // only through SetDisableTutorials.
    UPROPERTY(SaveGame)
    bool DisableTutorialsSaved = false;

    // Reads the Game ini afresh: the settings singletons are made again before the first level.
    void Init() override;
    void Shutdown() override;

    // Drops the four singletons and makes them again from the Game ini, this object their outer.
    void RefreshSettingsCaches();
    // Drops the four singletons; the mirror fields stay null until the next refresh.
    void ClearSettingsCaches();

    // The process-wide tutorials switch (true: tutorials off).
    UFUNCTION(BlueprintPure)
    static bool GetDisableTutorials();
    // Sets the process-wide switch and the saved choice.
    UFUNCTION(BlueprintCallable)
    void SetDisableTutorials(bool Disable);

    // Analytics: all game code reaches the service through these. Only content starts and stops it.
    UFUNCTION(BlueprintCallable)
    void InitAnalytics();
    UFUNCTION(BlueprintCallable)
    void StopAnalytics();
    // One design event "Category:Action:Label"; the attributes are accepted and not sent.
    UFUNCTION(BlueprintCallable)
    void RecordStructuredEvent(const FString& EventCategory, const FString& EventAction, const FString& EventLabel,
                               const TMap<FString, FString>& Attributes);
    UFUNCTION(BlueprintCallable)
    void RecordStructuredEventWithValue(const FString& EventCategory, const FString& EventAction, const FString& EventLabel,
                                        int32 EventValue, const TMap<FString, FString>& Attributes);
    UFUNCTION(BlueprintCallable)
    void RecordErrorEvent(EAnalyticsExceptionSeverity Severity, const FString& Message);
};
