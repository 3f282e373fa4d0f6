#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "EENM_TargetInterface.h"
#include "Families/FamilyTypes.h"
#include "GameplayTagContainer.h"
#include "Locations/BuildingSettings.h"
#include "Locations/FiefdomTemplates.h"
#include "Locations/LocationTypes.h"
#include "Locations/LocationVisitors.h"
#include "Locations/Modifiers.h"
#include "Map/MapTypes.h"
#include "Map/NodeBase.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"

#include <functional>

#include "LocationBase.generated.h"

class ABuildingBase;
class ACastrelCityGrid;
class AFarmField;
struct FBuildingSettings;
class ALocationEffect;
class AProductionLocation;
class AProvince;
class UCameraComponent;
class UCastleData;
class UCharacterBase;
class UCompanionData;
class UDelegationData;
class UFamilyBase;
class UFamilyData;
class UMaterialInterface;
class UMilitaryUnitData;
class UProfessionData;
class UResourceData;
class USafetyData;
class USceneComponent;
class UDataTable;
class ULocationWidget;
class USoundCue;
class UStaticMeshComponent;
class UUnitBase;
class ULocationEffectComponent;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FLocationValuesChanged);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FUpgradedProfession, UProfessionData*, Profession);

// Deferred work of a location's tick.
namespace ELocationFlags
{
constexpr uint8 UpdateWidget = 0x01;
constexpr uint8 RefreshGrid = 0x02;
constexpr uint8 RefreshGridBuildings = 0x04;
constexpr uint8 ValuesChanged = 0x08;
// Start-up or the day runs: grid refreshes wait until it is cleared.
constexpr uint8 Busy = 0x10;
} // namespace ELocationFlags

// Base of every location of the map: a node that owns professions (its profession components),
// resource stocks in hundredths and modifiers, and works its day when the campaign clock
// announces one. Changes reach the interface through one deferred tick.
UCLASS(Blueprintable)
class ALocationBase : public ANodeBase, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    ALocationBase();

    // Days a siege needs before building increases.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 BaseSiegeRequiredDuration = 7;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasUnderSiege = false;
    // Set while the location, the player's fiefdom, waits for a siege-defender army; the
    // campaign clock is held meanwhile.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    bool CanCreateSiegeDefenderArmy = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> OwnerFamilyBase;
    UPROPERTY(Transient)
    uint8 LocationFlags = 0;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UStaticMeshComponent* LocationMesh = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText BonusDescription;
    // The active location of the current screen.
    UPROPERTY(BlueprintReadOnly, Transient)
    bool IsActive = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool HasInitializedCityGrid = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector WidgetOffset = FVector::ZeroVector;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<ULocationWidget> LocationWidgetClass;
    // The map widget made at start-up.
    UPROPERTY(BlueprintReadOnly, Transient)
    ULocationWidget* LocationWidget = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> LocationIcon;
    // The profession components, sorted at start-up (highest production priority first).
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UProfessionData*> Buildings;
    UPROPERTY(BlueprintReadOnly, Transient)
    TSoftObjectPtr<UCastleData> Castle;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCameraComponent* NewLocationCamera = nullptr;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    USceneComponent* CameraRotator = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<ACastrelCityGrid> CachedCityGrid;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool IsLoadedIn = false;
    // One stock per resource, at the resource's index, in hundredths.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> Resources;
    // Taxes collected from the production and not yet paid out; same layout.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> TaxResources;
    UPROPERTY(Transient)
    TMap<UResourceData*, bool> CachedIsAbleToProduce;
    // Which profession provides each resource.
    UPROPERTY(Transient)
    TMap<UResourceData*, TWeakObjectPtr<UProfessionData>> ResourceToBuilding;
    // Accumulators of the monthly statistics.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> AvgProduction;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> AvgConsumption;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> AvgTradeInflow;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> AvgTradeOutflow;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> AvgTax;
    // Resources an AI location used today without stock, and the days in a row it did.
    UPROPERTY(SaveGame)
    TArray<UResourceData*> ResourcesCheatedToday;
    UPROPERTY(SaveGame)
    TMap<UResourceData*, int32> ResourcesCheatDurations;

    // Resource caches, valid per resource for the rest of the day.
    UPROPERTY(Transient)
    FCachedResource CachedResourcesProduction;
    UPROPERTY(Transient)
    FCachedResource CachedResourcesConsumption;
    UPROPERTY(Transient)
    FCachedResource CachedShortage;
    UPROPERTY(Transient)
    FCachedResource CachedStockpile;
    UPROPERTY(Transient)
    FCachedResource CachedBaseProduction;
    UPROPERTY(Transient)
    FCachedResource CachedFuture;
    UPROPERTY(Transient)
    FCachedResource CachedTaxResources;
    UPROPERTY(Transient)
    FCachedResource CachedTaxesReceivedResources;

    // A saved list no operation reads.
    UPROPERTY(SaveGame)
    TArray<FName> AllBuildingIDs;
    // The buildings standing in the location, each once.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FName> BuiltBuildingIDs;

    UPROPERTY(BlueprintAssignable)
    FUpgradedProfession ProfessionUpgraded;
    UPROPERTY(BlueprintAssignable)
    FLocationValuesChanged ValuesChanged;

    // Played when the location is selected.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> LocationSound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<USoundCue>> LocationAmbience;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FModifiers Modifiers;
    // Where a camera blending to the location looks, in the location's own space.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector LookAtTargetVector = FVector::ZeroVector;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<ALocationEffect>> LocationEffects;
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<ULocationEffectComponent>> LocationEffectComponents;

    // Weights of the resource priorities.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ProductionMultiplierImportance = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ProductionMultiplierImportanceMin = -10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ProductionMultiplierImportanceMax = 50.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ShortageImportance = 1.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ShortageImportanceMax = 20.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float StockpileImportance = -1.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float StockpileImportanceMin = -10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BuiltBuildingsImportance = 0.5f;
    // Recomputed when empty.
    UPROPERTY(Transient)
    TMap<UResourceData*, float> CachedPriorities;
    UPROPERTY(Transient)
    float CachedPriorityTotal = 0.f;

    // --- Life cycle (LocationBase.cpp) -----------------------------------------------------

    void Initialize(AMapManager* InMapManager) override;
    void OnRestored() override;
    void UnbindCharacterEvents(UObject* Object) override;
    // An army arriving or leaving changes what the day's caches hold.
    bool AddCaravan(UCaravanBase* Caravan) override;
    bool RemoveCaravan(UCaravanBase* Caravan) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
    void Tick(float DeltaSeconds) override;

    UFUNCTION()
    virtual void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    // Asks the next tick to announce changed values; quiet for AI locations off screen.
    UFUNCTION(BlueprintCallable)
    virtual void OnValuesChanged();
    UFUNCTION(BlueprintCallable)
    void UpdateWidget();
    UFUNCTION(BlueprintCallable)
    void UpdateAllBuildings();
    // Sets a deferred-work bit and lets the actor tick.
    void RequestDeferredWork(uint8 Flags);

    UFUNCTION(BlueprintPure)
    virtual bool IsLocationMeshVisibleWithGrid() const { return true; }
    UFUNCTION(BlueprintPure)
    virtual bool IsOwnedByPlayer() const { return false; }
    UFUNCTION(BlueprintPure)
    virtual bool CanLocationBeViewed() const { return true; }
    UFUNCTION(BlueprintPure)
    virtual int32 GetLocationLevel() const { return 0; }
    UFUNCTION(BlueprintPure)
    virtual int32 GetPopulation() const { return 0; }
    UFUNCTION(BlueprintCallable)
    virtual void RecalculateLocationHappiness() {}
    // --- City grid (LocationCityGrid.cpp) ----------------------------------------------------

    // The location's town, loaded when not in memory; none unless it is the game's grid.
    UFUNCTION(BlueprintPure)
    ACastrelCityGrid* GetCityGrid() const;
    // Pushes the wanted building counts to the grid; ForceUpdate rebuilds even unchanged counts.
    virtual void RefreshCityGrid(bool ForceUpdate);
    // Binds the location's building actors to its grid, once a run. True when bound.
    virtual bool InitializeCityGrid();
    // Shows the town; a pending grid update then runs on the next tick.
    UFUNCTION(BlueprintCallable)
    void LoadCityGrid();
    UFUNCTION(BlueprintCallable)
    void UnloadCityGrid();
    // Asks the next tick to rebuild the grid while it is loaded.
    UFUNCTION(BlueprintCallable)
    void UpdateLocationGrid();
    // Two characters staying here may form or change a relation; once a day.
    void ChangeRelationInLocation();
    // The professions managing the production location may work there.
    UFUNCTION(BlueprintCallable)
    void AddProductionLocationToLocation(AProductionLocation* InProductionLocation);

    UFUNCTION(BlueprintNativeEvent)
    FText GetTitle() const;
    UFUNCTION(BlueprintCallable)
    void SetTitle(FText NewTitle);
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    UFUNCTION(BlueprintPure)
    FText GetBonusDescription() const { return BonusDescription.Text; }
    UFUNCTION(BlueprintPure)
    TSoftObjectPtr<UMaterialInterface> GetIcon() const { return LocationIcon; }
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetFamilyBase() const;
    UFUNCTION(BlueprintPure)
    bool GetIsLoadedIn() const { return IsLoadedIn; }
    UFUNCTION(BlueprintPure)
    UCastleData* GetCastle() const;
    TArray<FName> GetBuiltBuildingIDs() const { return BuiltBuildingIDs; }
    void AddBuiltBuildingID(FName ID) { BuiltBuildingIDs.AddUnique(ID); }
    // Which profession (or the castle) provides each resource, first profession first.
    void BuildResourceToBuilding();

    UFUNCTION(BlueprintNativeEvent)
    void OnUnderSiegeChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdateEffects() {}

    // Tells the location whose menu is open (none closes it).
    UFUNCTION(BlueprintCallable)
    virtual void OnLocationMenuOpened(ALocationBase* InLocation) {}
    // Marks the location active for the current screen (LocationQueries.cpp).
    UFUNCTION(BlueprintCallable)
    virtual void SetActive(bool Active);
    // The ambience of the current level; empty when none.
    UFUNCTION(BlueprintPure)
    virtual TSoftObjectPtr<USoundCue> GetAmbience() const;
    UFUNCTION(BlueprintCallable)
    virtual bool GetProfessionsCallable(TArray<UProfessionData*>& OutBuildings, bool OnlyUnlocked, bool OnlyBuilt, bool OnlyWithPopulation);
    // Places workers in the slots with room, the first unlimited one taking them all; the count
    // placed.
    UFUNCTION(BlueprintCallable)
    int32 FindBuildingWithSpaceForPopulation(int32 InPopulation);

    // --- Resource flows (LocationFlows.cpp), per day, cached for the day -----------------------

    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue, int32 OverridePopulation,
                                        UCharacterBase* OverrideOverseer) const;
    // Without overrides.
    virtual int32 GetResourceProduction(UResourceData* InResource, bool IncludeTrade, bool AsInternalValue) const
    {
        return GetResourceProduction(InResource, IncludeTrade, AsInternalValue, -1, nullptr);
    }
    // Food, wages and production use; any positive amount is at least one unit.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceConsumption(UResourceData* InResource, bool IncludeTrade, bool IncludeArmy, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetResourceTaxing(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetDailyBalance(UResourceData* InResource, bool AsInternalValue) const;
    // Only the 120-day forecast with plans is kept for the day.
    UFUNCTION(BlueprintPure)
    int32 GetResourceInFuture(UResourceData* InResource, int32 DurationInDays, bool AsInternalValue, bool IgnorePlans) const;
    UFUNCTION(BlueprintPure)
    int32 GetPotentialResource(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    float GetPotentialResourceAsFloat(UResourceData* InResource) const;
    // In hundredths.
    UFUNCTION(BlueprintPure)
    virtual int32 GetCachedTaxesReceived(UResourceData* InResource) const;
    // Exact on the day's first call, in thousandths after.
    UFUNCTION(BlueprintPure)
    float GetProductionBase(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    float GetResourceTotalProductionMultiplier(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    float GetProfessionotalProductionMultiplier(UProfessionData* InProfession) const;
    UFUNCTION(BlueprintPure)
    int32 GetDailyEatingAndDrinking(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetDailyHappinessConsumption(UResourceData* InResource, bool AsInternalValue) const;
    // --- Shortages, surpluses and priorities (LocationPriorities.cpp) ----------------------

    // What the location would lack after the trade meter's shortage horizon; kept for the day.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceShortage(UResourceData* InResource, bool AsInternalValue) const;
    // The stock in days of base production (x100 in hundredths); 0 while short. The unit of the
    // day's first call decides how small a shortage blocks it, as the answer is kept for the day.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceSurplus(UResourceData* InResource, bool AsInternalValue) const;
    UFUNCTION(BlueprintCallable)
    virtual bool GetResourcesShortage(TArray<UResourceData*>& OutResources, bool Sort) const;
    UFUNCTION(BlueprintCallable)
    virtual bool GetResourcesSurplus(TArray<UResourceData*>& OutResources, bool Sort) const;
    UFUNCTION(BlueprintCallable)
    bool GetResourcesInNeedOf(TArray<UResourceData*>& OutResources, bool Sort) const { return GetResourcesShortage(OutResources, Sort); }
    // Surpluses (+) then shortages (-) in hundredths, each list largest first and cut to MaxCount.
    UFUNCTION(BlueprintCallable)
    bool GetShortagesAndSurpluses(TArray<FResourceValue>& OutResources, int32 MaxCount) const;
    // Weight per resource, highest first; the total weighs each by its priority multiplier.
    UFUNCTION(BlueprintCallable)
    bool CalculateResourcePriorityWeights(TMap<UResourceData*, float>& OutResources, float& OutTotal) const;
    UFUNCTION(BlueprintPure)
    bool IsTopPriorityResource(UResourceData* InResource, int32 NumberOfTopResource) const;
    UFUNCTION(BlueprintPure)
    bool IsTopPriorityProfession(UProfessionData* InProfession, int32 NumberOfTopResource) const;
    UFUNCTION(BlueprintCallable)
    bool ResourceHasHigherProductionMultiplierThanOthers(UResourceData* InResource, bool InRequireActuallyHigherThanOthers,
                                                         const TArray<UResourceData*>& InOptionalResources) const;
    UFUNCTION(BlueprintCallable)
    bool ProfessionHasHigherProductionMultiplierThanOthers(UProfessionData* InProfession, bool InRequireActuallyHigherThanOthers,
                                                           ERelevantProfession InRelevantProfessions) const;
    UFUNCTION(BlueprintPure)
    TArray<UProfessionData*> SortBuildingsByPriority(const TArray<UProfessionData*>& InBuildings) const;
    // Moves farmers into other open professions until food no longer exceeds its consumption.
    UFUNCTION(BlueprintCallable)
    void SetFoodProductionNegative();

    UFamilyBase* GetLiveOwnerFamily() const;
    UProfessionData* GetProducer(UResourceData* InResource) const;
    // Whether a building of the location can produce the resource; the first answer is kept.
    UFUNCTION(BlueprintPure)
    virtual bool IsAbleToProduce(UResourceData* InResource) const;
    // The first profession holding the building.
    UFUNCTION(BlueprintCallable)
    bool FindBuildingWithID(FName ID, UProfessionData*& Profession, int32& BuildingIndex);
    UFUNCTION(BlueprintPure)
    UResourceData* GetResourceForProfession(UProfessionData* InProfession) const;

    // --- Construction and profession queries (LocationQueries.cpp) ------------------------

    // Counted since the level started, for the run's summary.
    UPROPERTY(Transient)
    int32 ConstructionsStarted = 0;
    UPROPERTY(Transient)
    int32 ConstructionsCompleted = 0;
    UPROPERTY(Transient)
    int32 RepairsStarted = 0;
    UPROPERTY(Transient)
    int32 RepairsCompleted = 0;

    // Some slot has a construction running; it blocks constructions in the others.
    UFUNCTION(BlueprintPure)
    bool IsBuilding() const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingBasesCallable(TArray<ABuildingBase*>& OutBuildings, bool OnlyUnlocked);
    // Slots with a building standing, the castle not counted.
    UFUNCTION(BlueprintPure)
    int32 GetBuildingsCount() const;
    UFUNCTION(BlueprintPure)
    int32 GetBuildingsTotalPopulation() const;
    UFUNCTION(BlueprintPure)
    UProfessionData* GetProfessionForBuildingID(FName BuildingID) const;
    UFUNCTION(BlueprintCallable)
    bool GetBuildingResourceMap(TMap<UResourceData*, UProfessionData*>& OutMap) const;
    UFUNCTION(BlueprintCallable)
    bool GetResourceBuildings(UResourceData* InResource, TArray<UProfessionData*>& Production, TArray<UProfessionData*>& Consumption,
                              bool IgnoreBuilding, bool IgnoreNoPopulation, bool IgnoreNotUnlocked) const;
    UFUNCTION(BlueprintCallable)
    UProfessionData* GetProfessionWithMostResources(bool WithPopulation, bool UseResourceValue) const;
    UFUNCTION(BlueprintPure)
    float GetTotalHappinessLevelGrowthReduction() const;
    UFUNCTION(BlueprintPure)
    TArray<UCompanionData*> GetAllUnlockedCompanions() const;
    UFUNCTION(BlueprintPure)
    TArray<UMilitaryUnitData*> GetAllUnlockedMilitaryUnits() const;
    UFUNCTION(BlueprintPure)
    TArray<UMilitaryUnitData*> GetAllUnlockedMilitaryUnitsCheated() const;
    UFUNCTION(BlueprintPure)
    bool ShowNewInfoIndicator() const;
    UFUNCTION(BlueprintPure)
    bool IsShowingPathTo() const;
    UFUNCTION(BlueprintCallable)
    void OnMouseEnter();
    UFUNCTION(BlueprintCallable)
    void OnMouseLeave();
    UFUNCTION(BlueprintCallable)
    void EnableHilight(bool InEnable);
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    FText GetTargetTitle_Implementation() override { return GetTitle(); }

    // --- Resource stocks (LocationResources.cpp) -------------------------------------------

    UFUNCTION(BlueprintCallable)
    void AddResource(UResourceData* InResource, int32 InValue, float InMultiplier, float InTaxMultiplier, bool AsInternalValue);
    // The tax share InValue x InMultiplier x InTaxMultiplier, kept only under an overlord.
    UFUNCTION(BlueprintCallable)
    void AddTaxResource(UResourceData* InResource, int32 InValue, float InMultiplier, float InTaxMultiplier, bool AsInternalValue);
    UFUNCTION(BlueprintCallable)
    void SetResource(UResourceData* InResource, int32 InValue, float InMultiplier, bool AsInternalValue);
    // By the resource asset's name, for event formulas.
    UFUNCTION(BlueprintCallable)
    void SetResourceValue(FName Name, float Value);
    UFUNCTION(BlueprintPure)
    void GetResourceValue(FName Name, float& Value) const;
    // The hundredths granted: the stock, or for an AI location within its allowance the whole.
    UFUNCTION(BlueprintCallable)
    int32 TryUseResource(UResourceData* InResource, int32 InInternalValue, bool InUseResource, bool InIsForEating, bool UseCheats);
    UFUNCTION(BlueprintCallable)
    void ResetTaxResources();
    UFUNCTION(BlueprintCallable)
    void ResetAvgResources();
    UFUNCTION(BlueprintCallable)
    void ResetCachedResources();
    UFUNCTION(BlueprintPure)
    int32 GetResource(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    float GetResourceAsFloat(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    int32 GetResourceAsInternalValue(UResourceData* InResource) const;
    // The settings of the building the kind's BuildingToBuild names among this location's buildings, or none.
    const FBuildingSettings* GetBuildingSettingsForDelegation(const UDelegationData* InDelegation) const;
    UFUNCTION(BlueprintPure)
    int32 GetTaxResource(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    TArray<FResourceValue> GetTaxResources() const { return TaxResources; }
    UFUNCTION(BlueprintPure)
    bool HasTaxResources() const;
    UFUNCTION(BlueprintPure)
    bool CheckHasEnoughResource(UResourceData* InResource, int32 InValue, float InMultiplier) const;
    UFUNCTION(BlueprintPure)
    static FResourceValue CreateResourceValue(UResourceData* InResource, int32 InValue, float InMultiplier);
    UFUNCTION(BlueprintPure)
    bool IsResourceCheatStep1(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    bool IsResourceCheatStep2(UResourceData* InResource) const;
    UFUNCTION(BlueprintCallable)
    bool GetResources(TArray<UResourceData*>& OutResources, bool Sort, bool All) const;
    UFUNCTION(BlueprintCallable)
    void GetSortedResources(TArray<UResourceData*>& OutResources) const;
    // The day's cheat step: runs grow while a use is recorded every day.
    void UpdateResourceCheats();
    // Empties every per-resource cache and the priorities.
    void InvalidateResourceCaches();
    // Rebuilds the stock lists at the resources' indexes, keeping saved stocks by resource.
    void RebuildResourceStocks(const TArray<UResourceData*>& LoadedResources);

    // --- Modifiers (LocationModifiers.cpp) -------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool AddModifier(EModifierEffectType InModifierEffectType, float InValue, int32 InDuration, UObject* InInvoker,
                     EModifierInvokerType InInvokerType);
    UFUNCTION(BlueprintCallable)
    bool AddResourceModifier(UResourceData* InResource, float InValue, int32 InDuration, UObject* InInvoker);
    UFUNCTION(BlueprintCallable)
    void RemoveModifiers(UObject* InInvoker);
    UFUNCTION(BlueprintCallable)
    void RemoveModifiersOfType(EModifierEffectType InModifierEffectType, UObject* InInvoker);
    UFUNCTION(BlueprintPure)
    bool IsModifierAtMin(EModifierEffectType InType) const { return Modifiers.GetMultiplier(InType) <= -0.5f; }
    UFUNCTION(BlueprintPure)
    float GetResourceModifier(UResourceData* InResource) const { return Modifiers.GetResourceMultiplier(InResource); }
    // Repairs the saved modifiers; a dropped one is a content error.
    void InitializeModifiers();

    // --- Sieges (LocationModifiers.cpp) ----------------------------------------------------

    // An enemy army stands here: not of the owner, not bandits, at war with the owner.
    UFUNCTION(BlueprintPure)
    bool IsUnderSiege() const;
    UFUNCTION(BlueprintCallable)
    bool GetSieges(TArray<UCaravanBase*>& OutCaravans) const;
    UFUNCTION(BlueprintCallable)
    void CheckSiegeChanged();
    UFUNCTION(BlueprintCallable)
    void OnCreatedSiegeDefenderArmy();
    UFUNCTION(BlueprintPure)
    int32 CalculateSiegeRequiredDuration() const;
    bool IsEnemyArmy(const UCaravanBase* Caravan) const;

    // --- Armies and the garrison (LocationArmies.cpp) --------------------------------------

    // Raises the garrison from the table's row for the population, in place of the owner's
    // unassigned units; false for a table that fits no row or offers no unit yet.
    UFUNCTION(BlueprintCallable)
    bool CreateArmyInLocation(UDataTable* InDataTable);
    // Every unassigned unit of the owner family dies; always false.
    UFUNCTION(BlueprintCallable)
    bool DestroyArmyInLocation();
    // Armies standing here; moving ones are never listed, whatever DisallowTravelling says.
    UFUNCTION(BlueprintCallable)
    bool GetFamilyArmyCaravansAtLocationCallable(UFamilyBase* InFamily, TArray<UCaravanBase*>& OutCaravans, bool DisallowTravelling) const;
    UFUNCTION(BlueprintCallable)
    bool GetArmyCaravansAtLocationCallable(TArray<UCaravanBase*>& OutCaravans, bool DisallowTravelling) const;
    // The family's army here: its caravans' own characters and units, and at its seat its
    // unassigned units.
    UFUNCTION(BlueprintCallable)
    bool GetFamilyArmyUnitsAtLocationCallable(UFamilyBase* InFamily, TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintCallable)
    bool GetArmyUnitsAtLocationCallable(TArray<UUnitBase*>& OutUnits) const;
    int32 CountFamilyArmy(UFamilyBase* InFamily, TArray<UUnitBase*>* OutUnits) const;
    UFUNCTION(BlueprintPure)
    int32 GetArmySize() const { return CountFamilyArmy(GetLiveOwnerFamily(), nullptr); }
    UFUNCTION(BlueprintCallable)
    void CalculateArmySize(float& Return) const { Return = static_cast<float>(GetArmySize()); }
    UFUNCTION(BlueprintPure)
    bool HasArmy() const { return GetArmySize() > 0; }
    UFUNCTION(BlueprintCallable)
    void GetHasArmy(bool& Return) const { Return = HasArmy(); }

protected:
    // The loaded resource assets the stock lists are laid out for.
    virtual void GetLoadedResources(TArray<UResourceData*>& OutResources) const;

public:
    // The analytics error of a recoverable content fault of this location.
    void ReportContentError(const FString& Message) const;
    // The linked game instance, else the world's (a world made without an engine links none).
    UTessaron_GameInstance* GetOwningGameInstance() const;

private:
    void ForEachLocationEffect(bool ForHover, const std::function<void(ALocationEffect&)>& Event, bool ActivateComponents);
    void GetTradeFlows(UResourceData* InResource, int32& Inflow, int32& Outflow, bool PerDay) const;
    int32 GetProfessionsConsumption(UResourceData* InResource) const;
    void UpdateSieges();
    void RunProfessionDay();
    void SetupLocationEffects();
    void TeardownLocation();

protected:
    // The entry of InResource in List after the fatal checks of every stock operation.
    static int32 CheckedResourceIndex(const UResourceData* InResource, const TArray<FResourceValue>& List);

private:
    static void AddResourceEntry(TArray<FResourceValue>& List, UResourceData* InResource, int32 InValue, float InMultiplier,
                                 float InTaxFactor, bool AsInternalValue);
};


// A profession with inhabitants when a population was logged.
USTRUCT(BlueprintType)
struct FProfessionLog
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UProfessionData> Profession;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Population = 1;
    // The profession's happiness level less 3.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 HappinessLevel = 0;
};

// A population value and the situation it changed in.
USTRUCT(BlueprintType)
struct FPopulationLog
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Population = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasEventActive = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool WasConflictActive = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FProfessionLog> Professions;
};

// A location with people, owned by a family.
UCLASS(Blueprintable)
class APopulationCenter : public ALocationBase
{
    GENERATED_BODY()

public:
    // The fiefdom's identifier in analytics events.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FString FiefdomID;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    UFamilyData* OwnerFamily = nullptr;
    // Whether OwnerFamily is the player's family, kept up to date as the owner changes.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsPlayer = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    int32 Population = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MinPopulation = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    int32 MaxPopulation = 5;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 AbsoluteMaxPopulation = 50;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Happiness = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 LatestPopulationGrowth = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 CurrentPopulationGrowth = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float GrowthPercentageAfterPopulationDrop = 0.25f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float GrowthPercentageAfterPopulationIncrease = 0.1f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxPopulationLogSize = 10;
    // Newest first.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FPopulationLog> PopulationLog;
    // Inhabitants gained and lost since the level started.
    UPROPERTY(Transient)
    int32 PopulationGained = 0;
    UPROPERTY(Transient)
    int32 PopulationLost = 0;
    // Month reports sent since the level started.
    UPROPERTY(Transient)
    int32 MonthlyReports = 0;
    // What the professions ate and were paid since the level started, laid out as Resources.
    UPROPERTY(Transient)
    TArray<FResourceValue> ConsumedResources;

    // --- Population, growth and happiness (PopulationCenter.cpp) ----------------------------

    void Initialize(AMapManager* InMapManager) override;
    void OnRestored() override;
    void InitializeNewGame() override;
    void OnValuesChanged() override;
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) override;
    void RecalculateLocationHappiness() override;
    // The grid shows the inhabitants as houses inside the walls, empty lots and houses outside.
    void RefreshCityGrid(bool RefreshBuildings) override;
    // The floor beats the cap; true when the population changed.
    UFUNCTION(BlueprintCallable)
    bool SetPopulation(int32 InPopulation, bool UpdateGrid);
    // Writes Population directly when it no longer fits.
    UFUNCTION(BlueprintCallable)
    void SetMaxPopulation(int32 InMaxPopulation, bool UpdateGrid);
    UFUNCTION(BlueprintPure)
    int32 GetMaxPopulationPlusMaxOverpopulation() const;
    int32 CalculateMaxPopulation() const;
    // Puts the inhabitants into the professions that can hold them.
    void DistributePopulation(int32 InPopulation);
    UFUNCTION(BlueprintPure)
    int32 CalculateMaxGrowth() const;
    UFUNCTION(BlueprintCallable)
    void UpdatePopulationGrowth(bool UpdateGrowth);
    // The professions eat and are paid, highest happiness priority first.
    UFUNCTION(BlueprintCallable)
    void UpdateHappiness();
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetHeadOfFamily() const;
    // The family object follows the data asset; the workers' overseers are released.
    UFUNCTION(BlueprintCallable)
    virtual void SetOwnerFamily(UFamilyData* InFamily);
    // The two centres swap owners, and the families their feudal standing.
    UFUNCTION(BlueprintCallable)
    bool ChangeOwnerFamilyWith(APopulationCenter* InPopulationCenter, bool TeleportCharacters);
    // A fiefdom's loaded production locations (of unlocked professions only, when asked) are its own.
    void ClaimProductionLocations(bool OnlyUnlocked);
    void AddPopulationLogEntry(int32 Value);
    // The player's centre reports its month: daily averages per resource and its population.
    UFUNCTION(BlueprintCallable)
    void OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);

    // --- Population targets by resource priority (LocationPriorities.cpp) -------------------

    // The workers the resource's profession would have were the people spread by priority.
    UFUNCTION(BlueprintPure)
    int32 GetPopulationTargetValue(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    bool ProfessionHasTooLittlePopulation(UProfessionData* InProfession) const;
    UFUNCTION(BlueprintPure)
    bool ProfessionHasTooMuchPopulation(UProfessionData* InProfession) const;
    UFUNCTION(BlueprintPure)
    bool AreBuildingsOptimizedBasedOnPriority() const;

    // --- Who is here (LocationVisitors.cpp) ------------------------------------------------

    // Visiting delegations' characters grouped by delegation kind, sorted by its name.
    UFUNCTION(BlueprintCallable)
    bool GetVisitorsGroups(TArray<FDelegationVisitors>& OutVisitorsGroups) const;
    // Armies here at war with the owner, or with InDefender the others.
    UFUNCTION(BlueprintCallable)
    bool GetVisibleArmyCaravans(bool InDefender, TArray<UCaravanBase*>& OutCaravans) const;

    bool IsOwnedByPlayer() const override { return IsPlayer; }
    bool IsLocationMeshVisibleWithGrid() const override { return false; }
    int32 GetPopulation() const override { return Population; }
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;
};

// A population centre that heads a fief.
UCLASS(Blueprintable)
class AFiefdom : public APopulationCenter
{
    GENERATED_BODY()

public:
    // Without it the fiefdom neither uses nor gains safety.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    USafetyData* SafetyData = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float SafetyLevel = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SafetyTier = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Difficulty;
    // --- What the map reads of a fiefdom: its place in the feudal order, province and the
    // relations its owner starts a campaign with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFeudalLevel FeudalLevel = EFeudalLevel::NoFeudalLevel;
    // The family the fiefdom's owner is placed under when a campaign starts; none for the nearest.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UFamilyData* ServeUnderFamily = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<AProvince> Province;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 TaxPaymentInterval = 90;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TaxPaymentCounter = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> TaxCaravanIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FStartingRelations> StartingRelations;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer FiefdomSelectionTags;
    // Progress towards the next incident, 0..100.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float IncidentProgress = 0.f;
    // Daily progress by size and safety tier; without it the fiefdom has no incidents.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UDataTable* IncidentProgressDataTable = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 IncidentSpawnDelayInDays = 60;
    // The day before which no progress is made.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 NextIncidentSpawnTime = 0;
    // Counted since the level started.
    UPROPERTY(Transient)
    int32 TaxCaravansSent = 0;
    UPROPERTY(Transient)
    int32 IncidentsSpawned = 0;

    UFUNCTION(BlueprintPure)
    FText GetDifficulty() const { return Difficulty.Text; }
    // A node of the fiefdom's province reachable from it, drawn at random; CheckPath has no
    // effect (LocationVisitors.cpp).
    UFUNCTION(BlueprintCallable)
    ANodeBase* GetRandomNodeInSameProvince(bool AllowSelf, bool AllowProductionLocations, bool AllowWater, bool CheckPath);

    void Initialize(AMapManager* InMapManager) override;
    void OnRestored() override;
    // The owner family's seat follows the fiefdom.
    void SetOwnerFamily(UFamilyData* InFamily) override;
    // After the centre's day: taxes, safety, the player's month sums and incidents.
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) override;

    // --- Safety, taxes and incidents (Fiefdom.cpp) ---------------------------------------------

    UFUNCTION(BlueprintPure)
    float GetSafetyLevel() const { return SafetyLevel; }
    UFUNCTION(BlueprintPure)
    int32 GetSafetyTier() const { return SafetyTier; }
    // The first inhabitant costs base - increase, each further one increase more.
    UFUNCTION(BlueprintPure)
    float GetSafetyConsumptionPerDay() const;
    UFUNCTION(BlueprintPure)
    float GetSafetyProductionPerDay() const;
    UFUNCTION(BlueprintCallable)
    void IncreaseSafety(float InSafety);
    // Clamps the level and derives the tier from it scaled by the safety modifiers.
    UFUNCTION(BlueprintCallable)
    void RecalculateSafety();
    // Reads the unscaled level, raised by the overseer's safety bonus.
    UFUNCTION(BlueprintPure)
    float GetIntrigueActionChancePenaltyFromSafety(UCharacterBase* Overseer) const;
    // Sends the tax stock to the overlord's seat, or the emperor's for a viceroy.
    UFUNCTION(BlueprintCallable)
    bool SendTaxPaymentCaravan();
    UFUNCTION(BlueprintCallable)
    void ResetTaxPaymentCounter() { TaxPaymentCounter = 0; }
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetTaxCaravanIcon();
    // -1 when none is coming.
    UFUNCTION(BlueprintPure)
    int32 EstimateDaysUntilIncidentSpawn() const;
    // An incident is due: content creates it.
    UFUNCTION(BlueprintNativeEvent)
    void SpawnIncident();

    // --- Costs, affordability, fields and start population (FiefdomCosts.cpp) ----------------

    // Nearest first once the fiefdom started.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSoftObjectPtr<AFarmField>> Fields;
    // A row of FFiefdomDataTemplate.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle Template;

    // The owner family's upkeep of its armies among InCaravans.
    UFUNCTION(BlueprintCallable)
    bool CalculateArmiesCost(const TArray<UCaravanBase*>& InCaravans, TArray<FResourceValue>& OutCost) const;
    // Raise costs, or upkeep; in a siege that allows a defender army the first of each kind are raised free.
    UFUNCTION(BlueprintCallable)
    bool CalculateArmyTotalCost(const TArray<UMilitaryUnitData*>& InUnits, UMilitaryUnitData* InAdditionalUnit, bool UpKeep,
                                TArray<FResourceValue>& OutCost) const;
    UFUNCTION(BlueprintPure)
    bool CanAffordResources(const TArray<FResourceValue>& InResources, bool PerDay, float InSpendingScale) const;
    UFUNCTION(BlueprintPure)
    bool HasEnoughResoucesInFuture(const TArray<FResourceValue>& InInitialCost, const TArray<FResourceValue>& InUpKeep, int32 InDays) const;
    UFUNCTION(BlueprintPure)
    int32 GetNumFields() const { return Fields.Num(); }
    UFUNCTION(BlueprintPure)
    int32 GetEnabledFields() const;
    UFUNCTION(BlueprintCallable)
    void SetEnabledFields(int32 InCount);
    UFUNCTION(BlueprintCallable)
    void SetEnableFieldsByPercentage(int32 InPercentage);
    UFUNCTION(BlueprintPure)
    int32 GetStartPopulation() const;
    UFUNCTION(BlueprintPure)
    static FFiefdomContainer CreateFiefdomContainer(AFiefdom* Fiefdom) { return FFiefdomContainer{Fiefdom}; }
    UFUNCTION(BlueprintPure)
    static AFiefdom* GetFiefdomFromContainer(const FFiefdomContainer& Container);
    // Drops fields that are gone and sorts the rest by distance; none is worked.
    void InitializeFields();

private:
    int32 ReducedUpkeep(UResourceData* InResource, int32 InValue) const;
    bool PaysForArmies() const;
    int32 FutureStock(UResourceData* InResource, int32 InDays) const;

    // The province shows this fiefdom as its own and fades in as the player has seen it.
    void LinkProvince();
    void PayTaxesOfTheDay(const UFamilyBase& Family);
    void UpdateSafetyOfTheDay();
    void AddPlayerStatistics(UFamilyBase& Family);
    void AdvanceIncident(const UFamilyBase& Family);
    float SafetyFactor() const;
};

// A mine, a quarry and the like, worked by the professions of a fiefdom; what they make is
// stocked here and carried home.
UCLASS(Blueprintable)
class AProductionLocation : public ALocationBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName TooltipText;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> OwnerFiefdom;
    UPROPERTY(Transient)
    TArray<TWeakObjectPtr<UProfessionData>> CachedProfessions;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSubclassOf<UProfessionData>> ManagerProfessionClasses;
    // Loads carried home since the level started, for the run's summary.
    UPROPERTY(Transient)
    int32 DeliveriesHome = 0;

    // Takes the owner fiefdom's family before the location's own start-up.
    void Initialize(AMapManager* InMapManager) override;
    // The fiefdom's managing professions may work here, for its owner family.
    UFUNCTION(BlueprintCallable)
    void SetOwnerFiefdom(TSoftObjectPtr<AFiefdom> InFiefdom, bool InForce);
    // Always announced while a controller plays: the fiefdom's screens show this stock.
    void OnValuesChanged() override;

    // --- Its professions (ProductionLocation.cpp) ------------------------------------------

    UFUNCTION(BlueprintPure)
    TArray<TSubclassOf<UProfessionData>> GetManagerProfessions() const { return ManagerProfessionClasses; }
    // The owner fiefdom's professions working here; kept once found.
    UFUNCTION(BlueprintCallable)
    TArray<UProfessionData*> GetMyProfessions();
    // The fiefdom's multipliers of the resources made here.
    UFUNCTION(BlueprintCallable)
    bool GetResourceModifiers(TMap<UResourceData*, float>& OutModifiers) const;
    // A profession working here has its production down by half or more.
    UFUNCTION(BlueprintPure)
    bool IsBurning();
};

// A location off the road network's visible part, reached by delegations.
UCLASS(Blueprintable)
class AHiddenLocation : public ALocationBase
{
    GENERATED_BODY()

public:
    // --- What the map reads of a hidden location: the tags it is looked up by.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer LocationTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<AFiefdom> OwnerFiefdom;

    bool CanLocationBeViewed() const override { return false; }
    // Only ever the start or the end of a path.
    bool IsExcludedFromTravel() const override { return true; }
};

// The emperor's seat on the map, home of the emperor's family; it never keeps what it receives.
UCLASS(Blueprintable)
class AKingNode : public ALocationBase
{
    GENERATED_BODY()

public:
    void Initialize(AMapManager* InMapManager) override;
    void OnRestored() override;
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) override;
};
