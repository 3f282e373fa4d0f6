#pragma once

#include "CoreMinimal.h"
#include "EENM_EventManager.h"
#include "Tessaron_EventManager.generated.h"

class UFamilyBase;
class UResourceData;

// The game's event manager: it reaches the game's characters, families and resources for the
// event plug-in and runs each queued family's event pass. Its content subclass holds the
// configuration. The game-side work comes with the events subsystem; until then the hooks keep
// the plug-in's behaviour and the game's own steps do nothing.
UCLASS(Blueprintable)
class ATessaron_EventManager : public AEENM_EventManager
{
    GENERATED_BODY()

public:
    // The manager chooses event outcomes for the player too.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool ChooseForPlayer = false;

    // The family whose event pass runs; only its characters may be primary targets meanwhile.
    UPROPERTY(Transient)
    TWeakObjectPtr<UFamilyBase> CurrentFamily;

    // A loaded campaign's events come back before the plug-in's start-up runs.
    void Initialize() override;

    // Global-data getter and setter of a resource amount of the current category's family,
    // reached by name from content.
    UFUNCTION(BlueprintCallable)
    virtual void GetResourceValue(FName Name, float& Value);
    UFUNCTION(BlueprintCallable)
    virtual void SetResourceValue(FName Name, float Value) {}

    // One family's event pass of the hourly event runner; true when an event became active.
    UFUNCTION(BlueprintCallable)
    virtual bool RunFamilyEventCheck(UFamilyBase* InFamily) { return false; }
    // Answers the active events of AI families.
    UFUNCTION(BlueprintCallable)
    virtual void ResolveAIChoices() {}
};
