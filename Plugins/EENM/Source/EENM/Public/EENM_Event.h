#pragma once

#include "CoreMinimal.h"
#include "DataAsset.h"
#include "EENM_DataBase.h"
#include "EENM_EventStructs.h"
#include "EENM_KeyWordAsset.h"
#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "EENM_Event.generated.h"

class AEENM_EventManager;
class UEENM_EventCollection;
class UMaterialInterface;

// Common base of events and collections; node objects find their event through it.
UCLASS(Abstract, BlueprintType)
class UEENM_EventBase : public UObject
{
    GENERATED_BODY()
};

// One narrative event: targets, requirements, weight, choices and outcomes.
UCLASS(BlueprintType)
class UEENM_Event : public UEENM_EventBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    bool IsTemplateEvent = false;

    UPROPERTY(EditAnywhere)
    FEENM_LocalizeText Title;

    UPROPERTY(EditAnywhere)
    FEENM_LocalizeText Description;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName Category;

    UPROPERTY(EditAnywhere)
    bool FixedCategory = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FName SubCategory;

    UPROPERTY(EditAnywhere)
    TArray<UEENM_KeyWordAsset*> KeyWords;

    UPROPERTY(EditAnywhere)
    FEENM_ImageFinder ThumbnailIcon;

    UPROPERTY(EditAnywhere)
    FEENM_ImageFinder BigIcon;

    UPROPERTY(EditAnywhere)
    TSoftObjectPtr<UEENM_EventCollection> DefaultEventCollection;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_Target> Targets;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    TArray<UEENM_Requirement*> TargetRequirements;

    UPROPERTY(EditAnywhere, Instanced)
    TArray<UEENM_Requirement*> DisplayTargets;

    UPROPERTY(EditAnywhere)
    TArray<FEENM_CustomData> CustomData;

    UPROPERTY(EditAnywhere)
    TArray<FEENM_CustomData> CustomIntegers;

    UPROPERTY(EditAnywhere)
    TArray<FEENM_CustomBoolean> CustomRequirements;

    UPROPERTY(EditAnywhere, Instanced)
    UEENM_Data* Weight = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly, Instanced)
    UEENM_Requirement* Triggers = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool TriggerChoiceScriptsBeforeOutcomes = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_Choice> Choices;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FEENM_Outcome> Outcomes;

    FPrimaryAssetId GetPrimaryAssetId() const override;

    // The slot whose target has that name, or INDEX_NONE.
    int32 FindTargetSlot(FName TargetName) const;

    // Loads the reference synchronously when needed; none unless it holds an event.
    UFUNCTION(BlueprintCallable)
    static UEENM_Event* LoadEvent(const TSoftObjectPtr<UEENM_Event>& Event);

    // Schedules a child event on a host target; true when the host keeps it.
    UFUNCTION(BlueprintCallable)
    static bool TriggerChildEventFor(UObject* InHostTarget, const TSoftObjectPtr<UEENM_Event>& InEvent, FName InID, int32 InTimerMin,
                                     int32 InTimerMax, const TMap<FName, UObject*>& InDynamicTargets,
                                     const TMap<FName, float>& InCustomFloats, const TMap<FName, bool>& InCustomBooleans);

    // Whether choice InChoice's X, Y or Requirement uses InObject for InTarget.
    UFUNCTION(BlueprintPure)
    bool IsAssetUsedInChoice(AEENM_EventManager* InManager, UObject* InTarget, UObject* InObject, int32 InChoice) const;

    // Whether an outcome the choice selects carries a script that marks a rejection.
    bool DoesChoiceMarkAsRejection(AEENM_EventManager* Manager, int32 ChoiceIndex);

    // The outcomes the choice's point selects, applied at once when Trigger is set.
    bool ChooseOutcomes(AEENM_EventManager* Manager, int32 ChoiceIndex, TArray<int32>& OutOutcomes, bool Trigger);
    bool TriggerOutcome(AEENM_EventManager* Manager, int32 OutcomeIndex);
    void RunScripts(AEENM_EventManager* Manager, TArray<FEENM_ScriptSelector>& Scripts);
    bool CreateChildEvent(AEENM_EventManager* Manager, FEENM_ChildEventSelector& Selector, const TMap<FName, UObject*>& CreatedObjects);

    UFUNCTION(BlueprintCallable)
    void OpenEditor() {}

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }

    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }

    UFUNCTION(BlueprintPure)
    UMaterialInterface* GetBigIcon() const;

    UFUNCTION(BlueprintPure)
    bool GetDeveloperNotes(FText& OutText) const;

    UFUNCTION(BlueprintPure)
    bool GetKeyWords(TArray<FText>& OutTexts) const;

    UFUNCTION(BlueprintPure)
    bool GetKeyWordIcons(TArray<UMaterialInterface*>& OutIcons) const;

    UFUNCTION(BlueprintPure)
    static UMaterialInterface* GetKeyWordCategoryIcon(UEENM_KeyWordAsset* InAsset);
};

// A template asset; content keeps event templates in it.
UCLASS(BlueprintType)
class UEENM_Template : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    FPrimaryAssetId GetPrimaryAssetId() const override;
};
