#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "Conflicts/ConflictSimulation.h"
#include "Conflicts/ConflictTypes.h"
#include "Characters/DelegationTypes.h"
#include "DataTable.h"
#include "EENM_EventCollection.h"
#include "GameplayTagContainer.h"
#include "PIL_Types.h"
#include "Families/FamilyTypes.h"
#include "Strategy/GameStateRecordTypes.h"
#include "Strategy/StartingRelations.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "VerdanholmStates_GameState.h"
#include "Tessaron_GameState.generated.h"

class AActor;
class ABuildingBase;
class AFiefdom;
class AInputController;
class ALocationBase;
class AMapManager;
class ANodeBase;
class AStrategyPlayerController;
class ATessaron_EventManager;
class ATessaron_StateBase;
class ATraderoute;
class ATutorialStepState;
class UActionPromptManager;
class UCharacterBase;
class UCharacterTraitData;
class UCompanionData;
class UDelegationData;
class UEnumsToText;
class UFamilyBase;
class UFamilyData;
class UMapModeBase;
class USkillData;
class UMapModeData;
class UNotificationsSystem;
class AConflictResolutionSetup;
class AConflictResolutionState;
class UPlaygroundData;
class UWinningEffect;
class UProfessionData;
class URelationData;
class USoundCue;
class UTessaron_GameInstance;
class UConflictRecord;
class UTessaron_SaveGame;
class UTraditionTechNode;
class UUnitBase;
class UUserWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaronTimeChanged, float, TimeDelta);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_FourParams(FTessaronDateChanged, int32, NewYear, int32, NewMonth, int32, NewDay, int32, NewHour);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTessaronTimeModeChanged, ECastrelTimeMode, InNewTimeMode);

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnStateChangedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnPlayerCastleChangedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnMainMenuChangedEvent, bool, InMainMenu);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnDelegationChangedEvent);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnPlayerWarChangedEvent, UFamilyBase*, PlayerFamily, UFamilyBase*, OtherFamily);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FMapModeChangedEvent, UMapModeBase*, InMapMode);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FCharacterDraggedEvent, UCharacterBase*, InCharacter, bool, InStarted);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FUnitDraggedEvent, UUnitBase*, InUnit, bool, InStarted);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FPopulationDraggedEvent, UProfessionData*, InProfession, bool, InStarted);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnTraditionNodeHoveredEvent, UTraditionTechNode*, InTraditionNode);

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

    // ---- Hourly event runner and time line (Events/Tessaron_GameStateEvents.cpp) ----
    // Fires the time-line entries due, runs the system-event check, then gives today's families
    // their family event check until one leaves an event active.
    virtual void RunEventChecks();
    // Queues one entry for the player's family; true, and the entry fired, once the queue holds it.
    UFUNCTION(BlueprintCallable)
    bool TriggerTimelineEvent(int32 Index, UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    bool TriggerTimelineEventsAtNode(ALocationBase* InNode, UCharacterBase* InCharacter);
    UFUNCTION(BlueprintPure)
    bool HasTimeLineEventsForLocation(ALocationBase* InLocation) const;
    UFUNCTION(BlueprintCallable)
    bool GetTimeLineEventNameForLocation(ALocationBase* InLocation, FText& OutText) const;
    UFUNCTION(BlueprintCallable)
    bool CheckGoAutomaticallyToEventState(TSoftClassPtr<ATessaron_StateBase> InState) const { return false; }
    // Entries whose refused queueing was reported already; a content error is reported once.
    TSet<int32> ReportedTimelineRefusals;
    // ---- end of event runner block ----
    // Writes the save slot the clock asks for at each new month; true when written.
    virtual bool SaveGameToSlot(const FString& SlotName, bool IsQuickSave);

    // ---- Daily family and rank work (Tessaron_GameStateDayWork.cpp) ----

    // The think queue: every family, refilled each day and drained by the hours' AI share.
    UPROPERTY(SaveGame) TArray<UFamilyBase*> FamiliesToThink;
    // The queue's length at the last refill.
    UPROPERTY(SaveGame) int32 FamiliesToThinkCount = 0;
    // The hourly event runner's queue: the player's family, then the other normal families.
    UPROPERTY(SaveGame) TArray<UFamilyBase*> FamiliesToHaveEvents;
    // Days after the campaign start before the first rank selection is due.
    UPROPERTY(EditDefaultsOnly, SaveGame) int32 RankStartDelay = 10;
    // TotalDays of the last rank selection and election; 0 while there was none.
    UPROPERTY(SaveGame) int32 LastFamilyRankSelectionDate = 0;
    UPROPERTY(SaveGame) int32 LastFamilyRankElectionDate = 0;
    UPROPERTY(EditDefaultsOnly) int32 FamilySelectionInterval = 730;
    // Days from a selection to the election that follows it.
    UPROPERTY(EditDefaultsOnly) int32 FamilyElectionDelay = 365;
    // The delegations that arrange a selection and an election at the rank location.
    UPROPERTY(EditDefaultsOnly) UDelegationData* ArrangeRankSelectionDelegation = nullptr;
    UPROPERTY(EditDefaultsOnly) UDelegationData* ArrangeRankElectionDelegation = nullptr;
    // The hidden location where ranks are decided.
    UPROPERTY(EditDefaultsOnly) FGameplayTagContainer RankLocationTag;
    UPROPERTY(SaveGame, BlueprintReadOnly) ERankStateType RanksStateType = ERankStateType::None;

    // Once per day before the day is announced: the families' day and objective work, the rank
    // envoys, the characters' first daily step. Without NewDay only the characters' step runs.
    virtual void RunFamilyAndRankDay(bool NewDay);
    // Negative once the first selection is overdue.
    UFUNCTION(BlueprintPure)
    int32 GetDaysUntilNextRankSelection() const;
    UFUNCTION(BlueprintPure)
    int32 GetDaysUntilNextRankElection() const;
    // Whole days from the first viceroy family's fiefdom to the rank location; 0 without one of
    // them or a path.
    UFUNCTION(BlueprintPure)
    int32 GetViceroyTravelDaysToRank() const;
    // The rank timer's fill, 0 to 1.
    UFUNCTION(BlueprintPure)
    float GetRankTimeProgress() const;
    UFUNCTION(BlueprintPure)
    ERankStateType GetRankStateType() const { return RanksStateType; }
    UFUNCTION(BlueprintCallable)
    void SetRankStateType(ERankStateType InRankStateType) { RanksStateType = InRankStateType; }
    UFUNCTION(BlueprintCallable)
    void SetLastFamilyRankSelectionDate() { LastFamilyRankSelectionDate = TotalDays.DateInDays; }
    UFUNCTION(BlueprintCallable)
    void SetLastFamilyRankElectionDate() { LastFamilyRankElectionDate = TotalDays.DateInDays; }
    UDelegationData* GetArrangeRankElectionDelegation() const { return ArrangeRankElectionDelegation; }
    // Why the senders cannot go to the targets, one entry a reason, appended to OutReasons; true as
    // soon as some sender can go to some target (Tessaron_GameStateCantSendReasons.cpp).
    UFUNCTION(BlueprintCallable)
    bool GetDelegationCantSendReasons(UDelegationData* InDelegation, const TArray<UCharacterBase*>& InPlayerCharacters,
                                      const TArray<UCharacterBase*>& InTargetCharacters, TArray<FDelegationCantSend>& OutReasons);
    // Adds the pair to the entry of the reason, or a new entry with its text.
    void CantSendReasonsWorker(ECanSendToDelegation Reason, UDelegationData* InDelegation, UCharacterBase* Character, UCharacterBase* Target,
                               TArray<FDelegationCantSend>& OutReasons);

protected:
    // What the clock and the day work use of the player controller; none without it.
    virtual UFamilyBase* GetPlayerFamily() const;
    virtual AFiefdom* GetPlayerFiefdom() const;
    virtual AMapManager* GetMapManager() const;
    virtual UActionPromptManager* GetActionPromptManager() const;
    // The game instance's families in registration order; empty without them.
    virtual TArray<UFamilyBase*> GetFamilies() const;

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
    // The share of the think queue whose turn has come this hour.
    void RunFamiliesAIShare();
    // Sends the viceroy's envoy to arrange the selection or election that falls due.
    void RunRankTiming();
    void SendRankEnvoy(UFamilyBase* Viceroy, UDelegationData* Delegation, bool Election);

public:
    // ---- Records: civil war, difficulty, the player's delegations, content settings ----

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    ETessaronDifficulty Difficulty = ETessaronDifficulty::Easy;
    // Added to a profession's production multiplier at Normal and at Hard difficulty.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float MediumDifficultyProductionMultiplier = 1.1f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float HardDifficultyProductionMultiplier = 1.5f;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool GaveGameStartDifficultyBuildings = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EGameOver GameOver = EGameOver::GameNotOver;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 YearsUntilGameOver = 50;

    // Years since the campaign start from which each civil-war state applies.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<ECivilWarState, int32> CivilWarYears;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> CivilWarAntagonist;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ECivilWarResult CivilWarResult = ECivilWarResult::Undecided;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<ECivilWarEffect, TWeakObjectPtr<UFamilyBase>> CivilWarEffect;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FText> CivilWarWinningEffectTexts;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FDelegationsInfo> PlayerDelegationsInfo;
    // Older records, merged into PlayerDelegationsInfo after a load.
    UPROPERTY(BlueprintReadOnly)
    TArray<UDelegationData*> PlayerStartedDelegations;
    UPROPERTY(BlueprintReadOnly)
    TArray<UDelegationData*> PlayerSuccessfulDelegations;
    UPROPERTY(BlueprintReadOnly)
    TMap<UDelegationData*, int32> PlayerSuccessfulDelegationCounts;

    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 ConflictResolutionSeed = 0;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FDataTableRowHandle EmperorCompanionsPeaceNegotioations;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    URelationData* DisobeyedLordRelation = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 DisobeyedLordRelationValue = -50;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 DisobeyedLordRelationDuration = 0;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 LocationRelationCooldown = 30;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FLocationRelation> LocationRelations;
    // Rolled once when a new campaign starts.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FStartingRelation> StartingRelations;
    UPROPERTY(EditDefaultsOnly, BlueprintReadWrite, SaveGame)
    TArray<FTimeLineEvent> TimeLineEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadWrite, SaveGame)
    FGameplayTagContainer TimeLineLogationTags;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector PopulationGrowthEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector PopulationShrinkEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterBecameChild;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterBecameYoung;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterBecameAdult;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterBecameMiddleAged;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterBecameElderly;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector CharacterDied;

    // Portraits: one tag list per skin colour (the index is the colour), the tags a head passes
    // on to the body and the body to the hat or hair, hat or hair tags that need the body to show
    // them, and the tags of a character's weakest skill (Tessaron_GameStatePortraits.cpp).
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FIL_TagSelector> SkinColors;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FIL_TagSelector HeadToBodyFilterTags;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FIL_TagSelector BodyToHatHairFilterTags;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FIL_TagSelector ExcludedIfNotIncludedHatHairTags;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FIL_TagSelector SkillFallbackTags;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<USkillData*, FIL_TagSelector> SmallestSkillToTagsMap;

    // The first skin colour sharing a tag with the list; -1 when none does.
    int32 GetSkinColorIndex(const TArray<FName>& Tags) const;
    // When the character's lowest skill is lower than every other by more than Margin: its
    // mapped tags (with the fallback ones) to keep off the portrait, or the fallback tags added
    // to the portrait's when it has none mapped.
    void GetPortraitSkillTags(const UCharacterBase* Character, int32 Margin, TArray<FName>& InOutPortraitTags, TArray<FName>& OutExcludeTags) const;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText BaronTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText CountTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText DukeTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText ViceroyTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText FeminineBaronTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText FeminineCountTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText FeminineDukeTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText FeminineViceroyTitle;

    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UEnumsToText* EnumsToText = nullptr;
    // Given to wounded characters.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UCharacterTraitData* Wounded = nullptr;

    UPROPERTY(BlueprintAssignable)
    FOnStateChangedEvent OnStateChanged;
    UPROPERTY(BlueprintAssignable)
    FOnPlayerCastleChangedEvent OnPlayerCastleChanged;
    UPROPERTY(BlueprintAssignable)
    FOnMainMenuChangedEvent OnMainMenuChanged;
    UPROPERTY(BlueprintAssignable)
    FOnDelegationChangedEvent OnDelegationChanged;
    UPROPERTY(BlueprintAssignable)
    FOnPlayerWarChangedEvent OnPlayerWarChanged;
    UPROPERTY(BlueprintAssignable)
    FMapModeChangedEvent MapModeChanged;
    UPROPERTY(BlueprintAssignable)
    FCharacterDraggedEvent CharacterDragged;
    UPROPERTY(BlueprintAssignable)
    FUnitDraggedEvent UnitDragged;
    UPROPERTY(BlueprintAssignable)
    FPopulationDraggedEvent PopulationDragged;
    UPROPERTY(BlueprintAssignable)
    FOnTraditionNodeHoveredEvent OnTraditionNodeHovered;

    // The state of the largest number of years already played; None before any.
    UFUNCTION(BlueprintPure)
    ECivilWarState GetCivilWarState() const;
    UFUNCTION(BlueprintCallable)
    void SetCivilWarResult(ECivilWarResult InResult) { CivilWarResult = InResult; }
    UFUNCTION(BlueprintCallable)
    void SetCivilWarEffectWinner(ECivilWarEffect InEffect, UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    bool DidEffectBecomeActive(ECivilWarEffect InEffect) const { return CivilWarEffect.Contains(InEffect); }
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetCivilWarEffectWinner(ECivilWarEffect InEffect) const;
    // Without a winner yet, true exactly for no family.
    UFUNCTION(BlueprintPure)
    bool DidWinEffect(ECivilWarEffect InEffect, UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool DidPlayerWinEffect(ECivilWarEffect InEffect) const;
    UFUNCTION(BlueprintPure)
    bool DidEmperorWinEffect(ECivilWarEffect InEffect) const;
    UFUNCTION(BlueprintCallable)
    void AddCivilWarWinningEffectText(FText InText) { CivilWarWinningEffectTexts.Add(InText); }
    UFUNCTION(BlueprintCallable)
    void SetGameOver(EGameOver InGameOver) { GameOver = InGameOver; }
    // The new difficulty reaches the economy through its next recomputation.
    UFUNCTION(BlueprintCallable)
    void SetDifficultyLevel(ETessaronDifficulty InDifficulty);
    // The Hard-difficulty head start, once per campaign.
    virtual void GiveGameStartDifficultyBuildings();

    UFUNCTION(BlueprintPure)
    bool PlayerHasStartedDelegation(UDelegationData* InData) const;
    UFUNCTION(BlueprintPure)
    bool PlayerHasSuccessfullyMadeDelegation(UDelegationData* InData) const;
    UFUNCTION(BlueprintPure)
    int32 GetPlayerSuccessfulDelegationCounts(UDelegationData* InData) const;
    UFUNCTION(BlueprintPure)
    int32 GetPlayerDelegationUniqueSuccessulCount(UDelegationData* InData) const;
    void SetPlayerDelegationStarted(UDelegationData* Delegation);
    void AddPlayerDelegationResult(UDelegationData* Delegation, UFamilyBase* TargetFamily, bool Success);
    // Moves the three older delegation records into PlayerDelegationsInfo and empties them; run at
    // the end of every game start.
    UFUNCTION(BlueprintCallable)
    void SyncPlayerDelegationsInfo();

    // Removes every binding of Object from all the game state's events.
    UFUNCTION(BlueprintCallable)
    void ClearAllEvents(UObject* Object);
    UFUNCTION(BlueprintCallable)
    void HoverTradition(UTraditionTechNode* InTradition) { OnTraditionNodeHovered.Broadcast(InTradition); }
    UFUNCTION(BlueprintCallable)
    void StartCharacterDragAndDrop(UCharacterBase* InCharacter, bool InStarted) { CharacterDragged.Broadcast(InCharacter, InStarted); }
    UFUNCTION(BlueprintCallable)
    void StartUnitDragAndDrop(UUnitBase* InUnit, bool InStarted) { UnitDragged.Broadcast(InUnit, InStarted); }
    UFUNCTION(BlueprintCallable)
    void StartPopulationDragAndDrop(UProfessionData* InProfession, bool InStarted) { PopulationDragged.Broadcast(InProfession, InStarted); }

    // A state above the default one with the flag decides; with only the default state open, true.
    UFUNCTION(BlueprintPure)
    bool ShowControls() const;
    UFUNCTION(BlueprintPure)
    bool ShowDefaultState() const;
    UFUNCTION(BlueprintPure)
    bool GetShowEnemyListOnRight() const;
    UFUNCTION(BlueprintCallable)
    ATessaron_StateBase* GetTessaronState(TSoftClassPtr<AStateBase> State) const;
    // None when nothing changed on the stack.
    UFUNCTION(BlueprintCallable)
    ATessaron_StateBase* SetTessaronState(TSoftClassPtr<AStateBase> State, bool ClearPreviousStates);
    UFUNCTION(BlueprintCallable)
    ATessaron_StateBase* GetCurrentTessaronState(bool IgnoreTutorials) const;

    TArray<UCompanionData*> GetEmperorCompanionsForPeaceNegotiations() const;

    // Content creates a bandit army at the node; nothing natively.
    UFUNCTION(BlueprintNativeEvent)
    bool CreateBanditsArmy(ANodeBase* InNode, int32 InSize, int32 InType);
    // Content creates the characters of a new campaign; nothing natively.
    UFUNCTION(BlueprintNativeEvent)
    void GenerateStartingCharacters();

    // ---- Conflicts (Conflicts/Tessaron_GameStateConflicts.cpp) ----

    // The family that wins a social conflict without a battle: the creditor of the first
    // family's first opponent, or the reverse; none in military conflicts.
    UFUNCTION(BlueprintCallable)
    UFamilyBase* ShouldAutoWinConflict(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, bool InUseAllies,
                                       UFamilyBase*& OutLoser) const;
    // One of the least chosen playgrounds of the type whose tags match and whose templates fit
    // the number of sides; none when no playground fits.
    static UPlaygroundData* SelectPlaygroundForTag(EPlaygroundType Type, const FGameplayTagContainer& Tags, int32 TeamCount,
                                                   const TArray<UPlaygroundData*>& AlreadyChosen);

    // Starts a conflict: with a unit of the player's family the set-up state is pushed, else the
    // simulation resolves it before the call returns.
    UFUNCTION(BlueprintCallable)
    void StartMilitaryConflict(TSoftClassPtr<AStateBase> InConflictState, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                               const TArray<FGameplayTagContainer>& InTags, UObject* InCallbackObject);
    UFUNCTION(BlueprintCallable)
    void StartSocialConflict(TSoftClassPtr<AStateBase> InSetupState, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                             const TArray<FGameplayTagContainer>& InTags, const TArray<int32>& InNumCompanions,
                             const FGameplayTagContainer& InCompanionTags, bool InUseAllies, UObject* InCallbackObject);
    // Resolves the conflict by the seeded simulation on ConflictResolutionSeed and applies its
    // outcome; the callback object hears of the end.
    UFUNCTION(BlueprintCallable)
    void SolveConflictForAI(EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants, FVector InPosition,
                            const TArray<FGameplayTagContainer>& InTags, bool InUseAllies, bool InUseDebt, UObject* InCallbackObject,
                            const TArray<UPlaygroundData*>& InPlaygrounds, TArray<UWinningEffect*>& OutEffects,
                            const TArray<float>& InPlayerWeights);
    // How often of InSteps runs, in percent, the family would win each playground; the seed is
    // left as it was.
    UFUNCTION(BlueprintCallable)
    void PredictWinsPlaygrounds(UObject* InCallbackObject, EPlaygroundType InType, const TArray<UUnitBase*>& InParticipants,
                                const TArray<UPlaygroundData*>& PossiblePlaygrounds, bool UseDebt, bool UseAllies, UFamilyBase* PredictingFamily,
                                const TArray<float>& InPlayerWeights, TArray<int32>& OutChances, int32 InSteps);
    // Answers a set-up state on the stack and leaves it; false when none waits. For runs without
    // a player: the battle is fought with the battle tree on the player's side when the conflict
    // state has a tree, else answered as the simulation answers an AI family's conflict.
    bool AnswerConflictSetup();
    // For runs without a player: the tree plays the player's side of a fought battle, and an
    // ended battle is counted and left. Fighting tells whether one is still on; false when it
    // ran too long, with the reason.
    bool PlayHeadlessBattle(bool& OutFighting, FString& OutMessage);
    // The class default of the conflict state the controller's data names; none with the reason.
    const AConflictResolutionState* GetSimulationStateData(FString& OutError) const;
    // Both conflict states' data load and name the right classes; false with the reason.
    bool ValidateConflictStateData(FString& OutError) const;
    // Each family's share of interest per playground, from the playgrounds' winning effects.
    TArray<TArray<float>> ComputeFamilyPlaygroundWeights(const AConflictResolutionState* Defaults, UObject* InCallbackObject,
                                                         const TArray<UFamilyBase*>& Families, const TArray<UUnitBase*>& Participants,
                                                         const TArray<UPlaygroundData*>& Playgrounds, const TArray<float>& InPlayerWeights) const;
    void GetConflictSummary(TArray<FString>& OutLines) const;

    UPROPERTY(SaveGame)
    FConflictCounters ConflictCounters;
    // Frames the fought battle of a run without a player has taken so far.
    int32 HeadlessBattleFrames = 0;
    // The campaign's conflict records, oldest first.
    UPROPERTY(SaveGame)
    TArray<UConflictRecord*> ConflictRecords;

private:
    void ApplySimulatedOutcome(const AConflictResolutionState* Defaults, EPlaygroundType InType, const TArray<UUnitBase*>& Participants,
                               const TArray<UFamilyBase*>& Families, const TArray<UPlaygroundData*>& Playgrounds,
                               const FConflictSimulation::FResult& Result, bool InUseAllies, UObject* InCallbackObject, AFiefdom* HostFiefdom,
                               TArray<UWinningEffect*>& OutEffects);
    AConflictResolutionSetup* PushConflictSetup(TSoftClassPtr<AStateBase> InSetupState, bool& OutAlreadyActive);
    void ReportConflictContentError(const FString& Message) const;

public:

    // ---- Starting relations of a new campaign (Tessaron_GameStateStartingRelations.cpp) ----
    // Rolls the StartingRelations rows between members of different normal families; false
    // without a game instance or while a save is being loaded.
    UFUNCTION(BlueprintCallable)
    bool GenerateStartingRelations();
    bool GenerateStartingRelationsWith(FStartingRelationsRandom& Random);

    // ---- Attitudes towards the emperor and disobeyed lords (Families/FamilyCrown.cpp) ----
    // Tallies over the normal families; all 0 without a game instance.
    UFUNCTION(BlueprintCallable)
    void GetEmperorAttitudeValues(int32& OutAgainst, int32& OutWith, int32& OutKnown, int32& OutTotal) const;
    UFUNCTION(BlueprintPure)
    int32 GetAgainstEmperorPercentage() const;
    UFUNCTION(BlueprintPure)
    int32 GetWithEmperorPercentage() const;
    UFUNCTION(BlueprintPure)
    int32 GetAttitudeTowardsEmperorKnownPercentage() const;
    UFUNCTION(BlueprintPure)
    int32 GetEmperorAttitudeDecidedPercentage() const;
    // During the civil war, a family on the other side from its overlord earns the disobeyed-lord
    // relation from the overlord and the overlord's war allies, once each.
    void CheckForDisobeyedLord(UFamilyBase* Family);
    void CheckDisobeyedLords();
    UFUNCTION(BlueprintCallable)
    void SetCivilWarAntagonist(UFamilyBase* InFamily);
    // ---- end of attitudes block ----

    // Why a war cannot be declared, as the player reads it (WarDeclaration.cpp).
    UFUNCTION(BlueprintPure)
    FText GetCantDeclareWarText(ECanDeclareWar InReason, UFamilyBase* InAttacker, UFamilyBase* InVictim, FDataTableRowHandle InWarType) const;

    // ---- Map modes ----

    UPROPERTY(BlueprintReadOnly)
    UMapModeBase* MapMode = nullptr;

    // False when the mode is already active or cannot be made; no mode disables.
    UFUNCTION(BlueprintCallable)
    bool EnableMapMode(UMapModeData* InMode);
    UFUNCTION(BlueprintCallable)
    void DisableMapMode() { EnableMapMode(nullptr); }
    UFUNCTION(BlueprintPure)
    bool IsInMapMode(UMapModeData* InMode) const;
    // The mode that colours the provinces: only in the default state.
    UFUNCTION(BlueprintPure)
    UMapModeBase* GetProvinceOverrider() const;
    UFUNCTION(BlueprintPure)
    bool AllowResourceSelection() const;
    bool ShouldShowProvinces() const;
    bool ShouldAlwaysShowProvinces() const;

    // ---- Set-up and state-change reactions ----

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> CastrelGameInstance;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_EventManager> EventManager;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPlayerController> StrategyPlayerController;
    // What the open screens have selected; active on the map.
    UPROPERTY(BlueprintReadOnly)
    TSoftObjectPtr<ALocationBase> Location;
    UPROPERTY(BlueprintReadOnly)
    TSoftObjectPtr<ABuildingBase> Building;
    UPROPERTY(BlueprintReadOnly)
    TSoftObjectPtr<ATraderoute> Traderoute;
    // The last camera decision: the current state lets the camera follow the selection.
    UPROPERTY(BlueprintReadOnly)
    bool StateAllowedCamera = false;
    // Seconds of the blend to a location; the blend back takes half.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float CameraFadeInTime = 0.5f;
    UPROPERTY(BlueprintReadOnly)
    bool InitializationComplete = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UNotificationsSystem* NotificationsSystem = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> GodFamily;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UFamilyData* GodFamilyData = nullptr;

    bool SetStatesController(AVerdanholmStates_PlayerController* Controller) override;
    bool InitializeStates(AVerdanholmStates_PlayerController* Controller) override;
    void OnInitializeStates() override;
    void OnCurrentStateChanged(AStateBase* NewCurrent, AStateBase* OldCurrent) override;
    // Keeps the selection of the open screens active on the map and the camera on it.
    virtual void UpdateActiveSelection();
    // Music and ambience for the states now open.
    void OnStatesRefreshed() override;
    void RefreshMusicAndAmbience() { OnStatesRefreshed(); }
    void BroadcastMainMenu(bool InMainMenu) override;

    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

private:
    FDelegationsInfo& FindOrAddDelegationsInfo(UDelegationData* Delegation);
    const FDelegationsInfo* FindDelegationsInfo(const UDelegationData* Delegation) const;
    // Algorithm of ShowControls and ShowDefaultState over one state flag.
    bool AnyStateAboveDefaultHasFlag(bool ATessaron_StateBase::*Flag) const;
    // The default state test of a state change, with the action prompts refreshed after it.
    void UpdateInDefaultState(AStateBase* NewCurrent);
    void UpdateActionPrompts();
    void PlayStateSound(AStateBase* State);
    // Blends the camera to the selected location, or back to the pawn, when the current state
    // changed what it allows or the selection changed.
    void UpdateCamera(bool bSelectionChanged);
    // This object's and the notifications' saved fields.
    void RestoreFromSave(const UTessaron_SaveGame& Save);
    // Hands the map mode back to the controller's pool.
    void ReleaseMapMode();
    // The map manager's zoom level applied again, which redraws every province.
    void RedrawProvinces();
};
