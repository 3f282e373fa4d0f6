/*
 * Runs armies through defeat and escape, victory, healing, sieges, disbanding, freeing a conquered
 * town and the events they trigger. The fixture gives one family a seat and a unit type with a
 * price, and its helpers build a ready army that a test then bends by setting health, day or war
 * directly. Outcomes are read from the army's own fields, the seat's stock, the game instance's
 * queue of system events, or a log of raised trip events. Reading that log also empties it, so a
 * test takes out what its setup left before the step it wants to observe.
 */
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
        // Ownership is entered by hand on both sides, family to seat and seat to family; a test
        // that moves the seat to another family has to change both.
        House->Fiefdom = Seat;
        Seat->OwnerFamilyBase = House;
        Spears = NewObject<UMilitaryUnitData>(GameInstance, "Spears");
        // Healing and refunds are worked out from these two numbers: a unit at health 50 has half
        // of its 100 left, so it stands for 500 of the 1000 gold that raising it costs.
        Spears->PlaygroundHealth = 100;
        Gold = NewObject<UResourceData>(GameInstance, "Gold");
        FResourceValue& Cost = Spears->RaiseCost.AddDefaulted_GetRef();
        Cost.Resource = Gold;
        Cost.Value = 1000;
    }

    // Takes the family from the army, so the army must already have one. Health is set by the
    // caller and may lie below the full 100, which is how a test gets a hurt unit without a
    // battle.
    UMilitaryUnitBase* MakeUnit(UTestCaravan* Army, float Health)
    {
        auto* Unit = NewObject<UMilitaryUnitBase>(GameInstance);
        Unit->MilitaryUnitData = Spears;
        Unit->AddToFamily(Army->Family.Get());
        Unit->Health = Health;
        Unit->AddToCaravan(Army, true);
        return Unit;
    }

    // Gives the army both things it needs to go on existing, a commander and a unit, the unit at
    // full health. The unit is therefore Units[0] and the commander Characters[0], which the tests
    // rely on when they damage or kill one of them.
    UTestCaravan* MakeArmy(ANodeBase* Node, UFamilyBase* Family, const char* Name)
    {
        UTestCaravan* Army = MakeCaravan(Node, Family, ECaravanType::Army, Name);
        auto* Commander = NewObject<UCharacterBase>(GameInstance, FName(std::string(Name) + "_Commander"));
        // The commander gets the game state by hand, because it carries the current day and the
        // test of a won battle asks for paused characters.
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
    // The status is set before the battle is reported lost; the day limits checked below come out
    // as 100 + 1 for fighting and 100 + 3 for escaping.
    Army->SetArmyStatus(EArmyStatus::Defeated);
    Army->ArmyLostBattle();
    EXPECT_EQ(Army->CanFightAgainDay, 101);
    EXPECT_EQ(Army->EscapingUntilDay, 103);
    EXPECT_EQ(PathNames(Army), (TArray<FString>{"Seat"})) << "it runs home";
    for (const int32 Day : {100, 101, 102})
    {
        State->TotalDays = FTessaronDate(Day);
        EXPECT_TRUE(Army->GetIsArmyEscaping()) << Day;
        // Checking for recovery too early must change nothing, so it is called on each escape day
        // and the status has to stay Defeated.
        Army->CheckArmyRecovered();
        EXPECT_EQ(Army->ArmyStatus, EArmyStatus::Defeated) << Day;
    }
    State->TotalDays = FTessaronDate(103);
    EXPECT_FALSE(Army->GetIsArmyEscaping());
    // Recovery is reached through the family's daily step here, not by calling the check directly,
    // which covers the way from the family to its armies. Day 103 is the first day outside the
    // escape, as EscapingUntilDay itself no longer counts.
    House->RunArmyDay();
    EXPECT_EQ(Army->ArmyStatus, EArmyStatus::Active);
    EXPECT_FALSE(Army->Path.IsEmpty()) << "recovered on the way, it keeps its trip";
}

// Won on day 10 with 4 days of standing still, the army may move again on day 14 and fight again
// on day 11. The stop is also visible through the characters, since HasPausedCharacters has to
// report a paused one.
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
    // Only 0.5 is missing, which makes no whole point, so the answer is 0 days although the unit
    // is not at full health.
    Hurt->Health = 99.5f;
    EXPECT_EQ(Army->GetDaysUntilFullHealth(Hurt), 0) << "the whole points missing count";
    EXPECT_EQ(Army->GetDaysUntilFullHealth(nullptr), 0);
    // A healing speed of zero must give 0 days and not divide by zero, even with 90 points
    // missing.
    Army->HealingSpeed = 0;
    Hurt->Health = 10.f;
    EXPECT_EQ(Army->GetDaysUntilFullHealth(Hurt), 0) << "nothing heals";
    Army->HealingSpeed = 3;
    // One call heals by HealingSpeed, so 10 becomes 13.
    Army->HealArmy();
    EXPECT_FLOAT_EQ(Hurt->Health, 13.f);
}

// Half the health of a 1000 gold unit leaves 500, and the 250 expected fits a returned share of
// one half, which the test leaves at its default. With the share at zero the call reports false,
// so callers have to check the result before they use the list.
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
    // Killing the only unit leaves a commander without an army. The queue length is noted before
    // the check, so the player's single event can be told from anything already queued.
    Ai->Units[0]->Death();
    ASSERT_FALSE(Ai->HasArmy());
    const int32 Queued = GameInstance->SystemEvents.Num();
    EXPECT_TRUE(Ai->CheckDestroyCaravan());
    EXPECT_FALSE(GameInstance->Caravans.Contains(Ai));
    EXPECT_EQ(GameInstance->SystemEvents.Num(), Queued);

    UFamilyBase* Player = MakeFamily("Player", true);
    UTestCaravan* Ours = MakeArmy(Field, Player, "Ours");
    // The player's army needs an event collection for this case, as its end is to be announced;
    // the AI army above ends without one and queues nothing.
    Ours->OnlyCommanderAlive.EventCollection = NewObject<UEENM_EventCollection>(GameInstance, "Lost");
    Ours->OnlyCommanderAlive.SubCategory = "Army";
    // The commander is fetched before the army ends, because afterwards it no longer belongs to
    // the caravan, and the event must still name it as its first object.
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

// Standing at a foreign fiefdom is not enough for a siege; the war makes it one, without the army
// moving. The filter takes a minimum number of days: at a duration of 2 it turns down 3 and
// accepts 2 and 0.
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
    // Seen from the defender, the same siege is returned as the list of besieging armies and the
    // fiefdom they stand at.
    ASSERT_TRUE(Defender->GetSieges(Enemies, Where));
    EXPECT_EQ(Where, Seat);
    EXPECT_EQ(Enemies, (TArray<UCaravanBase*>{Raider}));
}

TEST_F(CaravanArmy, DisbandedUnitsPayTheirRefundIntoTheSeat)
{
    // The seat can only take the refund if it stocks gold, and the index is the position of gold
    // in that stock list. The amount is the 250 of the refund test, this time paid out by
    // destroying the units.
    Gold->Index = 0;
    Seat->Resources = {{Gold, 0}};
    UTestCaravan* Army = MakeArmy(Field, House, "Host");
    Army->Units[0]->Health = 50.f;
    Army->DestroyArmyUnits();
    EXPECT_FALSE(Army->HasArmy());
    EXPECT_EQ(Seat->GetResourceAsInternalValue(Gold), 250);
}

TEST_F(CaravanArmy, ASiegeAtHomeStopsHealingAndMarching)
{
    UFamilyBase* Foe = MakeFamily("Foe");
    MakeWar(Foe, House);
    UTestCaravan* Defender = MakeArmy(Seat, House, "Defender");
    Defender->Units[0]->Health = 40.f;
    // War alone blocks nothing while no enemy stands at the seat; the raider placed next is the
    // only change between the two checks.
    EXPECT_FALSE(Defender->IsArmyMovementBlockedBySiege());
    MakeArmy(Seat, Foe, "Raider");
    EXPECT_TRUE(Defender->IsArmyMovementBlockedBySiege());
    Defender->HealArmy();
    EXPECT_EQ(Defender->Units[0]->Health, 40.f) << "nothing heals under siege";
}

// House's seat was conquered by Foe; House's army comes home to it.
TEST_F(CaravanArmy, ATownIsFreedUnlessItsConquerorsArmyStandsThere)
{
    UFamilyBase* Foe = MakeFamily("Foe");
    // Each row says whether the conqueror's army is in town, whether there is war, what the call
    // returns and which event it raises. A null event means that nothing may be raised: an
    // occupier without a war can neither be passed nor fought.
    struct FCase
    {
        const char* Name;
        bool ConquerorArmy;
        bool AtWar;
        bool Result;
        const char* Raised;
    };
    const FCase Cases[] = {
        {"Free", false, false, true, "Liberated"},
        {"Held", true, false, false, nullptr},
        {"Fight", true, true, true, "StartLiberation"},
    };
    for (const FCase& Case : Cases)
    {
        // The conquest is entered anew for each row, because a liberation in the row before has
        // removed it.
        House->FiefdomConqueredBy = {Foe};
        Foe->ConqueredFiefdoms = {House};
        // The joined name is a temporary that lives until the end of this full expression, so its
        // character pointer stays valid during the call but must not be kept.
        UTestCaravan* Occupier = Case.ConquerorArmy ? MakeArmy(Seat, Foe, (std::string(Case.Name) + "Occupier").c_str()) : nullptr;
        UWarBase* War = Case.AtWar ? MakeWar(House, Foe) : nullptr;
        UTestCaravan* Army = MakeArmy(Seat, House, Case.Name);
        TakeLog();
        EXPECT_EQ(Army->TriggerLiberate(false), Case.Result) << Case.Name;
        const TArray<FString> Raised = TakeLog();
        if (Case.Raised)
        {
            EXPECT_EQ(Raised, (TArray<FString>{FString(Case.Name) + "." + Case.Raised}));
        }
        else
        {
            EXPECT_TRUE(Raised.IsEmpty()) << Case.Name;
        }
        // Only the immediate liberation ends the conquest. Starting a fight for the town or being
        // turned away leaves it, and the null test comes first so that no string is built from a
        // null pointer.
        EXPECT_EQ(House->HasBeenConquered(), !Case.Raised || FString(Case.Raised) != "Liberated") << Case.Name;
        // Armies and wars of this row are cleared away, as a left-over occupier or war would
        // change the outcome of the next one.
        for (UTestCaravan* Each : {Occupier, Army})
        {
            if (Each)
            {
                Each->Destroy();
            }
        }
        if (War)
        {
            House->Wars.Reset();
            Foe->Wars.Reset();
        }
    }
}

// With no war there is no related one. Of three, the 50 point war loses to the two with 10, and
// the tie goes to the war made first. One of those has its points on Team1 and the other on Team2,
// so the gap counts whichever side leads.
TEST_F(CaravanArmy, TheRelatedWarIsTheClosestFought)
{
    UFamilyBase* Foe = MakeFamily("Foe");
    EXPECT_EQ(House->GetRelatedWar(Foe), nullptr);
    UWarBase* Wide = MakeWar(House, Foe);
    Wide->Team1[0].WarScoreInput = 50.f;
    UWarBase* Close = MakeWar(Foe, House);
    Close->Team1[0].WarScoreInput = 10.f;
    UWarBase* AsClose = MakeWar(House, Foe);
    AsClose->Team2[0].WarScoreInput = 10.f;
    EXPECT_EQ(House->GetRelatedWar(Foe), Close) << "the smallest gap, the first of equals";
}

TEST_F(CaravanArmy, TriggersGiveUpWithoutACollectionAWarOrAFreeManager)
{
    UFamilyBase* Foe = MakeFamily("Foe");
    UTestCaravan* Ours = MakeArmy(Field, House, "Ours");
    UTestCaravan* Theirs = MakeArmy(Field, Foe, "Theirs");
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    // Empty selectors are counted as content errors and answered with false, one for each of the
    // two calls.
    EXPECT_FALSE(Ours->TriggerCaravanEvent({}, false));
    EXPECT_FALSE(Ours->TriggerCaravansMeetsEvent(Theirs, {}, nullptr, false));
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 2) << "a missing collection is content's fault, not the game's end";

    // With a collection present, the refusals that follow have other causes: no war, a place that
    // is no location, and an event already open.
    FEENM_CollectionSelector Road;
    Road.EventCollection = NewObject<UEENM_EventCollection>(GameInstance, "Road");
    EXPECT_FALSE(Ours->TriggerCaravansMeetsEvent(Theirs, Road, nullptr, true)) << "no war between them: nothing to tell";
    EXPECT_FALSE(Ours->TriggerCaravanEvent(Road, false)) << "a field is no location";
    OpenEvent();
    EXPECT_FALSE(Ours->TriggerArmyMeetsDelegationEvent(NewObject<UDelegationBase>(GameInstance), Theirs, Road)) << "the manager is busy";
    CloseEvent();
}

// The titles are filled in by key for use in event texts. The army stands at the seat so that
// there is a location to name, and ArmySize is checked for its presence only.
TEST_F(CaravanArmy, AnArmyNamesItsFamilyHeadAndPlaceInEventTexts)
{
    auto* Head = NewObject<UCharacterBase>(GameInstance, "Head");
    Head->Title = FText::FromString("Lord Ashby");
    House->HeadOfFamily = Head;
    House->Surname = FText::FromString("Ashby");
    UTestCaravan* Army = MakeArmy(Seat, House, "Host");
    Army->SetTitle(FText::FromString("Host of Ashby"));
    TMap<FName, FText> Titles;
    Army->GetCustomTitles_Implementation(Titles);
    EXPECT_EQ(Titles.FindRef("Family").ToString(), "Ashby");
    EXPECT_EQ(Titles.FindRef("FamilyHead").ToString(), "Lord Ashby");
    EXPECT_EQ(Titles.FindRef("Location").ToString(), Seat->GetTitle().ToString());
    EXPECT_TRUE(Titles.Contains("ArmySize"));
    EXPECT_EQ(Army->GetTargetTitle_Implementation().ToString(), "Host of Ashby");
}
