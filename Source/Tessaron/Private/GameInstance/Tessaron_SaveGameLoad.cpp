/*
 * Loads a saved campaign: the slot is read into a UTessaron_SaveGame, checked as a whole, and only
 * then handed to the game instance before its map is opened. The checks run from the edition and
 * the map through the object names and classes to the markers by which one record refers to
 * another. Each failure leaves a short reason that LoadGameWithReason turns into one message,
 * logged and returned to the caller. A refusal comes before the game instance is touched, so the
 * running game carries on as it was.
 */
#include "GameInstance/Tessaron_SaveGame.h"

#include "BasicSettings_GameInstance.h"
#include "Engine.h"
#include "GameInstance/SavedObjectClasses.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameplayStatics.h"
#include "Misc/MessageQuote.h"
#include "PlayerController.h"
#include "SaveGameSystem.h"
#include "SaveRecordText.h"
#include "TessaronLoadingScreen.h"
#include "TessaronLog.h"
#include "UObject/UObjectGlobals.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace
{
// Every record of the save, with where it stands for messages.
template <typename FVisitor> bool ForEachRecord(const UTessaron_SaveGame& Save, FVisitor&& Visit)
{
    // The fixed parts come first, then objects, locations with their buildings, and action
    // prompts. Visit returns false to stop the walk, and that false is passed on to the caller. A
    // record added to the save needs an entry in this walk, or its markers go unchecked.
    const TPair<const char*, const FSaveData*> Parts[] = {
        {"GameInstanceData", &Save.GameInstanceData}, {"MapManager", &Save.MapManager},
        {"PlayerController", &Save.PlayerController}, {"GameState", &Save.GameState},
        {"Notifications", &Save.Notifications},       {"EventManager", &Save.EventManager},
        {"EventBalancer", &Save.EventBalancer},       {"ConflictResolution", &Save.ConflictResolution},
        {"ConflictResolutionSetup", &Save.ConflictResolutionSetup}, {"Ranks", &Save.Ranks},
        {"PawnData", &Save.PawnData},                 {"ActionPromptManager", &Save.ActionPromptManager},
    };
    for (const auto& [Where, Record] : Parts)
    {
        if (!Visit(FString(Where), *Record))
        {
            return false;
        }
    }
    for (const auto& [Name, Record] : Save.Objects)
    {
        if (!Visit(FString::Printf("the object \"%s\"", *QuoteForMessage(Name.ToString())), Record))
        {
            return false;
        }
    }
    for (int32 i = 0; i < Save.Locations.Num(); ++i)
    {
        const FLocationSave& Location = Save.Locations[i];
        if (!Visit(FString::Printf("location %d", i), Location.Data))
        {
            return false;
        }
        for (int32 b = 0; b < Location.Buildings.Num(); ++b)
        {
            if (!Visit(FString::Printf("building %d of location %d", b, i), Location.Buildings[b].Data))
            {
                return false;
            }
        }
    }
    for (int32 i = 0; i < Save.ActionPrompts.Num(); ++i)
    {
        if (!Visit(FString::Printf("action prompt %d", i), Save.ActionPrompts[i]))
        {
            return false;
        }
    }
    return true;
}

// Every "!SaveObject:" in the text must name one of Count objects.
bool MarkersInRange(const FString& Text, int32 Count, FString& OutMarker)
{
    // Walks the text from one prefix to the next, because a single value can hold several markers.
    // Indexes run from 0 to Count - 1: with three objects, 2 passes and 3 or -1 is refused. A
    // prefix whose number does not parse is passed over and does not fail the text.
    const std::string_view View = Text.View();
    const size_t PrefixLength = std::string_view(SaveRecordText::SubObjectPrefix).size();
    for (size_t At = SaveRecordText::FindSubObjectPrefix(View); At != std::string_view::npos;
         At = SaveRecordText::FindSubObjectPrefix(View, At + PrefixLength))
    {
        int32 Index = INDEX_NONE;
        if (SaveRecordText::ParseSubObjectMarkerInView(View.substr(At), Index) && (Index < 0 || Index >= Count))
        {
            // Quotes the prefix and up to 12 characters after it; substr stops at the end of the
            // text, so a marker near the end is simply quoted shorter.
            OutMarker = FString(View.substr(At, PrefixLength + 12));
            return false;
        }
    }
    return true;
}

bool RecordMarkersInRange(const FSaveData& Record, int32 Count, FString& OutMarker)
{
    for (const auto& [Name, Text] : Record.Single)
    {
        if (!MarkersInRange(Text, Count, OutMarker))
        {
            return false;
        }
    }
    for (const auto& [Name, Texts] : Record.Array)
    {
        for (const FString& Text : Texts.Data)
        {
            if (!MarkersInRange(Text, Count, OutMarker))
            {
                return false;
            }
        }
    }
    for (const auto& [Name, Pairs] : Record.Map)
    {
        // Keys can hold markers as well as values, so both sides of a pair are scanned.
        for (const auto& [Key, Value] : Pairs.Data)
        {
            if (!MarkersInRange(Key, Count, OutMarker) || !MarkersInRange(Value, Count, OutMarker))
            {
                return false;
            }
        }
    }
    return true;
}

// A name the restore renumbers ("<prefix>_ID<n>") must carry a number the game can write and
// a prefix that makes an object name.
bool IsValidSavedName(const FString& Name, FString& OutReason)
{
    // The last "_ID" counts, in any letter case: "A_ID3_ID7" has the prefix "A_ID3" and the number
    // 7. A name without one, or with nothing before it, is accepted as it stands.
    const int32 At = Name.Find("_ID", ESearchCase::IgnoreCase, ESearchDir::FromEnd);
    if (At <= 0)
    {
        return true;
    }
    const FString Number = Name.Mid(At + 3);
    const bool bDigits = !Number.IsEmpty() && std::all_of(Number.View().begin(), Number.View().end(),
                                                          [](char C) { return C >= '0' && C <= '9'; });
    // The length is tested first so that std::stoll sees at most ten digits, which fit its result
    // and cannot make it throw. "Guard_ID2147483647" passes, "Guard_ID2147483648" is out of range,
    // and an eleven-digit number is refused even if it starts with zeros. A tail that is empty or
    // not all digits skips this test but still meets the one below.
    if (bDigits && (Number.Len() > 10 || std::stoll(std::string(Number.View())) > INT32_MAX))
    {
        OutReason = "its _ID number is out of range";
        return false;
    }
    if (!IsValidObjectName(Name.Left(At) + "_ID0", false))
    {
        OutReason = "it makes no object name";
        return false;
    }
    return true;
}
} // namespace

// Save may be null. OutError is written only on refusal, and the first fault found is the one
// reported.
bool UTessaron_SaveGame::CheckLoadedSave(const UTessaron_SaveGame* Save, FString& OutError)
{
    if (!Save)
    {
        OutError = "there is no save";
        return false;
    }
    const bool bRunningDemo = UBasicSettings_GameInstance::GetRunningEditionIsDemo();
    if (Save->IsDemo != bRunningDemo)
    {
        OutError = bRunningDemo ? "it was written by the full game, not the demo" : "it was written by the demo, not the full game";
        return false;
    }
    if (Save->MapName.IsNone())
    {
        OutError = "it names no map";
        return false;
    }
    FString Reason;
    if (!UEngine::CanLoadMap(Save->MapName.ToString(), Reason))
    {
        OutError = FString::Printf("its map does not open (%s)", *Reason);
        return false;
    }
    if (!Save->RestoredObjects.IsEmpty())
    {
        OutError = "it holds restored objects, which no written save does";
        return false;
    }
    for (const auto& [Name, Record] : Save->Objects)
    {
        const FString Text = Name.ToString();
        // Both calls share Reason, and the second runs only if the first passes, so the message
        // carries the reason of the check that failed.
        if (!IsValidSavedName(Text, Reason) || !FSavedObjectClasses::ResolveRecordClass(Record, Reason))
        {
            OutError = FString::Printf("the object \"%s\" is refused: %s", *QuoteForMessage(Text), *Reason);
            return false;
        }
    }
    // Markers index into Objects, so its size is the bound for every record visited below,
    // including the object records themselves.
    const int32 Count = Save->Objects.Num();
    return ForEachRecord(*Save,
                         [&](const FString& Where, const FSaveData& Record)
                         {
                             FString Marker;
                             if (RecordMarkersInRange(Record, Count, Marker))
                             {
                                 return true;
                             }
                             OutError = FString::Printf("%s refers to \"%s\", but the save holds %d objects", *Where,
                                                        *QuoteForMessage(Marker), Count);
                             return false;
                         });
}

bool UTessaron_SaveGame::LoadGame(UObject* WorldContextObject, const FString& Filename)
{
    // Callers of this form get no reason back, but the refusal is still logged.
    FString Error;
    return LoadGameWithReason(WorldContextObject, Filename, Error);
}

bool UTessaron_SaveGame::LoadGameWithReason(UObject* WorldContextObject, const FString& Filename, FString& OutError)
{
    // Returns false in every case, so that a check can report and leave in one statement. OutError
    // is left alone on success.
    auto Refuse = [&](const FString& Fault)
    {
        OutError = FString::Printf("Save \"%s\" not loaded: %s.", *QuoteForMessage(Filename), *Fault);
        UE_LOG(LogTessaron, Warning, "%s", *OutError);
        return false;
    };
    if (!IsValid(WorldContextObject))
    {
        return Refuse("there is no world");
    }
    auto* GameInstance = Cast<UTessaron_GameInstance>(UGameplayStatics::GetGameInstance(WorldContextObject));
    if (!IsValid(GameInstance))
    {
        return Refuse("the game instance is not the game's");
    }
    FString Reason;
    // The slot loader can return any kind of USaveGame, hence the cast below before a campaign
    // field is read.
    USaveGame* Loaded = FSaveGameSystem::LoadGameFromSlot(Filename, 0, &Reason);
    if (!Loaded)
    {
        return Refuse(Reason);
    }
    auto* Save = Cast<UTessaron_SaveGame>(Loaded);
    if (!Save)
    {
        return Refuse(FString::Printf("it holds a %s, not a campaign", *Loaded->GetClass()->GetName()));
    }
    if (!CheckLoadedSave(Save, Reason))
    {
        // The refused save is given up to garbage collection, since nothing takes it over.
        Save->MarkPendingKill();
        return Refuse(Reason);
    }
    // Last of the refusals: past this point the function changes the game instance and has no way
    // back.
    if (!IsValid(UGameplayStatics::GetPlayerController(WorldContextObject, 0)))
    {
        Save->MarkPendingKill();
        return Refuse("there is no player controller");
    }

    // The save is stored before the clearing and the level change, so it is already in place when
    // the new map starts. It must also outlive the collection asked for below, because MapName is
    // read from it afterwards.
    GameInstance->LoadGame = Save;
    GameInstance->ClearDataOnNewGame();
    ITessaronLoadingScreenModule::Get().PlayLoadingScreen(true, 1.0f);
    GameInstance->ClearSettingsCaches();
    GEngine->ForceGarbageCollection(true);
    // This is the map name that CheckLoadedSave tested with CanLoadMap. The true returned below
    // means that the save was accepted and the level asked for, not that its records have been
    // restored.
    UGameplayStatics::OpenLevel(WorldContextObject, Save->MapName, true);
    return true;
}
