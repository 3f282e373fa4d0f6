#pragma once

#include "CoreMinimal.h"
#include "EENM_EventManager.h"
#include "Tessaron_EventManager.generated.h"

class AActor;
class AStrategyPlayerController;
class ATessaron_GameState;
class UBaseWidget;
class UEENM_Event;
class UEventWidget;
class UFamilyBase;
class UResourceData;
class UTessaron_GameInstance;

// The game's event manager: it queues and tries the system events, gives each family its event
// check, answers events for AI families, finds the game's targets for the plug-in, adds the mod
// collections and reads and writes resource stocks for event formulas. Its content subclass
// holds the configuration.
UCLASS(Blueprintable)
class ATessaron_EventManager : public AEENM_EventManager
{
    GENERATED_BODY()

public:
    ATessaron_EventManager();

    UPROPERTY(Transient)
    TWeakObjectPtr<AStrategyPlayerController> StrategyPlayerController;
    UPROPERTY(Transient)
    TWeakObjectPtr<ATessaron_GameState> GameState;
    UPROPERTY(Transient)
    TWeakObjectPtr<UTessaron_GameInstance> GameInstance;
    // The family whose family event check is selecting; only its characters may be primary
    // targets meanwhile.
    UPROPERTY(Transient)
    TWeakObjectPtr<UFamilyBase> CurrentlySelectingFamily;
    // Family event checks between two general family events, at least and at most.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MinInterval = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxInterval = 0;
    UPROPERTY(SaveGame)
    int32 TimedIntrigueIDCounter = 0;
    // Shown to content; the game itself never reads it.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool ChooseForPlayer = false;
    // Set while a system-event pass runs: the removal of an event answered inside the pass
    // calls the check again, which must return at once.
    UPROPERTY(Transient)
    bool bCheckingSystemEvents = false;
    UPROPERTY(Transient)
    UEventWidget* EventWidget = nullptr;
    UPROPERTY(Transient)
    UBaseWidget* EventLocatorWidget = nullptr;
    // Every loaded resource under its object name.
    UPROPERTY(Transient)
    TMap<FName, UResourceData*> NameToResourceMap;
    UPROPERTY(Transient, BlueprintReadWrite)
    TWeakObjectPtr<UObject> ForcedPlayerLifeEventTarget;

    // --- Hooks of the plug-in ------------------------------------------------------------

    void Initialize() override;
    // Every registered character whose travel is not paused; false for a type filter without
    // "Character".
    bool GatherTargets(const TArray<FName>& TypeFilter, TArray<UObject*>& OutTargets) override;
    bool CanBePrimaryTarget(UObject* Object) override;
    // A character of the player's family.
    bool IsPlayerTarget(UObject* Object) override;
    // The event collections of every registered mod package, in package order.
    bool GetAllLoadedModCollections(TArray<UEENM_EventCollection*>& ModEventCollections) override;
    void Tick(float DeltaSeconds) override;
    void EndPlay(const EEndPlayReason::Type EndPlayReason) override;
    void Destroyed() override;

    // --- Event locator ---------------------------------------------------------------------

    // Puts the window of the player's events on the controller's screen, unless the run answers
    // them itself; a window made before is kept.
    void CreatePlayerEventWidget(AStrategyPlayerController* Controller);
    // The next tick refreshes the event widget and rebuilds the locator widget.
    UFUNCTION(BlueprintCallable)
    void UpdateWidget();
    UFUNCTION(BlueprintCallable)
    AActor* GetCurrentEventLocatorActor() const;
    // The actor that marks where the first active event takes place; none without one.
    AActor* FindEventLocatorActor();
    UFUNCTION(BlueprintCallable)
    bool CheckChooseForPlayer() const { return false; }

    // --- System events and family event checks ----------------------------------------------

    // The whole system-event check: the wars' alliances, then the AI families' entries, then
    // the player's.
    UFUNCTION()
    void CheckSystemEvents();
    // One pass over the queue, newest first, for the entries of one side.
    void RunSystemEventPass(bool bPlayerFamily);
    // One family event check: due child events, then at the family's interval an event from
    // its own collections or all loaded ones.
    void CheckFamilyEvents(UFamilyBase* Family, bool bIsPlayer);

    // --- AI choices ------------------------------------------------------------------------

    // Answers every event active now for the family; false when none is active.
    UFUNCTION(BlueprintCallable)
    bool ResolveAIChoices(UFamilyBase* Family, bool bKeepEvents);
    // Answers one active event by the weighted AI choice; false when it is not active.
    UFUNCTION(BlueprintCallable)
    bool MakeAIChoice(UEENM_Event* InEvent, UFamilyBase* Family, bool bKeepEvent);

    // An event selected for the player's family waits for the player, unless the run is headless:
    // then the player's family is answered here like an AI family. True when it was answered.
    bool AnswerForHeadlessPlayer(UFamilyBase* Family);
    // The headless run of in-game days answers the player's events; nothing else sets it.
    static void SetAnswerPlayerEvents(bool bAnswer);
    static bool GetAnswerPlayerEvents();

    // --- Global data -------------------------------------------------------------------------

    // A resource stock of the selecting family's fiefdom (else the player's) in whole units.
    UFUNCTION(BlueprintCallable)
    void GetResourceValue(FName Name, float& Value) const;
    UFUNCTION(BlueprintCallable)
    void SetResourceValue(FName Name, float Value);

    // Bound to the game state's day change; nothing is done on it yet.
    UFUNCTION()
    void OnDayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}

private:
    // The family's own collections, then all loaded ones; true when an event was selected.
    bool SelectFamilyEvent(UFamilyBase* Family);
    void CleanUpBindingsAndWidgets();
};
