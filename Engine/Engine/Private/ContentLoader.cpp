/*
 * Turns object paths into live objects. LoadObjectFromPath tries native classes, registered
 * content classes and objects in memory, and only then reads a file and gives it to
 * CreateFromFile, which builds a class asset or a plain object. Classes named in a file go through
 * ResolveClass, which can lead back to LoadObjectFromPath, so loads nest and a set of packages in
 * flight ends circular ones. InstallLoadHook connects all this to object loading and string table
 * lookup. Errors travel as text through out parameters, and the hooks log them.
 */
#include "ContentLoader.h"

#include "Blueprint.h"
#include "ContentClassRegistry.h"
#include "DataTable.h"
#include "Internationalization/StringTableRegistry.h"
#include "Misc/MessageQuote.h"
#include "PackageName.h"
#include "StringTableAsset.h"
#include "UObject/JsonObjectReader.h"
#include "UObject/UObjectGlobals.h"

#include <filesystem>

DEFINE_LOG_CATEGORY_STATIC(LogContentLoader, Log, All);

namespace
{
// Packages being read right now: a reference back into one of them finds what exists so far.
TSet<FName>& PackagesInFlight()
{
    static TSet<FName> Packages;
    return Packages;
}

// Marks a package for as long as CreateFromFile works on it; the destructor clears the mark on
// every way out. The set does not count, so a package must not be entered a second time while it
// is marked. LoadObjectFromPath looks at the set before it reads a file.
struct FScopedPackageLoad
{
    FName Package;
    explicit FScopedPackageLoad(FName InPackage) : Package(InPackage) { PackagesInFlight().Add(Package); }
    ~FScopedPackageLoad() { PackagesInFlight().Remove(Package); }
};

TSet<FName>& ContentStringTables()
{
    // Remembers which registered tables came from content, so that ForgetContentStringTables
    // unregisters these and leaves the others alone.
    static TSet<FName> Tables;
    return Tables;
}

// Texts ask again every time they are shown: a table that did not load is told once.
TSet<FName>& MissingStringTables()
{
    static TSet<FName> Tables;
    return Tables;
}

// A table ID is the table asset's object path; it may come from a save or a mod, so it only
// ever loads through the content paths, and only a string table asset counts.
bool LoadContentStringTable(FName TableId)
{
    if (MissingStringTables().Contains(TableId))
    {
        return false;
    }
    FString Error;
    const auto* Table = Cast<UStringTable>(FContentLoader::LoadObjectFromPath(UStringTable::StaticClass(), TableId.ToString(), &Error));
    // A failed load and an asset of another type both arrive here as null. An empty error text
    // means that something was loaded but is not a string table.
    if (!Table)
    {
        UE_LOG(LogContentLoader, Warning, "string table %s: %s", *QuoteForMessage(TableId.ToString()),
               Error.IsEmpty() ? "the asset is not a string table" : *Error);
        MissingStringTables().Add(TableId);
        return false;
    }
    FStringTable Entry;
    // Registered under the ID that was asked for, so the next lookup of that ID finds it.
    Entry.TableId = TableId;
    Entry.Namespace = Table->Namespace;
    Entry.Entries = Table->Entries;
    FStringTableRegistry::Get().RegisterStringTable(Entry);
    ContentStringTables().Add(TableId);
    return true;
}

TMap<FString, FContentLoader::FClassAssetExtension>& ClassAssetExtensions()
{
    // Handlers for additional keys in class asset files. RegisterClassAssetExtension fills the map
    // and CreateFromFile consults it.
    static TMap<FString, FContentLoader::FClassAssetExtension> Extensions;
    return Extensions;
}

bool SetError(FString* OutError, const FString& Message)
{
    // Callers who do not want the text may pass null.
    if (OutError)
    {
        *OutError = Message;
    }
    return false;
}

bool WantsClass(const UClass* Class)
{
    // Tells whether the caller wants a class as the object itself, not an instance of one. A null
    // class, meaning any type, counts as no.
    return Class && Class->IsChildOf(UClass::StaticClass());
}

// A class asset's UBlueprint stands for its class when a class is asked for.
UObject* AsRequested(UClass* Class, UObject* Found)
{
    if (UBlueprint* Blueprint = Cast<UBlueprint>(Found); Blueprint && WantsClass(Class))
    {
        return Blueprint->GeneratedClass;
    }
    // Nothing is checked against Class here, so the result may be of another type; ResolveClass
    // and LoadContentStringTable cast it for that reason.
    return Found;
}

UBlueprint* MakeNativeClassAsset(const FString& PackageName, UClass* NativeClass)
{
    UPackage* Package = CreatePackage(*PackageName);
    const FName AssetName(FPackageName::GetShortName(PackageName));
    // Repeated loads of one path return the same blueprint, so pointers to it stay comparable.
    if (UBlueprint* Existing = Cast<UBlueprint>(FindObjectFast(Package, AssetName)))
    {
        return Existing;
    }
    // Classes live for the whole run; so do the assets that stand for them.
    UBlueprint* Blueprint = NewObject<UBlueprint>(Package, AssetName, RF_Public | RF_Standalone);
    Blueprint->GeneratedClass = NativeClass;
    Blueprint->ParentClass = NativeClass->GetSuperClass();
    return Blueprint;
}

void Discard(UObject* Object)
{
    if (Object)
    {
        Object->MarkPendingKill();
    }
}

// Named sub-objects are all made, inside the asset, before any property is read, so that
// the asset and the sub-objects can refer to each other (in any order) by relative path.
bool CreateSubObjects(UObject* Asset, const FAssetFile& File, FString& OutError)
{
    TArray<UObject*> Made;
    for (const nlohmann::ordered_json& Entry : File.SubObjects)
    {
        // Each entry must hold "Name" and "Class" as strings, because these lookups have no
        // fallback for a missing key.
        const FString Name(Entry["Name"].get<std::string>());
        FString Problem;
        if (!IsValidObjectName(Name, false, &Problem))
        {
            OutError = FString::Printf("sub-object '%s': %s", *Name, *Problem);
            return false;
        }
        // Names are unique within the asset. The earlier sub-objects already exist at this point,
        // so a repeated name is found here.
        if (FindObjectFast(Asset, FName(*Name)))
        {
            OutError = FString::Printf("sub-object '%s' is named twice", *Name);
            return false;
        }
        const FString ClassPath(Entry["Class"].get<std::string>());
        UClass* Class = FContentLoader::ResolveClass(ClassPath, Problem);
        if (!Class)
        {
            OutError = FString::Printf("sub-object '%s': %s", *Name, *Problem);
            return false;
        }
        // Refused before NewObject runs: such a class has no instances of its own, and a class
        // object is not made this way.
        if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Interface) || WantsClass(Class))
        {
            OutError = FString::Printf("sub-object '%s': class %s cannot have objects (abstract, an interface or a class)", *Name, *ClassPath);
            return false;
        }
        Made.Add(NewObject<UObject>(Asset, Class, FName(*Name), RF_Public | RF_WasLoaded));
    }
    for (int32 i = 0; i < Made.Num(); ++i)
    {
        // Every entry either added one object above or ended the function, so both lists have the
        // same order and one index serves both.
        const nlohmann::ordered_json& Entry = File.SubObjects[static_cast<size_t>(i)];
        const auto Properties = Entry.find("Properties");
        // "Properties" may be left out, and the sub-object then keeps its defaults. The
        // sub-object's name is added to the source name so that a message tells which one was
        // being read.
        if (Properties != Entry.end() && !ReadObjectFromJson(Made[i], *Properties, File.SourceName + ":" + Made[i]->GetName(), OutError))
        {
            return false;
        }
    }
    // A separate pass, so that PostLoad finds the properties of all the sub-objects filled in.
    // Those of the asset itself are read only after this function returns, so a sub-object's
    // PostLoad must not depend on them.
    for (UObject* SubObject : Made)
    {
        SubObject->SetFlags(RF_LoadCompleted);
        SubObject->PostLoad();
    }
    return true;
}

// Classes are never destroyed (their default objects and instances outlive any collection),
// so a refused class asset's class moves out of the way, where no path finds it.
void DiscardClass(UClass* Class)
{
    UPackage* Transient = GetTransientPackage();
    // Several classes may be refused in one run, so each needs a name of its own in the transient
    // package.
    const FName Name = MakeUniqueObjectName(Transient, UClass::StaticClass(), FName("RefusedClassAsset"));
    Class->Rename(*Name.ToString(), Transient);
}
} // namespace

void FContentLoader::RegisterClassAssetExtension(const char* Key, FClassAssetExtension Extension)
{
    // The key is made known in two places: to the file reader as a class asset key, and to
    // CreateFromFile through the handler map. A key without a handler makes the load fail as
    // unknown.
    FAssetFileReader::AddClassAssetKey(Key);
    ClassAssetExtensions().Add(FString(Key), std::move(Extension));
}

void FContentLoader::InstallLoadHook()
{
    SetLoadObjectHook([](UClass* Class, const FString& Path) {
        FString Error;
        UObject* Loaded = LoadObjectFromPath(Class, Path, &Error);
        // Some lookups fail without a message, such as a "/Script/" path that names nothing; these
        // return null and log nothing.
        if (!Loaded && !Error.IsEmpty())
        {
            UE_LOG(LogContentLoader, Warning, "%s", *Error);
        }
        return Loaded;
    });
    // Lets the registry ask for a table by ID when it needs one, so content tables load on demand.
    FStringTableRegistry::Get().SetLoader(&LoadContentStringTable);
}

void FContentLoader::ForgetContentStringTables()
{
    // The IDs are needed for unregistering, so the set is emptied only afterwards.
    for (const FName& TableId : ContentStringTables())
    {
        FStringTableRegistry::Get().UnregisterStringTable(TableId);
    }
    ContentStringTables().Empty();
    // Tables that failed earlier get another try, and another warning if they fail again.
    MissingStringTables().Empty();
}

UClass* FContentLoader::ResolveClass(const FString& ClassPath, FString& OutError)
{
    // Native paths are settled here: an unknown one is an error and is not looked for among files.
    if (ClassPath.StartsWith("/Script/"))
    {
        UClass* Class = FindClassByName(ClassPath);
        if (!Class)
        {
            OutError = FString::Printf("class %s is not known", *ClassPath);
        }
        return Class;
    }
    if (UClass* Content = FContentClassRegistry::FindClass(ClassPath))
    {
        return Content;
    }
    FString Error;
    // Asking for a class makes LoadObjectFromPath return the generated class even if the path
    // names the blueprint, so "/Game/Dir/BP_X.BP_X" and "/Game/Dir/BP_X.BP_X_C" both work.
    UClass* Class = Cast<UClass>(LoadObjectFromPath(UClass::StaticClass(), ClassPath, &Error));
    if (!Class)
    {
        // An empty error means that the path led to an object which is not a class.
        OutError = Error.IsEmpty() ? FString::Printf("class %s is not a class", *ClassPath)
                                   : FString::Printf("class %s does not load (%s)", *ClassPath, *Error);
    }
    return Class;
}

UObject* FContentLoader::LoadObjectFromPath(UClass* Class, const FString& Path, FString* OutError)
{
    // The empty path is tested first because the last condition reads the first character.
    if (Path.IsEmpty() || Path == "None" || Path[0] != '/')
    {
        SetError(OutError, FString::Printf("'%s' is not an object path", *QuoteForMessage(Path)));
        return nullptr;
    }
    if (Path.StartsWith("/Script/"))
    {
        // Native objects are only looked up and never read from a file. A failure here sets no
        // error text.
        return WantsClass(Class) ? FindClassByName(Path) : StaticFindObject(Class, nullptr, *Path);
    }
    const FString PackageName = FPackageName::ObjectPathToPackageName(Path);
    if (UClass* Content = FContentClassRegistry::FindClass(Path))
    {
        // The "_C" name is the class itself. Any other accepted name is the asset, for which a
        // blueprint is made on demand; AsRequested turns that back into the class if one was asked
        // for.
        if (FPackageName::ObjectPathToObjectName(Path).EndsWith("_C"))
        {
            return Content;
        }
        return AsRequested(Class, MakeNativeClassAsset(PackageName, Content));
    }
    // Has to come before the check for packages in flight: a reference back into a half-read
    // package then gets the object that already exists, which is how an asset and its sub-objects
    // can refer to each other.
    if (UObject* Found = StaticFindObject(nullptr, nullptr, *Path))
    {
        return AsRequested(Class, Found);
    }
    // "/Game/Dir/BP_X.BP_X_C" is made by loading "/Game/Dir/BP_X".
    if (PackagesInFlight().Contains(FName(PackageName)))
    {
        // Reached only if the object does not exist yet, for example when a class asset's chain of
        // parents leads back to itself. Reading the file again would recurse without end.
        SetError(OutError, FString::Printf("%s refers back to itself while it is being read", *Path));
        return nullptr;
    }
    FString Reason;
    // The package name is checked before it is turned into a file name.
    if (!FPackageName::IsValidLongPackageName(PackageName, &Reason))
    {
        SetError(OutError, FString::Printf("cannot load %s: %s", *Path, *Reason));
        return nullptr;
    }
    FString Filename;
    FPackageName::TryConvertLongPackageNameToFilename(PackageName, Filename);
    std::error_code Exists;
    // With the error code overload a file system error counts as a missing file and throws
    // nothing.
    if (!std::filesystem::is_regular_file(std::filesystem::path(Filename.ToStdString()), Exists))
    {
        SetError(OutError, FString::Printf("cannot load %s: there is no file %s", *Path, *Filename));
        return nullptr;
    }
    FAssetFile File;
    FString Error;
    if (!FAssetFileReader::ReadFile(Filename, PackageName, File, Error))
    {
        SetError(OutError, Error);
        return nullptr;
    }
    if (!CreateFromFile(File, Error))
    {
        SetError(OutError, Error);
        return nullptr;
    }
    // The path is looked up afresh because the object asked for need not be the one CreateFromFile
    // returns: for a "_C" path that is the blueprint, while the caller named its class.
    UObject* Found = StaticFindObject(nullptr, nullptr, *Path);
    if (!Found)
    {
        SetError(OutError, FString::Printf("%s: the file holds no object %s", *Filename, *Path));
    }
    return AsRequested(Class, Found);
}

UObject* FContentLoader::CreateFromFile(const FAssetFile& File, FString& OutError)
{
    // Messages of the property reader name the file already.
    auto Fail = [&](const FString& Problem) -> UObject* {
        OutError = Problem.StartsWith(File.SourceName) ? Problem : FString::Printf("%s: %s", *File.SourceName, *Problem);
        return nullptr;
    };
    if (File.Kind == EAssetFileKind::Level)
    {
        return Fail("is a level; levels are opened, not loaded as objects");
    }
    FString Problem;
    if (!IsValidObjectName(File.AssetName, false, &Problem))
    {
        return Fail(FString::Printf("the file name is not an object name: %s", *Problem));
    }
    const FName PackageName(File.PackageName);
    // Marked before ResolveClass, which may load other packages that refer back to this one.
    FScopedPackageLoad InFlight(PackageName);
    UClass* Class = ResolveClass(File.ClassPath, Problem);
    if (!Class)
    {
        return Fail(Problem);
    }
    UPackage* Package = CreatePackage(*File.PackageName);
    const FName AssetName(File.AssetName);
    // Checked after ResolveClass, since loading the class can bring further objects into memory.
    if (FindObjectFast(Package, AssetName))
    {
        return Fail(FString::Printf("%s is already loaded", *File.GetObjectPath()));
    }

    if (File.Kind == EAssetFileKind::ClassAsset)
    {
        // Only interfaces are refused as parents; an abstract class may be derived from.
        if (Class->HasAnyClassFlags(CLASS_Interface))
        {
            return Fail(FString::Printf("\"ParentClass\" %s is an interface", *File.ClassPath));
        }
        const FName ClassName(File.AssetName + "_C");
        if (FindObjectFast(Package, ClassName))
        {
            return Fail(FString::Printf("%s.%s is already loaded", *File.PackageName, *ClassName.ToString()));
        }
        UClass* Generated = UClass::CreateDerivedClass(Class, Package, ClassName);
        // The file's body is read into the default object of the new class, so the values become
        // the defaults of its instances.
        UObject* Defaults = Generated->GetDefaultObject();
        if (!ReadObjectFromJson(Defaults, File.Body, File.SourceName, Problem))
        {
            // From here on every failure must move the class away. Left in the package it would be
            // found by its path, and a second attempt would end at the check for an existing class
            // above.
            DiscardClass(Generated);
            return Fail(Problem);
        }
        for (auto It = File.Extensions.begin(); It != File.Extensions.end(); ++It)
        {
            const FClassAssetExtension* Extension = ClassAssetExtensions().Find(FString(It.key()));
            // Handlers run after the defaults are read, so they can rely on them. The first
            // missing or failing handler refuses the whole asset.
            if (!Extension || !(*Extension)(Generated, It.value(), File.SourceName, Problem))
            {
                DiscardClass(Generated);
                return Fail(Extension ? Problem : FString::Printf("unknown key \"%s\"", *QuoteForMessage(It.key())));
            }
        }
        // Classes live for the whole run; so does the asset that stands for one.
        UBlueprint* Blueprint = NewObject<UBlueprint>(Package, AssetName, RF_Public | RF_Standalone | RF_WasLoaded);
        // The blueprint is made last, so a refused file leaves none behind.
        Blueprint->GeneratedClass = Generated;
        Blueprint->ParentClass = Class;
        Blueprint->SetFlags(RF_LoadCompleted);
        return Blueprint;
    }

    if (Class->HasAnyClassFlags(CLASS_Abstract | CLASS_Interface) || WantsClass(Class))
    {
        return Fail(FString::Printf("\"Class\" %s cannot have assets (abstract, an interface or a class)", *File.ClassPath));
    }
    UObject* Object = NewObject<UObject>(Package, Class, AssetName, RF_Public | RF_WasLoaded);
    // The order matters: sub-objects have to exist before the body that may refer to them is read,
    // and a failure among them skips the body. A data table reads the body with its own importer.
    const bool bRead = CreateSubObjects(Object, File, Problem) &&
                       (Object->IsA<UDataTable>() ? static_cast<UDataTable*>(Object)->ImportFromAssetJson(File.Body, File.SourceName, Problem)
                                                  : ReadObjectFromJson(Object, File.Body, File.SourceName, Problem));
    if (!bRead)
    {
        // Marked for destruction so that a half-read asset is not kept in use.
        Discard(Object);
        return Fail(Problem);
    }
    Object->SetFlags(RF_LoadCompleted);
    // Runs once the properties of the asset and of its sub-objects are in place.
    Object->PostLoad();
    return Object;
}
