#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "ConflictScripts.generated.h"

// The campaign's conflict scripts: the event's family against an enemy in one of its wars, or
// else against a family drawn at random.

// A battle on the military playgrounds: both heads with the families' idle units, levies
// raised where a family has fewer than two.
UCLASS()
class UBorderSkirmishScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// A contest at court: both heads with one companion each.
UCLASS()
class UCourtDisputeScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};
