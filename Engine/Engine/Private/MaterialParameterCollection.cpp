/*
 * Keeps, for each pair of world and collection, an object holding the values set at run time,
 * while declared names and defaults stay in the collection. A library call finds or creates that
 * object through one static list, then reads or writes it by name. The list also feeds the garbage
 * collector: its provider reports an instance as a root while both the world and the collection
 * are alive. World cleanup drops the entries, and with them the values that were set.
 */
#include "MaterialParameterCollection.h"

#include "UObject/GarbageCollection.h"
#include "World.h"

DEFINE_LOG_CATEGORY_STATIC(LogMaterialParameterCollection, Log, All);

// A linear search that returns a pointer into the collection's own array, so it holds only until
// that array changes. Null means the name is not declared; with duplicate names the first one
// wins.
const FCollectionScalarParameter* UMaterialParameterCollection::GetScalarParameterByName(FName ParameterName) const
{
    return ScalarParameters.FindByPredicate([&](const FCollectionScalarParameter& P) { return P.ParameterName == ParameterName; });
}

const FCollectionVectorParameter* UMaterialParameterCollection::GetVectorParameterByName(FName ParameterName) const
{
    return VectorParameters.FindByPredicate([&](const FCollectionVectorParameter& P) { return P.ParameterName == ParameterName; });
}

// The collection decides which names exist: an undeclared name stores nothing and gives false, so
// the map cannot fill up with misspelled names. Setting a name again replaces its earlier value.
bool UMaterialParameterCollectionInstance::SetScalarParameterValue(FName ParameterName, float Value)
{
    if (!IsValid(Collection) || !Collection->GetScalarParameterByName(ParameterName))
    {
        return false;
    }
    ScalarParameterValues.Add(ParameterName, Value);
    return true;
}

bool UMaterialParameterCollectionInstance::SetVectorParameterValue(FName ParameterName, const FLinearColor& Value)
{
    if (!IsValid(Collection) || !Collection->GetVectorParameterByName(ParameterName))
    {
        return false;
    }
    VectorParameterValues.Add(ParameterName, Value);
    return true;
}

// On false OutValue is left as it was; the library getter relies on this to return its own zero.
bool UMaterialParameterCollectionInstance::GetScalarParameterValue(FName ParameterName, float& OutValue) const
{
    const FCollectionScalarParameter* Parameter = IsValid(Collection) ? Collection->GetScalarParameterByName(ParameterName) : nullptr;
    if (!Parameter)
    {
        return false;
    }
    // The default is read from the collection at each call and is not copied into the instance.
    // With a default of 1, a read gives 1 until 0.5 is set, then 0.5.
    const float* Set = ScalarParameterValues.Find(ParameterName);
    OutValue = Set ? *Set : Parameter->DefaultValue;
    return true;
}

bool UMaterialParameterCollectionInstance::GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const
{
    const FCollectionVectorParameter* Parameter = IsValid(Collection) ? Collection->GetVectorParameterByName(ParameterName) : nullptr;
    if (!Parameter)
    {
        return false;
    }
    const FLinearColor* Set = VectorParameterValues.Find(ParameterName);
    OutValue = Set ? *Set : Parameter->DefaultValue;
    return true;
}

namespace
{
// World and Collection are the key and are held weakly, so an entry keeps neither alive. Instance
// is a plain pointer: it may be used only while both weak pointers are valid, because the provider
// stops reporting it after that.
struct FCollectionInstanceEntry
{
    FWeakObjectPtr World;
    TWeakObjectPtr<UMaterialParameterCollection> Collection;
    UMaterialParameterCollectionInstance* Instance = nullptr;
};

TArray<FCollectionInstanceEntry>& Instances()
{
    static TArray<FCollectionInstanceEntry> Entries;
    // The static initializer runs once, so the provider is registered a single time, on first use
    // of the list. The lambda needs no capture because Entries is static.
    static const int32 Provider = FGCRootRegistry::AddProvider(
        [](TArray<UObject*>& OutRoots)
        {
            // The world's instances live as long as the world.
            for (const FCollectionInstanceEntry& Entry : Entries)
            {
                if (Entry.World.IsValid() && Entry.Collection.IsValid())
                {
                    OutRoots.Add(Entry.Instance);
                }
            }
        });
    (void)Provider;
    return Entries;
}
} // namespace

// Gives the same instance for the same pair until the entry is dropped, and null when either
// argument is invalid.
UMaterialParameterCollectionInstance* UMaterialParameterCollectionInstance::FindOrCreate(UWorld* World,
                                                                                        UMaterialParameterCollection* Collection)
{
    if (!IsValid(World) || !IsValid(Collection))
    {
        return nullptr;
    }
    TArray<FCollectionInstanceEntry>& Entries = Instances();
    // Must come before the search: an entry with a dead key may point to an instance already
    // collected. It also stops the list from growing as worlds come and go.
    Entries.RemoveAll([](const FCollectionInstanceEntry& E) { return !E.World.IsValid() || !E.Collection.IsValid(); });
    for (const FCollectionInstanceEntry& Entry : Entries)
    {
        if (Entry.World.Get() == static_cast<UObject*>(World) && Entry.Collection.Get() == Collection)
        {
            return Entry.Instance;
        }
    }
    UMaterialParameterCollectionInstance* Instance = NewObject<UMaterialParameterCollectionInstance>(static_cast<UObject*>(World));
    // Without its collection the instance refuses every get and set, so this is filled in before
    // anyone receives it.
    Instance->Collection = Collection;
    // From here on the provider reports the instance as a root.
    Entries.Add({FWeakObjectPtr(static_cast<UObject*>(World)), Collection, Instance});
    return Instance;
}

// Also drops entries whose world is already gone. A later FindOrCreate for the same world would
// start with a new instance that has only defaults.
void UMaterialParameterCollectionInstance::OnWorldCleanup(UWorld* World)
{
    Instances().RemoveAll([&](const FCollectionInstanceEntry& E) { return !E.World.IsValid() || E.World.Get() == static_cast<UObject*>(World); });
}

namespace
{
// A null context becomes a null world, for which FindOrCreate returns null; the library functions
// then do nothing and log nothing.
UMaterialParameterCollectionInstance* InstanceFor(UObject* WorldContextObject, UMaterialParameterCollection* Collection)
{
    return UMaterialParameterCollectionInstance::FindOrCreate(WorldContextObject ? WorldContextObject->GetWorld() : nullptr,
                                                              Collection);
}

void ReportUnknown(UMaterialParameterCollection* Collection, FName ParameterName)
{
    UE_LOG(LogMaterialParameterCollection, Warning, "Invalid parameter %s for collection %s", *ParameterName.ToString(),
           Collection ? *Collection->GetPathName() : "None");
}
} // namespace

void UKismetMaterialLibrary::SetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                                     FName ParameterName, float ParameterValue)
{
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    // The warning is for an undeclared name only; a missing world or collection passes silently.
    if (Instance && !Instance->SetScalarParameterValue(ParameterName, ParameterValue))
    {
        ReportUnknown(Collection, ParameterName);
    }
}

void UKismetMaterialLibrary::SetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                                     FName ParameterName, const FLinearColor& ParameterValue)
{
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    if (Instance && !Instance->SetVectorParameterValue(ParameterName, ParameterValue))
    {
        ReportUnknown(Collection, ParameterName);
    }
}

// Reading goes through FindOrCreate as well, so the first read in a world creates the instance.
// The result is 0 both without an instance and for an unknown name; only the second is logged.
float UKismetMaterialLibrary::GetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                                      FName ParameterName)
{
    float Value = 0.f;
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    if (Instance && !Instance->GetScalarParameterValue(ParameterName, Value))
    {
        ReportUnknown(Collection, ParameterName);
    }
    return Value;
}

FLinearColor UKismetMaterialLibrary::GetVectorParameterValue(UObject* WorldContextObject,
                                                             UMaterialParameterCollection* Collection, FName ParameterName)
{
    // Returned unchanged on failure, so alpha is 0 too, not 1.
    FLinearColor Value(0.f, 0.f, 0.f, 0.f);
    UMaterialParameterCollectionInstance* Instance = InstanceFor(WorldContextObject, Collection);
    if (Instance && !Instance->GetVectorParameterValue(ParameterName, Value))
    {
        ReportUnknown(Collection, ParameterName);
    }
    return Value;
}
