#pragma once

#include "CoreMinimal.h"
#include "Math/Color.h"
#include "UObject/Object.h"
#include "MaterialParameterCollection.generated.h"

class UWorld;

USTRUCT()
struct FCollectionScalarParameter
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    float DefaultValue = 0.f;
};

USTRUCT()
struct FCollectionVectorParameter
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    FLinearColor DefaultValue = FLinearColor(0.f, 0.f, 0.f, 0.f);
};

// Named values shared by every material of a world; content declares them with defaults.
UCLASS()
class UMaterialParameterCollection : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<FCollectionScalarParameter> ScalarParameters;

    UPROPERTY()
    TArray<FCollectionVectorParameter> VectorParameters;

    const FCollectionScalarParameter* GetScalarParameterByName(FName ParameterName) const;
    const FCollectionVectorParameter* GetVectorParameterByName(FName ParameterName) const;
};

// A world's values of one collection.
UCLASS()
class UMaterialParameterCollectionInstance : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UMaterialParameterCollection* Collection = nullptr;

    // False (nothing stored) for a name the collection does not declare.
    bool SetScalarParameterValue(FName ParameterName, float Value);
    bool SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    // The value set in this world, else the collection's default; false for an unknown name.
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const;

    // The instance of a collection in a world, made on first use; null without a world or a collection.
    static UMaterialParameterCollectionInstance* FindOrCreate(UWorld* World, UMaterialParameterCollection* Collection);
    // Forgets the instances of a world that goes (level teardown).
    static void OnWorldCleanup(UWorld* World);

private:
    TMap<FName, float> ScalarParameterValues;
    TMap<FName, FLinearColor> VectorParameterValues;
};

// The collection calls of the game's scripts. An unknown parameter is reported, and reads
// as zero.
class UKismetMaterialLibrary
{
public:
    static void SetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                        FName ParameterName, float ParameterValue);
    static void SetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                        FName ParameterName, const FLinearColor& ParameterValue);
    static float GetScalarParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                         FName ParameterName);
    static FLinearColor GetVectorParameterValue(UObject* WorldContextObject, UMaterialParameterCollection* Collection,
                                                FName ParameterName);
};
