/*
 * Defines the campaign's prompts. Each constructor sets the title, the type and one Implements_
 * flag, which names the IsActive hook the class overrides. A hook judges a single candidate at a
 * time and changes nothing; only AnswerAsHeadlessPlayer acts on the game.
 */
#include "Prompts/CampaignPrompts.h"

#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Characters/ForcedDelegationSender.h"
#include "Families/FamilyBase.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Prompts/ActionPromptManager.h"

UForcedDelegationPrompt::UForcedDelegationPrompt()
{
    Title.Text = NSLOCTEXT("ActionPrompts", "ForcedDelegation", "The overlord demands a delegation");
    Type = EActionPromptType::Now;
    AllowTargets = true;
    CanClickTargets = true;
    Implements_IsActiveDelegationType = true;
}

bool UForcedDelegationPrompt::IsActiveDelegationType_Implementation(UFamilyBase* InFamily, UDelegationData* InDelegation) const
{
    const UFamilyBase* Player = PlayerFamily.Get();
    // An invalid family, player or delegation becomes INDEX_NONE here, so the search never sees
    // one.
    const int32 Index = IsValid(Player) && IsValid(InFamily) && IsValid(InDelegation) ? Player->FindForcedDelegation(InFamily, InDelegation) : INDEX_NONE;
    // The index is tested first because it guards the array access. A demand with nobody able to
    // go stays inactive.
    return Index != INDEX_NONE && CampaignForcedDelegations::FindSenderFor(*Player, Player->ForcedDelegations[Index]) != nullptr;
}

bool UForcedDelegationPrompt::AnswerAsHeadlessPlayer()
{
    UFamilyBase* Player = PlayerFamily.Get();
    // True only when at least one demand was answered, not merely when there was a player to ask.
    return IsValid(Player) && CampaignForcedDelegations::AnswerAll(*Player) > 0;
}

UResourceShortagePrompt::UResourceShortagePrompt()
{
    Title.Text = NSLOCTEXT("ActionPrompts", "ResourceShortage", "Resources in shortage");
    Type = EActionPromptType::Suggestions;
    AllowTargets = true;
    Implements_IsActiveResource = true;
}

bool UResourceShortagePrompt::IsActiveResource_Implementation(UResourceData* InResource) const
{
    const UActionPromptManager* Owner = Manager.Get();
    const AFiefdom* Fiefdom = Owner ? Owner->Fiefdom : nullptr;
    UResourceData* Resource = InResource;
    // Both halves must hold: a resource consumed at 5 that the fiefdom cannot produce is listed,
    // one consumed at 0 is not, whatever the production.
    return IsValid(Fiefdom) && Resource && Fiefdom->GetResourceConsumption(Resource, true, true, false) > 0 && !Fiefdom->IsAbleToProduce(Resource);
}

UMembersAtHomePrompt::UMembersAtHomePrompt()
{
    Title.Text = NSLOCTEXT("ActionPrompts", "MembersAtHome", "Members at home");
    Type = EActionPromptType::Info;
    AllowTargets = true;
    CanClickTargets = true;
    Implements_IsActiveCharacter = true;
}

bool UMembersAtHomePrompt::IsActiveCharacter_Implementation(UCharacterBase* InCharacter) const
{
    return IsValid(InCharacter) && InCharacter->IsAtHome();
}

UObjectivesPrompt::UObjectivesPrompt()
{
    Title.Text = NSLOCTEXT("ActionPrompts", "Objectives", "Objectives");
    Type = EActionPromptType::Objectives;
    AllowTargets = true;
    Implements_IsActiveObjective = true;
}

bool UObjectivesPrompt::IsActiveObjective_Implementation(UObject* InCondition, UObject* InObjective) const
{
    // The condition alone decides; the objective it belongs to is not looked at.
    return IsValid(InCondition);
}
