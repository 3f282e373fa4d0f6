#pragma once

#include "Characters/RelationBase.h"
#include "CoreMinimal.h"
#include "PregnancyRelation.generated.h"

// A pregnancy: the mother is its first participant, the father its second. When its time is up
// the child is born into the mother's family with its relations to both parents; a pregnancy
// that ends otherwise (a death, a removal) makes no child.
UCLASS()
class UPregnancyRelation : public URelationBase
{
    GENERATED_BODY()

public:
    void OnDeactivate(bool FromTimer) override;

    // The newborn, or none when the mother or her family is gone.
    UCharacterBase* GiveBirth();
};
