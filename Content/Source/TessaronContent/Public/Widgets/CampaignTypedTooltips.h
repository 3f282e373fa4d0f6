#pragma once

#include "CoreMinimal.h"
#include "Widgets/CharacterDetailTooltips.h"
#include "Widgets/GameTooltips.h"
#include "Widgets/LocationTooltips.h"
#include "Widgets/UnitTooltips.h"
#include "CampaignTypedTooltips.generated.h"

// Tooltips of game objects in the campaign's shared tooltip tree: the object's title over its
// description, where it has one.

UCLASS()
class UCampaignLocationTooltip : public ULocationTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UCampaignBuildingTooltip : public UBuildingTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

UCLASS()
class UCampaignCaravanTooltip : public UCaravanTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A unit: its name over its health (or social stamina) and morale; a kind of unit: its name over
// its description.
UCLASS()
class UCampaignUnitTooltip : public UUnitTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A kind of delegation: its name over each reason it cannot be sent.
UCLASS()
class UCampaignDelegationTooltip : public UDelegationTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A profession's happiness over the population growth of each happiness level.
UCLASS()
class UCampaignHappinessTooltip : public UHappinessTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A resource: the amount given with it and the seat it was given for.
UCLASS()
class UCampaignResourceTooltip : public UResourceTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// Two characters and what one thinks of the other, as a whole or for one kind of relation.
UCLASS()
class UCampaignRelationTooltip : public URelationTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A family's power in the rank it holds and in the one it contests.
UCLASS()
class UCampaignRankPowerTooltip : public URankPowerTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// Both sides of a trade, their overseers, what each side gives and the duration multiplier.
UCLASS()
class UCampaignTradeMeterTooltip : public UTradeMeterTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// One choice of an event: its key words.
UCLASS()
class UCampaignEventChoiceTooltip : public UEventChoiceTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A work-effort tier of a profession: what it does to work and to happiness.
UCLASS()
class UCampaignWorkEffortTooltip : public UWorkEffortTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A war seen from the player's family: its score and the balance of the two sides.
UCLASS()
class UCampaignWarScoreTooltip : public UWarScoreTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A group of units: each by name, their average health and their merged upkeep.
UCLASS()
class UCampaignUnitListTooltip : public UUnitListTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A unit's morale in the conflict it fights.
UCLASS()
class UCampaignMoraleTooltip : public UMoraleTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};

// A character's level and experience in one skill.
UCLASS()
class UCampaignSkillTooltip : public USkillTooltip
{
    GENERATED_BODY()

public:
    void OnSetup_Implementation() override;
    void OnUpdate_Implementation(bool BecameVisible) override;
};
