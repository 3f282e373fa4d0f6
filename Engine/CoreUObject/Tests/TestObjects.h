/*
 * Declares the reflected types that the tests act on. UTestEverything gathers many property kinds
 * in one object for round trips, built from the enums, structs and delegates above it.
 * UTestFamilyBase and UTestContentFamily form a class chain in which overrides change the results,
 * so a call by name can be told apart from a base call. UTestOwner covers default subobjects,
 * references and destruction. Enumerator names, field names and field order appear in expected
 * texts, so renaming or reordering them changes test results.
 */
#pragma once

// Reflected types of the CoreUObject tests: every property kind, a class chain with a
// content-like override, an interface and delegates.

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Math/Transform.h"
#include "Misc/DateTime.h"
#include "Misc/Timespan.h"
#include "UObject/Interface.h"
#include "UObject/Object.h"
#include "TestObjects.generated.h"

class UTestResource;

UENUM(BlueprintType)
enum class ETestRank : uint8
{
    Baron,
    // Jumps from 0 to 3, so position and value differ: Duke is the third enumerator but has the
    // value 4.
    Count = 3,
    Duke UMETA(DisplayName = "Grand Duke"),
};

UENUM()
enum class ETestPhase : uint8
{
    None,
    Running = 5,
};

UENUM()
enum ETestPlainEnum : int32
{
    // A negative value, so the enum needs a signed underlying type.
    TestPlainA = -2,
    TestPlainB = 7,
};

// Values above the signed range are kept by the enum as their bit pattern.
UENUM()
enum class ETestWide : uint64
{
    Low = 1,
    // High is the top bit alone, and Top has all bits set. Read as signed 64-bit numbers they are
    // the smallest value and -1.
    High = 0x8000000000000000ull,
    Top = 0xFFFFFFFFFFFFFFFFull,
};

USTRUCT(BlueprintType)
struct FTestInner
{
    GENERATED_BODY()

    UPROPERTY(SaveGame) int32 Value = 0;
    UPROPERTY(SaveGame) FString Label;
    // Not marked SaveGame, unlike the two fields above, so the struct mixes both kinds.
    UPROPERTY() TArray<FName> Tags;

    // Compares Value, Label and Tags in turn, so a field added later is included without a change
    // here.
    bool operator==(const FTestInner& Other) const = default;
};

USTRUCT()
struct FTestResourceValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, SaveGame) UTestResource* Resource = nullptr;
    UPROPERTY(SaveGame) float Amount = 0.f;
    UPROPERTY() FTestInner Inner;
};

// Inherits its first three fields, so reflection has to cover the base struct's properties as well
// as Weight.
USTRUCT()
struct FTestDerivedValue : public FTestInner
{
    GENERATED_BODY()

    UPROPERTY() double Weight = 0.0;
};

DECLARE_DYNAMIC_DELEGATE_OneParam(FTestOnDay, int32, Day);
// Combines a return value with a reference parameter, so a call has two results to hand back.
DECLARE_DYNAMIC_DELEGATE_RetVal_TwoParams(float, FTestScoreDelegate, FName, Key, int32&, OutRank);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FTestOnChanged, int32, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE(FTestOnPing);

UINTERFACE()
class UTestSaveInterface : public UInterface
{
    GENERATED_BODY()
};

class ITestSaveInterface
{
    GENERATED_BODY()
public:
    virtual bool ShouldSaveAsSubObject() const { return true; }
    // The default implementation returns Base unchanged and UTestContentFamily doubles it, so 5
    // gives 5 or 10 depending on which one runs.
    UFUNCTION(BlueprintNativeEvent) int32 GetSaveWeight(int32 Base);
};

UCLASS()
class UTestResource : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) FName ResourceId;
};

UCLASS()
class UTestSpecialResource : public UTestResource
{
    GENERATED_BODY()
public:
    UPROPERTY() int32 Power = 0;
    // Refers to the parent class, so one resource can point to another and form chains.
    UPROPERTY() UTestResource* Nested = nullptr;
};

// Every property kind, for the text and JSON round trips.
UCLASS(config = Game)
class UTestEverything : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame) bool bFlag = false;
    UPROPERTY() int8 Int8Value = 0;
    UPROPERTY() int16 Int16Value = 0;
    UPROPERTY(SaveGame) int32 IntValue = 0;
    UPROPERTY() int64 Int64Value = 0;
    UPROPERTY() uint8 ByteValue = 0;
    UPROPERTY() uint16 UInt16Value = 0;
    UPROPERTY() uint32 UInt32Value = 0;
    UPROPERTY() uint64 UInt64Value = 0;
    // The one property here marked Config, which goes with config = Game on the class.
    UPROPERTY(Config) float FloatValue = 0.f;
    UPROPERTY() double DoubleValue = 0.0;
    UPROPERTY() ETestRank Rank = ETestRank::Baron;
    UPROPERTY() ETestPlainEnum Plain = TestPlainA;
    UPROPERTY() ETestWide Wide = ETestWide::Low;
    // Holds the same enum as Rank but through the byte wrapper, so both ways of storing an enum
    // are tested.
    UPROPERTY() TEnumAsByte<ETestRank> RankByte;
    UPROPERTY() FName NameValue;
    UPROPERTY() FString StringValue;
    UPROPERTY() FText TextValue;
    UPROPERTY() FTestInner Inner;
    UPROPERTY() FTestResourceValue ResourceValue;
    UPROPERTY() FTestDerivedValue Derived;
    UPROPERTY() UObject* ObjectRef = nullptr;
    UPROPERTY() UTestResource* ResourceRef = nullptr;
    UPROPERTY() TObjectPtr<UTestResource> ResourcePtr;
    UPROPERTY() TSubclassOf<UTestResource> ResourceClass;
    UPROPERTY() UClass* AnyClass = nullptr;
    UPROPERTY() TWeakObjectPtr<UTestResource> WeakResource;
    UPROPERTY() TSoftObjectPtr<UTestResource> SoftResource;
    UPROPERTY() TSoftClassPtr<UTestResource> SoftResourceClass;
    UPROPERTY() FSoftObjectPath SoftPath;
    UPROPERTY() TArray<int32> Numbers;
    UPROPERTY() TArray<bool> Bools;
    UPROPERTY() TArray<FTestInner> Inners;
    UPROPERTY() TArray<UTestResource*> Resources;
    UPROPERTY(SaveGame) TMap<FName, FTestResourceValue> Stock;
    UPROPERTY() TMap<UTestResource*, int32> ResourceCounts;
    UPROPERTY() TMap<FString, FText> Texts;
    UPROPERTY() TSet<FName> NameSet;
    UPROPERTY() TSet<UTestResource*> ResourceSet;
    // A fixed array is one property with four elements and not a container: its text must supply
    // all four values.
    UPROPERTY() int32 Fixed[4] = {};
    UPROPERTY() FVector Location;
    UPROPERTY() FTransform Transform;
    UPROPERTY() FLinearColor Color;
    UPROPERTY() FDateTime SavedAt;
    UPROPERTY() FTimespan PlayTime;
    UPROPERTY() TArray<FTimespan> Spans;
    UPROPERTY() FPrimaryAssetId AssetId;
    UPROPERTY() TArray<FPrimaryAssetId> AssetIds;
    UPROPERTY(Instanced) UTestResource* Instanced = nullptr;
    UPROPERTY() FTestOnDay OnDay;
    UPROPERTY() FTestOnChanged OnChanged;

    UFUNCTION() void HandleDay(int32 Day) { LastDay = Day; }
    UFUNCTION() void HandleChanged(int32 Value) { LastChanged = Value; }
    // Takes an FName where FTestOnDay passes an int32, so it exists to be refused as a binding.
    UFUNCTION() void HandleName(FName Name) {}
    // These two are not UPROPERTY fields, so a walk over the properties skips them and they serve
    // just to record handler calls.
    int32 LastDay = 0;
    int32 LastChanged = 0;
};

// A game-like base: native events and calls by name.
UCLASS(Abstract)
class UTestFamilyBase : public UObject, public ITestSaveInterface
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame, BlueprintReadWrite) int32 Gold = 10;
    UPROPERTY(SaveGame) TArray<UObject*> Members;

    UFUNCTION(BlueprintCallable) virtual float GetScore(FName Key, int32& OutRank) const;
    UFUNCTION(BlueprintNativeEvent) void OnDayChanged(int32 Day);
    UFUNCTION(BlueprintCallable) FString Describe(const FString& Prefix) const { return Prefix + GetName(); }
    UFUNCTION(BlueprintPure) static int32 AddNumbers(int32 A, int32 B) { return A + B; }
    UFUNCTION() void Ping() { ++PingCount; }

    // Plain counters that show how often Ping ran and which days were added up.
    int32 PingCount = 0;
    int32 DaysSeen = 0;
};

// Stands in for a content class: overrides the native event and the virtual.
UCLASS()
class UTestContentFamily : public UTestFamilyBase
{
    GENERATED_BODY()
public:
    float GetScore(FName Key, int32& OutRank) const override;
    void OnDayChanged_Implementation(int32 Day) override;
    int32 GetSaveWeight_Implementation(int32 Base) override { return Base * 2; }

    UPROPERTY() FTestOnPing OnPing;
    UPROPERTY() UTestContentFamily* Next = nullptr;

    // A handler that changes Next's bindings while Next broadcasts.
    UFUNCTION() void MutateDuringBroadcast();
    // Next, ToAdd and ToRemove are set by the test before the broadcast; the handler uses Next
    // without a null check.
    UTestContentFamily* ToAdd = nullptr;
    UTestContentFamily* ToRemove = nullptr;
};

// Default subobjects and lifetime hooks.
UCLASS()
class UTestOwner : public UObject
{
    GENERATED_BODY()
public:
    UTestOwner();

    UPROPERTY() UTestResource* Component = nullptr;
    UPROPERTY() UTestResource* Loose = nullptr;
    // A weak pointer does not keep its object alive, unlike the two references above.
    UPROPERTY() TWeakObjectPtr<UObject> Weak;

    void BeginDestroy() override;
    void AddReferencedObjects(FReferenceCollector& Collector) override;

    // Kept alive through AddReferencedObjects, since reflection does not see a field without
    // UPROPERTY.
    UObject* NativelyHeld = nullptr;
    // Shared by all instances and not reset by the class, so compare it with a value read
    // beforehand rather than with a fixed number.
    static int32 DestroyedCount;
};
