#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"

enum class EFileWrite : uint32
{
    None = 0,
    // Writes a temporary file beside the target, flushes it to disk and renames it over the
    // target, so a crash leaves either the old file or the new one, never half of one. The
    // folder's flush, which makes the rename itself survive a crash, ends shortly after the call
    // (FFileHelper::WaitForFolderFlushes waits for it; the program's exit does too).
    Atomic = 1,
    Append = 2,
};

// Whole-file reads and writes. Missing parent directories are created on write.
struct FFileHelper
{
    enum class EEncodingOptions
    {
        // Plain bytes when every character is ASCII, otherwise UTF-16 LE with a byte-order mark.
        AutoDetect,
        ForceAnsi,
        ForceUnicode,
        ForceUTF8,
        ForceUTF8WithoutBOM,
    };

    // The largest file a whole-file read takes: an array counts its bytes in 32 bits.
    static constexpr int64 MaxWholeFileBytes = 0x7fffffff;

    // Whole-file reads take regular files only: a FIFO or a device could block the reader or
    // never end. Every read is bounded by MaxWholeFileBytes.
    static bool LoadFileToArray(TArray<uint8>& Result, const FString& Filename);
    // The same with a smaller bound; a refusal says why in OutError (not a regular file, larger
    // than MaxBytes, cannot be opened or read). Result is left as it was on failure.
    static bool LoadRegularFileToArray(TArray<uint8>& Result, const FString& Filename, int64 MaxBytes, FString* OutError = nullptr);
    // Detects a UTF-8, UTF-16 LE or UTF-16 BE byte-order mark and gives UTF-8 text (the mark
    // removed); without a mark the bytes are taken as UTF-8. Bad UTF-16 becomes U+FFFD.
    static bool LoadFileToString(FString& Result, const FString& Filename);
    // The file's lines without their line ends.
    static bool LoadFileToStringArray(TArray<FString>& Result, const FString& Filename);

    // Returns once every folder flush of the atomic writes made so far has ended.
    static void WaitForFolderFlushes();
    static bool SaveArrayToFile(const TArray<uint8>& Array, const FString& Filename, EFileWrite Flags = EFileWrite::None);
    static bool SaveStringToFile(const FString& String, const FString& Filename, EEncodingOptions Encoding = EEncodingOptions::AutoDetect,
                                 EFileWrite Flags = EFileWrite::None);

    // Text decoding as LoadFileToString does it, for bytes from elsewhere.
    static FString BytesToText(const uint8* Bytes, int64 Count);
    // UTF-8 text to UTF-16 LE code units and back (bad input becomes U+FFFD).
    static TArray<uint16> Utf8ToUtf16(const FString& Text);
    static FString Utf16ToUtf8(const uint16* Units, int64 Count);
};
