/*
 * Holds the ordered list of selected mods, finds the ones that replace the same class, and gathers
 * what they bring into the game. CheckForConflicts builds a replacement list for each package
 * through ReplacementsOf, compares the lists pairwise and writes the clashes into the selected
 * packages. EnableAllContentFromSelectedMods applies the overrides and collects event collections
 * and maps. Both reach the registry through the game instance and stop early without it.
 */
#include "ModManager.h"

#include "EENM_EventCollection.h"
#include "UGCBaseGameInstance.h"
#include "UGCRegistry.h"

namespace
{
// A class that a package's replacement would take over, with the record that names it.
struct FReplacement
{
    // Matching between packages uses this full path; Record carries only the short class name.
    FString ClassPath;
    FUGCConflict Record;
};

// Every class that a class of the package replaces once its overrides are applied; a
// replacement that would not register replaces nothing.
TArray<FReplacement> ReplacementsOf(UUGCRegistry& Registry, const FUGCPackage& Package)
{
    TArray<FReplacement> Replacements;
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
        for (const UClass* Replaced : Registry.GetClassesReplacedBy(Class))
        {
            // The reference points into the array and could dangle after another add, so the entry
            // is filled in completely before the next one is made.
            FReplacement& Replacement = Replacements.AddDefaulted_GetRef();
            // Classes of one name may live in different packages: the path tells them apart.
            Replacement.ClassPath = Replaced->GetPathName();
            Replacement.Record.ConflictingPackagePath = Package.PackagePath;
            Replacement.Record.ThisActorName = NAME_None;
            Replacement.Record.ConflictingActorName = Replaced->GetFName();
        }
    }
    return Replacements;
}

bool ReplacesClass(const TArray<FReplacement>& Replacements, const FString& ClassPath)
{
    return Replacements.ContainsByPredicate([&](const FReplacement& Replacement) { return Replacement.ClassPath.Equals(ClassPath); });
}

// Records count as equal when the replaced class name and the package path match; ThisActorName is
// left out, as ReplacementsOf sets it to NAME_None.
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
    // An index equal to the count is allowed and appends: with two mods selected, 0 to 2 are
    // valid. Other values are ignored without notice.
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

// Returns true when at least one clash was recorded. Without a registry it returns false and
// leaves the Conflicts lists as they were.
bool AModManager::CheckForConflicts()
{
    UUGCBaseGameInstance* Instance = GetGameInstance<UUGCBaseGameInstance>();
    UUGCRegistry* Registry = Instance ? Instance->UGCRegistry : nullptr;
    if (!Registry)
    {
        return false;
    }
    // Replacements[i] belongs to SelectedMods[i]. Building the lists once up front spares a
    // registry query for each pair below.
    TArray<TArray<FReplacement>> Replacements;
    for (const FUGCPackage& Package : SelectedMods)
    {
        Replacements.Add(ReplacementsOf(*Registry, Package));
    }
    bool bAny = false;
    for (int32 Index = 0; Index < SelectedMods.Num(); ++Index)
    {
        TArray<FUGCConflict>& Conflicts = SelectedMods[Index].Conflicts;
        // Results of an earlier check are dropped first, so repeated calls do not pile up records.
        Conflicts.Reset();
        // Each pair is visited from both sides: if A and B replace the same class, A gets a record
        // naming B and B gets one naming A.
        for (int32 Other = 0; Other < SelectedMods.Num(); ++Other)
        {
            // A package selected twice does not conflict with itself.
            if (SelectedMods[Other].PackagePath.Equals(SelectedMods[Index].PackagePath))
            {
                continue;
            }
            for (const FReplacement& Theirs : Replacements[Other])
            {
                // The second test matters when a package is selected twice: with A, B, B selected,
                // A meets the same record two times but keeps one.
                if (ReplacesClass(Replacements[Index], Theirs.ClassPath) && !ContainsConflict(Conflicts, Theirs.Record))
                {
                    Conflicts.Add(Theirs.Record);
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
    // Stored before the check, so the member becomes null when the game instance is of another
    // class.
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
            // A soft pointer does not keep the collection loaded by itself.
            EnabledEventCollections.Add(TSoftObjectPtr<UEENM_EventCollection>(Collection));
        }
        TArray<FName> Maps;
        Registry.GetMapsInPackage(Package, Maps);
        for (const FName Map : Maps)
        {
            // The match ignores case and position, so "Arena_sublevel1" is left out while "Arena"
            // is added.
            if (!ContainsName(Map.ToString(), "Sublevel"))
            {
                EnabledMaps.Add(Map);
            }
        }
    }
}
