/*
 * Copies an object's properties into a record of texts and back. SaveData sorts the properties
 * that pass its filters into three containers by shape: maps, arrays (dynamic or fixed-size) and
 * single values. LoadData walks the containers rather than the class and finds each property by
 * name, so names the class lacks are skipped and properties without an entry keep their values.
 * Markers in the texts are positions in the list SaveData was given, so the list passed to
 * LoadData must have its restored objects in the same order.
 */
#include "SaveUtils.h"

#include "SaveRecordExport.h"
#include "SaveRecordImport.h"

namespace
{
using SaveRecordProperties::EValuePlace;

void LoadSingles(FRecordImporter& Importer, UObject* Object, const FSaveData& Data)
{
    for (const auto& [Name, Text] : Data.Single)
    {
        const FProperty* Property = Name.IsNone() ? nullptr : Object->GetClass()->FindPropertyByName(Name);
        if (Property)
        {
            Importer.ImportValue(Property, Text, Property->ContainerPtrToValuePtr(Object), EValuePlace::TopLevel);
        }
    }
}

void LoadMaps(FRecordImporter& Importer, UObject* Object, const FSaveData& Data)
{
    for (const auto& [Name, MapData] : Data.Map)
    {
        const FMapProperty* MapProperty = CastField<FMapProperty>(Object->GetClass()->FindPropertyByName(Name));
        // Maps with soft object keys are passed over before EmptyValues, so they keep their
        // present content.
        if (!MapProperty || !MapProperty->KeyProp || !MapProperty->ValueProp || MapProperty->KeyProp->IsA<FSoftObjectProperty>())
        {
            continue;
        }
        FScriptMapHelper Helper(MapProperty, MapProperty->ContainerPtrToValuePtr(Object));
        Helper.EmptyValues();
        for (const auto& [KeyText, ValueText] : MapData.Data)
        {
            // A key that cannot be read drops its pair; a value that cannot be read stays default.
            const FPropertyValueBuffer Key(MapProperty->KeyProp);
            if (!Importer.ImportValue(MapProperty->KeyProp, KeyText, Key.Get(), EValuePlace::MapEntry))
            {
                continue;
            }
            const FPropertyValueBuffer Value(MapProperty->ValueProp);
            Importer.ImportValue(MapProperty->ValueProp, ValueText, Value.Get(), EValuePlace::MapEntry);
            Helper.AddPair(Key.Get(), Value.Get());
        }
    }
}

void LoadArrays(FRecordImporter& Importer, UObject* Object, const FSaveData& Data)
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
                // A text that fails leaves its slot as Resize left it; the other elements keep
                // their positions.
                Importer.ImportValue(ArrayProperty->Inner, Texts[i], Helper.GetRawPtr(i), EValuePlace::TopLevel);
            }
            continue;
        }
        // A fixed-size array is filled only when the number of texts equals its size: 3 texts for
        // 4 elements change nothing. A plain property has ArrayDim 1 and so accepts a list of one
        // text.
        if (Texts.Num() < 1 || Texts.Num() != Property->ArrayDim)
        {
            continue;
        }
        for (int32 i = 0; i < Texts.Num(); ++i)
        {
            Importer.ImportValue(Property, Texts[i], Property->ContainerPtrToValuePtr(Object, i), EValuePlace::FixedElement);
        }
    }
}
} // namespace

void USaveUtils::SaveData(UObject* Object, FSaveData& Data, TArray<UObject*>& SavedObjects, bool SaveGameOnly, bool EditorOnly)
{
    // Clearing comes before the validity check, so a record used again for an invalid object ends
    // up empty and HasSaveData returns false for it.
    ClearSaveData(Data);
    if (!IsValid(Object))
    {
        return;
    }
    Data.Class = TSoftClassPtr<UObject>(Object->GetClass());
    // The exporter may append runtime objects to SavedObjects while the loop runs, so the list can
    // be longer after the call.
    FRecordExporter Exporter(SavedObjects, SaveGameOnly, Object);
    for (TFieldIterator<FProperty> It(Object->GetClass()); It; ++It)
    {
        const FProperty* Property = *It;
        // The filters add up: with both set, a property needs the SaveGame flag and the Edit flag.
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
                const FString KeyText = Exporter.ExportValue(MapProperty->KeyProp, Helper.GetKeyPtr(i), EValuePlace::MapEntry);
                MapData.Data.Add(KeyText, Exporter.ExportValue(MapProperty->ValueProp, Helper.GetValuePtr(i), EValuePlace::MapEntry));
            }
            Data.Map.Add(Property->GetFName(), MapData);
        }
        else if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
        {
            FArrayData ArrayData;
            FScriptArrayHelper Helper(ArrayProperty, Value);
            for (int32 i = 0; i < Helper.Num(); ++i)
            {
                ArrayData.Data.Add(Exporter.ExportValue(ArrayProperty->Inner, Helper.GetRawPtr(i), EValuePlace::TopLevel));
            }
            Data.Array.Add(Property->GetFName(), ArrayData);
        }
        else if (Property->ArrayDim == 1)
        {
            Data.Single.Add(Property->GetFName(), Exporter.ExportValue(Property, Value, EValuePlace::TopLevel));
        }
        else
        {
            // A fixed-size array is one property with several values, so it is taken apart here.
            // It shares Data.Array with dynamic arrays; on loading, LoadArrays tells them apart by
            // the kind of the property.
            FArrayData ArrayData;
            for (int32 i = 0; i < Property->ArrayDim; ++i)
            {
                ArrayData.Data.Add(Exporter.ExportValue(Property, Property->ContainerPtrToValuePtr(Object, i), EValuePlace::FixedElement));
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
    FRecordImporter Importer(Object, RestoredObjects);
    LoadSingles(Importer, Object, Data);
    LoadMaps(Importer, Object, Data);
    LoadArrays(Importer, Object, Data);
}

bool USaveUtils::LoadSingleVariable(UObject* Object, const FSaveData& Data, FName VariableName)
{
    const FString* Text = VariableName.IsNone() ? nullptr : Data.Single.Find(VariableName);
    const FProperty* Property = Text && Object ? Object->GetClass()->FindPropertyByName(VariableName) : nullptr;
    if (!Property)
    {
        return false;
    }
    // The engine reads the text directly, without an importer, so no restored-object list is
    // needed. No warning is logged: a failed read gives false, just as a missing name, text,
    // object or property does above.
    return Property->ImportText(**Text, Property->ContainerPtrToValuePtr(Object), PPF_None, nullptr, Object) != nullptr;
}

bool USaveUtils::HasSaveData(const FSaveData& Data)
{
    // SaveData sets the class for a valid object before it looks at the properties, so a record
    // without a single value still counts as data.
    return !Data.Class.IsNull();
}

void USaveUtils::ClearSaveData(FSaveData& Data)
{
    // The members are cleared together, since an entry left from an earlier object would be loaded
    // by name into the next one.
    Data.Array.Empty();
    Data.Single.Empty();
    Data.Map.Empty();
    Data.Class.Reset();
}
