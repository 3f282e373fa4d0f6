// Why the player's characters cannot go on a delegation: every refusal, with its text, for the screens.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationData.h"
#include "Characters/SkillData.h"
#include "Families/EnumsToText.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraditionData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/BuildingSettings.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// Reasons that concern the person alone, whatever the target.
bool IsPersonalReason(ECanSendToDelegation Reason)
{
    // These reasons are reported against one person with no target. A reason missing from this
    // list is treated as a matter between sender and target, so a new personal reason must be
    // added here too.
    switch (Reason)
    {
    case ECanSendToDelegation::NoToddlers:
    case ECanSendToDelegation::AdultsOnly:
    case ECanSendToDelegation::YouthOnly:
    case ECanSendToDelegation::ChildrenOnly:
    case ECanSendToDelegation::UnmarriedOnly:
    case ECanSendToDelegation::MarriedOnly:
    case ECanSendToDelegation::NotBetrothedOnly:
    case ECanSendToDelegation::ViceroyNotAllowed:
    case ECanSendToDelegation::OtherHeadOfFamilyOrRegentOnly:
    case ECanSendToDelegation::CharacterCantGetMarried:
        return true;
    default:
        return false;
    }
}

// Gives the stock in internal units, a hundred to one displayed unit. Without a family or a valid
// fiefdom the stock reads as zero, so any positive requirement counts as lacking.
int32 FiefdomStock(const UCharacterBase* Character, UResourceData* Resource)
{
    const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
    const ALocationBase* Fiefdom = Family ? Family->Fiefdom.Get() : nullptr;
    return IsValid(Fiefdom) ? Fiefdom->GetResourceAsInternalValue(Resource) : 0;
}

// The first entry the character's family's fiefdom lacks, else the first entry.
const FResourceValue* FirstLacking(const TArray<FResourceValue>& Entries, const UCharacterBase* Character)
{
    // With requirements of 500 and 300 and stocks of 600 and 200, the first entry is met and the
    // second is returned.
    for (const FResourceValue& Entry : Entries)
    {
        if (FiefdomStock(Character, Entry.Resource) < Entry.Value)
        {
            return &Entry;
        }
    }
    // Falling back to the first entry gives the text a resource to name even if nothing is lacking
    // now. Null comes back only for an empty list.
    return Entries.IsEmpty() ? nullptr : &Entries[0];
}

void AddResourceArguments(FFormatNamedArguments& Arguments, const FResourceValue* Entry)
{
    if (Entry)
    {
        Arguments.Add("Resource", Entry->Resource ? Entry->Resource->GetTitle() : FText());
        // Whole units are shown and the remainder is dropped: 250 internal units read as 2.
        Arguments.Add("Value", FText::AsNumber(Entry->Value / 100));
    }
}

// Holding any one tradition of a list satisfies that list. The required list is checked before the
// visibility list, and the first tradition of the failing list stands for it in the text. A null
// family holds none.
const UTraditionData* FirstMissingTradition(const UFamilyBase* PlayerFamily, const UDelegationData* Data)
{
    const bool HasRequired = PlayerFamily && PlayerFamily->HasAnyTradition(Data->RequiredTraditions);
    if (!Data->RequiredTraditions.IsEmpty() && !HasRequired)
    {
        return Data->RequiredTraditions[0];
    }
    const bool HasVisibility = PlayerFamily && PlayerFamily->HasAnyTradition(Data->VisibilityTraditions);
    if (!Data->VisibilityTraditions.IsEmpty() && !HasVisibility)
    {
        return Data->VisibilityTraditions[0];
    }
    return nullptr;
}
} // namespace

// Returns true as soon as one sender and target can go, with a third person where the delegation
// needs one. OutReasons may by then hold refusals from earlier pairs, so the return value tells
// whether sending is possible, not the length of the list.
bool ATessaron_GameState::GetDelegationCantSendReasons(UDelegationData* InDelegation, const TArray<UCharacterBase*>& InPlayerCharacters,
                                                       const TArray<UCharacterBase*>& InTargetCharacters, TArray<FDelegationCantSend>& OutReasons)
{
    TArray<UCharacterBase*> Senders;
    for (UCharacterBase* Player : InPlayerCharacters)
    {
        if (!IsValid(Player))
        {
            continue;
        }
        // Testing each character without a target first means that a refusal here is reported
        // once, not again for every target, and that only the remaining senders enter the pair
        // checks.
        const ECanSendToDelegation Reason = Player->GetCanSendToDelegation(InDelegation, nullptr, false);
        if (Reason == ECanSendToDelegation::CanSend)
        {
            Senders.Add(Player);
        }
        else
        {
            CantSendReasonsWorker(Reason, InDelegation, Player, nullptr, OutReasons);
        }
    }
    const bool CheckOtherAtHome = InDelegation && InDelegation->GetCheckAtHome();
    const UTessaron_GameInstance* Instance = Cast<UTessaron_GameInstance>(GetGameInstance());
    for (UCharacterBase* Sender : Senders)
    {
        for (UCharacterBase* Target : InTargetCharacters)
        {
            const ECanSendToDelegation Reason = Sender->GetCanSendToDelegationWithOther(InDelegation, Target, CheckOtherAtHome);
            if (Reason != ECanSendToDelegation::CanSend)
            {
                CantSendReasonsWorker(Reason, InDelegation, Sender, Target, OutReasons);
                continue;
            }
            // Without a third party the pair alone settles the question.
            if (!InDelegation->RequireThirdPartySelected)
            {
                return true;
            }
            // Holds the refusals that do not concern the candidate alone. Many candidates can fail
            // for the same reason, and each such reason should be passed on only once per pair.
            TArray<ECanSendToDelegation> Collected;
            const UFamilyBase* SenderFamily = Sender->GetFamily();
            const UFamilyBase* TargetFamily = Target->GetFamily();
            for (const UFamilyBase* Family : Instance ? Instance->Families : TArray<UFamilyBase*>())
            {
                // A third person has to come from a normal family that is neither the sender's nor
                // the target's.
                if (!IsValid(Family) || !Family->FamilyData || Family->FamilyData->FamilyType != EFamilyType::Normal || Family == SenderFamily ||
                    Family == TargetFamily)
                {
                    continue;
                }
                TArray<UCharacterBase*> Members;
                Family->GetFamilyMembers(Members);
                for (UCharacterBase* Candidate : Members)
                {
                    const ECanSendToDelegation ThirdReason = Sender->GetIsValidThirdPerson(InDelegation, Target, Candidate);
                    if (ThirdReason == ECanSendToDelegation::CanSend)
                    {
                        return true;
                    }
                    if (IsPersonalReason(ThirdReason))
                    {
                        // A personal refusal is stored under the candidate's own name, so the
                        // screens can show who is unsuitable.
                        CantSendReasonsWorker(ThirdReason, InDelegation, Candidate, nullptr, OutReasons);
                    }
                    else
                    {
                        // An entry has room for a character and a target but not for a third
                        // person, so these are reported later against the sender and target.
                        Collected.AddUnique(ThirdReason);
                    }
                }
            }
            for (const ECanSendToDelegation Reason3 : Collected)
            {
                CantSendReasonsWorker(Reason3, InDelegation, Sender, Target, OutReasons);
            }
            // Reached when no candidate passed, including when there were no candidates at all, so
            // the pair always leaves a reason for the missing third person.
            CantSendReasonsWorker(ECanSendToDelegation::NoValidThird, InDelegation, Sender, Target, OutReasons);
        }
    }
    return false;
}

// Keeps one entry per reason type. Characters and Targets in an entry run in parallel: the same
// index in both names one refused pair, so they must grow together.
void ATessaron_GameState::CantSendReasonsWorker(ECanSendToDelegation Reason, UDelegationData* InDelegation, UCharacterBase* Character,
                                                UCharacterBase* Target, TArray<FDelegationCantSend>& OutReasons)
{
    // Without the text table nothing is recorded, but the caller's true or false result is
    // unaffected.
    if (!EnumsToText)
    {
        return;
    }
    // With a target present, a personal reason is about the target, so it is filed again with the
    // target as the character. The second call has no target and cannot recurse further.
    if (IsValid(Target) && IsPersonalReason(Reason))
    {
        CantSendReasonsWorker(Reason, InDelegation, Target, nullptr, OutReasons);
        return;
    }
    // A known reason only gains another pair; its text stays the one built for the first. Two
    // characters short of a skill share one entry, whose text names the skill the first of them
    // lacked.
    if (FDelegationCantSend* Existing = OutReasons.FindByPredicate([Reason](const FDelegationCantSend& Entry) { return Entry.ReasonType == Reason; }))
    {
        for (int32 Index = 0; Index < Existing->Characters.Num(); ++Index)
        {
            // Both halves have to match, so the same character with a different target is still
            // added.
            if (Existing->Characters[Index] == Character && Existing->Targets.IsValidIndex(Index) && Existing->Targets[Index] == Target)
            {
                return;
            }
        }
        Existing->Characters.Add(Character);
        Existing->Targets.Add(Target);
        return;
    }
    // This reference stays usable to the end because nothing below adds to OutReasons, which could
    // move its elements.
    FDelegationCantSend& Entry = OutReasons.AddDefaulted_GetRef();
    Entry.ReasonType = Reason;
    Entry.Characters.Add(Character);
    Entry.Targets.Add(Target);
    const FAutoText* Text = EnumsToText->CantSendReasons.Find(Reason);
    // A reason without a text still yields a visible entry, carrying its number.
    if (!Text)
    {
        Entry.Reason = FText::FromString(FString::Printf("Unlocalized text in CantSendReasons: %d!", static_cast<int32>(Reason)));
        return;
    }
    // The arguments for the placeholders come from the delegation, so without one the text is used
    // as it stands.
    if (!InDelegation)
    {
        Entry.Reason = Text->Text;
        return;
    }
    const UFamilyBase* TargetFamily = Target ? Target->GetFamily() : nullptr;
    FFormatNamedArguments Arguments;
    switch (Reason)
    {
    case ECanSendToDelegation::SkillNotHighEnough:
        // Names the first skill that falls short. With 5 and 3 required and 6 and 2 present, the
        // text shows the second skill and the value 3.
        for (const FSkillValue& Required : InDelegation->RequiredSkills)
        {
            // A negative requirement counts as zero.
            const int32 Needed = FMath::Max(0, Required.Value);
            if (Character && Character->GetSkill(Required.Skill) < Needed)
            {
                Arguments.Add("Skill", Required.Skill ? Required.Skill->GetTitle() : FText());
                Arguments.Add("Value", FText::AsNumber(Needed));
                break;
            }
        }
        break;
    case ECanSendToDelegation::FamilyRelationNotBigEnough:
    case ECanSendToDelegation::FamilyRelationTooHigh:
    {
        int32 Value = 0;
        if (Character)
        {
            // Fills Value with the relation the delegation asks for; it remains 0 when there is no
            // character.
            Character->GetDelegationRequiredFamilyRelation(InDelegation, Target, Value);
        }
        Arguments.Add("Value", FText::AsNumber(Value));
        break;
    }
    case ECanSendToDelegation::TraditionRequired:
    {
        // The tradition is looked for in the player's own family, not in the family of the
        // character being refused.
        const AStrategyPlayerController* Player = StrategyPlayerController.Get();
        if (const UTraditionData* Missing = FirstMissingTradition(Player ? Player->GetPlayerFamilyBase() : nullptr, InDelegation))
        {
            Arguments.Add("Tradition", Missing->GetTitle());
        }
        break;
    }
    case ECanSendToDelegation::TargetMustNotHaveTradition:
    {
        // The search returns a pointer to an array element that is itself a pointer, hence the
        // double dereference below.
        const UTraditionData* const* Held =
            InDelegation->OtherDisallowedTraditions.FindByPredicate([TargetFamily](UTraditionData* Tradition)
                                                                    { return Tradition && TargetFamily && TargetFamily->HasTradition(Tradition); });
        if (!Held)
        {
            return;
        }
        Arguments.Add("Tradition", (*Held)->GetTitle());
        break;
    }
    case ECanSendToDelegation::BuildingCantBeBuilt:
    case ECanSendToDelegation::NoResourcesToBuild:
    {
        if (!TargetFamily)
        {
            break;
        }
        const ALocationBase* Fiefdom = TargetFamily->Fiefdom.Get();
        // The building's settings come from the target's fiefdom, while the stock compared below
        // is that of the character's family.
        const FBuildingSettings* Settings = IsValid(Fiefdom) ? Fiefdom->GetBuildingSettingsForDelegation(InDelegation) : nullptr;
        if (!Settings)
        {
            Entry.Reason = FText::FromString(FString::Printf("Data for \"%s\" not found!", *InDelegation->BuildingToBuild.RowName.ToString()));
            return;
        }
        Arguments.Add("Building", Settings->Upgrading.UpgradeName.Text);
        for (const FResourceValue& Cost : Settings->Upgrading.ResourceRequirements)
        {
            // Both sides are cut to whole units before comparing, in line with the numbers shown:
            // a stock of 250 against a cost of 299 is 2 against 2 and does not count as lacking.
            if (FiefdomStock(Character, Cost.Resource) / 100 < Cost.Value / 100)
            {
                AddResourceArguments(Arguments, &Cost);
                break;
            }
        }
        break;
    }
    case ECanSendToDelegation::TargetHasTooMuchResource:
    case ECanSendToDelegation::TargetHasTooMuchResourceAndNotInWar:
        if (TargetFamily && IsValid(TargetFamily->Fiefdom.Get()))
        {
            AddResourceArguments(Arguments, FirstLacking(InDelegation->RequireTargetNoResources, Target));
        }
        break;
    case ECanSendToDelegation::NoEnoughResource:
        AddResourceArguments(Arguments, FirstLacking(InDelegation->RequiredResources, Character));
        break;
    case ECanSendToDelegation::TargetMustBeInvolvedInDelegation:
        if (const UDelegationData* Involved = UDelegationData::LoadDelegationData(InDelegation->TargetMustBeInvolvedInDelegation))
        {
            Arguments.Add("Delegation", Involved->Name.Text);
        }
        break;
    case ECanSendToDelegation::PreventedByTradition:
    {
        const UFamilyBase* Family = Character ? Character->GetFamily() : nullptr;
        const UTraditionData* Preventing = Family ? Family->GetPreventingTradition(InDelegation) : nullptr;
        // The title of the preventing tradition replaces the whole text; the general text serves
        // only if none is found.
        Entry.Reason = Preventing ? Preventing->GetTitle() : Text->Text;
        return;
    }
    default:
        // Reasons without a case of their own have no arguments to fill in.
        Entry.Reason = Text->Text;
        return;
    }
    // Formatting happens only if a case supplied something, so a failed lookup above leaves the
    // plain text.
    Entry.Reason = Arguments.IsEmpty() ? Text->Text : FText::Format(Text->Text, Arguments);
}
