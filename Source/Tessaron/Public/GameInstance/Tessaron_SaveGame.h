#pragma once

#include "CoreMinimal.h"
#include "SaveData.h"
#include "SaveGame.h"
#include "Locations/ProfessionData.h"
#include "Map/NodeBase.h"
#include "UObject/SoftObjectPath.h"
#include "Tessaron_SaveGame.generated.h"

class AMapManager;
class ATessaron_GameState;
class UStateData;
class AEENM_EventManager;
class AStrategyPlayerController;
class UTessaron_GameInstance;
class UWorld;

// One profession component of a saved map node.
USTRUCT(BlueprintType)
struct FBuildingSave
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<UProfessionData> Component;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData Data;
};

// One map node that has something to save, with its profession components.
USTRUCT(BlueprintType)
struct FLocationSave
{
    GENERATED_BODY()

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TSoftObjectPtr<ANodeBase> Actor;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData Data;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FBuildingSave> Buildings;
};

// One save slot of a campaign. Every field is written by the slot store, in this order; Objects
// keeps its insertion order, so entry n is the object "!SaveObject:n" means.
UCLASS()
class UTessaron_SaveGame : public USaveGame
{
    GENERATED_BODY()

public:
    // The edition of the build that wrote the file (true: demo).
    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsDemo = false;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    bool IsQuickSave = false;

    // The level that was running; the reader opens it.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    FName MapName;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData GameInstanceData;

    // One record per saved runtime object, keyed by its name.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    TMap<FName, FSaveData> Objects;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FLocationSave> Locations;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData MapManager;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData PlayerController;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData GameState;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData Notifications;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData EventManager;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData EventBalancer;

    // The objects re-created from Objects, in its order; empty in every written file.
    UPROPERTY(BlueprintReadOnly)
    TArray<UObject*> RestoredObjects;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData ConflictResolution;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData ConflictResolutionSetup;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData Ranks;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData PawnData;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    TArray<FSaveData> ActionPrompts;

    UPROPERTY(BlueprintReadOnly, SaveGame)
    FSaveData ActionPromptManager;

    // The engine's two generators when the campaign was written (a fresh process starts them at 1
    // and 0); a load hands them back at the end of the game start, so a continued campaign draws
    // on where the saved one stopped instead of again from the launch seed.
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 RandomState = 1;
    UPROPERTY(BlueprintReadOnly, SaveGame)
    int32 RandomStreamSeed = 0;
    void RestoreRandomState() const;

    // Writes the whole campaign into the slot; false, and the old slot kept, when it is not written.
    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static bool SaveGame(UObject* WorldContextObject, const FString& Filename, bool InIsQuickSave);

    // A quick save; the controller's OnAutoSave follows a written slot only.
    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static bool AutoSave(UObject* WorldContextObject, const FString& Filename);

    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static bool DeleteSaveGame(UObject* WorldContextObject, const FString& Filename);

    // Copies the slot's bytes unchanged; the copy is listed with the old slot's time stamp.
    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static bool DuplicateSaveGame(UObject* WorldContextObject, const FString& OldFilename, const FString& NewFilename);

    // Accepts the slot and opens its level; the restore runs once the level is up. A slot refused
    // for what its file shows changes nothing.
    UFUNCTION(BlueprintCallable, meta = (WorldContext = "WorldContextObject"))
    static bool LoadGame(UObject* WorldContextObject, const FString& Filename);
    // The same, with the reason for a refusal (it names the slot and the fault).
    static bool LoadGameWithReason(UObject* WorldContextObject, const FString& Filename, FString& OutError);

    // The writer's last steps, after the records of the world's parts: a record per object of the
    // shared list, the save's own fields, the slot and the list of saves. False, with the error
    // reported and nothing written, when an object cannot be saved.
    bool FinishAndWrite(UTessaron_GameInstance* GameInstance, TArray<UObject*>& SavedObjects, const FString& Filename,
                        FName InMapName, bool InIsQuickSave);
    // Fills Objects from the shared list. Two objects of one name (letter case ignored) or an
    // object the reader would not re-create fail with the message.
    bool SaveObjectRecords(TArray<UObject*>& SavedObjects, FString& OutError);
    // One entry per map node with saved values or profession components, in the manager's order.
    void SaveLocations(AMapManager* InMapManager, TArray<UObject*>& SavedObjects);
    // The record of the active state the data names; empty when none is active.
    static void SaveStateRecord(const ATessaron_GameState* InGameState, const UStateData* Data, FSaveData& Record,
                                TArray<UObject*>& SavedObjects);
    // The name the reader reopens the world's level by.
    static FName GetSavedMapName(const UWorld* World);

    // The restore after a load, in the order the controller's start-up runs it. The reader
    // checked all the file alone shows; what only the opened level shows fails a step with the
    // message, and the caller then ends the load with StopLoad.

    // Re-creates every object of Objects under the game instance, in order, with OnPreRestore
    // on each; then their fields; then OnRestored on each.
    bool RestoreObjects(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller, FString& OutError);
    // The map manager's record, then every saved node and building, found by its own name
    // (letter case ignored) so that a level under another package name still fits; each
    // building's restore hook after its fields, and a new campaign's set-up for every node the
    // save lacks.
    bool RestoreMapManager(AMapManager* InMapManager, FString& OutError);
    bool RestoreLocations(AMapManager* InMapManager, FString& OutError);
    // The level's nodes by their own names in lower case, for the saved entries to find theirs.
    static TMap<FString, ANodeBase*> MapNodesByName(const TArray<ANodeBase*>& Nodes);
    static ANodeBase* FindSavedNode(const FLocationSave& Entry, const TMap<FString, ANodeBase*>& NodesByName);
    // The event manager's and its balancer's records, then the active events' targets again.
    void RestoreEventManager(AEENM_EventManager* InEventManager);
    // OnPostRestored on every restored object, after the managers, states and nodes; then the
    // caravans' visualizers, the nodes' restore hooks and the player's members and buildings,
    // which must name each other.
    bool PostRestoreObjects(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller, FString& OutError);
    static bool CheckPlayerBuildings(AStrategyPlayerController* Controller, FString& OutError);
    // Ends a load that cannot go on: reports the message, drops what was restored and opens the
    // start map. No partial campaign continues.
    static void StopLoad(UObject* WorldContextObject, const FString& Message);

    // Whether the save, as its file alone shows it, can be restored into this build: the edition,
    // a level that reads, every object class, names and references. False with the fault.
    static bool CheckLoadedSave(const UTessaron_SaveGame* Save, FString& OutError);
};
