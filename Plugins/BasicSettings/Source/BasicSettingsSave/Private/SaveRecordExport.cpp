#include "SaveRecordExport.h"

#include "ActorComponent.h"
#include "Actor.h"
#include "DataTable.h"
#include "GameInstance.h"
#include "SaveInterface.h"
#include "SaveRecordText.h"
#include "UObject/ScriptDelegates.h"

using namespace SaveRecordProperties;

namespace
{
// Assets read from content carry RF_WasLoaded (the loader does not make them standalone, so
// that unreferenced content can be collected); they are found again by path after a load.
bool IsLoadedAsset(const UObject* Object)
{
    return Object->HasAnyFlags(RF_Standalone | RF_WasLoaded);
}

// Whether the object is, or lies inside, something read from content: an asset's instanced
// sub-objects are part of the asset, and a load must find the asset's own ones again.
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

// A delegate binding or a field of a struct, joined into a list text.
void AppendListItem(FString& Text, const FString& Item, bool& bFirst)
{
    if (!bFirst)
    {
        Text += ",";
    }
    bFirst = false;
    Text += Item;
}
} // namespace

FRecordExporter::FRecordExporter(TArray<UObject*>& SavedObjects, bool bInSaveGameOnly, UObject* InParent)
    : Objects(SavedObjects), bSaveGameOnly(bInSaveGameOnly), Parent(InParent)
{
}

int32 FRecordExporter::GetSaveObjectIndex(UObject* Object)
{
    if (!IsValid(Object))
    {
        return INDEX_NONE;
    }
    const int32 Existing = Objects.Find(Object);
    if (Existing != INDEX_NONE)
    {
        return Existing;
    }
    // Class defaults and other templates are shared by every instance, never re-created, and the
    // game instance outlives every load. Data assets made while playing are not content: they
    // exist only in the save and are written whole like any runtime object.
    if (IsFromContent(Object) || Object->IsTemplate() || Object->IsA<UActorComponent>() || Object->IsA<AActor>() ||
        Object->IsA<UGameInstance>())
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
    return Objects.Add(Object);
}

FString FRecordExporter::ExportValue(const FProperty* Property, const void* Value, EValuePlace Place)
{
    const uint32 PortFlags = PortFlagsAt(Place);
    if (CanBeSubObjectReference(Property))
    {
        const int32 Index = GetSaveObjectIndex(static_cast<const FObjectPropertyBase*>(Property)->GetObjectPropertyValue(Value));
        return Index != INDEX_NONE ? SaveRecordText::MakeSubObjectMarker(Index) : ExportEngineText(Property, Value, PortFlags);
    }
    if (const UScriptStruct* Struct = StructWithFields(Property))
    {
        const bool bSaveGameFieldsOnly = Place == EValuePlace::TopLevel && bSaveGameOnly && Struct != FDataTableRowHandle::StaticStruct();
        return ExportStruct(Struct, Value, bSaveGameFieldsOnly);
    }
    if (const FArrayProperty* ArrayProperty = CastField<FArrayProperty>(Property))
    {
        FScriptArrayHelper Helper(ArrayProperty, Value);
        FString Text("(");
        bool bFirst = true;
        for (int32 i = 0; i < Helper.Num(); ++i)
        {
            AppendListItem(Text, ExportValue(ArrayProperty->Inner, Helper.GetRawPtr(i), EValuePlace::Nested), bFirst);
        }
        return Text + ")";
    }
    if (const FSetProperty* SetProperty = CastField<FSetProperty>(Property))
    {
        const FScriptSetHelper Helper(SetProperty, Value);
        FString Text("(");
        bool bFirst = true;
        for (int32 i = 0; i < Helper.Num(); ++i)
        {
            AppendListItem(Text, ExportValue(SetProperty->ElementProp, Helper.GetElementPtr(i), EValuePlace::Nested), bFirst);
        }
        return Text + ")";
    }
    if (const FMapProperty* MapProperty = CastField<FMapProperty>(Property))
    {
        FScriptMapHelper Helper(MapProperty, Value);
        FString Text("(");
        bool bFirst = true;
        for (int32 i = 0; i < Helper.Num(); ++i)
        {
            const FString Key = ExportValue(MapProperty->KeyProp, Helper.GetKeyPtr(i), EValuePlace::Nested);
            AppendListItem(Text, "(" + Key + "," + ExportValue(MapProperty->ValueProp, Helper.GetValuePtr(i), EValuePlace::Nested) + ")", bFirst);
        }
        return Text + ")";
    }
    if (Property->IsA<FDelegateProperty>())
    {
        return ExportBinding(*static_cast<const FScriptDelegate*>(Value), PortFlags);
    }
    if (Property->IsA<FMulticastDelegateProperty>())
    {
        return ExportMulticast(*static_cast<const FMulticastScriptDelegate*>(Value), PortFlags);
    }
    return ExportEngineText(Property, Value, PortFlags);
}

// "(Field=Text,...)": at the top level only the SaveGame fields when asked; deeper down every
// field the engine's struct form writes, so nested structs keep what they always held.
FString FRecordExporter::ExportStruct(const UScriptStruct* Struct, const void* Value, bool bSaveGameFieldsOnly)
{
    FString Text("(");
    bool bFirst = true;
    for (TFieldIterator<FProperty> It(Struct); It; ++It)
    {
        const FProperty* Field = *It;
        if (bSaveGameFieldsOnly ? !Field->HasAnyPropertyFlags(CPF_SaveGame) : Field->HasAnyPropertyFlags(CPF_TextExportTransient))
        {
            continue;
        }
        for (int32 Index = 0; Index < Field->ArrayDim; ++Index)
        {
            const void* FieldValue = Field->ContainerPtrToValuePtr(Value, Index);
            const FString FieldText = IsReferenceArray(Field) ? ExportReferenceList(static_cast<const FArrayProperty*>(Field), FieldValue)
                                                              : ExportValue(Field, FieldValue, EValuePlace::Nested);
            AppendListItem(Text, FieldElementName(Field, Index) + "=" + FieldText, bFirst);
        }
    }
    return Text + ")";
}

// "((A),(B))", "()" when empty.
FString FRecordExporter::ExportReferenceList(const FArrayProperty* Property, const void* Value)
{
    FScriptArrayHelper Helper(Property, Value);
    FString Text("(");
    bool bFirst = true;
    for (int32 i = 0; i < Helper.Num(); ++i)
    {
        AppendListItem(Text, "(" + ExportValue(Property->Inner, Helper.GetRawPtr(i), EValuePlace::Nested) + ")", bFirst);
    }
    return Text + ")";
}

// "Path.Function" as the engine writes it, or "!SaveObject:<n>.Function" when the bound object
// is a sub-object of the save.
FString FRecordExporter::ExportBinding(const FScriptDelegate& Delegate, uint32 PortFlags)
{
    UObject* Object = Delegate.GetUObject();
    if (!Object || Delegate.GetFunctionName().IsNone())
    {
        return "None";
    }
    const int32 Index = GetSaveObjectIndex(Object);
    const FString FunctionName = Delegate.GetFunctionName().ToString();
    return Index != INDEX_NONE ? SaveRecordText::MakeBoundSubObject(Index, FunctionName)
                               : FObjectPropertyBase::GetExportPath(Object, Parent, PortFlags) + "." + FunctionName;
}

// "(Binding,...)" in binding order; bindings of gone objects are left out, as the engine does.
FString FRecordExporter::ExportMulticast(const FMulticastScriptDelegate& Delegate, uint32 PortFlags)
{
    FString Text("(");
    bool bFirst = true;
    for (const FScriptDelegate& Binding : Delegate.GetInvocationList())
    {
        if (Binding.GetUObject())
        {
            AppendListItem(Text, ExportBinding(Binding, PortFlags), bFirst);
        }
    }
    return Text + ")";
}

FString FRecordExporter::ExportEngineText(const FProperty* Property, const void* Value, uint32 PortFlags)
{
    FString Text;
    Property->ExportTextItem(Text, Value, PortFlags, Parent);
    return Text;
}
