#pragma once

#include "CoreMinimal.h"
#include "BasicSettings_GameInstance.h"
#include "GameInstance/AnalyticsBridge.h"
#include "GameInstance/CharacterIconQueue.h"
#include "GameInstance/SaveHeaderFile.h"
#include "Tessaron_GameInstance.generated.h"

class AStrategyPlayerController;
class ATessaron_GameState;
class ATutorialStepState;
class UCanvas;
class UCharacterBase;
class UDaySettings;
class UPopulationGrowth;
class USkillSettings;
class UTessaron_SaveGame;
class UTextureRenderTarget2D;
class UTradeMeter;

// The game's game instance: it lives for the whole run and holds the campaign's registries, the
// save being loaded and the configuration singletons the game reads from the Game ini.
UCLASS(config = Game)
class UTessaron_GameInstance : public UBasicSettings_GameInstance
{
    GENERATED_BODY()

public:
    // --- Registries of live objects, factories, start-up and shutdown (registry) ---
    // The registries are strong references of this object, which lives for the whole run: what they
    // hold stays alive; the root marks keep it alive across a level change as well.

    // Living characters, in creation order.
    UPROPERTY(SaveGame)
    TArray<UCharacterBase*> Characters;
    // Characters that died; they stay for the history of relations and family trees.
    UPROPERTY(SaveGame)
    TArray<UCharacterBase*> DeadCharacters;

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
    // Drops the singletons and empties the registries, letting go of every root mark they set.
    void Shutdown() override;

    // Drops the four singletons and makes them again from the Game ini, this object their outer.
    void RefreshSettingsCaches();
    // Drops the four singletons; the mirror fields stay null until the next refresh.
    void ClearSettingsCaches();

    // Developer diagnostics; they change nothing.
    UFUNCTION(BlueprintCallable)
    void TestTickers(UObject* WorldContextObject);

    // Un-roots and empties Characters, DeadCharacters and DynamicCharacters.
    UFUNCTION(BlueprintCallable)
    void ClearCharacters();

    // Empties every registry of a campaign, in the order the objects' clean-up relies on.
    UFUNCTION(BlueprintCallable)
    void ClearDataOnNewGame();
    UFUNCTION(BlueprintCallable)
    void ClearDataOnReturnToMenu();

    UFUNCTION(BlueprintPure)
    UTessaron_SaveGame* GetLoadGame() const { return LoadGame; }
    UFUNCTION(BlueprintPure)
    bool IsLoading() const { return LoadGame != nullptr; }

    // The process-wide tutorials switch (true: tutorials off).
    UFUNCTION(BlueprintPure)
    static bool GetDisableTutorials();
    // Sets the process-wide switch and the saved choice.
    UFUNCTION(BlueprintCallable)
    void SetDisableTutorials(bool Disable);
    // --- end of registry block ---

    // Tutorial records: the steps finished in this campaign, in finishing order, and the steps
    // finished once and then re-armed to run again (kept across new campaigns).
    UPROPERTY(SaveGame)
    TArray<TSoftClassPtr<ATutorialStepState>> FinishedTutorials;
    UPROPERTY(SaveGame)
    TArray<TSoftClassPtr<ATutorialStepState>> PreviouslyFinishedTutorials;

    // Records a tutorial step as finished; false when it was already, or is no tutorial step.
    UFUNCTION(BlueprintCallable)
    bool FinishTutotorial(UClass* InState);
    UFUNCTION(BlueprintPure)
    bool HasFinishedTutorial(TSoftClassPtr<ATutorialStepState> TutorialClass) const;
    // Finished now, or finished before and re-armed.
    UFUNCTION(BlueprintPure)
    bool HasPreviouslyFinishedTutorial(TSoftClassPtr<ATutorialStepState> TutorialClass) const;
    // Re-arms a finished step so that it runs again when its conditions hold.
    UFUNCTION(BlueprintCallable)
    bool RetriggerTutorial(TSoftClassPtr<ATutorialStepState> InTutorial);
    // Re-arms every finished step that could start in the game state's current state.
    UFUNCTION(BlueprintCallable)
    bool RetriggerAllTutorialsInState(ATessaron_GameState* InGameState);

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

    // Characters waiting for their portrait icon, front first.
    UPROPERTY(Transient)
    TArray<FCharacterIconQueue> IconQueue;

    // Queues an icon for the character; a queue that held nothing starts processing at once.
    void AddToIconQueue(UCharacterBase* Character);
    // Draws the entries from the front, each once all it needs is in memory; stops at the first
    // that waits for a load.
    void ProcessIconQueue();
    // The completion of the queue's asset loads.
    UFUNCTION()
    void OnFinishedLoadingIconAsset();
    // True when the step must wait for a load; otherwise the slot holds the piece or null.
    bool LoadIconPiece(const TSoftObjectPtr<UPIL_PortraitPiece>& Reference, UPIL_PortraitPiece*& Slot);
    // The same for the texture of the piece's image for the age group.
    bool LoadIconPieceTexture(const UPIL_PortraitPiece* Piece, FName AgeGroup, UTexture2D*& Slot);
    // Draws one layer: the whole texture at the image's place and size, white where it is missing.
    static void DrawPortraitImage(UCanvas* Canvas, const FPIL_Image& Image, UTexture2D* Texture);

    // Save games ----------------------------------------------------------------------------
    // The list of saves the menus show, newest first (see USaveHeaderFile); not saved.
    UPROPERTY(Transient)
    TArray<FSaveHeaderData> SaveHeaderData;

    // The states a loaded save was written in, pushed again and given their records. The
    // controller's start-up runs each twice: first with LoadData, after the rest of the restore
    // without. Nothing happens without a load or a record. False, with the message, when the
    // state cannot be had; the load then stops.
    bool RestoreRanksState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError);
    bool RestoreConflictResolutionState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError);
    // The set-up state is pushed whatever LoadData says; it never stops a load.
    bool RestoreConflictResolutionSetupState(AStrategyPlayerController* Controller, bool LoadData);

    // --- Headless run of in-game days (Tessaron_GameInstanceDaysRun.cpp) ---
    bool BeginDaysRun(const FLaunchOptions& Options, FString& OutError) override;
    EDaysRunState TickDaysRun(FString& OutMessage) override;
    // One in-game hour at the fastest time mode of the game state's class.
    float GetDaysRunFrameSeconds() const override;
    int32 GetDaysRunDaysPlayed() const override;
    bool TakeDaysRunYear(FString& OutDate) override;
    void GetDaysRunSummary(TArray<FString>& OutLines) const override;
    bool SaveDaysRun(const FString& Slot, FString& OutError) override;
    bool LoadDaysRun(const FString& Slot, FString& OutError) override;
    // --- end of headless run block ---

private:
    // Resolves an asset already in memory, or asks for its load.
    template <typename T> bool LoadIconAsset(const FSoftObjectPath& Path, T*& Slot);
    // True when a load was asked for or one is in flight; false when the asset stays absent.
    bool RequestIconAsset(const FSoftObjectPath& Path);
    void DrawIcon(const FCharacterIconQueue& Entry, UTextureRenderTarget2D* Target, FName AgeGroup);

    // The one asset load of the queue in flight, the last one that completed, and the assets
    // found absent after their load or of another class; forgotten when the queue runs empty, so
    // a later icon tries them again.
    FSoftObjectPath IconAssetLoading;
    FSoftObjectPath IconAssetLoaded;
    TSet<FSoftObjectPath> IconAssetsUnusable;

    // Headless run of in-game days: where it stands and what it started from.
    ATessaron_GameState* GetDaysRunGameState() const;
    FString GetDaysRunDateText(int32 DateInDays) const;
    // Why the running clock does not move; empty when nothing holds it.
    FString GetDaysRunHoldReason() const;
    bool bDaysRunStarted = false;
    int32 DaysRunTarget = 0;
    int32 DaysRunSeed = 0;
    int32 DaysRunStartDay = 0;
    int32 DaysRunLastDay = 0;
    int32 DaysRunLastYear = 0;
    int32 DaysRunFramesWaiting = 0;
    bool bDaysRunNewYear = false;
};
