#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "UObject/Object.h"
#include "UObject/PrimaryAssetId.h"
#include "TechTree.generated.h"

class UTechTree;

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

// Any element placed in a tree; its outer is the tree.
UCLASS(BlueprintType, EditInlineNew, DefaultToInstanced)
class UTechBaseNode : public UObject
{
    GENERATED_BODY()

public:
    // Indices into the tree's nodes; out-of-range entries are ignored.
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    TArray<int32> ConnectedNodes;
    UPROPERTY(EditAnywhere, BlueprintReadOnly, SaveGame)
    FVector2D Position = FVector2D(0.f, 0.f);

    // The outer when it is a tree.
    UFUNCTION(BlueprintPure)
    UTechTree* GetTree() const;
    // The live tree nodes at the valid connected indices, in connection order.
    UFUNCTION(BlueprintCallable)
    bool GetConnectedNodes(TArray<UTechBaseNode*>& OutNodes) const;
    UFUNCTION(BlueprintPure)
    bool IsConnectedToSlot(UTechBaseNode* Other) const;
    // The place as a fraction of the tree area; 0.5 on an axis of zero size.
    UFUNCTION(BlueprintCallable)
    FVector2D GetPositionFraction() const;
    UFUNCTION(BlueprintCallable)
    FVector2D GetPositionScaledToWidget() const;
};

// A node that can be unlocked. Node kinds answer the questions through the Internal hooks; the
// plain node never unlocks. The context is handed to the node kind untouched.
UCLASS(BlueprintType)
class UTechNode : public UTechBaseNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FTechCategorySelector Category;

    virtual bool CanUnlockInternal(UObject* WorldContextObject, bool Debug) { return true; }
    virtual bool UnlockInternal(UObject* WorldContextObject) { return false; }
    virtual bool HasUnlockedInternal(UObject* WorldContextObject) const { return false; }
    virtual bool IsUnlockingInternal(UObject* WorldContextObject) const { return false; }
    virtual bool ShouldBeVisibleInternal(UObject* WorldContextObject) const { return true; }

    UFUNCTION(BlueprintPure)
    bool HasUnlocked(UObject* WorldContextObject) const { return HasUnlockedInternal(WorldContextObject); }
    UFUNCTION(BlueprintPure)
    bool IsUnlocking(UObject* WorldContextObject) const { return IsUnlockingInternal(WorldContextObject); }
    UFUNCTION(BlueprintPure)
    bool ShouldBeVisible(UObject* WorldContextObject) const { return ShouldBeVisibleInternal(WorldContextObject); }
    // A node of the tree whose category is listed against this node's has been unlocked.
    UFUNCTION(BlueprintPure)
    bool IsDisabled(UObject* WorldContextObject) const;
    // A connected node is the tree's root or an unlocked tech node.
    bool HasParentUnlocked(UObject* WorldContextObject) const;
    // Shown, in a tree, not disabled, connected, then the node kind's own answer.
    UFUNCTION(BlueprintPure)
    bool CanUnlock(UObject* WorldContextObject, bool Debug);
    // On success every node widget of the context's world refreshes.
    UFUNCTION(BlueprintCallable)
    bool Unlock(UObject* WorldContextObject);
};

// A text label placed in a tree.
UCLASS(BlueprintType)
class UTechText : public UTechBaseNode
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;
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
    // Opaque white, empty text and an empty list for a category the tree lacks.
    UFUNCTION(BlueprintPure)
    FLinearColor GetTechCategoryColor(FTechCategorySelector Selector) const;
    UFUNCTION(BlueprintPure)
    FText GetTechCategoryTitle(FTechCategorySelector Selector) const;
    // The categories whose unlocked nodes disable the selector's category.
    UFUNCTION(BlueprintPure)
    TArray<FTechCategorySelector> GetTechCategoryDisabledCategory(FTechCategorySelector Selector) const;
    // Tech nodes not yet unlocked that may be unlocked now, in node order.
    UFUNCTION(BlueprintCallable)
    bool GetNodesCanUnlock(UObject* WorldContextObject, TArray<UTechNode*>& OutNodes, bool Debug);
    // Unlocked tech nodes and those no unlocked node of an opposed category shuts out.
    UFUNCTION(BlueprintCallable)
    bool GetActiveNodes(UObject* WorldContextObject, TArray<UTechNode*>& OutNodes);

    FPrimaryAssetId GetPrimaryAssetId() const override;
};
