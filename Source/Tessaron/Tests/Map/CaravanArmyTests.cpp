#include "CaravanWorldFixture.h"
#include "Characters/CharacterBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"

// An army of one commander and a unit of 100 starting health, with its family's seat at A.
class CaravanArmy : public FCaravanWorldTest
{
protected:
    AFiefdom* Seat = nullptr;
    ATestNode* Field = nullptr;
    UFamilyBase* House = nullptr;
    UMilitaryUnitData* Spears = nullptr;
    UResourceData* Gold = nullptr;

    void SetUp() override
    {
        FCaravanWorldTest::SetUp();
        Seat = PlaceLocation<AFiefdom>("Seat", 0.f);
        Field = Place("Field", 1000.f);
        LinkStraight(Seat, Field);
        Refresh();
        House = MakeFamily("House");
        House->Fiefdom = Seat;
        Seat->OwnerFamilyBase = House;
        Spears = NewObject<UMilitaryUnitData>(GameInstance, "Spears");
        Spears->PlaygroundHealth = 100;
        Gold = NewObject<UResourceData>(GameInstance, "Gold");
        FResourceValue& Cost = Spears->RaiseCost.AddDefaulted_GetRef();
        Cost.Resource = Gold;
        Cost.Value = 1000;
    }

    UMilitaryUnitBase* MakeUnit(UTestCaravan* Army, float Health)
    {
        auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
        Unit->MilitaryUnitData = Spears;
        Unit->AddToFamily(Army->Family.Get());
        Unit->Health = Health;
        Unit->AddToCaravan(Army, true);
        return Unit;
    }

    UTestCaravan* MakeArmy(ANodeBase* Node, UFamilyBase* Family, const char* Name)
    {
        UTestCaravan* Army = MakeCaravan(Node, Family, ECaravanType::Army, Name);
        auto* Commander = NewObject<UCharacterBase>(GameInstance, FName(std::string(Name) + "_Commander"));
        Commander->GameState = State;
        Commander->Families.Add(Family);
        Army->AddCharacter(Commander);
        MakeUnit(Army, 100.f);
        return Army;
    }
};

// Defeated with three days of escape on day 100: escaping on days 100 to 102, fighting again
// from day 101, active again in the daily step of day 103.
TEST_F(CaravanArmy, ADefeatedArmyEscapesAndRecovers)
{
    UTestCaravan* Army = MakeArmy(Field, House, "Host");
    Army->DefeatEscapeDays = 3;
    State->TotalDays = FTessaronDate(100);
    Army->SetArmyStatus(EArmyStatus::Defeated);
    Army->ArmyLostBattle();
    EXPECT_EQ(Army->CanFightAgainDay, 101);
    EXPECT_EQ(Army->EscapingUntilDay, 103);
    EXPECT_EQ(PathNames(Army), (TArray<FString>{"Seat"})) << "it runs home";
    for (const int32 Day : {100, 101, 102})
    {
        State->TotalDays = FTessaronDate(Day);
        EXPECT_TRUE(Army->GetIsArmyEscaping()) << Day;
        Army->CheckArmyRecovered();
        EXPECT_EQ(Army->ArmyStatus, EArmyStatus::Defeated) << Day;
    }
    State->TotalDays = FTessaronDate(103);
    EXPECT_FALSE(Army->GetIsArmyEscaping());
    House->RunArmyDay();
    EXPECT_EQ(Army->ArmyStatus, EArmyStatus::Active);
    EXPECT_FALSE(Army->Path.IsEmpty()) << "recovered on the way, it keeps its trip";
}

TEST_F(CaravanArmy, AWinStandsTheArmyAndItsFirstCommanderStill)
{
    UTestCaravan* Army = MakeArmy(Field, House, "Host");
    Army->WinStandStillDays = 4;
    State->TotalDays = FTessaronDate(10);
    Army->ArmyWonBattle();
    EXPECT_EQ(Army->CanMoveAgainDay, 14);
    EXPECT_EQ(Army->CanFightAgainDay, 11);
    EXPECT_TRUE(Army->GetIsArmyStandingStill());
    EXPECT_TRUE(Army->HasPausedCharacters());
}

TEST_F(CaravanArmy, HealingAndTheDaysItStillNeeds)
{
    UTestCaravan* Army = MakeArmy(Field, House, "Host");
    UMilitaryUnitBase* Hurt = MakeUnit(Army, 40.f);
    EXPECT_EQ(Army->GetDaysUntilFullHealth(Hurt), 20) << "60 missing at 3 a day";
    Hurt->Health = 99.5f;
    EXPECT_EQ(Army->GetDaysUntilFullHealth(Hurt), 0) << "the whole points missing count";
    EXPECT_EQ(Army->GetDaysUntilFullHealth(nullptr), 0);
    Army->HealingSpeed = 0;
    Hurt->Health = 10.f;
    EXPECT_EQ(Army->GetDaysUntilFullHealth(Hurt), 0) << "nothing heals";
    Army->HealingSpeed = 3;
    Army->HealArmy();
    EXPECT_FLOAT_EQ(Hurt->Health, 13.f);
}

TEST_F(CaravanArmy, DisbandingPaysBackItsShareByHealth)
{
    UTestCaravan* Army = MakeArmy(Field, House, "Host");
    Army->Units[0]->Health = 50.f;
    TArray<FResourceValue> Refund;
    ASSERT_TRUE(Army->GetDisbandArmyResourcesReceivedBack(Refund));
    ASSERT_EQ(Refund.Num(), 1);
    EXPECT_EQ(Refund[0].Resource, Gold);
    EXPECT_EQ(Refund[0].Value, 250);
    Army->DisbandArmyReceiveResourcesBack = 0.f;
    EXPECT_FALSE(Army->GetDisbandArmyResourcesReceivedBack(Refund));
}

// A lost last unit with a living commander ends the army; only the player hears of it.
TEST_F(CaravanArmy, AnArmyWithoutUnitsOrCommandersEnds)
{
    UTestCaravan* Ai = MakeArmy(Field, House, "Ai");
    Ai->Units[0]->Death();
    ASSERT_FALSE(Ai->HasArmy());
    const int32 Queued = GameInstance->SystemEvents.Num();
    EXPECT_TRUE(Ai->CheckDestroyCaravan());
    EXPECT_FALSE(GameInstance->Caravans.Contains(Ai));
    EXPECT_EQ(GameInstance->SystemEvents.Num(), Queued);

    UFamilyBase* Player = MakeFamily("Player", true);
    UTestCaravan* Ours = MakeArmy(Field, Player, "Ours");
    Ours->OnlyCommanderAlive.EventCollection = NewObject<UEENM_EventCollection>(GameInstance, "Lost");
    Ours->OnlyCommanderAlive.SubCategory = "Army";
    UCharacterBase* Commander = Ours->Characters[0].Get();
    Ours->Units[0]->Death();
    EXPECT_TRUE(Ours->CheckDestroyCaravan());
    ASSERT_EQ(GameInstance->SystemEvents.Num(), Queued + 1);
    EXPECT_EQ(GameInstance->SystemEvents.Last().Objects.Num(), 2);
    EXPECT_EQ(GameInstance->SystemEvents.Last().Objects[0].Get(), Commander);
    EXPECT_FALSE(Commander->Caravan.IsValid()) << "the commander left the ended army";

    UTestCaravan* Armed = MakeArmy(Field, House, "Armed");
    EXPECT_FALSE(Armed->CheckDestroyCaravan()) << "a commander and units: it goes on";
}

TEST_F(CaravanArmy, AnArmyBesiegesTheFiefdomOfAnEnemy)
{
    UFamilyBase* Foe = MakeFamily("Foe");
    UTestCaravan* Raider = MakeArmy(Seat, Foe, "Raider");
    EXPECT_FALSE(Raider->IsSieging()) << "not at war";
    MakeWar(Foe, House);
    EXPECT_TRUE(Raider->IsSieging());
    Raider->SiegeDuration = 2;
    EXPECT_FALSE(Raider->PassesSiegeFilter(3));
    EXPECT_TRUE(Raider->PassesSiegeFilter(2));
    EXPECT_TRUE(Raider->PassesSiegeFilter(0));

    UTestCaravan* Defender = MakeArmy(Seat, House, "Defender");
    TArray<UCaravanBase*> Enemies;
    AFiefdom* Where = nullptr;
    ASSERT_TRUE(Defender->GetSieges(Enemies, Where));
    EXPECT_EQ(Where, Seat);
    EXPECT_EQ(Enemies, (TArray<UCaravanBase*>{Raider}));
}
