#pragma once

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Characters/OverseerEffectData.h"
#include "CoreMinimal.h"
#include "Math/RandomStream.h"
#include "CampaignCharacter.generated.h"

// The campaign's family members. From DeathAgeStart on, a member dies on its monthly roll day
// with BaseDeathChance percent, and DeathChancePerYear more for every year past it, up to
// MaxDeathChance. Until the families plan for themselves, an adult at home sends, on a day with
// DelegationChancePerDay percent, one of AIDelegations he may lead to the head of another house
// (a proposal to someone free to marry). While his seat runs short of something he first tries a
// trade with the partner offering the best deal. An AI house's envoy answers its lord's summons first.
UCLASS()
class UCampaignCharacter : public UCharacterBase
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly)
    int32 DeathAgeStart = 50;
    UPROPERTY(EditDefaultsOnly)
    float BaseDeathChance = 1.f;
    UPROPERTY(EditDefaultsOnly)
    float DeathChancePerYear = 0.1f;
    UPROPERTY(EditDefaultsOnly)
    float MaxDeathChance = 25.f;
    UPROPERTY(EditDefaultsOnly)
    float DelegationChancePerDay = 0.1f;
    UPROPERTY(EditDefaultsOnly)
    TArray<TSoftObjectPtr<UDelegationData>> AIDelegations;
    // A member of a house holding an incident it may lay at another sends this kind, on a day
    // with AccusationChancePerDay percent, whether or not his house plans with a tree.
    UPROPERTY(EditDefaultsOnly)
    TSoftObjectPtr<UDelegationData> AccuseDelegation;
    UPROPERTY(EditDefaultsOnly)
    float AccusationChancePerDay = 1.f;
    // Given to a member whose data has no overseer tables, when he is made and when he is loaded
    // (the tables are not saved with the data).
    UPROPERTY(EditDefaultsOnly)
    TSoftObjectPtr<UOverseerEffectData> OverseerTables;

    UCampaignCharacter();

    float CalculateDeathProbability_Implementation() const override;
    float GetDeathChanceAtAge(int32 Age) const;
    void OnRunAI_Implementation(bool DayChanged) override;
    void InitializeCharacter(UTessaron_GameInstance* InGameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily, int32 InBirthday,
                             ETextGender InGender, bool InRandomizeSkills) override;
    void OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller) override;

    // The kinds of Kinds the sender tries, in order: a trade first while his seat is short, then
    // one drawn from the others. Kinds he may not lead at all are left out.
    static TArray<UDelegationData*> ChooseAIDelegations(UCharacterBase& Sender, const TArray<UDelegationData*>& Kinds, bool SeatIsShort,
                                                        FRandomStream& Stream);

private:
    void GiveOverseerTables();
    void SendAIDelegation();
    bool SendToAnotherHouse(UDelegationData* Kind);
    // The sends draw from a stream of their own, so that they leave the run's other draws alone.
    FRandomStream& GetSendStream();
    FRandomStream SendStream;
    bool SendStreamSeeded = false;
};
