#include "ModManager.h"

#include "ActorClassMarkers.h"
#include "EENM_EventCollection.h"
#include "UGCBaseGameInstance.h"
#include "UGCMarkerComponents.h"
#include "UGCRegistry.h"

namespace
{
// One record for every class that a replacement marker of the package's classes replaces.
TArray<FUGCConflict> ReplacementsOf(UUGCRegistry& Registry, const FUGCPackage& Package)
{
    TArray<FUGCConflict> Records;
    TArray<UClass*> Classes;
    Registry.GetActorClassesWithReplacementActorComponentsInPackage(Package, Classes);
    TSet<const UClass*> Seen;
    for (const UClass* Class : Classes)
    {
        // A class with two markers is listed twice; its markers are all read the first time.
        if (Seen.Contains(Class))
        {
            continue;
        }
        Seen.Add(Class);
        for (const UActorComponent* Template : *FActorClassMarkers::Find(Class))
        {
            const UReplacementActorComponent* Replacement = Cast<UReplacementActorComponent>(Template);
            if (!IsValid(Replacement))
            {
                continue;
            }
            for (const TSubclassOf<AActor>& Replaced : Replacement->ActorClassesToReplace)
            {
                if (Replaced.Get())
                {
                    FUGCConflict& Record = Records.AddDefaulted_GetRef();
                    Record.ConflictingPackagePath = Package.PackagePath;
                    Record.ThisActorName = NAME_None;
                    Record.ConflictingActorName = Replaced.Get()->GetFName();
                }
            }
        }
    }
    return Records;
}

bool ReplacesClass(const TArray<FUGCConflict>& Records, FName ClassName)
{
    return Records.ContainsByPredicate([&](const FUGCConflict& Record) { return Record.ConflictingActorName == ClassName; });
}

bool ContainsConflict(const TArray<FUGCConflict>& Records, const FUGCConflict& Conflict)
{
    return Records.ContainsByPredicate([&](const FUGCConflict& Record) {
        return Record.ConflictingActorName == Conflict.ConflictingActorName && Record.ConflictingPackagePath.Equals(Conflict.ConflictingPackagePath);
    });
}

bool ContainsName(const FString& Name, const char* Part)
{
    return Name.Contains(FString(Part), ESearchCase::IgnoreCase);
}
} // namespace

AModManager::AModManager()
{
    PrimaryActorTick.bCanEverTick = true;
}

void AModManager::SelectMod(const FUGCPackage& ModPackage, int32 Index)
{
    if (Index >= 0 && Index <= SelectedMods.Num())
    {
        SelectedMods.Insert(ModPackage, Index);
    }
}

void AModManager::DeselectMod(int32 Index)
{
    if (SelectedMods.IsValidIndex(Index))
    {
        SelectedMods.RemoveAt(Index);
    }
}

bool AModManager::CheckForConflicts()
{
    UUGCBaseGameInstance* Instance = GetGameInstance<UUGCBaseGameInstance>();
    UUGCRegistry* Registry = Instance ? Instance->UGCRegistry : nullptr;
    if (!Registry)
    {
        return false;
    }
    TArray<TArray<FUGCConflict>> Replacements;
    for (const FUGCPackage& Package : SelectedMods)
    {
        Replacements.Add(ReplacementsOf(*Registry, Package));
    }
    bool bAny = false;
    for (int32 Index = 0; Index < SelectedMods.Num(); ++Index)
    {
        TArray<FUGCConflict>& Conflicts = SelectedMods[Index].Conflicts;
        Conflicts.Reset();
        for (int32 Other = 0; Other < SelectedMods.Num(); ++Other)
        {
            for (const FUGCConflict& Theirs : Replacements[Other])
            {
                if (Other != Index && ReplacesClass(Replacements[Index], Theirs.ConflictingActorName) && !ContainsConflict(Conflicts, Theirs))
                {
                    Conflicts.Add(Theirs);
                    bAny = true;
                }
            }
        }
    }
    return bAny;
}

void AModManager::EnableAllContentFromSelectedMods()
{
    UUGCBaseGameInstance* Instance = GetGameInstance<UUGCBaseGameInstance>();
    GameInstance = Instance;
    if (!Instance || !Instance->UGCRegistry)
    {
        return;
    }
    UUGCRegistry& Registry = *Instance->UGCRegistry;
    for (const FUGCPackage& Package : SelectedMods)
    {
        TArray<UClass*> ActorClasses;
        Registry.GetActorClassesWithReplacementActorComponentsInPackage(Package, ActorClasses);
        for (UClass* ActorClass : ActorClasses)
        {
            Registry.ApplyOverridesForActorClass(ActorClass);
        }
        TArray<UEENM_EventCollection*> Collections;
        Registry.GetEventCollectionsInPackage(Package, Collections);
        for (const UEENM_EventCollection* Collection : Collections)
        {
            EnabledEventCollections.Add(TSoftObjectPtr<UEENM_EventCollection>(Collection));
        }
        TArray<FName> Maps;
        Registry.GetMapsInPackage(Package, Maps);
        for (const FName Map : Maps)
        {
            if (!ContainsName(Map.ToString(), "Sublevel"))
            {
                EnabledMaps.Add(Map);
            }
        }
    }
}
