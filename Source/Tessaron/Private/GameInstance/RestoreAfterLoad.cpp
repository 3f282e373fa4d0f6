/*
 * Rebuilds a campaign from a save inside a loaded level. RestoreObjects must run first, because
 * the RestoredObjects list it fills is handed to every later LoadData call for the map, the
 * locations and the events. PostRestoreObjects runs the closing hooks and checks that the player's
 * characters and buildings agree. Steps that can fail set OutError and return false, and StopLoad
 * then discards the created objects and opens the default map.
 */
#include "GameInstance/Tessaron_SaveGame.h"

#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"
#include "Engine.h"
#include "GameInstance/RestoredObject.h"
#include "GameInstance/SavedObjectClasses.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Locations/ProfessionData.h"
#include "SaveUtils.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronLog.h"
#include "UObject/ObjectIdNames.h"

namespace
{
const char* const GameMapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

// The part before the last "_ID" of a saved name, when something stands before it.
// The text after the last "." of a path: an actor's or component's own name, whatever package
// the level was loaded under.
FString ShortName(const FString& Path)
{
    // "Map.Map:PersistentLevel.Node_3" gives "Node_3"; a text without a dot is returned whole.
    const int32 Dot = Path.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromEnd);
    return Dot == INDEX_NONE ? Path : Path.Mid(Dot + 1);
}

bool GetIdNamePrefix(const FString& SavedName, FString& OutPrefix)
{
    // "Family_ID12" gives "Family", and "Lord_ID1_ID2" gives "Lord_ID1". At position 0 nothing
    // stands before the mark, so "_ID12" is refused.
    const int32 At = SavedName.Find("_ID", ESearchCase::IgnoreCase, ESearchDir::FromEnd);
    if (At <= 0)
    {
        return false;
    }
    OutPrefix = SavedName.Left(At);
    return true;
}
} // namespace

// Works in three passes: create every object, load the data, then call OnRestored. Saved objects
// can refer to each other in any order, so all must exist before the first data is read, and the
// hooks then find every object loaded.
bool UTessaron_SaveGame::RestoreObjects(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller,
                                        FString& OutError)
{
    // The second pass pairs this list with Objects by position, so leftovers from an earlier load
    // would shift every pair.
    RestoredObjects.Empty();
    if (!IsValid(GameInstance) || !IsValid(Controller))
    {
        OutError = "No controller!";
        return false;
    }
    RestoredObjects.Reserve(Objects.Num());
    for (const auto& [Name, Record] : Objects)
    {
        FString Reason;
        UClass* Class = FSavedObjectClasses::ResolveRecordClass(Record, Reason);
        if (!Class)
        {
            OutError = FString::Printf("Could not load class %s on RestoreObjects!", *QuoteForMessage(Record.Class.ToString()));
            // Objects made so far stay in both lists; StopLoad takes them out again.
            return false;
        }
        UObject* Object = NewObject<UObject>(GameInstance, Class);
        // The controller's list keeps the new objects alive until their owners hold them.
        Controller->CurrentlyCreatedObjects.Add(Object);
        FString Prefix;
        // A saved name without an id part leaves the object with the name NewObject gave it.
        if (GetIdNamePrefix(Name.ToString(), Prefix))
        {
            RenameToUniqueIdName(Object, Prefix);
        }
        RestoredObjects.Add(Object);
        if (auto* Restored = Cast<URestoredObject>(Object))
        {
            // No saved data has been read yet, and the objects of later records do not exist yet.
            Restored->OnPreRestore(GameInstance, Controller);
        }
    }
    int32 Index = 0;
    for (const auto& [Name, Record] : Objects)
    {
        // Objects is walked in the same order as in the first pass, so it must not change in
        // between. A skipped or extra entry in RestoredObjects would give the following objects
        // each other's data.
        USaveUtils::LoadData(RestoredObjects[Index++], Record, RestoredObjects, false);
    }
    for (UObject* Object : RestoredObjects)
    {
        if (auto* Restored = Cast<URestoredObject>(Object))
        {
            Restored->OnRestored(GameInstance, Controller);
        }
    }
    return true;
}

// The keys are short names in lower case, so a lookup has to shorten and lower its name in the
// same way.
TMap<FString, ANodeBase*> UTessaron_SaveGame::MapNodesByName(const TArray<ANodeBase*>& Nodes)
{
    TMap<FString, ANodeBase*> NodesByName;
    NodesByName.Reserve(Nodes.Num());
    for (ANodeBase* Node : Nodes)
    {
        // The first of two nodes whose names differ only in letter case keeps the name.
        if (IsValid(Node))
        {
            ANodeBase*& Slot = NodesByName.FindOrAdd(ShortName(Node->GetPathName()).ToLowerAscii());
            if (!Slot)
            {
                Slot = Node;
            }
        }
    }
    return NodesByName;
}

// Searches the given nodes by short name first, so a save made under another package path still
// finds its node. Only then is the saved reference itself loaded, which can give null or a node of
// another world; RestoreLocations checks for both.
ANodeBase* UTessaron_SaveGame::FindSavedNode(const FLocationSave& Entry, const TMap<FString, ANodeBase*>& NodesByName)
{
    const FString Path = Entry.Actor.ToString();
    if (Path.Contains(".", ESearchCase::CaseSensitive))
    {
        if (ANodeBase* const* Found = NodesByName.Find(ShortName(Path).ToLowerAscii()))
        {
            return *Found;
        }
    }
    return Entry.Actor.LoadSynchronous();
}

// Needs RestoredObjects to be filled already. The manager's own data is loaded before its
// locations.
bool UTessaron_SaveGame::RestoreMapManager(AMapManager* InMapManager, FString& OutError)
{
    if (!IsValid(InMapManager))
    {
        OutError = "No map manager!";
        return false;
    }
    USaveUtils::LoadData(InMapManager, MapManager, RestoredObjects, false);
    return RestoreLocations(InMapManager, OutError);
}

// Stops at the first location or building that cannot be matched. What came before it stays
// loaded, so after a false the level is only partly restored and should not be played on.
bool UTessaron_SaveGame::RestoreLocations(AMapManager* InMapManager, FString& OutError)
{
    TArray<ANodeBase*> Nodes;
    InMapManager->GetNodesCallable(Nodes);
    const TMap<FString, ANodeBase*> NodesByName = MapNodesByName(Nodes);
    TSet<const ANodeBase*> Restored;
    for (const FLocationSave& Entry : Locations)
    {
        ANodeBase* Node = FindSavedNode(Entry, NodesByName);
        // The world check turns away a node that the saved reference found in some other loaded
        // level.
        if (!IsValid(Node) || Node->GetWorld() != InMapManager->GetWorld())
        {
            OutError = FString::Printf("Failed to restore location \"%s\".", *QuoteForMessage(Entry.Actor.ToString()));
            return false;
        }
        // Without this mark the last loop would also initialize the node as new, on top of its
        // saved data.
        Restored.Add(Node);
        USaveUtils::LoadData(Node, Entry.Data, RestoredObjects, false);
        TArray<UProfessionData*> Professions;
        Node->GetComponents(Professions);
        for (const FBuildingSave& Building : Entry.Buildings)
        {
            const FString Path = Building.Component.ToString();
            const FString Name = ShortName(Path);
            UProfessionData* Found = nullptr;
            for (UProfessionData* Profession : Professions)
            {
                // Ignores letter case, as the node lookup does, and takes the first component that
                // fits.
                if (ShortName(Profession->GetPathName()).Equals(Name, ESearchCase::IgnoreCase))
                {
                    Found = Profession;
                    break;
                }
            }
            if (!Found)
            {
                Found = Building.Component.LoadSynchronous();
            }
            // A component of another node or level is no building of this one.
            if (!IsValid(Found) || Found->GetOwner() != Node)
            {
                OutError = FString::Printf("Failed to restore building \"%s\".", *QuoteForMessage(Path));
                return false;
            }
            USaveUtils::LoadData(Found, Building.Data, RestoredObjects, false);
            // Runs while the buildings and nodes further down the list are still unloaded, so the
            // hook cannot rely on them.
            Found->OnRestored();
        }
    }
    // A node the save does not know (added to the level since) starts as in a new campaign.
    for (ANodeBase* Node : Nodes)
    {
        if (IsValid(Node) && !Restored.Contains(Node))
        {
            Node->InitializeNewGame();
        }
    }
    return true;
}

void UTessaron_SaveGame::RestoreEventManager(AEENM_EventManager* InEventManager)
{
    if (!IsValid(InEventManager))
    {
        return;
    }
    USaveUtils::LoadData(InEventManager, EventManager, RestoredObjects, false);
    USaveUtils::LoadData(InEventManager->Balancer, EventBalancer, RestoredObjects, false);
    // Comes after both loads, so it works on the restored state of the manager and its balancer.
    InEventManager->FixupActiveEventTargets();
}

// The order is saved objects, caravan visuals, map nodes and then the check of the player's
// buildings, so the check sees what the hooks have changed.
bool UTessaron_SaveGame::PostRestoreObjects(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller,
                                            FString& OutError)
{
    for (UObject* Object : RestoredObjects)
    {
        if (auto* Restored = Cast<URestoredObject>(Object))
        {
            Restored->OnPostRestored(GameInstance, Controller);
        }
    }
    if (IsValid(GameInstance))
    {
        // A hook may drop a caravan: walk a copy.
        for (UCaravanBase* Caravan : TArray<UCaravanBase*>(GameInstance->Caravans))
        {
            if (IsValid(Caravan))
            {
                Caravan->UpdateVisualizer();
            }
        }
    }
    if (!IsValid(Controller))
    {
        // The nodes and the player are reached through the controller, so without one the work
        // ends here as a success.
        return true;
    }
    if (AMapManager* Map = Controller->MapManager.Get())
    {
        TArray<ANodeBase*> Nodes;
        Map->GetNodesCallable(Nodes);
        for (ANodeBase* Node : Nodes)
        {
            if (IsValid(Node))
            {
                Node->OnRestored();
            }
        }
    }
    return CheckPlayerBuildings(Controller, OutError);
}

bool UTessaron_SaveGame::CheckPlayerBuildings(AStrategyPlayerController* Controller, FString& OutError)
{
    // Member and building must name each other both ways; a save where they disagree is damaged.
    TArray<UCharacterBase*> Members;
    if (UFamilyBase* Family = Controller->GetPlayerFamilyBase(); IsValid(Family))
    {
        Family->GetFamilyMembers(Members);
    }
    for (UCharacterBase* Member : Members)
    {
        // Dead members and those without a building are passed over, so a dead member's old
        // assignment is no error.
        const UProfessionData* Building = IsValid(Member) && !Member->Dead ? Member->GetAssignedBuilding() : nullptr;
        if (IsValid(Building) && Building->Character.Get() != Member)
        {
            OutError = FString::Printf("Mismatching character in save file! Profession doesn't have \"%s\" as character!",
                                       *QuoteForMessage(Member->GetName()));
            return false;
        }
    }
    AFiefdom* Fiefdom = Controller->GetPlayerFiefdom();
    if (!IsValid(Fiefdom))
    {
        return true;
    }
    TArray<UProfessionData*> Professions;
    Fiefdom->GetComponents(Professions);
    // The reverse direction. If a member names the mill but the mill names someone else, the first
    // loop fails; if the mill names a character who is assigned elsewhere, this one does. A
    // building without an overseer passes.
    for (UProfessionData* Profession : Professions)
    {
        const UCharacterBase* Overseer = Profession->Character.Get();
        if (IsValid(Overseer) && Overseer->GetAssignedBuilding() != Profession)
        {
            OutError = FString::Printf("Mismatching character in save file! Character doesn't have \"%s\" as profession!",
                                       *QuoteForMessage(Profession->GetName()));
            return false;
        }
    }
    return true;
}

// Ends a failed load and returns to the start map. Without a game instance only the log line is
// written.
void UTessaron_SaveGame::StopLoad(UObject* WorldContextObject, const FString& Message)
{
    UE_LOG(LogTessaron, Error, "The save does not fit its level, the load stops: %s", *Message);
    auto* GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(WorldContextObject));
    if (!IsValid(GameInstance))
    {
        return;
    }
    GameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Message);
    if (UTessaron_SaveGame* Save = GameInstance->LoadGame)
    {
        auto* Controller = Cast<AInputController>(UGameplayStatics::GetPlayerController(WorldContextObject, 0));
        // The controller's list would keep the half-loaded objects alive, so each one is taken off
        // it before being marked for destruction. Without a controller of this type they are still
        // marked.
        for (UObject* Object : Save->RestoredObjects)
        {
            if (Controller)
            {
                Controller->CurrentlyCreatedObjects.Remove(Object);
            }
            if (Object)
            {
                Object->MarkPendingKill();
            }
        }
        Save->RestoredObjects.Empty();
    }
    // Dropped before the data is cleared and the map opens, so neither step finds the failed save
    // here.
    GameInstance->LoadGame = nullptr;
    GameInstance->ClearDataOnNewGame();
    FString StartMap;
    GConfig->GetString(GameMapsSettingsSection, "GameDefaultMap", StartMap, GEngineIni);
    // The last argument asks for absolute travel, so the options of the current level are not
    // carried over.
    UGameplayStatics::OpenLevel(WorldContextObject, FName(StartMap), true);
}
