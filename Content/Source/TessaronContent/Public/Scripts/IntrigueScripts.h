#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "IntrigueScripts.generated.h"

// The campaign's spy scripts. The outcome of an intrigue action: the spy's action is rolled, its
// incident marked as a success or a failure, and the spy rolled for detection, at once or over an
// investigation of InvestigationMonths months.
UCLASS()
class USpyActionOutcomeScript : public USpyScript
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 InvestigationMonths = 0;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float DetectionModifier = 0.f;

    void OnActivate_Implementation(const TArray<USpyBase*>& Spies) override;
};
