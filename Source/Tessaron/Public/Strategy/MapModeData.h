#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "MapModeData.generated.h"

class UMapModeBase;
class UMapModeWidget;
class UMaterialInterface;
class UTexture;

// One kind of overlay of the campaign map, listed by the asset manager as ("MapMode", the
// asset's own name). Its gameplay class is what becomes active.
UCLASS(BlueprintType)
class UMapModeData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType MapModeType;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UMapModeBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UMapModeWidget> FiefdomWidget;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UMapModeWidget> InfoWidget;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    // Lists show higher priorities first.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 SortPriority = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTexture> AnimatedTexture;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor OutlineColor = FLinearColor(0.f, 0.f, 0.f, 0.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor CenterColor = FLinearColor(0.f, 0.f, 0.f, 0.f);

    FPrimaryAssetId GetPrimaryAssetId() const override;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    FText GetDescription() const { return Description.Text; }
    // Loaded when it is not in memory yet.
    UFUNCTION(BlueprintCallable)
    UMaterialInterface* GetIcon() const;
    // The tooltip identifier of the mode.
    UFUNCTION(BlueprintPure)
    FName GetTooltipName() const { return GetFName(); }

    // The modes already in memory, highest priority first; nothing is loaded. True when any.
    UFUNCTION(BlueprintCallable)
    static bool SortMapModes(const TArray<TSoftObjectPtr<UMapModeData>>& InModes, TArray<UMapModeData*>& OutModes);
};
