/*
 * Base behaviour for effects tied to a playground: it hooks an effect to the attack and kill
 * events, splits AllParticipants into a defending and an attacking side, and builds the texts
 * shown for it. An effect enters through InitializeEffect when new or RestoreEffect when brought
 * back, and both end in BindToPlayground. The split rests on one rule, that the first
 * participant's family is the defender, and the family, character and description methods derive
 * from it.
 */
#include "Conflicts/PlaygroundEffect.h"

#include "Characters/CharacterBase.h"
#include "Conflicts/ConflictTags.h"
#include "Conflicts/PlaygroundBase.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"

// Neither sets Playground nor runs OnPlaygroundStarted. Playground must already be in place, or
// the bind quietly does nothing and the effect hears no events.
void UPlaygroundEffect::RestoreEffect(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController)
{
    GameInstance = InGameInstance;
    PlayerController = InController;
    BindToPlayground();
}

void UPlaygroundEffect::InitializeEffect(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* InController, UPlaygroundBase* InPlayground)
{
    GameInstance = InGameInstance;
    PlayerController = InController;
    Playground = InPlayground;
    PlaygroundData = InPlayground ? InPlayground->PlaygroundData : nullptr;
    // Runs after the fields are set, so the start hook can use them, and before the bind, so on a
    // first initialisation the effect does not hear attacks or kills raised by its own start hook.
    OnPlaygroundStarted();
    BindToPlayground();
}

void UPlaygroundEffect::BindToPlayground()
{
    UPlaygroundBase* Board = Playground.Get();
    if (!IsValid(Board))
    {
        return;
    }
    // AddUniqueDynamic drops a second bind of the same object and function, so initialising or
    // restoring twice does not make one attack count twice.
    Board->OnUnitAttacked.AddUniqueDynamic(this, &UPlaygroundEffect::OnUnitAttacked);
    Board->OnUnitKilled.AddUniqueDynamic(this, &UPlaygroundEffect::OnUnitKilled);
}

bool UPlaygroundEffect::DoesPassTags(const FGameplayTagContainer& InTags) const
{
    return ConflictTags::PassesExactFilter(InTags, UnitsWithTagsIncluded, UnitsWithTagsExcluded);
}

// The order of AllParticipants carries meaning: whoever is at index 0 names the defender. The
// result is null when the list is empty, or when that first unit is gone, even if others of its
// family remain.
UFamilyBase* UPlaygroundEffect::GetDefendingFamily() const
{
    const UUnitBase* First = AllParticipants.IsEmpty() ? nullptr : AllParticipants[0].Get();
    return First ? First->GetFamily() : nullptr;
}

bool UPlaygroundEffect::GetAttackerFamilies(TArray<UFamilyBase*>& Attackers) const
{
    Attackers.Reset();
    UFamilyBase* Defender = GetDefendingFamily();
    for (const TWeakObjectPtr<UUnitBase>& Unit : AllParticipants)
    {
        UFamilyBase* Family = Unit.IsValid() ? Unit->GetFamily() : nullptr;
        // With no defender known, the second test passes for any family, so all families present
        // count as attackers.
        if (Family && Family != Defender)
        {
            Attackers.AddUnique(Family);
        }
    }
    return !Attackers.IsEmpty();
}

bool UPlaygroundEffect::GetDefenderFamilies(TArray<UFamilyBase*>& Defenders) const
{
    Defenders.Reset();
    if (UFamilyBase* Defender = GetDefendingFamily())
    {
        Defenders.Add(Defender);
    }
    return !Defenders.IsEmpty();
}

// Compares "belongs to the defending family" with the side asked for, so one loop serves both
// sides. Units that are not characters are left out, which means a side can have a family yet no
// characters.
void UPlaygroundEffect::GetCharacters(TArray<UCharacterBase*>& OutCharacters, bool Defenders) const
{
    OutCharacters.Reset();
    const UFamilyBase* Defender = GetDefendingFamily();
    for (const TWeakObjectPtr<UUnitBase>& Unit : AllParticipants)
    {
        UCharacterBase* Character = Cast<UCharacterBase>(Unit.Get());
        if (Character && (Character->GetFamily() == Defender) == Defenders)
        {
            OutCharacters.Add(Character);
        }
    }
}

bool UPlaygroundEffect::GetAttackerCharacters(TArray<UCharacterBase*>& Attackers) const
{
    GetCharacters(Attackers, false);
    return !Attackers.IsEmpty();
}

bool UPlaygroundEffect::GetDefenderCharacters(TArray<UCharacterBase*>& Defenders) const
{
    GetCharacters(Defenders, true);
    return !Defenders.IsEmpty();
}

FText UPlaygroundEffect::GetDescription(EPlaygroundRole InRole) const
{
    TArray<UFamilyBase*> Defenders, Attackers;
    TArray<UCharacterBase*> DefenderCharacters, AttackerCharacters;
    GetDefenderFamilies(Defenders);
    GetAttackerFamilies(Attackers);
    GetDefenderCharacters(DefenderCharacters);
    GetAttackerCharacters(AttackerCharacters);
    return GetDescriptionFromFamilies(InRole, Defenders, Attackers, DefenderCharacters, AttackerCharacters);
}

FText UPlaygroundEffect::GetLoserDescription(EPlaygroundRole InRole) const
{
    TArray<UFamilyBase*> Defenders, Attackers;
    TArray<UCharacterBase*> DefenderCharacters, AttackerCharacters;
    GetDefenderFamilies(Defenders);
    GetAttackerFamilies(Attackers);
    GetDefenderCharacters(DefenderCharacters);
    GetAttackerCharacters(AttackerCharacters);
    return GetLoserDescriptionFromFamilies(InRole, Defenders, Attackers, DefenderCharacters, AttackerCharacters);
}

FText UPlaygroundEffect::GetLoserDescriptionFromFamilies(EPlaygroundRole InRole, const TArray<UFamilyBase*>& Defenders,
                                                         const TArray<UFamilyBase*>& Attackers, const TArray<UCharacterBase*>& DefenderCharacters,
                                                         const TArray<UCharacterBase*>& AttackerCharacters) const
{
    // Both has no opposite role to describe, so the text is empty whether the request or the
    // effect's own Role says Both.
    if (InRole == EPlaygroundRole::Both || Role == EPlaygroundRole::Both)
    {
        return FText();
    }
    // The loser's text is the other role's pattern: a request for Defender reads the Attacker
    // entry. The family and character lists are not swapped, so names keep their places.
    const EPlaygroundRole Other = InRole == EPlaygroundRole::Defender ? EPlaygroundRole::Attacker : EPlaygroundRole::Defender;
    return GetDescriptionFromFamilies(Other, Defenders, Attackers, DefenderCharacters, AttackerCharacters);
}

namespace
{
// Makes gains as visible as losses: a Strength of 3 is written "+3", and -3 stays "-3".
FNumberFormattingOptions SignedNumber()
{
    FNumberFormattingOptions Options;
    Options.AlwaysSign = true;
    return Options;
}
} // namespace

FText UPlaygroundEffect::GetTitle_Implementation() const
{
    const FNumberFormattingOptions Signed = SignedNumber();
    FFormatNamedArguments Arguments;
    Arguments.Add("Strength", FText::AsNumber(Strength, &Signed));
    return FText::Format(Title.Text, Arguments);
}

FText UPlaygroundEffect::GetDescriptionFromFamilies_Implementation(EPlaygroundRole InRole, const TArray<UFamilyBase*>& Defenders,
                                                                   const TArray<UFamilyBase*>& Attackers,
                                                                   const TArray<UCharacterBase*>& DefenderCharacters,
                                                                   const TArray<UCharacterBase*>& AttackerCharacters) const
{
    const FAutoText* Pattern = Description.Find(InRole);
    if (!Pattern)
    {
        return FText();
    }
    const FNumberFormattingOptions Signed = SignedNumber();
    FFormatNamedArguments Arguments;
    Arguments.Add("Strength", FText::AsNumber(Strength, &Signed));
    // Names come from the first entry of each list, so further families or characters on a side
    // are not mentioned. FText::Format leaves a placeholder without an argument as it is written,
    // so a pattern using {Attacker} shows that literal text when there is no valid attacker.
    if (!Attackers.IsEmpty() && IsValid(Attackers[0]))
    {
        Arguments.Add("Attacker", Attackers[0]->Surname);
    }
    if (!Defenders.IsEmpty() && IsValid(Defenders[0]))
    {
        Arguments.Add("Defender", Defenders[0]->Surname);
    }
    if (!AttackerCharacters.IsEmpty() && IsValid(AttackerCharacters[0]))
    {
        Arguments.Add("AttackerCharacter", AttackerCharacters[0]->GetTitle());
    }
    if (!DefenderCharacters.IsEmpty() && IsValid(DefenderCharacters[0]))
    {
        Arguments.Add("DefenderCharacter", DefenderCharacters[0]->GetTitle());
    }
    return FText::Format(Pattern->Text, Arguments);
}

// Empty defaults for subclasses to override. BindToPlayground hooks up the attack and kill
// handlers but not OnPlaygroundKilled, which has to be called by other means.
void UPlaygroundEffect::OnPlaygroundStarted_Implementation() {}
void UPlaygroundEffect::OnUnitAttacked_Implementation(UUnitBase* Attacker, UUnitBase* Victim) {}
void UPlaygroundEffect::OnUnitKilled_Implementation(UUnitBase* Attacker, UUnitBase* Victim) {}
void UPlaygroundEffect::OnPlaygroundKilled_Implementation(UUnitBase* Attacker) {}
