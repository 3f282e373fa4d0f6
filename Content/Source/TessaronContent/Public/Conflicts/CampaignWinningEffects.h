#pragma once

#include "CoreMinimal.h"
#include "Conflicts/WinningEffect.h"
#include "CampaignWinningEffects.generated.h"

class URelationData;

// The losers' heads hold a grudge against the winner's head.
UCLASS(EditInlineNew)
class UHeadsRelationWinningEffect : public UWinningEffect
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    URelationData* Relation = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationValue = -10;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    int32 RelationDays = 360;

    void OnPermanentEffect_Implementation(UFamilyBase* InFamily) override;
};
