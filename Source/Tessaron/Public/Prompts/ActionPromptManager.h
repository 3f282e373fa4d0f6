#pragma once

#include "ActorComponent.h"
#include "SaveData.h"
#include "CoreMinimal.h"
#include "Prompts/PromptTypes.h"
#include "ActionPromptManager.generated.h"

class ATessaron_GameState;
class UActionPrompt;
class UFamilyBase;

// The strategy controller's component that keeps the action prompts: what the player should
// look at now, suggestions, objectives and messages. Its prompt work comes with the widgets
// subsystem; until then it holds no prompts.
UCLASS(Blueprintable)
class UActionPromptManager : public UActorComponent
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<UActionPrompt*> ActionPrompts;

    // Binds the day and event changes, caches the owners and makes one prompt per prompt asset.
    UFUNCTION(BlueprintCallable)
    virtual void Setup(ATessaron_GameState* GameState, UFamilyBase* PlayerFamily) {}
    // Recomputes counts and widgets (forced when ForceUpdate) and switches ticking on.
    UFUNCTION(BlueprintCallable)
    virtual void Update(bool ForceUpdate) {}
    UFUNCTION(BlueprintPure)
    virtual bool HasActivePromptsForCategory(EActionPromptType InType) const { return false; }
    // Restores each prompt's saved state, matching records to prompts by class.
    virtual void RestoreActionPrompts(const TArray<FSaveData>& Records, const TArray<UObject*>& RestoredObjects) {}
    // Destroys every prompt's widget and empties the list.
    UFUNCTION(BlueprintCallable)
    virtual void ClearActionPrompts() {}
};
