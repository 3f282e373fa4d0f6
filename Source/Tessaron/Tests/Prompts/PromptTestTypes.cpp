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
    return ForcedActive.has_value() ? *ForcedActive : Super::ShouldBeActive_Implementation();
}

void UScriptedPrompt::OnClick_Implementation(UObject* InTarget, int32 InIndex)
{
    Clicks.Add(FString::Printf("%s %d", InTarget ? *InTarget->GetName() : "None", InIndex));
}
