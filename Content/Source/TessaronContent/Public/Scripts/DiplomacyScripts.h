#pragma once

#include "CoreMinimal.h"
#include "Events/Tessaron_ScriptTypes.h"
#include "DiplomacyScripts.generated.h"

// The campaign's family scripts: each acts for the family of the event's subject.

// Allies with a random normal family it is not at war with.
UCLASS()
class USeekAllianceScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Ends the family's oldest alliance.
UCLASS()
class UEndAllianceScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Claims the overlord's title for a year.
UCLASS()
class UClaimOverlordTitleScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// Frees the family from taxes for ninety days.
UCLASS()
class UTaxExemptionScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};

// A family paying its taxes refuses them; one refusing pays again.
UCLASS()
class UToggleTaxRefusalScript : public UFamilyScript
{
    GENERATED_BODY()

public:
    void OnActivate_Implementation(const TArray<UFamilyBase*>& Families) override;
};
