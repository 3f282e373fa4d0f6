#pragma once

#include "CoreMinimal.h"
#include "SaveRecordProperties.h"

class FScriptDelegate;

// Reads the texts of one record into an object. Markers resolve against the restored-object
// list at every depth. Composite values (structs, arrays, sets, maps, multicast delegates) are
// read part by part, so a part that cannot be read (an unknown marker, a path that no longer
// resolves) is lost alone, with a warning, and the rest of the value is restored.
class FRecordImporter
{
public:
    FRecordImporter(UObject* InOwner, const TArray<UObject*>& InRestoredObjects);

    // False when the text could not be read; the value then keeps what it had.
    bool ImportValue(const FProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);

private:
    UObject* Owner;
    const TArray<UObject*>& RestoredObjects;

    bool ImportReference(const FObjectPropertyBase* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportStruct(const FProperty* Property, const UScriptStruct* Struct, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportReferenceList(const FArrayProperty* Property, const FString& Text, void* Value);
    bool ImportArray(const FArrayProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportSet(const FSetProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportMap(const FMapProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportBinding(const FProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportMulticast(const FProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);
    bool ImportEngineText(const FProperty* Property, const FString& Text, void* Value, SaveRecordProperties::EValuePlace Place);

    // The engine's text of a binding: a bound sub-object's marker becomes the path of its
    // restored counterpart. False (with a warning) when the marker names no restored object.
    bool ResolveBinding(const FProperty* Property, const FString& Text, FString& OutText);
    // Soft paths into a level follow the level to the running world.
    FString ReRootLevelPath(const FString& Text) const;
    // A warning naming the property and the text that was lost.
    void WarnLost(const FProperty* Property, const FString& Text, const char* Reason) const;
};
