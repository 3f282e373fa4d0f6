#pragma once

#include "AutoText.h"
#include "Characters/DelegationTypes.h"
#include "CoreMinimal.h"
#include "DataAsset.h"
#include "Families/FamilyTypes.h"
#include "EnumsToText.generated.h"

// The texts widgets show for refusal reasons; content fills both maps.
UCLASS(BlueprintType)
class UEnumsToText : public UDataAsset
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<ECanSendToDelegation, FAutoText> CantSendReasons;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TMap<ECanDeclareWar, FAutoText> CantDeclareWarReasons;
};
