/*
 * Declares the objects and structs that the save tests fill, save and load. USaveTestEverything
 * holds one field or more of each property kind directly, while USaveTestGraph buries references
 * inside rows, tables, containers and delegates. USaveTestRuntime is what most references point
 * to. The SaveGame flag is left off some fields on purpose, since the tests check which fields a
 * filtered save leaves out, and the order of declaration shows in the saved text.
 */
#pragma once

// Reflected types of the save-record tests: every property kind, runtime sub-objects, data
// assets, an actor, a component and a class that declines being a sub-object.

#include "CoreMinimal.h"
#include "Actor.h"
#include "ActorComponent.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "InputCoreTypes.h"
#include "Internationalization/Text.h"
#include "SaveInterface.h"
#include "UObject/Object.h"
#include "UObject/ScriptDelegates.h"
#include "UObject/SoftObjectPath.h"
#include "World.h"

#include "SaveRecordTestObjects.generated.h"

// The structs below hold pointers to this class before it is defined.
class USaveTestRuntime;

UENUM()
enum class ESaveTestRank : uint8
{
    // The first value is the default of Rank, so a test that wants to notice a reset must start
    // from another one.
    Knight,
    Baron,
    Duke,
};

// Both delegates take one int32, which HandleDay must match to be bound by name.
DECLARE_DYNAMIC_DELEGATE_OneParam(FSaveTestOnDay, int32, Day);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FSaveTestOnDays, int32, Day);

// No field here carries SaveGame. Inside a saved struct the nested fields are written all the
// same, because the filter stops at the first level.
USTRUCT()
struct FSaveTestNested
{
    GENERATED_BODY()

    UPROPERTY() int32 Depth = 0;
    UPROPERTY() FString Note;
    UPROPERTY() USaveTestRuntime* Runtime = nullptr;
};

// Mixes flagged and unflagged fields, so that the struct is written by field: Unsaved is left out
// of the text and a load leaves its live value alone.
USTRUCT()
struct FSaveTestFields
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) int32 Count = 0;
    UPROPERTY(SaveGame) FString Label;
    UPROPERTY() int32 Unsaved = 0;
    UPROPERTY(SaveGame) FSaveTestNested Nested;
    UPROPERTY(SaveGame) USaveTestRuntime* Owner = nullptr;
    UPROPERTY(SaveGame) TArray<USaveTestRuntime*> Members;
    // Written as "()" when empty, which tells a load to empty the live array.
    UPROPERTY(SaveGame) TArray<TSoftObjectPtr<UObject>> SoftMembers;
    // Written as one entry for each index, such as "Slots(0)=1,Slots(1)=2".
    UPROPERTY(SaveGame) int32 Slots[3] = {};
    UPROPERTY(SaveGame) TSoftObjectPtr<UObject> Place;
    UPROPERTY(SaveGame) FText Title;
};

// A runtime object of the saved state: written once, referred to by index.
UCLASS()
class USaveTestRuntime : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) int32 Value = 0;
    // Lets runtime objects refer to each other, also in a cycle.
    UPROPERTY(SaveGame) USaveTestRuntime* Partner = nullptr;

    UFUNCTION() void HandleDay(int32 Day) {}
};

// Serves as a subclass that fits wherever a USaveTestRuntime reference is expected.
UCLASS()
class USaveTestRuntimeChild : public USaveTestRuntime
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) FName Extra;
};

UCLASS()
class USaveTestDecliner : public UObject, public ISaveInterface
{
    GENERATED_BODY()
public:
    // Returning false has references to this object written as a path instead of a marker, so it
    // never joins the save list.
    bool ShouldSaveAsSubObject() const override { return false; }
};

// The same class stands for content and for objects made in play; flags and outer decide which of
// the two an instance is.
UCLASS()
class USaveTestData : public UDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) int32 Strength = 0;
    UPROPERTY(SaveGame) FString Given;
};

UCLASS()
class ASaveTestActor : public AActor
{
    GENERATED_BODY()
};

UCLASS()
class USaveTestComponent : public UActorComponent
{
    GENERATED_BODY()
};

// Its one field shows where inherited properties come in the record: after those of the derived
// class.
UCLASS()
class USaveTestBase : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) int32 BaseValue = 0;
};

// Every property kind. Fields without SaveGame test the filter.
UCLASS()
class USaveTestEverything : public USaveTestBase
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) bool bFlag = false;
    UPROPERTY(SaveGame) int8 Int8Value = 0;
    UPROPERTY(SaveGame) int16 Int16Value = 0;
    UPROPERTY(SaveGame) int32 IntValue = 0;
    UPROPERTY(SaveGame) int64 Int64Value = 0;
    UPROPERTY(SaveGame) uint8 ByteValue = 0;
    UPROPERTY(SaveGame) uint16 UInt16Value = 0;
    UPROPERTY(SaveGame) uint32 UInt32Value = 0;
    UPROPERTY(SaveGame) uint64 UInt64Value = 0;
    UPROPERTY(SaveGame) float FloatValue = 0.f;
    UPROPERTY(SaveGame) double DoubleValue = 0.0;
    UPROPERTY(SaveGame) ESaveTestRank Rank = ESaveTestRank::Knight;
    UPROPERTY(SaveGame) FName NameValue;
    UPROPERTY(SaveGame) FString StringValue;
    UPROPERTY(SaveGame) FText TextValue;
    UPROPERTY(SaveGame) FSaveTestFields Fields;
    // An engine struct whose fields are not flagged for saving; it must be written whole.
    UPROPERTY(SaveGame) FDataTableRowHandle Row;
    UPROPERTY(SaveGame) USaveTestRuntime* Runtime = nullptr;
    // Shares its target with Runtime in a test, to show that one object gets one marker.
    UPROPERTY(SaveGame) USaveTestRuntime* SameRuntime = nullptr;
    UPROPERTY(SaveGame) TWeakObjectPtr<USaveTestRuntime> WeakRuntime;
    UPROPERTY(SaveGame) TSubclassOf<USaveTestRuntime> RuntimeClass;
    // Typed as UObject so that actors, components, assets and class defaults can all be put here.
    UPROPERTY(SaveGame) UObject* AnyObject = nullptr;
    UPROPERTY(SaveGame) TSoftObjectPtr<UObject> SoftObject;
    UPROPERTY(SaveGame) TSoftClassPtr<UObject> SoftClass;
    UPROPERTY(SaveGame) TArray<int32> Numbers;
    UPROPERTY(SaveGame) TArray<FString> Strings;
    UPROPERTY(SaveGame) TArray<FSaveTestFields> FieldList;
    UPROPERTY(SaveGame) TArray<USaveTestRuntime*> RuntimeList;
    UPROPERTY(SaveGame) TArray<TSoftObjectPtr<UObject>> SoftList;
    UPROPERTY(SaveGame) TMap<FName, int32> Counts;
    UPROPERTY(SaveGame) TMap<USaveTestRuntime*, USaveTestRuntime*> Pairs;
    UPROPERTY(SaveGame) TMap<FString, FSaveTestNested> NestedByName;
    UPROPERTY(SaveGame) TMap<FName, TSoftObjectPtr<UObject>> SoftValues;
    // Saved but not restored: a load leaves the live entries of a map with soft keys as they are.
    UPROPERTY(SaveGame) TMap<TSoftObjectPtr<UObject>, int32> SoftKeyed;
    UPROPERTY(SaveGame) TSet<FName> Tags;
    UPROPERTY(SaveGame) int32 Fixed[3] = {};
    UPROPERTY(SaveGame) USaveTestRuntime* FixedRuntime[2] = {};
    UPROPERTY(SaveGame) FSaveTestOnDay OnDay;
    // Editable but not flagged for saving, for the save mode that filters by editability.
    UPROPERTY(EditAnywhere) int32 EditableOnly = 0;
    UPROPERTY() int32 NotSaved = 0;

    UFUNCTION() void HandleDay(int32 Day) {}

    // Made inside a world, as the saved parts of the game are.
    UWorld* GetWorld() const override { return GetTypedOuter<UWorld>(); }
};

// A row of a table: a runtime object deep inside the saved state.
USTRUCT()
struct FSaveTestRow
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) TWeakObjectPtr<USaveTestRuntime> Who;
    UPROPERTY(SaveGame) int32 Weight = 0;
};

// Puts references two levels down: inside the rows of an array and as the values of a map.
USTRUCT()
struct FSaveTestTable
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) TArray<FSaveTestRow> Rows;
    UPROPERTY(SaveGame) TMap<FName, TWeakObjectPtr<USaveTestRuntime>> Made;
};

// Every place a reference can stand below the first level of a record, and the structs that
// have a text form of their own.
UCLASS()
class USaveTestGraph : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) FSaveTestTable Table;
    UPROPERTY(SaveGame) TArray<FSaveTestTable> Tables;
    UPROPERTY(SaveGame) TMap<FName, FSaveTestRow> RowByName;
    // Arrays as map values; a null or lost element must keep its position in them.
    UPROPERTY(SaveGame) TMap<FName, TArray<USaveTestRuntime*>> Groups;
    UPROPERTY(SaveGame) TSet<USaveTestRuntime*> Members;
    UPROPERTY(SaveGame) FSaveTestOnDay OnDay;
    UPROPERTY(SaveGame) FSaveTestOnDays OnDays;
    UPROPERTY(SaveGame) FSoftObjectPath Place;
    UPROPERTY(SaveGame) FSoftClassPath PlaceClass;
    // Holds a path into the level, which a load moves to the running world; AssetPart holds a path
    // into an asset, which must stay as it is.
    UPROPERTY(SaveGame) TSoftObjectPtr<UObject> LevelPart;
    UPROPERTY(SaveGame) TSoftObjectPtr<UObject> AssetPart;
    UPROPERTY(SaveGame) FKey Key;
    UPROPERTY(SaveGame) TArray<FKey> Keys;
    UPROPERTY(SaveGame) UObject* ContentPart = nullptr;

    // Found through the outer chain, so the object must be created inside a world for a load to
    // know where level paths belong.
    UWorld* GetWorld() const override { return GetTypedOuter<UWorld>(); }
};
