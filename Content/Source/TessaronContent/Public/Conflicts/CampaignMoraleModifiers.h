#pragma once

#include "CoreMinimal.h"
#include "Conflicts/PlaygroundMoraleModifier.h"
#include "CampaignMoraleModifiers.generated.h"

// A comrade of the unit's family falls on the field, or runs out of breath in a debate: a blow
// for ten seconds that stacks up to three times.
UCLASS()
class UFallenComradeMorale : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UFallenComradeMorale();

    bool OnUnitDead_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* DeadUnit) const override;
    bool OnUnitSocialStaminaDepleted_Implementation(AConflictResolutionState* InState, UUnitBase* InUnit, UUnitBase* VictimUnit) const override;
};

// Held while the enemies on the unit's board outnumber its side there; it lifts when they no
// longer do.
UCLASS()
class UOutnumberedMorale : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UOutnumberedMorale();

    bool OnPlaygroundUnitsChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                 const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const override;
};

// Once the unit's side on its board holds more of its strength than the enemies there, the unit
// is emboldened for the rest of the battle: the class does not claim the hook, so a later no
// does not take it away.
UCLASS()
class UEmboldenedMorale : public UPlaygroundMoraleModifier
{
    GENERATED_BODY()

public:
    UEmboldenedMorale();

    bool OnTotalUnitsHealthChanged_Implementation(AConflictResolutionState* InState, UPlaygroundBase* InPlayground, UUnitBase* InUnit,
                                                  const TArray<UUnitBase*>& InTeammates, const TArray<UUnitBase*>& InEnemies) const override;
};
