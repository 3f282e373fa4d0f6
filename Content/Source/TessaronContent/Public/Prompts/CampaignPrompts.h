#pragma once

#include "CoreMinimal.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/HeadlessPromptAnswer.h"
#include "CampaignPrompts.generated.h"

// Now: a delegation the overlord forces on the player family is due and someone at home could
// go; one target per such summons (the summoning family). While nobody can go the clock runs on,
// or it would wait for members who only come home as days pass.
UCLASS()
class UForcedDelegationPrompt : public UActionPrompt, public IHeadlessPromptAnswer
{
    GENERATED_BODY()

public:
    UForcedDelegationPrompt();

    bool IsActiveDelegationType_Implementation(UFamilyBase* InFamily, UDelegationData* InDelegation) const override;
    // Sends what the AI families send for a summons: the head, or the regent, to the court.
    bool AnswerAsHeadlessPlayer() override;
};

// Suggestions: resources the player's fiefdom uses but cannot make.
UCLASS()
class UResourceShortagePrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UResourceShortagePrompt();

    bool IsActiveResource_Implementation(UResourceData* InResource) const override;
};

// Info (shown among the messages): members of the player family at home, free for a task.
UCLASS()
class UMembersAtHomePrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UMembersAtHomePrompt();

    bool IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const override;
};

// Objectives: the conditions of the family's current objectives.
UCLASS()
class UObjectivesPrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UObjectivesPrompt();

    bool IsActiveObjective_Implementation(UObject* InCondition, UObject* InObjective) const override;
};
