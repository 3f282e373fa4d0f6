#pragma once

#include "CoreMinimal.h"
#include "EENM_ChildEvent.h"
#include "EENM_DataBase.h"
#include "EENM_EventManager.h"
#include "EENM_TargetInterface.h"
#include "EENM_TargetScript.h"
#include "UObject/Object.h"
#include "EENMTestTypes.generated.h"

// Small target classes of the plug-in's tests: their values are reached only by name, as the
// game's classes are.

// A family: gold read with its name, a ruler flag, child events and tags.
UCLASS()
class UEENMTestFamily : public UObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    FText Title;

    UPROPERTY(SaveGame)
    float Gold = 0.f;

    UPROPERTY(SaveGame)
    float BaseGold = 0.f;

    UPROPERTY(SaveGame)
    bool Ruler = false;

    UPROPERTY()
    bool CanBePrimary = true;

    UPROPERTY()
    bool ReportGroups = true;

    UPROPERTY()
    TArray<FName> Tags;

    UPROPERTY()
    TArray<UEENM_ChildEvent*> ChildEvents;

    UPROPERTY(SaveGame)
    TArray<UObject*> Members;

    // Affinity towards other objects; the objects are kept alive by the tests.
    TMap<UObject*, float> Affinity;

    int32 OutcomeCalls = 0;
    int32 CompletedCalls = 0;

    UFUNCTION()
    float GetGold(FName Name) const { return Gold; }
    UFUNCTION()
    void SetGold(FName Name, float Value) { Gold = Value; }
    UFUNCTION()
    float GetBaseGold(FName Name) const { return BaseGold; }
    UFUNCTION()
    bool IsRuler() const { return Ruler; }
    UFUNCTION()
    void SetRuler(bool Value) { Ruler = Value; }
    // Named like a variable: read when the type does not declare it.
    UFUNCTION()
    float Prestige() const { return 7.5f; }
    UFUNCTION()
    UObject* GetHead() const { return Members.Num() > 0 ? Members[0] : nullptr; }
    UFUNCTION()
    float AffinityWith(UObject* Other) const { return Affinity.FindRef(Other); }
    UFUNCTION()
    bool IsAlliedWith(UObject* Other) const { return Affinity.FindRef(Other) > 50.f; }
    // A function of a shape no caller of the plug-in uses.
    UFUNCTION()
    float Wrong(int32 A, int32 B) const { return 99.f; }

    void OnOutcomeSelected_Implementation() override { ++OutcomeCalls; }
    void OnEventCompleted_Implementation() override { ++CompletedCalls; }
    bool AddChildEvent_Implementation(UEENM_ChildEvent* InEvent) override;
    void GetEventObjectGroups_Implementation(TArray<FEENM_TargetObjects>& OutGroups) override;
    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    bool IsValidPrimaryTarget_Implementation() override { return CanBePrimary; }
    FText GetTargetTitle_Implementation() override { return Title; }
    bool HasTargetTag(FName Tag) override { return Tags.Contains(Tag); }
    void AddTargetTag(FName Tag) override { Tags.Add(Tag); }
};

// A character: age read through a getter that takes its name, health with a base value.
UCLASS()
class UEENMTestCharacter : public UObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(SaveGame)
    FText Title;

    ETextGender Gender = ETextGender::Masculine;

    UPROPERTY(SaveGame)
    float Age = 30.f;

    UPROPERTY(SaveGame)
    float Health = 50.f;

    UPROPERTY(SaveGame)
    float BaseHealth = 40.f;

    UPROPERTY(SaveGame)
    bool Adult = true;

    UPROPERTY(SaveGame)
    UEENMTestFamily* Family = nullptr;

    UFUNCTION()
    float GetAge(FName Name) const { return Age; }
    UFUNCTION()
    void SetAge(float Value) { Age = Value; }
    UFUNCTION()
    float GetHealth() const { return Health; }
    UFUNCTION()
    float GetBaseHealth() const { return BaseHealth; }
    UFUNCTION()
    void SetHealth(FName Name, float Value) { Health = Value; }
    UFUNCTION()
    bool GetAdult(FName Name) const { return Adult; }
    UFUNCTION()
    void SetAdult(FName Name, bool Value) { Adult = Value; }
    UFUNCTION()
    UObject* GetFamily() const { return Family; }

    ETextGender GetTargetGender() override { return Gender; }
    FText GetTargetTitle_Implementation() override { return Title; }
    bool IsValidPrimaryTarget_Implementation() override { return true; }
};

// An object events may target that does not implement the target interface.
UCLASS()
class UEENMTestLocation : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float Size = 3.f;

    UFUNCTION()
    float GetSize() const { return Size; }
};

// Requirement and formula leaves whose value the test sets; they count their evaluations.
UCLASS()
class UEENMTestRequirement : public UEENM_RequirementScript
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool Answer = true;

    UPROPERTY()
    UObject* UsedAsset = nullptr;

    mutable int32 Evaluations = 0;

    bool GetIsRequirementTrue_Implementation() const override
    {
        ++Evaluations;
        return Answer;
    }
    bool GetDoesUseAsset_Implementation(UObject* InObject, UObject* InTarget) const override { return InObject && InObject == UsedAsset; }
};

UCLASS()
class UEENMTestData : public UEENM_DataScript
{
    GENERATED_BODY()

public:
    UPROPERTY()
    float Answer = 0.f;

    mutable int32 Evaluations = 0;

    // When set, each evaluation appends the node's name: the order among siblings shows.
    TArray<FName>* EvaluationLog = nullptr;

    float CalculateScalarValue_Implementation() const override
    {
        ++Evaluations;
        if (EvaluationLog)
        {
            EvaluationLog->Add(GetFName());
        }
        return Answer;
    }
};

// A script that records what it was given and can create an object.
UCLASS()
class UEENMTestScript : public UEENM_TargetScript
{
    GENERATED_BODY()

public:
    UPROPERTY()
    FName CreateName;

    // Names an object in GetCreatedObjectData without making one.
    UPROPERTY()
    bool OnlyNameTheObject = false;

    UPROPERTY()
    float WeightBonus = 0.f;

    UPROPERTY()
    bool Rejection = false;

    UPROPERTY()
    int32 CustomValue = 0;

    UPROPERTY()
    FString FormattingToken;

    UPROPERTY()
    FText FormattingText;

    UPROPERTY()
    TArray<UObject*> LastTargets;

    int32 Runs = 0;

    // When set, each run appends the script's name.
    TArray<FName>* RunLog = nullptr;

    void RunScript(const TArray<UObject*>& Targets) override;
    int32 GetCustomData_Implementation(FName InName) const override { return CustomValue; }
    float OverrideChoiceWeight_Implementation(UObject* InController, float InWeight) const override { return InWeight + WeightBonus; }
    bool GetMarkAsRejection_Implementation() const override { return Rejection; }
    void GetCreatedObjectData_Implementation(FName& OutName, UClass*& OutClass) const override;
};

// Records what the manager's delegates and latent loads report.
UCLASS()
class UEENMTestListener : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FString> Calls;

    UFUNCTION()
    void OnListChanged() { Calls.Add("ListChanged"); }
    UFUNCTION()
    void OnRemoved() { Calls.Add("Removed"); }
    UFUNCTION()
    void OnNew(int32 ActiveEvent) { Calls.Add(FString::Printf("New %d", ActiveEvent)); }
    UFUNCTION()
    void OnChoice(int32 ActiveEvent, int32 Choice) { Calls.Add(FString::Printf("Choice %d %d", ActiveEvent, Choice)); }
    UFUNCTION()
    void OnOutcomes(int32 ActiveEvent) { Calls.Add(FString::Printf("Outcomes %d", ActiveEvent)); }
    UFUNCTION()
    void OnHovered(int32 ActiveEvent, int32 Choice) { Calls.Add(FString::Printf("Hovered %d %d", ActiveEvent, Choice)); }
    UFUNCTION()
    void OnUnhovered(int32 ActiveEvent, int32 Choice) { Calls.Add(FString::Printf("Unhovered %d %d", ActiveEvent, Choice)); }
    UFUNCTION()
    void OnLoaded(int32 Linkage) { Calls.Add(FString::Printf("Loaded %d", Linkage)); }

    void BindTo(AEENM_EventManager* Manager);
};

// The game's side of the manager for the tests: targets, the player, mod collections,
// global data and a category test, all reached by name.
UCLASS()
class AEENMTestEventManager : public AEENM_EventManager
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UObject*> Universe;

    UPROPERTY()
    UObject* Player = nullptr;

    UPROPERTY()
    TArray<UEENM_EventCollection*> ModCollections;

    UPROPERTY()
    float Treasury = 0.f;

    UPROPERTY()
    float Piety = 0.f;

    UPROPERTY()
    TArray<UObject*> WarForbidden;

    int32 GatherCalls = 0;

    AEENMTestEventManager();

    UFUNCTION()
    float GetTreasury(FName Name) const { return Treasury; }
    UFUNCTION()
    void SetTreasury(FName Name, float Value) { Treasury = Value; }
    UFUNCTION()
    float GetPiety() const { return Piety; }
    UFUNCTION()
    void SetPiety(float Value) { Piety = Value; }
    UFUNCTION()
    bool IsWarAllowed(UObject* Target) const { return !WarForbidden.Contains(Target); }

    bool GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets) override;
    bool IsPlayerTarget(UObject* Object) override { return Object && Object == Player; }
    bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections) override;
};
