#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "EENM_EventCollection.h"
#include "Families/FamilyTypes.h"
#include "GameInstance/RestoredObject.h"
#include "Internationalization/Text.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UtilityAIControllerInterface.h"
#include "FamilyBase.generated.h"

class AFiefdom;
class ALocationBase;
class URelationBase;
class UTraitDataBase;
class APopulationCenter;
class AStrategyPlayerController;
class ATessaron_EventManager;
class ATessaron_GameState;
class UCaravanBase;
class ACaravanVisualizer;
class UCharacterBase;
class UCharacterData;
class UCharacterTraitData;
class UCompanionBase;
class UCompanionData;
class UDelegationBase;
class UDelegationData;
class AInputController;
class UIncidentBase;
class UMaterialInterface;
class UMilitaryUnitBase;
class UMilitaryUnitData;
class URelationData;
class USpyBase;
class UTechTree;
class UTessaron_Event;
class UTessaron_GameInstance;
class UEENM_ChildEvent;
class UFamilyData;
class UFamilyRank;
class UPrimaryDataAsset;
class UResourceData;
class UTexture;
class UTraditionData;
class UTraitBase;
class UUnitData;
class UUtilityAITree;
class UWarBase;
class UWorld;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FOnFamilyWarCaravansChanged);

// A family of the campaign: its members, head and regent, its fiefdom, its place in the feudal
// order, its diplomacy and intrigue, its traditions, its AI and its pending child events. Its
// operations are split by topic: FamilyBase.cpp (life cycle and bookkeeping), FamilyMembers.cpp
// (generation and succession), FamilyTraits.cpp (inherited traits), FamilyDay.cpp (day, month,
// AI turn, regent), FamilyQueries.cpp (membership and unit queries), FamilyTraditions.cpp.
UCLASS(Blueprintable)
class UFamilyBase : public URestoredObject, public IUtilityAIControllerInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Surname;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool bIsPlayer = false;
    // The fear felt towards other families, by their object identity; emptied daily.
    UPROPERTY(Transient)
    TMap<uint32, int32> CachedFearValues;
    // Terms of the fear formula.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_Base = 0.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_PopulationWeight = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_ArmyUnitsUnlocked = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<UResourceData*, float> Fear_ResourceStockpile;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_MaxFromStockpile = 30.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<UResourceData*, float> Fear_ResourceProduction;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_MaxFromProduction = 30.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_TheirRelationToUs = -1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_MinFromRelation = -100.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float Fear_MaxFromRelation = 100.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<UTraditionData*, float> Fear_OthersTraditions;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<UTraditionData*, float> Fear_MyTraditions;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 ArmiesRaised = 0;
    // Wars in which the family is on a team; rebuilt on restore.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UWarBase>> Wars;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Alliances;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 HasDefeatedBandintsDay = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 WarWeariness = 0;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 WarWearinessDecrease = 3;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FWarCooldown> WarCooldowns;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FWonWars> WarsWon;
    // The member class when the family data names none.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftClassPtr<UCharacterBase> GenerateFamilyMembersClass;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    UFamilyData* FamilyData = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> Controller;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> Members;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> DeadMembers;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCompanionBase>> Companions;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UMilitaryUnitBase>> MilitaryUnits;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> HeadOfFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> Regent;

    // The fiefdom and population centre by path, which survives a load, and resolved.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> CachedFiefdom;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AFiefdom> Fiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<APopulationCenter> CachedPopulationCenter;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<APopulationCenter> PopulationCenter;
    // A building construction started in the fiefdom this month.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool UpgradedThisMonth = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FArrangeableMarriage> ArrangeableMarriages;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UDataTable* WeddingCost = nullptr;
    // The family's price of each resource, at the resource's index, and which must be recomputed.
    UPROPERTY(Transient)
    TArray<FResourcePrice> ResourcePrices;
    UPROPERTY(Transient)
    TArray<bool> DirtyPrices;

    // Delegations the family has sent.
    UPROPERTY(SaveGame)
    TArray<UDelegationBase*> Delegations;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FTessaronDate LastSendDelegationTime;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FDelegationTimer> DelegationTimers;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    UDelegationData* CourtMemberDelegation = nullptr;
    // The family's caravans and other families' delegations that involve it; rebuilt on restore.
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UCaravanBase>> Caravans;
    // The caravan classes, loaded from the family data on first use.
    UPROPERTY(Transient)
    TSubclassOf<UCaravanBase> LoadedCaravanClass;
    UPROPERTY(Transient)
    TSubclassOf<ACaravanVisualizer> LoadedCaravanVisualizerClass;
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UDelegationBase>> InvolvedDelegations;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FIntrigueData> Intrigue;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<UTraditionData*> SpyIntrigueBonusTraditions;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<UTraditionData*> MaxIntrigueLevelTraditions;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxIntrigueLevel = 0;

    // Event settings of the family class.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector InvestigationEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector InvestigationResultEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector AllySpyCaughtEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector EnemySpyCaughtEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector ArrangeWeddingFailEvents;
    // Queued as a system event when a new head is set.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector NewHeadOfFamilyEvent;
    // The family's own collections, tried in order by its family event check.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FEENM_CollectionSelector> SystemEvents;

    // Incidents other families' spies caused against this family.
    UPROPERTY(SaveGame)
    TArray<UIncidentBase*> Incidents;
    UPROPERTY(SaveGame)
    TArray<USpyBase*> Spies;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UUtilityAITree> LatestActionTree;

    // Owned traditions in the order added, the one being unlocked and the points per tradition.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UTraditionData*> Traditions;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UTraditionData* UnlockingTradition = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<UTraditionData*, int32> TraditionPoints;
    // Pool from which an AI family without a start tradition gets one.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<UTraditionData*> StarterTraditions;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UTessaron_Event*> CompletedObjectives;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FSavedObjectiveCondition> CompletedObjectiveConditions;

    // Family event checks since the last general family event.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 CurrentDayIndex = 0;
    // Where between the shortest and the longest interval the next family event falls, 0 to 1.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float CurrentRandomDayScale = 0.f;
    UPROPERTY(BlueprintReadWrite)
    float NextActionTime = 0.f;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Overlord;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Emperor;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Vassals;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ECrownAuthority CrownAuthority = ECrownAuthority::NoCrownAuthority;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ECrownAuthority LastCrownAuthority = ECrownAuthority::NoCrownAuthority;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<ECrownAuthority, float> AuthorityTaxing;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsRefusingToPayTaxes = false;
    // The last day of the tax exemption.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TaxExemptDuration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 AssignedDukeColorIndex = -1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FLinearColor AssignedDukeColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<URelationData*> RelationsToRemoveWhenVasallized;

    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_EventManager> EventManager;
    // Pending child events of the family.
    UPROPERTY(SaveGame)
    TArray<UEENM_ChildEvent*> ChildEvents;

    // The crest.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> CustomIconBase;
    UPROPERTY(Transient, BlueprintReadOnly)
    UMaterialInterface* Icon = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FString IconFilename;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> CustomCrestBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FLinearColor> CustomColors;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UTexture> IconTexture;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UTexture> BackgroundTexture;

    // The trees of the family data, loaded.
    UPROPERTY(Transient)
    UTechTree* LoadedObjectives = nullptr;
    UPROPERTY(Transient)
    UTechTree* LoadedTraditions = nullptr;
    UPROPERTY(Transient)
    UUtilityAITree* LoadedAITree = nullptr;

    UPROPERTY(SaveGame)
    TArray<UTraitBase*> Traits;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyRank> CurrentRank;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyRank> ContestingRank;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyRank>> RankPointsGiven;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<EFeudalLevel, int32> RankAppealPoints;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankStationedInOtherCourts = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankIntrigueActions = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankOffensiveWarsParticipated = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankOffensiveWarsWon = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankDefensiveWarsParticipated = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 RankDefensiveWarsWon = 0;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FEENM_CollectionSelector RankEvents;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 DefaultCaravanSize = 200;
    UPROPERTY(BlueprintAssignable)
    FOnFamilyWarCaravansChanged OnWarCaravansChanged;

    // Reparations this family pays, and the families paying it.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FReparations> Reparations;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 NextSendReparations = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> FamiliesThatPayReparationsToMe;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> FiefdomConqueredBy;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> ConqueredFiefdoms;
    // Families this one may take as vassals.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> RightToVassalize;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FClaimTitle> ClaimToTitle;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FForcedDelegation> ForcedDelegations;
    // Siege attrition settings.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float SiegeHealthReductionPerResource = 1.f;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 MaxSiegeHealthReductionFromDay = 5;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TMap<int32, float> SiegeTierMinHealth;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EAttitudeTowardsEmperor AttitudeTowardsEmperor = EAttitudeTowardsEmperor::Undecided;
    // Families this one owes a debt.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Debt;

    // --- Life cycle (FamilyBase.cpp) -------------------------------------------------------

    // Makes the family object of the data's class under the game instance, kept by the controller
    // and named after the data; null when the class is no family class.
    static UFamilyBase* CreateFamilyObject(UTessaron_GameInstance* GameInstance, AInputController* Controller, UFamilyData* Data);
    // The family's set-up after it is registered: references, name, crest, bindings, prices,
    // members and starting tradition.
    virtual void Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data);
    void OnRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController) override;
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController) override;
    UWorld* GetWorld() const override;

    // Loads the data's objective, tradition and AI trees; each null unless of the right class.
    void LoadFamilyTrees();
    // The controller's player family is this family's data.
    bool CheckIsPlayerFamily() const;
    // Binds the month handler and the event manager's removal delegate, once each.
    void BindEventManager();
    void BindMonthChanged();
    // One price of 1 per loaded resource at its index, all of them dirty.
    void InitializeResourcePrices();

    // --- Member and object bookkeeping -----------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void AddFamilyMember(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    virtual void RemoveFamilyMember(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    virtual void AddDeadFamilyMember(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void AddCompanion(UCompanionBase* Companion);
    UFUNCTION(BlueprintCallable)
    void RemoveCompanion(UCompanionBase* Companion);
    UFUNCTION(BlueprintCallable)
    void AddMilitaryUnit(UMilitaryUnitBase* Unit);
    UFUNCTION(BlueprintCallable)
    void RemoveMilitaryUnit(UMilitaryUnitBase* Unit);
    UFUNCTION(BlueprintCallable)
    void AddDelegation(UDelegationBase* Delegation);
    UFUNCTION(BlueprintCallable)
    void RemoveDelegation(UDelegationBase* Delegation);
    UFUNCTION(BlueprintCallable)
    void OnDelegationSent();
    UFUNCTION(BlueprintCallable)
    void SetCachedFiefdom(AFiefdom* InFiefdom);
    UFUNCTION(BlueprintCallable)
    void SetCachedPopulationCenter(APopulationCenter* InCenter);
    // Empties both fields for null, a dying fiefdom or the family's own; otherwise nothing.
    UFUNCTION(BlueprintCallable)
    void ClearCachedFiefdom(AFiefdom* InFiefdom);
    UFUNCTION(BlueprintCallable)
    void ClearCachedPopulationCenter(APopulationCenter* InCenter);

    // --- Child events ------------------------------------------------------------------------

    UFUNCTION(BlueprintNativeEvent)
    bool AddChildEvent(UEENM_ChildEvent* ChildEvent);
    // Triggers the due child events one by one while no event is active; true when one was.
    UFUNCTION(BlueprintCallable)
    virtual bool CheckTriggerChildEvents();
    // Bound by name to the event manager's removal of an active event.
    UFUNCTION(BlueprintCallable)
    void OnActiveEventRemoved();
    // Drops the object's bindings and those whose object is gone from OnWarCaravansChanged.
    UFUNCTION(BlueprintCallable)
    void ClearAllEvents(UObject* Object);

    // --- Identity ----------------------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    bool IsPlayer() const { return bIsPlayer; }
    UFUNCTION(BlueprintPure)
    bool IsBandits() const;
    UFUNCTION(BlueprintPure)
    bool IsEmperor() const;
    // The family data's type; Normal without data.
    EFamilyType GetFamilyType() const;

    // --- Relations, traits, names and feudal lines (characters subsystem) -------------------

    // Relations between this family and others; a shared one is the same object in both lists.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<URelationBase*> Relations;
    // The family's seat while it has one; for the emperor's family the map's king node.
    UFUNCTION(BlueprintPure)
    virtual ALocationBase* GetHome() const;
    // Appends a relation (null is ignored).
    virtual void AddRelation(URelationBase* Relation);
    // Removes the relation at the index and empties the members' relation caches; an index
    // outside the list removes nothing.
    virtual void RemoveRelation(int32 Index);
    // The daily fading and expiry of the family's timed relations, seen from its head.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateRelations();
    // The head's family relation towards the other family's head; 0 without both heads.
    UFUNCTION(BlueprintPure)
    int32 GetFamilyRelationTotalValue(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool RemoveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage);
    void ClearMembersRelationCaches() const;
    // A new surname (the least used when empty), shown again on every member.
    UFUNCTION(BlueprintCallable)
    void SetName(const FText& NewName);
    // The overlords up to the viceroy, then every vassal below, breadth first.
    UFUNCTION(BlueprintCallable)
    bool GetFeudalLine(TArray<UFamilyBase*>& OutTargets) const;
    UFUNCTION(BlueprintCallable)
    bool GetFeudalAssemblyTargets(UDelegationData* InDelegation, TArray<UFamilyBase*>& OutTargets) const { return GetFeudalLine(OutTargets); }
    // The families under the family's duke.
    UFUNCTION(BlueprintCallable)
    bool GetDuchy(TArray<UFamilyBase*>& OutTargets) const;
    // --- end of characters block ---

    // --- Generation and succession (FamilyMembers.cpp) ----------------------------------------

    // The data's member class, else the family's own.
    TSoftClassPtr<UCharacterBase> GetMemberClass() const;
    // Generates the founding couple, their children, spouses and grandchildren.
    UFUNCTION(BlueprintCallable)
    void GenerateFamilyMembers();
    UFUNCTION(BlueprintCallable)
    virtual void SetHeadOfFamily(UCharacterBase* InCharacter);

    // --- Day, month and AI turn (FamilyDay.cpp) ------------------------------------------------

    // The family's day update; run once per family per day.
    UFUNCTION(BlueprintCallable)
    virtual void DayChanged();
    // Tries the objective events of the family's active objectives; once per family per day.
    UFUNCTION(BlueprintCallable)
    virtual void TriggerObjectiveEvents() {}
    // One AI step: caravans home, then the utility-AI tree.
    UFUNCTION(BlueprintCallable)
    virtual void RunAI();
    // Bound by name to the game state's month change.
    UFUNCTION()
    virtual void OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    // Picks the regent among the members at home.
    void RefreshRegent();
    // Raised last in the player family's day.
    UFUNCTION(BlueprintNativeEvent)
    void OnPlayerDayChanged();
    // The per-family update after the civil-war antagonist changed.
    UFUNCTION(BlueprintCallable)
    virtual void OnCivilWarAntagonistChanged() {}

    // Daily steps that other subsystems fill; each does nothing until then.
    virtual void GiveDailyWarScore() {}
    virtual void UpdateWarWeariness() {}
    virtual void PayArmyUpkeep() {}
    virtual void UpdatePlans() {}
    virtual void UpdateSpies() {}
    virtual void UpdateReparations() {}

    // --- Queries (FamilyQueries.cpp) -----------------------------------------------------------

    // The living members, in member order; true when there is one.
    UFUNCTION(BlueprintCallable)
    virtual bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const;
    UFUNCTION(BlueprintCallable)
    bool GetDeadFamilyMembers(TArray<UCharacterBase*>& OutMembers) const;
    UFUNCTION(BlueprintCallable)
    bool GetCompanions(TArray<UCompanionBase*>& OutMembers) const;
    UFUNCTION(BlueprintCallable)
    bool GetMilitaryUnits(TArray<UMilitaryUnitBase*>& OutMembers) const;
    UFUNCTION(BlueprintCallable)
    bool GetCompanionsOfType(TArray<UCompanionBase*>& OutMembers, UCompanionData* InType) const;
    UFUNCTION(BlueprintCallable)
    bool GetMilitaryUnitsOfType(TArray<UMilitaryUnitBase*>& OutMembers, UMilitaryUnitData* InType) const;
    UFUNCTION(BlueprintCallable)
    bool GetDelegations(UDelegationData* InOptionalType, TArray<UDelegationBase*>& OutDelegations) const;
    UFUNCTION(BlueprintCallable)
    bool GetInvolvedDelegations(UDelegationData* InOptionalType, TArray<UDelegationBase*>& OutDelegations) const;
    // The other normal families, the one liked least first; equal scores keep the walk's order.
    UFUNCTION(BlueprintCallable)
    bool GetOtherFamiliesSortedByRelation(UFamilyBase* InIgnoredFamily, TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumberOfDelegationsGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const;
    // A delegation of this family under way with that data (any when none) towards that family
    // (any when none).
    UFUNCTION(BlueprintPure)
    virtual bool HasDelegationsOfTypeGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool HasBeenDaysSinceLastDelegationSent(int32 Days) const;
    UFUNCTION(BlueprintPure)
    bool IsCharacterAMember(UCharacterBase* Character) const;
    UFUNCTION(BlueprintPure)
    int32 GetForcedDelegationDuration(UFamilyBase* InFamily, UDelegationData* InDelegation) const;
    // The first Viceroy up the overlord chain, starting at the overlord.
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetViceroy() const;
    // True when one of the family's AI plans targets the resource.
    UFUNCTION(BlueprintPure)
    virtual bool HasPlanForResource(UResourceData* InResource) const { return false; }
    // True for an AI family whose fiefdom consumes none of a freely priced resource that it can
    // make and that no plan of the family targets.
    UFUNCTION(BlueprintPure)
    bool CheckHasNoUseForResource(UResourceData* InResource) const;

    // The classes the family's caravans and their visualizers are made of, loaded once; null when
    // the data names none.
    virtual TSubclassOf<UCaravanBase> GetCaravanClass();
    virtual TSubclassOf<ACaravanVisualizer> GetCaravanVisualizerClass();

    // --- Traditions (FamilyTraditions.cpp) -----------------------------------------------------

    UFUNCTION(BlueprintPure)
    bool HasTradition(UTraditionData* InTradition) const;
    UFUNCTION(BlueprintPure)
    bool HasAnyTradition(const TArray<UTraditionData*>& InTraditions) const;
    UFUNCTION(BlueprintPure)
    bool HasAnyTraditionOrArrayIsEmpty(const TArray<UTraditionData*>& InTraditions) const;
    UFUNCTION(BlueprintPure)
    UTraditionData* GetLastUnlockedTradition() const;
    UFUNCTION(BlueprintPure)
    UTraditionData* GetUnlockingTradition() const { return UnlockingTradition; }
    // False for an owned tradition; otherwise it becomes the one being unlocked.
    UFUNCTION(BlueprintCallable)
    bool StartUnlockingTradition(UTraditionData* InTradition);
    // The sum of the owned traditions' family modifiers of that type.
    float GetModifierFromTraditions(EModifierEffectType Type) const;

    // --- Ranks, relations, wars ----------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void ResetRankPoints() {}
    UFUNCTION(BlueprintCallable)
    virtual void GenerateHeadOfFamilyRandomRelations() {}
    // Raises the caravan-change events of the family's wars.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateWarCaravans() {}

    // --- Vassals ---------------------------------------------------------------------------------

    // Appends a live family other than this one once; it then no longer waits in
    // RightToVassalize.
    UFUNCTION(BlueprintCallable)
    void AddVassal(UFamilyBase* Family);
    // Removes every entry that refers to the family, keeping the order of the rest.
    UFUNCTION(BlueprintCallable)
    void RemoveVassal(UFamilyBase* Family);

    // --- Map: the feudal order the map's start-up builds -------------------------------------

    // Plain setters; the family's own reactions to a new level or overlord come with its work.
    UFUNCTION(BlueprintCallable)
    void SetFeudalLevel(EFeudalLevel InFeudalLevel) { FeudalLevel = InFeudalLevel; }
    UFUNCTION(BlueprintCallable)
    void SetOverlord(UFamilyBase* InOverlord) { Overlord = InOverlord; }

private:
    // Day steps: the monthly death roll of each living member on its roll day, and the end of a
    // betrothal whose arrangement failed.
    void RunDeathRolls();
    void RemoveBetrothal(UCharacterBase* First, UCharacterBase* Second);

    mutable TWeakObjectPtr<UWorld> CachedWorld;
};
