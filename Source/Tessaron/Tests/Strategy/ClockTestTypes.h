#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "Blueprint/UserWidget.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "InputController.h"
#include "Locations/LocationBase.h"
#include "Map/MapManager.h"
#include "Prompts/ActionPromptManager.h"
#include "Strategy/DayCycleInterface.h"
#include "Strategy/Tessaron_GameState.h"
#include "UObject/Object.h"
#include "ClockTestTypes.generated.h"

// What the test classes saw, in order.
TArray<FString>& ClockTestLog();

// A campaign game state whose hooks into later subsystems say that they ran, and which sees
// the player's family, fiefdom, map manager and prompts the test gives it.
UCLASS()
class AClockTestGameState : public ATessaron_GameState
{
    GENERATED_BODY()

public:
    bool SaveSucceeds = true;
    float DayCycleValue = 0.f;
    // Timer as each hour step saw it.
    TArray<float> TimersSeenByHours;

    UPROPERTY() UFamilyBase* TestPlayerFamily = nullptr;
    UPROPERTY() AFiefdom* TestPlayerFiefdom = nullptr;
    UPROPERTY() AMapManager* TestMapManager = nullptr;
    UPROPERTY() UActionPromptManager* TestPrompts = nullptr;
    UPROPERTY() TArray<UFamilyBase*> TestFamilies;

    void RunEventChecks() override;
    bool SaveGameToSlot(const FString& SlotName, bool IsQuickSave) override;
    float OnDayCycle_Implementation() override { return DayCycleValue; }

protected:
    UFamilyBase* GetPlayerFamily() const override { return TestPlayerFamily; }
    AFiefdom* GetPlayerFiefdom() const override { return TestPlayerFiefdom; }
    AMapManager* GetMapManager() const override { return TestMapManager; }
    UActionPromptManager* GetActionPromptManager() const override { return TestPrompts; }
    TArray<UFamilyBase*> GetFamilies() const override { return TestFamilies; }
};

// Logs "<Name>.<hook>" for its day, objective and AI work.
UCLASS()
class UClockTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    // A delegation arranging ranks is under way.
    bool ArrangingDelegation = false;

    void DayChanged() override;
    bool TriggerObjectiveEvents() override;
    void RunAI() override;
    bool HasDelegationsOfTypeGoingForFamily(UDelegationData* InDelegation, UFamilyBase* InFamily) const override;
};

// Logs its daily steps and the delegations it is sent on.
UCLASS()
class UClockTestCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    bool AtHome = true;

    void RunDailyUpdate(bool NewDay) override;
    void DailyUpdate() override;
    bool IsAtHome() const override { return AtHome; }
    UDelegationBase* SendDelegationToHiddenLocation(AHiddenLocation* InLocation, UDelegationData* InDelegation, bool TriggerStartEvent) override;
};

// A fiefdom with a path of PathLength to every node, or none.
UCLASS()
class AClockTestFiefdom : public AFiefdom
{
    GENERATED_BODY()

public:
    bool HasPath = true;
    float PathLength = 0.f;

    bool FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater) override;
};

// Travel takes a day per ten units; the rank location is RankLocation.
UCLASS()
class AClockTestMapManager : public AMapManager
{
    GENERATED_BODY()

public:
    UPROPERTY() AHiddenLocation* RankLocation = nullptr;

    AHiddenLocation* GetHiddenLocationByTag(const FGameplayTagContainer& InTags) override { return RankLocation; }
    float CalculateTravelDuration(float Length, bool Army) override { return Army ? 0.f : Length / 10.f; }
};

// Holds the clock while it has an immediate prompt; logs its updates.
UCLASS()
class UClockTestPrompts : public UActionPromptManager
{
    GENERATED_BODY()

public:
    bool HasNowPrompt = false;

    void Update(bool ForceUpdate) override;
    bool HasActivePromptsForCategory(EActionPromptType InType) const override
    {
        return InType == EActionPromptType::Now && HasNowPrompt;
    }
};

// Bound to the clock's events by function name; logs "<Event> Y-M-D h".
UCLASS()
class UClockTestListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void HourChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void DayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void MonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void YearChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void TimeChanged(float TimeDelta);
    UFUNCTION()
    void TimeModeChanged(ECastrelTimeMode InNewTimeMode);

    void BindTo(ATessaron_GameState* State);

    TArray<float> TimeDeltas;
    // The game state's TotalDays at each new day.
    TArray<int32> DatesOfNewDays;

private:
    UPROPERTY()
    ATessaron_GameState* Watched = nullptr;
};

// A level actor following the time of day.
UCLASS()
class AClockTestDayCycleActor : public AActor, public IDayCycleInterface
{
    GENERATED_BODY()

public:
    TArray<float> Received;
    void OnDayCycle_Implementation(float DayCycle) override { Received.Add(DayCycle); }
};

// A widget that may hold the clock.
UCLASS()
class UClockTestWidget : public UUserWidget
{
    GENERATED_BODY()
};

// The first local player's controller; logs its autosave event.
UCLASS()
class AClockTestController : public AInputController
{
    GENERATED_BODY()

public:
    void OnAutoSave_Implementation() override { ClockTestLog().Add("OnAutoSave"); }
};
