/*
 * Turns the saved texts of one record back into property values of one object. ImportValue picks a
 * reader by the kind of property, and the readers for structs, arrays, sets and maps split their
 * text and call ImportValue again for the parts, so nested markers and level paths take the same
 * route. Text that a reader does not split goes to ImportEngineText, which hands it to the engine
 * and logs a warning on failure. The readers share the owner, used for the world, the import and
 * the warnings, and the restored-object list that markers index.
 */
#include "SaveRecordImport.h"

#include "AssetRegistry.h"
#include "SaveRecordText.h"
#include "World.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/UObjectGlobals.h"

DEFINE_LOG_CATEGORY_STATIC(LogSaveRecord, Log, All)

using namespace SaveRecordProperties;

namespace
{
uint32 ImportFlagsAt(EValuePlace Place)
{
    return (Place == EValuePlace::Nested ? NestedPortFlags : RecordPortFlags) | PPF_UseDeprecatedProperties;
}

// Reads "Field" or "Field(i)"; null when the struct has no such element.
const FProperty* FindFieldElement(const UScriptStruct* Struct, const FString& ElementName, int32& OutIndex)
{
    OutIndex = 0;
    FString Name = ElementName;
    int32 Open = INDEX_NONE;
    if (ElementName.EndsWith(")") && ElementName.FindChar('(', Open))
    {
        Name = ElementName.Left(Open);
        // For "Slots(12)" the length is 9 and Open is 5, so Mid(6, 2) yields "12"; the 2 taken off
        // stands for the brackets.
        const FString IndexText = ElementName.Mid(Open + 1, ElementName.Len() - Open - 2);
        if (!IndexText.ToInt32(OutIndex))
        {
            return nullptr;
        }
    }
    const FName FieldName = FName::Find(*Name);
    const FProperty* Field = FieldName.IsNone() ? nullptr : Struct->FindPropertyByName(FieldName);
    // An index beyond the field's present size is refused, so a record of a longer array cannot
    // write past the end: with ArrayDim 3, "Slots(3)" gives null.
    return Field && OutIndex >= 0 && OutIndex < Field->ArrayDim ? Field : nullptr;
}

// A marker bypasses the engine's text import, so the class is checked by hand; Object must not be
// null. A class reference needs a second test: the object must itself be a UClass and, when the
// property has a meta class, derive from it.
bool AcceptsRestoredObject(const FObjectPropertyBase* Property, const UObject* Object)
{
    const UClass* DeclaredClass = Property->GetPropertyClass();
    if (!DeclaredClass || !Object->IsA(DeclaredClass))
    {
        return false;
    }
    if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
    {
        const UClass* AsClass = Cast<UClass>(Object);
        return AsClass && (!ClassProperty->GetMetaClass() || AsClass->IsChildOf(ClassProperty->GetMetaClass()));
    }
    return true;
}

// Whether a soft path "<asset>:<sub path>" names something inside a level: everything placed in
// a level lives below its persistent level, and a world asset may hold other objects directly.
bool IsLevelPath(const FString& AssetPath, const FString& SubPath)
{
    const FString LevelName("PersistentLevel");
    // The length test guards the index, and the '.' rules out names that merely begin alike:
    // "PersistentLevel.Door" matches, "PersistentLevel2" does not.
    if (SubPath.StartsWith(LevelName) && (SubPath.Len() == LevelName.Len() || SubPath[LevelName.Len()] == '.'))
    {
        return true;
    }
    // Other sub paths count only if the asset is a world: loaded objects are tried first, then the
    // asset registry, which also knows assets that are not loaded.
    if (FindObject<UWorld>(nullptr, *AssetPath))
    {
        return true;
    }
    const FName AssetName = FName::Find(*AssetPath);
    return !AssetName.IsNone() && IAssetRegistry::Get().GetAssetByObjectPath(AssetName).AssetClassPath.Equals(UWorld::StaticClass()->GetPathName());
}
} // namespace

// The list is held by reference, so it must outlive the importer. The owner must not be null,
// since re-rooting and warnings dereference it.
FRecordImporter::FRecordImporter(UObject* InOwner, const TArray<UObject*>& InRestoredObjects) : Owner(InOwner), RestoredObjects(InRestoredObjects) {}

// Re-rooting runs before the dispatch so that soft references and soft path structs share it. True
// for a composite value means that its outline was read; single parts may still have been lost.
bool FRecordImporter::ImportValue(const FProperty* Property, const FString& RawText, void* Value, EValuePlace Place)
{
    // Only soft paths may change; every other text is read where it stands, not copied.
    FString ReRooted;
    const bool bReRoot = IsSoftPath(Property) && !RawText.IsEmpty();
    if (bReRoot)
    {
        ReRooted = ReRootLevelPath(RawText);
    }
    const FString& Text = bReRoot ? ReRooted : RawText;
    if (CanBeSubObjectReference(Property))
    {
        return ImportReference(static_cast<const FObjectPropertyBase*>(Property), Text, Value, Place);
    }
    if (const UScriptStruct* Struct = StructWithFields(Property))
    {
        return ImportStruct(Property, Struct, Text, Value, Place);
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        return ImportArray(ArrayProperty, Text, Value, Place);
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        return ImportSet(SetProperty, Text, Value, Place);
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        return ImportMap(MapProperty, Text, Value, Place);
    }
    if (Property->IsA<FDelegateProperty>())
    {
        return ImportBinding(Property, Text, Value, Place);
    }
    if (Property->IsA<FMulticastDelegateProperty>())
    {
        return ImportMulticast(Property, Text, Value, Place);
    }
    return ImportEngineText(Property, Text, Value, Place);
}

bool FRecordImporter::ImportReference(const FObjectPropertyBase* Property, const FString& Text, void* Value, EValuePlace Place)
{
    int32 Index = INDEX_NONE;
    if (!SaveRecordText::ParseSubObjectMarker(Text, Index))
    {
        return ImportEngineText(Property, Text, Value, Place);
    }
    // Oversized and negative marker numbers arrive as INDEX_NONE and fail here like an index past
    // the end. A null entry in range skips the class check below and sets the reference to null.
    if (!RestoredObjects.IsValidIndex(Index))
    {
        WarnLost(Property, Text, "no restored object has that index");
        return false;
    }
    UObject* Object = RestoredObjects[Index];
    if (Object && !AcceptsRestoredObject(Property, Object))
    {
        WarnLost(Property, Text, "the restored object is not of the property's class");
        return false;
    }
    Property->SetObjectPropertyValue(Value, Object);
    return true;
}

// Fields are overwritten in place, so a field the text does not name keeps its value. A name the
// struct does not have is skipped without a warning.
bool FRecordImporter::ImportStruct(const FProperty* Property, const UScriptStruct* Struct, const FString& Text, void* Value, EValuePlace Place)
{
    TMap<FString, FString> Pairs;
    if (!SaveRecordText::SplitStructForm(Text, Pairs))
    {
        // "()" and texts of another shape: the engine reads them or says why not.
        return ImportEngineText(Property, Text, Value, Place);
    }
    for (const auto& [ElementName, FieldText] : Pairs)
    {
        int32 ElementIndex = 0;
        const FProperty* Field = FindFieldElement(Struct, ElementName, ElementIndex);
        if (!Field)
        {
            continue;
        }
        void* FieldValue = Field->ContainerPtrToValuePtr(Value, ElementIndex);
        // References inside a struct stand in brackets of their own, as in ((A),(B)). ImportArray
        // would pass on "(A)" with its brackets, so this form has its own reader.
        if (IsReferenceArray(Field))
        {
            ImportReferenceList(static_cast<const FArrayProperty*>(Field), FieldText, FieldValue);
        }
        else
        {
            ImportValue(Field, FieldText, FieldValue, EValuePlace::Nested);
        }
    }
    return true;
}

bool FRecordImporter::ImportReferenceList(const FArrayProperty* Property, const FString& Text, void* Value)
{
    TArray<FString> Elements;
    if (!SaveRecordText::SplitReferenceList(Text, Elements))
    {
        return ImportEngineText(Property, Text, Value, EValuePlace::Nested);
    }
    FScriptArrayHelper Helper(Property, Value);
    // Resize keeps the elements that stay, so one whose text cannot be read holds its earlier
    // value, or a default in a slot just added.
    Helper.Resize(Elements.Num());
    for (int32 i = 0; i < Elements.Num(); ++i)
    {
        ImportValue(Property->Inner, Elements[i], Helper.GetRawPtr(i), EValuePlace::Nested);
    }
    return true;
}

bool FRecordImporter::ImportArray(const FArrayProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    TArray<FString> Elements;
    if (!SaveRecordText::SplitList(Text, Elements))
    {
        return ImportEngineText(Property, Text, Value, Place);
    }
    FScriptArrayHelper Helper(Property, Value);
    // "()" splits into no elements, so it empties the array here without the engine.
    Helper.Resize(Elements.Num());
    for (int32 i = 0; i < Elements.Num(); ++i)
    {
        ImportValue(Property->Inner, Elements[i], Helper.GetRawPtr(i), EValuePlace::Nested);
    }
    return true;
}

bool FRecordImporter::ImportSet(const FSetProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    TArray<FString> Elements;
    if (!SaveRecordText::SplitList(Text, Elements))
    {
        return ImportEngineText(Property, Text, Value, Place);
    }
    FScriptSetHelper Helper(Property, Value);
    Helper.EmptyElements();
    for (const FString& ElementText : Elements)
    {
        // The element is built outside the set because its place there depends on its hash. One
        // that fails is not added.
        const FPropertyValueBuffer Element(Property->ElementProp);
        if (ImportValue(Property->ElementProp, ElementText, Element.Get(), EValuePlace::Nested))
        {
            Helper.AddElement(Element.Get());
        }
    }
    return true;
}

bool FRecordImporter::ImportMap(const FMapProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    TArray<FString> Pairs;
    if (!SaveRecordText::SplitList(Text, Pairs))
    {
        return ImportEngineText(Property, Text, Value, Place);
    }
    FScriptMapHelper Helper(Property, Value);
    Helper.EmptyValues();
    for (const FString& PairText : Pairs)
    {
        TArray<FString> KeyAndValue;
        // A pair is itself a list: "(4,(1,2))" splits into "4" and "(1,2)". SplitList drops empty
        // pieces, so "(4,)" has one part and is reported as lost.
        if (!SaveRecordText::SplitList(PairText, KeyAndValue) || KeyAndValue.Num() != 2)
        {
            WarnLost(Property, PairText, "not a (key,value) pair");
            continue;
        }
        const FPropertyValueBuffer Key(Property->KeyProp);
        if (!ImportValue(Property->KeyProp, KeyAndValue[0], Key.Get(), EValuePlace::Nested))
        {
            continue;
        }
        const FPropertyValueBuffer PairValue(Property->ValueProp);
        ImportValue(Property->ValueProp, KeyAndValue[1], PairValue.Get(), EValuePlace::Nested);
        Helper.AddPair(Key.Get(), PairValue.Get());
    }
    return true;
}

// A marker that resolves to nothing stops before the import, so the delegate keeps its present
// binding.
bool FRecordImporter::ImportBinding(const FProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    FString EngineText;
    return ResolveBinding(Property, Text, EngineText) && ImportEngineText(Property, EngineText, Value, Place);
}

bool FRecordImporter::ImportMulticast(const FProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    TArray<FString> Bindings;
    if (!SaveRecordText::SplitList(Text, Bindings))
    {
        return ImportEngineText(Property, Text, Value, Place);
    }
    FMulticastScriptDelegate& Delegate = *static_cast<FMulticastScriptDelegate*>(Value);
    // The old bindings go first, so "()" leaves the delegate with none.
    Delegate.Clear();
    for (const FString& Binding : Bindings)
    {
        FString EngineText;
        const FPropertyValueBuffer One(Property);
        // Each binding is bracketed again as a list of one and read into a temporary delegate, so
        // one that fails does not take the others with it.
        if (ResolveBinding(Property, Binding, EngineText) && ImportEngineText(Property, "(" + EngineText + ")", One.Get(), Place))
        {
            for (const FScriptDelegate& Read : static_cast<const FMulticastScriptDelegate*>(One.Get())->GetInvocationList())
            {
                Delegate.Add(Read);
            }
        }
    }
    return true;
}

bool FRecordImporter::ImportEngineText(const FProperty* Property, const FString& Text, void* Value, EValuePlace Place)
{
    FString Error;
    if (Property->ImportText(*Text, Value, ImportFlagsAt(Place), &Error, Owner))
    {
        return true;
    }
    WarnLost(Property, Text, *Error);
    return false;
}

bool FRecordImporter::ResolveBinding(const FProperty* Property, const FString& Text, FString& OutText)
{
    int32 Index = INDEX_NONE;
    FString FunctionName;
    if (!SaveRecordText::ParseBoundSubObject(Text, Index, FunctionName))
    {
        OutText = Text;
        return true;
    }
    // Unlike in ImportReference, a null entry counts as lost, because the engine's form of a
    // binding needs the path of an object.
    const UObject* Object = RestoredObjects.IsValidIndex(Index) ? RestoredObjects[Index] : nullptr;
    if (!Object)
    {
        WarnLost(Property, Text, "no restored object has that index");
        return false;
    }
    OutText = Object->GetPathName() + "." + FunctionName;
    return true;
}

FString FRecordImporter::ReRootLevelPath(const FString& Text) const
{
    const UWorld* World = Owner->GetWorld();
    if (!World)
    {
        return Text;
    }
    // The quotes come off for the test only; ReRootSoftPath gets the text as it stands and handles
    // them itself.
    const bool bQuoted = Text.Len() >= 2 && Text[0] == '"' && Text[Text.Len() - 1] == '"';
    const FString Path = bQuoted ? Text.Mid(1, Text.Len() - 2) : Text;
    int32 Colon = INDEX_NONE;
    if (!Path.FindChar(':', Colon) || !IsLevelPath(Path.Left(Colon), Path.Mid(Colon + 1)))
    {
        return Text;
    }
    return SaveRecordText::ReRootSoftPath(Text, World->GetPathName());
}

void FRecordImporter::WarnLost(const FProperty* Property, const FString& Text, const char* Reason) const
{
    // Texts of whole containers can be very long, so the log shows a limited part.
    constexpr int32 ShownLength = 200;
    const FString Shown = Text.Len() > ShownLength ? Text.Left(ShownLength) + "..." : Text;
    UE_LOG(LogSaveRecord, Warning, "%s: %s not restored from '%s': %s", *Owner->GetPathName(), *Property->GetDeclaredName(), *Shown, Reason);
}
