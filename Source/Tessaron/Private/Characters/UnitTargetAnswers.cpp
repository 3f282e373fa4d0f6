// How units and characters answer the event engine as targets of narrative events.
#include "Characters/CharacterBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_ChildEvent.h"
#include "EENM_TextFormatting.h"
#include "Characters/TraitBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/RankBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/DaySettings.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"

namespace
{
// Empty text stands in for an unset or destroyed unit, so the results of the relation getters can
// be passed in without a check of their own.
FText TitleOf(const UUnitBase* Unit)
{
    return IsValid(Unit) ? Unit->GetTitle() : FText();
}
} // namespace

// Each key is added on every path, with empty text when there is no value, so a reader of the map
// finds the same keys either way.
void UUnitBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    UFamilyBase* Family = GetFamily();
    if (!IsValid(Family))
    {
        // A family object that is being destroyed is treated as no family, so the lines below need
        // only a null test.
        Family = nullptr;
    }
    CustomTitles.Add("Family", Family ? UFamilyDecorator::CreateFamilyDecoratorText(Family) : FText());
    FText Icon;
    if (Family)
    {
        const UMaterialInterface* Material = GetIcon();
        Icon = FText::AsCultureInvariant(GetIconRichText(FSoftObjectPath(Material)));
    }
    CustomTitles.Add("Icon", Icon);
    CustomTitles.Add("FamilyIcon", Family ? UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, false) : FText());
    const UCharacterBase* Head = Family ? Family->HeadOfFamily.Get() : nullptr;
    CustomTitles.Add("FamilyHead", IsValid(Head) ? Head->GetTitle() : FText());
}

FText UUnitBase::GetTargetTitle_Implementation()
{
    return CurrentName;
}

// The event is stored on the family, not on the character. Without a family or a valid event
// nothing changes and the result is false.
bool UCharacterBase::AddChildEvent_Implementation(UEENM_ChildEvent* InEvent)
{
    UFamilyBase* Family = GetFamily();
    if (!Family || !IsValid(InEvent))
    {
        return false;
    }
    Family->ChildEvents.Add(InEvent);
    return true;
}

void UCharacterBase::GetEventObjectGroups_Implementation(TArray<FEENM_TargetObjects>& OutGroups)
{
    FEENM_TargetObjects Group;
    Group.GroupName = "Traits";
    for (UTraitBase* Trait : GetTraits())
    {
        Group.Objects.Add(Trait);
    }
    // Replaces whatever the array held with a single group, which is present even if the character
    // has no traits.
    OutGroups = {Group};
}

void UCharacterBase::GetCustomTitles_Implementation(TMap<FName, FText>& CustomTitles)
{
    // The base keys go in first. Adding a key again to a TMap replaces its value, so an entry
    // below would win over a base one of the same name.
    Super::GetCustomTitles_Implementation(CustomTitles);
    CustomTitles.Add("FirstName", GameInstance.IsValid() ? UCharacterDecorator::CreateCharacterDecoratorText(this, ECharacterNameType::FirstNameOnly) : FText());
    CustomTitles.Add("Age", GetTessaronGameState() ? FText::AsNumber(GetAgeCallable()) : FText());
    CustomTitles.Add("Spouse", TitleOf(GetSpouse()));
    CustomTitles.Add("Father", TitleOf(GetFather()));
    CustomTitles.Add("Mother", TitleOf(GetMother()));
    // Only what is in memory is named: a title never loads a level or an asset.
    const auto* Here = Cast<ALocationBase>(CurrentNode.Get());
    CustomTitles.Add("CurrentLocation", IsValid(Here) ? Here->GetTitle() : FText());
    const UFamilyBase* MyFamily = GetFamily();
    const ALocationBase* Home = MyFamily ? MyFamily->GetHome() : nullptr;
    CustomTitles.Add("Home", IsValid(Home) ? Home->GetTitle() : FText());
    // A building of another class fails the cast and gives an empty profession.
    const auto* Work = Cast<UProfessionData>(AssignedBuilding.Get());
    CustomTitles.Add("Profession", IsValid(Work) ? Work->GetTitle() : FText());
    const UFamilyBase* Family = GetFamily();
    const UFamilyRank* Contesting = Family ? Family->ContestingRank.Get() : nullptr;
    CustomTitles.Add("FamilyContestingRank", IsValid(Family) && IsValid(Contesting) ? Contesting->GetTitle() : FText());
    CustomTitles.Add("HierarchyLevel", Family && GetTessaronGameState() ? Family->GetFeudalLevelTitle() : FText());
    FText OnDelegation;
    if (const UDelegationBase* Current = Delegation.Get(); Current && IsValid(Current->DelegationData))
    {
        const UDelegationData* Kind = Current->DelegationData;
        // The player's character takes Name. Another character takes NameIfNotPlayer, unless that
        // is empty, when Name is used here too.
        OnDelegation = IsPlayerCharacter() || Kind->NameIfNotPlayer.Text.IsEmpty() ? Kind->Name.Text : Kind->NameIfNotPlayer.Text;
    }
    CustomTitles.Add("Delegation", OnDelegation);
}

bool UCharacterBase::IsValidPrimaryTarget_Implementation()
{
    // The limit is inclusive: with a child age of 12, a character aged 12 passes and one aged 11
    // does not.
    return GetAgeCallable() >= UDaySettings::GetGameplay_ChildAge(this);
}

// A character of a family whose type is not Normal is titled by the surname alone. Without a
// family or family data the name decorator is used.
FText UCharacterBase::GetTargetTitle_Implementation()
{
    const UFamilyBase* Family = GetFamily();
    if (Family && Family->FamilyData && Family->FamilyData->FamilyType != EFamilyType::Normal)
    {
        return Family->Surname;
    }
    return UCharacterDecorator::CreateCharacterDecoratorText(this, ECharacterNameType::Default);
}
