#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "MaterialInterface.h"
#include "DataAsset.h"
#include "Locations/LocationTypes.h"
#include "Math/Color.h"
#include "UObject/PrimaryAssetId.h"
#include "ResourceData.generated.h"

// A kind of resource; listed as ("Resource", the asset's own name).
UCLASS(BlueprintType)
class UResourceData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType ResourceAssetType;

    // The resource's position in every stock list; 0 to 31, one resource an index.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Index = -1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Title;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor TitleColor = FLinearColor(1.f, 0.f, 1.f, 1.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor ValueColor = FLinearColor(1.f, 0.f, 1.f, 1.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    // Sort keys of resource lists: higher group first, then higher priority.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ResourcePriority = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ResourceGroup = 0;
    // Bounds in whole units.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Min = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMin = true;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Max = 100;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool ClampMax = false;
    // Whether a stock of 0 drops out of a location's resource list.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool RemoveFromLocationIfZero = true;
    // Nobody produces it: the castle provides it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool UseFixedPrice = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BasePrice = 0.5f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float BasePriority = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float PriorityMultiplier = 1.f;
    // Days an AI location may use the resource without stock: for anything, then for eating.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CheatStep1Duration = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 CheatStep2Duration = 0;

    FPrimaryAssetId GetPrimaryAssetId() const override;

    UFUNCTION(BlueprintPure)
    static int32 ToInternalValue(int32 InValue) { return InValue * 100; }
    UFUNCTION(BlueprintPure)
    static int32 FloatToInternalValue(float InValue) { return static_cast<int32>(InValue * 100.f); }
    UFUNCTION(BlueprintPure)
    static float GetInternalValueAsFloat(int32 InInternalValue) { return static_cast<float>(InInternalValue) * 0.01f; }
    UFUNCTION(BlueprintPure)
    static int32 GetResourceValue(const FResourceValue& ResourceValue) { return ResourceValue.Value / 100; }
    UFUNCTION(BlueprintPure)
    static int32 GetResourceValueInternal(const FResourceValue& ResourceValue) { return ResourceValue.Value; }
    // Stores Value whole units as hundredths (single precision, rounded down; out of range gives
    // the smallest int32), then applies the resource's clamps.
    UFUNCTION(BlueprintCallable)
    static void SetResourceValue(UPARAM(ref) FResourceValue& ResourceValue, int32 Value);
    // The bounds of the entry's resource, in hundredths; nothing without a resource.
    static void ClampResourceValue(FResourceValue& ResourceValue);

    UFUNCTION(BlueprintPure)
    float GetBasePrice() const { return BasePrice; }
    UFUNCTION(BlueprintPure)
    int32 GetResourceGroup() const { return ResourceGroup; }
    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Title.Text; }
    UFUNCTION(BlueprintPure)
    TSoftObjectPtr<UMaterialInterface> GetIcon() const { return Icon; }
    UFUNCTION(BlueprintPure)
    FName GetResourceFName() const { return GetFName(); }

    UFUNCTION(BlueprintCallable)
    static UResourceData* LoadResourceData(TSoftObjectPtr<UResourceData> ResourceData);
    UFUNCTION(BlueprintPure)
    static bool AreResourcesEmptyOrContain(const TArray<UResourceData*>& Resources, UResourceData* Resource);
    UFUNCTION(BlueprintPure)
    static bool DoesContainResource(const TArray<FResourceValue>& InArray, UResourceData* InResource);
    // Text of a resource list for tooltips; the interface builds none yet.
    UFUNCTION(BlueprintPure)
    static FString GetAllowedResourcesString(const TArray<UResourceData*>& Resources, bool ShowEmptyAsNone, bool NoPrefixOrPostfix)
    {
        return FString();
    }

    // Resource order of lists: higher group first, then higher priority.
    static bool SortsBefore(const UResourceData& A, const UResourceData& B);
};
