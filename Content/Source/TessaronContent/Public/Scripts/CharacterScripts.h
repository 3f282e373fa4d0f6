#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterDataAssets.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "CharacterScripts.generated.h"

// The campaign's character scripts: each acts on the event's subject, the first character.

// A relation with a living adult of another family, drawn at random among those the subject has
// none of that type with; a courtship asks for an unmarried adult of the other gender and an
// unmarried subject.
UCLASS()
class URelateWithStrangerScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    TSoftObjectPtr<URelationData> Relation;
    // Days; below 1 for a lasting relation.
    UPROPERTY(EditAnywhere)
    int32 Length = 0;
    UPROPERTY(EditAnywhere)
    int32 Value = 0;
    UPROPERTY(EditAnywhere)
    bool Courtship = false;

    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};

// An unmarried adult subject is promised to an unmarried adult of the other gender from
// another family, not of its blood.
UCLASS()
class UArrangeBetrothalScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 Value = 40;

    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};

// A betrothed subject marries: the betrothal ends and the bride joins the groom's family,
// unless one of them heads a family.
UCLASS()
class UCelebrateWeddingScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 Value = 60;

    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};

// A married couple expects a child: the wife, a living adult up to LastFertileAge, becomes
// pregnant by her husband for Days days unless she already is.
UCLASS()
class UConceiveChildScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 Days = 270;
    UPROPERTY(EditAnywhere)
    int32 LastFertileAge = 45;

    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};

// The subject gains experience in one of its skills, drawn at random.
UCLASS()
class UGainExperienceScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere)
    int32 XP = 20;

    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};
