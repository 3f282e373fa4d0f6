#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "DataAsset.h"
#include "UObject/SoftObjectPath.h"
#include "PlaygroundActionData.generated.h"

class UMaterialInterface;
class UPlaygroundActionBase;
class USoundCue;

// One kind of playground action as content describes it: its texts, icons and the class that
// carries its rules.
UCLASS(BlueprintType)
class UPlaygroundActionData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText SocialConflictTitle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText MilitaryConflictTitle;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Tooltip;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon2D;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon3D;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<USoundCue> Sound;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ActionCost = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UPlaygroundActionBase> Action;

    FPrimaryAssetId GetPrimaryAssetId() const override;

    UFUNCTION(BlueprintPure)
    FText GetTitle(bool IsSocialConflict) const;
    UFUNCTION(BlueprintPure)
    FText GetTooltip() const;
    // True for an empty list: no list means every action.
    UFUNCTION(BlueprintPure)
    static bool ArePlaygroundActionsEmptyOrContain(const TArray<UPlaygroundActionData*>& Actions, UPlaygroundActionData* InAction);
    // "ANY" for an empty list, else the asset names joined by ", ".
    UFUNCTION(BlueprintPure)
    static FString GetAllowedPlaygroundActionsString(const TArray<UPlaygroundActionData*>& Actions);
    // The action class when it loads and derives from the action base, else none.
    UClass* LoadActionClass() const;
};
