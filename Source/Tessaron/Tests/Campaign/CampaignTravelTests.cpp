/*
 * Sends three caravans over the campaign's own map and compares the hours each one takes with the
 * map's calculation for its path. The fixture starts the engine loop and a days run itself and
 * steps both until the run is under way; the test then starts all trips, notes the clock and the
 * expected hours for each, and goes on stepping until the last has arrived. All times are in-game
 * hours taken from Now, so the speed of the machine plays no part.
 */
#include "Characters/CharacterBase.h"
#include "Characters/MilitaryUnitBase.h"
#include "Characters/MilitaryUnitData.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Families/FamilyBase.h"
#include "GameInstance.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Locations/ResourceData.h"
#include "Map/CaravanBase.h"
#include "Map/MapManager.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "World.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace
{
// The bundled campaign in this process, frame by frame, for trips on its own map.
class CampaignTravel : public ::testing::Test
{
protected:
    // Declared before Loop, so it is built before the loop and destroyed after it.
    FTessaronTestProject Project{FString(TessaronTest::SourceDir()) + "/Content", "Tessaron_CampaignTravel"};
    FEngineLoop Loop;
    float FrameTime = 0.f;

    void SetUp() override
    {
        FLaunchOptions Options;
        Options.ContentDir = FString(TessaronTest::SourceDir()) + "/Content";
        Options.SavedDir = FString(TessaronTest::MakeScratchDir("Tessaron_CampaignTravel_Saved").string());
        Options.bHeadless = true;
        Options.bHasSeed = true;
        Options.Seed = 7;
        // The trips have to end while the run is still going, because Step returns false once its
        // state is neither Starting nor Running.
        Options.Days = 60;
        FString Error;
        ASSERT_TRUE(Loop.Init(Options, Error)) << *Error;
        ASSERT_TRUE(GEngine->GameInstance->BeginDaysRun(Options, Error)) << *Error;
        // The frame length comes from the run itself, and Step passes it to the loop on each tick.
        FrameTime = GEngine->GameInstance->GetDaysRunFrameSeconds();
        ASSERT_GT(FrameTime, 0.f);
        EDaysRunState State = EDaysRunState::Starting;
        for (int32 Frame = 0; Frame < 1000 && State == EDaysRunState::Starting; ++Frame)
        {
            ASSERT_TRUE(Step(State));
        }
        // The loop above also ends at its limit of 1000 frames, with the state still Starting, and
        // that must not pass for a campaign under way.
        ASSERT_EQ(State, EDaysRunState::Running);
    }
    void TearDown() override
    {
        Loop.Exit();
        FContentStartup::Shutdown();
        CollectGarbage();
    }

    // Plays one frame: the days run first, then the engine loop. The loop is not ticked once the
    // run has ended or failed, and the caller can tell from OutState which state stopped it.
    bool Step(EDaysRunState& OutState)
    {
        FString Error;
        OutState = GEngine->GameInstance->TickDaysRun(Error);
        return (OutState == EDaysRunState::Starting || OutState == EDaysRunState::Running) && Loop.Tick(FrameTime, Error);
    }

    static ATessaron_GameState* GameState() { return GEngine->World->GetGameState<ATessaron_GameState>(); }
    static UTessaron_GameInstance* Instance() { return Cast<UTessaron_GameInstance>(GEngine->GameInstance); }

    // In-game hours since the campaign's first day, the running hour's share included.
    static double Now()
    {
        const ATessaron_GameState* State = GameState();
        // With 24 hours to a day, two days gone, the clock at hour 6 and the timer at half its
        // delay, this gives 2 * 24 + 6 + 0.5 = 54.5.
        return static_cast<double>(State->GetTotalDays()) * State->HoursPerDay + State->Hours + State->Timer / State->TimerDelay;
    }

    // Finds a map node by its exact name, or returns null if the world has none; the test checks
    // the nodes of each trip before using them.
    static ANodeBase* Node(const char* Name)
    {
        for (AActor* Actor : GEngine->World->GetActors())
        {
            if (auto* Candidate = Cast<ANodeBase>(Actor); Candidate && Candidate->GetName() == Name)
            {
                return Candidate;
            }
        }
        return nullptr;
    }
};
} // namespace

// A road trip, a trip across water and an army each reach their goal when the map's travel time
// for their path says, to within the in-game hours of one frame.
TEST_F(CampaignTravel, TripsArriveAfterTheirTravelDuration)
{
    UTessaron_GameInstance* GameInstance = Instance();
    auto* Controller = GEngine->World->GetFirstPlayerController<AStrategyPlayerController>();
    AMapManager* Map = Controller ? Controller->MapManager.Get() : nullptr;
    ASSERT_TRUE(Map);
    UFamilyBase* Player = nullptr;
    for (UFamilyBase* Family : GameInstance->Families)
    {
        if (Family && Family->bIsPlayer)
        {
            Player = Family;
        }
    }
    ASSERT_TRUE(Player);
    TArray<UCharacterBase*> Members;
    ASSERT_TRUE(Player->GetFamilyMembers(Members));
    auto* Spears = Cast<UMilitaryUnitData>(FSoftObjectPath("/Game/Data/Units/DA_Unit_Spearmen.DA_Unit_Spearmen").TryLoad());
    ASSERT_TRUE(Spears);
    UMilitaryUnitBase* Unit = GameInstance->CreateMilitaryUnit(Spears, Player);
    ASSERT_TRUE(Unit);
    auto* Gold = Cast<UResourceData>(FSoftObjectPath("/Game/Data/Resources/DA_Resource_Gold.DA_Resource_Gold").TryLoad());
    ASSERT_TRUE(Gold);

    // The first four fields come from the table below; the others are filled in when the trip
    // starts and when it arrives.
    struct FTrip
    {
        std::string Name;
        const char* From;
        const char* To;
        bool Army;
        UCaravanBase* Caravan = nullptr;
        ANodeBase* Goal = nullptr;
        double Start = 0.0;
        double ExpectedHours = 0.0;
        // Below zero means still on the way, so that no real duration can be mistaken for it.
        double ArrivedAfter = -1.0;
    };
    FTrip Trips[] = {
        {"road", "Node_Aldmoor_01", "Node_Aldmoor_10", false},
        {"water", "Node_Dunharrow_12", "Node_Hartvale_12", false},
        {"army", "Node_Aldmoor_04", "Node_Aldmoor_07", true},
    };
    const float HoursPerDay = static_cast<float>(GameState()->HoursPerDay);
    for (FTrip& Trip : Trips)
    {
        ANodeBase* From = Node(Trip.From);
        Trip.Goal = Node(Trip.To);
        ASSERT_TRUE(From && Trip.Goal) << Trip.Name;
        // The army is made of the player's last family member and the unit created above; the
        // other trips carry ten of the gold resource.
        Trip.Caravan = Trip.Army ? GameInstance->CreateCaravanForArmy(From, {Members.Last()}, {Unit}, nullptr)
                                 : GameInstance->CreateCaravanForResources(From, Player, {{Gold, 10}});
        ASSERT_TRUE(Trip.Caravan) << Trip.Name;
        ASSERT_TRUE(Trip.Caravan->StartTravellingToNode(Trip.Goal)) << Trip.Name;
        ASSERT_GT(Trip.Caravan->CurrentPathLength, 0.f) << Trip.Name;
        // No frame has passed since the caravan set out, so the clock still shows the moment of
        // departure.
        Trip.Start = Now();
        // The path's length is known only once the caravan has started, so this has to come after
        // StartTravellingToNode. The duration is in days: 1.5 days of 24 hours make 36 hours.
        Trip.ExpectedHours = static_cast<double>(Map->CalculateTravelDuration(Trip.Caravan->CurrentPathLength, Trip.Army)) * HoursPerDay;
    }
    // Trips[1] is the water trip. Its path has a single entry, so the one link checked below is
    // its whole way.
    ASSERT_EQ(Trips[1].Caravan->Path.Num(), 1);
    const ANodeBase* Shore = Node(Trips[1].From);
    EXPECT_TRUE(Shore->Links.ContainsByPredicate([&](const FNodeLink& Link) { return Link.Other.Get() == Trips[1].Goal && Link.IsWater; }))
        << "the water trip crosses the strait";

    double LongestFrame = 0.0;
    EDaysRunState State = EDaysRunState::Running;
    for (int32 Frame = 0; Frame < 200000; ++Frame)
    {
        const double Before = Now();
        ASSERT_TRUE(Step(State)) << "the run stopped before every trip arrived";
        // Arrival is noticed only after a frame has been played, so the longest frame measured
        // here is the error allowed at the end.
        LongestFrame = std::max(LongestFrame, Now() - Before);
        bool AllThere = true;
        for (FTrip& Trip : Trips)
        {
            // Only the first frame at the goal is recorded; later frames, played while other trips
            // go on, leave the time as it is.
            if (Trip.ArrivedAfter < 0.0 && Trip.Caravan->CurrentNode.Get() == Trip.Goal)
            {
                Trip.ArrivedAfter = Now() - Trip.Start;
            }
            AllThere = AllThere && Trip.ArrivedAfter >= 0.0;
        }
        if (AllThere)
        {
            break;
        }
    }
    ASSERT_GT(LongestFrame, 0.0);
    for (const FTrip& Trip : Trips)
    {
        // Comes before the comparison, so a trip still on the way when the frames ran out is
        // reported as such and not as a wrong duration.
        ASSERT_GE(Trip.ArrivedAfter, 0.0) << Trip.Name << " never arrived";
        EXPECT_NEAR(Trip.ArrivedAfter, Trip.ExpectedHours, LongestFrame) << Trip.Name;
    }
}
