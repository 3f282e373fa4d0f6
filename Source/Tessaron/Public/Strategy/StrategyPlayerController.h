#pragma once

#include "CoreMinimal.h"
#include "Math/Quat.h"
#include "Math/Vector.h"
#include "StreamableManager.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "VerdanholmStates_PlayerController.h"

#include <memory>
#include "StrategyPlayerController.generated.h"

class ABlendingCamera;
class AEENM_EventManager;
class AFiefdom;
class AMapManager;
class ANodeBase;
class AProvince;
class AQualityManager;
class AStrategyPawn;
class ATessaron_GameState;
class ATessaron_StateBase;
class SEDC_LogWindow;
class UActionPromptManager;
class UBaseWidget;
class UCaravanBase;
class UCastleData;
class UCharacterBase;
class UEventWidget;
class UFamilyBase;
class UFamilyData;
class UResourceData;
class UMapModeBase;
class USplineComponent;
class UTessaron_StateWidget;
class UMaterialParameterCollection;
class UStateData;
class UTessaron_GameInstance;
class UTooltipWidget;
class ATutorialStepState;
class UMaterialInterface;
class UWidget;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FStrategyPlayerControllerEvent);

// The player controller of the campaign map: it runs the loading stages, starts or restores the
// campaign, and turns the player's mouse and keys into selections and state hooks.
UCLASS(config = Game)
class AStrategyPlayerController : public AVerdanholmStates_PlayerController
{
    GENERATED_BODY()

public:
    AStrategyPlayerController();

    // ---- Loading stages and game start ----

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AStrategyPawn> StrategyPawn;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AMapManager> MapManager;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AEENM_EventManager> EventManager;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> CastrelGameInstance;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<AMapManager> MapManagerClass;

    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<AEENM_EventManager> EventManagerClass;

    // Loaded with the event manager's class.
    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UEventWidget> EventWidgetClass;

    // Not loaded by the stages.
    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<UBaseWidget> EventLocatorWidgetClass;

    // Bundles each loading stage loads with its assets.
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadPortraitBundles{FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadCharacterBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadDelegationsBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadFamilyBundles{FName("Gameplay")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadRelationBundles{FName("Gameplay")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadEventCollectionBundles;
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadStateBundles{FName("Class")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadBuildingRandomizationBundles{FName("Models")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadResourceBundles{FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadSkillBundles{FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadCompanionsBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadMilitaryUnitsBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadTraditionsBundles{FName("Gameplay")};
    // Character and family traits alike.
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadTraitsBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadActionPromptBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadMapModeBundles{FName("Gameplay"), FName("HUD")};
    UPROPERTY(EditDefaultsOnly)
    TArray<FName> PreLoadRankBundles{FName("Gameplay")};

    // The family the player plays, its live family, and its fiefdom and castle as cached.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TSoftObjectPtr<UFamilyData> PlayerFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> PlayerFamilyBase;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<AFiefdom> CachedFiefdom;
    UPROPERTY(SaveGame)
    TSoftObjectPtr<UCastleData> CachedCastle;

    UPROPERTY(EditDefaultsOnly)
    FString QuickSaveFile = "QuickSave";

    // The slot content uses for an ordinary save.
    UPROPERTY(EditDefaultsOnly, SaveGame)
    FString SaveFile = "SaveGame";

    // The states the post-load restore pushes.
    UPROPERTY(EditDefaultsOnly)
    UStateData* ConflictResolutionData = nullptr;
    UPROPERTY(EditDefaultsOnly)
    UStateData* ConflictResolutionSetupData = nullptr;
    UPROPERTY(EditDefaultsOnly)
    UStateData* RankData = nullptr;

    UPROPERTY(EditDefaultsOnly)
    bool IsBlendingCameraDisabled = false;

    // City-grid streaming: every UpdateLocationsDelay seconds the nearest locations keep theirs.
    UPROPERTY(EditDefaultsOnly)
    float UpdateLocationsDelay = 0.5f;
    UPROPERTY(EditDefaultsOnly)
    int32 MaxLocationsVisible = 5;
    UPROPERTY(Transient)
    float TimeUnitNextLocationsUpdate = 0.f;

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UActionPromptManager* ActionPromptManager = nullptr;

    UPROPERTY(EditDefaultsOnly)
    bool ShowAIPlanVisualizer = false;

    UPROPERTY(EditAnywhere, SaveGame)
    bool LandingDone = false;

    // Overrides of the start-up the states controller drives.
    bool InitializePawn() override;
    bool StartLoading() override;
    void StartGameSession() override;
    void FinishGameLoad() override;
    void FinishInitialization() override;
    void OnMainMenu_Implementation(bool InMainMenu) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // Stage names the stage just finished; this starts the next one. Each completion holds the
    // controller weakly, so a controller gone before its load completes hears nothing.
    UFUNCTION()
    void OnFinishLoadingStage(ECastrelLoadingStage Stage, double StartTime);

    UFUNCTION(BlueprintCallable)
    static void DoEnableLoadingScreen(bool bPlayUntilStopped, float PlayTime);

    UFUNCTION(BlueprintNativeEvent)
    void OnFullyInitialized();
    UFUNCTION(BlueprintNativeEvent)
    void OnCastleChanged();

    // The player's family: the cache, else the registered family of PlayerFamily, then cached.
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetPlayerFamilyBase() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetHeadOfFamily() const;
    // The cached fiefdom and castle when they are in memory; never loads.
    UFUNCTION(BlueprintPure)
    AFiefdom* GetPlayerFiefdom() const;
    UFUNCTION(BlueprintPure)
    UCastleData* GetPlayerCastle() const;
    // Finds the player's castle and fiefdom again; a change is announced once the game runs.
    UFUNCTION(BlueprintCallable)
    void UpdateCachedPlayerFiefdom();
    // Every UpdateLocationsDelay seconds of real time: the MaxLocationsVisible locations nearest
    // the view (the active one first) show their towns, the others hide theirs.
    virtual void UpdateLocations(float DeltaTime);

    // The developer log window of this session, made when the game starts.
    const std::shared_ptr<SEDC_LogWindow>& GetLogWindow() const { return LogWindow; }
    // Shows or hides the developer log window over the game; only with cheats allowed.
    void ToggleLogWindow();
    bool IsLogWindowShown() const { return LogWindowShown; }

    // ---- Tooltip registry (the tooltip subsystem opens and closes them) ----

    // The open tooltips by identifier, and the widgets they were opened from.
    UPROPERTY(Transient, Instanced)
    TMap<FName, UTooltipWidget*> TooltipWidgets;
    UPROPERTY(Transient)
    TMap<FName, TWeakObjectPtr<UWidget>> TooltipSources;

    // Closes every open tooltip (off the screen, not pooled): state changes, end of play, the main menu.
    UFUNCTION(BlueprintCallable)
    virtual void DestroyAllTooltips();
    // Forgets the tooltip of ID; with RemoveFromParent it also leaves the screen for the pool.
    UFUNCTION(BlueprintCallable)
    virtual void DestroyTooltip(FName ID, bool RemoveFromParent);
    // Opens a data or custom-text tooltip from Source, or gives the one open under ID (one of
    // another text is closed first). ClearOthers closes everything outside Parent's chain.
    UTooltipWidget* AddTooltip(UWidget* Source, FName ID, const FText& Text, UMaterialInterface* Material, const FText& Title,
                               UObject* CustomObject, TSoftClassPtr<UTooltipWidget> WidgetClass, UTooltipWidget* Parent,
                               bool MenuTooltip, float StartTime, bool ClearOthers, const TArray<FText>& AdditionalTexts,
                               TSoftClassPtr<ATutorialStepState> Tutorial);
    void RegisterTooltip(UWidget* Source, FName ID, UTooltipWidget* Tooltip);
    // The owner of ID is no longer hovered: its despawn time starts.
    void UnhoverTooltip(FName ID);
    // Closes (off the screen, not pooled) every tooltip outside Parent's chain of parents;
    // whether any was closed.
    static bool DeleteTooltipsNotRelatedToParent(AStrategyPlayerController* Controller, UTooltipWidget* Parent);
    void CloseTooltipIfTextDiffers(FName ID, const FText& Text);
    // Whether a tooltip below this one is hovered or still counting down.
    bool IsAnyChildTooltipHovered(const UTooltipWidget* Tooltip) const;

    // ---- Developer console ----

    // Console commands flagged as cheats, typed into the log window too, follow the cheat switch.
    bool AreCheatsAllowed() const override { return AllowCheats; }

    // ---- Controller services and the quality manager ----

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AQualityManager> QualityManager;

    UPROPERTY(BlueprintAssignable)
    FStrategyPlayerControllerEvent OnValuesChanged;

    UPROPERTY(BlueprintReadOnly)
    bool ShowSkills = false;

    // The player wants to buy these, and does not want to sell those; by default neither.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UResourceData*> NotInterestedSelling;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UResourceData*> InterestedBuying;

    UFUNCTION(BlueprintPure)
    bool GetIsInterstedInBuying(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    bool GetIsInterstedInSelling(UResourceData* InResource) const;
    UFUNCTION(BlueprintCallable)
    void SetNotInterestedInBuying(UResourceData* InResource, bool InIsInterested);
    UFUNCTION(BlueprintCallable)
    void SetNotInterestedInSelling(UResourceData* InResource, bool InIsInterested);

    // Shows or hides skills on the characters; the player's family members hear of a change.
    UFUNCTION(BlueprintCallable)
    void EnableShowSkills(bool Show);

    // The first live state from the bottom of the stack whose widget is exactly of that class.
    UFUNCTION(BlueprintCallable)
    UTessaron_StateWidget* GetStateWidget(TSubclassOf<UTessaron_StateWidget> StateWidget);

    UFUNCTION(BlueprintCallable)
    void HandleAchivement(FName AchievementName);
    UFUNCTION(BlueprintCallable)
    void HandleAchivementProgress(FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName);
    UFUNCTION(BlueprintCallable)
    void HandleAchivementSetProgress(FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName);

    // Ends the program through the fatal-error report (crash reporting tests).
    UFUNCTION(BlueprintCallable)
    void CrashTest();

    UFUNCTION(BlueprintCallable)
    void ClearAllEvents(UObject* Object);
    UFUNCTION(BlueprintCallable)
    void ClearAllEventsFromAll();

    // Links the first live quality manager of the world and applies the quality settings.
    void FindQualityManager();
    void OnQualitySettingChanged(EQualityOptionType Setting) override;

    // ---- Input: mouse and keys, hover and selection, camera blends ----

    // Roads fade in while the camera rises between these heights (default state only).
    UPROPERTY(EditDefaultsOnly)
    float RoadSplineMinHeight = 4000.f;

    UPROPERTY(EditDefaultsOnly)
    float RoadSplineMaxHeight = 10000.f;

    // Receives "RoadAlpha", "RoadSelect" and "SelectedPosition".
    UPROPERTY(EditDefaultsOnly)
    UMaterialParameterCollection* MapParameterCollection = nullptr;

    UPROPERTY()
    bool WereRoadsEnabled = false;

    UPROPERTY(EditDefaultsOnly)
    float SelectRoadRadius = 1000.f;

    // The node content selected, the node under the mouse while a road position is chosen, the
    // caravan content marked as hovered and the province under the mouse that may be clicked.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ANodeBase> SelectedNode;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ANodeBase> CurrentHoveredNode;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UCaravanBase> CurrentHoveredCaravan;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<AProvince> SelectedProvince;

    UPROPERTY(BlueprintReadWrite)
    bool ShowCheatMenu = false;

    UPROPERTY(BlueprintReadWrite)
    bool ShowEventDebuggingOnly = false;

    // Allow the cheat menu and the HUD toggle.
    UPROPERTY(Config)
    bool AllowCheats = false;

    UPROPERTY(Config)
    bool EventDebugging = false;

    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ABlendingCamera> BlendingCamera;

    // Settings copied into each new blending camera.
    UPROPERTY(EditDefaultsOnly)
    float BlendingCameraRotation = 0.1f;

    UPROPERTY(EditDefaultsOnly)
    bool UseBlendingCameraRotationBezier = false;

    UPROPERTY(EditDefaultsOnly)
    float BlendingCameraPosition = 1.f;

    UPROPERTY(EditDefaultsOnly)
    bool UseBlendingCameraPositionBezier = false;

    UPROPERTY(EditDefaultsOnly)
    float CameraBlendDistance = 3000.f;

    // Blends the view to InTarget over InTime seconds, after first flying the pawn near it
    // when MoveToPositionFirst is set. A running blend to another target restarts from where
    // its camera is, without a fly-in.
    UFUNCTION(BlueprintCallable)
    void StartBlending(AActor* InTarget, float InTime, bool MoveToPositionFirst);
    UFUNCTION(BlueprintCallable)
    void DestroyBlendingCamera();
    void GetActorViewPoint(const AActor* Actor, FVector& OutLocation, FQuat& OutRotation) const;

    UFUNCTION(BlueprintCallable)
    void SetSelectedNode(ANodeBase* InNode);
    // Clears the selection unless another live node is selected.
    UFUNCTION(BlueprintCallable)
    void ClearSelectedNode(ANodeBase* InNode);
    // InClear forgets the caravan only when it is the hovered one.
    UFUNCTION(BlueprintCallable)
    void SetHoveredCaravan(UCaravanBase* InCaravan, bool InClear);
    // Whether the ray passes within 400 units (horizontally, at the road end's height) of the
    // spline at Time, and Node there is a live fiefdom.
    static bool IsRayNearRoadEnd(const FVector& Origin, const FVector& Direction, const USplineComponent* Spline, float Time,
                                 const ANodeBase* Node);

    // The mouse position of the local player's viewport as a world ray; false without a local
    // player, a viewport or a mouse position.
    virtual bool GetMouseWorldPosition(FVector& OutOrigin, FVector& OutDirection) const;
    // The last entry of the game state's stack when it is a live game screen, else none.
    ATessaron_StateBase* GetTopTessaronState() const;

    UFUNCTION(BlueprintNativeEvent)
    void OnMouseRight(bool Pressed);
    UFUNCTION(BlueprintNativeEvent)
    void OnMouseMiddle(bool Pressed);

    virtual void OnSpace();
    virtual void OnConfirm();
    void OnMouseLeftPressed();
    void OnMouseLeftReleased();
    void OnMouseRightPressed();
    void OnMouseRightReleased();
    void OnMouseMiddlePressed();
    void OnMouseMiddleReleased();
    void OnCheat();
    // Pressing the key of the speed that runs pauses.
    void OnTimeKey(ECastrelTimeMode NewMode);

    void SetupInputComponent() override;
    void PlayerTick(float DeltaTime) override;
    // Only with cheats allowed.
    void ToggleHud() override;
    // The quick-save slot, through the campaign's saves.
    void OnQuickSave_Implementation() override;
    void OnQuickLoad_Implementation() override;

    // Ready for keys: fully started and no widget waiting for a key.
    bool IsReadyForKeys() const;

private:
    struct FRoadHover;

    // The world's game state when it is a live campaign game state.
    ATessaron_GameState* GetCampaignGameState() const;
    void UpdateCampaignStateWidgets();
    // The campaign's map mode while only the default state is shown, else none: it takes over
    // province hover and clicks from the screen.
    UMapModeBase* GetDefaultStateMapMode() const;
    // Once per frame: the road under the mouse, the preview path, road visibility and the
    // map's road parameters; then the province under the mouse.
    void UpdateRoadSelection(float DeltaTime);
    void UpdateProvinceSelection();
    float ComputeRoadAlpha(const ATessaron_StateBase* Top) const;
    FRoadHover FindRoadPosition(ATessaron_StateBase* State) const;

    std::shared_ptr<SEDC_LogWindow> LogWindow;
    bool LogWindowShown = false;
    // A start that cannot go on says why once.
    bool ReportedStartProblem = false;

    // Asks for the load that finishes Next, with a completion that runs the next stage.
    void RequestStage(ECastrelLoadingStage Next);
    FStreamableDelegate StageCompletion(ECastrelLoadingStage Next);
    // Stops the loading screen, makes the host widgets and waits for the screen layout.
    void FinishLoadingStages();
    void ReportStartProblem(const FString& Problem);
    // One pass over the saved ranks, conflict and set-up states; false (the load stopped) when
    // one cannot be had.
    bool RestoreSavedStates(bool LoadData);
    // A new campaign's view: above the last player start, at a height the pawn allows.
    void PlacePawnAtPlayerStart(AStrategyPawn& Pawn);
    // A loaded campaign's view: the saved target, height and tilt, shown from the first frame.
    static void RestoreSavedView(AStrategyPawn& Pawn);
    // Turns static scenery's ticks off at the start and its collision off at the end of the load.
    void StopStaticMeshTicks();
    void StopStaticMeshCollision();
    void ReleaseSessionWidgets();
};
