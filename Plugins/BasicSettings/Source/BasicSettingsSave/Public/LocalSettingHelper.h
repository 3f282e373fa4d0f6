#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"

#include "LocalSettingHelper.generated.h"

// Small texts that content keeps in files below the saved folder, and the game's version.
// File names may hold sub-folders ("Notes/Campaign.txt") but never leave the saved folder.
UCLASS()
class ULocalSettingHelper : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    // Reads the whole file (UTF-8, or UTF-16 with a byte-order mark). False when the name is
    // refused or the file cannot be read.
    UFUNCTION(BlueprintCallable, Category = "Local Settings")
    static bool FileLoadString(FString FileNameA, FString& SaveTextA);

    // Replaces the file: one byte per character when the text is ASCII, else UTF-16 LE with
    // a byte-order mark. False when the name is refused or the file cannot be written.
    UFUNCTION(BlueprintCallable, Category = "Local Settings")
    static bool FileSaveString(FString SaveTextB, FString FileNameB);

    // "ProjectVersion" of the general project settings in the Game ini; empty when absent.
    UFUNCTION(BlueprintPure, Category = "Local Settings")
    static FString GetProjectVersion();
};
