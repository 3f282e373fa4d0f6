/*
 * Checks how a family picks out its members: who is free for a delegation, who counts as an adult,
 * which units match given data and who is bound for a place. SetUp lets the family be generated,
 * then throws the generated members away, so the expected counts come only from the people a test
 * adds. Member and Lead put those people into the states the queries look at: age, current node,
 * caravan and delegation. The last test also follows delegations being cancelled, which the test
 * delegation records in its Calls list.
 */
#include "Characters/CharacterDataAssets.h"
#include "Characters/DelegationData.h"
#include "Characters/UnitData.h"
#include "FamilyGenerationFixture.h"
#include "Locations/LocationBase.h"
#include "Map/CaravanBase.h"

namespace
{
// A family of hand-made members at a fiefdom of its own.
class FFamilyQueryTest : public FFamilyGenerationTest
{
protected:
    UFamilyBase* Family = nullptr;
    AFiefdom* Home = nullptr;

    void SetUp() override
    {
        FFamilyGenerationTest::SetUp();
        // The family data is adjusted before Create uses it. With both child counts at 0 and no
        // next generation at the start, there is less to clear away below.
        Harlow()->DontGoToNextGenerationAtStart = true;
        Harlow()->ChildrenCountMin = Harlow()->ChildrenCountMax = 0;
        Family = Create("Harlow");
        for (UCharacterBase* Member : Living(Family))
        {
            GameInstance->DeleteCharacter(Member);
        }
        // Deleting the characters is not relied on to empty the list. A leftover entry would shift
        // the counts and the member order the tests compare.
        Family->Members.Reset();
        Home = World->SpawnActor<AFiefdom>();
        // The cached fiefdom is what makes Home the family's home. Member places people on the
        // same node, so the two have to agree.
        Family->SetCachedFiefdom(Home);
    }
    UFamilyData* Harlow() const { return Data("Harlow"); }
    // Being away means having no node at all here, not standing at some other place.
    UFamilyTestCharacter* Member(int32 Age, bool bAtHome = true)
    {
        UFamilyTestCharacter* Character = MakeMember(Family, Age);
        Character->CurrentNode = bAtHome ? Home : nullptr;
        return Character;
    }
    // Links the delegation to its leader only. The family's own Delegations list stays as it is,
    // so such a delegation can be found only through the member.
    UFamilyTestDelegation* Lead(UCharacterBase* Leader, UFamilyBase* Target, UDelegationData* Kind = nullptr)
    {
        auto* Delegation = NewObject<UFamilyTestDelegation>(GameInstance);
        Delegation->OtherFamilyBase = Target;
        Delegation->DelegationData = Kind;
        Leader->Delegation = Delegation;
        return Delegation;
    }
};
} // namespace

TEST_F(FFamilyQueryTest, FreeAdultsLeaveOutChildrenEnvoysSoldiersAndWithHomeThoseAway)
{
    Member(30);
    Lead(Member(40), nullptr);
    UCharacterBase* Soldier = Member(25);
    auto* Army = NewObject<UCaravanBase>(GameInstance);
    Army->CaravanType = ECaravanType::Army;
    Soldier->Caravan = Army;
    Member(50, false);
    Member(8);
    auto* Kind = NewObject<UDelegationData>(GameInstance);

    // Only the 30 year old is left: 40 leads a delegation, 25 is with an army, 8 is a child and 50
    // is away. Without the home condition the 50 year old counts too, which gives 2.
    EXPECT_EQ(Family->GetNumberOfAvailableAdults(true), 1);
    EXPECT_EQ(Family->GetNumberOfAvailableAdults(false), 2);
    const struct
    {
        UDelegationData* Kind;
        int32 Required;
        // With no kind the limit is 2, the count that ignores home. With a freshly made kind it is
        // 1, the count at home. Needing 0 is met as well.
        bool bEnough;
    } Cases[] = {{nullptr, 2, true}, {nullptr, 3, false}, {Kind, 1, true}, {Kind, 2, false}, {Kind, 0, true}};
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Family->HasEnoughAdultsForDelegation(Case.Kind, Case.Required), Case.bEnough) << (Case.Kind ? "kind " : "") << Case.Required;
    }
}

TEST_F(FFamilyQueryTest, AdultsAndUnitsByData)
{
    UCharacterBase* Single = Member(30);
    UCharacterBase* Wife = Member(31);
    UCharacterBase* Husband = Member(33);
    UCharacterBase* Child = Member(6);
    ASSERT_TRUE(GameInstance->CreateRelation(Asset<URelationData>("DA_Relation_Married"), {Wife, Husband}, 0, 50, nullptr));

    TArray<UCharacterBase*> Adults;
    EXPECT_TRUE(Family->GetAdults(Adults, false));
    // The lists are compared whole, so they also fix the member order and show that a second call
    // replaces the earlier result. With true the married pair drops out and only Single remains.
    EXPECT_EQ(Adults, (TArray<UCharacterBase*>{Single, Wife, Husband}));
    EXPECT_TRUE(Family->GetAdults(Adults, true));
    EXPECT_EQ(Adults, TArray<UCharacterBase*>{Single});

    TArray<UUnitBase*> Units;
    // Null data matches all four members, the child included. Character data matches them as well
    // although none was made from this object, so the kind of data decides and not the instance.
    EXPECT_TRUE(Family->GetUnitsOfType(nullptr, Units));
    EXPECT_EQ(Units.Num(), 4);
    EXPECT_TRUE(Family->GetUnitsOfType(NewObject<UCharacterData>(GameInstance), Units));
    EXPECT_TRUE(Units.Contains(Child));
    EXPECT_FALSE(Family->GetUnitsOfType(NewObject<UUnitData>(GameInstance), Units)) << "any other unit data gives nothing";
    EXPECT_TRUE(Units.IsEmpty());
}

TEST_F(FFamilyQueryTest, MembersBoundForAPlaceAndDelegationsCancelledTowardsAFamily)
{
    UFamilyBase* Vey = Create("Vey");
    auto* Market = World->SpawnActor<AFiefdom>();
    auto* Kind = NewObject<UDelegationData>(GameInstance);
    UCharacterBase* Trader = Member(30);
    Trader->CurrentNode = Market;
    UCharacterBase* Envoy = Member(35);
    UFamilyTestDelegation* Led = Lead(Envoy, Vey, Kind);
    // The envoy still stands at Home; only the delegation has Market as its node. The trader is
    // the reverse case, at Market with no delegation.
    Led->CurrentNode = Market;
    UFamilyTestDelegation* Elsewhere = Lead(Member(40), Family, Kind);
    auto* Sent = NewObject<UFamilyTestDelegation>(GameInstance);
    Sent->OtherFamilyBase = Vey;
    // Sent has no leader and hangs only in the family's list, while Led hangs only on its leader.
    // Cancelling has to go through both places to reach them.
    Family->Delegations = {Sent};

    TArray<UCharacterBase*> Found;
    // Without a kind a member's own node decides. With a kind it is the node of the delegation
    // led, and the kind must be the same object, as the fresh one below finds nobody.
    EXPECT_TRUE(Family->GetMembersTravellingTo(Market, Found, nullptr));
    EXPECT_EQ(Found, TArray<UCharacterBase*>{Trader});
    EXPECT_TRUE(Family->GetMembersTravellingTo(Market, Found, Kind));
    EXPECT_EQ(Found, TArray<UCharacterBase*>{Envoy});
    EXPECT_TRUE(Family->HasMembersTravellingTo(Market, Kind));
    EXPECT_FALSE(Family->HasMembersTravellingTo(Market, NewObject<UDelegationData>(GameInstance)));

    // Elsewhere is aimed at Family itself, so it would receive a call here if a family could be
    // its own target.
    Family->CancelAllDelegationsToFamily(Family);
    EXPECT_TRUE(Led->Calls.IsEmpty() && Elsewhere->Calls.IsEmpty() && Sent->Calls.IsEmpty()) << "not towards itself";
    Family->CancelAllDelegationsToFamily(Vey);
    EXPECT_EQ(Led->Calls, TArray<FString>{"Failed"});
    EXPECT_EQ(Sent->Calls, TArray<FString>{"Failed"});
    EXPECT_TRUE(Elsewhere->Calls.IsEmpty());
}
