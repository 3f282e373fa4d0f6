/*
 * Supplies cheap prompts and a family with a fixed member list for measuring the prompt manager.
 * Each prompt's constructor sets its type and the Implements_ flags that declare which checks it
 * takes part in. Where a check is not overridden, the base class's answer applies.
 */
#pragma once

#include "CoreMinimal.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Prompts/ActionPrompt.h"
#include "PromptBenchmarkTypes.generated.h"

// A prompt about the player's members with a cheap answer, as content prompts have.
UCLASS()
class UBenchmarkMemberPrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UBenchmarkMemberPrompt()
    {
        Type = EActionPromptType::Info;
        Implements_IsActiveCharacter = true;
    }
    // The answer depends on the object's unique id, so it is stable for a character and true for
    // about one in three.
    bool IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const override { return InCharacter->GetUniqueID() % 3 == 0; }
};

// A prompt about the other families.
UCLASS()
class UBenchmarkFamilyPrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UBenchmarkFamilyPrompt()
    {
        Type = EActionPromptType::Suggestions;
        Implements_IsActiveFamily = true;
        Implements_IsActiveAlly = true;
    }
    bool IsActiveFamily_Implementation(UFamilyBase* InFamily) const override { return InFamily->GetUniqueID() % 2 == 0; }
};

// The immediate prompt: forced delegations, none pending.
UCLASS()
class UBenchmarkNowPrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    // Two checks are flagged but neither is overridden here.
    UBenchmarkNowPrompt()
    {
        Type = EActionPromptType::Now;
        Implements_IsActiveDelegationType = true;
        Implements_IsActiveCharacter = true;
    }
};

UCLASS()
class UBenchmarkObjectivePrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UBenchmarkObjectivePrompt()
    {
        Type = EActionPromptType::Objectives;
        Implements_IsActiveObjective = true;
        Implements_IsActiveProfession = true;
    }
};

// A family whose living members are given.
UCLASS()
class UBenchmarkPromptFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    TArray<UCharacterBase*> Living;
    // The output is emptied first, so earlier contents do not survive; with no living members the
    // result is false.
    bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const override
    {
        OutMembers.Reset();
        for (UCharacterBase* Member : Living)
        {
            OutMembers.Add(Member);
        }
        return !OutMembers.IsEmpty();
    }
};
