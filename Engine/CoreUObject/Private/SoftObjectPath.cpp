/*
 * Refers to objects by text path, so an object can be named without being loaded. FSoftObjectPath
 * splits a path into an asset part and a sub-object part after the colon, and can write, parse,
 * find or load it. FSoftObjectPtr adds a weak cache on top: Get only looks for an existing object,
 * while LoadSynchronous goes on to load it. Both path structs are also registered with the
 * reflection system.
 */
#include "ObjectInternals.h"

#include "UObject/GeneratedCodeHelpers.h"
#include "UObject/PropertyText.h"

FSoftObjectPath::FSoftObjectPath(const UObject* Object)
{
    if (Object)
    {
        SetPath(Object->GetPathName());
    }
}

void FSoftObjectPath::SetPath(const FString& Path)
{
    const FString Text = Path.TrimStartAndEnd();
    if (Text.IsEmpty() || Text == "None")
    {
        Reset();
        return;
    }
    FString Asset = Text;
    FString Sub;
    int32 Colon = INDEX_NONE;
    // Split at the first colon before looking for a dot, so dots in the sub-path do not count.
    // "/Game/A.A:Part.B" becomes "/Game/A.A" and "Part.B".
    if (Text.FindChar(':', Colon))
    {
        Asset = Text.Left(Colon);
        Sub = Text.Mid(Colon + 1);
    }
    int32 Dot = INDEX_NONE;
    int32 Slash = INDEX_NONE;
    // "/Game/Maps/Town" has no dot and its last slash is at index 10, so "Town" is appended to
    // give "/Game/Maps/Town.Town".
    if (Asset.StartsWith("/") && !Asset.FindChar('.', Dot) && Asset.FindLastChar('/', Slash))
    {
        // A package name stands for its asset of the same name.
        Asset = Asset + "." + Asset.Mid(Slash + 1);
    }
    AssetPathName = FName(Asset);
    SubPathString = Sub;
}

FString FSoftObjectPath::ToString() const
{
    if (IsNull())
    {
        return FString();
    }
    FString Result = AssetPathName.ToString();
    if (!SubPathString.IsEmpty())
    {
        Result += ":" + SubPathString;
    }
    return Result;
}

FString FSoftObjectPath::GetLongPackageName() const
{
    const FString Asset = GetAssetPathString();
    int32 Dot = INDEX_NONE;
    return Asset.FindChar('.', Dot) ? Asset.Left(Dot) : Asset;
}

// Takes everything after the first dot; with no dot, the part after the last slash; with neither,
// the whole text.
FString FSoftObjectPath::GetAssetName() const
{
    const FString Asset = GetAssetPathString();
    int32 Dot = INDEX_NONE;
    if (Asset.FindChar('.', Dot))
    {
        return Asset.Mid(Dot + 1);
    }
    int32 Slash = INDEX_NONE;
    return Asset.FindLastChar('/', Slash) ? Asset.Mid(Slash + 1) : Asset;
}

UObject* FSoftObjectPath::ResolveObject() const
{
    return IsNull() ? nullptr : StaticFindObject(UObject::StaticClass(), nullptr, *ToString());
}

UObject* FSoftObjectPath::TryLoad() const
{
    if (IsNull())
    {
        return nullptr;
    }
    if (UObject* Found = ResolveObject())
    {
        return Found;
    }
    return StaticLoadObject(UObject::StaticClass(), nullptr, *ToString());
}

bool FSoftObjectPath::ExportTextItem(FString& Out, uint32 PortFlags) const
{
    if (IsNull())
    {
        // SetPath turns "None" back into the null path, so the text survives a round trip.
        Out += "None";
    }
    else
    {
        FPropertyText::AppendPath(Out, ToString(), (PortFlags & PPF_Delimited) != 0);
    }
    return true;
}

// Buffer moves and the path changes only on success, so a failed import leaves both as they were.
bool FSoftObjectPath::ImportTextItem(const TCHAR*& Buffer, uint32 PortFlags, FString* OutError)
{
    FString Text;
    FString Error;
    const TCHAR* End = FPropertyText::ReadPath(FPropertyText::SkipBlanks(Buffer), Text, Error);
    if (!End && *FPropertyText::SkipBlanks(Buffer) == '\0')
    {
        // An empty text is the null path.
        End = FPropertyText::SkipBlanks(Buffer);
        Error.Empty();
    }
    if (!End)
    {
        if (OutError)
        {
            *OutError = Error;
        }
        return false;
    }
    if (!Text.IsEmpty() && Text != "None" && Text[0] != '/')
    {
        if (OutError)
        {
            *OutError = FString::Printf("'%s' is not an object path (they start with /)", *Text);
        }
        return false;
    }
    SetPath(Text);
    Buffer = End;
    return true;
}

struct Z_Reflect_FSoftObjectPath
{
    static void Build(UScriptStruct* Owner)
    {
        TessaronReflection::AddProperty(Owner, "AssetPathName", &FSoftObjectPath::AssetPathName, CPF_None);
        TessaronReflection::AddProperty(Owner, "SubPathString", &FSoftObjectPath::SubPathString, CPF_None);
    }
    // Adds nothing, because the properties come from the super struct, SoftObjectPath.
    static void BuildClassPath(UScriptStruct*) {}
};

UScriptStruct* FSoftObjectPath::StaticStruct()
{
    // constinit rules out run-time initialisation of the registrant, so the struct can be asked
    // for while other statics are still being set up.
    static constinit TessaronReflection::TStructRegistrant<FSoftObjectPath> Registrant("CoreUObject", "SoftObjectPath", &Z_Reflect_FSoftObjectPath::Build,
                                                                                      nullptr, STRUCT_NoFlags);
    return Registrant.Get();
}

UScriptStruct* FSoftClassPath::StaticStruct()
{
    static constinit TessaronReflection::TStructRegistrant<FSoftClassPath> Registrant(
        "CoreUObject", "SoftClassPath", &Z_Reflect_FSoftObjectPath::BuildClassPath, &TessaronReflection::StaticStructOf<FSoftObjectPath>, STRUCT_NoFlags);
    return Registrant.Get();
}

namespace
{
// These constants exist for their constructor, which queues the getter. Their order does not
// matter, as SoftClassPath names its super by getter.
const TessaronReflection::FAutoRegister RegisterSoftObjectPath(&TessaronReflection::StructGetter<FSoftObjectPath>);
const TessaronReflection::FAutoRegister RegisterSoftClassPath(&TessaronReflection::StructGetter<FSoftClassPath>);
} // namespace

UObject* FSoftObjectPtr::Get() const
{
    if (UObject* Object = Cached.Get())
    {
        return Object;
    }
    // Reached when nothing is cached or the cached object is gone, so a new object at the same
    // path is picked up. A miss caches null and the next call searches again.
    UObject* Object = Path.ResolveObject();
    Cached = Object;
    return Object;
}

UObject* FSoftObjectPtr::LoadSynchronous() const
{
    if (UObject* Object = Get())
    {
        return Object;
    }
    UObject* Object = Path.TryLoad();
    Cached = Object;
    return Object;
}
