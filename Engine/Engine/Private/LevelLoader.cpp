/*
 * Turns a level's JSON into plain data and then into actors in a world. ParseText and ReadFile get
 * a JSON body from the asset reader and hand it to Parse, which checks its shape, names and owners
 * and fills an FLevelData without touching a world. SpawnActors takes that data, has CheckClasses
 * confirm that the classes can be used, then builds the actors one by one and links owners at the
 * end. Parsing and spawning stop at the first failure and leave a message in OutError that says
 * where in the level it lies.
 */
#include "LevelLoader.h"

#include "ActorComponent.h"
#include "AssetFile.h"
#include "ContentClassRegistry.h"
#include "Misc/MessageQuote.h"
#include "PackageName.h"
#include "SceneComponent.h"
#include "UObject/JsonObjectReader.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/UObjectGlobals.h"
#include "World.h"

#include <cmath>

namespace
{
using FJson = nlohmann::ordered_json;

// Accepts exactly three numbers, integers included, and leaves Out untouched on failure. The
// 3.0e38 limit sits just below the largest float, about 3.4e38, so the cast cannot overflow: 1e39
// is a finite double but is refused here.
bool ReadVector(const FJson& Value, FVector& Out)
{
    if (!Value.is_array() || Value.size() != 3)
    {
        return false;
    }
    float Parts[3];
    for (size_t Index = 0; Index < 3; ++Index)
    {
        if (!Value[Index].is_number())
        {
            return false;
        }
        const double Number = Value[Index].get<double>();
        if (!std::isfinite(Number) || std::fabs(Number) > 3.0e38)
        {
            return false;
        }
        Parts[Index] = static_cast<float>(Number);
    }
    Out = FVector(Parts[0], Parts[1], Parts[2]);
    return true;
}

// A missing optional key is a success that leaves Out at the caller's default. A key that is
// present must hold a string, so a JSON null is refused even for an optional one.
bool ReadString(const FJson& Object, const char* Key, FString& Out, bool bRequired, const FString& Where,
                FString& OutError)
{
    const auto It = Object.find(Key);
    if (It == Object.end())
    {
        if (bRequired)
        {
            OutError = FString::Printf("%s: \"%s\" is missing", *Where, Key);
            return false;
        }
        return true;
    }
    if (!It->is_string())
    {
        OutError = FString::Printf("%s: \"%s\" must be a string", *Where, Key);
        return false;
    }
    Out = FString(It->get<std::string>());
    return true;
}

// Copies the object without looking at its keys; ApplyProperties hands them to the actor or
// component at spawn time. Without the key, Out stays as it was.
bool ReadProperties(const FJson& Object, FJson& Out, const FString& Where, FString& OutError)
{
    const auto It = Object.find("Properties");
    if (It == Object.end())
    {
        return true;
    }
    if (!It->is_object())
    {
        OutError = FString::Printf("%s: \"Properties\" must be an object", *Where);
        return false;
    }
    Out = *It;
    return true;
}

// Refuses keys outside the list, so a misspelt "Locaton" is reported instead of being passed over
// and leaving the default in place. The match is case-sensitive.
bool CheckKeys(const FJson& Object, std::initializer_list<const char*> Known, const FString& Where, FString& OutError)
{
    for (auto It = Object.begin(); It != Object.end(); ++It)
    {
        bool bKnown = false;
        for (const char* Key : Known)
        {
            bKnown = bKnown || It.key() == Key;
        }
        if (!bKnown)
        {
            OutError = FString::Printf("%s: unknown key \"%s\"", *Where, *QuoteForMessage(It.key()));
            return false;
        }
    }
    return true;
}

// Each part is optional: with only "Location" given, rotation stays zero and scale stays one. Out
// is written only after all parts have been read, so a bad part leaves it unchanged.
bool ReadTransform(const FJson& Object, FTransform& Out, const FString& Where, FString& OutError)
{
    const auto It = Object.find("Transform");
    if (It == Object.end())
    {
        return true;
    }
    if (!It->is_object() || !CheckKeys(*It, {"Location", "Rotation", "Scale"}, Where + " Transform", OutError))
    {
        // CheckKeys has already written a message when a key was unknown; the general one is for a
        // value that is not an object. Telling them apart needs OutError to be empty on entry.
        if (OutError.IsEmpty())
        {
            OutError = FString::Printf("%s: \"Transform\" must be an object", *Where);
        }
        return false;
    }
    FVector Location = FVector::ZeroVector;
    FVector Rotation = FVector::ZeroVector;
    FVector Scale = FVector::OneVector;
    const std::pair<const char*, FVector*> Parts[] = {
        {"Location", &Location}, {"Rotation", &Rotation}, {"Scale", &Scale}};
    for (const auto& [Key, Target] : Parts)
    {
        const auto Part = It->find(Key);
        if (Part != It->end() && !ReadVector(*Part, *Target))
        {
            OutError = FString::Printf("%s: Transform %s must be an array of three finite numbers", *Where, Key);
            return false;
        }
    }
    Out = FTransform(FRotator(Rotation.X, Rotation.Y, Rotation.Z), Location, Scale);
    return true;
}

// Allows lengths from 1 to 1024. Dots, colons and slashes separate the parts of an object path, so
// a name holding one could not be told apart from a path.
bool IsValidObjectName(const FString& Name)
{
    if (Name.IsEmpty() || Name.Len() > 1024)
    {
        return false;
    }
    for (int32 Index = 0; Index < Name.Len(); ++Index)
    {
        // The cast matters where char is signed: the byte 0xC3, part of a UTF-8 letter, would
        // otherwise read as -61 and count as a control character below 32.
        const unsigned char C = static_cast<unsigned char>(Name[Index]);
        if (C < 32 || C == '.' || C == ':' || C == '/' || C == '\\' || C == '"' || C == '\'' || C == ',')
        {
            return false;
        }
    }
    return true;
}

// The checks run in order and stop at the first failure, so OutError keeps that one message. Only
// the name is required: without a class, the entry refers to a component the actor already has,
// which SpawnComponent looks up.
bool ParseComponent(const FJson& Value, const FString& Where, FLevelComponentData& Out, FString& OutError)
{
    if (!Value.is_object())
    {
        OutError = FString::Printf("%s: must be an object", *Where);
        return false;
    }
    if (!CheckKeys(Value, {"Name", "Class", "AttachTo", "Properties"}, Where, OutError) ||
        !ReadString(Value, "Name", Out.Name, true, Where, OutError) ||
        !ReadString(Value, "Class", Out.ClassPath, false, Where, OutError) ||
        !ReadString(Value, "AttachTo", Out.AttachTo, false, Where, OutError) ||
        !ReadProperties(Value, Out.Properties, Where, OutError))
    {
        return false;
    }
    if (!IsValidObjectName(Out.Name))
    {
        OutError = FString::Printf("%s: \"%s\" is not a valid component name", *Where, *QuoteForMessage(Out.Name));
        return false;
    }
    return true;
}

bool ParseActor(const FJson& Value, const FString& Where, FLevelActorData& Out, FString& OutError)
{
    if (!Value.is_object())
    {
        OutError = FString::Printf("%s: must be an object", *Where);
        return false;
    }
    if (!CheckKeys(Value, {"Class", "Name", "Owner", "Transform", "Properties", "Components"}, Where, OutError) ||
        !ReadString(Value, "Class", Out.ClassPath, true, Where, OutError) ||
        !ReadString(Value, "Name", Out.Name, false, Where, OutError) ||
        !ReadString(Value, "Owner", Out.Owner, false, Where, OutError) ||
        !ReadTransform(Value, Out.Transform, Where, OutError) ||
        !ReadProperties(Value, Out.Properties, Where, OutError))
    {
        return false;
    }
    // Whether the path leads to an actor class that can be spawned is settled later, by
    // CheckClasses; parsing resolves no class.
    if (!FAssetFileReader::IsPlausibleClassPath(Out.ClassPath))
    {
        OutError = FString::Printf("%s: \"%s\" is not a class path", *Where, *QuoteForMessage(Out.ClassPath));
        return false;
    }
    if (!Out.Name.IsEmpty() && !IsValidObjectName(Out.Name))
    {
        OutError = FString::Printf("%s: \"%s\" is not a valid actor name", *Where, *QuoteForMessage(Out.Name));
        return false;
    }
    const auto Components = Value.find("Components");
    if (Components == Value.end())
    {
        return true;
    }
    if (!Components->is_array())
    {
        OutError = FString::Printf("%s: \"Components\" must be an array", *Where);
        return false;
    }
    // Component names need to be unique within one actor only, so the set starts afresh here; two
    // actors may both have a "Mesh".
    TSet<FString> Names;
    for (size_t Index = 0; Index < Components->size(); ++Index)
    {
        FLevelComponentData Component;
        const FString ComponentWhere = FString::Printf("%s component %d", *Where, static_cast<int32>(Index));
        if (!ParseComponent((*Components)[Index], ComponentWhere, Component, OutError))
        {
            return false;
        }
        if (!Component.ClassPath.IsEmpty() && !FAssetFileReader::IsPlausibleClassPath(Component.ClassPath))
        {
            OutError = FString::Printf("%s: \"%s\" is not a class path", *ComponentWhere,
                                       *QuoteForMessage(Component.ClassPath));
            return false;
        }
        if (!Names.Add(Component.Name))
        {
            OutError = FString::Printf("%s: component \"%s\" is listed twice", *ComponentWhere, *QuoteForMessage(Component.Name));
            return false;
        }
        Out.Components.Add(std::move(Component));
    }
    return true;
}

// Index counts from 0 and must be valid in Level.Actors. With the source name "Town", a named
// actor reads as "Town: actor 3 (Gate)" and an unnamed one as "Town: actor 3".
FString DescribeActor(const FLevelData& Level, int32 Index)
{
    const FLevelActorData& Actor = Level.Actors[Index];
    return Actor.Name.IsEmpty() ? FString::Printf("%s: actor %d", *Level.SourceName, Index)
                                : FString::Printf("%s: actor %d (%s)", *Level.SourceName, Index, *QuoteForMessage(Actor.Name));
}

UActorComponent* FindComponentByName(AActor* Actor, const FString& Name)
{
    for (UActorComponent* Component : Actor->GetComponents())
    {
        if (IsValid(Component) && Component->GetName() == Name)
        {
            return Component;
        }
    }
    return nullptr;
}

bool ApplyProperties(UObject* Object, const FJson& Properties, const FString& Where, FString& OutError)
{
    // JSON null and {} both count as empty, so an entry without properties leaves the object as it
    // is.
    if (Properties.empty())
    {
        return true;
    }
    FString Error;
    if (!ReadObjectFromJson(Object, Properties, Where, Error))
    {
        OutError = Error;
        return false;
    }
    return true;
}

// Finds or makes the component and attaches it; its properties come later, once the actor's
// own properties, which may name it, are read.
UActorComponent* SpawnComponent(AActor* Actor, const FLevelComponentData& Data, const FString& Where, FString& OutError)
{
    UActorComponent* Component = FindComponentByName(Actor, Data.Name);
    if (Component)
    {
        if (!Data.ClassPath.IsEmpty())
        {
            UClass* Class = FLevelLoader::ResolveClass(Data.ClassPath);
            // The classes must be identical; a subclass of the named class is refused too.
            if (Class != Component->GetClass())
            {
                OutError = FString::Printf("%s: component \"%s\" is a %s, not %s", *Where, *Data.Name,
                                           *Component->GetClass()->GetName(), *Data.ClassPath);
                return nullptr;
            }
        }
    }
    else
    {
        if (Data.ClassPath.IsEmpty())
        {
            OutError =
                FString::Printf("%s: the actor has no component \"%s\" and no class is given", *Where, *Data.Name);
            return nullptr;
        }
        UClass* Class = FLevelLoader::ResolveClass(Data.ClassPath);
        // FindObject covers objects of any class inside the actor, so it also catches a name held
        // by something that is not a component. Making the new object under that name would clash
        // with it.
        if (FindObject<UObject>(Actor, *Data.Name))
        {
            OutError = FString::Printf("%s: the name \"%s\" is taken in the actor", *Where, *Data.Name);
            return nullptr;
        }
        Component = NewObject<UActorComponent>(Actor, Class, FName(*Data.Name), RF_Transient);
        // Later entries and AttachTo find components through the actor's own list, so the new one
        // is added to it at once.
        Actor->AddOwnedComponent(Component);
    }
    if (USceneComponent* Scene = Cast<USceneComponent>(Component))
    {
        if (!Data.AttachTo.IsEmpty())
        {
            // The parent must already exist, made by the actor or by an earlier entry: "Camera"
            // attached to "Arm" works only if "Arm" is built in or listed first.
            USceneComponent* Parent = Cast<USceneComponent>(FindComponentByName(Actor, Data.AttachTo));
            if (!Parent || Parent == Scene ||
                !Scene->AttachToComponent(Parent, FAttachmentTransformRules::KeepRelativeTransform))
            {
                OutError = FString::Printf("%s: component \"%s\" cannot be attached to \"%s\"", *Where, *Data.Name,
                                           *Data.AttachTo);
                return nullptr;
            }
        }
        else if (!Scene->GetAttachParent() && Actor->GetRootComponent() && Actor->GetRootComponent() != Scene)
        {
            // Without AttachTo, a loose component goes under the root. One that already has a
            // parent, or is the root, keeps its place.
            Scene->AttachToComponent(Actor->GetRootComponent(), FAttachmentTransformRules::KeepRelativeTransform);
        }
        else if (!Actor->GetRootComponent())
        {
            // In an actor without a root, this component becomes the root, and later entries
            // without a parent hang from it.
            Actor->SetRootComponent(Scene);
        }
    }
    return Component;
}

bool FinishComponent(UActorComponent* Component, const FLevelComponentData& Data, const FString& Where, FString& OutError)
{
    // A failed read returns before the registration is touched.
    if (!ApplyProperties(Component, Data.Properties, Where + " component " + Data.Name, OutError))
    {
        return false;
    }
    // A component registered before its stored properties came (one the actor made itself) is
    // registered again, so what it builds from them (a spline's curve, a mesh's render state)
    // follows them.
    if (Component->IsRegistered())
    {
        Component->UnregisterComponent();
    }
    Component->RegisterComponent();
    return true;
}
} // namespace

bool FLevelLoader::Parse(const nlohmann::ordered_json& Document, const FString& SourceName, FLevelData& Out,
                         FString& OutError)
{
    // Out is reset first, so nothing from an earlier level survives. On failure it may hold the
    // actors read so far, so use it only when the result is true.
    Out = FLevelData();
    Out.SourceName = SourceName;
    if (!Document.is_object())
    {
        OutError = FString::Printf("%s: a level must be a JSON object", *SourceName);
        return false;
    }
    if (!CheckKeys(Document, {"Actors", "GameMode"}, SourceName, OutError) ||
        !ReadString(Document, "GameMode", Out.GameModeClassPath, false, SourceName, OutError))
    {
        return false;
    }
    if (!Out.GameModeClassPath.IsEmpty() && !FAssetFileReader::IsPlausibleClassPath(Out.GameModeClassPath))
    {
        OutError = FString::Printf("%s: \"%s\" is not a class path", *SourceName, *QuoteForMessage(Out.GameModeClassPath));
        return false;
    }
    const auto Actors = Document.find("Actors");
    if (Actors == Document.end() || !Actors->is_array())
    {
        OutError = FString::Printf("%s: \"Actors\" must be an array", *SourceName);
        return false;
    }
    // Names compare as object names do, ignoring case.
    TSet<FString> Names;
    for (size_t Index = 0; Index < Actors->size(); ++Index)
    {
        FLevelActorData Actor;
        const FString Where = FString::Printf("%s: actor %d", *SourceName, static_cast<int32>(Index));
        if (!ParseActor((*Actors)[Index], Where, Actor, OutError))
        {
            return false;
        }
        if (!Actor.Name.IsEmpty() && !Names.Add(Actor.Name))
        {
            OutError = FString::Printf("%s: the name \"%s\" is used twice", *Where, *QuoteForMessage(Actor.Name));
            return false;
        }
        Out.Actors.Add(std::move(Actor));
    }
    // Owners are checked in a second pass because an owner may be listed after the actor it owns.
    // Only named actors can be owners. An actor "Gate" with the owner "gate" is refused, since the
    // two names count as the same and it would own itself.
    for (int32 Index = 0; Index < Out.Actors.Num(); ++Index)
    {
        const FString& Owner = Out.Actors[Index].Owner;
        if (!Owner.IsEmpty() && (!Names.Contains(Owner) || Owner.Equals(Out.Actors[Index].Name, ESearchCase::IgnoreCase)))
        {
            OutError = FString::Printf("%s: the owner \"%s\" is not another actor of the level", *DescribeActor(Out, Index),
                                       *QuoteForMessage(Owner));
            return false;
        }
    }
    return true;
}

bool FLevelLoader::ParseText(std::string_view Text, const FString& SourceName, FLevelData& Out, FString& OutError)
{
    FAssetFile File;
    // Text has no file name to derive a package from, so a fixed package name is used. SourceName
    // appears in messages and is stored in Out.
    if (!FAssetFileReader::ParseText(Text, SourceName, FString("/Game/Maps/Level"), File, OutError))
    {
        return false;
    }
    if (File.Kind != EAssetFileKind::Level)
    {
        OutError = FString::Printf("%s: not a level (a level has an \"Actors\" array)", *SourceName);
        return false;
    }
    return Parse(File.Body, SourceName, Out, OutError);
}

bool FLevelLoader::ReadFile(const FString& Filename, FLevelData& Out, FString& OutError)
{
    FAssetFile File;
    FString PackageName;
    // A file outside the known content folders has no package name; it can still be read, under
    // the same fixed name that ParseText uses.
    if (!FPackageName::TryConvertFilenameToLongPackageName(Filename, PackageName))
    {
        PackageName = "/Game/Maps/Level";
    }
    if (!FAssetFileReader::ReadFile(Filename, PackageName, File, OutError))
    {
        return false;
    }
    if (File.Kind != EAssetFileKind::Level)
    {
        OutError = FString::Printf("%s: not a level (a level has an \"Actors\" array)", *Filename);
        return false;
    }
    return Parse(File.Body, Filename, Out, OutError);
}

// A native class wins over a content class found by the same path, and a blocking load is tried
// only when both lookups fail. The result can be null, which CheckClasses tests for.
UClass* FLevelLoader::ResolveClass(const FString& ClassPath)
{
    if (UClass* Native = FindClassByName(ClassPath))
    {
        return Native;
    }
    if (UClass* Content = FContentClassRegistry::FindClass(ClassPath))
    {
        return Content;
    }
    return TSoftClassPtr<UObject>(FSoftObjectPath(ClassPath)).LoadSynchronous();
}

// Runs over the whole level before anything is spawned, so a wrong class in the last actor is
// found while the world still has none of the level's actors.
bool FLevelLoader::CheckClasses(const FLevelData& Level, FString& OutError)
{
    for (int32 Index = 0; Index < Level.Actors.Num(); ++Index)
    {
        const FLevelActorData& Actor = Level.Actors[Index];
        UClass* Class = ResolveClass(Actor.ClassPath);
        if (!Class || !Class->IsChildOf(AActor::StaticClass()) || Class->HasAnyClassFlags(CLASS_Abstract))
        {
            OutError = FString::Printf("%s: \"%s\" is not an actor class that can be spawned",
                                       *DescribeActor(Level, Index), *QuoteForMessage(Actor.ClassPath));
            return false;
        }
        for (const FLevelComponentData& Component : Actor.Components)
        {
            if (Component.ClassPath.IsEmpty())
            {
                continue;
            }
            UClass* ComponentClass = ResolveClass(Component.ClassPath);
            if (!ComponentClass || !ComponentClass->IsChildOf(UActorComponent::StaticClass()) ||
                ComponentClass->HasAnyClassFlags(CLASS_Abstract))
            {
                OutError = FString::Printf("%s: component \"%s\": \"%s\" is not a component class",
                                           *DescribeActor(Level, Index), *Component.Name, *Component.ClassPath);
                return false;
            }
        }
    }
    return true;
}

bool FLevelLoader::SpawnActors(UWorld* World, const FLevelData& Level, FString& OutError)
{
    if (!World || World->HasBegunPlay())
    {
        OutError = FString::Printf("%s: the level can only be spawned into a world before play", *Level.SourceName);
        return false;
    }
    if (!CheckClasses(Level, OutError))
    {
        return false;
    }
    TArray<AActor*> SpawnedActors;
    for (int32 Index = 0; Index < Level.Actors.Num(); ++Index)
    {
        const FLevelActorData& Data = Level.Actors[Index];
        const FString Where = DescribeActor(Level, Index);
        FActorSpawnParameters Parameters;
        Parameters.Name = Data.Name.IsEmpty() ? FName() : FName(*Data.Name);
        // Deferred construction holds the actor back until FinishSpawning below, so its components
        // and stored properties are in place when construction completes.
        Parameters.bDeferConstruction = true;
        AActor* Actor = World->SpawnActor(ResolveClass(Data.ClassPath), &Data.Transform, Parameters);
        if (!Actor)
        {
            OutError = FString::Printf("%s: cannot be spawned", *Where);
            return false;
        }
        // Components first: an actor property may name one of them (a spline, say).
        TArray<UActorComponent*> Spawned;
        for (const FLevelComponentData& Component : Data.Components)
        {
            UActorComponent* Made = SpawnComponent(Actor, Component, Where, OutError);
            if (!Made)
            {
                return false;
            }
            Spawned.Add(Made);
        }
        if (!ApplyProperties(Actor, Data.Properties, Where, OutError))
        {
            return false;
        }
        // Spawned and Data.Components have the same length and order, because a component that
        // cannot be made ends the function above. The shared index relies on that.
        for (int32 ComponentIndex = 0; ComponentIndex < Spawned.Num(); ++ComponentIndex)
        {
            if (!FinishComponent(Spawned[ComponentIndex], Data.Components[ComponentIndex], Where, OutError))
            {
                return false;
            }
        }
        if (USceneComponent* Root = Actor->GetRootComponent())
        {
            // Attachments and properties may have moved parts since the spawn, so world transforms
            // are worked out again from the root before spawning finishes.
            Root->UpdateComponentToWorld();
        }
        Actor->FinishSpawning(Data.Transform);
        // SpawnedActors must gain exactly one entry per level actor, since the owner pass below
        // uses the same index for both lists.
        SpawnedActors.Add(Actor);
    }
    // Owners last, so an actor may be owned by one listed after it (a seat's castle, which the
    // seat's slot refers to, comes first).
    for (int32 Index = 0; Index < Level.Actors.Num(); ++Index)
    {
        if (!Level.Actors[Index].Owner.IsEmpty())
        {
            for (int32 Other = 0; Other < Level.Actors.Num(); ++Other)
            {
                // In data from Parse the owner exists and names are unique, so exactly one actor
                // matches; case is ignored here as it was there.
                if (Level.Actors[Other].Name.Equals(Level.Actors[Index].Owner, ESearchCase::IgnoreCase))
                {
                    SpawnedActors[Index]->SetOwner(SpawnedActors[Other]);
                }
            }
        }
    }
    return true;
}
