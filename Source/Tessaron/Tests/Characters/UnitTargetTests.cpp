/*
 * Checks what companions and characters tell the event system when it treats them as targets:
 * whether they are valid, their titles, tags, object groups and child events. A companion gives
 * the plain unit's answers, while a character adds kin, age, delegation, places and rank to the
 * unit's titles. Most tests ask for the titles, change one link on the character or its family,
 * and ask again. They pass the same map each time, so a title that no longer applies has to be
 * overwritten with an empty text instead of being skipped.
 */
#include "CharacterTestFixture.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"

#include "Characters/CompanionBase.h"
#include "Characters/DelegationBase.h"
#include "Characters/DelegationData.h"
#include "EENM_ChildEvent.h"
#include "Families/RankBase.h"
#include "Widgets/CharacterDecorator.h"
#include "Widgets/FamilyCrestDecorator.h"
#include "Widgets/FamilyDecorator.h"

namespace
{
// The data gets a name but no icon, and the check for an empty image path relies on that.
UCompanionBase* MakeCompanion(UTessaron_GameInstance* GameInstance, UFamilyBase* Family)
{
    auto* Data = NewObject<UCompanionData>(GameInstance);
    Data->Name.Text = FText::FromString("Hound");
    return GameInstance->CreateCompanion(Data, Family);
}
} // namespace

TEST_F(FCharacterTest, ACompanionAnswersAsAPlainUnit)
{
    UCompanionBase* Stray = MakeCompanion(GameInstance, MakeFamily("Gone"));
    ASSERT_NE(Stray, nullptr);
    // Cuts the companion off from the family it was created with. The family titles then have
    // nothing to draw on, yet their keys still have to be in the map.
    Stray->Families.Reset();
    EXPECT_TRUE(Stray->Implements<UEENM_TargetInterface>());
    EXPECT_EQ(Stray->GetTargetGender(), ETextGender::Neuter);
    // Unreal calls interface events through these static Execute_ functions, which take the object
    // as their first argument.
    EXPECT_FALSE(Stray->Execute_IsValidPrimaryTarget(Stray));
    EXPECT_FALSE(Stray->Execute_AddChildEvent(Stray, NewObject<UEENM_ChildEvent>(GameInstance)));
    EXPECT_EQ(Stray->Execute_GetTargetTitle(Stray).ToString(), Stray->CurrentName.ToString());
    Stray->AddTargetTag("Seen");
    // A plain unit drops the tag without complaint; only characters keep tags.
    EXPECT_FALSE(Stray->HasTargetTag("Seen"));
    // Starts with one group, so that both clearing the array and adding to it would change the
    // count.
    TArray<FEENM_TargetObjects> Groups = {FEENM_TargetObjects()};
    Stray->Execute_GetEventObjectGroups(Stray, Groups);
    EXPECT_EQ(Groups.Num(), 1) << "left as it was";

    TMap<FName, FText> Titles;
    Stray->Execute_GetCustomTitles(Stray, Titles);
    for (const char* Key : {"Family", "Icon", "FamilyIcon", "FamilyHead"})
    {
        ASSERT_TRUE(Titles.Contains(FName(Key))) << Key;
        EXPECT_TRUE(Titles[FName(Key)].IsEmpty()) << Key;
    }

    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Head = MakeCharacter("Osric", Family, 0);
    Family->HeadOfFamily = Head;
    UCompanionBase* Hound = MakeCompanion(GameInstance, Family);
    // Goes into the map filled for the stray, so the empty texts have to give way to real ones.
    Hound->Execute_GetCustomTitles(Hound, Titles);
    EXPECT_EQ(Titles[FName("Family")].ToString(), UFamilyDecorator::CreateFamilyDecoratorText(Family).ToString());
    EXPECT_EQ(Titles[FName("FamilyIcon")].ToString(), UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(Family, false).ToString());
    EXPECT_EQ(Titles[FName("FamilyHead")].ToString(), Head->GetTitle().ToString());
    EXPECT_EQ(Titles[FName("Icon")].ToString(), "<img src=\"\"/>") << "a unit without an icon: an empty path";
}

TEST_F(FCharacterTest, ACharacterAnswersWithItsKinAgeTagsAndDelegation)
{
    // The last number given to MakeCharacter is the day of birth. With today at 30 years, Wulf,
    // born at 10, is 20 years old, and Aelf, born at 28, is only 2.
    SetToday(DaysInYears(30));
    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Father = MakeCharacter("Osric", Family, 0);
    UCharacterBase* Mother = MakeCharacter("Edith", Family, 0, ETextGender::Feminine);
    UCharacterBase* Son = MakeCharacter("Wulf", Family, DaysInYears(10), ETextGender::Masculine);
    UCharacterBase* Baby = MakeCharacter("Aelf", Family, DaysInYears(28));
    // The relation runs from the first character to the second: Osric is what Wulf calls his
    // father.
    Relate(MakeRelationData("Father", ERelationType::MyFather), Son, Father);
    Relate(MakeRelationData("Mother", ERelationType::MyMother), Son, Mother);
    Relate(MakeRelationData("Married", ERelationType::Married, true), Father, Mother);

    EXPECT_EQ(Mother->GetTargetGender(), ETextGender::Feminine);
    EXPECT_TRUE(Son->Execute_IsValidPrimaryTarget(Son));
    EXPECT_FALSE(Baby->Execute_IsValidPrimaryTarget(Baby)) << "younger than the gameplay child age";
    EXPECT_EQ(Son->Execute_GetTargetTitle(Son).ToString(), UCharacterDecorator::CreateCharacterDecoratorText(Son, ECharacterNameType::Default).ToString());

    TMap<FName, FText> Titles;
    Son->Execute_GetCustomTitles(Son, Titles);
    EXPECT_EQ(Titles[FName("Age")].ToString(), "20");
    EXPECT_EQ(Titles[FName("Father")].ToString(), Father->GetTitle().ToString());
    EXPECT_EQ(Titles[FName("Mother")].ToString(), Mother->GetTitle().ToString());
    // Wulf is unmarried, but the key is still there with an empty text.
    EXPECT_TRUE(Titles[FName("Spouse")].IsEmpty());
    EXPECT_EQ(Titles[FName("FirstName")].ToString(),
              UCharacterDecorator::CreateCharacterDecoratorText(Son, ECharacterNameType::FirstNameOnly).ToString());
    EXPECT_TRUE(Titles[FName("Delegation")].IsEmpty()) << "no delegation";
    EXPECT_TRUE(Titles.Contains(FName("Family"))) << "the unit's titles come first";
    Father->Execute_GetCustomTitles(Father, Titles);
    EXPECT_EQ(Titles[FName("Spouse")].ToString(), Mother->GetTitle().ToString());

    // A non-player character on a delegation whose kind has no separate name gets its name.
    auto* Kind = NewObject<UDelegationData>(GameInstance, "Visit");
    Kind->Name.Text = FText::FromString("Visit");
    auto* Delegation = NewObject<UDelegationBase>(GameInstance);
    Delegation->DelegationData = Kind;
    Son->Delegation = Delegation;
    Son->Execute_GetCustomTitles(Son, Titles);
    // The separate name for non-players is still empty, so the ordinary name stands in for it.
    EXPECT_EQ(Titles[FName("Delegation")].ToString(), "Visit");
    Kind->NameIfNotPlayer.Text = FText::FromString("Envoys");
    Son->Execute_GetCustomTitles(Son, Titles);
    EXPECT_EQ(Titles[FName("Delegation")].ToString(), "Envoys");
    // The same character now belongs to the player's family, so the ordinary name returns although
    // the separate one is still set.
    Family->bIsPlayer = true;
    Son->Execute_GetCustomTitles(Son, Titles);
    EXPECT_EQ(Titles[FName("Delegation")].ToString(), "Visit");

    Son->AddTargetTag("Knighted");
    Son->AddTargetTag("Knighted");
    // Adding the same tag twice stores it once.
    EXPECT_EQ(Son->Tags, TArray<FName>{"Knighted"});
    EXPECT_TRUE(Son->HasTargetTag("Knighted"));
    EXPECT_FALSE(Son->HasTargetTag("Exiled"));

    auto* Child = NewObject<UEENM_ChildEvent>(GameInstance);
    EXPECT_TRUE(Son->Execute_AddChildEvent(Son, Child));
    // The character hands the event on to its family, which is why the orphan below has to refuse
    // the same event.
    EXPECT_EQ(Family->ChildEvents.Last(), Child);
    EXPECT_FALSE(Son->Execute_AddChildEvent(Son, nullptr));
    UCharacterBase* Orphan = MakeCharacter("Nobody", Family, 0);
    Orphan->Families.Reset();
    EXPECT_FALSE(Orphan->Execute_AddChildEvent(Orphan, Child)) << "no family keeps it";
}

TEST_F(FCharacterTest, ACharactersGroupsAreItsTraitsAndTheEmperorsPeopleGoByTheSurname)
{
    UFamilyBase* Crown = MakeFamily("Imperial", EFamilyType::Emperor);
    UCharacterBase* Emperor = MakeCharacter("Aurel", Crown, 0);
    // In a family of the emperor type the title is the family's name alone, not the character's
    // decorated name.
    EXPECT_EQ(Emperor->Execute_GetTargetTitle(Emperor).ToString(), "Imperial");
    UCharacterTraitData* Brave = MakeTrait("Brave");
    ASSERT_TRUE(Emperor->GiveTrait(Brave, false));
    // Two groups go in and one comes out: a character replaces what the array held, where a plain
    // unit leaves it alone.
    TArray<FEENM_TargetObjects> Groups = {FEENM_TargetObjects(), FEENM_TargetObjects()};
    Emperor->Execute_GetEventObjectGroups(Emperor, Groups);
    ASSERT_EQ(Groups.Num(), 1);
    EXPECT_EQ(Groups[0].GroupName, FName("Traits"));
    TArray<UObject*> Traits;
    for (UTraitBase* Trait : Emperor->GetTraits())
    {
        // Copied into an array of plain objects because the group stores them that way and the
        // arrays are compared whole, order included.
        Traits.Add(Trait);
    }
    EXPECT_EQ(Groups[0].Objects, Traits);
    EXPECT_EQ(Groups[0].Objects.Num(), 1);
}

TEST_F(FCharacterTest, ACharacterNamesWhereItStandsItsHomeAndItsWork)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Anna = MakeCharacter("Anna", Family, 0);
    TMap<FName, FText> Titles;
    // Asked once before anything is assigned, to show that all three keys exist and are empty.
    Anna->Execute_GetCustomTitles(Anna, Titles);
    for (const char* Key : {"CurrentLocation", "Home", "Profession"})
    {
        EXPECT_TRUE(Titles[FName(Key)].IsEmpty()) << Key;
    }
    auto* Seat = World->SpawnActor<AFiefdom>();
    Seat->SetTitle(FText::FromString("Aldmoor"));
    auto* Inn = World->SpawnActor<AFiefdom>();
    Inn->SetTitle(FText::FromString("Crossing"));
    // Home comes from the family's fiefdom and the current location from the character's own node.
    // Two different places are used so that mixing them up would show.
    Family->Fiefdom = Seat;
    Anna->CurrentNode = Inn;
    auto* Smithy = NewObject<UProfessionData>(GameInstance);
    Smithy->Title.Text = FText::FromString("Smithy");
    // The profession title is read from the data assigned here, not from a place in the world.
    Anna->AssignedBuilding = Smithy;
    Anna->Execute_GetCustomTitles(Anna, Titles);
    EXPECT_EQ(Titles[FName("CurrentLocation")].ToString(), "Crossing");
    EXPECT_EQ(Titles[FName("Home")].ToString(), "Aldmoor");
    EXPECT_EQ(Titles[FName("Profession")].ToString(), "Smithy");
}

TEST_F(FCharacterTest, ACharacterNamesTheRankItsFamilyContests)
{
    UFamilyBase* Family = MakeFamily("Harlow");
    UCharacterBase* Anna = MakeCharacter("Anna", Family, 0);
    TMap<FName, FText> Titles;
    Anna->Execute_GetCustomTitles(Anna, Titles);
    EXPECT_TRUE(Titles[FName("FamilyContestingRank")].IsEmpty()) << "no rank contested";
    auto* Data = NewObject<URankData>(GameInstance);
    Data->Title.Text = FText::FromString("Warden of the March");
    auto* Rank = NewObject<UFamilyRank>(GameInstance);
    // Ties the rank to its data, which holds the title checked below.
    Rank->Initialize(GameInstance, Data);
    Family->ContestingRank = Rank;
    Anna->Execute_GetCustomTitles(Anna, Titles);
    EXPECT_EQ(Titles[FName("FamilyContestingRank")].ToString(), "Warden of the March");
    // The family still points to the rank, so testing the pointer for null would not be enough;
    // the rank's validity has to be checked for the title to go empty.
    Rank->MarkPendingKill();
    Anna->Execute_GetCustomTitles(Anna, Titles);
    EXPECT_TRUE(Titles[FName("FamilyContestingRank")].IsEmpty()) << "a rank on its way out";
}
