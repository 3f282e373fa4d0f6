#pragma once

#include "CoreMinimal.h"
#include "EENM_EventCollection.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "Internationalization/Text.h"
#include "Locations/LocationBase.h"
#include "Locations/LocationTypes.h"
#include "Map/MapTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "CaravanBase.generated.h"

class ACaravanVisualizer;
class AFiefdom;
class ALocationBase;
class AMapManager;
class ANodeBase;
class AProvince;
class AStrategyPlayerController;
class ATessaron_EventManager;
class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UMaterialInterface;
class UMilitaryUnitBase;
class UMilitaryUnitData;
class UProfessionData;
class UResourceData;
class UTessaron_GameInstance;
class UTraditionData;
class UUnitBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FCaravanDataEvent, UCaravanBase*, Caravan);

// A travelling group: characters, resources, a delegation or an army's units. Its place on the map
// is (CurrentNode, Path[0], DistanceTravelled); the map manager's clock moves it along Path.
UCLASS(Blueprintable)
class UCaravanBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText Title;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UMaterialInterface* Icon = nullptr;
    // Shown instead of the family's icon; an army's own banner.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UMaterialInterface* OverrideFamilyIcon = nullptr;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<AMapManager> MapManager;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UProfessionData> ProfessionData;
    // Distance the clock owes the caravan and has not moved yet.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float PendingMoveSpeed = 0.f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCaravanBase>> CaravansThatTargetMe;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> NodeSpawnedIn;
    // The nodes still ahead; the first is the next node, the last the goal.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TSoftObjectPtr<ANodeBase>> Path;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> TargetCaravan;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AProvince> CurrentProvince;
    UPROPERTY(BlueprintReadWrite)
    float ShowPathTime = 0.f;
    // Where on the last link the trip ends: 0 or less for the last node, above 0 for a point on it.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float TargetLength = 0.f;
    // Distance still to the goal, refreshed at every start and move.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float CurrentPathLength = 0.f;
    // Along the link from CurrentNode to Path[0].
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float DistanceTravelled = 0.f;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<ACaravanVisualizer> Visualizer;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ECaravanType CaravanType = ECaravanType::None;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SiegeDuration = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 BanditActivityCounter = 0;
    UPROPERTY(BlueprintReadOnly)
    bool VisibleToPlayer = false;
    UPROPERTY(BlueprintAssignable)
    FCaravanDataEvent StartedTravelling;
    UPROPERTY(BlueprintAssignable)
    FCaravanDataEvent ReachedGoal;
    UPROPERTY(BlueprintAssignable)
    FCaravanDataEvent ReachedHalfway;
    UPROPERTY(BlueprintAssignable)
    FCaravanDataEvent ReachedNode;
    // Removes every binding Object holds on the four travel events.
    void ClearAllEvents(UObject* Object)
    {
        StartedTravelling.RemoveAll(Object);
        ReachedGoal.RemoveAll(Object);
        ReachedHalfway.RemoveAll(Object);
        ReachedNode.RemoveAll(Object);
    }
    // Share of the raise costs refunded when the army's units are disbanded.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float DisbandArmyReceiveResourcesBack = 0.5f;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCharacterBase>> Characters;
    // The delegation that travels with the caravan, or none.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UDelegationBase> Delegation;
    // The explicit leader; without one the first character leads.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> CaravanLeader;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsPlayerInvolved = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsInWater = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UMilitaryUnitBase>> Units;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EArmyStatus ArmyStatus = EArmyStatus::Active;
    // Caravans this army has already stopped on its trip.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UCaravanBase>> AlreadyStoppedCaravans;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector CommanderDead;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEENM_CollectionSelector OnlyCommanderAlive;
    // What the caravan carries, in hundredths; one entry per resource.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> Resources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 CanFightAgainDay = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 CanMoveAgainDay = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 EscapingUntilDay = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 DefeatEscapeDays = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 WinStandStillDays = 0;
    UPROPERTY(BlueprintReadWrite)
    bool DisableInWidget = false;
    // Percent of a unit's starting health healed per day.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 HealingSpeed = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* ResourcePerCaravanPassingThroughTradition = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* TradeCaravanTollTradition = nullptr;

    // --- Set-up, restore, destruction ------------------------------------------------------

    // Makes a new or pooled caravan ready for a trip: whatever an earlier trip left is reset and
    // the caravan stands at StartNode for the family.
    virtual void Initialize(ANodeBase* StartNode, UTessaron_GameInstance* InGameInstance, UFamilyBase* InFamily);
    // Re-links a loaded caravan and re-plans a path that no longer fits the map.
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;
    // Detaches everything and returns the caravan to the pool.
    UFUNCTION(BlueprintCallable)
    virtual void Destroy();
    UFUNCTION(BlueprintCallable)
    void DestroyArmyUnits();
    // Destroys the caravan once it carries nothing.
    UFUNCTION(BlueprintCallable)
    virtual void OnResourcesChanged();
    void SetProfessionData(UProfessionData* InProfessionData);

    // --- Model -----------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void SetCaravanType(ECaravanType InType);
    UFUNCTION(BlueprintCallable)
    void SetTitle(const FText& InTitle);
    UFUNCTION(BlueprintCallable)
    void SetIcon(UMaterialInterface* InIcon);
    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title; }
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetIcon() const { return Icon; }
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetCaravanLeader() const;
    UFUNCTION(BlueprintPure)
    UDelegationBase* GetDelegation() const;
    UFUNCTION(BlueprintPure)
    ACaravanVisualizer* GetVisualizer() const;
    UFUNCTION(BlueprintCallable)
    void SetCaravanLeader(UCharacterBase* InCharacter);
    // False for everybody while a delegation travels with the caravan.
    UFUNCTION(BlueprintPure)
    bool IsCaravanLeader(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool IsCharacterInCaravan(UCharacterBase* InCharacter) const;
    // The lists below run from the last entry to the first; true when not empty.
    UFUNCTION(BlueprintCallable)
    virtual bool GetCharactersCallable(TArray<UCharacterBase*>& OutCharacters);
    UFUNCTION(BlueprintCallable)
    virtual bool GetUnitsCallable(TArray<UUnitBase*>& OutUnits);
    UFUNCTION(BlueprintCallable)
    bool GetUnitsOfType(UMilitaryUnitData* Type, TArray<UUnitBase*>& OutUnits);
    UFUNCTION(BlueprintCallable)
    bool GetUnitTypes(TArray<UMilitaryUnitData*>& OutUnits);
    UFUNCTION(BlueprintPure)
    int32 GetUnitTypeCount(UMilitaryUnitData* Type) const;
    // The family's characters, then the units, in entry order.
    UFUNCTION(BlueprintCallable)
    bool GetArmyUnits(TArray<UUnitBase*>& OutUnits);
    // Whether the caravan carries military units (its characters aside).
    UFUNCTION(BlueprintPure)
    bool HasArmy() const;
    // The army of the caravan's family where it is: standing at a location, that location's count
    // for the family (garrison and other caravans included); else its own family characters and
    // units (CaravanArmy.cpp).
    UFUNCTION(BlueprintCallable)
    bool GetArmyAtLocationCallable(TArray<UUnitBase*>& OutUnits) const;
    UFUNCTION(BlueprintPure)
    int32 GetArmySize() const;
    UFUNCTION(BlueprintCallable)
    void CalculateArmySize(float& Return) const { Return = static_cast<float>(GetArmySize()); }
    UFUNCTION(BlueprintCallable)
    void GetHasArmy(bool& Return) const { Return = GetArmySize() > 0; }
    UFUNCTION(BlueprintPure)
    bool HasCharacters() const { return !Characters.IsEmpty(); }
    UFUNCTION(BlueprintPure)
    bool HasData() const;
    void AddUnit(UMilitaryUnitBase* Unit, bool Update);
    void RemoveUnit(UMilitaryUnitBase* Unit, bool Update);
    void AddCharacter(UCharacterBase* Character);
    void RemoveCharacter(UCharacterBase* Character, bool DestroyIfEmpty);
    // Takes an army's characters out of the buildings they work in; nothing for other caravans.
    void ReleaseArmyCharactersFromBuildings();
    // An army that now carries a delegation: its units are disbanded.
    void ChangeToDelegationCaravan();

    // The delegation travels with the caravan, which becomes a delegation caravan.
    UFUNCTION(BlueprintCallable)
    virtual void SetDelegation(UDelegationBase* InDelegation);
    // Stops where it is on its current link.
    UFUNCTION(BlueprintCallable)
    void StopMovement();

    // Value in whole units times Multiplier, rounded down, unless AsInternalValue.
    UFUNCTION(BlueprintCallable)
    virtual void AddResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue);
    UFUNCTION(BlueprintCallable)
    void SetResource(UResourceData* InResource, int32 Value, float Multiplier, bool BroadcastChange, bool AsInternalValue);
    UFUNCTION(BlueprintCallable)
    void SetResourceByName(FName InName, float InValue);
    // Whole units, truncated toward zero.
    UFUNCTION(BlueprintPure)
    int32 GetResource(UResourceData* InResource) const;
    UFUNCTION(BlueprintPure)
    float GetResourceAsFloat(UResourceData* InResource) const;
    UFUNCTION(BlueprintCallable)
    void GetResourceByName(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintCallable)
    bool GetResources(TArray<UResourceData*>& OutResources) const;
    UFUNCTION(BlueprintPure)
    TArray<FResourceValue> GetResourcesArray() const { return Resources; }
    // Hands InResources (hundredths) to the location, at most what the caravan carries of each.
    UFUNCTION(BlueprintCallable)
    bool GiveResourcesToLocation(ANodeBase* InNode, const TArray<FResourceValue>& InResources);
    // Unloads everything at the location.
    UFUNCTION(BlueprintCallable)
    bool MoveResourcesToLocation(ANodeBase* InNode);
    // Loads InResources (hundredths) from the location's stock; nothing when any is short.
    UFUNCTION(BlueprintCallable)
    bool TakeResourcesFromLocation(ANodeBase* InNode, const TArray<FResourceValue>& InResources, bool ShowNotification);
    UFUNCTION(BlueprintNativeEvent)
    void OnResourcesGivenTo(ALocationBase* Location);
    virtual void OnResourcesGivenTo_Implementation(ALocationBase* Location) {}
    UFUNCTION(BlueprintNativeEvent)
    void OnResourcesTakenFrom(ALocationBase* Location);
    virtual void OnResourcesTakenFrom_Implementation(ALocationBase* Location) {}

    UFUNCTION(BlueprintPure)
    bool IsPlayer() const;
    UFUNCTION(BlueprintPure)
    bool IsPlayerCaravan() const { return IsPlayer(); }
    UFUNCTION(BlueprintPure)
    static bool HasPlayerCaravan(const TArray<UCaravanBase*>& InCaravans);
    // Drawn inside the widget of the location it stands in rather than with a widget of its own.
    UFUNCTION(BlueprintPure)
    bool ShouldBeVisibleInNodeWidget() const;
    // Hides the caravan from node widgets; the defenders of a besieged seat stay shown.
    UFUNCTION(BlueprintCallable)
    void DisableShowInWidget(bool InDisable);
    UFUNCTION(BlueprintPure)
    bool GetCurrentLocationIsOwn() const;
    UFUNCTION(BlueprintPure)
    bool GetCurrentLocationIsPlayer() const;
    // The emperor's armies and every caravan that is not an army may use water links.
    UFUNCTION(BlueprintPure)
    virtual bool GetAllowInWater() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetNodeSpawnedIn() const;
    UFUNCTION(BlueprintCallable)
    void GetPathOffsets(float& OutStart, float& OutEnd) const;
    void UpdateIsInWater();
    bool UpdateIsPlayerInvolved() const;

    // --- Trips -----------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    bool StartTravelling(ANodeBase* InTarget);
    UFUNCTION(BlueprintCallable)
    bool StartTravellingHalfway(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength);
    UFUNCTION(BlueprintCallable)
    bool StartTravellingToCaravan(UCaravanBase* InCaravan);
    // The trip to the point InTargetLength along the link InStart-InEnd (measured from the node
    // that holds the spline). The caller fills NewCurrent, NewDistanceTravelled and
    // NewTargetLength with the caravan's node, distance and InTargetLength.
    UFUNCTION(BlueprintCallable)
    virtual bool CalculatePathHalfway(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength, ANodeBase*& NewCurrent,
                                      TArray<ANodeBase*>& NewPath, float& NewDistanceTravelled, float& NewTargetLength);
    UFUNCTION(BlueprintCallable)
    virtual bool GetPath(TArray<ANodeBase*>& OutPath);
    UFUNCTION(BlueprintPure)
    ANodeBase* GetGoalLocation() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetTargetLocation() const;
    UFUNCTION(BlueprintPure)
    float GetDistanceToGoal() const;
    // In-game hours.
    UFUNCTION(BlueprintPure)
    float GetDurationToGoal() const;
    // Days.
    UFUNCTION(BlueprintPure)
    float GetDurationUntilAtGoal() const;
    UFUNCTION(BlueprintPure)
    bool IsTravelling() const { return !Path.IsEmpty(); }
    UFUNCTION(BlueprintPure)
    bool IsTravellingHalfway() const { return !Path.IsEmpty() && TargetLength > 0.f; }
    UFUNCTION(BlueprintPure)
    FVector GetVectorLocation() const;

    bool StartTravellingToNode(ANodeBase* Target);
    bool StartTravellingHalfwayBody(ANodeBase* InStart, ANodeBase* InEnd, float InTargetLength);
    void SetTargetCaravan(UCaravanBase* Other);
    bool IsTravellingTo(ANodeBase* Node, float Length) const;
    void SetCurrentNode(ANodeBase* Node, bool UpdateOccupants);
    void BroadcastStartedTravelling();
    bool CalculatePathFromPosition(ANodeBase* Target, ANodeBase*& NewCurrent, TArray<ANodeBase*>& NewPath, float& NewDistanceTravelled,
                                   bool AllowWater);
    void FollowTargetCaravan();
    void UpdateCurrentProvince();
    // Distance per in-game hour: the army speed for armies.
    float GetMoveSpeed() const;

    // --- Movement and arrival --------------------------------------------------------------

    // Moves along the path by Distance; what a meeting leaves stays in Distance.
    bool MoveCaravan(float& Distance);
    bool CheckCaravanMeetings(float PreviousDistance, float CurrentDistance);
    // True at the goal (or when the arrival waits for an event), false at a node on the way.
    bool OnReachedNode(ANodeBase* Node);
    bool BroadcastReachedHalfway();
    void UpdateWidgets();
    // Moves the camera to the caravan.
    UFUNCTION(BlueprintCallable)
    virtual void ZoomCameraToCaravan();
    UFUNCTION(BlueprintNativeEvent)
    void OnMeetArmyCaravan(UCaravanBase* OtherCaravan);
    virtual void OnMeetArmyCaravan_Implementation(UCaravanBase* OtherCaravan) {}
    UFUNCTION(BlueprintNativeEvent)
    void OnMeetDelegation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan);
    virtual void OnMeetDelegation_Implementation(UDelegationBase* OtherDelegation, UCaravanBase* OtherCaravan) {}
    UFUNCTION(BlueprintNativeEvent)
    void OnReachedGoal();
    virtual void OnReachedGoal_Implementation() {}
    UFUNCTION(BlueprintNativeEvent)
    void OnReachedPlayerFiefdom();
    virtual void OnReachedPlayerFiefdom_Implementation() {}

    // --- Armies ----------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    virtual void SetArmyStatus(EArmyStatus InStatus);
    UFUNCTION(BlueprintPure)
    bool IsArmyActive() const { return CaravanType == ECaravanType::Army && ArmyStatus == EArmyStatus::Active; }
    UFUNCTION(BlueprintPure)
    bool WasCommandedHome() const { return ArmyStatus == EArmyStatus::CommandedHome; }
    UFUNCTION(BlueprintPure)
    bool WasDefeated() const { return ArmyStatus == EArmyStatus::Defeated; }
    UFUNCTION(BlueprintPure)
    bool WasDisbanded() const { return ArmyStatus == EArmyStatus::Disbanded; }
    UFUNCTION(BlueprintPure)
    bool HasPausedCharacters() const;
    // An active army standing in its own besieged fiefdom.
    UFUNCTION(BlueprintPure)
    virtual bool IsArmyMovementBlockedBySiege() const;
    // With TimerMustbeFinished: the siege has lasted its days; without: it has not yet.
    UFUNCTION(BlueprintPure)
    bool CanStartOffensiveSiege(bool TimerMustbeFinished) const;
    // Frees the army's own or an ally's conquered town, or starts the fight for it.
    UFUNCTION(BlueprintCallable)
    bool TriggerLiberate(bool TriggeredByPlayerAction);
    // An army that is no longer active turns home, or ends when it stands there.
    void ReturnHome();
    UFUNCTION(BlueprintPure)
    bool GetIsArmyEscaping() const { return GetToday() < EscapingUntilDay; }
    UFUNCTION(BlueprintPure)
    bool GetIsArmyStandingStill() const { return GetToday() < CanMoveAgainDay; }
    // Whole days of healing the unit still needs; 0 when it needs none or nothing heals.
    UFUNCTION(BlueprintPure)
    int32 GetDaysUntilFullHealth(UUnitBase* InUnit) const;
    // Besieging a fiefdom of a family at war with the army's.
    UFUNCTION(BlueprintPure)
    bool IsSieging() const;
    UFUNCTION(BlueprintPure)
    bool PassesSiegeFilter(int32 DontAllowIfSiegingLessThan) const;
    // The enemy armies standing at the army's own fiefdom.
    UFUNCTION(BlueprintCallable)
    bool GetSieges(TArray<UCaravanBase*>& OutEnemyCaravans, AFiefdom*& OutFiefdom);
    UFUNCTION(BlueprintCallable)
    bool TriggerOnArmySiege(bool TriggeredByPlayerAction);
    // The share of the units' raise costs a disbanding pays back, by their health.
    UFUNCTION(BlueprintCallable)
    bool GetDisbandArmyResourcesReceivedBack(TArray<FResourceValue>& OutResources) const;
    void ArmyLostBattle();
    void ArmyWonBattle();
    void HealArmy();
    void CheckArmyRecovered();
    UFUNCTION(BlueprintImplementableEvent)
    virtual void IncreaseArmyDuration() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnArmySiege(AFiefdom* InFiefdom, bool TriggeredByPlayerAction) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnStartLiberation(ANodeBase* Location, UCaravanBase* EnemyCaravan) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnLocationLiberated(bool PlayerInvolved) {}

    // --- Caravan events --------------------------------------------------------------------

    // An army whose commanders died, or that lost every unit, ends; the player hears of it.
    // True when it ended.
    bool CheckDestroyCaravan();
    // Queued as a system event, or chosen now among the collection for ResolvingFamily.
    UFUNCTION(BlueprintCallable)
    bool TriggerCustomEvent(const TArray<UObject*>& Targets, UFamilyBase* ResolvingFamily, const FEENM_CollectionSelector& Collection,
                            bool SystemEvent);
    // An event about the caravan at the location it stands at, decided by the caravan's family.
    UFUNCTION(BlueprintCallable)
    bool TriggerCaravanEvent(const FEENM_CollectionSelector& Collection, bool IncludeArmy);
    UFUNCTION(BlueprintCallable)
    bool TriggerCaravansMeetsEvent(UCaravanBase* OtherCaravan, const FEENM_CollectionSelector& Collection, ALocationBase* InOptionalLocation,
                                   bool IncludeArmy);
    UFUNCTION(BlueprintCallable)
    bool TriggerArmyMeetsDelegationEvent(UDelegationBase* InDelegation, UCaravanBase* InOtherCaravan, const FEENM_CollectionSelector& Collection);
    UFUNCTION(BlueprintCallable)
    bool TriggerProductionLocationEvent(ALocationBase* InProductionLocation, const FEENM_CollectionSelector& Collection, bool IncludeArmy);

    // --- As an event target ---

    FText GetTargetTitle_Implementation() override;
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    bool IsValidPrimaryTarget_Implementation() override { return false; }

    // Places or refreshes the caravan's visualizer on its current link.
    UFUNCTION(BlueprintCallable)
    virtual void UpdateVisualizer();

    // When the running trip started (in-game hours, below 0 when unknown) and the days it was
    // planned to take; the headless summary compares them at the arrival.
    double TripStartHours = -1.0;
    float TripPlannedDays = 0.f;

private:
    // The caravan's today: the family's game state's day count, 0 without one.
    int32 GetToday() const;
    bool IsEventActive() const;
    void Register();
    void FinishStart(ANodeBase* OldNode, bool FreshDeparture);
    void NoteTripStarted();
    void NoteTripArrived();
    ATessaron_EventManager* GetCaravanEventManager() const;
    // A missing collection is content's fault: reported, and the trigger gives up.
    bool ReportMissingCollection(const FEENM_CollectionSelector& Collection, const FString& Message) const;
    static bool SelectCaravanEvent(ATessaron_EventManager* Events, const FEENM_CollectionSelector& Collection, const TArray<UObject*>& Targets,
                                   UFamilyBase* Deciding, bool Player, UFamilyBase* ResolvedBy);
    // A foreign town's gift and toll as the caravan passes through it.
    void PayPassingThrough(ANodeBase* Node);
};
