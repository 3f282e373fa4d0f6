#pragma once

#include "CoreMinimal.h"
#include "Kismet/BlueprintFunctionLibrary.h"
#include "SaveData.h"

#include "SaveUtils.generated.h"

// Writes the reflected properties of any object into one FSaveData record as texts and
// restores them from it. References to runtime objects that belong to the saved state are
// written as "!SaveObject:<index>" into an object list the caller keeps for the whole save;
// whoever loads re-creates those objects in the same order and passes them back in.
UCLASS()
class USaveUtils : public UBlueprintFunctionLibrary
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintCallable, Category = "Save")
    static void SaveData(UObject* Object, FSaveData& Data, TArray<UObject*>& SavedObjects, bool SaveGameOnly, bool EditorOnly);

    UFUNCTION(BlueprintCallable, Category = "Save")
    static void LoadData(UObject* Object, const FSaveData& Data, const TArray<UObject*>& RestoredObjects, bool EditorOnly);

    // Restores one entry of Single with the plain text import. False when the name is not
    // in the record or the object, or when the text could not be read (the property then
    // keeps its value).
    UFUNCTION(BlueprintCallable, Category = "Save")
    static bool LoadSingleVariable(UObject* Object, const FSaveData& Data, FName VariableName);

    UFUNCTION(BlueprintPure, Category = "Save")
    static bool HasSaveData(const FSaveData& Data);

    UFUNCTION(BlueprintCallable, Category = "Save")
    static void ClearSaveData(FSaveData& Data);
};
