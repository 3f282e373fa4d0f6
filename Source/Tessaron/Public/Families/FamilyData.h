#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Families/FamilyTypes.h"
#include "PIL_Types.h"
#include "UObject/PrimaryAssetId.h"
#include "UObject/SoftObjectPath.h"
#include "FamilyData.generated.h"

class ACaravanVisualizer;
class UCaravanWidget;
class UCaravanBase;
class UCharacterBase;
class UCharacterData;
class UFamilyBase;
class UMaterialInterface;
class UPortraitSettings;
class UTechTree;
class UTraditionData;
class UUtilityAITree;

// The content of one family; listed by the asset manager as ("Family", the asset's own name).
UCLASS(BlueprintType)
class UFamilyData : public UPrimaryDataAsset
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType FamilyAssetType;

    UFamilyData();

    // The class of the family object.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UFamilyBase> GameplayClass;
    // Where the members' portraits come from, and the tags every member's portrait starts with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UPortraitSettings* PortraitSettings = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FIL_TagSelector PortraitTags;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UUtilityAITree> AITree;
    // The plain name, used when the localized one is empty.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FString FamilyName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText LocalizedFamilyName;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UMaterialInterface> Icon;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor FamilyNameColor = FLinearColor(1.f, 0.f, 1.f, 1.f);
    // The tradition an AI family starts unlocking.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTraditionData* StartTradition = nullptr;
    // Member generation: the founding couple's children, the children who marry, and the
    // grandchildren in all.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ChildrenCountMin = 2;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 ChildrenCountMax = 4;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 SpousesCount = 2;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 GrandChildrenCountMin = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 GrandChildrenCountMax = 2;
    // Value of the relations made between generated relatives.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 FamilyRelationValue = 50;
    // Never offered for a population centre without an owner.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool LeaveOutFromSelectionPool = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EFamilyType FamilyType = EFamilyType::Normal;
    // The founders stay alive at the start instead of handing over to their children.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool DontGoToNextGenerationAtStart = false;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCharacterBase> GenerateFamilyMembersClass;
    // Character data every generated member shares; none: each gets data made at run time.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UCharacterData> CharacterTemplate;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCaravanBase> CaravanClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<ACaravanVisualizer> CaravanVisualizerClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCaravanWidget> CaravanWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCaravanWidget> ArmyCaravanWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTechTree> TraditionTree;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTechTree> ObjectiveTree;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
