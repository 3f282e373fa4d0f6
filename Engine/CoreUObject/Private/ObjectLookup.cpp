/*
 * Finds objects by path or name, creates packages and generates unique names. Lookups go through
 * the global (outer, name) hash one path segment at a time, while types can also be found by short
 * name. Finding never loads anything; StaticLoadObject tries a find first and then falls back on
 * the installed load hook. Text is turned into names with FName::Find during lookups, so searching
 * for unknown text adds no names.
 */
#include "ObjectInternals.h"

#include "UObject/GarbageCollection.h"

#include <cstring>

namespace
{
FLoadObjectHook& LoadHook()
{
    static FLoadObjectHook* Hook = new FLoadObjectHook;
    return *Hook;
}

bool IsPathDelimiter(char C)
{
    return C == '.' || C == ':';
}

// Walks "A.B:C" from Start; segments must be names made before (nothing is interned).
UObject* ResolvePath(const UObject* Start, const FString& Path, size_t Begin, bool bEvenIfPendingKill)
{
    const std::string& S = Path.ToStdString();
    const UObject* Current = Start;
    size_t i = Begin;
    // The bound includes the end so that a trailing delimiter fails. For "A." the first pass ends
    // with i at 2, which equals the size, and the second finds an empty segment and returns null.
    while (i <= S.size())
    {
        size_t End = i;
        while (End < S.size() && !IsPathDelimiter(S[End]))
        {
            ++End;
        }
        if (End == i)
        {
            return nullptr;
        }
        const FName Segment = FName::Find(S.substr(i, End - i).c_str());
        // Text that was never made into a name cannot be the name of an object.
        if (Segment.IsNone())
        {
            return nullptr;
        }
        Current = FUObjectArray::Get().HashFind(Current, Segment);
        // An object pending kill fails the lookup wherever it stands in the path, hiding its
        // children too.
        if (!Current || (!bEvenIfPendingKill && Current->IsPendingKill()))
        {
            return nullptr;
        }
        i = End + 1;
    }
    return const_cast<UObject*>(Current);
}
} // namespace

UPackage* GetTransientPackage()
{
    // Made on the first call and rooted, so the collector keeps it and the cached pointer stays
    // valid.
    static UPackage* Package = [] {
        UPackage* Made = CreatePackage("/Engine/Transient");
        Made->SetFlags(RF_Transient);
        Made->AddToRoot();
        return Made;
    }();
    return Package;
}

UPackage* CreatePackage(const TCHAR* PackageName)
{
    FString Reason;
    if (!PackageName || PackageName[0] != '/' || !IsValidObjectName(PackageName, true, &Reason))
    {
        LowLevelFatalError("CreatePackage: '%s' is not a package name (%s)", PackageName ? PackageName : "", Reason.IsEmpty() ? "it must start with /" : *Reason);
    }
    // An existing live package is returned as is, which makes repeated calls harmless. One pending
    // kill falls through, and StaticConstructObject moves it off the name.
    if (UObject* Existing = FUObjectArray::Get().HashFind(nullptr, FName(PackageName)); Existing && !Existing->IsPendingKill())
    {
        if (UPackage* Package = Cast<UPackage>(Existing))
        {
            return Package;
        }
        LowLevelFatalError("CreatePackage: %s exists and is not a package", *Existing->GetFullName());
    }
    return static_cast<UPackage*>(StaticConstructObject(UPackage::StaticClass(), nullptr, FName(PackageName), RF_Public));
}

FName MakeUniqueObjectName(UObject* Outer, const UClass* Class, FName BaseName)
{
    static TMap<FName, int32>* Counters = new TMap<FName, int32>;
    // Any number on BaseName is dropped, so numbered variants of one name share a counter.
    const FName Base = BaseName.IsNone() ? (Class ? Class->GetFName() : FName("Object")) : FName(BaseName, NAME_NO_NUMBER_INTERNAL);
    // The counter belongs to the base name, not to the outer, and only goes up. With it at 4 the
    // next candidate has internal number 5 and reads Base_4; if the outer already holds that,
    // Base_5 is tried.
    int32& Counter = Counters->FindOrAdd(Base);
    FName Candidate;
    do
    {
        // Internal number N + 1 reads "Base_N".
        Candidate = FName(Base, ++Counter);
    } while (FUObjectArray::Get().HashFind(Outer, Candidate));
    return Candidate;
}

bool IsValidObjectName(const FString& Name, bool bPackage, FString* OutReason)
{
    static const char Invalid[] = "\"' ,.:|&!~@#(){}[]=;^%$`\n\r\t";
    if (Name.IsEmpty() || Name == "None")
    {
        if (OutReason)
        {
            *OutReason = "an object needs a name other than None";
        }
        return false;
    }
    for (const char C : Name.ToStdString())
    {
        // A slash is allowed only in package names. The cast keeps bytes above 0x7F, as in UTF-8
        // text, from turning negative and passing for control characters.
        const bool bBad = (C == '/' && !bPackage) || static_cast<unsigned char>(C) < 0x20 || (C != '\0' && std::strchr(Invalid, C) != nullptr);
        if (bBad)
        {
            if (OutReason)
            {
                *OutReason = FString::Printf("the character '%c' is not allowed in object names", C >= 0x20 ? C : '?');
            }
            return false;
        }
    }
    return true;
}

UObject* StaticFindObject(const UClass* Class, const UObject* Outer, const TCHAR* Name, bool bExactClass)
{
    // Native types may still be waiting to be built, and could not be found before that.
    TessaronObjects::FlushPendingRegistrations();
    if (!Name || !*Name)
    {
        return nullptr;
    }
    const FString Path = FString(Name).TrimStartAndEnd();
    if (Path.IsEmpty() || Path == "None")
    {
        return nullptr;
    }
    // A path from the top ignores the outer.
    const UObject* Start = Path[0] == '/' ? nullptr : Outer;
    // A relative path starts at Outer; with a null Outer its first segment must name a top-level
    // object.
    UObject* Found = ResolvePath(Start, Path, 0, false);
    if (!Found)
    {
        return nullptr;
    }
    // An object of the wrong class counts as not found. The callers' static casts rely on this
    // filter.
    if (Class && (bExactClass ? Found->GetClass() != Class : !Found->IsA(Class)))
    {
        return nullptr;
    }
    return Found;
}

UObject* FindObjectFast(const UObject* Outer, FName Name, bool bEvenIfPendingKill)
{
    // Looks at direct children of Outer only and takes Name as a single name, not a path.
    UObject* Found = FUObjectArray::Get().HashFind(Outer, Name);
    return Found && (bEvenIfPendingKill || !Found->IsPendingKill()) ? Found : nullptr;
}

namespace
{
UField* FindFieldByName(const UClass* FieldClass, const FString& NameOrPath)
{
    TessaronObjects::FlushPendingRegistrations();
    const FString Text = NameOrPath.TrimStartAndEnd();
    if (Text.IsEmpty())
    {
        return nullptr;
    }
    // A full path must match exactly; the short name and prefix rules below apply only to text
    // without a leading slash.
    if (Text[0] == '/')
    {
        return static_cast<UField*>(StaticFindObject(FieldClass, nullptr, *Text));
    }
    const FName Short = FName::Find(*Text);
    if (UField* Found = Short.IsNone() ? nullptr : TessaronObjects::FindFieldByShortName(FieldClass, Short))
    {
        return Found;
    }
    // The C++ spelling: UFamilyBase, AActor, FResourceValue.
    if (Text.Len() > 1 && (Text[0] == 'U' || Text[0] == 'A' || Text[0] == 'F'))
    {
        // Tried only after the text as written has failed, so a type whose real name starts with
        // one of these letters wins. "AActor" is looked up again as "Actor".
        const FName Stripped = FName::Find(*Text.Mid(1));
        return Stripped.IsNone() ? nullptr : TessaronObjects::FindFieldByShortName(FieldClass, Stripped);
    }
    return nullptr;
}
} // namespace

UClass* FindClassByName(const FString& NameOrPath)
{
    return static_cast<UClass*>(FindFieldByName(UClass::StaticClass(), NameOrPath));
}

UScriptStruct* FindStructByName(const FString& NameOrPath)
{
    return static_cast<UScriptStruct*>(FindFieldByName(UScriptStruct::StaticClass(), NameOrPath));
}

UEnum* FindEnumByName(const FString& NameOrPath)
{
    return static_cast<UEnum*>(FindFieldByName(UEnum::StaticClass(), NameOrPath));
}

void SetLoadObjectHook(FLoadObjectHook Hook)
{
    LoadHook() = std::move(Hook);
}

UObject* StaticLoadObject(UClass* Class, UObject* Outer, const TCHAR* Name)
{
    if (UObject* Found = StaticFindObject(Class, Outer, Name))
    {
        return Found;
    }
    // Builds a full path for the hook: "Door" in outer /Game/Map becomes /Game/Map.Door. A name
    // that already starts with a slash is used unchanged.
    const FString Path = Outer && Name && Name[0] != '/' ? Outer->GetPathName() + "." + Name : FString(Name);
    UObject* Loaded = nullptr;
    // Without a hook, or for a path that does not start with a slash, nothing is loaded and the
    // warning below is logged.
    if (LoadHook() && !Path.IsEmpty() && Path[0] == '/')
    {
        Loaded = LoadHook()(Class, Path);
    }
    // The hook's result is checked here because callers expect an object of the requested class.
    if (Loaded && Class && !Loaded->IsA(Class))
    {
        UE_LOG(LogUObject, Warning, "LoadObject: %s is not a %s", *Loaded->GetFullName(), *Class->GetName());
        return nullptr;
    }
    if (!Loaded)
    {
        UE_LOG(LogUObject, Warning, "LoadObject: cannot find or load %s", *Path);
    }
    return Loaded;
}
