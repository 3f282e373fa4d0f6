/*
 * Implements the properties that refer to objects: hard, weak and soft references, and the hard
 * and soft references to classes. For hard and weak ones FObjectPropertyBase does the text import:
 * it splits the text into an optional class and a path, finds or loads the object, asks
 * AcceptsObject whether it fits, and stores it with SetObjectPropertyValue. Soft references have
 * their own import, which stores a path and so works for targets that are not loaded. The class a
 * property expects is looked up from its C++ type on first use and then cached.
 */
#include "ObjectInternals.h"

#include "UObject/PropertyText.h"

#include <cstring>
#include <cxxabi.h>
#include <memory>

namespace
{
bool IsNoneAt(const TCHAR* Buffer)
{
    // The word must end after four characters: Nonesuch is a path, and None followed by an
    // apostrophe is a class name. Buffer[4] is read only when the first four matched, so it is at
    // worst the terminator.
    return std::strncmp(Buffer, "None", 4) == 0 && !FPropertyText::IsPathCharacter(Buffer[4]) && Buffer[4] != '\'';
}

// Reads "Class'Path'", "/Script/Module.Class'Path'", "'Path'", "\"Path\"" or a bare path;
// OutClassName is empty when no class was written.
const TCHAR* ReadObjectText(const TCHAR* Buffer, FString& OutClassName, FString& OutPath, FString& OutError)
{
    if (*Buffer == '"')
    {
        FString Quoted;
        const TCHAR* End = FPropertyText::ReadQuoted(Buffer, Quoted, OutError);
        if (!End)
        {
            return nullptr;
        }
        FString Ignored;
        // The quoted text may hold the Class'Path' form, so it is parsed once more. If that fails
        // or leaves text over, the whole of it is the path: "/Game/My Map" stops at the blank and
        // is then taken as it stands. Such a failure is no error, hence Ignored.
        const TCHAR* Inner = ReadObjectText(*Quoted, OutClassName, OutPath, Ignored);
        if (!Inner || *FPropertyText::SkipBlanks(Inner))
        {
            OutClassName.Empty();
            OutPath = Quoted;
        }
        return End;
    }
    const TCHAR* Cursor = Buffer;
    while (FPropertyText::IsPathCharacter(*Cursor))
    {
        ++Cursor;
    }
    // For a path in apostrophes with no class before it, Cursor has not moved and the class name
    // comes out empty.
    if (*Cursor == '\'')
    {
        OutClassName = FString(Buffer, static_cast<int32>(Cursor - Buffer));
        const TCHAR* PathStart = Cursor + 1;
        // The path runs to the next apostrophe, so it may hold blanks or commas but no apostrophe.
        const TCHAR* PathEnd = std::strchr(PathStart, '\'');
        if (!PathEnd)
        {
            OutError = "missing the closing ' of the object path";
            return nullptr;
        }
        OutPath = FString(PathStart, static_cast<int32>(PathEnd - PathStart));
        return PathEnd + 1;
    }
    OutClassName.Empty();
    // Starts again from Buffer, because the scan above was only a search for an apostrophe.
    return FPropertyText::ReadPath(Buffer, OutPath, OutError);
}

FString DemangledClassName(const std::type_info& PointerType)
{
    int Status = 0;
    // The demangled name is allocated with malloc, so it has to be released with free. If
    // demangling fails, the raw type name is used.
    std::unique_ptr<char, void (*)(void*)> Name(abi::__cxa_demangle(PointerType.name(), nullptr, nullptr, &Status), std::free);
    FString Text = Status == 0 && Name ? FString(Name.get()) : FString(PointerType.name());
    // The type is that of a pointer, so AActor* is cut to AActor.
    return Text.EndsWith("*") ? Text.LeftChop(1) : Text;
}

UClass* ResolveClass(const std::type_info& PointerType, UClass*& Cache, const FProperty* Property)
{
    // Cache refers to the property's own member, so the lookup runs once for each property. A type
    // without a reflected class is fatal, which is why callers use the result without a null
    // check.
    if (!Cache)
    {
        Cache = TessaronObjects::FindClassForCppType(PointerType);
        if (!Cache)
        {
            LowLevelFatalError("Property %s refers to %s, which is not a reflected class", *Property->GetName(), *DemangledClassName(PointerType));
        }
    }
    return Cache;
}

// The class by its short name while that name finds it, else by its path: a mod's class may
// carry the name of a game class.
FString GetClassText(const UClass* Class)
{
    return FindClassByName(Class->GetName()) == Class ? Class->GetName() : Class->GetPathName();
}

bool IsOfClassNamed(const UObject* Object, const FString& ClassName)
{
    // Base classes count as well, so a written class name also matches objects of classes derived
    // from it.
    for (const UClass* Class = Object->GetClass(); Class; Class = Class->GetSuperClass())
    {
        if (Class->GetName().Equals(ClassName, ESearchCase::IgnoreCase))
        {
            return true;
        }
    }
    return false;
}

// The object of "ClassName'Path'": the class by path, or by short name. Several classes may
// share a short name (class assets in different folders), so when the class that name finds
// has no such object, the object the path names counts if its class carries the name.
UObject* FindObjectOfWrittenClass(const FString& ClassName, const FString& Path, UObject* Owner, FString& OutError)
{
    // ClassName must not be empty here; ImportTextItem calls this only when a class was written.
    const bool bClassPath = ClassName[0] == '/';
    UClass* NamedClass = FindClassByName(ClassName);
    if (!NamedClass && bClassPath)
    {
        // Only a class given by path can be loaded. A short name does not say where to load from,
        // so it has to be found as it is.
        NamedClass = Cast<UClass>(StaticLoadObject(UClass::StaticClass(), nullptr, *ClassName));
    }
    if (!NamedClass)
    {
        OutError = FString::Printf("unknown class '%s'", *ClassName);
        return nullptr;
    }
    UObject* Object = FObjectPropertyBase::FindImportedObject(Path, NamedClass, Owner);
    // The second search is for short names only. A class path means one certain class, so if that
    // class has no such object the search is over.
    if (!Object && !bClassPath)
    {
        UObject* ByPath = FObjectPropertyBase::FindImportedObject(Path, UObject::StaticClass(), Owner);
        Object = ByPath && IsOfClassNamed(ByPath, ClassName) ? ByPath : nullptr;
    }
    if (!Object)
    {
        OutError = FString::Printf("no object '%s'", *Path);
    }
    return Object;
}
} // namespace

FObjectPropertyBase::FObjectPropertyBase(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType)
    : FProperty(Params, InOps), ClassPointerType(InClassPointerType)
{
    CastFlags |= ClassCastFlag;
}

UClass* FObjectPropertyBase::GetPropertyClass() const
{
    return ResolveClass(ClassPointerType, PropertyClass, this);
}

FString FObjectPropertyBase::GetCPPType() const
{
    return GetCPPTypeWithClass(DemangledClassName(ClassPointerType));
}

bool FObjectPropertyBase::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    // A missing value counts as a null reference, so no default value is needed. The comparison is
    // by identity: two different objects with equal contents are not identical.
    const UObject* ObjectA = A ? GetObjectPropertyValue(A) : nullptr;
    const UObject* ObjectB = B ? GetObjectPropertyValue(B) : nullptr;
    return ObjectA == ObjectB;
}

FString FObjectPropertyBase::GetExportPath(const UObject* Object, const UObject* Parent, uint32 PortFlags)
{
    // With PPF_SimpleObjectText the path leaves out the outermost object it shares with Parent.
    // FindImportedObject can resolve such a short path by climbing from the owner.
    const UObject* StopOuter = (PortFlags & PPF_SimpleObjectText) && Parent ? Parent->GetOutermostObject() : nullptr;
    // An object outside the parent's outermost object keeps its full path, since a short one would
    // be looked up in the wrong place.
    if (StopOuter && !Object->IsIn(StopOuter))
    {
        StopOuter = nullptr;
    }
    return Object->GetPathName(StopOuter);
}

void FObjectPropertyBase::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    const UObject* Object = GetObjectPropertyValue(PropertyValue);
    // A reference that is not valid is written like a null one and reads back as null.
    if (!IsValid(Object))
    {
        ValueStr += "None";
        return;
    }
    ValueStr += GetClassText(Object->GetClass()) + "'" + GetExportPath(Object, Parent, PortFlags) + "'";
}

UObject* FObjectPropertyBase::FindImportedObject(const FString& Path, UClass* Class, UObject* Owner)
{
    if (Path.IsEmpty())
    {
        return nullptr;
    }
    // Paths written relative to a package resolve from the owner and its outers.
    if (Path[0] != '/')
    {
        // The search goes from the owner outwards, so the nearest match wins when several scopes
        // hold an object of that name.
        for (UObject* Scope = Owner; Scope; Scope = Scope->GetOuter())
        {
            if (UObject* Found = StaticFindObject(Class, Scope, *Path))
            {
                return Found;
            }
        }
    }
    if (UObject* Found = StaticFindObject(Class, nullptr, *Path))
    {
        return Found;
    }
    // Loading is the last resort and needs a full path; a relative path that matches nothing in
    // memory gives null.
    return Path[0] == '/' ? StaticLoadObject(Class, nullptr, *Path) : nullptr;
}

bool FObjectPropertyBase::AcceptsObject(const UObject* Object, FString& OutError) const
{
    // Subclasses that hold classes replace this test, as they must look at the class the object
    // stands for.
    if (!Object->IsA(GetPropertyClass()))
    {
        OutError = FString::Printf("%s is not a %s", *Object->GetFullName(), *GetPropertyClass()->GetName());
        return false;
    }
    return true;
}

const TCHAR* FObjectPropertyBase::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    // Null is stored without asking AcceptsObject, which reads from the object and needs a real
    // one.
    if (IsNoneAt(Buffer))
    {
        SetObjectPropertyValue(PropertyValue, nullptr);
        return Buffer + 4;
    }
    FString ClassName, Path;
    const TCHAR* End = ReadObjectText(Buffer, ClassName, Path, OutError);
    if (!End)
    {
        return nullptr;
    }
    // Catches the forms the first test does not: empty quotes, a quoted None, and Class'None'. The
    // written class is not checked in that case.
    if (Path.IsEmpty() || Path == "None")
    {
        SetObjectPropertyValue(PropertyValue, nullptr);
        return End;
    }
    UObject* Object = nullptr;
    if (ClassName.IsEmpty())
    {
        Object = FindImportedObject(Path, UObject::StaticClass(), Owner);
        if (!Object)
        {
            OutError = FString::Printf("no object '%s'", *Path);
        }
    }
    else
    {
        Object = FindObjectOfWrittenClass(ClassName, Path, Owner, OutError);
    }
    // Both failures return before the store, so PropertyValue keeps its old reference.
    if (!Object || !AcceptsObject(Object, OutError))
    {
        return nullptr;
    }
    SetObjectPropertyValue(PropertyValue, Object);
    return End;
}

FObjectProperty::FObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType)
    : FObjectPropertyBase(Params, InOps, InClassPointerType)
{
    // Each constructor in the chain adds its flag to those of its bases, so an FClassProperty also
    // carries the flags of FObjectProperty and FObjectPropertyBase.
    CastFlags |= ClassCastFlag;
}

void FObjectProperty::VisitReferences(void* Value, FReferenceVisitor& Visitor) const
{
    // The visitor works on the stored pointer and not on a copy, so a reference it replaces or
    // clears changes in the value.
    Visitor.Visit(*static_cast<UObject**>(Value));
}

// The value itself is a UClass pointer, hence the fixed type given to the base. The metaclass is a
// separate limit on which classes may be stored.
FClassProperty::FClassProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InMetaClassPointerType)
    : FObjectProperty(Params, InOps, typeid(UClass*)), MetaClassPointerType(InMetaClassPointerType)
{
    CastFlags |= ClassCastFlag;
}

UClass* FClassProperty::GetMetaClass() const
{
    return ResolveClass(MetaClassPointerType, MetaClass, this);
}

bool FClassProperty::AcceptsObject(const UObject* Object, FString& OutError) const
{
    // The object has to be a class itself. What counts is what that class derives from, not the
    // type of the object.
    const UClass* Class = Cast<UClass>(Object);
    if (!Class || !Class->IsChildOf(GetMetaClass()))
    {
        OutError = FString::Printf("%s is not a subclass of %s", *Object->GetFullName(), *GetMetaClass()->GetName());
        return false;
    }
    return true;
}

FString FClassProperty::GetCPPTypeWithClass(const FString& ClassName) const
{
    // UObject as metaclass sets no limit, so the type is plain UClass*; with AActor it is
    // TSubclassOf<AActor>. The ClassName argument is not used, because the base passes the name of
    // UClass.
    return MetaClassPointerType == typeid(UObject*) ? FString("UClass*") : "TSubclassOf<" + DemangledClassName(MetaClassPointerType) + ">";
}

FWeakObjectProperty::FWeakObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType)
    : FObjectPropertyBase(Params, InOps, InClassPointerType)
{
    CastFlags |= ClassCastFlag;
}

UObject* FWeakObjectProperty::GetObjectPropertyValue(const void* Value) const
{
    return static_cast<const FWeakObjectPtr*>(Value)->Get();
}

void FWeakObjectProperty::SetObjectPropertyValue(void* Value, UObject* NewValue) const
{
    *static_cast<FWeakObjectPtr*>(Value) = NewValue;
}

FSoftObjectProperty::FSoftObjectProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InClassPointerType)
    : FObjectPropertyBase(Params, InOps, InClassPointerType)
{
    CastFlags |= ClassCastFlag;
}

UObject* FSoftObjectProperty::GetObjectPropertyValue(const void* Value) const
{
    // Gives null while the target is not loaded, so null here does not mean that the reference is
    // empty.
    return static_cast<const FSoftObjectPtr*>(Value)->Get();
}

void FSoftObjectProperty::SetObjectPropertyValue(void* Value, UObject* NewValue) const
{
    *static_cast<FSoftObjectPtr*>(Value) = FSoftObjectPtr(NewValue);
}

bool FSoftObjectProperty::Identical(const void* A, const void* B, uint32 PortFlags) const
{
    // Compares the soft pointers and not the objects behind them. Two references to different
    // assets that are not loaded would both give a null object and look equal. A missing side
    // counts as an empty reference.
    const FSoftObjectPtr Empty;
    return *static_cast<const FSoftObjectPtr*>(A ? A : &Empty) == *static_cast<const FSoftObjectPtr*>(B ? B : &Empty);
}

void FSoftObjectProperty::ExportTextItem(FString& ValueStr, const void* PropertyValue, uint32 PortFlags, UObject* Parent) const
{
    // Writes the stored path without looking for the object, so a reference to an unloaded asset
    // is kept.
    static_cast<const FSoftObjectPtr*>(PropertyValue)->ToSoftObjectPath().ExportTextItem(ValueStr, PortFlags);
}

const TCHAR* FSoftObjectProperty::ImportTextItem(const TCHAR* Buffer, void* PropertyValue, uint32 PortFlags, UObject* Owner, FString& OutError) const
{
    FSoftObjectPath Path;
    // The call moves Buffer past the text it reads, which is why Buffer is returned as the end
    // below.
    if (!Path.ImportTextItem(Buffer, PortFlags, &OutError))
    {
        return nullptr;
    }
    // The type can be checked only if the target is already in memory. Otherwise the path is
    // stored unchecked, since import does not load it.
    if (const UObject* Loaded = Path.ResolveObject(); Loaded && !AcceptsObject(Loaded, OutError))
    {
        return nullptr;
    }
    *static_cast<FSoftObjectPtr*>(PropertyValue) = FSoftObjectPtr(Path);
    return Buffer;
}

// As in FClassProperty, the base is told that the target is a UClass, and the metaclass limits
// which classes fit.
FSoftClassProperty::FSoftClassProperty(const FPropertyParams& Params, const FValueOps& InOps, const std::type_info& InMetaClassPointerType)
    : FSoftObjectProperty(Params, InOps, typeid(UClass*)), MetaClassPointerType(InMetaClassPointerType)
{
    CastFlags |= ClassCastFlag;
}

UClass* FSoftClassProperty::GetMetaClass() const
{
    return ResolveClass(MetaClassPointerType, MetaClass, this);
}

bool FSoftClassProperty::AcceptsObject(const UObject* Object, FString& OutError) const
{
    // Reached from the soft import only for a class that is already loaded.
    const UClass* Class = Cast<UClass>(Object);
    if (!Class || !Class->IsChildOf(GetMetaClass()))
    {
        OutError = FString::Printf("%s is not a subclass of %s", *Object->GetFullName(), *GetMetaClass()->GetName());
        return false;
    }
    return true;
}

FString FSoftClassProperty::GetCPPTypeWithClass(const FString& ClassName) const
{
    // UObject gets no special form here, so that metaclass gives TSoftClassPtr<UObject>.
    return "TSoftClassPtr<" + DemangledClassName(MetaClassPointerType) + ">";
}
