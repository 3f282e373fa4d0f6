/*
 * Creates the people of a family: a whole starting household of up to three generations, single
 * adult members and temporary characters, and chooses the head. GenerateFamilyMembers clears the
 * old members and then makes founders, children, spouses and grandchildren in that order, since
 * each later step takes ages, parents or partners from an earlier one. The household and
 * CreateFamilyMember go through CreateGeneratedMember, which prefers a designed character of the
 * family and otherwise has data created. Temporary characters take their own path with stricter
 * requirements. SetHeadOfFamily accepts living members only, so characters must have joined the
 * family before it is called.
 */
#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Families/FamilyBase.h"
#include "Families/FamilyData.h"
#include "Families/TraitInheritance.h"
#include "GameInstance/TessaronObjectNames.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/LocationBase.h"
#include "Map/NodeBase.h"
#include "Strategy/DaySettings.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"

namespace
{
// The loaded relation kinds the generation links relatives with, by type.
struct FKinshipKinds
{
    TArray<URelationData*> Fathers;
    TArray<URelationData*> Mothers;
    TArray<URelationData*> Children;
    TArray<URelationData*> Marriages;

    static FKinshipKinds FromLoadedRelations()
    {
        FKinshipKinds Kinds;
        TArray<URelationData*> Relations;
        UTessaron_AssetManager::GetAllLoadedRelations(Relations);
        for (URelationData* Relation : Relations)
        {
            // A null entry is treated as type None and falls through to the default, so it lands
            // in no list.
            switch (Relation ? Relation->Type : ERelationType::None)
            {
            case ERelationType::MyFather: Kinds.Fathers.Add(Relation); break;
            case ERelationType::MyMother: Kinds.Mothers.Add(Relation); break;
            case ERelationType::MyChild: Kinds.Children.Add(Relation); break;
            case ERelationType::Married: Kinds.Marriages.Add(Relation); break;
            default: break;
            }
        }
        return Kinds;
    }
};

// A relation of a random kind of the list between the two; nothing for an empty list.
void RelateWithRandomKind(UTessaron_GameInstance* Instance, const TArray<URelationData*>& Kinds, UCharacterBase* First,
                          UCharacterBase* Second, int32 Value)
{
    // RandHelper needs at least one entry to choose from. With no loaded kind of this type the two
    // characters simply stay unrelated.
    if (!Kinds.IsEmpty())
    {
        Instance->CreateRelation(Kinds[FMath::RandHelper(Kinds.Num())], {First, Second}, 0, Value, nullptr);
    }
}

void CreateMarriageRelation(UTessaron_GameInstance* Instance, UCharacterBase* First, UCharacterBase* Second, int32 Value,
                            const FKinshipKinds& Kinds)
{
    RelateWithRandomKind(Instance, Kinds.Marriages, First, Second, Value);
}

void CreateParentRelations(UTessaron_GameInstance* Instance, UCharacterBase* Child, UCharacterBase* Mother, UCharacterBase* Father,
                           int32 Value, const FKinshipKinds& Kinds)
{
    // Kinship is stored in both directions: the child gets a father and a mother relation, and
    // each parent gets a child relation. The character the relation speaks for comes first.
    RelateWithRandomKind(Instance, Kinds.Fathers, Child, Father, Value);
    RelateWithRandomKind(Instance, Kinds.Mothers, Child, Mother, Value);
    RelateWithRandomKind(Instance, Kinds.Children, Father, Child, Value);
    RelateWithRandomKind(Instance, Kinds.Children, Mother, Child, Value);
}

ETextGender RandomGender()
{
    return FMath::RandHelper(2) == 1 ? ETextGender::Feminine : ETextGender::Masculine;
}

ETextGender OppositeGender(ETextGender Gender)
{
    // Anything other than masculine, neuter included, gives masculine.
    return Gender == ETextGender::Masculine ? ETextGender::Feminine : ETextGender::Masculine;
}

bool IsDesignedHead(const UCharacterBase* Character)
{
    return Character->CharacterData && Character->CharacterData->CustomCharacterType == ECustomCharacterType::HeadOfFamily;
}
} // namespace

// A class set in the family data takes precedence over the one on the family itself. The result
// may still be null, which the generating methods test before they start.
TSoftClassPtr<UCharacterBase> UFamilyBase::GetMemberClass() const
{
    if (FamilyData && !FamilyData->GenerateFamilyMembersClass.IsNull())
    {
        return FamilyData->GenerateFamilyMembersClass;
    }
    return GenerateFamilyMembersClass;
}

void UFamilyBase::GenerateFamilyMembers()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    // Tested before anything is deleted, so a family that cannot be generated keeps the members it
    // has.
    if (GetMemberClass().IsNull() || !Instance)
    {
        return;
    }
    TArray<UCharacterTraitData*> Traits;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Traits);
    // A separate copy of living and dead members is walked, so the family's own lists may change
    // while characters are being deleted.
    TArray<TWeakObjectPtr<UCharacterBase>> Previous = Members;
    Previous.Append(DeadMembers);
    {
        for (const TWeakObjectPtr<UCharacterBase>& Entry : Previous)
        {
            if (UCharacterBase* Character = Entry.Get())
            {
                Instance->DeleteCharacter(Character);
            }
        }
    }
    Members.Reset();
    DeadMembers.Reset();
    const FKinshipKinds Kinds = FKinshipKinds::FromLoadedRelations();
    const int32 RelationValue = FamilyData ? FamilyData->FamilyRelationValue : 50;

    // The founding couple.
    const int32 ManOffset = FMath::RandRange(0, 20);
    // The offset is kept for later: founders are 60 to 80, and the younger one's offset limits how
    // old the children can be.
    UCharacterBase* Man = CreateGeneratedMember(ETextGender::Masculine, 60 + ManOffset, ECustomCharacterType::GrandFather, Traits, nullptr,
                                                nullptr, false);
    if (!IsValid(Man))
    {
        return;
    }
    const int32 WomanOffset = FMath::RandRange(0, 20);
    UCharacterBase* Woman = CreateGeneratedMember(ETextGender::Feminine, 60 + WomanOffset, ECustomCharacterType::GrandMother, Traits,
                                                  nullptr, nullptr, false);
    if (!IsValid(Woman) || !IsValid(Man))
    {
        return;
    }
    // A character designed as head takes the place, the woman being asked first; without one,
    // chance decides between the two founders.
    if (IsDesignedHead(Woman))
    {
        SetHeadOfFamily(Woman);
    }
    else if (IsDesignedHead(Man))
    {
        SetHeadOfFamily(Man);
    }
    else
    {
        SetHeadOfFamily(FMath::RandHelper(2) == 1 ? Woman : Man);
    }
    CreateMarriageRelation(Instance, Man, Woman, RelationValue, Kinds);

    // Children and their spouses are 30 up to the younger founder's age less 18.
    const int32 OldestChildAge = FMath::Max(30, FMath::Min(ManOffset, WomanOffset) + 42);
    // RandHelper(n) gives 0 to n-1, so both ends are reachable. With founder offsets 5 and 12 the
    // younger founder is 65, the limit is 47, and the draw is 30 plus 0 to 17, so 30 to 47.
    auto ChildGenerationAge = [OldestChildAge] { return 30 + FMath::RandHelper(OldestChildAge - 29); };
    TArray<UCharacterBase*> Children;
    const int32 ChildCount = FamilyData ? FMath::RandRange(FamilyData->ChildrenCountMin, FamilyData->ChildrenCountMax) : 0;
    for (int32 Index = 0; Index < ChildCount; ++Index)
    {
        const ETextGender Gender = RandomGender();
        const int32 Age = ChildGenerationAge();
        // A child that could not be created is left out of Children, so the later steps need not
        // check for null.
        if (UCharacterBase* Child = CreateGeneratedMember(Gender, Age, ECustomCharacterType::Children, Traits, Man, Woman, true))
        {
            Children.Add(Child);
            CreateParentRelations(Instance, Child, Woman, Man, RelationValue, Kinds);
        }
    }

    TArray<TPair<UCharacterBase*, UCharacterBase*>> Couples;
    // There can be no more spouses than children. They are matched in list order, so the first
    // children marry and the rest stay single.
    const int32 SpouseCount = FMath::Min(FamilyData ? FamilyData->SpousesCount : 0, Children.Num());
    for (int32 Index = 0; Index < SpouseCount; ++Index)
    {
        UCharacterBase* Child = Children[Index];
        const ETextGender Gender = OppositeGender(Child->Gender);
        const int32 Age = ChildGenerationAge();
        // Spouses come from outside: without parents passed in, there is no father or mother for
        // their traits to draw on.
        if (UCharacterBase* Spouse = CreateGeneratedMember(Gender, Age, ECustomCharacterType::Spouses, Traits, nullptr, nullptr, true))
        {
            CreateMarriageRelation(Instance, Child, Spouse, RelationValue, Kinds);
            Couples.Emplace(Child, Spouse);
        }
    }

    const int32 GrandChildCount = FamilyData ? FMath::RandRange(FamilyData->GrandChildrenCountMin, FamilyData->GrandChildrenCountMax) : 0;
    // Grandchildren need a couple, so none are made when no child has married. A couple is drawn
    // anew each time and may have several children or none.
    for (int32 Index = 0; Index < GrandChildCount && !Couples.IsEmpty(); ++Index)
    {
        const TPair<UCharacterBase*, UCharacterBase*>& Couple = Couples[FMath::RandHelper(Couples.Num())];
        // The pair holds child and spouse, either of whom may be the mother. The spouse was
        // requested with the opposite gender, so if the child is not feminine the spouse is taken
        // as mother.
        UCharacterBase* Mother = Couple.Key->Gender == ETextGender::Feminine ? Couple.Key : Couple.Value;
        UCharacterBase* Father = Mother == Couple.Key ? Couple.Value : Couple.Key;
        const int32 YoungerParentAge = FMath::Min(Mother->GetAgeCallable(), Father->GetAgeCallable());
        // Keeps the younger parent at least 18 years older than the child: with parents of 34 and
        // 41, RandHelper(17) gives an age of 0 to 16.
        const int32 Age = FMath::RandHelper(YoungerParentAge - 17);
        const ETextGender Gender = RandomGender();
        if (UCharacterBase* GrandChild = CreateGeneratedMember(Gender, Age, ECustomCharacterType::GrandChildren, Traits, Father, Mother, false))
        {
            CreateParentRelations(Instance, GrandChild, Mother, Father, RelationValue, Kinds);
        }
    }

    // The founders step aside: each death runs the usual succession.
    if (FamilyData && !FamilyData->DontGoToNextGenerationAtStart && Members.Num() >= 3)
    {
        UCharacterBase* Head = HeadOfFamily.Get();
        // The spouse is looked up before the head dies, because the death may change the relations
        // it is found through. It is checked again afterwards, since the first death runs in
        // between.
        UCharacterBase* Spouse = Head ? Head->GetSpouse() : nullptr;
        if (Head)
        {
            Head->Death();
        }
        if (IsValid(Spouse))
        {
            Spouse->Death();
        }
    }
    RefreshRegent();
}

UCharacterBase* UFamilyBase::CreateGeneratedMember(ETextGender Gender, int32 AgeInYears, ECustomCharacterType Kind,
                                                   const TArray<UCharacterTraitData*>& TraitCandidates, UCharacterBase* Father,
                                                   UCharacterBase* Mother, bool bExtra)
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    if (!Instance)
    {
        return nullptr;
    }
    const int32 DaysInYear = UDaySettings::GetDaysInYear(this);
    const int32 DayOfYear = FMath::RandHelper(DaysInYear);
    // A designed character is used as it is, with no generated first name and no random skills
    // asked of CreateCharacter. Only when none fits is character data requested from the game
    // instance.
    UCharacterData* Data = FindFamilyCustomCharacterData(Gender, Kind);
    // The random day makes the character a little older than the given age, never younger. With 12
    // days in a year, age 60 and day 5, the birthday lies 725 days before the start of the first
    // year: 60 full years and 5 days.
    const int32 Birthday = (UDaySettings::GetFirstYear(this) - AgeInYears) * DaysInYear - DayOfYear;
    FString FirstName;
    bool bRandomSkills = false;
    if (!Data)
    {
        bool bNew = false;
        Data = Instance->CreateCharacterData(GetMemberClass(), this, Gender, Birthday, bNew);
        if (!Data)
        {
            return nullptr;
        }
        FirstName = Instance->GetRandomFirstName(Gender == ETextGender::Feminine, this);
        // Data that already existed keeps its name and kind, and the character gets random skills
        // instead. Fresh data is named after the person and tagged with the requested kind.
        if (bNew)
        {
            TessaronObjectNames::GiveIdName(Data, FirstName + "_" + Surname.ToString());
            Data->CustomCharacterType = Kind;
        }
        bRandomSkills = !bNew;
    }
    UCharacterBase* Character = Instance->CreateCharacter(Data, Controller.Get(), FirstName, this, Birthday, Gender, bRandomSkills);
    if (!Character)
    {
        return nullptr;
    }
    FTraitInheritance::PickWeightedTraits(Character,
                                          FTraitInheritance::BuildTraitWeights(Character, TraitCandidates, Father, Mother, ETraitType::Personality), 3);
    // One more trait, of a life event or reputation type with even chance, is for adults whose
    // caller asked for it. Here that means children and spouses of the founders, not the founders
    // or grandchildren.
    if (bExtra && Character->IsAdult())
    {
        const ETraitType Extra = FMath::RandHelper(2) == 0 ? ETraitType::LifeHappened : ETraitType::Reputation;
        FTraitInheritance::PickWeightedTraits(Character, FTraitInheritance::BuildTraitWeights(Character, TraitCandidates, Father, Mother, Extra), 1);
    }
    Character->RandomizeSkills(bExtra);
    // Comes last, so the starting health is read once traits and skills are in place.
    Character->Heal(Character->GetPlaygroundStartingHealth());
    return Character;
}

UCharacterData* UFamilyBase::FindFamilyCustomCharacterData(ETextGender Gender, ECustomCharacterType Kind) const
{
    const UTessaron_GameInstance* Instance = GameInstance.Get();
    TArray<UCharacterData*> Loaded;
    UTessaron_AssetManager::GetAllLoadedCharacters(Loaded);
    const bool bFounder = Kind == ECustomCharacterType::GrandMother || Kind == ECustomCharacterType::GrandFather;
    for (UCharacterData* Data : Loaded)
    {
        // Data marked None is skipped, so a request for kind None never finds a designed
        // character. CreateFamilyMember relies on this to get data from the game instance.
        if (!Data || Data->CustomCharacterType == ECustomCharacterType::None)
        {
            continue;
        }
        // Either founder may be filled by a character designed as head of family;
        // GenerateFamilyMembers then looks for that mark when choosing the head.
        const bool bKind = Data->CustomCharacterType == Kind || (bFounder && Data->CustomCharacterType == ECustomCharacterType::HeadOfFamily);
        const bool bGender = Gender == ETextGender::Neuter || Gender == Data->Gender;
        // A designed character that is already in the game is passed over, so none appears twice.
        // The family reference may have to be loaded from disk, which is why it is tested after
        // kind and gender.
        if (bKind && bGender && FamilyData && Data->Family.LoadSynchronous() == FamilyData && !(Instance && Instance->FindCustomCharacter(Data)))
        {
            return Data;
        }
    }
    return nullptr;
}

UCharacterBase* UFamilyBase::CreateFamilyMember()
{
    if (GetMemberClass().IsNull() || !GameInstance.IsValid())
    {
        return nullptr;
    }
    const ETextGender Gender = RandomGender();
    const int32 Age = FMath::RandRange(20, 40);
    TArray<UCharacterTraitData*> Traits;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Traits);
    return CreateGeneratedMember(Gender, Age, ECustomCharacterType::None, Traits, nullptr, nullptr, false);
}

// Makes a character marked as temporary at the given node. Missing game state, family data, member
// class or character data is fatal here, and the class must be set in the family data, as the
// family's own class is not used in its place. Null is returned if the character could not be
// created or is already dead.
UCharacterBase* UFamilyBase::CreateTemporaryCharacter(ANodeBase* InNode, int32 InAgeMin, int32 InAgeMax, ETextGender InGender)
{
    const ATessaron_GameState* State = GameState.Get();
    if (!State)
    {
        LowLevelFatalError("No gamestate!");
    }
    if (!IsValid(FamilyData))
    {
        LowLevelFatalError("No family data!");
    }
    if (FamilyData->GenerateFamilyMembersClass.IsNull())
    {
        LowLevelFatalError("No character base blueprint!");
    }
    UTessaron_GameInstance* Instance = GameInstance.Get();
    const ETextGender Gender = InGender == ETextGender::Neuter ? RandomGender() : InGender;
    const int32 Age = FMath::RandRange(InAgeMin, InAgeMax);
    // Counted back from today, not from the first year as for the starting household, because
    // these characters can appear at any time during play.
    const int32 Birthday = State->GetTotalDays() - Age * UDaySettings::GetDaysInYear(this);
    bool bNew = false;
    UCharacterData* Data = Instance ? Instance->CreateCharacterData(FamilyData->GenerateFamilyMembersClass, this, Gender, Birthday, bNew) : nullptr;
    if (!IsValid(Data))
    {
        LowLevelFatalError("Failed to create character data!");
    }
    const FString FirstName = Instance->GetRandomFirstName(Gender == ETextGender::Feminine, this);
    UCharacterBase* Character = Instance->CreateCharacter(Data, Controller.Get(), FirstName, this, Birthday, Gender, true);
    if (!IsValid(Character) || Character->Dead)
    {
        return nullptr;
    }
    if (IsValid(InNode) && Character->CurrentNode.Get() != InNode)
    {
        // The character leaves the old node before joining the new one, so it is not listed at two
        // nodes at once.
        if (ANodeBase* Previous = Character->CurrentNode.Get())
        {
            Previous->RemoveCharacter(Character);
        }
        Character->CurrentNode = InNode;
        Character->CurrentNodeStartDate = State->TotalDays;
        InNode->AddCharacter(Character);
    }
    Character->TemporaryCharacter = true;
    TArray<UCharacterTraitData*> Traits;
    UTessaron_AssetManager::GetAllLoadedCharacterTraits(Traits);
    FTraitInheritance::PickWeightedTraits(Character, FTraitInheritance::BuildTraitWeights(Character, Traits, nullptr, nullptr, ETraitType::Personality), 1);
    Character->SetName(FText::FromString(FirstName), false);
    return Character;
}

void UFamilyBase::SetHeadOfFamily(UCharacterBase* InCharacter)
{
    // Passing null clears the head. A character who is dead or not a member is ignored, and the
    // present head stays.
    if (!IsValid(InCharacter))
    {
        HeadOfFamily.Reset();
        return;
    }
    if (!IsCharacterAMember(InCharacter) || InCharacter->Dead)
    {
        return;
    }
    HeadOfFamily = InCharacter;
    RefreshRegent();
    if (GameInstance.IsValid())
    {
        ++GameInstance->EventCounters.NewHeads;
    }
    const ATessaron_GameState* State = GameState.Get();
    // The event is raised only once at least one day has passed since the start, so heads chosen
    // while the starting household is generated go unannounced.
    if (State && State->GetTotalDays() - State->StartTotalDays >= 1 && GameInstance.IsValid())
    {
        GameInstance->AddSystemEvent(NewHeadOfFamilyEvent, InCharacter, Fiefdom.Get());
    }
}

void UFamilyBase::GenerateHeadOfFamilyRandomRelations()
{
    UTessaron_GameInstance* Instance = GameInstance.Get();
    UCharacterBase* Head = HeadOfFamily.Get();
    if (!Instance || !Head)
    {
        return;
    }
    // Starting with this family and adding each one drawn gives every entry a different foreign
    // family. When no further family is found, the remaining entries are dropped.
    TArray<UFamilyBase*> Used{this};
    for (const FRelationValue& Entry : HeadOfFamilyStartingRelations)
    {
        UFamilyBase* Other = Instance->GetRandomFamily(Used);
        if (!Other)
        {
            return;
        }
        Used.Add(Other);
        TArray<UCharacterBase*> Adults;
        for (const TWeakObjectPtr<UCharacterBase>& Member : Other->Members)
        {
            if (UCharacterBase* Character = Member.Get(); Character && Character->IsAdultOrOlder())
            {
                Adults.Add(Character);
            }
        }
        // A family without adults still uses up its entry; no replacement is drawn.
        if (!Adults.IsEmpty())
        {
            Instance->CreateRelation(Entry.Data, {Adults[FMath::RandHelper(Adults.Num())], Head}, Entry.Timer, Entry.Value, nullptr);
        }
    }
}
