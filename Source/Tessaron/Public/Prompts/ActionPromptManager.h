#pragma once

#include "ActorComponent.h"
#include "CoreMinimal.h"
#include "Prompts/PromptTypes.h"
#include "SaveData.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/SubclassOf.h"
#include "UObject/WeakObjectPtr.h"
#include "ActionPromptManager.generated.h"

class AFiefdom;
class ATessaron_EventManager;
class ATessaron_GameState;
class UActionPrompt;
class UActionPromptCategoryWidget;
class UActionPromptListWidget;
class UActionPromptWidget;
class UCharacterBase;
class UDelegationBase;
class UFamilyBase;
class UIncidentBase;
class UMaterialInterface;
class UProfessionData;
class UResourceData;
class UTessaron_GameInstance;

// The strategy controller's component that keeps the action prompts: one prompt per prompt
// asset, evaluated against candidates gathered from the player family once per pass. Every
// trigger evaluates the Now prompts at once (they hold the clock) and switches the tick on; the
// next tick evaluates all others once, however many triggers came, and switches it off.
UCLASS(Blueprintable)
class UActionPromptManager : public UActorComponent
{
    GENERATED_BODY()

public:
    UActionPromptManager();

    UPROPERTY(EditAnywhere)
    TSoftClassPtr<UActionPromptWidget> PromptWidget;
    // A prompt widget class of its own for a category.
    UPROPERTY(EditAnywhere)
    TMap<EActionPromptType, TSoftClassPtr<UActionPromptWidget>> OverrideClasses;
    UPROPERTY(EditAnywhere)
    TMap<EActionPromptType, TSoftObjectPtr<UMaterialInterface>> CategoryIcons;
    UPROPERTY(EditAnywhere)
    TSoftClassPtr<UActionPromptCategoryWidget> CategoryWidget;
    UPROPERTY(BlueprintReadOnly)
    bool ShouldForceUpdate = false;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UFamilyBase> PlayerFamily;

    // Candidates of the pass that runs; empty between passes (their storage is kept).
    UPROPERTY(BlueprintReadOnly, Transient)
    AFiefdom* Fiefdom = nullptr;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UCharacterBase*> Members;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UFamilyBase*> Families;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UResourceData*> Resources;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UIncidentBase*> Incidents;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UProfessionData*> Professions;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UDelegationBase*> Delegations;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UObject*> Objectives;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UFamilyBase*> Allies;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UFamilyBase*> Alliances;

    // One prompt per prompt asset, in asset order.
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UActionPrompt*> ActionPrompts;
    UPROPERTY(BlueprintReadOnly)
    int32 ActiveActionPromptsCount = 0;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_EventManager> EventManager;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(BlueprintReadOnly)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // Every category but Now is hidden.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsCollapsed = false;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<UActionPromptCategoryWidget>> CategoryWidgets;
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<UActionPromptListWidget>> ListWidgets;

    // --- Set-up and passes -----------------------------------------------------------------

    // Makes the prompts, binds the day and event hooks and runs the immediate pass.
    UFUNCTION(BlueprintCallable)
    virtual void Setup(ATessaron_GameState* InGameState, UFamilyBase* InPlayerFamily);
    // Marks the deferred pass forced when ForceUpdate, runs the immediate pass, switches the tick on.
    UFUNCTION(BlueprintCallable)
    virtual void Update(bool ForceUpdate);
    // One pass: the Now prompts (NowPass) or all others.
    void EvaluatePrompts(bool NowPass, bool ForceUpdate);
    static UActionPrompt* CreateActionPrompt(TSubclassOf<UActionPrompt> PromptClass, UActionPromptManager* InManager, UFamilyBase* InPlayerFamily);
    // Destroys every prompt's widget and empties the list.
    UFUNCTION(BlueprintCallable)
    virtual void ClearActionPrompts();

    void TickComponent(float DeltaTime, ELevelTick TickType, FActorComponentTickFunction* ThisTickFunction) override;

    UFUNCTION()
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour);
    UFUNCTION()
    void OnEvent();

    // --- Saving ----------------------------------------------------------------------------

    // One record per live prompt, in prompt order.
    virtual void SaveActionPrompts(TArray<FSaveData>& Records, TArray<UObject*>& SavedObjects);
    // Each prompt takes the last record of exactly its class; a prompt without one keeps its
    // defaults.
    virtual void RestoreActionPrompts(const TArray<FSaveData>& Records, const TArray<UObject*>& RestoredObjects);

    // --- Player actions --------------------------------------------------------------------

    // Clicks the first prompt of exactly InClass (active, when InRequireActive) on InTarget,
    // which must be one of its targets (or absent, for a prompt without targets).
    UFUNCTION(BlueprintCallable)
    bool ClickOnActionPrompt(TSubclassOf<UActionPrompt> InClass, AActor* InTarget, bool InRequireActive);
    UFUNCTION(BlueprintCallable)
    void DismissAll(bool IgnoreNowAndObjectives);
    UFUNCTION(BlueprintCallable)
    void DismissAllInCategory(EActionPromptType InType);
    UFUNCTION(BlueprintCallable)
    void RefreshAll(bool IgnoreNowAndObjectives);
    UFUNCTION(BlueprintCallable)
    void RefreshAllInCategory(EActionPromptType InType);
    UFUNCTION(BlueprintCallable)
    void SetCollapsed(bool InCollapsed);

    // --- Counts ----------------------------------------------------------------------------

    UFUNCTION(BlueprintPure)
    int32 GetNewCountInCategory(EActionPromptType InType) const;
    UFUNCTION(BlueprintPure)
    int32 GetUnseenCountInCategory(EActionPromptType InType) const;
    UFUNCTION(BlueprintPure)
    int32 GetTotalNewCount(bool IgnoreNowAndObjectives) const;
    UFUNCTION(BlueprintPure)
    int32 GetTotalUnseenCount(bool IgnoreNowAndObjectives) const;
    // A prompt of the category is shown: active and urgent or with something new.
    UFUNCTION(BlueprintPure)
    virtual bool HasActivePromptsForCategory(EActionPromptType InType) const;

    // --- Widgets ---------------------------------------------------------------------------

    void UpdateCategoryWidgets(bool Force);
    bool ShouldShowCategory(EActionPromptType Type) const;
    TSubclassOf<UActionPromptWidget> GetPromptWidgetClass(EActionPromptType Type) const;

    // The immediate pass of a trigger, with the tick switched on for the deferred one.
    void RunImmediatePass();

    // --- Headless player -------------------------------------------------------------------

    // A run without a player answers every active Now prompt after each immediate pass, through
    // the IHeadlessPromptAnswer of its class, and runs the pass again.
    void SetAnswersNowPrompts(bool InAnswer) { AnswersNowPrompts = InAnswer; }
    // One frame of such a run: false, naming the prompts, once Now prompts have held the clock
    // for MaxHeadlessHeldFrames frames in a row.
    bool CheckHeadlessClock(FString& OutMessage);
    void NoteActivation(EActionPromptType InType);
    void GetRunSummary(TArray<FString>& OutLines) const;
    static constexpr int32 MaxHeadlessHeldFrames = 1000;

protected:
    // Fills the candidate lists from the player family and its fiefdom.
    virtual void GatherCandidates(UFamilyBase* Family);
    void ClearCandidates();

private:
    void AnswerNowPrompts();
    FString DescribeHeldPrompts() const;

    bool AnswersNowPrompts = false;
    int32 Activations[static_cast<int32>(EActionPromptType::Messages) + 1] = {};
    int32 NowPromptsAnswered = 0;
    // One frame of a headless run is one in-game hour of its clock.
    int32 HeldHours = 0;
    int32 HeldFramesInARow = 0;
    TArray<FString> ReportedPromptClasses;
};
