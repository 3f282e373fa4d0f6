#pragma once

#include "CoreMinimal.h"
#include "Families/FamilyBase.h"
#include "CampaignFamily.generated.h"

class UDataTable;
class UIntrigueAction;

// The campaign's families. An AI family with a tree places spies and sets their intrigue actions
// through it; without one it now and then recruits a spy (up to MaxSpies), places it in another
// family's seat and sets an idle placed spy one of IntrigueActions against that family's head.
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
    // Plans a family keeps at once before its tree starts no more.
    UPROPERTY(EditDefaultsOnly)
    int32 MaxPlans = 3;

    // The rows an AI family's besieged seat raises its garrison from.
    UPROPERTY(EditDefaultsOnly)
    UDataTable* GarrisonTable = nullptr;

    // The counters and seeds of the AI tree's timers, and the delegations its actions sent this
    // month (raised by the send actions, emptied monthly).
    UPROPERTY(SaveGame)
    int32 AIEconomyCounter = 0;
    UPROPERTY(SaveGame)
    int32 AIEconomySeed = 0;
    UPROPERTY(SaveGame)
    int32 AIDiplomacyStart = 0;
    UPROPERTY(SaveGame)
    int32 AIDiplomacySeed = 0;
    UPROPERTY(SaveGame)
    int32 AIWarStart = 0;
    UPROPERTY(SaveGame)
    int32 AIWarSeed = 0;
    UPROPERTY(SaveGame)
    int32 AIDelegationsThisMonth = 0;

    void Initialize(UTessaron_GameInstance* InGameInstance, UFamilyData* Data) override;
    void RunAI() override;
    void OnMonthChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) override;
    void RunSpyCraft();
    // A besieged AI seat that may still raise defenders raises its garrison.
    void RaiseGarrison();

    // Modifier and timer functions of the tree.
    // How ready the family is for war, 0 to 1: war weariness wears it down.
    UFUNCTION()
    float GetAIWarWillingness();
    UFUNCTION()
    bool HasRoomForPlans(UObject* InNode);
    // Whether a plan of the family runs the tree the sub-tree node embeds.
    UFUNCTION()
    bool HasPlanForNodeTree(UObject* InNode);
    UFUNCTION()
    int32 GetAIToday();
};
