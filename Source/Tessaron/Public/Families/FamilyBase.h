#pragma once

#include "AI/AIPlan.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "EENM_EventCollection.h"
#include "Characters/DelegationTypes.h"
#include "Characters/RelationTypes.h"
#include "Characters/SpyBase.h"
#include "Characters/TradeMeter.h"
#include "Families/DiplomacyTypes.h"
#include "Families/BanditTypes.h"
#include "Families/FamilyTypes.h"
#include "Families/IncidentBase.h"
#include "Families/WarBase.h"
#include "GameplayTagContainer.h"
#include "TechTree.h"
#include "GameInstance/RestoredObject.h"
#include "Locations/Modifiers.h"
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
class UCaravanWidget;
class AProvince;
class UCharacterBase;
class UCharacterData;
class UCharacterTraitData;
class ANodeBase;
class UCompanionBase;
class UCompanionData;
class UDelegationBase;
class UDelegationData;
class AInputController;
class UIncidentBase;
class UIncidentData;
class ANodeBase;
class UMaterialInterface;
class UMilitaryUnitBase;
class UMilitaryUnitData;
class URelationData;
class USpyBase;
class UTechTree;
class UObjectiveTechNode;
class UTessaron_Event;
class UTessaron_GameInstance;
class UEENM_ChildEvent;
class UAIPlan;
class UFamilyAIActionNode;
class UFamilyData;
class UFamilyRank;
class UPrimaryDataAsset;
class UProfessionData;
class UResourceData;
class UTexture;
class UTraditionData;
class UTraitBase;
class UUnitData;
class UUnitBase;
class UUtilityAITree;
class UWarBase;
class UWorld;
enum class ECustomCharacterType : uint8;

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
    // Family-wide modifiers; profession slots of the family's locations add their sums.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FModifiers Modifiers;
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
    TSubclassOf<UCaravanWidget> LoadedCaravanWidget;
    UPROPERTY(Transient)
    TSubclassOf<UCaravanWidget> LoadedArmyCaravanWidget;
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
    // The AI action last chosen, and its tree.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UFamilyAIActionNode> LatestActionClass;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UUtilityAITree> LatestActionTree;
    // The AI plans in creation order; the first is the primary plan.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UAIPlan*> Plans;
    // Plans removed since the family was made or loaded.
    int32 PlansEnded = 0;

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
    // Relations a head starts a new campaign with, each towards an adult of another family.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    TArray<FRelationValue> HeadOfFamilyStartingRelations;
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
    // Generates the founding couple, their children, spouses and grandchildren, then hands the
    // headship to the next generation unless the data says otherwise.
    UFUNCTION(BlueprintCallable)
    void GenerateFamilyMembers();
    // One member of the given age and kind, a designer-made character when one fits, with
    // inherited traits and starting skills; null when none could be made.
    UCharacterBase* CreateGeneratedMember(ETextGender Gender, int32 AgeInYears, ECustomCharacterType Kind,
                                          const TArray<UCharacterTraitData*>& TraitCandidates, UCharacterBase* Father,
                                          UCharacterBase* Mother, bool bExtra);
    // The first loaded designer-made character of this family for the kind and gender (Neuter:
    // either) that is not placed yet; a head of family stands in for either founder.
    UCharacterData* FindFamilyCustomCharacterData(ETextGender Gender, ECustomCharacterType Kind) const;
    // One random adult of 20 to 40 years.
    UFUNCTION(BlueprintCallable)
    UCharacterBase* CreateFamilyMember();
    // A character outside the generation, placed on the node; incident armies use it.
    UCharacterBase* CreateTemporaryCharacter(ANodeBase* InNode, int32 InAgeMin, int32 InAgeMax, ETextGender InGender);
    UFUNCTION(BlueprintCallable)
    virtual void SetHeadOfFamily(UCharacterBase* InCharacter);

    // --- Day, month and AI turn (FamilyDay.cpp) ------------------------------------------------

    // The family's day update; run once per family per day.
    UFUNCTION(BlueprintCallable)
    virtual void DayChanged();
    // Tries the objective events of the objectives reachable at the start of the step; once per
    // family per day. False without an objective tree.
    UFUNCTION(BlueprintCallable)
    virtual bool TriggerObjectiveEvents();
    // One AI step: caravans home, then for an AI family the action its tree chooses.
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

    // The wars' daily steps (FamilyWarScore.cpp, FamilyUpkeep.cpp).
    virtual void GiveDailyWarScore();
    UFUNCTION(BlueprintCallable)
    virtual void UpdateWarWeariness();
    virtual void PayArmyUpkeep();
    // Ages every plan and runs its update, last to first (FamilyPlans.cpp).
    virtual void UpdatePlans();
    // Each spy once, in order, also when an earlier one leaves the list (FamilySpies.cpp).
    virtual void UpdateSpies();
    // The daily payment of this family's reparations (FamilyReparations.cpp).
    virtual void UpdateReparations();

    // --- Spies (FamilySpies.cpp) ----------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    USpyBase* CreateSpy(TSoftClassPtr<USpyBase> SpyClass);
    UFUNCTION(BlueprintCallable)
    bool GetAllSpies(TArray<USpyBase*>& OutSpies) const;
    UFUNCTION(BlueprintCallable)
    bool GetAssignedSpies(TArray<USpyBase*>& OutSpies) const;
    // The spies placed in the location, split into idle and busy ones.
    UFUNCTION(BlueprintCallable)
    bool GetSpiesInLocation(ALocationBase* InLocation, TArray<USpyBase*>& OutIdleSpies, TArray<USpyBase*>& OutBusySpies,
                            TArray<USpyBase*>& OutSpies) const;
    // One of the spies is placed in the location, compared by path so it need not be loaded.
    bool HasSpyIn(const ALocationBase* Location) const;
    UFUNCTION(BlueprintCallable)
    bool TriggerAccuseEvent(UFamilyBase* OtherFamily, UIncidentBase* InIncident, FEENM_CollectionSelector Collection);
    // The month's detection check of every spy; a caught one gets its catch day.
    void RunMonthlySpyChecks();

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
    // Members that are adults or older, with OnlyUnmarried those without a spouse.
    UFUNCTION(BlueprintCallable)
    bool GetAdults(TArray<UCharacterBase*>& OutMembers, bool OnlyUnmarried) const;
    // Members for character data or none, else the military units or companions of the data.
    UFUNCTION(BlueprintCallable)
    bool GetUnitsOfType(UUnitData* InUnitData, TArray<UUnitBase*>& OutUnits) const;
    // Adult members who lead no delegation and sit in no army; with RequiredHome only those at
    // the fiefdom.
    UFUNCTION(BlueprintPure)
    int32 GetNumberOfAvailableAdults(bool RequiredHome) const;
    UFUNCTION(BlueprintPure)
    bool HasEnoughAdultsForDelegation(UDelegationData* InDelegation, int32 RequiredCount) const;
    // Members at the location or leading a delegation (of the kind, when given) there or bound
    // for it.
    UFUNCTION(BlueprintCallable)
    bool GetMembersTravellingTo(ALocationBase* InLocation, TArray<UCharacterBase*>& OutCharacters, UDelegationData* InOptionalRequiredDelegation) const;
    UFUNCTION(BlueprintPure)
    bool HasMembersTravellingTo(ALocationBase* InLocation, UDelegationData* InOptionalRequiredDelegation) const;
    // Stops, as failed, every delegation of this family's members and of its own list that goes
    // to the other family.
    UFUNCTION(BlueprintCallable)
    void CancelAllDelegationsToFamily(UFamilyBase* InFamily);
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
    virtual bool HasPlanForResource(UResourceData* InResource) const;
    // True for an AI family whose fiefdom consumes none of a freely priced resource that it can
    // make and that no plan of the family targets.
    UFUNCTION(BlueprintPure)
    bool CheckHasNoUseForResource(UResourceData* InResource) const;

    // --- AI plans (FamilyPlans.cpp) -------------------------------------------------------------
    // A plan class is matched exactly; null or a class that is no plan class finds none.

    UFUNCTION(BlueprintPure)
    UAIPlan* FindPlan(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintCallable)
    UAIPlan* CreatePlanNull(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan);
    UFUNCTION(BlueprintCallable)
    UAIPlan* CreatePlanWithBuildingTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UProfessionData* InProfession, FName InBuildingID,
                                          EPlanBuildingResources SetResources, bool SetTargetFiefdom, bool SetTargetFamily);
    UFUNCTION(BlueprintCallable)
    UAIPlan* CreatePlanWithCharacterTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    UAIPlan* CreatePlanWithFamilyTarget(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    UAIPlan* CreatePlanWithResources(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> InHostPlan, const TArray<FResourceValue>& InBuyResources,
                                     const TArray<FResourceValue>& InSellResources);
    // Nested plans go first, each ending before its host.
    UFUNCTION(BlueprintCallable)
    bool RemovePlan(UAIPlan* InPlan);
    UFUNCTION(BlueprintCallable)
    bool RemoveAllPlans();
    UFUNCTION(BlueprintPure)
    bool HasPlan(TSubclassOf<UObject> PlanClass, TSubclassOf<UObject> HostPlan) const;
    UFUNCTION(BlueprintPure)
    bool HasPlanUnderAny(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    bool HasPlanWithTree(UUtilityAITree* InTree) const;
    UFUNCTION(BlueprintPure)
    bool HasPlansOtherThan(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumberOfHostPlans() const;
    UFUNCTION(BlueprintPure)
    bool IsPlanHostingPlans(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    bool IsPrimaryPlan(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    bool IsFamilyUsedInOtherPlans(TSubclassOf<UObject> HostPlan, UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool MarkActionDoneByPlan(TSubclassOf<UObject> PlanClass, UFamilyAIActionNode* Action);
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetPlanCharacter(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetPlanFamily(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    AFiefdom* GetPlanFiefdom(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    UProfessionData* GetPlanProfession(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    UResourceData* GetPlanResource(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintPure)
    FText GetPlanConditionDescription(TSubclassOf<UObject> PlanClass) const;
    UFUNCTION(BlueprintCallable)
    bool ShouldPlanBeActive(TSubclassOf<UObject> PlanClass);
    UFUNCTION(BlueprintPure)
    bool PassesPlanCharacterFilter(TSubclassOf<UObject> PlanClass, UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool PassesPlanFamilyFilter(TSubclassOf<UObject> PlanClass, UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool PassesPlanFiefdomFilter(TSubclassOf<UObject> PlanClass, AFiefdom* InFiefdom) const;
    UFUNCTION(BlueprintPure)
    bool PassesPlanProfessionFilter(TSubclassOf<UObject> PlanClass, UProfessionData* InProfession, FName InBuildingID, bool InReverse) const;
    UFUNCTION(BlueprintPure)
    bool PassesPlanProfessionFilterForResource(TSubclassOf<UObject> PlanClass, UProfessionData* InProfession, bool InReverse) const;
    UFUNCTION(BlueprintPure)
    bool PassesPlanUnitFilter(TSubclassOf<UObject> PlanClass, UUnitData* InUnit) const;
    UFUNCTION(BlueprintPure)
    bool PlanProfessionIsOfClass(TSubclassOf<UObject> PlanClass, TSoftClassPtr<UProfessionData> ProfessionClass) const;
    // The frontier of open objectives on every path from the objective tree's root.
    UFUNCTION(BlueprintCallable)
    bool GetCurrentObjectives(TArray<UObjectiveTechNode*>& OutNodes) const;
    UFUNCTION(BlueprintPure)
    UObjectiveTechNode* GetNodeFromObjectiveEvent(UTessaron_Event* InEvent) const;
    UFUNCTION(BlueprintPure)
    UDelegationBase* GetDelegationForBuilding(UProfessionData* InBuilding) const;
    UFUNCTION(BlueprintCallable)
    bool StopDelegationForBuilding(UProfessionData* InBuilding);
    // The plan's BuyResources amounts of the resource, summed over every plan; the forecast
    // subtracts them.
    int32 GetPlannedPurchase(const UResourceData* InResource) const;

    // --- Trade prices (FamilyPrices.cpp) -------------------------------------------------------

    // The family's price of the resource, recomputed first when its mark is set; 0 for none.
    UFUNCTION(BlueprintCallable)
    float UpdatePrice(UResourceData* Data);
    // Recomputes the price and lists why it left the base price; true when it did.
    UFUNCTION(BlueprintCallable)
    bool GetValuationInfo(UResourceData* Resource, TArray<FValuationInfo>& Info);
    // Whether the plan of the class lets the family trade the resource (FamilyPlans.cpp).
    UFUNCTION(BlueprintPure)
    virtual bool PassesPlanResourceFilter(TSubclassOf<UObject> PlanClass, UResourceData* InResource, bool IsBuyResource) const;
    // A member of this family sits at the other family's court: his court delegation there has
    // stayed its days.
    bool HasCourtMemberIn(const UFamilyBase* OtherFamily) const;

    // The classes the family's caravans and their visualizers are made of, loaded once; null when
    // the data names none.
    virtual TSubclassOf<UCaravanBase> GetCaravanClass();
    virtual TSubclassOf<ACaravanVisualizer> GetCaravanVisualizerClass();

    // --- Delegation rules (FamilyDelegationRules.cpp) ------------------------------------------

    // The first of the family's traditions that forbids the kind, or none.
    UFUNCTION(BlueprintPure)
    UTraditionData* GetPreventingTradition(UDelegationData* InDelegation) const;
    // Whether the province holds a hidden location the kind may go to from this family.
    UFUNCTION(BlueprintPure)
    bool IsValidProvinceForDelegation(AProvince* InProvince, UDelegationData* InDelegation) const;
    // The index of the timer of the kind towards the family in DelegationTimers, or -1.
    int32 FindDelegationTimer(const UFamilyBase* TargetFamily, const UDelegationData* InDelegation) const;
    bool IsDelegationTimerFinished(const UDelegationData* InDelegation, const UFamilyBase* TargetFamily) const;
    // The characters of this family a delegation of the kind from the sender's family may target.
    UFUNCTION(BlueprintCallable)
    bool GetDelegationTargets(UFamilyBase* InSenderFamily, UDelegationData* InDelegation, TArray<UCharacterBase*>& OutMembers) const;
    // Makes the two heads hold each relation the running delegations between the families keep,
    // at the highest value among them; a relation none keeps any longer is removed (DelegationEnd.cpp).
    void UpdateDelegationRelations(UFamilyBase* OtherFamily);
    void RestoreDelegationRelations();
    // An event between the two heads and their seats; both families need a seat
    // (DelegationEventTriggers.cpp).
    UFUNCTION(BlueprintCallable)
    bool TriggerFamilyEvent(UFamilyBase* OtherFamily, const FEENM_CollectionSelector& Collection);
    // Days left of the timer of the kind towards the family; 0 when none is running.
    UFUNCTION(BlueprintPure)
    int32 GetDelegationTimer(UFamilyBase* InFamily, UDelegationData* InDelegation) const;
    // Whether this family may give rank points to that family's contested rank: not twice to one
    // rank, never to a rival for its own (FamilyRanks.cpp).
    UFUNCTION(BlueprintPure)
    virtual bool CanGiveRankPoints(UFamilyBase* InFamily) const;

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
    UFUNCTION(BlueprintPure)
    int32 GetTraditionPoints(UTraditionData* Tradition) const;
    // Only the fiefdom is asked for; the tradition itself is not looked at.
    UFUNCTION(BlueprintPure)
    bool CanUnlockTradition(UTraditionData* InTradition) const;
    // Owns the tradition and applies its effects at once; refused when owned or without fiefdom.
    UFUNCTION(BlueprintCallable)
    bool AddTradition(UTraditionData* InTradition);
    // Points below 1 drop the entry; completion is left to the grants below.
    UFUNCTION(BlueprintCallable)
    void AddTraditionPoints(UTraditionData* InTradition, int32 InPoints);
    // Points to the tradition being unlocked, then completion.
    UFUNCTION(BlueprintCallable)
    bool AddGenericTraditionUnlockingPoints(int32 InPoints);
    // Points to the category's pick, then completion; points of the category opposed to the one
    // worked on are taken from it.
    UFUNCTION(BlueprintCallable)
    bool AddTraditionCategoryPoints(FTechCategorySelector Selector, int32 InPoints);
    // The unlocking tradition when it is of the category, else the lowest priority, the most
    // points, the lowest cost, the earlier node.
    UFUNCTION(BlueprintCallable)
    UTraditionData* GetUnlockingTraditionFromCategory(FName CategoryName);
    // The single category the unlocking tradition's own category lists against it; None else.
    UFUNCTION(BlueprintPure)
    FName GetUnlockingTraditionOpposite() const;
    UFUNCTION(BlueprintCallable)
    bool GetTraditionsCanStartToUnlock(TArray<UTraditionData*>& OutTraditions);
    UFUNCTION(BlueprintCallable)
    bool GetTraditionsWithTag(FGameplayTag InTag, TArray<UTraditionData*>& OutTraditions) const;
    // The owned share of the active tradition nodes, 0 to 100; 0 without any.
    UFUNCTION(BlueprintPure)
    int32 GetTraditionsPercentage();
    // Adds every tradition whose points reached its cost; true when one was due.
    bool UpdateTraditions();

    // --- Ranks, relations, wars ----------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void ResetRankPoints();

    // --- Crest (FamilyCrest.cpp) ---------------------------------------------------------------

    // Crest files are at most this many pixels either way; a file is refused unread above the
    // byte bound, which no PNG of that size reaches.
    static constexpr int32 MaxCrestSize = 512;
    static constexpr int64 MaxCrestFileBytes = int64(MaxCrestSize) * MaxCrestSize * 8 * 2;

    // Stores an assembled crest as it is and shows the material content built for it.
    UFUNCTION(BlueprintCallable)
    void SetCustomCrest(UTexture* InIconTexture, UTexture* InBackgroundTexture, const TArray<FLinearColor>& Colors, UMaterialInterface* InCrest);
    // A crest from a PNG file of at most 512 by 512; the file name is remembered only once the
    // file decodes.
    UFUNCTION(BlueprintCallable)
    bool LoadIcon(const FString& InPath, FString& OutError);
    // The family data's crest; the file name stays unless cleared.
    UFUNCTION(BlueprintCallable)
    void ResetIcon(bool ClearFilename);
    // Rebuilds the assembled crest from the saved textures and colours.
    UFUNCTION(BlueprintCallable)
    bool BuildCustomCrest();
    // After a load: the assembled crest, else the PNG crest.
    void RestoreCrest();

    // --- Objectives (FamilyObjectives.cpp) -----------------------------------------------------

    UFUNCTION(BlueprintPure)
    bool HasCompletedObjective(UTessaron_Event* InObjective) const;
    // Records the objective when its node is reachable now; true only when it was recorded.
    UFUNCTION(BlueprintCallable)
    bool AddCompletedObjective(UTessaron_Event* InObjective);
    // Keeps a condition of the node's objective completed until the objective completes.
    void AddCompletedObjectiveCondition(UObjectiveTechNode* InNode, FName InConditionName);

    // --- Ranks and rank points (FamilyRanks.cpp) -----------------------------------------------

    // Moves the family into the rank's slots, then counts its wars for the rank points; the
    // wars are counted on every call.
    void SetContestingRank(UFamilyRank* InRank);
    void SetCurrentRank(UFamilyRank* InRank);
    UFUNCTION(BlueprintNativeEvent)
    void OnRankChanged();
    // The modifier of that type the family's rank grants; 0 without a rank.
    float GetModifierFromRank(EModifierEffectType Type) const;
    UFUNCTION(BlueprintCallable)
    void AddRankAppeals(EFeudalLevel InFeudalLevel);
    UFUNCTION(BlueprintCallable)
    void AddRankIntrigueActions() { ++RankIntrigueActions; }
    UFUNCTION(BlueprintCallable)
    void AddRankStationedInOtherCourts() { ++RankStationedInOtherCourts; }
    // Remembers the rank the other family contests (none included) as one this family gave to.
    UFUNCTION(BlueprintCallable)
    void AddRankPointsToGive(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    int32 GetRankAppeals(EFeudalLevel InFeudalLevel) const;
    UFUNCTION(BlueprintPure)
    int32 GetRankIntrigueActions() const { return RankIntrigueActions; }
    UFUNCTION(BlueprintPure)
    int32 GetRankStationedInOtherCourts() const { return RankStationedInOtherCourts; }
    UFUNCTION(BlueprintPure)
    int32 GetRankOffensiveWarsParticipated() const { return RankOffensiveWarsParticipated; }
    UFUNCTION(BlueprintPure)
    int32 GetRankOffensiveWarsWon() const { return RankOffensiveWarsWon; }
    UFUNCTION(BlueprintPure)
    int32 GetRankDefensiveWarsParticipated() const { return RankDefensiveWarsParticipated; }
    UFUNCTION(BlueprintPure)
    int32 GetRankDefensiveWarsWon() const { return RankDefensiveWarsWon; }
    // Links the head with an adult of a different random family per starting relation.
    UFUNCTION(BlueprintCallable)
    virtual void GenerateHeadOfFamilyRandomRelations();
    // Raises the caravan-change events of the family's wars, then the player's own (Families/FamilyCaravans.cpp).
    UFUNCTION(BlueprintCallable)
    virtual void UpdateWarCaravans();
    UFUNCTION(BlueprintPure)
    int32 GetCaravanSize() const { return DefaultCaravanSize; }
    // The day of each of the family's armies: its duration, healing and recovery.
    void RunArmyDay();
    // Of the wars with InFamily, the one whose two scores lie closest; none without a war.
    UFUNCTION(BlueprintPure)
    UWarBase* GetRelatedWar(UFamilyBase* InFamily);

    // --- Vassals ---------------------------------------------------------------------------------

    // Appends a live family other than this one once; it then no longer waits in
    // RightToVassalize.
    UFUNCTION(BlueprintCallable)
    void AddVassal(UFamilyBase* Family);
    // Removes every entry that refers to the family, keeping the order of the rest.
    UFUNCTION(BlueprintCallable)
    void RemoveVassal(UFamilyBase* Family);

    // --- Map: the feudal order the map's start-up builds -------------------------------------

    // A level change recolours this family, or every family when it stops being a duke, then
    // raises OnFeudalLevelChanged (FamilyFeudal.cpp).
    UFUNCTION(BlueprintCallable)
    void SetFeudalLevel(EFeudalLevel InFeudalLevel);
    // The overlord field only, then this family's duke colour.
    UFUNCTION(BlueprintCallable)
    void SetOverlord(UFamilyBase* InOverlord);

    // --- Families II: wars, feudal order, crown, diplomacy (FamilyWars.cpp and the Family<Topic>.cpp beside it)

    // The family's wars that still exist, in list order.
    UFUNCTION(BlueprintPure)
    TArray<UWarBase*> GetWars() const;
    // Drops wars that are gone from the list first.
    UFUNCTION(BlueprintCallable)
    bool GetWarsWith(UFamilyBase* InFamily, TArray<UWarBase*>& OutWars);
    UFUNCTION(BlueprintCallable)
    bool GetWarsAlliesIn(UFamilyBase* InFamily, TArray<UWarBase*>& OutWars) const;
    UFUNCTION(BlueprintCallable)
    bool GetWarsIsPrimaryParticipantIn(TArray<UWarBase*>& OutWars) const;
    UFUNCTION(BlueprintPure)
    UWarBase* GetPrimaryWarWith(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool GetFamiliesInWarWith(bool AsPrimaryParticipantOnly, TArray<UFamilyBase*>& OutFamilies) const;
    // The bandits are always at war.
    UFUNCTION(BlueprintPure)
    bool IsInAWar() const;
    UFUNCTION(BlueprintPure)
    bool IsInAWarWith(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsInAWarWithAsPrimaryParticipant(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    UWarBase* GetWarByType(EWarType InType) const;
    UFUNCTION(BlueprintPure)
    bool GetHasBurnedLocation() const;
    // Allies in some war of this family; treaties are not asked.
    UFUNCTION(BlueprintPure)
    bool IsAlly(UFamilyBase* InFamily) const;
    // Appends the war once, counts it for the ranks and tells the player's family.
    void AddWar(UWarBase* InWar);
    // The game instance's wars this family stands in, in its order.
    void RebuildWarsFromGameInstance();

    // Feudal order (FamilyFeudal.cpp). Every walk up the overlords or down the vassals keeps a
    // visited set: a broken tree from a save or content must not hang the game.
    UFUNCTION(BlueprintNativeEvent)
    void OnFeudalLevelChanged();
    // The lower family becomes the vassal; when this family is the higher one the two trade
    // places and levels.
    UFUNCTION(BlueprintCallable)
    void MakeVassalOf(UFamilyBase* InOverlord);
    // Drops vassals that stand above this family, reporting each.
    UFUNCTION(BlueprintCallable)
    void FixBrokenVassals();
    UFUNCTION(BlueprintPure)
    FText GetFeudalLevelTitle() const;
    // True for a level above Baron, with the level below it written to the out level.
    UFUNCTION(BlueprintPure)
    static bool GetLowerFeudalLevelOf(EFeudalLevel& OutFeudalLevel, EFeudalLevel InFeudalLevel);
    UFUNCTION(BlueprintCallable)
    EFeudalRelation CheckFeudalRelationToOther(UFamilyBase* InOther);
    UFUNCTION(BlueprintPure)
    bool IsAboveOtherInFeudalLine(UFamilyBase* InOther) const;
    UFUNCTION(BlueprintCallable)
    bool IsBelowOtherInFeudalLine(UFamilyBase* InOther);
    UFUNCTION(BlueprintPure)
    bool CheckFeudalStatus(EAllowedFeudalStatus AllowedFeudalStatus, UFamilyBase* OtherFamily) const;
    // The refusal reason of CheckFeudalStatus; CanSend when allowed.
    ECanSendToDelegation GetFeudalStatusRefusal(EAllowedFeudalStatus AllowedFeudalStatus, const UFamilyBase* OtherFamily) const;
    UFUNCTION(BlueprintPure)
    bool HasOverlord() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOverlordHeadOfFamily() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetEmperorHeadOfFamily() const;
    // The first duke up the overlord chain, never this family itself.
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetDuke() const;
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetFamilyVassals() const;
    // A claim is extended only when the new one lasts longer; it holds through its end date.
    UFUNCTION(BlueprintCallable)
    bool AddClaimToTitle(UFamilyBase* InTarget, int32 InDuration);
    UFUNCTION(BlueprintCallable)
    bool RemoveClaimToTitle(UFamilyBase* InTarget);
    UFUNCTION(BlueprintPure)
    bool HasClaimToTitle(UFamilyBase* InTarget) const;
    UFUNCTION(BlueprintCallable)
    bool AddRightToVassalize(UFamilyBase* InTarget);
    UFUNCTION(BlueprintCallable)
    bool RemoveRightToVassalize(UFamilyBase* InTarget);
    // Nothing when the index is the family's already.
    UFUNCTION(BlueprintCallable)
    void SetAssignedDukeColor(int32 InIndex, FLinearColor InColor);

    // Crown authority, taxes and the attitude towards the emperor (FamilyCrown.cpp). The ladder
    // of crown authority is the keys of AuthorityTaxing, one adjacent step at a time.
    UFUNCTION(BlueprintCallable)
    void IncreaseCrownAuthority();
    UFUNCTION(BlueprintCallable)
    void DecreaseCrownAuthority();
    UFUNCTION(BlueprintPure)
    float GetAuthorityTaxingLevel() const;
    // Acts only when the flag changes, so the crown authority kept while refusing is never lost.
    UFUNCTION(BlueprintCallable)
    void SetIsRefusingToPayTaxes(bool Refuses);
    UFUNCTION(BlueprintPure)
    bool GetIsRefusingToPayTaxes() const { return IsRefusingToPayTaxes; }
    UFUNCTION(BlueprintCallable)
    void SetTaxExemptDuration(int32 InDuration);
    UFUNCTION(BlueprintPure)
    int32 GetTaxExemptionDuration() const;
    UFUNCTION(BlueprintPure)
    bool HasTaxExemption() const;
    UFUNCTION(BlueprintCallable)
    void SetAttitudeTowardsEmperor(EAttitudeTowardsEmperor InAttitude);
    // The emperor's and the bandits' families have fixed stances.
    UFUNCTION(BlueprintPure)
    EAttitudeTowardsEmperor GetAttitudeTowardsEmperor() const;
    UFUNCTION(BlueprintPure)
    bool HasAttitudeTowardsEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsAgainstEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsAttitudeTowardsEmperorKnown() const;
    UFUNCTION(BlueprintPure)
    bool IsUndecidedAttitudeTowardsEmperor() const;
    UFUNCTION(BlueprintPure)
    bool IsWithEmperor() const;
    // After a load: at war with the emperor is known against him, his ally known with him.
    void RestoreAttitudeFromWars();

    // Alliances and debt (FamilyAlliances.cpp). An alliance is mutual; a debt cancels the debt
    // owed the other way.
    UFUNCTION(BlueprintCallable)
    bool CreateAlliance(UFamilyBase* InFamily, bool CreateRelation);
    UFUNCTION(BlueprintCallable)
    bool StopAlliance(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    bool HasAlliance(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool GiveDebtTowards(UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    bool RemoveDebtTowards(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    bool CanGiveDebtTo(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool HasDebtTo(UFamilyBase* InFamily) const;
    // Whether the family owes any debt.
    UFUNCTION(BlueprintPure)
    bool HasDebt() const;
    UFUNCTION(BlueprintPure)
    bool IsDebtUnlocked() const;
    UFUNCTION(BlueprintPure)
    bool ShouldDebtBeVisible() const { return IsDebtUnlocked(); }

    // Forced delegations (FamilyAlliances.cpp): a (target, kind) pair matches an entry of that
    // kind, for that target when one is given.
    UFUNCTION(BlueprintCallable)
    bool AddForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData, int32 InStartDelay, int32 InDuration,
                             UDelegationBase* InRelevantDelegation);
    // The first match, or every match with InRemoveAll.
    UFUNCTION(BlueprintCallable)
    bool RemoveForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData, bool InRemoveAll);
    UFUNCTION(BlueprintPure)
    bool IsForcedDelegation(UFamilyBase* InTargetFamily, UDelegationData* InData) const;
    // The index of the first match, or -1.
    int32 FindForcedDelegation(const UFamilyBase* InTargetFamily, const UDelegationData* InData) const;
    UFUNCTION(BlueprintPure)
    bool ShouldForcedDelegationStart(UFamilyBase* InTargetFamily, UDelegationData* InData) const;
    UFUNCTION(BlueprintPure)
    bool HasForcedDelegationOfType(UDelegationData* InData) const;
    UFUNCTION(BlueprintCallable)
    bool GetForcedDelegationFamilies(UDelegationData* InDelegation, TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintCallable)
    bool GetForcedDelegationTypes(UFamilyBase* InTargetFamily, TArray<UDelegationData*>& OutDelegations) const;
    UFUNCTION(BlueprintPure)
    UDelegationBase* GetForcedDelegationRelevantDelegation(UFamilyBase* InTargetFamily, UDelegationData* InDelegation) const;

    // Arranged marriages (FamilyAlliances.cpp). The last matching wedding row wins; a family
    // without population centre or matching row gets none, reported as a content error.
    UFUNCTION(BlueprintCallable)
    bool AddArrangeableMarriage(UCharacterBase* InCharacter1, UCharacterBase* InCharacter2, int32 DaysToArrange);
    // Removes the last arrangement naming the character.
    UFUNCTION(BlueprintCallable)
    void RemoveArrangeableMarriage(UCharacterBase* InCharacter);
    const FWeddingCost* GetWeddingCost(FName& OutRowName) const;

    // Intrigue and fear (FamilyIntrigue.cpp). Intrigue is kept by the other family's data, so it
    // survives a load; it is stored within 0..GetMaxIntrigueLevel.
    UFUNCTION(BlueprintCallable)
    void UpdateIntrigue(UFamilyBase* InFamily);
    // The stored level plus the spy bonus, clamped again.
    UFUNCTION(BlueprintPure)
    int32 GetIntrigue(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    int32 GetMaxIntrigueLevel() const;
    UFUNCTION(BlueprintPure)
    int32 GetSpyIntrigueBonus(UFamilyBase* InFamily) const;
    int32 FindIntrigueIndex(const UFamilyData* InData) const;
    // Within -100..100, computed once a day per other family.
    UFUNCTION(BlueprintCallable)
    int32 GetFear(UFamilyBase* InOther);
    int32 CalculateFear(const UFamilyBase* InOther) const;

    // Reparations (FamilyReparations.cpp), paid by this family from its fiefdom's stock in daily
    // shares and shipped every ten days. All amounts are in hundredths unless a flag says not.
    UFUNCTION(BlueprintCallable)
    bool AddReparations(UFamilyBase* InTarget, const TArray<FResourceValue>& InResources, int32 InDuration, const FText& InTitle);
    UFUNCTION(BlueprintCallable)
    bool RemoveReparations(UFamilyBase* InTarget);
    UFUNCTION(BlueprintPure)
    bool IsPayingReparations(UFamilyBase* InTarget) const;
    UFUNCTION(BlueprintCallable)
    TArray<FReparations> GetReparationsToFamily(UFamilyBase* InTarget, UResourceData* InResource) const;
    UFUNCTION(BlueprintCallable)
    TArray<FReparations> GetReparationsPayedToMe(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    int32 CalculateReparationsPerDay(UFamilyBase* InTarget, UResourceData* InResource, bool InAsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 CalculateReparationsReceivedPerDay(UFamilyBase* InTarget, UResourceData* InResource, bool InAsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetReparationAmountPaidPerDay(UResourceData* InResource, const FReparations& InReparation, bool InAsInternalValue) const;
    int32 CalculateReparationsOwed(const UFamilyBase* InTarget, const UResourceData* InResource, int32 InDays, bool InAsInternalValue) const;
    int32 CalculateReparationsIncome(const UFamilyBase* InPayer, const UResourceData* InResource, int32 InDays) const;
    // Keeps the receiver's list of payers in step with the payer's entries.
    void RefreshReparationPayers(UFamilyBase* InPayer);

    // --- Families III: the life of wars (WarDeclaration.cpp, FamilyWarScore.cpp, FamilyUpkeep.cpp,
    // FamilyConquest.cpp, WarEnding.cpp, WarJoining.cpp, IncidentBase.cpp)

    // The first failing step of the declaration check gives the reason.
    UFUNCTION(BlueprintPure)
    ECanDeclareWar GetCanDeclareWarWith(UFamilyBase* InFamily, FDataTableRowHandle InWarType) const;
    UFUNCTION(BlueprintPure)
    bool CanDeclareWarWith(UFamilyBase* InFamily, FDataTableRowHandle InWarType) const;
    // Runs no check of its own; RelationStrength has no effect.
    UFUNCTION(BlueprintCallable)
    bool DeclareWar(UFamilyBase* InFamily, FDataTableRowHandle InWarType, float RelationStrength);
    void UpdateAttitudeTowardsEmperor();
    // Keeps the later end date.
    UFUNCTION(BlueprintCallable)
    bool AddWarCooldown(UFamilyBase* InFamily, int32 InDurationInDays);
    // Days left, negative once expired, 0 without an entry.
    UFUNCTION(BlueprintPure)
    int32 GetWarCooldown(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool HasWarCooldown(UFamilyBase* InFamily) const;
    // Only for wars that involve the player's family.
    UFUNCTION(BlueprintCallable)
    bool TriggerWarEvent(UFamilyBase* OtherFamily, FEENM_CollectionSelector Collection);
    const FWarCooldown* FindWarCooldown(const UFamilyBase* InFamily) const;

    UFUNCTION(BlueprintPure)
    int32 GetWarWeariness() const { return WarWeariness; }
    // 0 below 100, 1 below 250, 2 below 500, else 3.
    UFUNCTION(BlueprintPure)
    int32 GetWarWearinessLevel() const;
    UFUNCTION(BlueprintCallable)
    int32 AddWarWeariness(int32 Value);
    // Pays once in every war against the victim and records the burner once.
    UFUNCTION(BlueprintCallable)
    void GiveWarScoreForBurningProductionLocation(UFamilyBase* InVictim);

    // Traits, upkeep and balance (FamilyUpkeep.cpp). Weak unit entries that are gone and
    // traditions that no longer load count as absent, reported once.
    UFUNCTION(BlueprintCallable)
    bool GiveTrait(UTraitDataBase* InTrait, bool AddSystemLogMessage);
    UFUNCTION(BlueprintPure)
    bool HasFamilyTrait(UTraitDataBase* InTrait) const;
    UFUNCTION(BlueprintCallable)
    bool GetArmyUpkeepCost(TArray<FResourceValue>& UpkeepCost) const;
    UFUNCTION(BlueprintPure)
    int32 GetArmyUpkeepCostResource(UResourceData* InResource) const;
    // Each tradition's reduction in turn, cut each time.
    UFUNCTION(BlueprintPure)
    int32 GetReducedUpkeepPrice(int32 InInternalValue) const;
    UFUNCTION(BlueprintPure)
    bool CanCreateArmy() const;
    // The day's flows of one resource in hundredths; nothing is written without a fiefdom.
    UFUNCTION(BlueprintCallable)
    void CalculateCompleteBalance(UResourceData* InResource, int32& OutBalance, int32& OutProduction, int32& OutConsumption, int32& OutTaxes,
                                  int32& OutTaxesReceived, int32& OutTrades, int32& OutArmyUpkeep, int32& OutReparationsPaid,
                                  int32& OutReparationsReceived) const;

    // Conquest and bandits (FamilyConquest.cpp). The two conquest lists mirror each other.
    UFUNCTION(BlueprintCallable)
    bool MarkConqueredBy(UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    bool ClearConquered();
    UFUNCTION(BlueprintCallable)
    bool ClearConqueredBy(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    bool HasBeenConquered() const { return FiefdomConqueredBy.Num() > 0; }
    UFUNCTION(BlueprintPure)
    bool HasBeenConqueredBy(UFamilyBase* InFamily) const;
    // Drops conquest links to families this one is no longer at war with.
    void UpdateConquered();
    // Without a fiefdom or province the bandit caravans standing in no province match.
    UFUNCTION(BlueprintCallable)
    bool GetBanditsInProvince(TArray<UCaravanBase*>& OutCaravans) const;
    UFUNCTION(BlueprintPure)
    bool HasBanditsInProvince() const;
    UFUNCTION(BlueprintPure)
    bool HasDefeatedBandints() const;
    UFUNCTION(BlueprintCallable)
    void MarkHasDefeatedBandints(int32 InDays);
    // Only the bandits may call it: on any other family it is a fatal error.
    UFUNCTION(BlueprintCallable)
    UCaravanBase* SpawnIncidentArmy(ANodeBase* InNode, const TArray<UMilitaryUnitData*>& InUnits, int32 InLeaderAgeMin, int32 InLeaderAgeMax,
                                    ETextGender InLeaderGender, UMaterialInterface* InIcon);
    // The first row of that size and type.
    UFUNCTION(BlueprintCallable)
    static bool GetBanditArmyComposition(UDataTable* InDataTable, EBanditsSize InSize, EBanditsType InType, TArray<UMilitaryUnitData*>& OutUnits,
                                         UMaterialInterface*& OutIcon);

    // Ending and leaving wars (WarEnding.cpp).
    UFUNCTION(BlueprintCallable)
    void EndAllWars();
    // Peace between the heads: removes their shared war relation; the war objects stay.
    UFUNCTION(BlueprintCallable)
    bool EndWar(UFamilyBase* InFamily);
    void RemoveWar(UWarBase* War);
    void OnWarEnded();
    UFUNCTION(BlueprintCallable)
    int32 AddTypeOfWarWon(FDataTableRowHandle InType, EFeudalLevel InOtherFeudalLevel);
    UFUNCTION(BlueprintPure)
    int32 GetCountWarsWon(FDataTableRowHandle InType, EFeudalLevel InOtherFeudalLevel) const;

    // Joining (WarJoining.cpp).
    UFUNCTION(BlueprintPure)
    bool MustJoinAsAlly() const;
    UFUNCTION(BlueprintNativeEvent)
    void OnJoinedWar();

    // Incidents (IncidentBase.cpp).
    UFUNCTION(BlueprintCallable)
    UIncidentBase* AddIncident(TSoftObjectPtr<UIncidentData> IncidentType, USpyBase* Spy, bool bSuccess);
    // Incidents this family may accuse the other of today; one whose accusation travels is hidden.
    UFUNCTION(BlueprintCallable)
    TArray<UIncidentBase*> GetAccusableIncidents(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllIncidentsInstigatedByFamily(TArray<UIncidentBase*>& OutIncidents, UFamilyData* InFamily) const;
    UFUNCTION(BlueprintCallable)
    void IsAccusingCorrectFamily(UFamilyBase* OtherFamily, UIncidentBase* Incident, bool& IsFamilyCorrect) const;
    // The exact row, else the nearest by size, then safety, then table order.
    UFUNCTION(BlueprintPure)
    static float GetIncidentProgressFromDataTable(UDataTable* InDataTable, int32 InFiefdomSize, int32 InSafety);

private:
    // Day steps: the monthly death roll of each living member on its roll day, and the end of a
    // betrothal whose arrangement failed.
    void RunDeathRolls();
    void RemoveBetrothal(UCharacterBase* First, UCharacterBase* Second);

    mutable TWeakObjectPtr<UWorld> CachedWorld;

    // Gone unit entries and traditions that no longer load are reported once per family.
    void ReportMissingUpkeepData(const TCHAR* What) const;
    mutable bool bReportedMissingUpkeepData = false;
};
