#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "Families/ObjectiveTechNode.h"
#include "ObjectiveBenchmarkTypes.generated.h"

// Holds for a family whose name ends in a digit below the threshold.
UCLASS()
class UObjectiveBenchmarkCondition : public UObjectiveCondition
{
    GENERATED_BODY()

public:
    int32 Threshold = 5;
    bool IsValidCondition_Implementation(UFamilyBase* InFamily, AFiefdom* InFiefdom) override
    {
        const FString Name = InFamily ? InFamily->GetName() : FString();
        return !Name.IsEmpty() && (Name[Name.Len() - 1] - '0') < Threshold;
    }
};
