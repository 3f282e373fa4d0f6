#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "TechTree.h"
#include "UObject/Object.h"
#include "TechBaseNode.generated.h"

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
};

// A node that can be unlocked. Node kinds answer the questions through the Internal hooks; the
// plain node never unlocks.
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
