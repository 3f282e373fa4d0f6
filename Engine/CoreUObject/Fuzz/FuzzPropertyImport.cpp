// Feeds arbitrary text to the property importer of every kind. The first byte picks the
// property; the rest is the text. A text that imports must export and import again to the
// same value.
#include "CoreUObject.h"
#include "UObject/GeneratedCodeHelpers.h"

#include <cstdlib>
#include <memory>
#include <vector>

DECLARE_DYNAMIC_DELEGATE_OneParam(FFuzzDelegate, int32, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FFuzzMulticast, int32, Value);

namespace
{
using namespace TessaronReflection;

template <typename T> FProperty* Make()
{
    return CreateProperty<T>(FPropertyParams{FName("Fuzz"), CPF_None, 0, 1});
}

// The properties under test and the objects their texts may refer to. It is built on the first
// input and kept for all later ones, so an input must not depend on a fresh state.
struct FFuzzState
{
    std::vector<std::unique_ptr<FProperty>> Properties;
    UObject* Owner = nullptr;

    FFuzzState()
    {
        // Most inputs are malformed, and logging each refusal would slow the run.
        FLog::SetConsoleVerbosity(ELogVerbosity::NoLogging);
        UPackage* Package = CreatePackage("/Game/Fuzz");
        // Gives object properties live targets, such as "/Game/Fuzz.Owner:Inner", so that
        // references can resolve as well as fail.
        Owner = NewObject<UObject>(Package, "Owner");
        NewObject<UObject>(Package, "Other");
        NewObject<UObject>(Owner, "Inner");
        // The first input byte is an index into this list, so inserting or reordering entries
        // changes which property a saved input reaches.
        FProperty* const All[] = {
            Make<bool>(),
            Make<int8>(),
            Make<int32>(),
            Make<uint64>(),
            Make<float>(),
            Make<double>(),
            Make<FName>(),
            Make<FString>(),
            Make<FText>(),
            Make<FVector>(),
            Make<FTransform>(),
            Make<FSoftObjectPath>(),
            Make<UObject*>(),
            Make<UClass*>(),
            Make<TSubclassOf<UPackage>>(),
            Make<TWeakObjectPtr<UObject>>(),
            Make<TSoftObjectPtr<UObject>>(),
            Make<TSoftClassPtr<UObject>>(),
            Make<TArray<int32>>(),
            Make<TArray<bool>>(),
            Make<TArray<FTransform>>(),
            Make<TArray<UObject*>>(),
            Make<TArray<TArray<FString>>>(),
            Make<TMap<FName, FVector>>(),
            Make<TMap<FString, TArray<FName>>>(),
            Make<TMap<UObject*, FText>>(),
            Make<TSet<FString>>(),
            Make<TSet<UObject*>>(),
            Make<FFuzzDelegate>(),
            Make<FFuzzMulticast>(),
            Make<FDateTime>(),
            Make<FTimespan>(),
            Make<FPrimaryAssetId>(),
        };
        for (FProperty* Property : All)
        {
            Properties.emplace_back(Property);
        }
    }
};
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    static FFuzzState State;
    // Without a first byte there is nothing to pick a property with, and Size - 1 would wrap
    // around.
    if (Size == 0)
    {
        return 0;
    }
    const FProperty* Property = State.Properties[Data[0] % State.Properties.size()].get();
    // The copy adds the terminating zero that the raw input lacks. A zero byte inside the input
    // ends the text early for the importer.
    const std::string Text(reinterpret_cast<const char*>(Data + 1), Size - 1);
    // The quotient of the same byte picks the text form. With the 33 properties above, byte 7
    // tests FString with PPF_SimpleObjectText and byte 40 tests it with PPF_Delimited.
    const uint32 Flags = (Data[0] / State.Properties.size()) % 2 ? PPF_Delimited : PPF_SimpleObjectText;

    FPropertyValueBuffer Value(Property);
    FString Error;
    if (Property->ImportText(Text.c_str(), Value.Get(), Flags, &Error, State.Owner))
    {
        FString Exported;
        Property->ExportTextItem(Exported, Value.Get(), Flags, State.Owner);
        FPropertyValueBuffer Again(Property);
        // Reads into a second buffer, so nothing left from the first import can hide a loss.
        // Aborting is how the fuzzer learns of a failure; a refused first import is a normal
        // outcome.
        if (!Property->ImportText(*Exported, Again.Get(), Flags, &Error, State.Owner) || !Property->Identical(Value.Get(), Again.Get()))
        {
            std::abort();
        }
    }
    return 0;
}
