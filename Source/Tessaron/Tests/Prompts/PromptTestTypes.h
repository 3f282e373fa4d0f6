#pragma once

#include "CoreMinimal.h"
#include "Characters/DelegationData.h"
#include "Families/FamilyBase.h"
#include "Families/IncidentBase.h"
#include "Families/ObjectiveTechNode.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPrompt.h"
#include "Prompts/HeadlessPromptAnswer.h"
#include "UObject/Object.h"

#include <optional>
#include "PromptTestTypes.generated.h"

class UCharacterBase;

// A prompt that takes as targets the characters and families it is told to, and counts what the
// native code asks and fires.
UCLASS()
class UScriptedPrompt : public UActionPrompt
{
    GENERATED_BODY()

public:
    UScriptedPrompt();

    // The answers: candidates listed here are targets; ShouldBeActive is forced when set.
    TArray<UObject*> Wanted;
    std::optional<bool> ForcedActive;

    mutable int32 Evaluations = 0;
    mutable TArray<FString> Asked;
    int32 Activations = 0;
    int32 Restores = 0;
    int32 Deactivations = 0;
    TArray<FString> Clicks;

    bool IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const override;
    bool IsActiveFamily_Implementation(UFamilyBase* InFamily) const override;
    bool ShouldBeActive_Implementation() const override;
    void OnActivate_Implementation() override { ++Activations; }
    void OnDeactivate_Implementation() override { ++Deactivations; }
    void OnClick_Implementation(UObject* InTarget, int32 InIndex) override;
    void OnRestore_Implementation() override
    {
        ++Restores;
        Super::OnRestore_Implementation();
    }
};

// A prompt about the fiefdom's resources, the family's incidents and the delegations it is forced
// to send, recording what it is asked.
UCLASS()
class UScriptedSeatPrompt : public UScriptedPrompt
{
    GENERATED_BODY()

public:
    UScriptedSeatPrompt();

    bool IsActiveResource_Implementation(UResourceData* InResource) const override;
    bool IsActiveIncident_Implementation(UIncidentBase* InIncident) const override;
    bool IsActiveDelegationType_Implementation(UFamilyBase* InFamily, UDelegationData* InDelegation) const override;
};

// The same, urgent.
UCLASS()
class UScriptedNowPrompt : public UScriptedPrompt
{
    GENERATED_BODY()

public:
    UScriptedNowPrompt() { Type = EActionPromptType::Now; }
};

// An immediate prompt whose answer settles its cause, or, when Stubborn, does not.
UCLASS()
class UAnsweredNowPrompt : public UScriptedNowPrompt, public IHeadlessPromptAnswer
{
    GENERATED_BODY()

public:
    bool Stubborn = false;
    int32 Answers = 0;

    bool AnswerAsHeadlessPlayer() override
    {
        ++Answers;
        if (!Stubborn)
        {
            ForcedActive = false;
        }
        return true;
    }
};

UCLASS()
class UScriptedSuggestion : public UScriptedPrompt
{
    GENERATED_BODY()

public:
    UScriptedSuggestion() { Type = EActionPromptType::Suggestions; }
};

// Declared as Info: shown among the messages.
UCLASS()
class UScriptedInfo : public UScriptedPrompt
{
    GENERATED_BODY()

public:
    UScriptedInfo() { Type = EActionPromptType::Info; }
};

UCLASS()
class UScriptedObjective : public UScriptedPrompt
{
    GENERATED_BODY()

public:
    UScriptedObjective()
    {
        Type = EActionPromptType::Objectives;
        Implements_IsActiveObjective = true;
    }
    bool IsActiveObjective_Implementation(UObject* InCondition, UObject* InObjective) const override
    {
        Asked.Add("Objective " + InCondition->GetName() + " of " + (InObjective ? InObjective->GetName() : FString("none")));
        return Wanted.Contains(InCondition);
    }
};

// A family whose living members are given.
UCLASS()
class UPromptsTestFamily : public UFamilyBase
{
    GENERATED_BODY()

public:
    TArray<UCharacterBase*> Members;
    bool GetFamilyMembers(TArray<UCharacterBase*>& OutMembers) const override
    {
        OutMembers.Reset();
        for (UCharacterBase* Member : Members)
        {
            OutMembers.Add(Member);
        }
        return !OutMembers.IsEmpty();
    }
};

// A sub-object of an objective node, as objective conditions are.
UCLASS()
class UPromptsTestCondition : public UObject
{
    GENERATED_BODY()
};
