/*
 * Checks the lookups that read kinship out of characters' relations: parents, siblings, children,
 * spouses, in-laws and blood ties. The fixture builds one family tree before each test by linking
 * characters through shared relation data, and the tests query that tree or add a few people of
 * their own. Where a character has several relations of one type, the one added first can decide
 * the answer, so the order of the linking calls matters.
 */
#include "CharacterTestFixture.h"

namespace
{
// Three generations: the grandparents' son and daughter, the son's two children with his
// wife and a half-son with another woman, the daughter's child with her husband.
class FKinshipTest : public FCharacterTest
{
protected:
    URelationData* FatherData = nullptr;
    URelationData* MotherData = nullptr;
    URelationData* ChildData = nullptr;
    URelationData* MarriedData = nullptr;
    UFamilyBase* Harlow = nullptr;
    UFamilyBase* Vey = nullptr;
    UCharacterBase *Grandpa = nullptr, *Grandma = nullptr, *Father = nullptr, *Mother = nullptr, *Aunt = nullptr, *Uncle = nullptr;
    UCharacterBase *Son = nullptr, *Daughter = nullptr, *HalfSon = nullptr, *Lover = nullptr, *Cousin = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        FatherData = MakeRelationData("Father", ERelationType::MyFather, false, true);
        MotherData = MakeRelationData("Mother", ERelationType::MyMother, false, true);
        ChildData = MakeRelationData("Child", ERelationType::MyChild, false, true);
        MarriedData = MakeRelationData("Married", ERelationType::Married, true);
        Harlow = MakeFamily("Harlow");
        Vey = MakeFamily("Vey");
        Grandpa = MakeCharacter("Osric", Harlow, 0);
        Grandma = MakeCharacter("Edda", Harlow, 0, ETextGender::Feminine);
        Father = MakeCharacter("Aldo", Harlow, DaysInYears(20));
        Aunt = MakeCharacter("Berta", Harlow, DaysInYears(22), ETextGender::Feminine);
        Mother = MakeCharacter("Cora", Vey, DaysInYears(21), ETextGender::Feminine);
        Uncle = MakeCharacter("Dirk", Vey, DaysInYears(19));
        Lover = MakeCharacter("Fenna", Vey, DaysInYears(24), ETextGender::Feminine);
        // The day given here sets the order of age: Son at 40 years, HalfSon at 41, Daughter at
        // 42. The half-brother thus falls between the two full siblings, which lets the tests tell
        // an order by age from an order by parent.
        Son = MakeCharacter("Gerd", Harlow, DaysInYears(40));
        Daughter = MakeCharacter("Hild", Harlow, DaysInYears(42), ETextGender::Feminine);
        HalfSon = MakeCharacter("Ivo", Harlow, DaysInYears(41));
        // The cousin is placed in Harlow, the family of Aunt, although Uncle is a Vey. The blood
        // relation test depends on this shared family.
        Cousin = MakeCharacter("Jan", Harlow, DaysInYears(43));
        Marry(Grandpa, Grandma);
        // This must stay Father's first marriage, because GetSpouse and the in-law lookups expect
        // Mother to be his wife.
        Marry(Father, Mother);
        Marry(Aunt, Uncle);
        Parents(Father, Grandpa, Grandma);
        Parents(Aunt, Grandpa, Grandma);
        Parents(Son, Father, Mother);
        Parents(Daughter, Father, Mother);
        Parents(HalfSon, Father, Lover);
        Parents(Cousin, Uncle, Aunt);
        SetToday(DaysInYears(60));
    }
    // One relation serves both spouses, so a single call is enough; parenthood needs a separate
    // one for each direction.
    void Marry(UCharacterBase* A, UCharacterBase* B) { Relate(MarriedData, A, B); }
    // Links each parent in both directions. GetFather and GetMother start from the child's
    // relations, while GetChildren and the oldest and youngest lookups start from the parent's, so
    // leaving out one side would make the two views disagree.
    void Parents(UCharacterBase* Child, UCharacterBase* Dad, UCharacterBase* Mum)
    {
        Relate(FatherData, Child, Dad);
        Relate(MotherData, Child, Mum);
        Relate(ChildData, Dad, Child);
        Relate(ChildData, Mum, Child);
    }
};
} // namespace

TEST_F(FKinshipTest, SiblingsAreTheMothersChildrenThenTheFathersEachOnce)
{
    TArray<UCharacterBase*> Siblings;
    ASSERT_TRUE(Son->GetSiblings(Siblings, true));
    // Daughter comes first although HalfSon is older, because the mother's children are listed
    // before the father's. Daughter is a child of both parents and still appears once.
    EXPECT_EQ(Siblings, (TArray<UCharacterBase*>{Daughter, HalfSon}));
    ASSERT_TRUE(HalfSon->GetSiblings(Siblings, true));
    // Lover has no other child, so both entries come from the father's side.
    EXPECT_EQ(Siblings, (TArray<UCharacterBase*>{Son, Daughter}));
    EXPECT_EQ(Son->GetFather(), Father);
    EXPECT_EQ(Son->GetMother(), Mother);
    EXPECT_EQ(Father->GetSpouse(), Mother);
    EXPECT_EQ(Mother->GetSpouse(), Father) << "a shared marriage stands in both lists";
    UCharacterBase* InLaw = nullptr;
    // The path goes through the spouse: Mother to Father, then to his father Grandpa.
    EXPECT_TRUE(Mother->GetFatherInLaw(InLaw));
    EXPECT_EQ(InLaw, Grandpa);
    EXPECT_TRUE(Son->IsSibling(HalfSon));
    // Sharing grandparents is not enough; Son and Cousin have no parent in common.
    EXPECT_FALSE(Son->IsSibling(Cousin));
}

TEST_F(FKinshipTest, OnlyTheFirstRelationOfATypeCounts)
{
    // A second marriage comes after the first and is never asked.
    Relate(MarriedData, Father, Lover);
    EXPECT_TRUE(Father->IsMarriedTo(Mother));
    EXPECT_FALSE(Father->IsMarriedTo(Lover));

    // A family relation of a kin type hides the character relation after it.
    UCharacterBase* Foundling = MakeCharacter("Kai", Harlow, DaysInYears(45));
    URelationBase* Hidden = URelationBase::CreateFamilyRelation(GameInstance, FatherData, {Harlow, Vey}, 0, 0, 1);
    ASSERT_NE(Hidden, nullptr);
    // Has to be added before the relation to Father below, since the test is about an earlier
    // entry hiding a later one.
    Foundling->AddRelation(Hidden);
    Relate(FatherData, Foundling, Father);
    // The lookup stops at the first relation of the father type, finds families instead of a
    // character there, and does not go on to the second.
    EXPECT_EQ(Foundling->GetFather(), nullptr);
    EXPECT_FALSE(Foundling->HasFather());
}

TEST_F(FKinshipTest, ChildrenCountTheDeadWhileTheOldestLivingChildSkipsThem)
{
    UCharacterBase* Widow = MakeCharacter("Lena", Vey, DaysInYears(10), ETextGender::Feminine);
    UCharacterBase* Lost = MakeCharacter("Mads", Vey, DaysInYears(30));
    // Only the parent's side is linked, which is all that the child lookups on Widow need.
    Relate(ChildData, Widow, Lost);
    Lost->Death();
    EXPECT_TRUE(Widow->HasChildren());
    // The only child is dead, so there is no oldest living one, even though HasChildren is still
    // true.
    EXPECT_EQ(Widow->GetOldestChild(), nullptr);
    TArray<UCharacterBase*> Children;
    // The flag limits the result to living children: false still finds Lost, true finds nobody and
    // the call returns false.
    EXPECT_TRUE(Widow->GetChildren(Children, false));
    EXPECT_FALSE(Widow->GetChildren(Children, true));
    EXPECT_EQ(Father->GetOldestChild(), Son);
    EXPECT_EQ(Father->GetYoungestChild(), Daughter);
}

TEST_F(FKinshipTest, FamilyRelationToAnotherCharacterNamesWhatOneIsToTheOther)
{
    // A third full sibling whose gender is neither masculine nor feminine, to pin down which
    // sibling word such a character gets.
    UCharacterBase* Neuter = MakeCharacter("Nim", Harlow, DaysInYears(44), ETextGender::Neuter);
    Parents(Neuter, Father, Mother);
    // Expected says what Self is to Other, not the reverse: Son to Father gives Child, and Father
    // to Son gives Father. Neuter is expected to be a Sister, so the sibling words have no neutral
    // form. Lover to Mother gives None, because having a child with someone's husband creates no
    // relation to the wife.
    const struct
    {
        UCharacterBase* Self;
        UCharacterBase* Other;
        EFamilyRelationToCharacter Expected;
    } Cases[] = {
        {Son, Son, EFamilyRelationToCharacter::None},
        {Son, Father, EFamilyRelationToCharacter::Child},
        {Son, Grandpa, EFamilyRelationToCharacter::Grandchild},
        {Daughter, Son, EFamilyRelationToCharacter::Sister},
        {HalfSon, Son, EFamilyRelationToCharacter::Brother},
        {Neuter, Son, EFamilyRelationToCharacter::Sister},
        {Son, Aunt, EFamilyRelationToCharacter::Nephew},
        {Mother, Aunt, EFamilyRelationToCharacter::SiblingsWife},
        {Uncle, Father, EFamilyRelationToCharacter::SiblingsHusband},
        {Aunt, Mother, EFamilyRelationToCharacter::SpousesSister},
        {Grandma, Mother, EFamilyRelationToCharacter::MotherInLaw},
        {Grandpa, Mother, EFamilyRelationToCharacter::FatherInLaw},
        {Father, Son, EFamilyRelationToCharacter::Father},
        {Mother, Son, EFamilyRelationToCharacter::Mother},
        {Aunt, Son, EFamilyRelationToCharacter::Aunt},
        {Cousin, Son, EFamilyRelationToCharacter::Cousin},
        {Lover, Mother, EFamilyRelationToCharacter::None},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Case.Self->GetFamilyRelationToOtherCharacter(Case.Other), Case.Expected)
            << *Case.Self->CurrentName.ToString() << " to " << *Case.Other->CurrentName.ToString();
    }
}

TEST_F(FKinshipTest, BloodRelationFollowsTheFirstFamilyParentsAndSiblings)
{
    EXPECT_TRUE(Son->IsBloodRelated(Cousin)) << "the same first family";
    EXPECT_TRUE(Son->IsBloodRelated(Mother)) << "a parent";
    EXPECT_TRUE(Mother->IsBloodRelated(Son)) << "a child";
    // Mother is a Vey and Aunt a Harlow; being married to Aunt's brother makes no blood tie.
    EXPECT_FALSE(Mother->IsBloodRelated(Aunt));
    // Their families differ, so this holds only because Lover is his mother.
    EXPECT_TRUE(HalfSon->IsBloodRelated(Lover));
}
