#pragma once

#include "ActorComponent.h"
#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "EENM_TargetInterface.h"
#include "Locations/BuildingSettings.h"
#include "Locations/LocationTypes.h"
#include "Locations/Modifiers.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"

#include <functional>

#include "ProfessionData.generated.h"

class ABuildingBase;
class ALocationBase;
class AProductionLocation;
class ATessaron_GameState;
class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class UFamilyBase;
class UFamilyData;
class UMaterialInterface;
class UOverseerEffectData;
class UPopulationGrowth;
class UCompanionData;
class UMilitaryUnitData;
class UTraditionData;
class UUnitData;
class USoundCue;
class UWorkEffortData;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FProfessionDataEvent);

// The terms of a slot's happiness, in hundredths.
struct FHappinessBreakdown
{
    int32 FromWage = 0;
    int32 FromWorkEffort = 0;
    int32 FromOverseer = 0;
    int32 FromFood = 0;
    int32 FromResourceShortage = 0;
    int32 FromModifiers = 0;
    int32 FromTraditionsTotal = 0;
    int32 FromHappinessBonus = 0;
    TMap<EModifierInvokerType, int32> FromModifiersBreakdown;
    TMap<UTraditionData*, int32> FromTraditions;
};

// One profession slot of a location: its people, the buildings it can put up (rows of a table
// of building settings, addressed by their index in Buildings), which stand and which produce,
// its work effort, overseer and modifiers.
UCLASS(Blueprintable)
class UProfessionData : public UActorComponent, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UProfessionData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UOverseerEffectData* OverseerData = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DidTriggerOutOfResourcesNotification = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool DidTriggerNoPopulationNotification = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Material;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    // The overseer.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> Character;
    // Families with a delegation in this building.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> Delegations;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ABuildingBase> BuildingBase;

    // ---- Change events (what shows the building binds to them by name) ----
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent ValuesChanged;
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent UpgradeStarted;
    UPROPERTY(BlueprintAssignable)
    FProfessionDataEvent UpgradeEnded;

    UPROPERTY(Transient)
    int32 UpgradeStartDay = 0;
    UPROPERTY(Transient)
    int32 UpgradeEndDay = 0;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> Tessaron_GameState;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ALocationBase> CachedLocation;
    UPROPERTY(BlueprintReadWrite)
    int32 SelectedBuildingIndex = 0;
    // Today's production per resource, without the supply fraction. A cache: any read fills a
    // missing entry, so it is not saved (a save must not depend on what was looked at); after a
    // load the first read recomputes it. Older saves that still hold it restore it harmlessly.
    UPROPERTY(Transient)
    TArray<FResourceValue> CachedResources;
    // Copies of the rows, index for index with Buildings.
    UPROPERTY(Transient)
    TArray<FBuildingSettings> CachedSettings;
    // The building rows of this profession.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FDataTableRowHandle> Buildings;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBuildingRequirement> StartBuiltIDs;
    // Per work-effort tier, the building that unlocks it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBuildingRequirement> UnlockWorkEffort;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FBuildingRequirement> UnlockHappinessTier;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UMaterialInterface>> UnlockWorkEffortIcons;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UMaterialInterface>> UnlockHappinessTierIcons;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float HappinessBonus = 0.25f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool DoubleWageScaleEnabled = false;
    // Indices into Buildings: built (in the order built), producing, and all by UI priority.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> BuiltBuildings;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> ActiveBuildings;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> SortedBuildings;
    // Order of the slots in the location, highest first; the castle's inputs are taken last.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ResourceProductionPriority = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ProfessionPriority = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText ProducesNothingText;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool HasBeenUnlocked = false;
    // Production and requirement multiplier while a construction runs.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float UpgradeProductionMultiplier = 0.f;
    UPROPERTY(BlueprintReadOnly)
    bool IsPathToProductionLocationBlocked = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AProductionLocation> ProductionLocation;
    // Deliveries between caravans home from the production location.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ProductionLocationCaravanInterval = 0;
    UPROPERTY(BlueprintReadOnly)
    int32 ProductionLocationCaravanIntervalCounter = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 UpdatingBuilding = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsUpdating = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 BuildingTimeLeft = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsRepairing = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 RepairOriginalDuration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 RepairTimeLeft = 0;
    // Played when the building is selected.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> BuildingSound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> BuildingAmbient;
    // Negative: unlimited.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefaultMaxPopulation = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    int32 Population = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<UDelegationData>> AllowedDelegations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HappinessPriority = 1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Happiness = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SelectedHappinessTier = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float HappinessMultiplier = 1.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float HadHappinessResourcesMultiplier = 1.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float HadFoodResourcesMultiplier = 1.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FHappinessValue> HappinessResources;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FResourceValue> FoodResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 PopulationGrowth = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UWorkEffortData* WorkEffortData = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SelectedWorkEffort = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float WorkEffortMultiplier = 1.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float HappinessMultiplierFromWorkEffort = 1.f;
    // Worker efficiency: growth per worker and day, its cap, the drop per added worker and the
    // cap per worker.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float DailyIncreaseBonusPerPopulation = 0.0005f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MaxWorkerEfficiency = 0.55f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BonusDropPerPopulation = 0.02f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float UnitMaxBonus = 0.1f;
    // Day from which the efficiency bonus grows.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 WorkEfficiencyChangedDate = 0;
    // Confirmed by the last daily production.
    UPROPERTY(Transient)
    int32 Confirmed_WorkEfficiencyChangedDate = 0;
    UPROPERTY(Transient)
    int32 Confirmed_Population = 0;
    UPROPERTY(Transient)
    float Confirmed_WorkEfficiency = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FModifiers Modifiers;
    // Buildings newly available to the player.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> NewBuildings;

    // --- Settings and the building list (ProfessionData.cpp) --------------------------------

    // The row of a building index: the start-up copy, else the table's row; null without one.
    const FBuildingSettings* GetSettings(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumBuildings() const { return Buildings.Num(); }
    UFUNCTION(BlueprintPure)
    int32 GetNumProductions() const { return ActiveBuildings.Num(); }
    UFUNCTION(BlueprintPure)
    FName GetBuildingID(int32 BuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool FindBuildingWithID(FName ID, UProfessionData*& Profession, int32& BuildingIndex);
    UFUNCTION(BlueprintPure)
    TArray<int32> GetSortedBuildings() const { return SortedBuildings; }
    UFUNCTION(BlueprintPure)
    virtual int32 GetBuildingUIPriority(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    virtual bool HasBuildingBeenBuilt(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    bool HasBuildingBeenBuiltByName(FName BuildingID) const;
    UFUNCTION(BlueprintPure)
    bool HasBeenBuilt() const { return BuiltBuildings.Num() > 0; }
    UFUNCTION(BlueprintPure)
    bool HasProduction(int32 Index) const;
    UFUNCTION(BlueprintPure)
    FText GetBuildingTitle(int32 BuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool GetProductionResources(int32 BuildingIndex, TArray<FResourceValue>& OutResources) const;
    UFUNCTION(BlueprintCallable)
    bool GetProductionRequirements(int32 BuildingIndex, TArray<FResourceValue>& OutResources) const;
    UFUNCTION(BlueprintPure)
    int32 GetBuildingSiegeRequiredDurationIncrease(int32 BuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingIDs(TArray<FName>& IDs) const;
    UFUNCTION(BlueprintPure)
    bool HasBeenUpgraded() const { return BuiltBuildings.Num() > StartBuiltIDs.Num(); }

    // --- Row accessors and unlock queries (ProfessionQueries.cpp) ----------------------------

    UFUNCTION(BlueprintPure)
    FText GetBuildingDescription(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    TArray<FName> GetBuildingBuildingRequirements(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    UTraditionData* GetBuildingTraditionRequirement(int32 BuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingUnlockRow(int32 BuildingIndex, EUnlockRow& OutUnlockRow) const;
    UFUNCTION(BlueprintPure)
    float GetBuildingSafetyProductionPerPopulation(int32 BuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool GetProfessionMaxPopulationIncreaseFromBuilding(int32 BuildingIndex, int32& OutIncrease) const;
    UFUNCTION(BlueprintCallable)
    bool GetFiefdomMaxPopulationIncreaseFromBuilding(int32 BuildingIndex, int32& OutIncrease) const;
    UFUNCTION(BlueprintPure)
    TArray<FResourceMultiplier> GetResourceProductionMultipliersFromBuilding(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    TArray<FResourceMultiplier> GetResourceProductionConsumptionMultipliersFromBuilding(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    TArray<UUnitData*> GetBuildingsUnlockedUnits(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    FText GetProductionName(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    FText GetProductionDescription(int32 BuildingIndex) const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetProductionIcon(int32 BuildingIndex) const;

    UFUNCTION(BlueprintCallable)
    bool GetProfessionsUnlockedBy(int32 BuildingIndex, TArray<UClass*>& OutProfessions) const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingProfessionUnlockTitles(int32 BuildingIndex, TArray<FText>& OutProfessions) const;
    // The building of this location whose row unlocks this slot's class.
    UFUNCTION(BlueprintCallable)
    bool GetProfessionUnlockBuilding(UProfessionData*& OutProfession, int32& OutBuildingIndex) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllCompanionsUnlockedBy(int32 BuildingIndex, TArray<UCompanionData*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllMilitaryUnitsUnlockedBy(int32 BuildingIndex, TArray<UMilitaryUnitData*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllUnlockedCompanions(TArray<UCompanionData*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllUnlockedMilitaryUnits(TArray<UMilitaryUnitData*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllUnlockedUnits(TArray<UUnitData*>& OutUnits) const;
    // Over every row, built or not.
    UFUNCTION(BlueprintCallable)
    bool GetAllMilitaryUnits(TArray<UMilitaryUnitData*>& OutUnits) const;
    UFUNCTION(BlueprintPure)
    int32 GetWorkEffortUnlockLevel(int32 BuildingID) const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetUnlockWorkEffortIcon(int32 InLevel) const;

    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetIcon() const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetArt() const;
    UFUNCTION(BlueprintPure)
    bool DoesCharacterFamilyOwnBuilding(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool DoesFamilyHaveDelegation(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintPure)
    bool IsDelegationIn(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintCallable)
    bool GetDelegationsCallable(TArray<UFamilyBase*>& OutFamilies) const;
    UFUNCTION(BlueprintPure)
    bool ProfessionPassesRelevancy(ERelevantProfession InRelevantProfessions) const;
    UFUNCTION(BlueprintPure)
    static FText GetProfessionTitle(TSoftClassPtr<UProfessionData> InProfession);
    UFUNCTION(BlueprintCallable)
    static TArray<UClass*> LoadBuildings(const TArray<TSoftClassPtr<UProfessionData>>& InBuildings);
    UFUNCTION(BlueprintPure)
    static bool AreBuildingsEmptyOrContain(const TArray<UClass*>& InBuildings, UClass* Building);
    UFUNCTION(BlueprintPure)
    static bool PassesAllowedBuildingID(const TArray<FDataTableRowHandle>& InBuildings, UProfessionData* InProfession, int32 Index);
    UFUNCTION(BlueprintPure)
    static FString GetAllowedBuildingIDsString() { return FString(); }
    UFUNCTION(BlueprintPure)
    static FString GetAllowedBuildingsString() { return FString(); }

    // --- Event target ---------------------------------------------------------------------

    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    FText GetTargetTitle_Implementation() override { return GetTitle(); }
    UFUNCTION(BlueprintCallable)
    void IsPlayer(bool& Return) const { Return = IsPlayerBuilding(); }
    // The owner centre's shortage and surplus of a resource by name, in whole units (LocationPriorities.cpp).
    UFUNCTION(BlueprintCallable)
    void GetOwnerShortageOf(FName Name, float& Return) const;
    UFUNCTION(BlueprintCallable)
    void GetOwnerSurplusOf(FName Name, float& Return) const;
    UFUNCTION(BlueprintCallable)
    void IfOwnerHasShortageOf(FName Name, bool& Return) const;
    UFUNCTION(BlueprintCallable)
    void IfOwnerHasSurplusOf(FName Name, bool& Return) const;
    // The overseer, else the head of the owning family (its regent while the head is away).
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOverseerOrHeadOfFamilyCallable() const;

    // --- Happiness and consumption (ProfessionHappiness.cpp) ---------------------------------

    UFamilyBase* GetLiveFamily() const;
    // The owner family's tradition modifiers of a type for this slot's class.
    float GetTraditionProfessionModifier(EModifierEffectType InType) const;
    int32 HappinessValues(UCharacterBase* Overseer, float FoodShare, float WageShare, FHappinessBreakdown& Out) const;
    UFUNCTION(BlueprintCallable)
    int32 CalculateHappinessValues(int32& FromWage, int32& FromWorkEffort, int32& FromOverseer, int32& FromFood, int32& FromResourceShortage,
                                   TMap<EModifierInvokerType, int32>& FromModifiersBreakdown, int32& FromModifiers,
                                   TMap<UTraditionData*, int32>& FromTraditions, int32& FromTraditionsTotal, int32& FromHappinessBonus) const;
    UFUNCTION(BlueprintPure)
    int32 GetHappinessLevel() const { return GetHappinessLevel_Internal(Happiness); }
    UFUNCTION(BlueprintPure)
    int32 GetHappinessLevel_Internal(int32 InHappiness) const;
    UFUNCTION(BlueprintPure)
    float GetHappinessLevelSimple(int32 InHappiness) const;
    UFUNCTION(BlueprintPure)
    int32 GetMaxHappinessLevel() const;
    UFUNCTION(BlueprintPure)
    float GetHappinessLevelGrowthReduction(int32 Level) const;
    UFUNCTION(BlueprintPure)
    int32 GetProfessionGrowthPerPopulation(int32 OverrideHappiness, bool Override) const;
    int32 UpdateProfessionGrowth(const UPopulationGrowth* pSettings);
    // Eats and takes the wage from Stock's resources; the AI allowance only when for real.
    void ConsumeDailyNeeds(ALocationBase* Stock, int32 InPopulation, float& FoodShare, float& WageShare, bool IsForReal);
    UFUNCTION(BlueprintPure)
    int32 GetDailyFoodConsumption(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetDailyHappinessResourceConsumption(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex, int32 OverridePopulation,
                                               UCharacterBase* OverrideOverseer) const;
    UFUNCTION(BlueprintPure)
    int32 GetDailyHappinessResourceConsumptionPerPopulation(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex,
                                                            int32 OverridePopulation, UCharacterBase* OverrideOverseer) const;
    UFUNCTION(BlueprintPure)
    float GetHappinessConsumptionModifiersValue(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    int32 GetBaseHappinessConsumption(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    float GetHappinessResourceEffect(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    UResourceData* GetCurrentHappinessResource() const;
    // The happiness with that many workers, after the slots before it ate from a copy of the
    // stock holding today's output.
    UFUNCTION(BlueprintCallable)
    int32 CalculateNewHappiness(int32 NewPopulation, UCharacterBase* OverrideOverseer, bool SaveMultipliers, UProfessionData* OtherBuilding);
    UFUNCTION(BlueprintCallable)
    void RecalculateHappiness();
    // From the shares of the last consumption, without a new one.
    void UpdateProfessionHappiness();
    UFUNCTION(BlueprintPure)
    bool CanSelectHappinessTier(int32 Tier) const;
    UFUNCTION(BlueprintCallable)
    void SetSelectedHappinessTier(int32 NewTier);
    UFUNCTION(BlueprintPure)
    int32 GetHappinessTierUnlockLevel(int32 BuildingID) const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetUnlockHappinessTierIcon(int32 InLevel) const;
    UFUNCTION(BlueprintCallable)
    void EnableDoubleWageScale(bool InEnable);
    UFUNCTION(BlueprintCallable)
    bool CalculateFiefdomHappinessFromHappinessTier(int32 NewTier, int32& OldHappiness, int32& NewHappiness);
    UFUNCTION(BlueprintCallable)
    bool CalculateFiefdomHappinessFromWorkEffort(int32 WorkEffortIndex, int32& OldHappiness, int32& NewHappiness);
    UFUNCTION(BlueprintCallable)
    bool CalculateFiefdomHappinessFromPopulationMove(UProfessionData* InSource, int32& OldHappiness, int32& NewHappiness);

    // --- Population and the overseer (ProfessionPopulation.cpp) -------------------------------

    // A building stands or is being put up.
    bool IsWorking() const;
    UFUNCTION(BlueprintPure)
    int32 GetUnlockedMaxPopulation() const;
    // Negative: unlimited; 0 without a building.
    UFUNCTION(BlueprintPure)
    int32 GetMaxPopulation() const;
    UFUNCTION(BlueprintPure)
    bool HasMaxPopulation() const;
    UFUNCTION(BlueprintPure)
    bool AllowPopulation() const;
    // The change of the workforce.
    UFUNCTION(BlueprintCallable)
    int32 SetPopulation(int32 InPopulation, bool UpdateLocation, bool UpdateValuesChanged);
    UFUNCTION(BlueprintCallable)
    int32 AddPopulation(int32 InPopulation, bool UpdateLocation, bool UpdateValuesChanged);
    // Workers moved From To; a negative amount moves the other way.
    UFUNCTION(BlueprintCallable)
    static int32 MovePopulation(UProfessionData* From, UProfessionData* To, int32 Amount);
    UFUNCTION(BlueprintCallable)
    static bool CalculateMaxMovePopulation(UProfessionData* From, UProfessionData* To, int32& Min, int32& Max);
    // After a completion: the workers beyond the limit find room elsewhere in the location.
    void ApplyMaxPopulation();
    UFUNCTION(BlueprintPure)
    int32 GetFiefdomMaxPopulationIncreaseFromProfession() const;
    UFUNCTION(BlueprintPure)
    float GetSafetyProduction(int32 OverridePopulation) const;
    UFUNCTION(BlueprintPure)
    int32 GetSiegeRequiredDurationIncrease() const;
    UFUNCTION(BlueprintCallable)
    bool AddCharacter(UCharacterBase* InCharacter);
    UFUNCTION(BlueprintCallable)
    void RemoveCharacter();
    UFUNCTION(BlueprintPure)
    bool IsCharacterIn(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintCallable)
    bool GetCharacterCallable(UCharacterBase*& OutCharacter) const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetOverseerCallable() const;
    UFUNCTION(BlueprintCallable)
    void GetOverseerSkill(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintCallable)
    bool GetCharacterSkills(UCharacterBase* InCharacter, TMap<UResourceData*, float>& Production, TMap<UResourceData*, float>& Requirements) const;
    UFUNCTION(BlueprintCallable)
    UCharacterBase* FindBestOverseer(const TArray<UCharacterBase*>& InCharacters, bool AllowAssigned, UCharacterBase* IgnoredCharacter,
                                     TSubclassOf<UObject> PlanClass, bool FindBestBasedOnHappiness);
    // Copies the multipliers of the stored work-effort tier back after a load.
    void ReapplyWorkEffortTier();

    // --- Construction, upgrade and repair (ProfessionConstruction.cpp) ----------------------

    // Work done per day, in hundredths of a worker-day.
    int32 GetBuildingWorkPerDay() const;
    // The row's cost under the owner family's cost modifier.
    UFUNCTION(BlueprintCallable)
    bool GetBuildingResourceRequirements(int32 BuildingIndex, TArray<FResourceValue>& Requirements) const;
    // Adds the stock of its own product the location eats while the construction lasts.
    UFUNCTION(BlueprintCallable)
    bool AddBuildTimeResources(int32 BuildingIndex, TArray<FResourceValue>& InResources) const;
    UFUNCTION(BlueprintPure)
    bool CanBeUnlocked(int32 BuildingIndex, bool CheckResources, bool CheckIsBuildingOthers, bool CheckResourcesForBuildTime) const;
    // Pays the whole cost now; it is never refunded.
    UFUNCTION(BlueprintCallable)
    virtual bool StartUpdating(int32 BuildingIndex);
    UFUNCTION(BlueprintCallable)
    virtual bool SetBuildingBuilt(bool isBuilt, int32 BuildingIndex, bool Unlock, bool CheckAndPayCost);
    // One day of construction or repair work; both share the counter.
    void AdvanceBuildingWork(int32 BuildingIndex);
    // Days left; the work left itself while nobody works.
    UFUNCTION(BlueprintPure)
    int32 CalculateBuildingTimeLeft(int32 buildingIndex) const;
    UFUNCTION(BlueprintPure)
    float GetBuildingProgress() const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingWorkTime(int32 BuildingIndex, FWorkTime& WorkTime) const;
    UFUNCTION(BlueprintPure)
    static FWorkTime MakeWorkTime(int32 Value, bool InternalValue);
    UFUNCTION(BlueprintPure)
    static void BreakWorkTime(const FWorkTime& WorkTime, int32& Value, int32& InternalValue, float& AsFloat);
    UFUNCTION(BlueprintPure)
    bool CanBuildingBeBuiltInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, ALocationBase* InCostPayer) const;
    // Completes at once; a delegation's caravan pays what it carries, the payer the rest.
    UFUNCTION(BlueprintCallable)
    virtual bool BuildBuildingInstantly(int32 BuildingIndex, UDelegationBase* InDelegation, ALocationBase* InCostPayer);
    // Loads the caravan with what it lacks of the cost, from its family's fiefdom.
    UFUNCTION(BlueprintCallable)
    bool TakeBuildingRequirementResources(int32 BuildingIndex, UCaravanBase* InCaravan);
    UFUNCTION(BlueprintCallable)
    void SetProfessionNeedRepairing(int32 InDuration);
    // Abandons a construction, else tears the last building down.
    UFUNCTION(BlueprintCallable)
    void DestroyBuilding();
    UFUNCTION(BlueprintPure)
    bool IsMaxFiefdomPopulationIncreaseUpdateBuildable() const;
    UFUNCTION(BlueprintNativeEvent)
    void OnBuildingUpgrade();

    // --- Identity ------------------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    virtual FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    ALocationBase* GetLocationCallable() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetFamily() const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerBuilding() const;

    // --- Modifiers -----------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool AddModifier(EModifierEffectType InModifierEffectType, float InValue, int32 InDuration, UObject* InInvoker,
                     EModifierInvokerType InInvokerType);
    UFUNCTION(BlueprintCallable)
    void RemoveModifiers(UObject* InInvoker);
    UFUNCTION(BlueprintCallable)
    bool AddResourceModifier(UResourceData* InResource, float InValue, int32 InDuration, UObject* InInvoker);
    UFUNCTION(BlueprintCallable)
    void RemoveModifiersOfType(EModifierEffectType InModifierEffectType, UObject* InInvoker);
    UFUNCTION(BlueprintPure)
    bool IsModifierAtMin(EModifierEffectType InType) const { return Modifiers.GetMultiplier(InType) <= -0.5f; }
    // The sum of every container and source that applies to this slot.
    UFUNCTION(BlueprintPure)
    float GetTotalModifier(EModifierEffectType InType, UCharacterBase* InOverseer) const;
    UFUNCTION(BlueprintPure)
    float GetTotalResourceModifier(UResourceData* InResource) const;
    // Tells the slot's production location that its values changed.
    void NotifyProductionLocation();

    // --- Change notification and life cycle ------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void OnValuesChanged(bool UpdateLocation);
    // Removes every binding of Object from the three.
    void ClearAllEvents(UObject* Object)
    {
        ValuesChanged.RemoveAll(Object);
        UpgradeStarted.RemoveAll(Object);
        UpgradeEnded.RemoveAll(Object);
    }
    UFUNCTION(BlueprintCallable)
    void ResetCachedResources();
    // The slot's cache and the location's caches.
    void ResetCachedValues();
    UFUNCTION(BlueprintCallable)
    virtual void UpdateBuilding();
    // Start-up, run by the location (last slot first).
    virtual void Initialize(ATessaron_GameState* GameState);
    // After a load, once the saved fields are back.
    virtual void OnRestored();
    // A saved wage or work-effort tier beyond its table is a content error and is clamped.
    void ClampSavedTiers();
    void SetBuildingBase(ABuildingBase* Building);

    UFUNCTION(BlueprintNativeEvent)
    void OnInitialize();
    UFUNCTION(BlueprintNativeEvent)
    void OnUnlocked();
    UFUNCTION(BlueprintNativeEvent)
    void OnLocked();

    // --- Unlocks and work effort -----------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void SetHasBeenUnlocked(bool InHasBeenUnlocked);
    UFUNCTION(BlueprintPure)
    bool CanSelectWorkEffort(int32 WorkEffortIndex) const;
    UFUNCTION(BlueprintCallable)
    void SetSelectedWorkEffort(int32 WorkEffortIndex);
    UFUNCTION(BlueprintPure)
    int32 GetSelectedWorkEffort() const { return SelectedWorkEffort; }
    UFUNCTION(BlueprintPure)
    int32 GetMaxWorkEffort() const;
    UFUNCTION(BlueprintPure)
    bool IsNewBuilding(int32 BuildingIndex) const { return NewBuildings.Contains(BuildingIndex); }
    UFUNCTION(BlueprintCallable)
    void MarkBuildingNew(int32 BuildingIndex) { NewBuildings.AddUnique(BuildingIndex); }
    UFUNCTION(BlueprintCallable)
    void MarkBuildingSeen(int32 BuildingIndex) { NewBuildings.Remove(BuildingIndex); }
    UFUNCTION(BlueprintPure)
    bool HasNewBuildings() const { return HasBeenBuilt() && !NewBuildings.IsEmpty(); }
    UFUNCTION(BlueprintCallable)
    void MarkAllBuildingsAsSeen() { NewBuildings.Empty(); }

    // --- Daily production (ProfessionProduction.cpp) --------------------------------------

    // Modifier expiry, construction work, then production; true when something was produced
    // by an AI slot.
    virtual bool DayStep(ALocationBase* Location);
    bool UpdateProduction(ALocationBase* Location, bool OnlyCache);
    bool ProduceInBuilding(ALocationBase* Location, int32 BuildingIndex, bool OnlyCache);
    UFUNCTION(BlueprintCallable)
    void GetProductionValuesFromBuilding(int32 BuildingIndex, UResourceData* Resource, bool UseMaxEfficiency, int32& OutBase,
                                         float& OutWorkEffort, float& OutBonusOther, float& BonusTotal, float& OutWorkerEfficiencyBonus,
                                         float& OutProductionBonusTotal, int32& OutTotal, int32 InOverridePopulation,
                                         UCharacterBase* InOverrideOverseer, bool WithOverseer) const;
    UFUNCTION(BlueprintPure)
    float GetEfficiencyBonus(int32 OverridePopulation) const;
    UFUNCTION(BlueprintPure)
    float GetMaxEfficiencyBonus(int32 OverridePopulation) const;
    UFUNCTION(BlueprintCallable)
    void ResetWorkEfficiency();
    // The day from which Delta more workers regrow the confirmed bonus less the drop.
    int32 GetEfficiencyChangedDate(int32 Delta) const;
    float RequirementMultiplier(UResourceData* Requirement) const;
    float ProductionMultiplierFor(UResourceData* Product, UCharacterBase* Overseer) const;
    UFUNCTION(BlueprintPure)
    float GetProductionMultiplierFromPopulation(int32 BuildingIndex, int32 OverridePopulation, UCharacterBase* OverrideOverseer,
                                                bool WithOverseer) const;
    UFUNCTION(BlueprintPure)
    float GetRequirementMultiplierFromPopulation(int32 OverridePopulation, UCharacterBase* OverrideOverseer, bool WithOverseer) const;
    UFUNCTION(BlueprintPure)
    int32 GetResourceProduction(UResourceData* InResource, bool AsInternalValue);
    UFUNCTION(BlueprintPure)
    float GetProductionResourceValue(UResourceData* InResource, int32 OverridePopulation, UCharacterBase* OverrideOverseer, bool WithOverseer,
                                     bool UseMaxWorkerEffiency) const;
    UFUNCTION(BlueprintCallable)
    bool GetCurrentProductionResources(TArray<FResourceValue>& Production, TArray<FResourceValue>& Requirements, int32 OverridePopulation,
                                       UCharacterBase* OverrideOverseer) const;
    UFUNCTION(BlueprintPure)
    int32 GetResourceConsumption(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintCallable)
    bool GetResourceProductionConsumption(UResourceData* InResource, int32& Value) const;
    UFUNCTION(BlueprintPure)
    float GetBaseProduction(UResourceData* Resource) const;
    UFUNCTION(BlueprintCallable)
    bool GetConsumedResources(TArray<UResourceData*>& OutResources) const;
    // The location's resources this slot produces.
    UFUNCTION(BlueprintCallable)
    bool GetResources(TArray<UResourceData*>& Resources, bool Sort) const;
    // Sets the location's stock of a resource this slot produces, for event formulas.
    UFUNCTION(BlueprintCallable)
    void SetResourceValue(FName Name, float Value);
    UFUNCTION(BlueprintPure)
    bool CanSelectProduction(int32 Index) const;
    // Toggles whether a built building produces.
    UFUNCTION(BlueprintCallable)
    bool SelectProduction(int32 BuildingIndex);
    UFUNCTION(BlueprintCallable)
    bool DeselectProduction(int32 BuildingIndex);
    UFUNCTION(BlueprintPure)
    bool IsProducing(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    bool CanProduce(UResourceData* InResource) const;
    UFUNCTION(BlueprintCallable)
    bool GetProducedResource(UResourceData*& OutResource) const;
    UFUNCTION(BlueprintCallable)
    bool GetAllProducedResources(TArray<UResourceData*>& OutResources) const;
    UFUNCTION(BlueprintPure)
    bool IsHaltedBySiege() const;
    UFUNCTION(BlueprintPure)
    TSoftObjectPtr<AProductionLocation> GetProductionLocation() const { return ProductionLocation; }
    UFUNCTION(BlueprintCallable)
    void UnlockProductionLocation(AProductionLocation* InProductionlocation);
    // A production caravan brought its load home.
    UFUNCTION(BlueprintCallable)
    void OnCaravanReachedHome(UCaravanBase* Caravan);

private:
    void RegisterBuiltBuilding(int32 BuildingIndex);
    // A building no longer stands: its production, marks, ID and caches go with it.
    void ForgetBuilding(int32 BuildingIndex);
    void SendBuildingNotice(const FText& Notice, const FText& Name) const;
    void RecordBuildingEvent(const FString& Action, int32 BuildingIndex, bool WithValue, int32 Value) const;
    static float OverseerProductionMultiplier(const UCharacterBase* Overseer);
    float WageTierTerm(int32 Tier) const;
    int32 GetDailyHappinessResourceConsumptionFor(UResourceData* InResource, bool AsInternalValue, int32 HappinessIndex, int32 InPopulation,
                                                  UCharacterBase* OverrideOverseer) const;
    bool IsCheatMenuShown() const;
    int32 ClampHappinessTier(int32 Tier) const;
    bool PreviewLocationHappiness(const std::function<void()>& Change, const std::function<void()>& Restore, int32& OldHappiness, int32& NewHappiness);
    int32 LimitedPopulation(int32 InPopulation) const;
    // Stores the workforce and moves the efficiency date; the change.
    int32 StorePopulation(int32 Target);
    float OverseerTradeValue(UCharacterBase* Candidate) const;
    AProductionLocation* ResolveProductionLocation() const;
    UCharacterBase* ResolvedOverseer() const;
    bool IsAIWithFullEfficiency() const;
    void DeliverToProductionLocation(AProductionLocation* Target, ALocationBase* Home, UResourceData* Resource, int32 Amount, float TaxLevel);
    void ApplyWorkEffortTier(int32 Tier);
};

// The castle of a location.
UCLASS(Blueprintable)
class UCastleData : public UProfessionData
{
    GENERATED_BODY()

public:
    UCastleData();

    // The rows that are castle levels.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FDataTableRowHandle> Castles;

    // Named after the castle level built last.
    FText GetTitle() const override;

    // The first castle in the world whose location the family owns.
    UFUNCTION(BlueprintCallable)
    static UCastleData* FindCastleBelongingToFamily(UObject* WorldContextObject, UFamilyData* InFamily);
};
