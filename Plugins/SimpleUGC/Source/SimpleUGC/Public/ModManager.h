#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "UGCPackage.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "ModManager.generated.h"

class UEENM_EventCollection;
class UUGCBaseGameInstance;

// Keeps the mods the player selected and enables their content: class overrides in the
// game instance's registry, and the event collections and maps gathered here.
UCLASS(BlueprintType)
class AModManager : public AActor
{
    GENERATED_BODY()

public:
    AModManager();

    TWeakObjectPtr<UUGCBaseGameInstance> GameInstance;
    TArray<FUGCPackage> SelectedMods;
    TArray<TSoftObjectPtr<UEENM_EventCollection>> EnabledEventCollections;
    TArray<FName> EnabledMaps;

    // Index from 0 to the number selected; any other index changes nothing.
    UFUNCTION(BlueprintCallable)
    void SelectMod(const FUGCPackage& ModPackage, int32 Index);
    UFUNCTION(BlueprintCallable)
    void DeselectMod(int32 Index);
    // Fills each selected package's Conflicts with the other selected packages that replace a
    // class it replaces too; true when there is any such conflict. Only replacements that
    // would register count, and a package selected twice is not its own conflict.
    UFUNCTION(BlueprintCallable)
    bool CheckForConflicts();
    // Adds again on every call: nothing is removed from the gathered lists.
    UFUNCTION(BlueprintCallable)
    void EnableAllContentFromSelectedMods();
};
