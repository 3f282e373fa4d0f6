/*
 * Writes a campaign to a save slot and keeps the game instance's list of saves in step with the
 * slots. SaveGame collects the live objects and writes each into its own record, while one shared
 * SavedObjects list gathers the runtime objects they refer to. FinishAndWrite then saves those
 * objects and writes the slot, so it must come after every other record. Deleting and duplicating
 * work on the slots directly, and RestoreRandomState gives the two random generators their saved
 * seeds.
 */
#include "GameInstance/Tessaron_SaveGame.h"

#include "BasicSettings_GameInstance.h"
#include "BasicSettings_Utils.h"
#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"
#include "Engine.h"
#include "GameInstance/SaveHeaderFile.h"
#include "GameInstance/SavedObjectClasses.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "HAL/FileManager.h"
#include "InputController.h"
#include "Misc/MessageQuote.h"
#include "SaveGameSystem.h"
#include "Locations/ProfessionData.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Math/RandomNumbers.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/ActionPromptManager.h"
#include "Prompts/NotificationsSystem.h"
#include "SaveUtils.h"
#include "StateBase.h"
#include "StateData.h"
#include "Strategy/StrategyPawn.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronLog.h"

namespace
{
UTessaron_GameInstance* GameInstanceOf(const UObject* WorldContextObject)
{
    return Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(WorldContextObject));
}

// The list of saves must follow every change of the folder; without a game instance it cannot.
UTessaron_GameInstance* CheckedGameInstanceOf(const UObject* WorldContextObject)
{
    UTessaron_GameInstance* GameInstance = GameInstanceOf(WorldContextObject);
    if (!IsValid(GameInstance))
    {
        // The fatal error ends the run, which is why callers use the result without a test.
        LowLevelFatalError("No game instance!");
    }
    return GameInstance;
}

// GameInstance is used untested; SaveGame has checked it before FinishAndWrite can get here.
void ReportSaveError(UTessaron_GameInstance* GameInstance, const FString& Message)
{
    UBasicSettings_Utils::ShowPopUp(FText::FromString(Message));
    UE_LOG(LogTessaron, Error, "%s", *Message);
    GameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Error, Message);
}
} // namespace

bool UTessaron_SaveGame::SaveObjectRecords(TArray<UObject*>& SavedObjects, FString& OutError)
{
    Objects.Empty();
    // Each record may append the objects it refers to, so the walk runs to the list's moving end.
    for (int32 i = 0; i < SavedObjects.Num(); ++i)
    {
        // The pointer is copied out because the array may grow, and so move, while this object is
        // being saved.
        UObject* Object = SavedObjects[i];
        // Names compare without regard to case, so Unit_1 and unit_1 count as the same name in the
        // check below.
        const FName Name = Object->GetFName();
        FString Reason;
        if (!FSavedObjectClasses::IsRestorableClass(Object->GetClass(), &Reason))
        {
            OutError = FString::Printf("Tried to save \"%s\", which a load would not make again: %s!",
                                       *QuoteForMessage(Name.ToString()), *Reason);
            return false;
        }
        // A second record of one name would leave every later "!SaveObject:" one record off.
        if (Objects.Contains(Name))
        {
            OutError = FString::Printf("Tried to save two objects with the same name: \"%s\"!", *QuoteForMessage(Name.ToString()));
            return false;
        }
        // If the list starts with one object that refers to two new ones, this call takes Num from
        // 1 to 3 and the walk gets two more turns.
        USaveUtils::SaveData(Object, Objects.Add(Name), SavedObjects, true, false);
    }
    return true;
}

bool UTessaron_SaveGame::FinishAndWrite(UTessaron_GameInstance* GameInstance, TArray<UObject*>& SavedObjects,
                                        const FString& Filename, FName InMapName, bool InIsQuickSave)
{
    FString Error;
    // The object records come before the slot is touched, so when one of them fails, an older save
    // under this name stays as it was.
    if (!SaveObjectRecords(SavedObjects, Error))
    {
        ReportSaveError(GameInstance, Error);
        return false;
    }
    MapName = InMapName;
    // RestoredObjects serves loading only, so it goes into the slot empty.
    RestoredObjects.Empty();
    IsQuickSave = InIsQuickSave;
    IsDemo = UBasicSettings_GameInstance::GetRunningEditionIsDemo();
    if (!FSaveGameSystem::SaveGameToSlot(this, Filename, 0))
    {
        return false;
    }
    // The list of saves is updated only after a successful write; a failed one leaves it alone.
    USaveHeaderFile::UpdateSaveHeaders(GameInstance, Filename, nullptr, this);
    return true;
}

bool UTessaron_SaveGame::AutoSave(UObject* WorldContextObject, const FString& Filename)
{
    // Autosaves are marked as quick saves through the last argument.
    if (!SaveGame(WorldContextObject, Filename, true))
    {
        return false;
    }
    // The controller hears of the autosave only once it is written. A controller of another class
    // is passed over, and the save still counts as done.
    if (auto* Controller = Cast<AInputController>(UGameplayStatics::GetPlayerController(WorldContextObject, 0)))
    {
        Controller->OnAutoSave();
    }
    return true;
}

bool UTessaron_SaveGame::DeleteSaveGame(UObject* WorldContextObject, const FString& Filename)
{
    // The slot goes first: if it cannot be deleted, its entry stays in the list.
    if (!FSaveGameSystem::DeleteGameInSlot(Filename, 0))
    {
        return false;
    }
    TArray<FSaveHeaderData>& Saves = CheckedGameInstanceOf(WorldContextObject)->SaveHeaderData;
    // Case is ignored, so deleting "campaign" also finds an entry stored as "Campaign". Without an
    // entry the result is still true, since the slot itself is gone.
    const int32 Found = Saves.IndexOfByPredicate([&](const FSaveHeaderData& Entry)
                                                 { return Entry.SaveFile.Equals(Filename, ESearchCase::IgnoreCase); });
    if (Found != INDEX_NONE)
    {
        Saves.RemoveAt(Found);
    }
    return true;
}

bool UTessaron_SaveGame::DuplicateSaveGame(UObject* WorldContextObject, const FString& OldFilename, const FString& NewFilename)
{
    // The slot is copied as raw bytes and never read as a save object, so the copy is identical.
    TArray<uint8> Bytes;
    if (!FSaveGameSystem::LoadDataFromSlot(Bytes, OldFilename, 0))
    {
        return false;
    }
    // The old slot was read through the slot store, so its name is a plain slot name.
    const FDateTime Stamp = IFileManager::Get().GetTimeStamp(FSaveGameSystem::GetSlotFilePath(OldFilename));
    // The old slot's time was read before this write; if both names mean one slot, reading it
    // afterwards would give the time of the copy.
    if (!FSaveGameSystem::SaveDataToSlot(Bytes, NewFilename, 0))
    {
        return false;
    }
    USaveHeaderFile::UpdateSaveHeaders(CheckedGameInstanceOf(WorldContextObject), NewFilename, &Stamp);
    return true;
}

FName UTessaron_SaveGame::GetSavedMapName(const UWorld* World)
{
    if (!World)
    {
        return NAME_None;
    }
    // The reader opens a short name under the maps folder; a level elsewhere keeps its package
    // name, or the save could never be loaded.
    const FString ShortName = World->GetMapName();
    // If MapNameToPackageName turns Valley into /Game/Maps/Valley, a level in that package is
    // saved as Valley, while /Game/Test/Valley is saved under its full package name.
    return FName(UEngine::MapNameToPackageName(ShortName) == World->GetPackageName() ? ShortName : World->GetPackageName());
}

// Gives each node one entry holding its own data and one building record for each of its
// profession components. The caller's SavedObjects list grows along the way, so this has to run
// before SaveObjectRecords.
void UTessaron_SaveGame::SaveLocations(AMapManager* InMapManager, TArray<UObject*>& SavedObjects)
{
    Locations.Empty();
    TArray<ANodeBase*> Nodes;
    InMapManager->GetNodesCallable(Nodes);
    for (ANodeBase* Node : Nodes)
    {
        if (!IsValid(Node))
        {
            continue;
        }
        FLocationSave Entry;
        Entry.Actor = Node;
        USaveUtils::SaveData(Node, Entry.Data, SavedObjects, true, false);
        TArray<UProfessionData*> Professions;
        Node->GetComponents(Professions);
        for (UProfessionData* Profession : Professions)
        {
            // The reference holds only until the next element is added, which may move the array,
            // so the record is filled within the same turn.
            FBuildingSave& Building = Entry.Buildings.AddDefaulted_GetRef();
            Building.Component = Profession;
            USaveUtils::SaveData(Profession, Building.Data, SavedObjects, true, false);
        }
        // A node with no data and no professions gets no entry. One profession is enough for an
        // entry, even if its own data came out empty.
        if (!Entry.Data.Single.IsEmpty() || !Entry.Data.Array.IsEmpty() || !Entry.Buildings.IsEmpty())
        {
            Locations.Add(std::move(Entry));
        }
    }
}

void UTessaron_SaveGame::SaveStateRecord(const ATessaron_GameState* InGameState, const UStateData* Data, FSaveData& Record,
                                         TArray<UObject*>& SavedObjects)
{
    AStateBase* State = Data ? InGameState->GetState(Data->StateClass) : nullptr;
    if (IsValid(State))
    {
        USaveUtils::SaveData(State, Record, SavedObjects, true, false);
    }
    else
    {
        // The empty record is what tells FSavedState::Find that there is nothing to restore. A
        // missing Data ends up here too.
        USaveUtils::ClearSaveData(Record);
    }
}

bool UTessaron_SaveGame::SaveGame(UObject* WorldContextObject, const FString& Filename, bool InIsQuickSave)
{
    if (!IsValid(WorldContextObject))
    {
        return false;
    }
    UTessaron_GameInstance* GameInstance = GameInstanceOf(WorldContextObject);
    UWorld* World = WorldContextObject->GetWorld();
    if (!IsValid(GameInstance) || !World)
    {
        return false;
    }
    AMapManager* InMapManager = AMapManager::FindMapManager(WorldContextObject, TSoftClassPtr<AMapManager>());
    auto* InGameState = World->GetGameState<ATessaron_GameState>();
    AEENM_EventManager* InEventManager = AEENM_EventManager::FindEventManager(WorldContextObject);
    auto* Controller = Cast<AStrategyPlayerController>(UGameplayStatics::GetPlayerController(WorldContextObject, 0));
    // All four are needed, and the test comes before the save object is made, so a save asked for
    // in a world without a campaign ends with nothing to clean up.
    if (!IsValid(InMapManager) || !IsValid(InGameState) || !IsValid(InEventManager) || !IsValid(Controller))
    {
        return false;
    }
    UTessaron_SaveGame* Save = NewObject<UTessaron_SaveGame>(GetTransientPackage());
    if (!Save)
    {
        return false;
    }

    // One object list for every record, so each runtime object is listed once whoever refers to it.
    TArray<UObject*> SavedObjects;
    auto Write = [&SavedObjects](UObject* Object, FSaveData& Record) { USaveUtils::SaveData(Object, Record, SavedObjects, true, false); };
    Write(Controller->StrategyPawn.Get(), Save->PawnData);
    Write(InMapManager, Save->MapManager);
    Write(GameInstance, Save->GameInstanceData);
    Write(Controller, Save->PlayerController);
    Save->SaveLocations(InMapManager, SavedObjects);
    Write(InGameState, Save->GameState);
    Write(InGameState->FindComponentByClass<UNotificationsSystem>(), Save->Notifications);
    Write(InEventManager->Balancer, Save->EventBalancer);
    Write(Controller->ActionPromptManager, Save->ActionPromptManager);
    if (Controller->ActionPromptManager)
    {
        Controller->ActionPromptManager->SaveActionPrompts(Save->ActionPrompts, SavedObjects);
    }
    // A conflict, its setup and the ranks exist only while their state is on the stack, so these
    // three records may end up cleared.
    SaveStateRecord(InGameState, Controller->ConflictResolutionData, Save->ConflictResolution, SavedObjects);
    SaveStateRecord(InGameState, Controller->ConflictResolutionSetupData, Save->ConflictResolutionSetup, SavedObjects);
    SaveStateRecord(InGameState, Controller->RankData, Save->Ranks, SavedObjects);
    // Runs before the event manager is written, so that whatever it prepares there is part of the
    // record.
    InEventManager->PreSaveActiveEvents();
    Write(InEventManager, Save->EventManager);

    // Both generators are read after the records, so any number drawn while saving is already
    // accounted for. RestoreRandomState needs both values.
    Save->RandomState = FRandomNumbers::GetCLibraryState();
    Save->RandomStreamSeed = FMath::GetRandSeed();
    // The result is kept rather than returned at once, because the clean-up below must run after a
    // failed write too.
    const bool bWritten = Save->FinishAndWrite(GameInstance, SavedObjects, Filename, GetSavedMapName(World), InIsQuickSave);
    Save->MarkPendingKill();
    // The save object holds the whole campaign as text; without a collection each autosave's
    // would stay in memory for the rest of the run.
    if (GEngine)
    {
        // This only asks for a full collection, which the engine runs later and not inside this
        // call.
        GEngine->ForceGarbageCollection(true);
    }
    return bWritten;
}

void UTessaron_SaveGame::RestoreRandomState() const
{
    // The two calls seed separate generators, the one behind FMath::Rand and the one behind
    // FMath::SRand; with one left out, its numbers after a load would differ from those after the
    // save.
    FMath::RandInit(RandomState);
    FMath::SRandInit(RandomStreamSeed);
}

bool ATessaron_GameState::SaveGameToSlot(const FString& SlotName, bool IsQuickSave)
{
    // The game state serves as the world context from which SaveGame finds the game instance, the
    // world and the controller.
    return UTessaron_SaveGame::SaveGame(this, SlotName, IsQuickSave);
}
