/*
 * Describes a kind of military unit as an asset: shared, read-only content that a
 * UMilitaryUnitBase object points back to through its MilitaryUnitData. The class answers the
 * questions of the general unit data by overriding its virtual methods.
 */
#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "Characters/UnitData.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "MilitaryUnitData.generated.h"

class UCharacterTraitData;
class UMaterialInterface;
class UMilitaryUnitBase;

// The content of one kind of military unit; listed as ("MilitaryUnit", the asset's own name).
UCLASS(BlueprintType)
class UMilitaryUnitData : public UUnitData
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType MilitaryUnitAssetType;

    UMilitaryUnitData();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Name;
    // A soft reference, like the two icons: loading this asset does not load the class, so it must
    // be resolved before an object is made from it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UMilitaryUnitBase> GameplayClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> SurfaceIcon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText UnitTypeText;
    // Hard references, so the traits are loaded together with this asset.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<UCharacterTraitData*> Traits;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FreeDuringSiege = 0;

    UFUNCTION(BlueprintPure)
    FText GetTitle() const { return Name.Text; }
    // Hands out the soft pointer without loading it; its Get() gives null until the material is in
    // memory.
    UFUNCTION(BlueprintPure)
    TSoftObjectPtr<UMaterialInterface> GetIcon() const { return Icon; }
    UFUNCTION(BlueprintCallable)
    static UMilitaryUnitData* LoadMilitaryUnitData(const TSoftObjectPtr<UMilitaryUnitData>& Data);

    bool IsMilitaryUnitData() const override { return true; }
    // Gives the same text as GetTitle, so change both together.
    FText GetUnitTitle() const override { return Name.Text; }
    FPrimaryAssetId GetPrimaryAssetId() const override;

protected:
    bool TakesSkillType(ESkillType Type) const override;
};
