/*
 * Implements the reflection data of structs, functions, enums and classes: lookups by name or
 * value, property lists and default objects. Structs link to their parent, and lookups walk that
 * chain from the derived type upwards, so a derived entry hides one of the same name further up.
 * Property lists spanning the chain are cached; one shared generation counter marks them stale
 * whenever a parent is set or a property is added. Classes made at run time borrow their parent's
 * constructor and size, then copy their default values from the parent's default object.
 */
#include "ObjectInternals.h"

#include "UObject/FunctionCall.h"

namespace
{
// Handed out by reference, so it must outlive every caller. It is never deleted, which keeps it
// valid even while other statics are destroyed at exit.
const FString& EmptyString()
{
    static const FString* Empty = new FString;
    return *Empty;
}
} // namespace

void UField::SetMetaData(const char* Key, const char* Value)
{
    MetaData.Add(FName(Key), FString(Value));
}

// A missing key and a key with an empty value look the same to the caller.
const FString& UField::GetMetaData(FName Key) const
{
    const FString* Found = MetaData.Find(Key);
    return Found ? *Found : EmptyString();
}

// Deletes the struct's own properties only. The cached lists also hold inherited ones, which
// belong to the parent.
UStruct::~UStruct()
{
    for (FProperty* Property : Properties)
    {
        delete Property;
    }
}

void UStruct::SetSuperStruct(UStruct* Super)
{
    SuperStruct = Super;
    // The counter is shared, so this makes the caches of all structs stale. That is needed because
    // derived structs hold copies of the lists they inherit.
    ++TessaronObjects::RegistrationGeneration();
}

// A struct counts as a child of itself; a null base gives false.
bool UStruct::IsChildOf(const UStruct* SomeBase) const
{
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        if (Struct == SomeBase)
        {
            return true;
        }
    }
    return false;
}

// Takes ownership: the destructor deletes the property.
void UStruct::AddOwnedProperty(FProperty* Property)
{
    Property->SetOwnerStruct(this);
    Properties.Add(Property);
    ++TessaronObjects::RegistrationGeneration();
}

// Puts the struct's own properties before its parent's: if the parent has X and this struct adds
// Y, the order is Y, X. Asking the parent through its getter refreshes a stale parent cache first,
// and so on up the chain.
void UStruct::BuildCaches() const
{
    AllProperties = Properties;
    if (SuperStruct)
    {
        AllProperties.Append(SuperStruct->GetPropertiesInSaveOrder());
    }
    ReferenceProperties.Reset();
    for (FProperty* Property : AllProperties)
    {
        if (Property->ContainsObjectReference())
        {
            ReferenceProperties.Add(Property);
        }
    }
    CachedGeneration = TessaronObjects::RegistrationGeneration();
}

// The reference points at the cache itself, so registering a property or parent while iterating
// over it can lead to a rebuild under the loop.
const TArray<FProperty*>& UStruct::GetPropertiesInSaveOrder() const
{
    if (CachedGeneration != TessaronObjects::RegistrationGeneration())
    {
        BuildCaches();
    }
    return AllProperties;
}

const TArray<FProperty*>& UStruct::GetReferenceProperties() const
{
    if (CachedGeneration != TessaronObjects::RegistrationGeneration())
    {
        BuildCaches();
    }
    return ReferenceProperties;
}

FProperty* UStruct::FindPropertyByName(FName Name) const
{
    // Reads each struct's own list and not the cache, so a lookup never causes a rebuild.
    for (const UStruct* Struct = this; Struct; Struct = Struct->SuperStruct)
    {
        for (FProperty* Property : Struct->Properties)
        {
            if (Property->GetFName() == Name)
            {
                return Property;
            }
        }
    }
    return nullptr;
}

bool UScriptStruct::CompareScriptStruct(const void* A, const void* B, uint32 PortFlags) const
{
    // Field by field where there are fields: what the text and save forms keep is what counts.
    if (GetPropertiesInSaveOrder().IsEmpty())
    {
        // With neither fields nor a comparison function there is nothing to tell two values apart,
        // so they count as equal.
        return Ops.Identical ? Ops.Identical(A, B) : true;
    }
    for (const FProperty* Property : GetPropertiesInSaveOrder())
    {
        // A fixed-size array is one property with ArrayDim elements, and each has to match.
        for (int32 i = 0; i < Property->ArrayDim; ++i)
        {
            if (!Property->Identical(Property->ContainerPtrToValuePtr(A, i), Property->ContainerPtrToValuePtr(B, i), PortFlags))
            {
                return false;
            }
        }
    }
    return true;
}

UClass* UFunction::GetOwnerClass() const
{
    return Cast<UClass>(GetOuter());
}

// Sorts the function's properties into parameters and return value, so it must run after they have
// all been added. Running it again starts the list afresh.
void UFunction::FinishParams()
{
    Params.Reset();
    ReturnProperty = nullptr;
    for (FProperty* Property : GetOwnProperties())
    {
        if (Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            ReturnProperty = Property;
        }
        else
        {
            Params.Add(Property);
        }
        // A return value may carry the out flag too, but it alone doesn't make a function one with
        // out parameters.
        if (Property->HasAnyPropertyFlags(CPF_OutParm) && !Property->HasAnyPropertyFlags(CPF_ReturnParm))
        {
            FunctionFlags |= FUNC_HasOutParms;
        }
    }
    if (GetOwnProperties().IsEmpty())
    {
        SetPropertiesSize(0, 1);
    }
}

void UEnum::AddEnumerator(const char* Name, int64 Value, FMetaDataList Meta)
{
    FEntry& Entry = Entries.AddDefaulted_GetRef();
    Entry.Name = FName(Name);
    Entry.Value = Value;
    for (const auto& [Key, Text] : Meta)
    {
        Entry.Meta.Add(FName(Key), FString(Text));
    }
}

FName UEnum::GetNameByIndex(int32 Index) const
{
    return Entries.IsValidIndex(Index) ? Entries[Index].Name : FName();
}

int64 UEnum::GetValueByIndex(int32 Index) const
{
    return Entries.IsValidIndex(Index) ? Entries[Index].Value : INDEX_NONE;
}

// When several enumerators share a value, the first one added wins, here and in the lookups built
// on this.
int32 UEnum::GetIndexByValue(int64 Value) const
{
    return Entries.IndexOfByPredicate([Value](const FEntry& Entry) { return Entry.Value == Value; });
}

// Accepts the short or the qualified name: for an enum called EColor, " EColor::Red " is trimmed
// and cut to "Red". Find looks the word up without adding it to the name table, so arbitrary input
// doesn't make the table grow.
int32 UEnum::GetIndexByNameString(const FString& Name) const
{
    FString Short = Name.TrimStartAndEnd();
    const FString Prefix = GetName() + "::";
    if (Short.StartsWith(Prefix))
    {
        Short = Short.RightChop(Prefix.Len());
    }
    const FName Found = FName::Find(*Short);
    // An enumerator may be called "None", which is the null name; any other word without a name
    // is no enumerator.
    if (Found.IsNone() && Short.Compare("None", ESearchCase::IgnoreCase) != 0)
    {
        return INDEX_NONE;
    }
    return Entries.IndexOfByPredicate([Found](const FEntry& Entry) { return Entry.Name == Found; });
}

int64 UEnum::GetValueByNameString(const FString& Name) const
{
    const int32 Index = GetIndexByNameString(Name);
    return Index == INDEX_NONE ? INDEX_NONE : Entries[Index].Value;
}

FString UEnum::GetNameStringByValue(int64 Value) const
{
    const int32 Index = GetIndexByValue(Value);
    return Index == INDEX_NONE ? FString() : Entries[Index].Name.ToString();
}

int64 UEnum::GetMaxEnumValue() const
{
    // Starting at 0 means an enum that is empty or has only negative values reports 0.
    int64 Max = 0;
    for (const FEntry& Entry : Entries)
    {
        Max = std::max(Max, Entry.Value);
    }
    return Max;
}

FString UEnum::GetDisplayNameStringByIndex(int32 Index) const
{
    const FString Display = GetMetaData("DisplayName", Index);
    return Display.IsEmpty() ? GetNameStringByIndex(Index) : Display;
}

FString UEnum::GetMetaData(const char* Key, int32 Index) const
{
    if (!Entries.IsValidIndex(Index))
    {
        return FString();
    }
    const FString* Found = Entries[Index].Meta.Find(FName(Key));
    return Found ? *Found : FString();
}

bool UEnum::HasMetaData(const char* Key, int32 Index) const
{
    return Entries.IsValidIndex(Index) && Entries[Index].Meta.Contains(FName(Key));
}

// The search starts with the class itself, so a native class returns itself.
UClass* UClass::GetNativeClass() const
{
    const UClass* Class = this;
    while (Class && !Class->IsNative())
    {
        Class = Class->GetSuperClass();
    }
    return const_cast<UClass*>(Class);
}

// Creates the default object on first use and keeps it. ClassDefaultObject is set only at the end,
// so a request made during construction is caught by the Constructing set and gets null instead of
// recursing without end.
UObject* UClass::GetDefaultObject(bool bCreateIfNeeded) const
{
    if (ClassDefaultObject || !bCreateIfNeeded || !ClassConstructor)
    {
        return ClassDefaultObject;
    }
    // A constructor that asks for its own class's defaults gets none.
    static TSet<const UClass*>* Constructing = new TSet<const UClass*>;
    if (Constructing->Contains(this))
    {
        return nullptr;
    }
    Constructing->Add(this);
    UClass* Self = const_cast<UClass*>(this);
    const FName Name(*("Default__" + GetName()));
    UObject* Defaults = StaticConstructObject(Self, GetOuter(), Name, RF_ClassDefaultObject | RF_Public);
    // A class made at run time uses its parent's constructor, which knows nothing of values
    // changed on the parent's default object, so those are copied over. The call creates the
    // parent's defaults first if needed.
    if (!IsNative())
    {
        if (const UObject* ParentDefaults = GetSuperClass()->GetDefaultObject())
        {
            TessaronObjects::CopyPropertiesWithInnerObjects(Defaults, ParentDefaults, false);
        }
    }
    Constructing->Remove(this);
    ClassDefaultObject = Defaults;
    return Defaults;
}

// Searches the functions of the whole class chain before any interface, so a function inherited
// from a parent class wins over one of the same name on an interface. Without bIncludeSuper both
// loops stop after this class.
UFunction* UClass::FindFunctionByName(FName Name, bool bIncludeSuper) const
{
    for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
    {
        if (UFunction* const* Found = Class->FunctionMap.Find(Name))
        {
            return *Found;
        }
    }
    for (const UClass* Class = this; Class; Class = bIncludeSuper ? Class->GetSuperClass() : nullptr)
    {
        for (const UClass* Interface : Class->Interfaces)
        {
            if (UFunction* Found = Interface->FindFunctionByName(Name))
            {
                return Found;
            }
        }
    }
    return nullptr;
}

void UClass::AddFunction(UFunction* Function)
{
    Functions.Add(Function);
    // The name is the key from here on, so the function needs its final name before it is added.
    FunctionMap.Add(Function->GetFName(), Function);
}

void UClass::AddInterface(UClass* Interface)
{
    Interfaces.AddUnique(Interface);
}

bool UClass::ImplementsInterface(const UClass* Interface) const
{
    if (!Interface)
    {
        return false;
    }
    for (const UClass* Class = this; Class; Class = Class->GetSuperClass())
    {
        for (const UClass* Implemented : Class->Interfaces)
        {
            // Implementing an interface derived from the one asked for counts too.
            if (Implemented->IsChildOf(Interface))
            {
                return true;
            }
        }
    }
    return false;
}

UClass* UClass::CreateDerivedClass(UClass* Parent, UObject* Outer, FName Name, EClassFlags ExtraFlags)
{
    if (!Parent || Parent->HasAnyClassFlags(CLASS_Interface))
    {
        LowLevelFatalError("CreateDerivedClass: %s cannot be a parent class", Parent ? *Parent->GetPathName() : "null");
    }
    UClass* Class = static_cast<UClass*>(StaticConstructObject(UClass::StaticClass(), Outer, Name, RF_Public | RF_Standalone));
    Class->SetSuperStruct(Parent);
    // Native is masked out of the extra flags, since GetNativeClass and the copying of defaults
    // rely on that flag to tell run-time classes apart.
    Class->ClassFlags = (Parent->ClassFlags & CLASS_Inherit) | (ExtraFlags & ~CLASS_Native);
    Class->ClassConfigName = Parent->ClassConfigName;
    Class->ClassConstructor = Parent->ClassConstructor;
    // The borrowed constructor builds an object of the parent's layout, so size and alignment
    // start out as the parent's.
    Class->SetPropertiesSize(Parent->GetPropertiesSize(), Parent->GetMinAlignment());
    TessaronObjects::RegisterFieldName(Class);
    return Class;
}
