#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "RelationTypes.generated.h"

class URelationData;

UENUM(BlueprintType)
enum class ERelationType : uint8
{
    None = 0,
    MyFather = 1,
    MyMother = 2,
    MyChild = 3,
    Married = 4,
    War = 5,
    MyLover = 6,
    MyFriend = 7,
    MyEnemy = 8,
    Pregnant = 9,
    Alliance = 10,
    Family = 11,
    Betrothed = 12,
};

// War, alliance and family bonds hold between families; every other kind between characters.
inline bool IsFamilyRelationType(ERelationType Type)
{
    return Type == ERelationType::War || Type == ERelationType::Alliance || Type == ERelationType::Family;
}

// What one character is to another.
UENUM(BlueprintType)
enum class EFamilyRelationToCharacter : uint8
{
    None = 0,
    Father = 1,
    Mother = 2,
    Sister = 3,
    Brother = 4,
    Cousin = 5,
    Uncle = 6,
    Aunt = 7,
    Child = 8,
    Grandchild = 9,
    GreatGrandchild = 10,
    Niece = 11,
    Nephew = 12,
    SiblingsWife = 13,
    SiblingsHusband = 14,
    SpousesBrother = 15,
    SpousesSister = 16,
    MotherInLaw = 17,
    FatherInLaw = 18,
};

// One kind of relation with its value and days left, as the screens list them.
USTRUCT(BlueprintType)
struct FRelationValue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    URelationData* Data = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    FText Name;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Value = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 Timer = 0;
};
