/*
 * Reads the "MarkerComponents" list of a class asset into component templates and keeps them by
 * actor class. A static initialiser registers ReadMarkers with the content loader under that key.
 * ReadMarkers checks the list, has ReadMarker build one template for each entry, and stores the
 * result only when every entry was read. The templates have the actor class as their outer and
 * stay alive through a garbage collection root provider, and Find hands the stored list out.
 */
#include "ActorClassMarkers.h"

#include "Actor.h"
#include "ContentLoader.h"
#include "UGCMarkerComponents.h"
#include "UObject/GarbageCollection.h"
#include "UObject/JsonObjectReader.h"
#include "UObject/UObjectGlobals.h"

#include <map>

namespace
{
constexpr int32 MaxMarkers = 64;

struct FMarkerStore
{
    // These are raw pointers that keep nothing alive by themselves; the provider added in Store()
    // reports the templates as roots.
    std::map<const UClass*, TArray<UActorComponent*>> Markers;
    int32 RootHandle = INDEX_NONE;
};

FMarkerStore& Store()
{
    static FMarkerStore Instance;
    // The first call adds the provider and later calls find the handle set. The provider looks the
    // store up when it runs, so templates added later are covered too.
    if (Instance.RootHandle == INDEX_NONE)
    {
        Instance.RootHandle = FGCRootRegistry::AddProvider([](TArray<UObject*>& OutRoots) {
            for (auto& Entry : Store().Markers)
            {
                for (UActorComponent* Template : Entry.second)
                {
                    OutRoots.Add(Template);
                }
            }
        });
    }
    return Instance;
}

// IsChildOf also holds for the class itself, so both marker classes and their subclasses pass.
// Class must not be null.
bool IsMarkerClass(const UClass* Class)
{
    return Class->IsChildOf(UMakeReplaceableActorComponent::StaticClass()) || Class->IsChildOf(UReplacementActorComponent::StaticClass());
}

UActorComponent* ReadMarker(UClass* ActorClass, const nlohmann::ordered_json& Node, const FString& Path, FString& OutError)
{
    if (!Node.is_object())
    {
        OutError = Path + ": a marker component must be a JSON object";
        return nullptr;
    }
    // Unknown keys are refused, so a misspelt "Propertis" gives an error instead of being silently
    // ignored.
    for (auto It = Node.begin(); It != Node.end(); ++It)
    {
        if (It.key() != "Class" && It.key() != "Name" && It.key() != "Properties")
        {
            OutError = Path + FString::Printf(": unknown key \"%s\"", It.key().c_str());
            return nullptr;
        }
    }
    const auto ClassIt = Node.find("Class");
    if (ClassIt == Node.end() || !ClassIt->is_string())
    {
        OutError = Path + ": \"Class\" must name a marker component class";
        return nullptr;
    }
    const FString ClassPath(ClassIt->get<std::string>());
    FString ClassError;
    UClass* Class = FContentLoader::ResolveClass(ClassPath, ClassError);
    if (!Class)
    {
        OutError = Path + FString::Printf(": class \"%s\": %s", *ClassPath, *ClassError);
        return nullptr;
    }
    if (!IsMarkerClass(Class) || Class->HasAnyClassFlags(CLASS_Abstract))
    {
        OutError = Path + FString::Printf(": \"%s\" is not a marker component class", *ClassPath);
        return nullptr;
    }
    FName Name;
    if (const auto NameIt = Node.find("Name"); NameIt != Node.end())
    {
        FString Reason;
        // A value that is not a string becomes empty text and fails the same test.
        // IsValidObjectName is then not called, Reason stays empty and the message ends without a
        // detail.
        const FString NameText = NameIt->is_string() ? FString(NameIt->get<std::string>()) : FString();
        if (NameText.IsEmpty() || !IsValidObjectName(NameText, false, &Reason))
        {
            OutError = Path + FString::Printf(": \"Name\" must be a valid object name%s%s", Reason.IsEmpty() ? "" : ": ", *Reason);
            return nullptr;
        }
        // Earlier markers of the list already exist with ActorClass as their outer, so this finds
        // a repeated name as well as other objects directly in the class.
        if (FindObjectFast(ActorClass, FName(NameText)))
        {
            OutError = Path + FString::Printf(": the name \"%s\" is used twice", *NameText);
            return nullptr;
        }
        Name = FName(NameText);
    }
    UActorComponent* Template = NewObject<UActorComponent>(ActorClass, Class, Name, RF_ArchetypeObject);
    if (const auto PropsIt = Node.find("Properties"); PropsIt != Node.end())
    {
        FString ReadError;
        if (!PropsIt->is_object() || !ReadObjectFromJson(Template, *PropsIt, Path, ReadError))
        {
            // The template already exists when its properties fail to read, so it is marked for
            // the collector; it was never put in the store.
            Template->MarkPendingKill();
            OutError = ReadError.IsEmpty() ? Path + ": \"Properties\" must be an object" : ReadError;
            return nullptr;
        }
    }
    return Template;
}

bool ReadMarkers(UClass* ActorClass, const nlohmann::ordered_json& Value, const FString& SourceName, FString& OutError)
{
    if (!ActorClass || !ActorClass->IsChildOf(AActor::StaticClass()))
    {
        OutError = SourceName + ": \"MarkerComponents\" needs a parent class derived from /Script/Engine.Actor";
        return false;
    }
    if (!Value.is_array() || Value.size() > MaxMarkers)
    {
        OutError = SourceName + FString::Printf(": \"MarkerComponents\" must be an array of at most %d components", MaxMarkers);
        return false;
    }
    TArray<UActorComponent*> Markers;
    for (size_t Index = 0; Index < Value.size(); ++Index)
    {
        const FString Path = SourceName + FString::Printf(": MarkerComponents[%d]", static_cast<int32>(Index));
        UActorComponent* Template = ReadMarker(ActorClass, Value[Index], Path, OutError);
        if (!Template)
        {
            // One bad entry refuses the whole list. If entry 2 fails, the templates of entries 0
            // and 1 are marked here, and the store keeps what it had before.
            for (UActorComponent* Read : Markers)
            {
                Read->MarkPendingKill();
            }
            return false;
        }
        Markers.Add(Template);
    }
    // Replaces any earlier list of the class. An empty array is stored too, so Find then returns
    // an empty list rather than null.
    Store().Markers[ActorClass] = std::move(Markers);
    return true;
}

// The variable exists only so that the registration runs during static initialisation.
[[maybe_unused]] const bool RegisteredMarkerKey = [] {
    FContentLoader::RegisterClassAssetExtension("MarkerComponents", &ReadMarkers);
    return true;
}();
} // namespace

// Looks up exactly this class, not its parents. The pointer leads into the map: adding other
// classes leaves it valid, but reading this class again changes the list behind it.
const TArray<UActorComponent*>* FActorClassMarkers::Find(const UClass* ActorClass)
{
    FMarkerStore& Markers = Store();
    const auto Found = Markers.Markers.find(ActorClass);
    return Found == Markers.Markers.end() ? nullptr : &Found->second;
}
