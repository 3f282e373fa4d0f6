/*
 * Sets up a character, repairs it after a restore, and keeps its family link, displayed name and
 * event bindings in step. InitializeCharacter joins the family before it picks a starting node and
 * a name, because both are read from the family. OnPostRestored first drops broken relations,
 * traits and skills, then rebuilds the title and finds a place for a character that has none.
 * Changes of family, name or tags are announced to listeners.
 */
#include "Characters/CharacterBase.h"

#include "Canvas.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/RelationBase.h"
#include "Characters/TraitBase.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/NodeBase.h"
#include "Math/MathUtility.h"
#include "Strategy/DaySettings.h"
#include "Strategy/Tessaron_GameState.h"
#include "TextureRenderTarget2D.h"

UCharacterBase::UCharacterBase() = default;

void UCharacterBase::InitializeCharacter(UTessaron_GameInstance* InGameInstance, UCharacterData* InCharacterData, UFamilyBase* InFamily,
                                         int32 InBirthday, ETextGender InGender, bool InRandomizeSkills)
{
    CharacterData = InCharacterData;
    InitializeUnit(InGameInstance, InCharacterData);
    Gender = InGender;
    // The birthday has to be set before the age test below, which derives the age from it.
    Birthday = FTessaronDate(InBirthday);
    DaysBeenHome = FMath::RandHelper(15);
    if (InRandomizeSkills && GetAgeCallable() >= UDaySettings::GetGameplay_ChildAge(this))
    {
        RandomizeSkills(false);
    }
    // A valid family passed in wins. The family named in the character data is looked up only when
    // there is none.
    if (IsValid(InFamily))
    {
        AddToFamily(InFamily);
    }
    else if (InCharacterData && InGameInstance)
    {
        if (UFamilyData* FamilyData = InCharacterData->Family.LoadSynchronous())
        {
            AddToFamily(InGameInstance->FindFamily(FamilyData));
        }
    }
    const UFamilyBase* Original = GetOriginalFamily();
    const UFamilyBase* Family = GetFamily();
    ALocationBase* Home = Family ? Family->GetHome() : nullptr;
    // Characters who come from the emperor's family, or whose family has no home, start without a
    // node.
    if ((Original && Original->IsEmperor()) || !Home)
    {
        CurrentNode.Reset();
    }
    else
    {
        CurrentNode = Home;
    }
    const int32 Today = GetToday();
    // RandHelper(121) gives 0 to 120, so on day 500 the stay began somewhere between day 380 and
    // day 500. The relation cooldown starts from the same date.
    CurrentNodeStartDate = FTessaronDate(Today - FMath::RandHelper(121));
    RelationCooldownDate = CurrentNodeStartDate;
    // With no title in the data, SetName draws a first name. The family must be joined by now,
    // since it supplies the surname and the title style.
    SetName(InCharacterData ? InCharacterData->GetUnitTitle() : FText(), true);
}

void UCharacterBase::OnPostRestored(UTessaron_GameInstance* InGameInstance, AStrategyPlayerController* Controller)
{
    Super::OnPostRestored(InGameInstance, Controller);
    RemoveInvalidRelations(this, Relations);
    // Walking backwards keeps RemoveAt from shifting an unchecked trait into a slot already
    // passed.
    for (int32 Index = Traits.Num() - 1; Index >= 0; --Index)
    {
        const UTraitBase* Trait = Traits[Index];
        if (!IsValid(Trait) || !IsValid(Trait->TraitData))
        {
            if (InGameInstance)
            {
                InGameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning,
                                                 FString::Printf("Dropped a trait without data from \"%s\"", *GetName()));
            }
            Traits.RemoveAt(Index);
        }
    }
    Skills.RemoveAll([this, InGameInstance](const FSkillValue& Entry)
                     {
                         if (IsValid(Entry.Skill))
                         {
                             return false;
                         }
                         if (InGameInstance)
                         {
                             InGameInstance->RecordErrorEvent(EAnalyticsExceptionSeverity::C_Warning,
                                                              FString::Printf("Dropped a skill without asset from \"%s\"", *GetName()));
                         }
                         return true;
                     });
    // Passing the current name leaves Changed false, so this rebuilds Title and notifies listeners
    // only if an empty name had to be generated.
    SetName(CurrentName, true);
    const UFamilyBase* Family = GetFamily();
    // Only a character for whom IsInEther holds is put at the family's fiefdom. Others keep the
    // node they were restored with.
    if (Family && !Family->IsEmperor() && Family->Fiefdom.IsValid() && IsInEther())
    {
        CurrentNode = Family->Fiefdom.Get();
    }
}

UUnitData* UCharacterBase::GetUnitData() const
{
    return CharacterData;
}

void UCharacterBase::AddToFamily(UFamilyBase* InFamily)
{
    if (UFamilyBase* Current = GetFamily())
    {
        // A departing head hands over while still on the member list. Removal follows, and only
        // then does the base class switch families.
        if (Current->HeadOfFamily.Get() == this)
        {
            SelectNewHeadOfFamily();
        }
        Current->RemoveFamilyMember(this);
    }
    Super::AddToFamily(InFamily);
    // GetFamily is asked again because the base call may have changed its answer. The member list
    // updated here is that of the family now reported.
    if (UFamilyBase* NewFamily = GetFamily())
    {
        NewFamily->AddFamilyMember(this);
    }
    OnValuesChanged();
}

FText UCharacterBase::GetLastName() const
{
    const UFamilyBase* Family = GetFamily();
    return Family ? Family->Surname : FText();
}

void UCharacterBase::SetName(const FText& NewName, bool GenerateEmptyNames)
{
    // The comparison has to come before the assignment below, or it would find no difference.
    // Without a game instance the name is still stored, but Title stays as it was and nobody is
    // notified.
    const bool Changed = NewName.ToString() != CurrentName.ToString();
    CurrentName = NewName;
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return;
    }
    UFamilyBase* Family = GetFamily();
    const FText Surname = Family ? Family->Surname : FText();
    const bool Generated = NewName.IsEmpty() && GenerateEmptyNames;
    if (Generated)
    {
        CurrentName = FText::FromString(Instance->GetRandomFirstName(Gender == ETextGender::Feminine, Family));
    }
    // Family types other than Normal show the bare name. Otherwise first name and surname are
    // joined, so "Anna" and "Berg" give "Anna Berg".
    const bool Plain = Family && Family->FamilyData && Family->FamilyData->FamilyType != EFamilyType::Normal;
    Title = Plain ? CurrentName : FText::FromString(FString::Printf("%s %s", *CurrentName.ToString(), *Surname.ToString()));
    // Changed was worked out before a name was drawn, so replacing an empty name with a generated
    // one counts as a change only through Generated.
    if (Generated || Changed)
    {
        OnNameChanged.Broadcast();
        NameChanged.Broadcast(CurrentName, !CurrentName.IsEmpty());
    }
}

void UCharacterBase::SetNickName(const FText& NewName)
{
    NickName = NewName;
    OnValuesChanged();
}

void UCharacterBase::ClearAllEvents(UObject* Object)
{
    Super::ClearAllEvents(Object);
    // Removes the bindings of Object alone, while ClearAllDelegates drops those of all listeners.
    // A new event must be added to both lists, or its bindings outlive the clean-up.
    for (FCharacterDataEvent* Event : {&StartedTravelling, &ReachedGoal, &ReachedNode, &AssignedToBuilding, &AssignedAsCustodian,
                                       &ActionPromptHovered, &ActionPromptUnhovered})
    {
        Event->RemoveAll(Object);
    }
}

void UCharacterBase::ClearAllDelegates()
{
    Super::ClearAllDelegates();
    for (FCharacterDataEvent* Event : {&StartedTravelling, &ReachedGoal, &ReachedNode, &AssignedToBuilding, &AssignedAsCustodian,
                                       &ActionPromptHovered, &ActionPromptUnhovered})
    {
        Event->Clear();
    }
}

void UCharacterBase::AddTag(FName Tag)
{
    // Keeps Tags free of duplicates and notifies listeners only when a tag is really added.
    if (!Tags.Contains(Tag))
    {
        Tags.Add(Tag);
        OnValuesChanged();
    }
}

// This and the methods below are the native defaults that run unless a subclass or Blueprint
// overrides them.
float UCharacterBase::CalculateDeathProbability_Implementation() const
{
    return 0.f;
}

int32 UCharacterBase::CalculateArmyMaxSize_Implementation() const
{
    return 1;
}

bool UCharacterBase::GetIsFunctional_Implementation() const
{
    return IsAtHome();
}

void UCharacterBase::OnRunAI_Implementation(bool DayChanged)
{
}

