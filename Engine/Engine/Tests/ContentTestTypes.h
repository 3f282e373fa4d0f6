#pragma once

#include "AssetManager.h"
#include "DataAsset.h"
#include "DataTable.h"
#include "UObject/Object.h"
#include "ContentTestTypes.generated.h"

// A primary data asset of the content tests: type "TestItem".
UCLASS()
class UContentTestItem : public UPrimaryDataAsset
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere)
    int32 Value = 0;

    UPROPERTY(EditAnywhere)
    FString Label;

    UPROPERTY(EditAnywhere, meta = (AssetBundles = "HUD"))
    TSoftObjectPtr<UContentTestItem> Next;

    UPROPERTY(EditAnywhere)
    TSoftObjectPtr<UContentTestItem> Other;

    FPrimaryAssetId GetPrimaryAssetId() const override { return FPrimaryAssetId("TestItem", GetFName()); }
};

// A plain object that reports a primary asset id of its own: type "TestCollection".
UCLASS()
class UContentTestCollection : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere)
    TArray<TSoftObjectPtr<UContentTestItem>> Items;

    FPrimaryAssetId GetPrimaryAssetId() const override { return FPrimaryAssetId("TestCollection", GetFName()); }
};

// The parent of the class assets of the tests.
UCLASS()
class UContentTestThing : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(EditAnywhere)
    int32 Strength = 1;

    UPROPERTY(EditAnywhere)
    FString Title = "Base";

    UFUNCTION()
    virtual int32 GetPower() const { return Strength; }

    // A completion called by name.
    UFUNCTION()
    void OnLoaded() { ++LoadedCalls; }

    int32 LoadedCalls = 0;
};

// A C++ content class, registered as "/Game/Classes/BP_NativeThing".
UCLASS()
class UBP_NativeThing_C : public UContentTestThing
{
    GENERATED_BODY()
public:
    UBP_NativeThing_C() { Strength = 7; }
    int32 GetPower() const override { return Strength * 2; }
};

// The game's asset manager stand-in, named in the test content's Engine ini.
UCLASS()
class UContentTestAssetManager : public UAssetManager
{
    GENERATED_BODY()
};

USTRUCT()
struct FContentTestRow : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    int32 Gold = 0;

    UPROPERTY(EditAnywhere)
    float Weight = 0.f;

    UPROPERTY(EditAnywhere)
    FName Kind;
};

USTRUCT()
struct FContentOtherRow : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere)
    int32 Count = 0;
};
