#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "Characters/SpyTypes.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "SpyBase.generated.h"

class AEENM_EventManager;
class AFiefdom;
class AStrategyPlayerController;
class ATessaron_EventManager;
class UEENM_ChildEvent;
class UFamilyBase;
class UIncidentBase;
class UIntrigueSettings;
class UProfessionData;
class UTessaron_GameInstance;

// An agent of a family placed in a fiefdom or one of its buildings. It carries out one timed
// intrigue action at a time, lies low afterwards and is rolled for detection; a caught spy is
// destroyed by its family's next day. Its family makes it (UFamilyBase::CreateSpy) and runs its
// days and months.
UCLASS(Blueprintable)
class USpyBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText AssignedToFiefdomNotification;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText AssignedToBuildingNotification;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    float IncreaseIntriguePerDay = 1.f;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> PlayerController;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> Family;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> Building;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> Fiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ESpyActivity Activity = ESpyActivity::NotAssigned;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FTimedIntrigue TimedIntrigueAction;
    // The day the scheduled action is due.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TimedIntrigueStartDay = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UIncidentBase> ResponsibleIncident;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    ESpyDetectionStatus DetectionStatus = ESpyDetectionStatus::Spy_Undetected;
    // Days on which detection rolls are due, ascending.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<int32> DaysToRollSpyDetection;
    // The day the spy will be caught; -1 for none.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 SpyCaughtDate = -1;
    // The action waits for the active event to end; a load binds it again.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool SpyActionPending = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool SpyActionDone = false;
    // Prepared outcome events, handed to the families concerned.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<UEENM_ChildEvent*> ChildEvents;
    // Days the spy lies low after its incident.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    int32 LayLowDays = 0;

    // Made under the game instance for the family; none without an instance or a spy class.
    static USpyBase* CreateSpyObject(UTessaron_GameInstance* InGameInstance, const TSoftClassPtr<USpyBase>& SpyClass, UFamilyBase* InFamily);

    // A pending action is bound again; an assignment without an action is cleared.
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    // --- Placement ---

    UFUNCTION(BlueprintCallable)
    bool AssignToFiefdom(AFiefdom* InFiefdom);
    UFUNCTION(BlueprintCallable)
    bool AssignToProfession(UProfessionData* InBuilding);
    // Placed in a building or a fiefdom; the references are resolved, never loaded.
    UFUNCTION(BlueprintPure)
    bool IsAssigned() const;
    UFUNCTION(BlueprintPure)
    bool IsPlayer() const;
    UFUNCTION(BlueprintPure)
    ESpyActivity GetSpyActivity() const { return Activity; }
    UFUNCTION(BlueprintPure)
    UIncidentBase* GetResponsibleIncident() const;

    // --- The action (SpyAction.cpp) ---

    UFUNCTION(BlueprintCallable)
    void SetTimedIntrigue(FTimedIntrigue TimedIntrigue);
    // Bound by name while an event is active.
    UFUNCTION(BlueprintCallable)
    void DoSpyAction();
    UFUNCTION(BlueprintCallable)
    void CreateIncident(bool Success);
    UFUNCTION(BlueprintCallable)
    bool CheckSpyActionSuccess(float& SuccessLimit);

    // --- Chances; 0 for a spy not placed in a fiefdom ---

    UFUNCTION(BlueprintPure)
    float GetSpySuccessModifier() const;
    UFUNCTION(BlueprintPure)
    float GetSpyNotRolledSuccessChance() const;
    UFUNCTION(BlueprintPure)
    float GetSpyNotRolledCaughtChance() const;
    UFUNCTION(BlueprintPure)
    float GetSpySuccessChance() const;
    UFUNCTION(BlueprintPure)
    float GetIntrigueActionSuccessLimit() const;
    float GetSpyCaughtModifier() const;

    // --- Detection (SpyDetection.cpp) ---

    UFUNCTION(BlueprintCallable)
    void TriggerAfterSpyActionEvent(float SpyDetectionModifier);
    UFUNCTION(BlueprintCallable)
    void StartInvestigating(int32 Months);
    UFUNCTION(BlueprintCallable)
    void RollSpyDetection(float SpyDetectionModifier);
    UFUNCTION(BlueprintCallable)
    void RollInvestigationSpyDetection() { RollSpyDetection(0.f); }
    // Bound by name while an event is active.
    UFUNCTION(BlueprintCallable)
    void CatchMonthlySpy();
    // False, Caught untouched, when the check does not apply to the spy.
    bool MonthlyDetectionCheck(bool& Caught) const;

    UFUNCTION(BlueprintCallable)
    bool Destroy();

    // Every child event with the ID (all for none) goes to the family too, which then checks them.
    void HandChildEventsToFamily(FName ID, UFamilyBase* InFamily);
    bool HasEqualChildEvent(const UEENM_ChildEvent* InEvent) const;

    // --- Event-target answers ---

    bool AddChildEvent_Implementation(UEENM_ChildEvent* InEvent) override;
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    bool IsValidPrimaryTarget_Implementation() override { return false; }
    FText GetTargetTitle_Implementation() override { return FText::GetEmpty(); }

    int32 GetToday() const;
    // The placed fiefdom's owner, whose family the spy's intrigue is counted against.
    UFamilyBase* GetFiefdomOwner() const;
    void UpdateOwnerIntrigue() const;

private:
    AFiefdom* GetLoadedFiefdom() const;
    UFamilyBase* GetOpposingFamily() const;
    ATessaron_EventManager* GetEventManager() const;
    // The terms both chances share; false for a spy that is not placed in a fiefdom.
    bool GetChanceTerms(const UIntrigueSettings*& OutSettings, float& OutSafety, float& OutIntrigue, float& OutSkill) const;
    ESpyDetectionStatus RollDetectionStatus(float SpyDetectionModifier) const;
    void NotifyAssigned() const;
    void ReportContentError(const FString& Message) const;
    void SetAccusationDeadline(UIncidentBase* Incident) const;
    void ChooseSuspects(UIncidentBase* Incident) const;
    // Removes the spy's waits and, while an event is active, waits for it with the function.
    bool WaitWhileEventActive(ATessaron_EventManager* Events, bool bForAction);
};
