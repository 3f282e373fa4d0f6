#pragma once

#include "CoreMinimal.h"
#include "Actor.h"
#include "AssetData.h"
#include "UGCPackage.h"
#include "UObject/Object.h"
#include "UObject/SubclassOf.h"
#include "UGCRegistry.generated.h"

class IAssetRegistry;
class IPlugin;
class UEENM_EventCollection;

// The installed mods and the table of actor classes that mods replace. A mod is a project
// plug-in of category "UGC" that holds only content; one that claims native code, holds a
// file that does not read, or reaches outside its folder is refused with a message, and its
// content is withdrawn so the game goes on without it.
UCLASS(BlueprintType)
class UUGCRegistry : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    TArray<FUGCPackage> UGCPackages;

    // Key: the class to replace; value: the class that replaces it.
    UPROPERTY(BlueprintReadOnly)
    TMap<TSubclassOf<AActor>, TSubclassOf<AActor>> RegisteredOverrides;

    // Appends the enabled project plug-ins of category "UGC" that pass the checks; true when
    // any package is known afterwards.
    UFUNCTION(BlueprintCallable)
    bool FindUGCPackages();

    UFUNCTION(BlueprintCallable, BlueprintPure)
    bool GetAllClassesInPackage(const FUGCPackage& Package, TArray<UClass*>& Classes);
    UFUNCTION(BlueprintCallable, BlueprintPure)
    bool GetActorClassesWithReplacementActorComponentsInPackage(const FUGCPackage& Package, TArray<UClass*>& ActorClasses);
    // Empties the output first.
    UFUNCTION(BlueprintCallable, BlueprintPure)
    bool GetEventCollectionsInPackage(const FUGCPackage& Package, TArray<UEENM_EventCollection*>& EventCollections);
    UFUNCTION(BlueprintCallable, BlueprintPure)
    bool GetMapsInPackage(const FUGCPackage& Package, TArray<FName>& Maps);

    UFUNCTION(BlueprintCallable)
    bool ApplyAllOverridesInPackage(const FUGCPackage& Package);
    UFUNCTION(BlueprintCallable)
    bool ApplyOverridesForActorClass(UClass* ActorClass);
    UFUNCTION(BlueprintCallable)
    void RegisterOverrideForClass(TSubclassOf<AActor> ClassToOverride, TSubclassOf<AActor> OverrideClass);
    UFUNCTION(BlueprintCallable)
    void ClearOverrideForClass(TSubclassOf<AActor> ActorClass);
    UFUNCTION(BlueprintCallable)
    TSubclassOf<AActor> GetOverrideForActorClass(TSubclassOf<AActor> ActorClass);

    // The classes that ApplyOverridesForActorClass registers ActorClass for, in that order
    // (a class with two fitting markers is listed twice).
    TArray<UClass*> GetClassesReplacedBy(const UClass* ActorClass) const;

    // Why each refused mod was refused, in the order found.
    const TArray<FString>& GetRefusals() const { return Refusals; }

private:
    IAssetRegistry& GetAssetRegistry();
    bool AcceptMod(const IPlugin& Plugin);
    void GetBlueprintAssets(const FUGCPackage& Package, TArray<FAssetData>& OutAssets);

    IAssetRegistry* AssetRegistry = nullptr;
    TArray<FString> Refusals;
    TSet<FString> RefusedMods;
};
