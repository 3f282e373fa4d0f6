#pragma once

#include "CoreMinimal.h"
#include "Math/Vector.h"
#include "UObject/SoftObjectPath.h"
#include "UtilityAIActionNode.h"
#include "FamilyAIActionNode.generated.h"

class AFiefdom;
class AHiddenLocation;
class UCaravanBase;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UIncidentBase;
class UProfessionData;
class URelationData;
class UResourceData;
class UWarBase;

UENUM(BlueprintType)
enum class EFiefdomSelect : uint8
{
    Random,
    Closest,
    MyLowestRelationTowardsThem,
    MyHighestRelationTowardsThem,
    TheirLowestRelationTowardsMe,
    TheirHighestRelationTowardsMe,
    MyLowestFear,
    MyHighestFear,
    TheirLowestFear,
    TheirHighestFear,
};

// An action of a family's AI tree. Its events choose targets while the node is tested; the
// targets live in the selection fields for one pass, where modifiers and PerformAction find them.
UCLASS(Blueprintable)
class UFamilyAIActionNode : public UUtilityAIActionNode
{
    GENERATED_BODY()

public:
    // The family the action is being performed for; set only while PerformAction runs.
    TWeakObjectPtr<UFamilyBase> ActingFamily;
    // How often the family AI turn performed this action in this run.
    int32 TimesPerformed = 0;

    UPROPERTY(Transient, BlueprintReadOnly) bool DidSelectPositions = false;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UProfessionData> SelectedBuilding;
    UPROPERTY(Transient, BlueprintReadOnly) FName SelectedBuildingID;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UProfessionData> SelectedOtherBuilding;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UFamilyBase> SelectedFamily;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<AFiefdom> SelectedFiefdom;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UIncidentBase> SelectedIncident;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<AHiddenLocation> SelectedHiddenLocation;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UDelegationBase> SelectedDelegation;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UWarBase> SelectedWarBase;
    UPROPERTY(Transient, BlueprintReadOnly) UResourceData* SelectedResource = nullptr;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UCharacterBase> SelectedCharacter;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UCharacterBase> SelectedOtherCharacter;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UCharacterBase> SelectedThirdCharacter;
    UPROPERTY(Transient, BlueprintReadOnly) TWeakObjectPtr<UCaravanBase> SelectedCaravan;

    UFUNCTION(BlueprintNativeEvent)
    bool GetCanPerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PrePerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    void PostPerformAction(UFamilyBase* InFamily);
    UFUNCTION(BlueprintNativeEvent)
    int32 GetCharacterScore(UCharacterBase* InCharacter, bool IsOtherCharacter);
    UFUNCTION(BlueprintNativeEvent)
    int32 GetFiefdomScore(AFiefdom* InFiefdom);

    bool CanPerformAction(UObject* Controller) override;
    // Once a pass: every selection but the family and the incident is cleared, then
    // PrePerformAction sets them anew.
    void SelectPositions(UObject* Controller) override;
    void ResetSelectionCache(UObject* Controller) override;
    void ResetSelectionState(UObject* Controller) override;
    void RemoveInvalidChildNodes() override;

    // --- Selections ----------------------------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void SetSelectedBuilding(UProfessionData* InBuilding, FName InID, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedOtherBuilding(UProfessionData* InBuilding, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedOtherCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedThirdCharacter(UCharacterBase* InCharacter, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedFiefdom(AFiefdom* InFiefdom, bool SetSelectedFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedFamily(UFamilyBase* InFamily);
    UFUNCTION(BlueprintCallable)
    void SetSelectedCaravan(UCaravanBase* InCaravan);
    UFUNCTION(BlueprintCallable)
    void SetSelectedDelegation(UDelegationBase* InDelegation);
    UFUNCTION(BlueprintCallable)
    void SetSelectedHiddenLocation(AHiddenLocation* InLocation);
    UFUNCTION(BlueprintCallable)
    void SetSelectedIncident(UIncidentBase* InIncident);
    UFUNCTION(BlueprintCallable)
    void SetSelectedWarBase(UWarBase* InWar);
    UFUNCTION(BlueprintCallable)
    void SetSelectedResource(UResourceData* InResource);
    // Single out-bool functions: as a node modifier each adds 1 when true.
    UFUNCTION(BlueprintCallable)
    void SelectedCharacterIsPlayer(bool& Return);
    UFUNCTION(BlueprintCallable)
    void SelectedOtherCharacterIsPlayer(bool& Return);
    UFUNCTION(BlueprintCallable)
    void SelectedFamilyIsPlayer(bool& Return);
    UFUNCTION(BlueprintPure)
    bool IsSelectedBuildingClass(TSoftClassPtr<UProfessionData> BuildingClass) const;
    UFUNCTION(BlueprintPure)
    bool IsSelectedOtherBuildingClass(TSoftClassPtr<UProfessionData> BuildingClass) const;
    UFUNCTION(BlueprintPure)
    bool IsSelectedResource(UResourceData* Resource) const { return SelectedResource == Resource; }
    // The entries reaching the highest score, one drawn uniformly; null for an empty list.
    UFUNCTION(BlueprintCallable)
    UCharacterBase* SelectBestCharacter(const TArray<UCharacterBase*>& InCharacters, bool IsOtherCharacter);
    UFUNCTION(BlueprintCallable)
    AFiefdom* SelectBestFiefdom(const TArray<AFiefdom*>& InFiefdoms);

    // --- Library (FamilyAISelection.cpp) -------------------------------------------------------

    UFUNCTION(BlueprintPure)
    static bool DoesFiefdomHaveShortageOf(AFiefdom* InFiefdom, const TArray<UResourceData*>& InResources);
    UFUNCTION(BlueprintPure)
    static bool DoesFiefdomHaveSurplusOf(AFiefdom* InFiefdom, const TArray<UResourceData*>& InResources);
    // OtherFiefdom's shortages, in its order, that are among my surpluses.
    UFUNCTION(BlueprintCallable)
    static bool GetResourcesToGive(AFiefdom* OtherFiefdom, const TArray<UResourceData*>& MySurplusResources, TArray<UResourceData*>& OutResources);
    // The last of the buildings that makes a resource my fiefdom lacks.
    UFUNCTION(BlueprintCallable)
    static bool GetBestWantedResources(AFiefdom* MyFiefdom, const TArray<UProfessionData*>& InBuildings, const TArray<UResourceData*>& MyShortageResources,
                                       UResourceData*& OutWantedResource, UProfessionData*& OutBuilding, AFiefdom*& OutFiefdom);
    // At most the first unlocked building of the fiefdom that makes one of the allowed resources.
    UFUNCTION(BlueprintCallable)
    static bool GetBuildingsWithResources(UFamilyBase* InFamily, AFiefdom* InFiefdom, const TArray<TSoftClassPtr<UProfessionData>>& InAllowedBuildings,
                                          const TArray<UResourceData*>& InAllowedResources, TArray<UProfessionData*>& OutBuildings, bool CheckProduction);
    UFUNCTION(BlueprintCallable)
    static bool GetOtherFiefdoms(UFamilyBase* InFamilyBase, bool InAllowPlayerOnly, bool AllowSelf, bool AllowFiefdomsInWarWith, TSubclassOf<UObject> PlanClass,
                                 URelationData* DisallowedHeadOfFamiliesRelation, TArray<AFiefdom*>& OutFiefdoms);
    UFUNCTION(BlueprintCallable)
    static bool GetClosestFiefdoms(UFamilyBase* InFamilyBase, const TArray<AFiefdom*>& InFiefdoms, FVector InOrigin, TArray<AFiefdom*>& OutFiefdoms,
                                   int32 NumberOfFiefdoms);
    UFUNCTION(BlueprintCallable)
    static bool GetRandomFiefdoms(const TArray<AFiefdom*>& InFiefdoms, TArray<AFiefdom*>& OutFiefdoms, int32 NumberOfFiefdoms);
    UFUNCTION(BlueprintPure)
    static AFiefdom* SelectClosestFiefdom(AFiefdom* MyFiefdom, const TArray<AFiefdom*>& OtherFiefdoms);
    UFUNCTION(BlueprintCallable)
    static AFiefdom* SelectFiefdomByMode(UFamilyBase* InFamilyBase, FVector InOrigin, const TArray<AFiefdom*>& InFiefdoms, EFiefdomSelect InMode);
    // By InFamily's head's relation, highest first, then nearest; the input order without a
    // head or fiefdom to measure from.
    UFUNCTION(BlueprintCallable)
    static void SortByRelation(UFamilyBase* InFamily, const TArray<AFiefdom*>& InFiefdoms, TArray<AFiefdom*>& OutFiefdoms);

private:
    void ClearSelections();
};
