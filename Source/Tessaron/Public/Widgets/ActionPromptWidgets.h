#pragma once

#include "AutoText.h"
#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "Prompts/PromptTypes.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "ActionPromptWidgets.generated.h"

class AInputController;
class UActionPrompt;
class UActionPromptCategoryWidget;
class UActionPromptManager;
class UActionPromptTargetWidget;
class UActionPromptWidget;
class UPanelWidget;

// The prompt list: one category widget per category, whether or not prompts use it.
UCLASS(Blueprintable)
class UActionPromptListWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<EActionPromptType, FAutoText> CategoryTitles;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UActionPromptCategoryWidget*> Categories;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UActionPromptManager> Manager;

    UFUNCTION(BlueprintCallable)
    void Setup(UActionPromptManager* InManager);
    // Rebuilds every category into InParent from the pool; false, touching nothing, without a
    // category class or a live panel.
    UFUNCTION(BlueprintCallable)
    bool CreateCategories(UPanelWidget* InParent);
    UFUNCTION(BlueprintCallable)
    UActionPromptCategoryWidget* GetCategoryWidget(EActionPromptType InType) const;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}

protected:
    void NativeDestruct() override;
};

// One category: the prompt widgets of the prompts of its type.
UCLASS(Blueprintable)
class UActionPromptCategoryWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<UActionPromptWidget>> ActionPrompts;
    UPROPERTY(BlueprintReadOnly, Transient)
    bool WasVisible = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    EActionPromptType Type = EActionPromptType::Now;
    UPROPERTY(BlueprintReadOnly, Transient)
    FText Title;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UActionPromptManager> Manager;

    UFUNCTION(BlueprintCallable)
    bool CreateActionPromptList(UPanelWidget* InParent);
    UFUNCTION(BlueprintCallable)
    TArray<UActionPromptWidget*> GetActionPromptWidgets() const;
    EActionPromptType GetType() const { return Type; }
    void UpdateVisibility(bool Force);
    void ClearActionPromptWidgets();

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnBecameVisible(bool Visible) {}

protected:
    void NativeDestruct() override;
};

// One prompt: a row per target.
UCLASS(Blueprintable)
class UActionPromptWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSubclassOf<UActionPromptTargetWidget> TargetWidgetClass;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UActionPromptTargetWidget*> Targets;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UActionPrompt> ActionPrompt;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UActionPromptCategoryWidget> Category;

    // Reconciles the rows with the prompt's targets in place: rows of targets that left go,
    // kept rows keep their place, new targets are appended.
    UFUNCTION(BlueprintCallable)
    bool CreateTargetWidgets(UPanelWidget* InParent);
    void ClearTargetWidgets();

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnBecameVisible(bool Visible) {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnClick() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnClickNext() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnClickPrevious() {}

protected:
    void NativeDestruct() override;
};

// One target row of a prompt.
UCLASS(Blueprintable)
class UActionPromptTargetWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UActionPrompt> ActionPrompt;
    UPROPERTY(BlueprintReadOnly, Transient)
    TWeakObjectPtr<UObject> Object;

    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnSetup() {}
    UFUNCTION(BlueprintImplementableEvent)
    virtual void OnUpdate() {}

protected:
    void NativeDestruct() override;
};

namespace ActionPromptWidgets
{
// The input controller of player 0 of the widget's world, when it is one.
AInputController* FindInputController(const UObject* WorldContext);
} // namespace ActionPromptWidgets
