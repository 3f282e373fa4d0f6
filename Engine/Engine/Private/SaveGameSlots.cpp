/*
 * Maps slot names to .sav files in the save directory and reads, writes and deletes those files as
 * raw bytes, without looking at what they hold. A name from a caller first passes IsValidSlotName,
 * which keeps it to a single file name inside that directory. FindSlotFile then looks for the file
 * in the directory's listing, first by exact spelling and then ignoring case. Reading, writing and
 * deleting all go through that lookup, so they agree on which file a slot means.
 */
#include "SaveGameSystem.h"

#include "HAL/FileManager.h"
#include "Misc/FileHelper.h"
#include "Misc/MessageQuote.h"
#include "Misc/Paths.h"

DEFINE_LOG_CATEGORY(LogSaveGame)

namespace
{
// Counted in bytes and without the extension: a name made of two-byte letters can have 100 of
// them.
constexpr int32 MaxSlotNameBytes = 200;
const char* const SlotExtension = ".sav";

// Decodes each sequence and checks the result, not just the bit patterns. E2 82 AC starts with 2,
// becomes 0x82 and then 0x20AC, and i moves on by three.
bool IsValidUtf8(const FString& Text)
{
    const int32 Count = Text.Len();
    for (int32 i = 0; i < Count;)
    {
        const unsigned char Lead = static_cast<unsigned char>(Text[i]);
        int32 Trail;
        uint32 CodePoint;
        if (Lead < 0x80)
        {
            ++i;
            continue;
        }
        // Leads 0xC0 and 0xC1 are left out because they could only begin overlong forms of ASCII;
        // 0x80 to 0xBF are continuation bytes and cannot start a character.
        if (Lead >= 0xC2 && Lead <= 0xDF)
        {
            Trail = 1;
            CodePoint = Lead & 0x1F;
        }
        else if (Lead >= 0xE0 && Lead <= 0xEF)
        {
            Trail = 2;
            CodePoint = Lead & 0x0F;
        }
        else if (Lead >= 0xF0 && Lead <= 0xF4)
        {
            Trail = 3;
            CodePoint = Lead & 0x07;
        }
        else
        {
            return false;
        }
        // i + Trail is the index of the last byte needed, so a sequence cut off by the end of the
        // text is refused before it is read.
        if (i + Trail >= Count)
        {
            return false;
        }
        for (int32 t = 1; t <= Trail; ++t)
        {
            const unsigned char Next = static_cast<unsigned char>(Text[i + t]);
            if ((Next & 0xC0) != 0x80)
            {
                return false;
            }
            CodePoint = (CodePoint << 6) | (Next & 0x3F);
        }
        // The smallest code point that needs this many bytes. E0 80 AF decodes to 0x2F, a slash,
        // but lies below 0x800 and is refused as overlong.
        const uint32 Minimum = Trail == 1 ? 0x80 : Trail == 2 ? 0x800 : 0x10000;
        if (CodePoint < Minimum || CodePoint > 0x10FFFF || (CodePoint >= 0xD800 && CodePoint <= 0xDFFF))
        {
            return false;
        }
        i += Trail + 1;
    }
    return true;
}
} // namespace

FString FSaveGameSystem::GetSaveGameDir()
{
    // The closing slash matters: callers append the file name directly.
    return FPaths::Combine(FPaths::ProjectSavedDir(), FString("SaveGames")) + "/";
}

// OutReason may be null and is written only on refusal, with the first rule broken.
bool FSaveGameSystem::IsValidSlotName(const FString& SlotName, FString* OutReason)
{
    auto Refuse = [OutReason](const char* Reason)
    {
        if (OutReason)
        {
            *OutReason = Reason;
        }
        return false;
    };
    if (SlotName.IsEmpty())
    {
        return Refuse("the slot name is empty");
    }
    if (SlotName.Len() > MaxSlotNameBytes)
    {
        return Refuse("the slot name is too long");
    }
    if (!IsValidUtf8(SlotName))
    {
        return Refuse("the slot name is not valid UTF-8");
    }
    // Going byte by byte works because the text is known to be UTF-8 by now: the bytes of longer
    // characters are all 0x80 or above and cannot be mistaken for a separator.
    for (int32 i = 0; i < SlotName.Len(); ++i)
    {
        const unsigned char C = static_cast<unsigned char>(SlotName[i]);
        if (C < 0x20 || C == 0x7F)
        {
            return Refuse("the slot name holds a control character");
        }
        if (C == '/' || C == '\\')
        {
            return Refuse("the slot name holds a path separator");
        }
        if (C == ':')
        {
            return Refuse("the slot name holds a drive or stream separator");
        }
    }
    // Refused anywhere in the name, so "a..b" is not a slot either.
    if (SlotName.Contains("..", ESearchCase::CaseSensitive))
    {
        return Refuse("the slot name holds \"..\"");
    }
    if (SlotName == ".")
    {
        return Refuse("the slot name is \".\"");
    }
    return true;
}

// Expects a name that has passed IsValidSlotName and returns an empty string when there is no
// file. An exact match wins wherever it stands in the listing: for "Quick", Quick.sav is chosen
// even if quick.sav comes first.
FString FSaveGameSystem::FindSlotFile(const FString& SlotName)
{
    const FString Dir = GetSaveGameDir();
    const FString Wanted = SlotName + SlotExtension;
    TArray<FString> Files;
    IFileManager::Get().FindFiles(Files, Dir, "sav");
    const FString* CaseMatch = nullptr;
    for (const FString& File : Files)
    {
        if (File.Equals(Wanted, ESearchCase::CaseSensitive))
        {
            return Dir + File;
        }
        if (!CaseMatch && File.Equals(Wanted, ESearchCase::IgnoreCase))
        {
            CaseMatch = &File;
        }
    }
    return CaseMatch ? Dir + *CaseMatch : FString();
}

// Gives the existing file under its own spelling, or the path a new slot would get. Empty means
// the name was refused.
FString FSaveGameSystem::GetSlotFilePath(const FString& SlotName)
{
    if (!IsValidSlotName(SlotName))
    {
        return FString();
    }
    const FString Existing = FindSlotFile(SlotName);
    return Existing.IsEmpty() ? GetSaveGameDir() + SlotName + SlotExtension : Existing;
}

bool FSaveGameSystem::DoesSaveGameExist(const FString& SlotName, int32 UserIndex)
{
    return IsValidSlotName(SlotName) && !FindSlotFile(SlotName).IsEmpty();
}

bool FSaveGameSystem::DeleteGameInSlot(const FString& SlotName, int32 UserIndex)
{
    FString Reason;
    if (!IsValidSlotName(SlotName, &Reason))
    {
        UE_LOG(LogSaveGame, Warning, "Refused to delete save slot \"%s\": %s.", *QuoteForMessage(SlotName), *Reason);
        return false;
    }
    const FString File = FindSlotFile(SlotName);
    // A slot that does not exist returns false with no log line, unlike a refused name.
    return !File.IsEmpty() && IFileManager::Get().Delete(File, true);
}

bool FSaveGameSystem::ReadSlotFile(TArray<uint8>& OutData, const FString& SlotName, FString& OutReason)
{
    if (!IsValidSlotName(SlotName, &OutReason))
    {
        UE_LOG(LogSaveGame, Warning, "Refused to read save slot \"%s\": %s.", *QuoteForMessage(SlotName), *OutReason);
        // The exact rule broken goes to the log only; the caller gets this general reason in its
        // place.
        OutReason = "the slot name is not valid";
        return false;
    }
    const FString File = FindSlotFile(SlotName);
    if (File.IsEmpty())
    {
        OutReason = "there is no such slot";
        return false;
    }
    FString Why;
    if (!FFileHelper::LoadRegularFileToArray(OutData, File, MaxSlotFileBytes, &Why))
    {
        OutReason = FString("the slot file is not read: ") + Why;
        UE_LOG(LogSaveGame, Warning, "Save slot \"%s\" (%s) refused: %s.", *SlotName, *File, *OutReason);
        return false;
    }
    return true;
}

// Drops the reason, but ReadSlotFile has already logged it, except when there is no such slot.
bool FSaveGameSystem::LoadDataFromSlot(TArray<uint8>& OutData, const FString& SlotName, int32 UserIndex)
{
    FString Reason;
    return ReadSlotFile(OutData, SlotName, Reason);
}

bool FSaveGameSystem::SaveDataToSlot(const TArray<uint8>& Data, const FString& SlotName, int32 UserIndex)
{
    FString Reason;
    // Checked here although GetSlotFilePath checks too, because that one returns an empty path
    // without saying why.
    if (!IsValidSlotName(SlotName, &Reason))
    {
        UE_LOG(LogSaveGame, Warning, "Refused to write save slot \"%s\": %s.", *QuoteForMessage(SlotName), *Reason);
        return false;
    }
    // Saving "quick" while only Quick.sav exists writes to Quick.sav, so no second file appears
    // that differs only in case.
    const FString File = GetSlotFilePath(SlotName);
    if (!FFileHelper::SaveArrayToFile(Data, File, EFileWrite::Atomic))
    {
        UE_LOG(LogSaveGame, Warning, "Could not write save slot \"%s\" (%s).", *SlotName, *File);
        return false;
    }
    return true;
}
