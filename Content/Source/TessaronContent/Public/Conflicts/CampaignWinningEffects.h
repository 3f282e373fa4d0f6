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

// The winners gain war score in their wars with the losers, and the conflict's record notes the
// playground's winner.
UCLASS(EditInlineNew)
class UWarScoreWinningEffect : public UWinningEffect
{
    GENERATED_BODY()

public:
    void OnPermanentEffect_Implementation(UFamilyBase* InFamily) override;
};
