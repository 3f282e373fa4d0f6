#pragma once

#include "AutoText.h"
// Complete types for the reflected const-pointer parameters: a sanitizer build cannot link their
// type information against an incomplete class.
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "CoreMinimal.h"
#include "GameInstance/RestoredObject.h"
#include "Prompts/PromptTypes.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "ActionPrompt.generated.h"

class UActionPromptManager;
class UActionPromptWidget;
class UActionPromptCategoryWidget;
class UCharacterBase;
class UDelegationBase;
class UDelegationData;
class UFamilyBase;
class UIncidentBase;
class UMaterialInterface;
class UPanelWidget;
class UProfessionData;
class UResourceData;
class UTessaron_GameInstance;

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FActionPromptTargetEvent, UObject*, Object);

// One kind of prompt, made by the action-prompt manager from its data asset. Content decides
// which candidates are its targets (the IsActive... events, asked only for the kinds its
// Implements_ flags name) and whether it shows at all (ShouldBeActive); the native code keeps
// the targets, which of them are new and unseen, and the prompt's widget.
UCLASS(Blueprintable)
class UActionPrompt : public URestoredObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    FAutoText Title;
    // Actions, Progress and Info become Messages when the prompt is made.
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EActionPromptType Type = EActionPromptType::Now;
    // For the layouts only.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool AllowTargets = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool CanBeClicked = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    bool CanClickTargets = false;
    UPROPERTY(EditDefaultsOnly, BlueprintReadWrite, SaveGame)
    bool StartCollapsed = true;

    // The kinds of candidates the class asks about; read only by the native code.
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveCharacter = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveFamily = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveResource = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveIncident = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveProfession = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveDelegation = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveDelegationType = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveObjective = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveAlly = false;
    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    bool Implements_IsActiveAlliance = false;

    UPROPERTY(BlueprintReadOnly)
    bool IsActive = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    UActionPromptWidget* Widget = nullptr;
    // The targets of the last evaluation, in evaluation order; an object may be listed twice.
    UPROPERTY(BlueprintReadOnly)
    TArray<TWeakObjectPtr<UObject>> ActiveObjects;
    // Targets not yet acknowledged.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UObject>> SavedNewObjects;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsNew = false;
    // Targets not yet looked at.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<TWeakObjectPtr<UObject>> UnseenObjects;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsUnseen = false;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UActionPromptManager> Manager;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> PlayerFamily;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // The icon of the category the class declares.
    UPROPERTY(BlueprintReadOnly)
    UMaterialInterface* Icon = nullptr;

    UPROPERTY(BlueprintAssignable)
    FActionPromptTargetEvent OnTargetSeen;

    // --- Content events --------------------------------------------------------------------

    UFUNCTION(BlueprintNativeEvent)
    void OnActivate();
    UFUNCTION(BlueprintNativeEvent)
    void OnDeactivate();
    // Drops saved entries that no longer mean anything after a load.
    UFUNCTION(BlueprintNativeEvent)
    void OnRestore();
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    void OnTargetHover(UObject* InTarget, bool InHover);

    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveCharacter(UCharacterBase* InCharacter) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveFamily(UFamilyBase* InFamily) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveResource(UResourceData* InResource) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveIncident(UIncidentBase* InIncident) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveProfession(UProfessionData* InProfession) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveDelegation(UDelegationBase* InDelegation) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveDelegationType(UFamilyBase* InFamily, UDelegationData* InDelegation) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveObjective(UObject* InCondition, UObject* InObjective) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveAlly(UFamilyBase* InAlly) const;
    UFUNCTION(BlueprintNativeEvent)
    bool IsActiveAlliance(UFamilyBase* InFamily) const;
    // By default: active while there is a target.
    UFUNCTION(BlueprintNativeEvent)
    bool ShouldBeActive() const;

    UFUNCTION(BlueprintNativeEvent)
    void OnUpdate();
    UFUNCTION(BlueprintNativeEvent)
    void OnClick(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintNativeEvent)
    void OnClickPrevious(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintNativeEvent)
    void OnClickNext(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintNativeEvent)
    void OnClickCrest(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintNativeEvent, BlueprintCallable)
    FText OverrideTargetTitle(UObject* InTarget);
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    bool GetShowNavigationArrows(UObject* InTarget) const;
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    bool GetFamilyCrest(UObject* InTarget, UMaterialInterface*& Crest) const;
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    FText GetTitle() const;
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    FName GetTooltipID(UObject* InTarget) const;
    UFUNCTION(BlueprintNativeEvent, BlueprintPure)
    int32 GetTargetCount(UObject* InTarget) const;

    // --- Evaluation ------------------------------------------------------------------------

    // Asks content about the manager's candidates of this pass and updates the targets, the new
    // and unseen state and the widget. True when the targets or the active state changed, or a
    // forced call announced the state again.
    bool Evaluate(bool ForceUpdate);
    // Shown: active, and urgent (Now, Objectives) or with something new.
    bool ShouldShow() const;

    // --- Acknowledgement and clicks ----------------------------------------------------------

    UFUNCTION(BlueprintCallable)
    void Click(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintCallable)
    void ClickCrest(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintCallable)
    void ClickNext(UObject* InTarget, int32 InIndex);
    UFUNCTION(BlueprintCallable)
    void ClickPrevious(UObject* InTarget, int32 InIndex);
    // Nothing is new any more; what is unseen stays so.
    UFUNCTION(BlueprintCallable)
    void DismissAll(bool UpdateCategory);
    UFUNCTION(BlueprintCallable)
    void DismissTarget(UObject* InObject, bool UpdateCategory);
    // Every current target is new again.
    UFUNCTION(BlueprintCallable)
    void RefreshAll(bool UpdateCategory);
    UFUNCTION(BlueprintCallable)
    void SeeTarget(UObject* InObject, bool UpdateCategory);

    UFUNCTION(BlueprintPure)
    int32 GetNewTargetCount() const;
    UFUNCTION(BlueprintPure)
    int32 GetUnseenTargetCount() const;
    UFUNCTION(BlueprintPure)
    bool IsTargetUnseen(UObject* InObject) const;
    UFUNCTION(BlueprintPure)
    bool ShowDismissButton() const { return Type != EActionPromptType::Now && Type != EActionPromptType::Objectives; }
    UFUNCTION(BlueprintCallable)
    bool CheckAutoClick() { return false; }

    // --- Widget ----------------------------------------------------------------------------

    // Made from the category's pool into InParent; none when the prompt already has one.
    UActionPromptWidget* CreateWidget(UPanelWidget* InParent, UActionPromptCategoryWidget* InCategory, TSubclassOf<UActionPromptWidget> WidgetClass);
    void DestroyWidget();
    void UpdateWidgetVisibility(bool Show, bool Force);
    void UpdateWidget();

private:
    void AddForcedDelegationTargets(TArray<UObject*>& OutTargets);
    // The end of every acknowledgement: the widget with the shown rule, then the categories.
    void AfterAcknowledge(bool UpdateCategory);
    void RunImmediatePass();
};
