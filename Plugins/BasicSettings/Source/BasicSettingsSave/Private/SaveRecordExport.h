#pragma once

#include "CoreMinimal.h"
#include "SaveObjectList.h"
#include "SaveRecordProperties.h"

// Writes the texts of one record. A reference to a runtime object of the saved state becomes
// a sub-object marker wherever it stands: in a field, in a struct inside an array inside a
// struct, in a map key or value, in a set, as the object of a delegate binding.
class FRecordExporter
{
public:
    FRecordExporter(TArray<UObject*>& SavedObjects, bool bInSaveGameOnly, UObject* InParent);

    FString ExportValue(const FProperty* Property, const void* Value, SaveRecordProperties::EValuePlace Place);

private:
    FSaveObjectList Objects;
    bool bSaveGameOnly;
    UObject* Parent;

    // The object's position in the save list, appending it when it is a runtime object met for
    // the first time; INDEX_NONE when it is written as a plain reference.
    int32 GetSaveObjectIndex(UObject* Object);

    FString ExportStruct(const UScriptStruct* Struct, const void* Value, bool bSaveGameFieldsOnly);
    FString ExportReferenceList(const FArrayProperty* Property, const void* Value);
    FString ExportBinding(const FScriptDelegate& Delegate, uint32 PortFlags);
    FString ExportMulticast(const FMulticastScriptDelegate& Delegate, uint32 PortFlags);
    FString ExportEngineText(const FProperty* Property, const void* Value, uint32 PortFlags);
};
