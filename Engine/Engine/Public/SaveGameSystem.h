#pragma once

#include "CoreMinimal.h"

class USaveGame;

DECLARE_LOG_CATEGORY_EXTERN(LogSaveGame, Log, All)

// The save-game slot store: one file "<Saved>/SaveGames/<Slot>.sav" per slot (format in
// SaveGameFile.h and FORMATS.md).
//
// Slot names are matched without regard to letter case: "test" finds the file "Test.SAV",
// and writing slot "test" over it keeps the file's name. Where several files match, the exact
// spelling wins, else the first by name. A slot name must be a plain file name: not empty,
// at most 200 bytes, valid UTF-8, no '/', '\\' or ':', no "..", no control characters; a bad
// name is refused (false / null) and logged.
//
// There is one local user: the user index is accepted and ignored.
//
// Writes are atomic (temporary file, flush, rename), so a failed or interrupted write leaves
// the slot as it was. A file that does not read back whole (truncated, corrupted, of another
// format, of a newer version, naming a class that is not a save-game class) is refused with
// a message naming the slot and what is wrong; it never ends the program. Slot files are read
// only when they are regular files of at most MaxSlotFileBytes: a FIFO, device or folder named
// like a slot is refused at once instead of blocking or filling memory.
class FSaveGameSystem
{
public:
    static constexpr int64 MaxSlotFileBytes = 256ll * 1024 * 1024;

    static FString GetSaveGameDir();
    static bool IsValidSlotName(const FString& SlotName, FString* OutReason = nullptr);
    // The existing file of the slot, or the path a new slot would get; empty for a bad name.
    static FString GetSlotFilePath(const FString& SlotName);

    static bool DoesSaveGameExist(const FString& SlotName, int32 UserIndex);
    static bool SaveGameToSlot(USaveGame* SaveGameObject, const FString& SlotName, int32 UserIndex,
                               FString* OutError = nullptr);
    // A new object of the class the file names (a USaveGame subclass), with every field read.
    static USaveGame* LoadGameFromSlot(const FString& SlotName, int32 UserIndex, FString* OutError = nullptr);
    // Reads the slot into an object of exactly the file's class, every saved field reset to the
    // class defaults first; with OnlyFields, only those fields are read, so references in the
    // others load nothing. Readers that look at many slots use one object for all of them, so the
    // slots on disc do not change which objects a run makes.
    static bool LoadGameFromSlotInto(USaveGame* Target, const FString& SlotName, FString* OutError = nullptr,
                                     const TArray<FName>* OnlyFields = nullptr);
    static bool DeleteGameInSlot(const FString& SlotName, int32 UserIndex);

    // The slot's bytes, unchanged (copying a slot).
    static bool LoadDataFromSlot(TArray<uint8>& OutData, const FString& SlotName, int32 UserIndex);
    static bool SaveDataToSlot(const TArray<uint8>& Data, const FString& SlotName, int32 UserIndex);

    // The bytes a slot file would hold, and back.
    static bool SaveGameToMemory(const USaveGame* SaveGameObject, TArray<uint8>& OutData, FString* OutError = nullptr);
    static USaveGame* LoadGameFromMemory(const TArray<uint8>& Data, FString* OutError = nullptr);

private:
    static FString FindSlotFile(const FString& SlotName);
    // The slot's bytes; false with the reason (logged) when the slot cannot be read.
    static bool ReadSlotFile(TArray<uint8>& OutData, const FString& SlotName, FString& OutReason);
};
