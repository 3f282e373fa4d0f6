/*
 * Declares the reflected enum, structs and objects that tests can fill, write out, read back and
 * compare. The two structs nest, so one save object reaches strings, arrays and maps inside
 * structs inside containers, and defaulted equality compares such a record in one step. The config
 * classes vary how a property is marked (config, globalconfig or neither) and add a subclass,
 * while the listener turns calls into lines of text whose order can be checked.
 */
#pragma once

// Reflected types of the persistence tests: a save object with every kind a save holds, config
// classes and an input listener.

#include "CoreMinimal.h"
#include "GameUserSettings.h"
#include "InputMappings.h"
#include "SaveGame.h"
#include "UObject/Object.h"
#include "PersistenceTestTypes.generated.h"

// Baron is the zero value and the default of the Rank properties below, so only Count or Duke can
// tell a restored value from an untouched one.
UENUM()
enum class EPersistenceTestRank : uint8
{
    Baron,
    Count,
    Duke,
};

USTRUCT()
struct FPersistenceTestInner
{
    GENERATED_BODY()

    UPROPERTY() FString Label;
    UPROPERTY() TArray<int32> Values;

    bool operator==(const FPersistenceTestInner& Other) const = default;
};

USTRUCT()
struct FPersistenceTestRecord
{
    GENERATED_BODY()

    UPROPERTY() int32 Gold = 0;
    UPROPERTY() FPersistenceTestInner Inner;
    UPROPERTY() TMap<FString, FString> Single;
    UPROPERTY() TArray<FPersistenceTestInner> Many;

    // Stays usable only while each member type has its own operator==; a member without one
    // deletes this operator and comparisons stop compiling.
    bool operator==(const FPersistenceTestRecord& Other) const = default;
};

UCLASS()
class UPersistenceTestSave : public USaveGame
{
    GENERATED_BODY()

public:
    UPROPERTY() bool IsDemo = false;
    UPROPERTY() int32 Count = 0;
    UPROPERTY() float Ratio = 0.f;
    UPROPERTY() FString Note;
    UPROPERTY() FName MapName;
    UPROPERTY() EPersistenceTestRank Rank = EPersistenceTestRank::Baron;
    UPROPERTY() FPersistenceTestRecord GameInstanceData;
    UPROPERTY() TMap<FName, FPersistenceTestRecord> Objects;
    UPROPERTY() TArray<FPersistenceTestRecord> Locations;
    UPROPERTY() TArray<FName> Names;
    UPROPERTY() TSet<FString> Tags;
    UPROPERTY() int32 Fixed[3] = {};
    UPROPERTY() TArray<UObject*> RestoredObjects;
    // The non-zero default tells a freshly constructed object from one whose memory was merely
    // zeroed.
    UPROPERTY(Transient) int32 NotSaved = 7;
};

UCLASS()
class UPersistenceTestOtherSave : public USaveGame
{
    GENERATED_BODY()

public:
    UPROPERTY() int32 Other = 0;
};

// Config "PersistenceTest": Content/Config/DefaultPersistenceTest.ini of the test content.
UCLASS(config = PersistenceTest)
class UPersistenceTestConfig : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(config) float Volume = 0.8f;
    UPROPERTY(config) FString Language = "en";
    UPROPERTY(config) EPersistenceTestRank Rank = EPersistenceTestRank::Baron;
    UPROPERTY(config) TArray<FInputActionKeyMapping> Mappings;
    UPROPERTY(config) TArray<FName> Names;
    UPROPERTY(config) int32 Fixed[2] = {};
    UPROPERTY(globalconfig) int32 Shared = 1;
    UPROPERTY() int32 NotConfig = 5;
};

UCLASS()
class UPersistenceTestConfigChild : public UPersistenceTestConfig
{
    GENERATED_BODY()

public:
    UPROPERTY(config) bool Extra = false;
};

// A game's subclass of the video settings.
UCLASS()
class UPersistenceTestUserSettings : public UGameUserSettings
{
    GENERATED_BODY()

public:
    UPROPERTY(config) bool Animals = true;

    void SetToDefaults() override
    {
        // Super goes first, so the 60 below is what remains even if the base class sets a limit of
        // its own.
        Super::SetToDefaults();
        FrameRateLimit = 60.f;
    }
};

// Receives input: native handlers, handlers by name, a handler with a payload.
UCLASS()
class UPersistenceTestListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION() void OnConfirm() { Calls.Add("Confirm"); }
    // %g drops trailing zeros: 1.0 is recorded as "MoveRight 1" and 0.5 as "MoveRight 0.5".
    UFUNCTION() void OnMoveRight(float Value) { Calls.Add(FString::Printf("MoveRight %g", Value)); }

    void OnBack() { Calls.Add("Back"); }
    void OnBackReleased() { Calls.Add("BackReleased"); }
    void OnSpeed(int32 Speed) { Calls.Add(FString::Printf("Speed %d", Speed)); }
    void OnMoveForward(float Value) { Calls.Add(FString::Printf("MoveForward %g", Value)); }

    TArray<FString> Calls;
};
