#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "Characters/DelegationTypes.h"
#include "Characters/TradeMeter.h"
#include "EENM_EventCollection.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "Locations/LocationTypes.h"
#include "Strategy/StrategyTypes.h"
#include "DelegationBase.generated.h"

class ALocationBase;
class ANodeBase;
class AEENM_EventManager;
class ATessaron_EventManager;
class ATessaron_GameState;
class AStrategyPlayerController;
class UCaravanBase;
class UCharacterBase;
class UDelegationData;
class UEENM_ChildEvent;
class UFamilyBase;
class UIncidentBase;
class UMaterialInterface;
class UNotificationsSystem;
class UProfessionData;
class URelationData;
class UResourceData;
class UTessaron_GameInstance;
class UUtilityAITree;
class UWarBase;

DECLARE_DYNAMIC_MULTICAST_DELEGATE(FDelegationEvent);

// A family member's journey to a target on behalf of the family: a building, another character
// (with perhaps a third) or a hidden location. This part keeps who is involved, where it
// stands and how it answers as an event target; content drives the story through the On events.
UCLASS(Blueprintable)
class UDelegationBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    EDelegationStatus Status = EDelegationStatus::Undetermined;
    // Ended: nothing may raise events on it any more.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool Stopped = false;
    // The sending family and the target family.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> FamilyBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> OtherFamilyBase;
    // Mirrors each listed family's InvolvedDelegations.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> CurrentInvolvedFamilies;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> ThirdFamilyBase;
    // The leader; none once removed.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> CharacterBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UWarBase> WarBase;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsCharacterDelegation = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TriggerStartEvent = false;
    // Stands in for the leader in events after he was removed.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> CharacterBaseOriginallyAttachedTo;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> BuildingData;
    // The upgrade slot of the target building; -1 for none.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 BuildingIndex = -1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ALocationBase> HiddenLocation;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> OtherCharacter;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> ThirdCharacter;
    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UIncidentBase> Incident;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UDelegationData* DelegationData = nullptr;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_EventManager> EventManager;
    UPROPERTY(Transient)
    TWeakObjectPtr<UNotificationsSystem> NotificationSystem;
    // Stands at its travelling target.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool InTargetBuilding = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool DisallowCancelByMainFamily = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FTessaronDate DisallowEndDate;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool HasDisallowEndDate = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool InHome = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TravellingToHome = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TravellingToTargetBuilding = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 WaitingTime = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool DidTriggerStartWaiting = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 DaysSpent = 0;
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 CustomEndTimer = 0;
    // Set once the delegation has stayed its days at the target: from then on it trades.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TriggeredDayLimitReached = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TriggeredWaitingForOther = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float DistanceBetweenLocations = 0.f;
    // Days of a round trip.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    float DurationBetweenLocations = 0.f;
    // The number of trips; their product with the round trip spreads a trade over its days.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 Duration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 OriginalDuration = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool OtherCharacterChangedBecauseNotHome = false;
    UPROPERTY(BlueprintAssignable)
    FDelegationEvent ValuesChanged;
    // An event request waits for the active events to end; a load binds the trigger again.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool NeedsToTriggerEvent = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> CurrentNode;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> Caravan;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FText CustomTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText PlayerResourcesTitle;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText OtherResourcesTitle;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> MyResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> WantedResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> OriginalMyResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> OriginalWantedResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> MySavedResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FResourceValue> OtherSavedResources;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TradeMeter = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool TradeStarted = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool HasStarted = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 DaysActive = 0;
    // The family AI action and tree that sent the delegation; only kept.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftClassPtr<UObject> LatestActionClass;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UUtilityAITree> LatestActionTree;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UEENM_ChildEvent*> ChildEvents;
    // The relation the delegation keeps between the two heads of family.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    URelationData* EnabledRelation = nullptr;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 EnabledRelationValue = 30;

    // --- Restore ---

    void OnPreRestore(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;
    // Takes the event manager and the notifications again and binds a pending event request.
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    // --- Titles and targets ---

    UFUNCTION(BlueprintPure)
    FText GetTitle() const;
    UFUNCTION(BlueprintPure)
    FText GetDescription() const;
    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetIcon() const;
    UFUNCTION(BlueprintCallable)
    void OverrideTitle(const FText& InText) { CustomTitle = InText; }
    UFUNCTION(BlueprintPure)
    UProfessionData* GetBuilding() const;
    // The node the delegation travels to.
    UFUNCTION(BlueprintPure)
    ANodeBase* GetTravellingTarget() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetCurrentLocation() const;
    UFUNCTION(BlueprintPure)
    UCaravanBase* GetCaravan() const;

    // --- On the road (Characters/DelegationTravel.cpp) ---

    // Sets off for InTarget in the delegation's caravan (the leader's or a new one) and sends a
    // second character along; with Teleport, or standing nowhere, it is placed there at once.
    UFUNCTION(BlueprintCallable)
    bool StartTravelling(ANodeBase* InTarget, bool Teleport);
    // Lets the old caravan go and takes InCaravan, with the leader in it.
    UFUNCTION(BlueprintCallable)
    virtual void SetCaravan(UCaravanBase* InCaravan);
    UFUNCTION(BlueprintPure)
    bool IsTravelling() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetGoalLocation() const;
    UFUNCTION(BlueprintPure)
    ANodeBase* GetTargetLocation() const;
    UFUNCTION(BlueprintPure)
    float GetDistanceToGoal() const;
    // Days from home to the target at the normal speed; 3.4028235e38 without a family home.
    UFUNCTION(BlueprintPure)
    float GetDurationToOneWayTrip() const;
    UFUNCTION(BlueprintPure)
    bool AreCharactersInSameCaravanOrSameLocation() const;
    UFUNCTION(BlueprintPure)
    ALocationBase* GetHome() const;
    // The location that holds the target building.
    UFUNCTION(BlueprintPure)
    ALocationBase* GetBuildingLocation() const;
    // The leader joins the delegation's caravan.
    void AttachLeaderToCaravan();
    void StartedTravelling();
    // The caravan reached InNode, or the delegation was placed there; false when nothing changed.
    bool ChangeCurrentNode(ANodeBase* InNode);
    // Where the delegation and its counterpart stand (DelegationDayWork.cpp).
    virtual void CheckOtherCharacter();

    // --- Participants ---

    UFUNCTION(BlueprintPure)
    bool DelegationHasBuilding(UProfessionData* InBuilding) const;
    UFUNCTION(BlueprintPure)
    bool DelegationHasCharacter(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool HasCharacter() const;
    UFUNCTION(BlueprintPure)
    bool DelegationHasOther(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    float DelegationGetWarScore(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool DelegationWarIsAttacker(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintPure)
    bool DelegationWarIsDefender(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintCallable)
    void SetWarBase(UWarBase* InWarBase);
    // The sending family is the player's.
    UFUNCTION(BlueprintPure)
    virtual bool IsPlayerDelegation() const;
    UFUNCTION(BlueprintCallable)
    void IsPlayer(bool& Return) const { Return = IsPlayerDelegation(); }
    // The sender, the other, the target building or the third belongs to the player.
    UFUNCTION(BlueprintPure)
    virtual bool GetIsPlayerInvolved() const;
    UFUNCTION(BlueprintCallable)
    void IsPlayerInvolved(bool& Return) const { Return = GetIsPlayerInvolved(); }
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetPlayerCharacter() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetNonPlayerCharacter() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetOpposingFamily(UFamilyBase* InFamily) const;
    // Among the family's delegations of the kind, the first whose other is this leader.
    UFUNCTION(BlueprintPure)
    UDelegationBase* GetOtherDelegation(UFamilyBase* InFamily, UDelegationData* InDelegation) const;

    // --- Involved families ---

    UFUNCTION(BlueprintPure)
    virtual bool IsFamilyInvolved(UFamilyBase* InFamily) const;
    // Sender (even when gone), other, third and, when the kind asks, the sender's feudal line.
    void CalculateInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    void GetInvolvedFamilies(TArray<UFamilyBase*>& OutFamilies) const;
    void SetInvolvedFamilies(const TArray<UFamilyBase*>& OldFamilies, const TArray<UFamilyBase*>& NewFamilies);
    UFUNCTION(BlueprintCallable)
    bool GetInvolvedFamiliesCallable(TArray<UFamilyBase*>& OutFamilies, bool InExcludeSelf) const;
    // Who is gathered with the leader for a meeting of the given kind.
    UFUNCTION(BlueprintCallable)
    bool GetInvolvedParticipantsPresent(UDelegationData* InRequiredDelegation, TArray<UCharacterBase*>& OutCharacters,
                                        int32& OutInvolvedCount) const;
    // Picks the candidates best liked by the leader and the other.
    UFUNCTION(BlueprintCallable)
    bool SelectHighestRelationCharacters(const TArray<UCharacterBase*>& InCharacters, TArray<UCharacterBase*>& OutCharacters,
                                         int32 NumberSelect) const;

    // --- Family comparisons of the custom titles ---

    UFUNCTION(BlueprintPure)
    static float CalculateResourcesBasePrice(const TArray<FResourceValue>& Resources);
    UFUNCTION(BlueprintPure)
    static float CalculateFamilyResourcesBasePrice(UFamilyBase* InFamily);
    UFUNCTION(BlueprintPure)
    static int32 CalculateBuildingsLevel(UFamilyBase* Family);
    UFUNCTION(BlueprintPure)
    static UFamilyBase* CalculatePoorestFamily(const TArray<UFamilyBase*>& InFamilies);
    UFUNCTION(BlueprintPure)
    static UFamilyBase* CalculateFamilyWithLowestBuildingsLevel(const TArray<UFamilyBase*>& InFamilies);

    // --- Waiting, cancelling, status ---

    UFUNCTION(BlueprintPure)
    bool HasWaitedFor(int32 Days) const;
    UFUNCTION(BlueprintPure)
    bool JustStartedWaiting() const { return WaitingTime == 1; }
    UFUNCTION(BlueprintPure)
    bool HasFinishedDayLimit() const { return TriggeredDayLimitReached; }
    UFUNCTION(BlueprintPure)
    bool CanCancelDelegation() const;
    UFUNCTION(BlueprintCallable)
    void CancelDelegation();
    UFUNCTION(BlueprintCallable)
    void SetDelegationStatus(EDelegationStatus InStatus);
    // Hands the delegation to the sender's family and lets the leader go.
    UFUNCTION(BlueprintCallable)
    bool RemoveCharacter();
    UFUNCTION(BlueprintCallable)
    void UpdateSettings();
    UFUNCTION(BlueprintCallable)
    void MarkTradeStarted();
    UFUNCTION(BlueprintCallable)
    void GetDurationBetweenLocations(float& OutDuration) const { OutDuration = DurationBetweenLocations; }
    UFUNCTION(BlueprintCallable)
    void OnValuesChanged() { ValuesChanged.Broadcast(); }
    UFUNCTION(BlueprintCallable)
    void CharacterValuesChanged() { OnCharacterValuesChanged(); }
    UFUNCTION(BlueprintCallable)
    void ShowPopUpIfNotDebuggingEvents(const FString& Message) {}
    UFUNCTION(BlueprintPure)
    FString GetEventTargetsDebugString() const { return FString(); }
    // Removes every binding of the object from ValuesChanged.
    void ClearAllEvents(UObject* Object);

    UFUNCTION(BlueprintCallable)
    void SaveTradeMeter(int32 InValue) { TradeMeter = InValue; }

    // --- Trade valuation (TradeValuation.cpp, TradeComposition.cpp) ---

    // The family's value of the list at its own prices; 0 without a family.
    UFUNCTION(BlueprintPure)
    static float CalculateResourcesPrice(UFamilyBase* Family, const TArray<FResourceValue>& Resources);
    // What the other family gets (MyResources at its prices) and what the sender gets.
    UFUNCTION(BlueprintCallable)
    void GetSellerTradeValue(float& Value) const;
    UFUNCTION(BlueprintCallable)
    void GetOtherTradeValue(float& Value) const;
    UFUNCTION(BlueprintCallable)
    void GetMyTradeValue(float& Value) const { GetSellerTradeValue(Value); }
    UFUNCTION(BlueprintCallable)
    void GetBuyerTradeValue(float& Value) const { GetOtherTradeValue(Value); }
    // The fewest trips of the family's caravan that carry both lists; at least 1.
    UFUNCTION(BlueprintPure)
    static int32 CalculateMinTradeDurationMultiplier(UFamilyBase* PlayerFamily, const TArray<FResourceValue>& SellResources,
                                                     const TArray<FResourceValue>& BuyResources);
    // How acceptable to OtherFamily a deal is that PlayerFamily proposes: it gives SellResources
    // and gets BuyResources over DurationMultiplier trips. -100..100; -1000 when a side is worth
    // nothing to its receiver or the deal cannot travel; 0 when a participant is missing.
    UFUNCTION(BlueprintPure)
    static int32 CalculateTradeMeter(UFamilyBase* PlayerFamily, UCharacterBase* PlayerOverseer, const TArray<FResourceValue>& SellResources,
                                     UFamilyBase* OtherFamily, UCharacterBase* OtherOverseer, const TArray<FResourceValue>& BuyResources,
                                     int32 DurationMultiplier);
    // The same, itemised.
    UFUNCTION(BlueprintCallable)
    static int32 CalculateTradeMeterWithInfo(UFamilyBase* PlayerFamily, UCharacterBase* PlayerOverseer, const TArray<FResourceValue>& SellResources,
                                             UFamilyBase* OtherFamily, UCharacterBase* OtherOverseer, const TArray<FResourceValue>& BuyResources,
                                             int32 DurationMultiplier, TArray<FTradeMeterInfo>& Info);
    // The meter of this delegation's deal; 0 when either family is gone.
    UFUNCTION(BlueprintPure)
    int32 CalculateTradeMeterFromResources() const;
    UFUNCTION(BlueprintCallable)
    void GetCurrentTradeMeter(float& Value) const { Value = static_cast<float>(CalculateTradeMeterFromResources()); }
    // The stored meter, not recomputed.
    UFUNCTION(BlueprintCallable)
    void GetTradeMeter(float& Value) const { Value = static_cast<float>(TradeMeter); }

    // Changes the amount of InResource in the target list until the source family values the
    // target list as the target family values the source list; false when nothing changed.
    UFUNCTION(BlueprintCallable)
    static bool BalanceResourceValues(UResourceData* InResource, UPARAM(ref) TArray<FResourceValue>& InTargetResources, UFamilyBase* InTargetFamily,
                                      const TArray<FResourceValue>& InSourceResources, UFamilyBase* InSourceFamily);
    // Keeps only the allowed resources (all when none are given); true when some are left.
    UFUNCTION(BlueprintCallable)
    static bool FilterResources(UPARAM(ref) TArray<UResourceData*>& InResources, const TArray<UResourceData*>& InAllowedResources);
    // What the family's fiefdom lacks (allowed and passing its plans) and what it can spare.
    UFUNCTION(BlueprintCallable)
    static bool CalculateShortageAndSurplusForTrade(UFamilyBase* InFamily, TSubclassOf<UObject> PlanClass, const TArray<UResourceData*>& InAllowedResources,
                                                    TArray<UResourceData*>& MyShortage, TArray<UResourceData*>& MySurplus);
    // The amount the location lacks over the trips of TripDays days each, and how many trips.
    static int32 CalculateNeededAmount(ALocationBase* Location, UResourceData* Resource, float TripDays, int32& Trips);
    // Composes a deal with the owner of OtherFiefdom: what this family gives and gets, the
    // producing building there and the trips.
    UFUNCTION(BlueprintCallable)
    static bool GetResourcesToTrade(UFamilyBase* InFamily, UCharacterBase* InOverseer, ETradeSetting TradeSetting, ALocationBase* OtherFiefdom,
                                    const TArray<UResourceData*>& MyShortage, const TArray<UResourceData*>& MySurplus,
                                    const TArray<TSubclassOf<UProfessionData>>& InAllowedBuildings, TArray<FResourceValue>& SellResources,
                                    TArray<FResourceValue>& BuyResources, UProfessionData*& OutBuilding, int32& OutDurationMultiplier,
                                    TSubclassOf<UObject> PlanClass);
    // The best partner among the 20 fiefdoms nearest to the family's own and the deal with it.
    UFUNCTION(BlueprintCallable)
    static bool CalculateTradeForAI(UDelegationData* InDelegation, UFamilyBase* InFamily, UCharacterBase* InOverseer, ETradeSetting TradeSetting,
                                    const TArray<ALocationBase*>& InFiefdoms, TSubclassOf<UObject> PlanClass,
                                    const TArray<TSubclassOf<UProfessionData>>& InAllowedBuildings, const TArray<UResourceData*>& InAllowedResources,
                                    int32 MyTradeMeterMin, ALocationBase*& OutFiefdom, UProfessionData*& OutBuilding, UResourceData*& OutResource,
                                    UCharacterBase*& OutOtherOverseer, int32& OutDurationMultiplier);
    // --- Resources (DelegationResources.cpp): amounts in hundredths unless a call takes units ---

    // The amount of the resource the delegation gives the family (Production) or takes from it,
    // once the trade started.
    UFUNCTION(BlueprintPure)
    virtual int32 GetResourceForFamily(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const;
    UFUNCTION(BlueprintCallable)
    void SetMyResources(const TArray<FResourceValue>& InMyResources);
    UFUNCTION(BlueprintCallable)
    void SetWantedResources(const TArray<FResourceValue>& InWantedResources);
    UFUNCTION(BlueprintPure)
    void GetMyResource(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintPure)
    void GetWantedResource(FName InName, float& OutValue) const;
    // Takes units: floor(value × 100), clamped.
    UFUNCTION(BlueprintCallable)
    void SetMyResource(FName InName, float InValue);
    UFUNCTION(BlueprintCallable)
    void SetWantedResource(FName InName, float InValue);
    UFUNCTION(BlueprintPure)
    void GetPlayerResourceToGive(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintPure)
    void GetPlayerResourceToTake(FName InName, float& OutValue) const;
    UFUNCTION(BlueprintPure)
    void GetMyResourcePrice(FName Name, float& Value) const;
    UFUNCTION(BlueprintPure)
    void GetOtherResourcePrice(FName Name, float& Value) const;
    // The given list per trip; nothing for a delegation without trips.
    UFUNCTION(BlueprintCallable)
    void GetMyTradeResources(TArray<FResourceValue>& OutResources) const;
    UFUNCTION(BlueprintPure)
    bool HasResourcesLeft() const { return !MyResources.IsEmpty() || !WantedResources.IsEmpty(); }
    UFUNCTION(BlueprintPure)
    int32 GetResourceForOneTrip(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const;
    UFUNCTION(BlueprintPure)
    int32 GetResourcePerDay(UFamilyBase* InFamily, UResourceData* InResource, bool Production, bool AsInternalValue) const;
    UFUNCTION(BlueprintCallable)
    bool GetResourcesForOneTrip(UFamilyBase* InFamily, bool Production, TArray<FResourceValue>& OutResources) const;
    UFUNCTION(BlueprintCallable)
    bool GetResourcesForOneDay(UFamilyBase* InFamily, bool Production, TArray<FResourceValue>& OutResources, int32 Multiplier) const;
    UFUNCTION(BlueprintCallable)
    bool ScaleOtherResources(float Scale);
    UFUNCTION(BlueprintCallable)
    bool ScalePlayerResources(float Scale);
    UFUNCTION(BlueprintCallable)
    bool ScaleResourcesForFamily(UFamilyBase* InFamily, float Scale);
    UFUNCTION(BlueprintCallable)
    bool ReduceResources(const TArray<FResourceValue>& InResources, bool InMyResources);
    UFUNCTION(BlueprintCallable)
    void AddSavedResource(bool InMyResources, UResourceData* InResource, int32 InValue, bool AsInternal);
    UFUNCTION(BlueprintCallable)
    bool TakeSavedResource(bool InMyResources, UResourceData* InResource, int32 InValue, bool AsInternal);
    UFUNCTION(BlueprintPure)
    int32 GetSavedResource(bool InMyResources, UResourceData* InResource, bool AsInternal) const;
    // Moves a day's amounts out of the home and the target into the saved lists, at most a round
    // trip's worth in all.
    UFUNCTION(BlueprintCallable)
    void SaveResourcesForDay(const TArray<FResourceValue>& InMyResources, const TArray<FResourceValue>& InOtherResources);
    UFUNCTION(BlueprintCallable)
    void ReturnSavedResources();
    UFUNCTION(BlueprintCallable)
    bool MoveResourcesTo(UFamilyBase* InSource, UFamilyBase* InDestination, const TArray<FResourceValue>& InResources);
    // Loads the caravan from the saved list, then all or nothing from the location.
    UFUNCTION(BlueprintCallable)
    bool UseResourcesForCaravan(bool InMyResources, ANodeBase* InNode, const TArray<FResourceValue>& InResources, TArray<FResourceValue>& OutResources);
    UFUNCTION(BlueprintPure)
    static FText GenerateResourceListText(const TArray<FResourceValue>& InResources, const FText& InLineFormatting);

    // Day work, the day-limit check, the pending event and the end are bound by name; the
    // delegation's day work builds them.
    UFUNCTION(BlueprintCallable)
    virtual void DayChanged();
    UFUNCTION(BlueprintCallable)
    virtual void TriggerDayLimitReached();
    UFUNCTION(BlueprintCallable)
    virtual void DoTriggerEvent();

    // --- Start and changes (DelegationStart.cpp) ---

    // Fills the new delegation from its sender, targets and kind; once, from the creation step.
    virtual void Initialize(UCharacterBase* InSender, UProfessionData* InBuilding, UCharacterBase* InOther, ALocationBase* InHiddenLocation,
                            UDelegationData* InDelegation, UIncidentBase* InIncident, UCharacterBase* InThird, int32 InDurationMultiplier,
                            bool InTriggerStartEvent, bool InBuildingFlag);
    UFUNCTION(BlueprintCallable)
    void ChangeOtherCharacter(UCharacterBase* NewCharacter);
    UFUNCTION(BlueprintCallable)
    void ChangeThirdCharacter(UCharacterBase* NewCharacter);
    // Ends this delegation as failed and sends the leader on the other kind when he may go.
    UFUNCTION(BlueprintCallable)
    void ChangeToOtherType(const TSoftObjectPtr<UDelegationData>& InDelegation);
    UFUNCTION(BlueprintCallable)
    bool ForceOtherIntoDelegation();
    // The leader re-tested for his own delegation.
    UFUNCTION(BlueprintPure)
    bool IsStillValidForDelegation() const;
    // The leader first, then the overlords' people, then the rest from the least liked, at most InMax.
    UFUNCTION(BlueprintCallable)
    void LimitParticipants(const TArray<UCharacterBase*>& InParticipants, bool InPreferOverlods, TArray<UCharacterBase*>& OutParticipants,
                           int32 InMax) const;

    // --- Day work and events (DelegationDayWork.cpp) ---

    UFUNCTION(BlueprintPure)
    bool CanTriggerEvent() const;
    // Raises OnTriggerEvent now, or as soon as no event is active.
    UFUNCTION(BlueprintCallable)
    void TryTriggerEvents();
    UFUNCTION(BlueprintCallable)
    bool TriggerEvent(const FEENM_CollectionSelector& Collection, bool SystemEvent, bool UsePlayerAsResolvingFamily);
    UFUNCTION(BlueprintCallable)
    bool TriggerEvents(const FEENM_CollectionSelector& PlayerEvents, const FEENM_CollectionSelector& AIEvents, bool SystemEvent);
    // A recruitment raises the spy collection for the sender; an AI sender's recruitment of a
    // player's character shows the player the disguised collection (DelegationSpyRecruit.cpp).
    UFUNCTION(BlueprintCallable)
    bool TriggerSpyRecruitEvent(const FEENM_CollectionSelector& SpyEventCollection, const FEENM_CollectionSelector& DisguisedEventCollection);
    UFUNCTION(BlueprintCallable)
    bool ReduceDuration();

    // --- Other event triggers (DelegationEventTriggers.cpp) ---

    // Selects for the targets as given, resolved by that family.
    UFUNCTION(BlueprintCallable)
    bool TriggerCustomEvent(UFamilyBase* InResolvingFamily, const FEENM_CollectionSelector& Collection, const TArray<UObject*>& InTargets);
    // Leader and the building's keeper first (exchanged with RevertCharacters), even while an event is up.
    UFUNCTION(BlueprintCallable)
    bool TriggerFailedEvent(const FEENM_CollectionSelector& Collection, bool RevertCharacters);
    // For what the caravan meets on its way, with the hidden place it went to.
    UFUNCTION(BlueprintCallable)
    bool TriggerLocationEvent(const FEENM_CollectionSelector& Collection);
    bool TryReplaceOtherCharacter();
    bool TryReplaceThirdCharacter();

    // --- Waiting and child events (DelegationWaitsAndChildren.cpp) ---

    // Travels to the node, or counts a day of waiting there; true while waiting.
    UFUNCTION(BlueprintCallable)
    bool MoveOrWaitToLocation(ANodeBase* InNode, bool InDayChanged);
    UFUNCTION(BlueprintCallable)
    bool TriggerWaitEvents(const FEENM_CollectionSelector& PlayerEvents, const FEENM_CollectionSelector& AIEvents,
                           const FEENM_CollectionSelector& FinishWaitEvents, int32 WaitTime);
    UFUNCTION(BlueprintCallable)
    void DeleteAllChildEvents();
    // None names every child.
    UFUNCTION(BlueprintCallable)
    void DeleteChildEvent(FName ID);
    UFUNCTION(BlueprintPure)
    bool HasChildEvent(FName ID) const;
    // Hands the matching children to the sender's family, which triggers those that are due.
    UFUNCTION(BlueprintCallable)
    bool ProcessChildEvent(FName ID);
    // Ends the delegation once, in a fixed order: status, relations, content's end, goods,
    // caravan, building, people, families, lists, and the leader's next delegation
    // (DelegationEnd.cpp).
    UFUNCTION(BlueprintCallable)
    virtual void StopDelegation(EDelegationStatus InStatus);
    // Brings the relation the running delegations keep between the two heads up to date.
    UFUNCTION(BlueprintCallable)
    void UpdateEnabledRelation();

    // --- Content's events; the native bodies do nothing but MarkStarted's ---

    UFUNCTION(BlueprintNativeEvent)
    void OnCancelled();
    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterRemoved();
    UFUNCTION(BlueprintNativeEvent)
    void OnCharacterValuesChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnDayChanged();
    UFUNCTION(BlueprintNativeEvent)
    void OnDayLimitReached();
    UFUNCTION(BlueprintNativeEvent)
    void OnEnded();
    UFUNCTION(BlueprintNativeEvent)
    void OnLeftHome();
    UFUNCTION(BlueprintNativeEvent)
    void OnLeftTarget();
    UFUNCTION(BlueprintNativeEvent)
    void OnReachedHome();
    UFUNCTION(BlueprintNativeEvent)
    void OnReachedTarget();
    UFUNCTION(BlueprintNativeEvent)
    void OnReachedTargetBuilding();
    // Content's hook on the leader's day; raised instead of the leader's own.
    UFUNCTION(BlueprintNativeEvent)
    void OnRunAI(bool DayChanged);
    UFUNCTION(BlueprintNativeEvent)
    void OnStarted();
    UFUNCTION(BlueprintNativeEvent)
    void OnStartedTravelling();
    UFUNCTION(BlueprintNativeEvent)
    void OnStatusChanged(EDelegationStatus InStatus);
    UFUNCTION(BlueprintNativeEvent)
    void OnTriggerEvent();
    UFUNCTION(BlueprintNativeEvent)
    void OnUpdateSettings();
    UFUNCTION(BlueprintNativeEvent)
    void OnWaitingForOtherCharacter();
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    void MarkStarted();

    // --- Event-target answers ---

    bool AddChildEvent_Implementation(UEENM_ChildEvent* InEvent) override;
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    bool IsValidPrimaryTarget_Implementation() override { return false; }
    FText GetTargetTitle_Implementation() override;

    // The event manager the delegation's waits are bound to.
    AEENM_EventManager* GetBoundEventManager() const;

private:
    UFamilyBase* GetPlayerFamilyOrNull() const;
    ATessaron_EventManager* GetTriggerEventManager() const;
    // Counts the end for the run's summary.
    void CountEnd(EDelegationStatus InStatus) const;
    ATessaron_GameState* GetGameStateForDelegation() const;
    void SetPeople(UCharacterBase* InSender, UCharacterBase* InOther, bool InBuildingFlag);
    // A forced delegation of this kind towards the other family locks this one against cancelling.
    void LockIfForced();
    void SetTripLength();
    bool IsAnyEventActive() const;
    UCharacterBase* GetLeaderOrStartingLeader() const;
    // A present, eligible member (or regent) of the other's family becomes the other.
    bool FindOtherAtNode(bool RaiseDayLimit);
    void WaitForOther();
    void ReachDayLimit();
    // The resolving family may not send this kind to the other family again for the kind's days.
    void StartFamilyTimer(UFamilyBase* Resolving);
    // The trade list the family spends (or receives, with Production); none for an outsider.
    const TArray<FResourceValue>* GetTradeListFor(const UFamilyBase* InFamily, bool Production) const;
    // The amount spread over every day of every trip; 0 without a known round trip.
    int32 PerDayShare(double Amount) const;
    static void ReadResourcePrice(const UFamilyBase* Family, FName Name, float& Value);
    void NotifyTradeFailed() const;
    void NotifyCaravanGave(const ALocationBase* Location, const UCaravanBase* Loading) const;
};
