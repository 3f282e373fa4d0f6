#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "CampaignFamily.generated.h"

class UDataTable;
class UIntrigueAction;

// The campaign's families. Beside the family's own turn, an AI family now and then recruits a spy
// (up to MaxSpies), places it in another family's seat and sets an idle placed spy one of
// IntrigueActions against that family's head.
UCLASS()
class UCampaignFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    TSoftClassPtr<USpyBase> SpyClass;
    UPROPERTY(EditDefaultsOnly)
    TArray<UIntrigueAction*> IntrigueActions;
    UPROPERTY(EditDefaultsOnly)
    int32 MaxSpies = 2;
    // Chances per turn of recruiting, and for each idle placed spy of starting an action.
    UPROPERTY(EditDefaultsOnly)
    float RecruitChance = 0.01f;
    UPROPERTY(EditDefaultsOnly)
    float ActionChance = 0.02f;

    // The rows an AI family's besieged seat raises its garrison from.
    UPROPERTY(EditDefaultsOnly)
    UDataTable* GarrisonTable = nullptr;

    void RunAI() override;
    void RunSpyCraft();
    // A besieged AI seat that may still raise defenders raises its garrison.
    void RaiseGarrison();
};
