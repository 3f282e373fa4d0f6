#include "GameInstance/SaveHeaderFile.h"

#include "BasicSettings_GameInstance.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "HAL/FileManager.h"
#include "SaveGameSystem.h"

namespace
{
const char* const SlotExtension = ".sav";

// What an entry of the list shows; the rest of a slot is not read.
const TArray<FName>& HeaderFields()
{
    static const TArray<FName> Fields = {"IsDemo", "IsQuickSave", "MapName"};
    return Fields;
}

// The game instance's header reader, made on its first use.
UTessaron_SaveGame* ReaderOf(UTessaron_GameInstance* GameInstance)
{
    if (!IsValid(GameInstance->SaveHeaderReader))
    {
        GameInstance->SaveHeaderReader = NewObject<UTessaron_SaveGame>(GameInstance);
    }
    return GameInstance->SaveHeaderReader;
}

UTessaron_GameInstance* CheckedGameInstance(UObject* Object)
{
    auto* GameInstance = Cast<UTessaron_GameInstance>(Object);
    if (!IsValid(GameInstance))
    {
        LowLevelFatalError("No game instance!");
    }
    return GameInstance;
}

FSaveHeaderData MakeHeader(const FString& SlotName, const FDateTime& Time, const UTessaron_SaveGame* Save)
{
    FSaveHeaderData Header;
    Header.SaveFile = SlotName;
    Header.PlatformTime = Time;
    if (Save)
    {
        Header.IsQuickSave = Save->IsQuickSave;
        Header.MapName = Save->MapName;
    }
    return Header;
}

} // namespace

bool USaveHeaderFile::GetSavesData(UObject* InGameInstance, TArray<FSaveHeaderData>& OutSaves)
{
    UTessaron_GameInstance* GameInstance = CheckedGameInstance(InGameInstance);
    if (GameInstance->SaveHeaderData.IsEmpty())
    {
        ScanSaveGamesFolder(GameInstance->SaveHeaderData, ReaderOf(GameInstance));
    }
    OutSaves = GameInstance->SaveHeaderData;
    return !OutSaves.IsEmpty();
}

void USaveHeaderFile::DeleteSavesData(UObject* InGameInstance)
{
    if (auto* GameInstance = Cast<UTessaron_GameInstance>(InGameInstance); IsValid(GameInstance))
    {
        GameInstance->SaveHeaderData.Empty();
    }
}

FString USaveHeaderFile::GetTimeZoneID()
{
    return FString();
}

void USaveHeaderFile::ScanSaveGamesFolder(TArray<FSaveHeaderData>& OutSaves, UTessaron_SaveGame* InReader)
{
    OutSaves.Reset();
    const FString Dir = FSaveGameSystem::GetSaveGameDir();
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, Dir, SlotExtension);

    TArray<FSaveHeaderData> Found;
    for (const FString& File : Files)
    {
        // Only regular files: a FIFO or device named like a slot is never opened.
        const FString Path = Dir + File;
        if (IFileManager::Get().FileExists(Path))
        {
            Found.Add(MakeHeader(File.LeftChop(4), IFileManager::Get().GetTimeStamp(Path), nullptr));
        }
    }
    // A stamp that does not read is the minimum time, so it sorts last.
    Found.Sort(
        [](const FSaveHeaderData& A, const FSaveHeaderData& B)
        {
            if (A.PlatformTime != B.PlatformTime)
            {
                return A.PlatformTime > B.PlatformTime;
            }
            return A.SaveFile.Compare(B.SaveFile, ESearchCase::CaseSensitive) < 0;
        });

    const bool bRunningDemo = UBasicSettings_GameInstance::GetRunningEditionIsDemo();
    // One reading object for every slot, made even when there are none: the objects a campaign
    // makes later, and so its saved names, do not depend on the saves on disc.
    UTessaron_SaveGame* Reader = IsValid(InReader) ? InReader : NewObject<UTessaron_SaveGame>(GetTransientPackage());
    // Reading a slot starts from the class defaults; they are made here, slots or none.
    UTessaron_SaveGame::StaticClass()->GetDefaultObject();
    for (const FSaveHeaderData& Entry : Found)
    {
        if (FSaveGameSystem::LoadGameFromSlotInto(Reader, Entry.SaveFile, nullptr, &HeaderFields()) && Reader->IsDemo == bRunningDemo)
        {
            OutSaves.Add(MakeHeader(Entry.SaveFile, Entry.PlatformTime, Reader));
        }
    }
    if (Reader != InReader)
    {
        Reader->MarkPendingKill();
    }
}

void USaveHeaderFile::UpdateSaveHeaders(UTessaron_GameInstance* GameInstance, const FString& SlotName, const FDateTime* Time,
                                        const UTessaron_SaveGame* Written)
{
    CheckedGameInstance(GameInstance);
    TArray<FSaveHeaderData>& Cache = GameInstance->SaveHeaderData;
    if (Cache.IsEmpty())
    {
        ScanSaveGamesFolder(Cache, ReaderOf(GameInstance));
    }
    const int32 Old = Cache.IndexOfByPredicate([&](const FSaveHeaderData& Entry)
                                               { return Entry.SaveFile.Equals(SlotName, ESearchCase::IgnoreCase); });
    if (Old != INDEX_NONE)
    {
        Cache.RemoveAt(Old);
    }
    const FDateTime Stamp = Time ? *Time : IFileManager::Get().GetTimeStamp(FSaveGameSystem::GetSlotFilePath(SlotName));
    if (Written)
    {
        Cache.Insert(MakeHeader(SlotName, Stamp, Written), 0);
        return;
    }
    UTessaron_SaveGame* Reader = ReaderOf(GameInstance);
    Cache.Insert(MakeHeader(SlotName, Stamp, FSaveGameSystem::LoadGameFromSlotInto(Reader, SlotName, nullptr, &HeaderFields()) ? Reader : nullptr), 0);
}
