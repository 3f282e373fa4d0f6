#pragma once

#include "CoreMinimal.h"
#include "BasicSettings_GameInstance.h"
#include "GameInstance/AnalyticsBridge.h"
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/CharacterStatistics.h"
#include "Characters/DelegationStatistics.h"
#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/SpyTypes.h"
#include "Events/SystemEvent.h"
#include "Families/FamilyBase.h"
#include "Families/RankBase.h"
#include "Families/WarBase.h"
#include "GameInstance/CharacterIconQueue.h"
#include "GameInstance/SaveHeaderFile.h"
#include "GameInstance/TimelineLogData.h"
#include "Map/CaravanBase.h"
#include "Tessaron_GameInstance.generated.h"

class AStrategyPlayerController;
class ATessaron_GameState;
class AInputController;
class AFiefdom;
class ALocationBase;
class ANodeBase;
class UDelegationData;
class UResourceData;
class ATutorialStepState;
class UCanvas;
class UCharacterBase;
class UDaySettings;
class UPopulationGrowth;
class USkillSettings;
class UTessaron_SaveGame;
class UTextureRenderTarget2D;
class UTradeMeter;
class URelationBase;
class URelationData;

// The game's game instance: it lives for the whole run and holds the campaign's registries, the
// save being loaded and the configuration singletons the game reads from the Game ini.
UCLASS(config = Game)
class UTessaron_GameInstance : public UBasicSettings_GameInstance
{
    GENERATED_BODY()

public:
    // --- Registries of live objects, factories, start-up and shutdown (registry) ---
    // The registries are strong references of this object, which lives for the whole run: what they
    // hold stays alive. Registered characters, families, companions, military units and caravans in
    // use are rooted as well; spare caravans and run-time character data are not.

    // Living characters, in creation order.
    UPROPERTY(SaveGame)
    TArray<UCharacterBase*> Characters;
    // Characters that died; they stay for the history of relations and family trees.
    UPROPERTY(SaveGame)
    TArray<UCharacterBase*> DeadCharacters;
    // Character data made at run time.
    UPROPERTY(SaveGame)
    TArray<UCharacterData*> DynamicCharacters;
    // Every family, at most one per family data asset.
    UPROPERTY(SaveGame)
    TArray<UFamilyBase*> Families;
    // Caravans in use; a caravan is here or in CaravanPool, never in both.
    UPROPERTY(SaveGame)
    TArray<UCaravanBase*> Caravans;

    // Spare caravans made at the end of every game start.
    UPROPERTY(EditAnywhere)
    int32 InitialCaravanPoolSize = 100;
    // Spare caravans, reused by class before a new one is made.
    UPROPERTY(Transient)
    TArray<UCaravanBase*> CaravanPool;

    // The save being loaded; while it is set the campaign clock does not run.
    UPROPERTY()
    UTessaron_SaveGame* LoadGame = nullptr;

    UPROPERTY(SaveGame)
    TArray<UCompanionBase*> Companions;
    UPROPERTY(SaveGame)
    TArray<UMilitaryUnitBase*> MilitaryUnits;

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

    // The class wars are made of; the Game ini names the campaign's.
    UPROPERTY(Config, EditAnywhere)
    TSubclassOf<UWarBase> WarClass;
    UPROPERTY(SaveGame)
    TArray<UWarBase*> Wars;
    UPROPERTY(SaveGame)
    TArray<UDelegationBase*> Delegations;
    // Queued system events, oldest first.
    UPROPERTY(SaveGame)
    TArray<FSystemEvent> SystemEvents;
    UPROPERTY(SaveGame)
    TArray<UFamilyRank*> FamilyRanks;
    UPROPERTY(SaveGame)
    TArray<UCharacterRank*> CharacterRanks;

    // Colours handed to duke families and their vassals, and the viceroy's (Game ini).
    UPROPERTY(EditAnywhere, Config)
    TArray<FLinearColor> DukeColors;
    UPROPERTY(EditAnywhere, Config)
    FLinearColor ViceroyColor = FLinearColor(0.f, 0.f, 0.f, 0.f);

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
    void TestArrays();
    UFUNCTION(BlueprintCallable)
    void TestTickers(UObject* WorldContextObject);

    // Takes a caravan into use; false when it is in use already.
    bool AddCaravan(UCaravanBase* Caravan);
    // Puts a caravan in use back into the pool; false when it is not in use.
    UFUNCTION(BlueprintCallable)
    bool DestroyCaravan(UCaravanBase* InCaravan);
    // A living character goes to DeadCharacters, a temporary one nowhere; it stays rooted.
    UFUNCTION(BlueprintCallable)
    void MarkAsDeadCharacter(UCharacterBase* CharacterBase);
    // Discards a character: un-rooted, cleaned up and out of both character registries.
    void DeleteCharacter(UCharacterBase* Character);

    // Each un-roots its registry's objects and empties it; the caravans keep their storage, as the
    // pool is refilled right afterwards.
    UFUNCTION(BlueprintCallable)
    void ClearCaravans();
    UFUNCTION(BlueprintCallable)
    void ClearCharacters();
    UFUNCTION(BlueprintCallable)
    void ClearCompanions();
    UFUNCTION(BlueprintCallable)
    void ClearMilitaryUnits();
    UFUNCTION(BlueprintCallable)
    void ClearFamilies();
    UFUNCTION(BlueprintCallable)
    void ClearRanks();
    // One rooted rank per loaded rank asset, family ranks then character ranks, each by sort
    // order, highest first; a new campaign only (a loaded one gets its ranks from the save).
    void InitializeRanks();
    // None when the data names no rank class.
    URankBase* CreateRank(URankData* InRankData);
    UFUNCTION(BlueprintCallable)
    void ResetFamilyRankContesters();
    UFUNCTION(BlueprintCallable)
    void ResetCharacterRankContesters();
    // The strongest family (character) of each rank's slots becomes its owner; the slots stay.
    UFUNCTION(BlueprintCallable)
    void SelectFamilyRankOwners();
    UFUNCTION(BlueprintCallable)
    void SelectCharacterRankOwners();
    UFUNCTION(BlueprintCallable)
    bool GetFamilyRanks(TArray<UFamilyRank*>& OutRank) const;

    // Empties every registry of a campaign, in the order the objects' clean-up relies on.
    UFUNCTION(BlueprintCallable)
    void ClearDataOnNewGame();
    UFUNCTION(BlueprintCallable)
    void ClearDataOnReturnToMenu();

    // Finding; null when nothing matches.
    UFUNCTION(BlueprintPure)
    UCharacterBase* FindCustomCharacter(UCharacterData* CharacterData) const;
    // Nothing is loaded: data not in memory finds nothing.
    UFUNCTION(BlueprintPure)
    UCharacterBase* FindCustomCharacterFromSoftPtr(const TSoftObjectPtr<UCharacterData>& CharacterData) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* FindFamily(UFamilyData* FamilyData) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* FindFamilyFromSoftPtr(const TSoftObjectPtr<UFamilyData>& FamilyData) const;

    UFUNCTION(BlueprintPure)
    UTessaron_SaveGame* GetLoadGame() const { return LoadGame; }
    UFUNCTION(BlueprintPure)
    bool IsLoading() const { return LoadGame != nullptr; }

    // Queries fill their output and return whether it holds anything.
    // The family's caravans in its own order; a caravan that is gone comes out null.
    UFUNCTION(BlueprintCallable)
    bool GetFamilyCaravans(TArray<UCaravanBase*>& FamilyCaravans, UFamilyBase* InFamily) const;

    // Appends the caravans of the family and those bound for a population centre it owns.
    UFUNCTION(BlueprintCallable)
    bool GatherCaravansInvolvingFamily(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans, bool AllowInDelegation) const;
    // Caravans bound for the location that reach it within what is left of the in-game day (by
    // the location's game state); none without a live location or game state.
    UFUNCTION(BlueprintCallable)
    bool GetCaravansArrivingTodayTo(ALocationBase* InLocation, TArray<UCaravanBase*>& OutCaravans) const;
    // Caravans another family may attack: the family's own bound for a location the attacker
    // does not own, and others bringing resources to its fiefdom. False, output untouched, when
    // the two families are one.
    UFUNCTION(BlueprintCallable)
    bool GetFamilyAttackableCaravans(TArray<UCaravanBase*>& FamilyCaravans, UFamilyBase* InFamily, UFamilyBase* InAttackingFamily) const;
    // Whole units of the resource on the way to the family's population centres, each caravan's
    // share rounded down.
    UFUNCTION(BlueprintPure)
    int32 GetResourceInCaravans(UFamilyBase* InFamily, UResourceData* InResource) const;

    // Characters, then military units, then companions of the family of that data.
    UFUNCTION(BlueprintCallable)
    bool GetAllUnitsBelongToFamily(UFamilyData* FamilyData, TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetCompanions(UFamilyData* InFamily, TArray<UCompanionBase*>& OutCompanions) const;
    UFUNCTION(BlueprintCallable)
    bool GetMilitaryUnits(UFamilyData* InFamily, TArray<UMilitaryUnitBase*>& OutMilitaryUnits, bool UnassignedOnly) const;
    // The count of the family's military units; OutMilitaryUnits may be null, and is appended to
    // unless ClearOutput.
    int32 GetMilitaryUnitsNative(UFamilyData* InFamily, TArray<UMilitaryUnitBase*>* OutMilitaryUnits, bool UnassignedOnly,
                                 bool ClearOutput) const;

    // The live delegations the family is involved in, in its own order.
    UFUNCTION(BlueprintCallable)
    bool GatherDelegationsInvolvingFamily(UFamilyBase* InFamily, TArray<UDelegationBase*>& OutDelegations) const;
    // Rebuilds that list from the characters' and the families' delegations, each once.
    bool GatherAllDelegationsInvolvingFamily(UFamilyBase* Family, TArray<UDelegationBase*>& OutDelegations) const;
    // The family's delegations past their day limit that trade the resource with it.
    UFUNCTION(BlueprintCallable)
    bool GetResourceDelegations(UFamilyBase* InFamily, UResourceData* InResource, TArray<UDelegationBase*>& OutDelegations) const;
    // Adds the trade of the family's delegations past their day limit to the outputs; per day, a
    // delegation without a positive trip length adds nothing.
    UFUNCTION(BlueprintCallable)
    void GetTradeResourceProductionAndConsumption(UFamilyBase* InFamily, UResourceData* InResource, int32& Production, int32& Consumption,
                                                  bool AsInternalValue, bool PerDay) const;
    // Delegations of the kind that wait in their target building before their day limit.
    UFUNCTION(BlueprintCallable)
    bool GetAllWaitingDelegationsOfType(UDelegationData* InType, TArray<UDelegationBase*>& OutDelegations, UFamilyBase* InDisallowedFamily,
                                        bool InDisallowPlayer) const;
    // The characters of delegations (of the kind, when given) at or bound for the location.
    UFUNCTION(BlueprintCallable)
    bool GetCharactersTravellingTo(ALocationBase* InLocation, TArray<UCharacterBase*>& OutCharacters, UDelegationData* InRequiredDelegation) const;
    UFUNCTION(BlueprintPure)
    UDelegationBase* GetDelegationInvolvingWar(UWarBase* InWarBase, UDelegationData* InOptionalDelegation) const;

    // A random normal family not in the list; bandits, the emperor and the gods never come out.
    UFUNCTION(BlueprintCallable)
    UFamilyBase* GetRandomFamily(const TArray<UFamilyBase*>& NotAllowedFamilies) const;
    // The loaded family data a population centre may still be given: not left out of the pool,
    // and without a family that holds a live population centre.
    UFUNCTION(BlueprintCallable)
    bool GetSelectableFamilyData(TArray<UFamilyData*>& OutFamilies) const;

    // The process-wide tutorials switch (true: tutorials off).
    UFUNCTION(BlueprintPure)
    static bool GetDisableTutorials();
    // Sets the process-wide switch and the saved choice.
    UFUNCTION(BlueprintCallable)
    void SetDisableTutorials(bool Disable);

    // Factories: each checks its inputs, makes or reuses the object, names it uniquely, registers
    // it and runs its set-up.
    UFUNCTION(BlueprintCallable)
    UFamilyBase* CreateFamily(AInputController* InController, UFamilyData* FamilyData);
    // A special family (bandits, emperor, gods) from the first loaded family data of the type.
    UFUNCTION(BlueprintCallable)
    UFamilyBase* CreateFamilyOfType(AInputController* InController, EFamilyType InType);
    // Native: the engine's text genders are no reflected enum.
    UCharacterBase* CreateCharacter(UCharacterData* CharacterData, AInputController* InController, const FString& FirstName,
                                    UFamilyBase* InFamily, int32 InBirthday, ETextGender InGender, bool RandomizeSkills);
    UCharacterData* CreateCharacterData(const TSoftClassPtr<UCharacterBase>& InCharacterBase, UFamilyBase* InFamily,
                                        ETextGender InGender, int32 InBirthday, bool& New);
    UFUNCTION(BlueprintCallable)
    UCompanionBase* CreateCompanion(UCompanionData* CompanionData, UFamilyBase* Family);
    UFUNCTION(BlueprintCallable)
    UMilitaryUnitBase* CreateMilitaryUnit(UMilitaryUnitData* MilitaryUnitData, UFamilyBase* Family);

    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForProfession(ANodeBase* StartNode, UFamilyBase* InFamily);
    // Null for an empty list; nothing is taken from the pool then.
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForResources(ANodeBase* StartNode, UFamilyBase* InFamily, const TArray<FResourceValue>& Resources);
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForTaxes(ANodeBase* StartNode, UFamilyBase* InFamily, const TArray<FResourceValue>& Resources);
    // A caravan at the character's node for its family, which the character joins.
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForCharacters(const TArray<UCharacterBase*>& InCharacters);
    // An army at StartNode for the family of the first unit, with every valid character and unit
    // aboard; null unless both lists start with a valid entry.
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForArmy(ANodeBase* StartNode, const TArray<UCharacterBase*>& InCharacters,
                                       const TArray<UMilitaryUnitBase*>& InUnits, UMaterialInterface* InOverrideFamilyIcon);
    // The caravan the delegation's character already travels with, or a new one.
    UFUNCTION(BlueprintCallable)
    UCaravanBase* CreateCaravanForDelegation(UDelegationBase* InDelegation);
    // The caravan of the family's class at StartNode, from the pool when it holds one of that
    // exact class; not yet registered.
    static UCaravanBase* CreateCaravan(ANodeBase* StartNode, UTessaron_GameInstance* GameInstance, UFamilyBase* Family);
    // One spare caravan of the family's class, unnamed and not set up until it is taken.
    static void CreatePooledCaravan(AInputController* Controller, UTessaron_GameInstance* GameInstance, UFamilyBase* Family);
    // A time-line record under this game instance, for the caller to keep.
    UFUNCTION(BlueprintCallable)
    UTimelineLogData* CreateTimelineLogData(ETimelineLogCategory Category, const FAutoText& Description, ALocationBase* Location,
                                            FTessaronDate StartDate, FTessaronDate EndDate);
    // --- end of registry block ---

    // --- Relations and names (characters subsystem) ---
    // Creates or renews a relation between the two characters, or between their families for
    // war, alliance and family kinds; every character's relation caches are emptied. The
    // instigator only names the caller in error texts.
    UFUNCTION(BlueprintCallable)
    bool CreateRelation(URelationData* RelationData, const TArray<UCharacterBase*>& InCharacters, int32 InLength, int32 InValue,
                        UObject* InInstigator);
    // Renews the last relation of the list with that data and permanence that involves both;
    // false when none matched.
    bool UpdateExistingRelation(int32 Today, UCharacterBase* First, UCharacterBase* Second, const TArray<URelationBase*>& InRelations,
                                URelationData* RelationData, int32 InLength, int32 InValue);
    // A first name among the ten least used, never one a living member of the family bears;
    // "ERROR" when none is left.
    UFUNCTION(BlueprintCallable)
    FString GetRandomFirstName(bool Female, UFamilyBase* InFamily) const;
    // One of the least used surnames; "ERROR" when none is listed.
    UFUNCTION(BlueprintCallable)
    FString GetRandomSurname() const;
    // A typed name cleaned of what a name cannot hold; true when something is left.
    UFUNCTION(BlueprintCallable)
    static bool StripEditableName(const FText& InName, FText& OutName, bool AllowNumbers);
    // Unregister a companion or a military unit: its delegates cleared, un-rooted, out of the
    // registry; the garbage collector takes it.
    void DeleteCompanion(UCompanionBase* Companion);
    void DeleteMilitaryUnit(UMilitaryUnitBase* MilitaryUnit);
    // What the characters did in this run, and its lines of the headless summary.
    FCharacterStatistics CharacterStatistics;
    void GetCharacterRunSummary(TArray<FString>& OutLines) const;
    // What the delegations did, and their lines of the headless summary.
    FDelegationStatistics DelegationStatistics;
    void GetDelegationRunSummary(TArray<FString>& OutLines) const;
    // --- end of relations and names block ---

    // Start fix-up (the strategy controller runs it at the end of every game start): each family
    // whose live overlord does not list it is taken out of every vassal list and given to it.
    UFUNCTION(BlueprintCallable)
    void FixupVassals();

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
    // Reads the headers of the listed slots. One for the game instance's life: a scan makes no
    // object, so the objects a campaign makes later, and their saved names, do not depend on how
    // often the folder was scanned.
    UPROPERTY(Transient)
    UTessaron_SaveGame* SaveHeaderReader = nullptr;

    // The states a loaded save was written in, pushed again and given their records. The
    // controller's start-up runs each twice: first with LoadData, after the rest of the restore
    // without. Nothing happens without a load or a record. False, with the message, when the
    // state cannot be had; the load then stops.
    bool RestoreRanksState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError);
    bool RestoreConflictResolutionState(AStrategyPlayerController* Controller, bool LoadData, FString& OutError);
    // The set-up state is pushed whatever LoadData says; it never stops a load.
    bool RestoreConflictResolutionSetupState(AStrategyPlayerController* Controller, bool LoadData);

    // --- System events and the family layer's run counts (Events/Tessaron_GameInstanceEvents.cpp) ---
    // Queues the event for the character's family with the character (and the fiefdom, when
    // live) as targets; false when the character is none or dying, else AddSystemEventCustom's.
    UFUNCTION(BlueprintCallable)
    bool AddSystemEvent(const FEENM_CollectionSelector& InEvent, UCharacterBase* InCharacter, AFiefdom* InOptionalFiefdom);
    // Appends the entry unless its collection is not loaded, its sub-category is none or an
    // equal entry waits already.
    UFUNCTION(BlueprintCallable)
    bool AddSystemEventCustom(const FEENM_CollectionSelector& InEvent, UFamilyBase* InResolvingFamily, const TArray<UObject*>& InTargets);
    // An entry of that collection, sub-category, family and targets waits in the queue.
    bool HasQueuedSystemEvent(const FEENM_CollectionSelector& InEvent, const UFamilyBase* InResolvingFamily, const TArray<UObject*>& InTargets) const;
    // Recoverable content errors of the family and event layer: logged and sent as analytics
    // error events.
    void ReportContentError(const FString& Message);
    // The summary lines of the family and event layer for the headless run.
    void GetFamilyEventSummary(TArray<FString>& OutLines) const;
    FFamilyEventCounters EventCounters;
    // --- end of system events block ---

    // --- Wars and the duke colours (WarBase.cpp, FamilyFeudal.cpp) ---
    // The first war in which both take part on opposite teams; none otherwise.
    UFUNCTION(BlueprintPure)
    UWarBase* FindWarAgainst(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const;
    // The first war in which both take part on the same team (a participant is its own ally).
    UFUNCTION(BlueprintPure)
    UWarBase* FindWarIsAllyIn(UFamilyBase* InFamily1, UFamilyBase* InFamily2) const;
    // The family's duke colour: its duke's, or a free one for a top duke (FamilyFeudal.cpp).
    void AssignDukeColor(UFamilyBase* InFamily);
    // Dukes first, in list order, then every other family.
    void DistributeDukeColors();
    // The feudal order, alliances, debts, reparations, marriages, taxes and claims of the run.
    void GetDiplomacySummary(TArray<FString>& OutLines) const;
    FDiplomacyCounters DiplomacyCounters;
    FWarCounters WarCounters;
    // The spies' lines of a headless run's summary (Characters/SpySummary.cpp).
    void GetSpySummary(TArray<FString>& OutLines) const;
    FSpyCounters SpyCounters;
    // The wars' lines of a headless run's summary (WarSummary.cpp).
    void GetWarSummary(TArray<FString>& OutLines) const;
    // Traditions owned, objectives completed and rank owners (Families/FamilyProgressSummary.cpp).
    void GetFamilyProgressSummary(TArray<FString>& OutLines) const;
    // --- end of wars block ---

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
