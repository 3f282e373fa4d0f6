#pragma once

#include "CoreMinimal.h"
#include "Misc/DateTime.h"
#include "SaveGame.h"
#include "SaveHeaderFile.generated.h"

class UTessaron_GameInstance;
class UTessaron_SaveGame;

// One entry of the list of saves the save and load menus show.
USTRUCT(BlueprintType)
struct FSaveHeaderData
{
    GENERATED_BODY()

    // The slot name: the file name without ".sav".
    UPROPERTY(BlueprintReadOnly)
    FString SaveFile;

    // The slot file's modification time as the file system reports it.
    UPROPERTY(BlueprintReadOnly)
    FDateTime PlatformTime;

    UPROPERTY(BlueprintReadOnly)
    bool IsQuickSave = false;

    UPROPERTY(BlueprintReadOnly)
    FName MapName;
};

// The operations on the game instance's list of saves. The list is a cache: it is built by
// reading every slot of the save folder once, and each save, copy or deletion then updates it.
// No file of this class is written.
UCLASS()
class USaveHeaderFile : public USaveGame
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool IsDemo = false;

    UPROPERTY()
    TArray<FSaveHeaderData> Saves;

    // The cached list, built first when it is empty; true when it holds an entry.
    UFUNCTION(BlueprintCallable)
    static bool GetSavesData(UObject* InGameInstance, TArray<FSaveHeaderData>& OutSaves);

    // Empties the cache, so the next read scans the folder again.
    UFUNCTION(BlueprintCallable)
    static void DeleteSavesData(UObject* InGameInstance);

    // The platform gives no time-zone identifier.
    UFUNCTION(BlueprintPure)
    static FString GetTimeZoneID();

    // Every slot of the save folder that this build's edition reads, newest first; equal time
    // stamps by name, unreadable ones last.
    static void ScanSaveGamesFolder(TArray<FSaveHeaderData>& OutSaves, UTessaron_SaveGame* InReader = nullptr);

    // Moves the slot to the front of the cache, with Time when given, else its file's time stamp.
    // Written is the save just written to the slot, when the caller has it: the slot is then not
    // read back.
    static void UpdateSaveHeaders(UTessaron_GameInstance* GameInstance, const FString& SlotName,
                                  const FDateTime* Time = nullptr, const UTessaron_SaveGame* Written = nullptr);
};
