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
#include "SaveUtils.h"
#include "Strategy/StrategyPlayerController.h"
#include "TessaronLog.h"
#include "UObject/ObjectIdNames.h"

namespace
{
const char* const GameMapsSettingsSection = "/Script/EngineSettings.GameMapsSettings";

// The part before the last "_ID" of a saved name, when something stands before it.
bool GetIdNamePrefix(const FString& SavedName, FString& OutPrefix)
{
    const int32 At = SavedName.Find("_ID", ESearchCase::IgnoreCase, ESearchDir::FromEnd);
    if (At <= 0)
    {
        return false;
    }
    OutPrefix = SavedName.Left(At);
    return true;
}
} // namespace

bool UTessaron_SaveGame::RestoreObjects(UTessaron_GameInstance* GameInstance, AStrategyPlayerController* Controller,
                                        FString& OutError)
{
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
            return false;
        }
        UObject* Object = NewObject<UObject>(GameInstance, Class);
        // The controller's list keeps the new objects alive until their owners hold them.
        Controller->CurrentlyCreatedObjects.Add(Object);
        FString Prefix;
        if (GetIdNamePrefix(Name.ToString(), Prefix))
        {
            RenameToUniqueIdName(Object, Prefix);
        }
        RestoredObjects.Add(Object);
        if (auto* Restored = Cast<URestoredObject>(Object))
        {
            Restored->OnPreRestore(GameInstance, Controller);
        }
    }
    int32 Index = 0;
    for (const auto& [Name, Record] : Objects)
    {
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

void UTessaron_SaveGame::RestoreEventManager(AEENM_EventManager* InEventManager)
{
    if (!IsValid(InEventManager))
    {
        return;
    }
    USaveUtils::LoadData(InEventManager, EventManager, RestoredObjects, false);
    USaveUtils::LoadData(InEventManager->Balancer, EventBalancer, RestoredObjects, false);
    InEventManager->FixupActiveEventTargets();
}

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
    return true;
}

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
    GameInstance->LoadGame = nullptr;
    GameInstance->ClearDataOnNewGame();
    FString StartMap;
    GConfig->GetString(GameMapsSettingsSection, "GameDefaultMap", StartMap, GEngineIni);
    UGameplayStatics::OpenLevel(WorldContextObject, FName(StartMap), true);
}
