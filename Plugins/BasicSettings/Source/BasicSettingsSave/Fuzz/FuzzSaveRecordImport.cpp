// A save file is outside input: any record text must restore into an object, or be skipped,
// without a crash. The input is read as lines "S Name=Text", "A Name=T1|T2|..." and
// "M Name=K1|V1|K2|V2..." (| is byte 0x1f) making one record, which is loaded into an object
// with every property kind, with a restored-object list of several classes. The record
// scanners are also run on the raw input.
#include "DataTable.h"
#include "SaveRecordText.h"
#include "SaveUtils.h"
#include "World.h"
#include "UObject/GarbageCollection.h"
#include "UObject/GeneratedCodeHelpers.h"

#include <cstddef>
#include <cstdint>
#include <string_view>

// The same signature as a single and as a multicast delegate, so that UFuzzTarget has a property
// of both kinds.
DECLARE_DYNAMIC_DELEGATE_OneParam(FFuzzOnDay, int32, Day);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FFuzzOnDays, int32, Day);

// Fuzz targets have no reflection step, so these types are registered by hand the way the
// generator would register them.
struct FFuzzRow
{
    static UScriptStruct* StaticStruct();

    TWeakObjectPtr<UObject> Who;
    int32 Weight = 0;
};

// Used by UFuzzTarget as a plain member, as an array element and as a map value, so its fields are
// also reached through containers. It nests a further struct array and mixes raw, weak and soft
// references.
struct FFuzzFields
{
    static UScriptStruct* StaticStruct();

    int32 Count = 0;
    FString Label;
    FDataTableRowHandle Row;
    UObject* Owner = nullptr;
    TArray<UObject*> Members;
    TArray<TSoftObjectPtr<UObject>> SoftMembers;
    int32 Slots[3] = {};
    TSoftObjectPtr<UObject> Place;
    FText Title;
    TArray<FFuzzRow> Rows;
    TMap<FName, TWeakObjectPtr<UObject>> Made;
};

class UFuzzTarget : public UObject
{
public:
    using ThisClass = UFuzzTarget;
    using Super = UObject;
    static UClass* StaticClass();

    bool bFlag = false;
    uint8 ByteValue = 0;
    int32 IntValue = 0;
    float FloatValue = 0.f;
    FName NameValue;
    FString StringValue;
    FText TextValue;
    FFuzzFields Fields;
    UFuzzTarget* Ref = nullptr;
    TWeakObjectPtr<UFuzzTarget> WeakRef;
    TSubclassOf<UFuzzTarget> ClassRef;
    TSoftObjectPtr<UObject> SoftRef;
    TSoftClassPtr<UObject> SoftClassRef;
    TArray<int32> Numbers;
    TArray<FFuzzFields> FieldList;
    TArray<UFuzzTarget*> Refs;
    TArray<TSoftObjectPtr<UObject>> SoftRefs;
    TMap<FString, int32> Counts;
    TMap<UFuzzTarget*, UObject*> Pairs;
    TMap<FName, FFuzzFields> FieldsByName;
    TMap<FName, TSoftObjectPtr<UObject>> SoftValues;
    TMap<TSoftObjectPtr<UObject>, int32> SoftKeyed;
    TSet<FName> Tags;
    int32 Fixed[3] = {};
    UObject* FixedRefs[2] = {};
    FFuzzOnDay OnDay;
    FFuzzOnDays OnDays;
    TSet<UFuzzTarget*> RefSet;
    TMap<FName, TArray<UFuzzTarget*>> Groups;
    FSoftObjectPath Path;

    // Found through the chain of outers, so an object has to be created inside the world, as the
    // entry point does; with no world among its outers this returns null.
    UWorld* GetWorld() const override { return GetTypedOuter<UWorld>(); }
};

namespace
{
using namespace TessaronReflection;

void BuildRow(UScriptStruct* Owner)
{
    AddProperty(Owner, "Who", &FFuzzRow::Who, CPF_SaveGame);
    AddProperty(Owner, "Weight", &FFuzzRow::Weight, CPF_SaveGame);
}

void BuildFields(UScriptStruct* Owner)
{
    using T = FFuzzFields;
    AddProperty(Owner, "Count", &T::Count, CPF_SaveGame);
    AddProperty(Owner, "Label", &T::Label, CPF_SaveGame);
    AddProperty(Owner, "Row", &T::Row, CPF_SaveGame);
    AddProperty(Owner, "Owner", &T::Owner, CPF_SaveGame);
    AddProperty(Owner, "Members", &T::Members, CPF_SaveGame);
    AddProperty(Owner, "SoftMembers", &T::SoftMembers, CPF_SaveGame);
    AddProperty(Owner, "Slots", &T::Slots, CPF_SaveGame);
    AddProperty(Owner, "Place", &T::Place, CPF_SaveGame);
    // The one field registered without the SaveGame flag; the other properties of these types
    // carry it.
    AddProperty(Owner, "Title", &T::Title, CPF_None);
    AddProperty(Owner, "Rows", &T::Rows, CPF_SaveGame);
    AddProperty(Owner, "Made", &T::Made, CPF_SaveGame);
}

// The strings are the names a record has to use: "S IntValue=5" is meant for IntValue. A member
// left out here is unknown to reflection, so neither saving nor loading would reach it.
void BuildTarget(UClass* Owner)
{
    using T = UFuzzTarget;
    AddProperty(Owner, "bFlag", &T::bFlag, CPF_SaveGame);
    AddProperty(Owner, "ByteValue", &T::ByteValue, CPF_SaveGame);
    AddProperty(Owner, "IntValue", &T::IntValue, CPF_SaveGame);
    AddProperty(Owner, "FloatValue", &T::FloatValue, CPF_SaveGame);
    AddProperty(Owner, "NameValue", &T::NameValue, CPF_SaveGame);
    AddProperty(Owner, "StringValue", &T::StringValue, CPF_SaveGame);
    AddProperty(Owner, "TextValue", &T::TextValue, CPF_SaveGame);
    AddProperty(Owner, "Fields", &T::Fields, CPF_SaveGame);
    AddProperty(Owner, "Ref", &T::Ref, CPF_SaveGame);
    AddProperty(Owner, "WeakRef", &T::WeakRef, CPF_SaveGame);
    AddProperty(Owner, "ClassRef", &T::ClassRef, CPF_SaveGame);
    AddProperty(Owner, "SoftRef", &T::SoftRef, CPF_SaveGame);
    AddProperty(Owner, "SoftClassRef", &T::SoftClassRef, CPF_SaveGame);
    AddProperty(Owner, "Numbers", &T::Numbers, CPF_SaveGame);
    AddProperty(Owner, "FieldList", &T::FieldList, CPF_SaveGame);
    AddProperty(Owner, "Refs", &T::Refs, CPF_SaveGame);
    AddProperty(Owner, "SoftRefs", &T::SoftRefs, CPF_SaveGame);
    AddProperty(Owner, "Counts", &T::Counts, CPF_SaveGame);
    AddProperty(Owner, "Pairs", &T::Pairs, CPF_SaveGame);
    AddProperty(Owner, "FieldsByName", &T::FieldsByName, CPF_SaveGame);
    AddProperty(Owner, "SoftValues", &T::SoftValues, CPF_SaveGame);
    AddProperty(Owner, "SoftKeyed", &T::SoftKeyed, CPF_SaveGame);
    AddProperty(Owner, "Tags", &T::Tags, CPF_SaveGame);
    AddProperty(Owner, "Fixed", &T::Fixed, CPF_SaveGame);
    AddProperty(Owner, "FixedRefs", &T::FixedRefs, CPF_SaveGame);
    AddProperty(Owner, "OnDay", &T::OnDay, CPF_SaveGame);
    AddProperty(Owner, "OnDays", &T::OnDays, CPF_SaveGame);
    AddProperty(Owner, "RefSet", &T::RefSet, CPF_SaveGame);
    AddProperty(Owner, "Groups", &T::Groups, CPF_SaveGame);
    AddProperty(Owner, "Path", &T::Path, CPF_SaveGame);
}

// Builds the object in storage the caller provides, which has to be large enough and aligned for
// T.
template <typename T> void Construct(void* Memory)
{
    new (Memory) T();
}

constexpr char Separator = '\x1f';

// Gives one value more than there are separators. Empty text yields a single empty string, and a
// trailing separator adds an empty value at the end.
TArray<FString> SplitValues(const FString& Text)
{
    TArray<FString> Values;
    FString Current;
    for (const char C : Text.View())
    {
        if (C == Separator)
        {
            Values.Add(Current);
            Current.Empty();
        }
        else
        {
            Current += C;
        }
    }
    Values.Add(Current);
    return Values;
}

// Turns the lines into a record and skips those without the "X Name=" shape or with another
// leading letter. A name given twice in one kind keeps its last line, since adding to a map
// replaces the value.
FSaveData ParseRecord(std::string_view Input)
{
    FSaveData Record;
    while (!Input.empty())
    {
        const size_t End = Input.find('\n');
        const std::string_view Line = Input.substr(0, End);
        // Without a line break the rest was the last line, so the input becomes empty and the loop
        // ends. With a break as the last character, End + 1 equals the size, which substr allows.
        Input = End == std::string_view::npos ? std::string_view() : Input.substr(End + 1);
        const size_t Equals = Line.find('=');
        // The length is tested first, so that Line[1] exists when it is read.
        if (Line.size() < 3 || Line[1] != ' ' || Equals == std::string_view::npos)
        {
            continue;
        }
        // Only names that exist can match a property; looking them up keeps the name table small.
        const FName Name = FName::Find(*FString(Line.substr(2, Equals - 2)));
        // Only the first equals sign splits the line: "S StringValue=a=b" carries the text "a=b".
        const FString Text(Line.substr(Equals + 1));
        if (Line[0] == 'S')
        {
            Record.Single.Add(Name, Text);
        }
        else if (Line[0] == 'A')
        {
            Record.Array.Add(Name, FArrayData{SplitValues(Text)});
        }
        else if (Line[0] == 'M')
        {
            const TArray<FString> Values = SplitValues(Text);
            FMapData Map;
            // Takes values in pairs and drops a last key that has no value: three values give one
            // entry. Empty text gives no pair, but the name is still added with an empty map.
            for (int32 i = 0; i + 1 < Values.Num(); i += 2)
            {
                Map.Data.Add(Values[i], Values[i + 1]);
            }
            Record.Map.Add(Name, Map);
        }
    }
    return Record;
}

// Built once and shared by all inputs of the process. The world and the two named objects are
// added to the root set, because each input ends with a garbage collection and these raw pointers
// would not keep them alive.
struct FFuzzState
{
    UWorld* World = nullptr;
    TArray<UObject*> Restored;

    FFuzzState()
    {
        FLog::SetConsoleVerbosity(ELogVerbosity::NoLogging);
        World = UWorld::CreateWorld(nullptr, "/Game/Maps/Fuzz");
        World->AddToRoot();
        UObject* Other = NewObject<UObject>(World, "Other");
        Other->AddToRoot();
        UFuzzTarget* Sub = NewObject<UFuzzTarget>(World, "Sub");
        Sub->AddToRoot();
        // Gives references by position different things to hit: an object of the target's class, a
        // null, an object of an unrelated class, and a class object.
        Restored = {Sub, nullptr, Other, UFuzzTarget::StaticClass()};
    }
};
} // namespace

UScriptStruct* FFuzzRow::StaticStruct()
{
    // Constant-initialised, so it does not depend on the order in which other statics are set up.
    static constinit TStructRegistrant<FFuzzRow> Registrant("FuzzSaveRecordImport", "FuzzRow", &BuildRow, nullptr, STRUCT_NoFlags);
    return Registrant.Get();
}

UScriptStruct* FFuzzFields::StaticStruct()
{
    static constinit TStructRegistrant<FFuzzFields> Registrant("FuzzSaveRecordImport", "FuzzFields", &BuildFields, nullptr, STRUCT_NoFlags);
    return Registrant.Get();
}

UClass* UFuzzTarget::StaticClass()
{
    static constinit TClassRegistrant<UFuzzTarget> Registrant("FuzzSaveRecordImport", "FuzzTarget", &BuildTarget, &Construct<UFuzzTarget>, CLASS_Native);
    return Registrant.Get();
}

// The fuzzing engine calls this repeatedly in one process, so whatever an input creates has to be
// released before returning. Results are not compared; a run fails by crashing.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // Comes before parsing, as its constructor asks for the target class and so registers the
    // property names that ParseRecord looks up.
    static FFuzzState State;
    const std::string_view Input(reinterpret_cast<const char*>(Data), Size);

    // The scanners get the whole input, line prefixes included, so they also meet text that
    // ParseRecord would have skipped. Their outputs are ignored, which is why Index and Elements
    // can be reused.
    const FString Raw(Input);
    int32 Index = 0;
    SaveRecordText::ParseSubObjectMarker(Raw, Index);
    TMap<FString, FString> Pairs;
    SaveRecordText::SplitStructForm(Raw, Pairs);
    TArray<FString> Elements;
    SaveRecordText::SplitReferenceList(Raw, Elements);
    SaveRecordText::SplitList(Raw, Elements);
    FString FunctionName;
    SaveRecordText::ParseBoundSubObject(Raw, Index, FunctionName);
    SaveRecordText::ReRootSoftPath(Raw, State.World->GetPathName());

    const FSaveData Record = ParseRecord(Input);
    UFuzzTarget* Target = NewObject<UFuzzTarget>(State.World);
    USaveUtils::LoadData(Target, Record, State.Restored, false);
    // Loads the single values once more through the by-name entry point, onto an object that
    // already holds restored data.
    for (const auto& Pair : Record.Single)
    {
        USaveUtils::LoadSingleVariable(Target, Record, Pair.Key);
    }

    // Whatever was restored saves and restores again.
    FSaveData Again;
    TArray<UObject*> Saved;
    USaveUtils::SaveData(Target, Again, Saved, true, false);
    UFuzzTarget* Copy = NewObject<UFuzzTarget>(State.World);
    // Loads with Saved and not State.Restored, because the references in this record were written
    // against the list that SaveData filled.
    USaveUtils::LoadData(Copy, Again, Saved, false);

    // Both objects are marked before the collection so that it can take them; otherwise they could
    // pile up from one input to the next.
    Target->MarkPendingKill();
    Copy->MarkPendingKill();
    CollectGarbage();
    return 0;
}
