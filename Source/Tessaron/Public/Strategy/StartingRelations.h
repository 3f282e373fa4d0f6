#pragma once

#include "CoreMinimal.h"
#include "UObject/CoreStructs.h"
#include "StartingRelations.generated.h"

class UCharacterBase;
class UFamilyBase;
class URelationData;
class UTessaron_GameInstance;

// The gender of the other person of a relation, relative to the member who receives it.
UENUM(BlueprintType)
enum class ERequiredGender : uint8
{
    AnyGender = 0,
    OppositeGenderOnly = 1,
    SameGenderOnly = 2,
};

// One row of the relations rolled between members of different families when a campaign starts.
USTRUCT(BlueprintType)
struct FStartingRelation
{
    GENERATED_BODY()

    // Rows without one are skipped.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    URelationData* Relation = nullptr;
    // Relations of this row each family attempts: a whole number in this range.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MinCount = 1;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxCount = 1;
    // Of the family member who receives the relation.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MinAge = 12;
    // Neuter means any.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETextGender Gender = ETextGender::Neuter;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 OtherPersonMinAge = 12;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxAgeDifference = 100;
    // A value of 0 creates nothing.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MinValue = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 MaxValue = 10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ERequiredGender OtherGender = ERequiredGender::AnyGender;
};

// The draws of the starting relations: the C library generator unless a test hands in its own.
class FStartingRelationsRandom
{
public:
    virtual ~FStartingRelationsRandom() = default;
    // The generator's next raw value; only its low 15 bits are used.
    virtual int32 NextRaw();

    // A fraction in [0, 1].
    float Fraction();
    // Below Count; 0 without a draw when Count <= 0.
    int32 Index(int32 Count);
    // From A to B; A without a draw when the range is empty (B < A).
    int32 InRange(int32 A, int32 B);
};
