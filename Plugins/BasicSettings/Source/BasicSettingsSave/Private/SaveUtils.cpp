#include "SaveUtils.h"

#include "ActorComponent.h"
#include "Actor.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "SaveInterface.h"
#include "SaveRecordText.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

namespace
{
// Every engine export and import of the record uses these flags.
constexpr uint32 RecordPortFlags = PPF_SimpleObjectText;
// Values inside a struct text are delimited, so strings come out quoted.
constexpr uint32 StructFieldPortFlags = PPF_SimpleObjectText | PPF_Delimited;

bool CanBeSubObjectReference(const FProperty* Property)
{
    return Property->IsA<FObjectProperty>() || Property->IsA<FWeakObjectProperty>();
}

bool IsSoftReference(const FProperty* Property)
{
    return Property->IsA<FSoftObjectProperty>();
}

// Assets read from content carry RF_WasLoaded (the loader does not make them standalone, so
// that unreferenced content can be collected); they are found again by path after a load.
bool IsLoadedAsset(const UObject* Object)
{
    return Object->HasAnyFlags(RF_Standalone | RF_WasLoaded);
}

// Whether the object is, or lies inside, something read from content. Data assets made while
// playing are neither, exist only in the save, and are written whole like any runtime object.
bool IsFromContent(const UObject* Object)
{
    for (; Object; Object = Object->GetOuter())
    {
        if (IsLoadedAsset(Object))
        {
            return true;
        }
    }
    return false;
}

// The position of the referenced object in the save's object list, appending it when it is
// a runtime object met for the first time; INDEX_NONE when it is written as a plain reference.
int32 GetSaveObjectIndex(const FProperty* Property, const void* Value, TArray<UObject*>& SavedObjects)
{
    if (!CanBeSubObjectReference(Property))
    {
        return INDEX_NONE;
    }
    UObject* Object = static_cast<const FObjectPropertyBase*>(Property)->GetObjectPropertyValue(Value);
    if (!IsValid(Object))
    {
        return INDEX_NONE;
    }
    const int32 Existing = SavedObjects.Find(Object);
    if (Existing != INDEX_NONE)
    {
        return Existing;
    }
    // Class defaults and other templates are shared by every instance, never re-created.
    if (IsLoadedAsset(Object) || Object->IsTemplate() || Object->IsA<UActorComponent>() || Object->IsA<AActor>())
    {
        return INDEX_NONE;
    }
    if (Object->IsA<UDataAsset>() && IsFromContent(Object))
    {
        return INDEX_NONE;
    }
    if (const ISaveInterface* Saveable = dynamic_cast<const ISaveInterface*>(Object))
    {
        if (!Saveable->ShouldSaveAsSubObject())
        {
            return INDEX_NONE;
        }
    }
    return SavedObjects.Add(Object);
}

FString ExportValue(const FProperty* Property, const void* Value, UObject* Parent, uint32 PortFlags)
{
    FString Text;
    Property->ExportTextItem(Text, Value, PortFlags, Parent);
    return Text;
}

// A marker when the value is a saved sub-object, else the engine's text.
FString ExportReferenceOrValue(const FProperty* Property, const void* Value, TArray<UObject*>& SavedObjects, UObject* Parent, uint32 PortFlags)
{
    const int32 Index = GetSaveObjectIndex(Property, Value, SavedObjects);
    return Index != INDEX_NONE ? SaveRecordText::MakeSubObjectMarker(Index) : ExportValue(Property, Value, Parent, PortFlags);
}

bool IsReferenceArray(const FProperty* Property)
{
    const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property);
    return ArrayProperty && ArrayProperty->Inner->IsA<FObjectPropertyBase>();
}

// The name a field element has in the struct form: "Field", or "Field(i)" for each element
// of a fixed-size array, as in the engine's struct form.
FString FieldElementName(const FProperty* Field, int32 Index)
{
    return Field->ArrayDim > 1 ? FString::Printf("%s(%d)", *Field->GetName(), Index) : Field->GetName();
}

FString ExportStructWithSubObjects(const UScriptStruct* Struct, const void* StructValue, TArray<UObject*>& SavedObjects, bool SaveGameOnly,
                                   UObject* Parent)
{
    const bool bAllFields = !SaveGameOnly || Struct == FDataTableRowHandle::StaticStruct();
    FString Text("(");
    bool bFirst = true;
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        const FProperty* Field = *It;
        if (!bAllFields && !Field->HasAnyPropertyFlags(CPF_SaveGame))
        {
            continue;
        }
        for (int32 Index = 0; Index < Field->ArrayDim; ++Index)
        {
            const void* FieldValue = Field->ContainerPtrToValuePtr(StructValue, Index);
            Text += bFirst ? "" : ",";
            bFirst = false;
            Text += FieldElementName(Field, Index) + "=";
            const int32 ObjectIndex = GetSaveObjectIndex(Field, FieldValue, SavedObjects);
            if (ObjectIndex != INDEX_NONE)
            {
                Text += SaveRecordText::MakeSubObjectMarker(ObjectIndex);
            }
            else if (IsReferenceArray(Field))
            {
                const FArrayProperty* ArrayProperty = static_cast<const FArrayProperty*>(Field);
                FScriptArrayHelper Helper(ArrayProperty, FieldValue);
                Text += "(";
                for (int32 Element = 0; Element < Helper.Num(); ++Element)
                {
                    Text += Element == 0 ? "(" : ",(";
                    Text += ExportReferenceOrValue(ArrayProperty->Inner, Helper.GetRawPtr(Element), SavedObjects, Parent, StructFieldPortFlags);
                    Text += ")";
                }
                Text += ")";
            }
            else
            {
                Text += ExportValue(Field, FieldValue, Parent, StructFieldPortFlags);
            }
        }
    }
    return Text + ")";
}

// A single value: a marker, the own struct form for a struct, else the engine's text.
FString ExportRecordValue(const FProperty* Property, const void* Value, TArray<UObject*>& SavedObjects, bool SaveGameOnly, UObject* Parent)
{
    const int32 Index = GetSaveObjectIndex(Property, Value, SavedObjects);
    if (Index != INDEX_NONE)
    {
        return SaveRecordText::MakeSubObjectMarker(Index);
    }
    if (const FStructProperty* StructProperty = CastField<FStructProperty>(Property))
    {
        return ExportStructWithSubObjects(StructProperty->Struct, Value, SavedObjects, SaveGameOnly, Parent);
    }
    return ExportValue(Property, Value, Parent, RecordPortFlags);
}

FString ReRootForObject(const FString& Text, const UObject* Object)
{
    const UWorld* World = Object ? Object->GetWorld() : nullptr;
    return World ? SaveRecordText::ReRootSoftPath(Text, World->GetPathName()) : Text;
}

FString ReRootIfSoft(const FProperty* Property, const FString& Text, const UObject* Object)
{
    return IsSoftReference(Property) && !Text.IsEmpty() ? ReRootForObject(Text, Object) : Text;
}

bool ImportEngineText(const FProperty* Property, const FString& Text, void* Value, UObject* Owner, uint32 PortFlags)
{
    return Property->ImportText(*Text, Value, PortFlags | PPF_UseDeprecatedProperties, nullptr, Owner) != nullptr;
}

// Resolves "!SaveObject:<n>" against the restored objects. Handled when the text is a marker
// and either nothing is to be assigned (index out of range) or the object was assigned.
bool ImportSaveObjectReference(const FProperty* Property, const FString& Text, void* Value, const TArray<UObject*>& RestoredObjects)
{
    if (!CanBeSubObjectReference(Property))
    {
        return false;
    }
    int32 Index = INDEX_NONE;
    if (!SaveRecordText::ParseSubObjectMarker(Text, Index))
    {
        return false;
    }
    if (!RestoredObjects.IsValidIndex(Index))
    {
        return true;
    }
    const FObjectPropertyBase* ObjectProperty = static_cast<const FObjectPropertyBase*>(Property);
    UObject* Object = RestoredObjects[Index];
    if (!Object)
    {
        ObjectProperty->SetObjectPropertyValue(Value, nullptr);
        return true;
    }
    UClass* DeclaredClass = ObjectProperty->GetPropertyClass();
    if (!DeclaredClass || !Object->IsA(DeclaredClass))
    {
        return false;
    }
    if (const FClassProperty* ClassProperty = CastField<FClassProperty>(Property))
    {
        const UClass* AsClass = Cast<UClass>(Object);
        if (!AsClass || (ClassProperty->GetMetaClass() && !AsClass->IsChildOf(ClassProperty->GetMetaClass())))
        {
            return false;
        }
    }
    ObjectProperty->SetObjectPropertyValue(Value, Object);
    return true;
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
        const FString IndexText = ElementName.Mid(Open + 1, ElementName.Len() - Open - 2);
        if (!IndexText.ToInt32(OutIndex))
        {
            return nullptr;
        }
    }
    const FName FieldName = FName::Find(*Name);
    const FProperty* Field = FieldName.IsNone() ? nullptr : Struct->FindPropertyByName(FieldName);
    return Field && OutIndex >= 0 && OutIndex < Field->ArrayDim ? Field : nullptr;
}

bool ImportStructWithSubObjects(const FProperty* Property, const FString& Text, void* Value, UObject* Owner, const TArray<UObject*>& RestoredObjects)
{
    const FStructProperty* StructProperty = CastField<FStructProperty>(Property);
    TMap<FString, FString> Pairs;
    if (!StructProperty || !SaveRecordText::SplitStructForm(Text, Pairs))
    {
        return false;
    }
    for (const auto& [ElementName, RawText] : Pairs)
    {
        int32 ElementIndex = 0;
        const FProperty* Field = FindFieldElement(StructProperty->Struct, ElementName, ElementIndex);
        if (!Field)
        {
            continue;
        }
        void* FieldValue = Field->ContainerPtrToValuePtr(Value, ElementIndex);
        const FString FieldText = ReRootIfSoft(Field, RawText, Owner);
        if (ImportSaveObjectReference(Field, FieldText, FieldValue, RestoredObjects))
        {
            continue;
        }
        TArray<FString> Elements;
        if (IsReferenceArray(Field) && SaveRecordText::SplitReferenceList(FieldText, Elements))
        {
            const FArrayProperty* ArrayProperty = static_cast<const FArrayProperty*>(Field);
            FScriptArrayHelper Helper(ArrayProperty, FieldValue);
            Helper.Resize(Elements.Num());
            for (int32 i = 0; i < Elements.Num(); ++i)
            {
                if (!ImportSaveObjectReference(ArrayProperty->Inner, Elements[i], Helper.GetRawPtr(i), RestoredObjects))
                {
                    ImportEngineText(ArrayProperty->Inner, Elements[i], Helper.GetRawPtr(i), Owner, StructFieldPortFlags);
                }
            }
            continue;
        }
        ImportEngineText(Field, FieldText, FieldValue, Owner, StructFieldPortFlags);
    }
    return true;
}

// A marker, else the own struct form, else the engine's import.
void ImportRecordValue(const FProperty* Property, const FString& Text, void* Value, UObject* Owner, const TArray<UObject*>& RestoredObjects,
                       bool bStructForm)
{
    if (ImportSaveObjectReference(Property, Text, Value, RestoredObjects))
    {
        return;
    }
    if (bStructForm && ImportStructWithSubObjects(Property, Text, Value, Owner, RestoredObjects))
    {
        return;
    }
    ImportEngineText(Property, Text, Value, Owner, RecordPortFlags);
}

void LoadSingles(UObject* Object, const FSaveData& Data, const TArray<UObject*>& RestoredObjects)
{
    for (const auto& [Name, Text] : Data.Single)
    {
        if (Name.IsNone())
        {
            continue;
        }
        const FProperty* Property = Object->GetClass()->FindPropertyByName(Name);
        if (!Property)
        {
            continue;
        }
        const FString ValueText = ReRootIfSoft(Property, Text, Object);
        ImportRecordValue(Property, ValueText, Property->ContainerPtrToValuePtr(Object), Object, RestoredObjects, true);
    }
}

void LoadMaps(UObject* Object, const FSaveData& Data, const TArray<UObject*>& RestoredObjects)
{
    for (const auto& [Name, MapData] : Data.Map)
    {
        const FMapProperty* MapProperty = CastField<FMapProperty>(Object->GetClass()->FindPropertyByName(Name));
        if (!MapProperty || !MapProperty->KeyProp || !MapProperty->ValueProp || IsSoftReference(MapProperty->KeyProp))
        {
            continue;
        }
        FScriptMapHelper Helper(MapProperty, MapProperty->ContainerPtrToValuePtr(Object));
        Helper.EmptyValues();
        for (const auto& [KeyText, ValueText] : MapData.Data)
        {
            FPropertyValueBuffer Key(MapProperty->KeyProp);
            FPropertyValueBuffer Value(MapProperty->ValueProp);
            ImportRecordValue(MapProperty->KeyProp, KeyText, Key.Get(), Object, RestoredObjects, false);
            ImportRecordValue(MapProperty->ValueProp, ReRootIfSoft(MapProperty->ValueProp, ValueText, Object), Value.Get(), Object, RestoredObjects,
                              false);
            Helper.AddPair(Key.Get(), Value.Get());
        }
    }
}

void LoadArrays(UObject* Object, const FSaveData& Data, const TArray<UObject*>& RestoredObjects)
{
    for (const auto& [Name, ArrayData] : Data.Array)
    {
        const FProperty* Property = Object->GetClass()->FindPropertyByName(Name);
        if (!Property)
        {
            continue;
        }
        const TArray<FString>& Texts = ArrayData.Data;
        if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
        {
            FScriptArrayHelper Helper(ArrayProperty, ArrayProperty->ContainerPtrToValuePtr(Object));
            Helper.Resize(Texts.Num());
            for (int32 i = 0; i < Texts.Num(); ++i)
            {
                ImportRecordValue(ArrayProperty->Inner, ReRootIfSoft(ArrayProperty->Inner, Texts[i], Object), Helper.GetRawPtr(i), Object,
                                  RestoredObjects, true);
            }
            continue;
        }
        if (Texts.Num() < 1 || Texts.Num() != Property->ArrayDim)
        {
            continue;
        }
        for (int32 i = 0; i < Texts.Num(); ++i)
        {
            ImportRecordValue(Property, ReRootIfSoft(Property, Texts[i], Object), Property->ContainerPtrToValuePtr(Object, i), Object,
                              RestoredObjects, false);
        }
    }
}
} // namespace

void USaveUtils::SaveData(UObject* Object, FSaveData& Data, TArray<UObject*>& SavedObjects, bool SaveGameOnly, bool EditorOnly)
{
    ClearSaveData(Data);
    if (!IsValid(Object))
    {
        return;
    }
    Data.Class = TSoftClassPtr<UObject>(Object->GetClass());
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        const FProperty* Property = *It;
        if ((SaveGameOnly && !Property->HasAnyPropertyFlags(CPF_SaveGame)) || (EditorOnly && !Property->HasAnyPropertyFlags(CPF_Edit)))
        {
            continue;
        }
        const void* Value = Property->ContainerPtrToValuePtr(Object);
        if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
        {
            FMapData MapData;
            FScriptMapHelper Helper(MapProperty, Value);
            for (int32 i = 0; i < Helper.Num(); ++i)
            {
                const FString KeyText = ExportReferenceOrValue(MapProperty->KeyProp, Helper.GetKeyPtr(i), SavedObjects, Object, PPF_None);
                const FString ValueText = ExportReferenceOrValue(MapProperty->ValueProp, Helper.GetValuePtr(i), SavedObjects, Object, PPF_None);
                MapData.Data.Add(KeyText, ValueText);
            }
            Data.Map.Add(Property->GetFName(), MapData);
        }
        else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
        {
            FArrayData ArrayData;
            FScriptArrayHelper Helper(ArrayProperty, Value);
            for (int32 i = 0; i < Helper.Num(); ++i)
            {
                ArrayData.Data.Add(ExportRecordValue(ArrayProperty->Inner, Helper.GetRawPtr(i), SavedObjects, SaveGameOnly, Object));
            }
            Data.Array.Add(Property->GetFName(), ArrayData);
        }
        else if (Property->ArrayDim == 1)
        {
            Data.Single.Add(Property->GetFName(), ExportRecordValue(Property, Value, SavedObjects, SaveGameOnly, Object));
        }
        else
        {
            FArrayData ArrayData;
            for (int32 i = 0; i < Property->ArrayDim; ++i)
            {
                ArrayData.Data.Add(ExportReferenceOrValue(Property, Property->ContainerPtrToValuePtr(Object, i), SavedObjects, Object, RecordPortFlags));
            }
            Data.Array.Add(Property->GetFName(), ArrayData);
        }
    }
}

void USaveUtils::LoadData(UObject* Object, const FSaveData& Data, const TArray<UObject*>& RestoredObjects, bool EditorOnly)
{
    if (!Object)
    {
        return;
    }
    LoadSingles(Object, Data, RestoredObjects);
    LoadMaps(Object, Data, RestoredObjects);
    LoadArrays(Object, Data, RestoredObjects);
}

bool USaveUtils::LoadSingleVariable(UObject* Object, const FSaveData& Data, FName VariableName)
{
    const FString* Text = VariableName.IsNone() ? nullptr : Data.Single.Find(VariableName);
    const FProperty* Property = Text && Object ? Object->GetClass()->FindPropertyByName(VariableName) : nullptr;
    if (!Property)
    {
        return false;
    }
    return Property->ImportText(**Text, Property->ContainerPtrToValuePtr(Object), PPF_None, nullptr, Object) != nullptr;
}

bool USaveUtils::HasSaveData(const FSaveData& Data)
{
    return !Data.Class.IsNull();
}

void USaveUtils::ClearSaveData(FSaveData& Data)
{
    Data.Array.Empty();
    Data.Single.Empty();
    Data.Map.Empty();
    Data.Class.Reset();
}
