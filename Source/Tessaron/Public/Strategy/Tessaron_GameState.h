#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "VerdanholmStates_GameState.h"
#include "Tessaron_GameState.generated.h"

class AInputController;
class AStrategyPlayerController;
class ATutorialStepState;
class USoundCue;
class UTessaron_GameInstance;
class UUserWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaronTimeChanged, float, TimeDelta);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FTessaronDateChanged, int32, NewYear, int32, NewMonth, int32, NewDay, int32, NewHour);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaronTimeModeChanged, ECastrelTimeMode, InNewTimeMode);

// The campaign's game state: the state stack of the campaign map, its clock and calendar, the
// daily family and rank work, and the records and queries every screen reads.
UCLASS()
class ATessaron_GameState : public AVerdanholmStates_GameState
{
    GENERATED_BODY()

public:
    // Tutorial steps: after every push or pop the startable step with the highest priority
    // starts, one step at a time; buttons of the interface start the steps made for them.
    UFUNCTION(BlueprintCallable)
    void CheckTutorials();
    // Whether the step may start from its button; with InTrigger it is pushed as well.
    UFUNCTION(BlueprintCallable)
    bool TriggerTutorialFromButton(TSoftClassPtr<ATutorialStepState> InTutorial, bool InTrigger);
    // The finished step that would start now if it were re-armed; empty when none.
    UFUNCTION(BlueprintCallable)
    TSoftClassPtr<ATutorialStepState> HasTriggeredTutorials();
    UFUNCTION(BlueprintPure)
    bool IsInTutorialState() const;
    UFUNCTION(BlueprintCallable)
    bool RetriggerTutorial(TSoftClassPtr<ATutorialStepState> InTutorial);
    UFUNCTION(BlueprintCallable)
    bool RetriggerAllTutorialsInState();
    void OnStateAddedOrRemoved() override;
    // The startable step of the highest priority among the finished or the unfinished ones;
    // equal priorities go to the first in the asset manager's order.
    TSoftClassPtr<ATutorialStepState> FindTutorialToTrigger(UTessaron_GameInstance* InGameInstance, bool Finished);

private:
    UTessaron_GameInstance* GetTutorialGameInstance() const;

public:
    // ---- Clock, time modes and date text (Tessaron_GameStateClock.cpp) ----

    // Paused on the first hour of day 0; ticking is switched on at the first state change.
    ATessaron_GameState();

    UPROPERTY(SaveGame, BlueprintReadOnly) int32 Hours = 0;
    UPROPERTY(SaveGame, BlueprintReadOnly) int32 Days = 0;
    UPROPERTY(SaveGame, BlueprintReadOnly) int32 Months = 0;
    UPROPERTY(SaveGame, BlueprintReadOnly) int32 Years = 0;
    UPROPERTY(SaveGame, BlueprintReadOnly) FTessaronDate TotalDays;
    UPROPERTY(SaveGame, BlueprintReadOnly) int32 TotalMonths = 0;
    // Clock seconds gathered towards the next hour.
    UPROPERTY(SaveGame) float Timer = 0.f;
    // Clock seconds per in-game hour.
    UPROPERTY(EditDefaultsOnly) float TimerDelay = 0.05f;
    // Frame seconds to clock seconds; the fast modes only change the time dilation, by the
    // ratio of their multiplier to this one.
    UPROPERTY(EditDefaultsOnly) float NormalMultiplier = 1.f;
    UPROPERTY(EditDefaultsOnly) float TwoTimesMultiplier = 2.f;
    UPROPERTY(EditDefaultsOnly) float FourTimesMultiplier = 4.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly) int32 HoursPerDay = 24;
    // A saved value outside the enumeration counts as Paused wherever it is read.
    UPROPERTY(SaveGame) ECastrelTimeMode TimeMode = ECastrelTimeMode::Paused;
    // The speed a pause returns to.
    UPROPERTY(SaveGame) ECastrelTimeMode OldTimeMode = ECastrelTimeMode::Normal;
    // The global time dilation last applied; 0 until the first ramp.
    UPROPERTY() float TimeDilation = 0.f;
    // Open widgets that hold the clock.
    UPROPERTY() TArray<TWeakObjectPtr<UUserWidget>> TimePausedWidgets;
    UPROPERTY(BlueprintReadOnly) bool InDefaultState = false;
    // Running frames in the current day, and their mean over the days since the last change
    // of speed.
    UPROPERTY(BlueprintReadOnly) int32 FramesPerDay = 0;
    UPROPERTY(BlueprintReadOnly) float FramesPerDayAvarage = 0.f;
    UPROPERTY(BlueprintReadOnly) int32 FramesPerDayCount = 0;
    UPROPERTY(SaveGame) int32 StartTotalDays = 0;
    UPROPERTY(EditDefaultsOnly) TSoftObjectPtr<USoundCue> DayChangedSound;
    UPROPERTY(BlueprintReadOnly) bool DayNightCycle = false;
    UPROPERTY(BlueprintReadOnly) bool UseDayCycleCheat = false;
    UPROPERTY(BlueprintReadOnly) float DayCycleCheat = 0.f;
    // Level actors implementing UDayCycleInterface, and the level's first of each lighting
    // actor, found when the game state is set up.
    UPROPERTY() TArray<TWeakObjectPtr<AActor>> DayNightCycleActors;
    UPROPERTY(BlueprintReadOnly) TWeakObjectPtr<AActor> PostProcessVolume;
    UPROPERTY(BlueprintReadOnly) TWeakObjectPtr<AActor> DirectionalLight;
    UPROPERTY(BlueprintReadOnly) TWeakObjectPtr<AActor> SkyLight;

    // Date text: "Day", "Month" and "Year" are its named arguments; one season name per month.
    UPROPERTY(EditDefaultsOnly) FAutoText DateFormatting;
    UPROPERTY(EditDefaultsOnly) TArray<FText> Seasons;

    // The in-game hours a running frame adds.
    UPROPERTY(BlueprintAssignable) FTessaronTimeChanged OnTimeChanged;
    // Each carries the date after the whole hour step.
    UPROPERTY(BlueprintAssignable) FTessaronDateChanged OnHourChanged;
    UPROPERTY(BlueprintAssignable) FTessaronDateChanged OnDayChanged;
    UPROPERTY(BlueprintAssignable) FTessaronDateChanged OnMonthChanged;
    UPROPERTY(BlueprintAssignable) FTessaronDateChanged OnYearChanged;
    UPROPERTY(BlueprintAssignable) FTessaronTimeModeChanged TimeModeChanged;

    UFUNCTION(BlueprintCallable)
    void SetTimeMode(ECastrelTimeMode NewTimeMode);
    // Pauses (ForcePause, or when running), else resumes the speed before the pause.
    UFUNCTION(BlueprintCallable)
    void ToggleTimeMode(bool ForcePause);
    UFUNCTION(BlueprintPure)
    ECastrelTimeMode GetEffectiveTimeMode() const;
    // The clock is held: a screen other than the default one, a time-pausing widget, an
    // immediate prompt, or the player's fiefdom waiting for its siege defenders.
    UFUNCTION(BlueprintPure)
    bool ShouldBePaused() const;
    UFUNCTION(BlueprintCallable)
    void AddTimePausedWidget(UUserWidget* InWidget);
    UFUNCTION(BlueprintCallable)
    void RemoveTimePausedWidget(UUserWidget* InWidget);

    UFUNCTION(BlueprintPure)
    int32 GetTotalDays() const { return TotalDays.DateInDays; }
    UFUNCTION(BlueprintPure)
    int32 GetTotalMonths() const { return TotalMonths; }
    // Days since the campaign started.
    UFUNCTION(BlueprintPure)
    int32 GetStartTotalDays() const;
    // The clock getters below are 0 while TimerDelay, NormalMultiplier or HoursPerDay is not
    // positive: the clock does not run then.
    // Real seconds of a day at normal speed.
    UFUNCTION(BlueprintPure)
    float GetOneDayDurationInSeconds() const;
    UFUNCTION(BlueprintPure)
    float GetDayProgressInSeconds() const;
    // In-game hours left today, the rest of the current hour included.
    UFUNCTION(BlueprintPure)
    float GetTimeLeftInDay() const;
    // The share of the day gone, 0 to 1.
    UFUNCTION(BlueprintPure)
    float GetTimeOfDayAsFloat() const;
    UFUNCTION(BlueprintCallable)
    void SetupDayNightCycleSettings(AInputController* InController);
    UFUNCTION(BlueprintCallable)
    void SetDayCycleCheat(bool InCheat, float InValue);

    // Its native part raises TimeModeChanged.
    UFUNCTION(BlueprintNativeEvent)
    void OnSetTimeMode();
    // The time of day handed to the day/night actors; 0 unless content computes one.
    UFUNCTION(BlueprintNativeEvent)
    float OnDayCycle();
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    float GetDayCycle() const;

    // The text of a date in DateFormatting; empty without a format.
    UFUNCTION(BlueprintPure)
    void GetTessaronDateFormat(FTessaronDate Date, FText& DateText) const;

    // Holds, idles or advances the clock. The actor's own tick (and any script tick) never
    // runs for the campaign game state.
    void Tick(float DeltaSeconds) override;
    // One in-game hour with its day, month and year carries and everything they start.
    void AdvanceHour();

    // The hourly event runner.
    virtual void RunEventChecks() {}
    // Writes the save slot the clock asks for at each new month; true when written.
    virtual bool SaveGameToSlot(const FString& SlotName, bool IsQuickSave);

protected:
    // The game's game instance, or none.
    UTessaron_GameInstance* GetTessaronGameInstance() const;
    // The campaign's player controller, or none.
    AStrategyPlayerController* GetStrategyController() const;

private:
    // TimerDelay, NormalMultiplier and HoursPerDay are all positive.
    bool HasRunnableClock() const;
    void AdvanceClock(float DeltaSeconds);
    void RampTimeDilation(float Target, float DeltaSeconds);
    // The dilation of a fast mode: its multiplier over the normal one, 1 when that is no
    // usable ratio.
    float GetFastModeDilation(float Multiplier) const;
    void PushDayCycle();
    void PlayDayChangedSound();
};
