/*
 * Resolves a sound's source file to a path under the content folder, and tests ancestry between
 * sound classes.
 */
#include "Sound.h"

#include "Misc/Paths.h"
#include "Misc/MessageQuote.h"

FString USoundWave::GetSourceFilePath(FString& OutError) const
{
    OutError.Empty();
    // No source file is not an error: path and OutError are both empty, while a refused path fills
    // OutError.
    if (SourceFile.IsEmpty())
    {
        return FString();
    }
    // Content names files beside it, never outside it.
    if (SourceFile.Contains("..") || SourceFile.StartsWith("/") || SourceFile.Contains("\\") || SourceFile.Contains(":"))
    {
        OutError = FString::Printf("sound file \"%s\" refused: it must be a path inside the content folder",
                                   *QuoteForMessage(SourceFile, MaxQuotedPathBytes));
        return FString();
    }
    return FPaths::Combine(FPaths::ProjectContentDir(), SourceFile);
}

bool USoundClass::IsChildOf(const USoundClass* Other) const
{
    // Bounded walk: content could make a loop of parents.
    const USoundClass* Class = this;
    // A class counts as its own child, and a null Other yields false.
    for (int32 Depth = 0; Class && Depth < 64; ++Depth)
    {
        if (Class == Other)
        {
            return true;
        }
        Class = Class->ParentClass;
    }
    return false;
}
