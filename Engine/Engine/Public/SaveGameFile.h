#pragma once

#include "CoreMinimal.h"

// The bytes of one save slot: a header line, then the body.
//
//   TessaronSaveGame <Version> <ClassPath> <BodyBytes> <BodyCrc32>\n
//   <Body>
//
// Version is decimal, ClassPath the save object's class ("/Script/Tessaron.Tessaron_SaveGame"),
// BodyBytes the body's length and BodyCrc32 eight lowercase hexadecimal digits of the body's
// CRC-32. The body is a JSON object: one member per field of the save object, in save order,
// whose value is the field's delimited text form (Engine/CoreUObject/FORMATS.md, "Save game").
// The layer here knows nothing of objects; the slot store fills and reads the fields through
// reflection.
struct FSaveGameFileContents
{
    int32 Version = 0;
    FString ClassPath;
    // Field name and text value, in file order.
    TArray<TPair<FString, FString>> Fields;
};

namespace FSaveGameFile
{
inline constexpr const char* FormatName = "TessaronSaveGame";
inline constexpr int32 CurrentVersion = 1;

TArray<uint8> Compose(const FString& ClassPath, const TArray<TPair<FString, FString>>& Fields);

// Accepts only a whole file of this format at a version this build reads; anything else is
// refused with a message saying what is wrong (truncated, corrupted, another format, newer).
bool Parse(const uint8* Data, int64 Count, FSaveGameFileContents& Out, FString& OutError);

// CRC-32 (IEEE 802.3, as zlib computes it).
uint32 Crc32(const uint8* Data, int64 Count);
} // namespace FSaveGameFile
