#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "TechTree.generated.h"

class UTechBaseNode;

// Names one category of a tree; None is no category.
USTRUCT(BlueprintType)
struct FTechCategorySelector
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName CategoryName;
};

// One category of a tree. Once a node of a category listed in DeactivatedCategories is unlocked,
// this category's nodes are disabled.
USTRUCT(BlueprintType)
struct FTechCategory
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FName CategoryName;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FText CategoryTitle;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FLinearColor CategoryColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<FTechCategorySelector> DeactivatedCategories;
};

// A tree of unlockable nodes, one asset; listed as ("TechTree", the asset's own name). Unlock
// state lives with the node kinds' owners, never in the tree.
UCLASS(BlueprintType)
class UTechTree : public UObject
{
    GENERATED_BODY()

public:
    static const FPrimaryAssetType TechTreeAssetType;

    // Every element of the tree; the nodes' connections index into it.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<UTechBaseNode*> Nodes;
    // The node last chosen for unlocking.
    UPROPERTY(BlueprintReadWrite, SaveGame)
    UTechBaseNode* SelectedNode = nullptr;
    // A node connected to the root needs no other unlocked neighbour.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UTechBaseNode* TreeRoot = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Origin = FVector2D(0.f, 0.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D Size = FVector2D(0.f, 0.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FVector2D NodeSize = FVector2D(96.f, 96.f);
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FTechCategory> Categories;

    UFUNCTION(BlueprintPure)
    UTechBaseNode* GetSelectedNode() const { return SelectedNode; }
    // The first category of that name; null when there is none.
    const FTechCategory* FindCategory(FName CategoryName) const;
    // The categories that disable the selector's category; empty when it is unknown.
    UFUNCTION(BlueprintPure)
    TArray<FTechCategorySelector> GetTechCategoryDisabledCategory(FTechCategorySelector Selector) const;

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
