#pragma once

#include "CoreMinimal.h"
#include "DataTable.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "WarScripts.generated.h"

// The campaign's war scripts: each acts for the family of the event's subject.

// Declares a war of its type on the first family, from a random start, the check allows.
UCLASS()
class UDeclareWarScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FDataTableRowHandle WarType;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// A clash in every war of the family: Score goes to the family, or to the enemy primary when
// negative. A family winning a war it leads takes the enemy primary's fiefdom.
UCLASS()
class UWarClashScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 Score = 10;

    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Ends every war the family leads in which it may sue for peace, counting the winner's war.
UCLASS()
class USueForPeaceScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};
