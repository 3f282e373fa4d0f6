/*
 * Implements prompts whose answers a test dictates through Wanted and ForcedActive, while each
 * question, evaluation and click is recorded for later checks. The questions are logged before
 * they are answered, so refused candidates appear in Asked too.
 */
#include "PromptTestTypes.h"

#include "Characters/CharacterBase.h"

UScriptedPrompt::UScriptedPrompt()
{
    Type = EActionPromptType::Messages;
    Implements_IsActiveCharacter = true;
    Implements_IsActiveFamily = true;
}

bool UScriptedPrompt::IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const
{
    Asked.Add("Character " + InCharacter->GetName());
    return Wanted.Contains(InCharacter);
}

bool UScriptedPrompt::IsActiveFamily_Implementation(UFamilyBase* InFamily) const
{
    Asked.Add("Family " + InFamily->GetName());
    return Wanted.Contains(InFamily);
}

bool UScriptedPrompt::ShouldBeActive_Implementation() const
{
    ++Evaluations;
    // The optional tells "not forced" from "forced to false"; the count above rises in either
    // case.
    return ForcedActive.has_value() ? *ForcedActive : Super::ShouldBeActive_Implementation();
}

void UScriptedPrompt::OnClick_Implementation(UObject* InTarget, int32 InIndex)
{
    Clicks.Add(FString::Printf("%s %d", InTarget ? *InTarget->GetName() : "None", InIndex));
}

UScriptedSeatPrompt::UScriptedSeatPrompt()
{
    // The base constructor has already switched these two on, so they must be switched off again
    // here.
    Implements_IsActiveCharacter = false;
    Implements_IsActiveFamily = false;
    Implements_IsActiveResource = true;
    Implements_IsActiveIncident = true;
    Implements_IsActiveDelegationType = true;
}

bool UScriptedSeatPrompt::IsActiveResource_Implementation(UResourceData* InResource) const
{
    Asked.Add("Resource " + InResource->GetName());
    return Wanted.Contains(InResource);
}

bool UScriptedSeatPrompt::IsActiveIncident_Implementation(UIncidentBase* InIncident) const
{
    Asked.Add("Incident " + InIncident->GetName());
    return Wanted.Contains(InIncident);
}

bool UScriptedSeatPrompt::IsActiveDelegationType_Implementation(UFamilyBase* InFamily, UDelegationData* InDelegation) const
{
    Asked.Add("Forced " + (InFamily ? InFamily->GetName() : FString("None")) + " " + (InDelegation ? InDelegation->GetName() : FString("None")));
    // The answer depends on the family alone; the delegation is only logged, for example as
    // "Forced Thorne None" when it is null.
    return Wanted.Contains(InFamily);
}
