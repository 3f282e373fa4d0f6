#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "EENM_TargetInterface.h"
#include "GameInstance/RestoredObject.h"
#include "GameplayTagContainer.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "IncidentBase.generated.h"

class AFiefdom;
class UCaravanBase;
class UCharacterBase;
class UFamilyBase;
class UIncidentBase;
class UProfessionData;
class UTessaron_GameInstance;

// The content of one kind of incident.
UCLASS(BlueprintType)
class UIncidentData : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DescriptionSuccess;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText DescriptionFailure;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTagContainer Tags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UIncidentBase> IncidentClass;

    UIncidentData();

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescriptionSuccess() const { return DescriptionSuccess.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescriptionFailure() const { return DescriptionFailure.Text; }
    UFUNCTION(BlueprintCallable)
    static UIncidentData* LoadIncidentData(TSoftObjectPtr<UIncidentData> IncidentData) { return IncidentData.LoadSynchronous(); }
};

// What another family's spy did against this family: who, against what, when, and whom the
// victim may accuse until a date.
UCLASS(Blueprintable)
class UIncidentBase : public URestoredObject, public IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UFamilyBase> InstigatorFamily;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCharacterBase> TargetCharacter;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> TargetProfession;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<AFiefdom> TargetFiefdom;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 TargetBuildingIndex = -1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TWeakObjectPtr<UCaravanBase> TargetCaravan;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    UIncidentData* IncidentType = nullptr;
    // The day count on which the incident happened.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    int32 Timestamp = 0;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool Success = false;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UFamilyBase>> FamiliesThatCanBeAccused;
    // Day count until which an accusation is possible, exclusive.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 AccusationValidUntil = 0;

    // Made under the game instance and named after its data; none without a usable class.
    static UIncidentBase* CreateIncident(UTessaron_GameInstance* InGameInstance, UIncidentData* IncidentData);
    // A building, caravan or fiefdom target is kept by kind; anything else is not.
    void SetupIncident(UFamilyBase* Instigator, UCharacterBase* InTargetCharacter, UObject* Target, UIncidentData* IncidentData, bool bSuccess);
    UFUNCTION(BlueprintPure)
    FText GetTitle() const;
    UFUNCTION(BlueprintNativeEvent)
    FText GetDescription();
    UFUNCTION(BlueprintPure)
    FText GetIncidentDescription() const;
    UFUNCTION(BlueprintPure)
    UFamilyBase* GetInstigatorFamily() const;
    UFUNCTION(BlueprintPure)
    UCharacterBase* GetTargetCharacter() const;
    UFUNCTION(BlueprintPure)
    UCaravanBase* GetTargetCaravan() const;
    UFUNCTION(BlueprintPure)
    AFiefdom* GetTargetFiefdom() const;
    UFUNCTION(BlueprintPure)
    TArray<UFamilyBase*> GetFamiliesThatCanBeAccused() const;
    // A day count, not a duration.
    UFUNCTION(BlueprintCallable)
    void SetAccusationValidDate(int32 InDays) { AccusationValidUntil = InDays; }
    UFUNCTION(BlueprintCallable)
    void SetSuccess(bool InSuccess) { Success = InSuccess; }
    void SetAccusableFamilies(const TArray<UFamilyBase*>& Families);
    void SetAccusableFamilyToInstigator();
    // Today is read through the instigator, or from the game state once that family is gone.
    int32 GetDaysSinceIncident() const;
    // Today is before AccusationValidUntil and the family may be accused.
    bool IsAccusable(const UFamilyBase* InFamily, int32 InToday) const;

    void GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles) override;
    FText GetTargetTitle_Implementation() override { return FText::GetEmpty(); }
};

// A row of an incident-progress table.
USTRUCT(BlueprintType)
struct FIncidentProgress : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FiefdomSize = 3;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Safety = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float IncidentProgress = 0.f;
};
