#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TechTree.h"
#include "TechNodeWidget.generated.h"

// Shows one node of a tree; content derives from it and reads the flags in OnUpdate.
UCLASS(Abstract, Blueprintable)
class UTechNodeWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTechTree> TechTree;
    // The context of the node queries.
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObject> Controller;
    UPROPERTY(BlueprintReadOnly)
    bool CanUnlock = false;
    UPROPERTY(BlueprintReadOnly)
    bool HasUnlocked = false;
    UPROPERTY(BlueprintReadOnly)
    bool IsUnlocking = false;
    UPROPERTY(BlueprintReadOnly)
    bool IsDisabled = false;
    // Unlocked, unlockable, or next to the root or an unlocked node.
    UPROPERTY(BlueprintReadOnly)
    bool ParentHasUnlocked = false;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTechBaseNode> Node;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}

    // Without a live controller the widget is its own.
    virtual void Setup(UTechTree* InTree, UTechBaseNode* InNode, UObject* InController);
    virtual void UpdateState();
    // Unlocks with the widget itself as the context, then refreshes its world's node widgets.
    UFUNCTION(BlueprintCallable)
    void Unlock();

    // Every node widget of that world, class defaults left out, updates its state.
    static void RefreshNodeWidgets(const UWorld* World);
};

// Shows one text label of a tree.
UCLASS(Abstract, Blueprintable)
class UTechTextWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTechTree> TechTree;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UObject> Controller;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTechText> Node;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}

    virtual void Setup(UTechTree* InTree, UTechText* InNode, UObject* InController);
};
