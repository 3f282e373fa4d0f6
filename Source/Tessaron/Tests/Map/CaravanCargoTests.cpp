/*
 * Moves goods between caravans and the stock of towns: gifts, loading, unloading, tolls and gifts
 * in passing, and the trip home of an idle profession caravan. Amounts are handed over in
 * hundredths, while a caravan's load can also be read as a float, so 1250 and 12.5 are the same
 * load. A caravan that has given away its whole load ends, which the tests see by its absence from
 * the game instance's list. Trips run on the frame clock, and a loop of one-hour frames gives the
 * caravans time to arrive.
 */
#include "CaravanWorldFixture.h"
#include "Families/TraditionData.h"
#include "Locations/LocationBase.h"
#include "Locations/ResourceData.h"

// House's seat, a town of Foe at 1000 and a crossroads at 2000, stocking grain and wood.
class CaravanCargo : public FCaravanWorldTest
{
protected:
    AFiefdom* Seat = nullptr;
    AFiefdom* Town = nullptr;
    ATestNode* Crossroads = nullptr;
    UFamilyBase* House = nullptr;
    UFamilyBase* Foe = nullptr;
    UResourceData* Grain = nullptr;
    UResourceData* Wood = nullptr;

    void SetUp() override
    {
        FCaravanWorldTest::SetUp();
        Seat = PlaceLocation<AFiefdom>("Seat", 0.f);
        Town = PlaceLocation<AFiefdom>("Town", 1000.f);
        Crossroads = Place("Crossroads", 2000.f);
        LinkStraight(Seat, Town);
        LinkStraight(Town, Crossroads);
        Refresh();
        House = MakeFamily("House");
        Foe = MakeFamily("Foe");
        House->Fiefdom = Seat;
        Seat->OwnerFamilyBase = House;
        Foe->Fiefdom = Town;
        Town->OwnerFamilyBase = Foe;
        Grain = NewObject<UResourceData>(GameInstance, "Grain");
        // The indices have to agree with the order of the stock lists below and in the tests,
        // grain first and wood second.
        Grain->Index = 0;
        Wood = NewObject<UResourceData>(GameInstance, "Wood");
        Wood->Index = 1;
        for (ALocationBase* Location : {static_cast<ALocationBase*>(Seat), static_cast<ALocationBase*>(Town)})
        {
            Location->Resources = {{Grain, 0}, {Wood, 0}};
        }
    }

    // Takes the load in hundredths and puts it straight on the caravan, without taking it from a
    // town's stock.
    UTestCaravan* Loaded(ANodeBase* At, ECaravanType Type, const char* Name, int32 GrainHundredths)
    {
        UTestCaravan* Caravan = MakeCaravan(At, House, Type, Name);
        Caravan->AddResource(Grain, GrainHundredths, 1.f, false, true);
        return Caravan;
    }

    bool Registered(UCaravanBase* Caravan) const { return GameInstance->Caravans.Contains(Caravan); }
};

TEST_F(CaravanCargo, AGiftGivesAtMostTheLoadAndAnEmptiedCaravanEnds)
{
    UTestCaravan* Wagon = Loaded(Town, ECaravanType::Resource, "Wagon", 500);
    // Of 800 grain asked for only the 500 on board change hands, and the wood it does not carry is
    // skipped without failing the gift.
    ASSERT_TRUE(Wagon->GiveResourcesToLocation(Town, {{Grain, 800}, {Wood, 100}}));
    EXPECT_EQ(Town->GetResourceAsInternalValue(Grain), 500) << "no more than it carries";
    EXPECT_EQ(Town->GetResourceAsInternalValue(Wood), 0);
    EXPECT_TRUE(Wagon->Resources.IsEmpty()) << "nothing negative is left behind";
    EXPECT_FALSE(Registered(Wagon));
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Wagon.TakenFrom Town"}));
    EXPECT_FALSE(Loaded(Town, ECaravanType::Resource, "Cart", 100)->GiveResourcesToLocation(Crossroads, {{Grain, 100}})) << "not a location";
}

// Grain alone would suffice, 200 of 300, but the town has no wood, so neither stock changes. Asked
// for grain only, the same wagon gets it: the town keeps 100 and the load grows from 1 to 3.
TEST_F(CaravanCargo, LoadingTakesNothingWhenAnythingIsShort)
{
    Town->SetResource(Grain, 300, 1.f, true);
    UTestCaravan* Wagon = Loaded(Town, ECaravanType::Resource, "Wagon", 100);
    EXPECT_FALSE(Wagon->TakeResourcesFromLocation(Town, {{Grain, 200}, {Wood, 100}}, false));
    EXPECT_EQ(Town->GetResourceAsInternalValue(Grain), 300);
    EXPECT_EQ(Wagon->GetResourceAsFloat(Grain), 1.f);
    EXPECT_TRUE(Wagon->TakeResourcesFromLocation(Town, {{Grain, 200}}, false));
    EXPECT_EQ(Town->GetResourceAsInternalValue(Grain), 100);
    EXPECT_EQ(Wagon->GetResourceAsFloat(Grain), 3.f);

    auto* Stone = NewObject<UResourceData>(GameInstance, "Stone");
    const int32 Before = GameInstance->EventCounters.ContentErrors;
    // A resource missing from the stock list altogether is different from one at zero: it fails
    // too, but is also counted as a content error.
    EXPECT_FALSE(Wagon->TakeResourcesFromLocation(Town, {{Stone, 100}}, false)) << "a resource the town does not stock";
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Before + 1);
}

TEST_F(CaravanCargo, UnloadingHandsOverEverythingAndEndsTheCaravan)
{
    UTestCaravan* Wagon = Loaded(Seat, ECaravanType::Resource, "Wagon", 250);
    Wagon->AddResource(Wood, 40, 1.f, false, true);
    // Takes out whatever loading and setup logged, so that only the unloading is compared.
    TakeLog();
    ASSERT_TRUE(Wagon->MoveResourcesToLocation(Seat));
    EXPECT_EQ(Seat->GetResourceAsInternalValue(Grain), 250);
    EXPECT_EQ(Seat->GetResourceAsInternalValue(Wood), 40);
    EXPECT_FALSE(Registered(Wagon));
    EXPECT_EQ(TakeLog(), (TArray<FString>{"Wagon.GivenTo Seat"}));
    EXPECT_FALSE(MakeCaravan(Seat, House, ECaravanType::Resource, "Empty")->MoveResourcesToLocation(Seat)) << "nothing to move";
}

// 12.5 grain through Foe's town, whose owner takes a tenth in toll and gives 2.5 wood to every passer.
TEST_F(CaravanCargo, AForeignTownTakesItsTollAndGivesItsGiftOnlyInPassing)
{
    auto* Toll = NewObject<UTraditionData>(GameInstance, "Toll");
    Toll->TradeCaravanTollPercentage = 0.1f;
    auto* Welcome = NewObject<UTraditionData>(GameInstance, "Welcome");
    Welcome->CaravanPassingThroughResourceGiven = {Wood, 250};
    Foe->Traditions = {Toll, Welcome};
    struct FCase
    {
        const char* Name;
        ECaravanType Type;
        bool ToTown;
        int32 Toll;
        int32 Gift;
    };
    // The numbers match a count in whole units: 12 of the 12.5 grain at a tenth make 1.2, stored
    // as 120, and 2 of the 2.5 wood are stored as 200. Taxes pay no toll but still bring the gift,
    // an army brings neither, and a caravan whose goal is the town does not count as passing.
    const FCase Cases[] = {
        {"Trade", ECaravanType::Resource, false, 120, 200},
        {"Taxes", ECaravanType::Taxes, false, 0, 200},
        {"Army", ECaravanType::Army, false, 0, 0},
        {"Goal", ECaravanType::Resource, true, 0, 0},
    };
    for (const FCase& Case : Cases)
    {
        // The stock starts from zero in each row, so the amounts below belong to this caravan
        // alone.
        Town->Resources = {{Grain, 0}, {Wood, 0}};
        UTestCaravan* Wagon = Loaded(Seat, Case.Type, Case.Name, 1250);
        Wagon->TradeCaravanTollTradition = Toll;
        Wagon->ResourcePerCaravanPassingThroughTradition = Welcome;
        Wagon->Characters.Add(NewObject<UCharacterBase>(GameInstance));
        ASSERT_TRUE(Wagon->StartTravelling(Case.ToTown ? static_cast<ANodeBase*>(Town) : Crossroads));
        // Twelve hours are enough for the 2000 to the crossroads even for the army, the slowest
        // here: at 187.5 an hour it covers 2250.
        for (int32 Hour = 0; Hour < 12; ++Hour)
        {
            Frame(1.f);
        }
        EXPECT_EQ(Town->GetResourceAsInternalValue(Grain), Case.Toll) << Case.Name;
        EXPECT_EQ(Town->GetResourceAsInternalValue(Wood), Case.Gift) << Case.Name;
        EXPECT_EQ(Wagon->GetResourceAsFloat(Grain), 12.5f) << Case.Name << ": the caravan keeps its load";
        Wagon->Destroy();
    }
}

TEST_F(CaravanCargo, AnIdleProfessionCaravanGoesHomeToUnloadOrEnds)
{
    UTestCaravan* Laden = Loaded(Crossroads, ECaravanType::Profession, "Laden", 300);
    UTestCaravan* Empty = MakeCaravan(Crossroads, House, ECaravanType::Profession, "Empty");
    // A frame of no length moves nobody, yet it already lets idle caravans decide: the empty one
    // ends and the laden one sets its seat as goal.
    Frame(0.f);
    EXPECT_FALSE(Registered(Empty));
    EXPECT_EQ(Laden->GetGoalLocation(), Seat);
    // The way home is 2000 long, so ten hours need a speed of at least 200 an hour. On arrival it
    // unloads by itself and ends.
    for (int32 Hour = 0; Hour < 10; ++Hour)
    {
        Frame(1.f);
    }
    EXPECT_EQ(Seat->GetResourceAsInternalValue(Grain), 300);
    EXPECT_FALSE(Registered(Laden));
}
