#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "DelegationScripts.generated.h"

// The outcome of a spy recruitment: the envoy's house gains a spy placed at the seat where the
// envoy stands, unless that is his own house's or the house has its fill of spies.
UCLASS()
class URecruitSpyScript : public UCharacterScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UCharacterBase*>& Characters) override;
};
