/*
 * Checks the work the campaign clock does as a day begins and through its hours: telling families
 * and characters, filling and draining the queue of families to think, and sending envoys for rank
 * selections and elections. The test classes write their calls to one shared log, so order is
 * checked by comparing the lines TakeLog returns. DayWorkTest supplies families and characters;
 * RankTimingTest adds the overlords, map and delegation data that the envoy decision reads. Tests
 * either step the clock with AdvanceHour or set the date directly and call RunFamilyAndRankDay.
 */
#include "Characters/DelegationData.h"
#include "ClockWorld.h"
#include "Families/FamilyData.h"

#include <functional>
#include <limits>
#include <map>
#include <numeric>

namespace
{
using FLines = std::vector<std::string>;
constexpr int32 MaxInt = std::numeric_limits<int32>::max();

// Families and characters are registered in the order they are added, and the expected logs depend
// on that order.
struct DayWorkTest : FClockWorldTest
{
    UFamilyData* NormalData = nullptr;

    void SetUp() override
    {
        // Has to run first: it creates the GameInstance and State that the helpers below use.
        FClockWorldTest::SetUp();
        NormalData = MakeData("NormalData", EFamilyType::Normal);
    }
    UFamilyData* MakeData(const char* Name, EFamilyType Type)
    {
        UFamilyData* Data = NewObject<UFamilyData>(GameInstance, UFamilyData::StaticClass(), FName(Name));
        Data->FamilyType = Type;
        return Data;
    }
    // A family in the registry the game state reads.
    UClockTestFamily* AddFamily(const char* Name, UFamilyData* Data = nullptr)
    {
        UClockTestFamily* Family = NewObject<UClockTestFamily>(GameInstance, UClockTestFamily::StaticClass(), FName(Name));
        // Null means the shared normal data, so a family without data needs the field cleared
        // afterwards.
        Family->FamilyData = Data ? Data : NormalData;
        State->TestFamilies.Add(Family);
        return Family;
    }
    UClockTestCharacter* AddCharacter(const char* Name)
    {
        UClockTestCharacter* Character = NewObject<UClockTestCharacter>(GameInstance, UClockTestCharacter::StaticClass(), FName(Name));
        GameInstance->Characters.Add(Character);
        return Character;
    }
    static std::vector<std::string> Names(const TArray<UFamilyBase*>& Families)
    {
        std::vector<std::string> Result;
        for (const UFamilyBase* Family : Families)
        {
            // Empty entries stay in the list as None, so positions and length match the queue.
            Result.emplace_back(Family ? *Family->GetName() : "None");
        }
        return Result;
    }
};

// The player's family under a viceroy family with a head and a regent; the viceroy's fiefdom
// is three days from the rank location; selections are arranged in 2 days, elections in 4.
struct RankTimingTest : DayWorkTest
{
    UClockTestFamily* Player = nullptr;
    UClockTestFamily* Viceroy = nullptr;
    UClockTestCharacter* Head = nullptr;
    UClockTestCharacter* Regent = nullptr;
    AClockTestFiefdom* ViceroyFiefdom = nullptr;
    AClockTestMapManager* MapManager = nullptr;
    UDelegationData* Selection = nullptr;
    UDelegationData* Election = nullptr;

    void SetUp() override
    {
        DayWorkTest::SetUp();
        Player = AddFamily("Player");
        Viceroy = AddFamily("Viceroy");
        Viceroy->FeudalLevel = EFeudalLevel::Viceroy;
        Player->Overlord = Viceroy;
        // Made directly rather than with AddCharacter, so neither character is in
        // GameInstance->Characters.
        Head = NewObject<UClockTestCharacter>(GameInstance, UClockTestCharacter::StaticClass(), FName("Head"));
        Regent = NewObject<UClockTestCharacter>(GameInstance, UClockTestCharacter::StaticClass(), FName("Regent"));
        Viceroy->HeadOfFamily = Head;
        Viceroy->Regent = Regent;
        FActorSpawnParameters Named;
        // The expected envoy lines end with this name.
        Named.Name = FName("RankLocation");
        AHiddenLocation* RankLocation = World->SpawnActor<AHiddenLocation>(Named);
        ViceroyFiefdom = World->SpawnActor<AClockTestFiefdom>();
        ViceroyFiefdom->PathLength = 35.f; // 3.5 days, 3 whole ones
        Viceroy->Fiefdom = ViceroyFiefdom;
        MapManager = World->SpawnActor<AClockTestMapManager>();
        MapManager->RankLocation = RankLocation;
        Selection = NewObject<UDelegationData>(GameInstance, UDelegationData::StaticClass(), FName("Selection"));
        Selection->DayLimit = 2;
        Election = NewObject<UDelegationData>(GameInstance, UDelegationData::StaticClass(), FName("Election"));
        Election->DayLimit = 4;
        State->TestPlayerFamily = Player;
        State->TestMapManager = MapManager;
        State->ArrangeRankSelectionDelegation = Selection;
        State->ArrangeRankElectionDelegation = Election;
        State->StartTotalDays = 0;
        State->RankStartDelay = 10;
    }
    // The envoys sent on the day work of that day.
    FLines EnvoysOn(int32 Day)
    {
        // Jumps to the day without running those in between, so a case tests the decision of one
        // day only.
        State->TotalDays.DateInDays = Day;
        // Drops the lines of earlier work, so the result belongs to this call alone.
        TakeLog();
        State->RunFamilyAndRankDay(true);
        FLines Envoys;
        for (const std::string& Line : TakeLog())
        {
            // The same call also logs the daily lines of the families, which this leaves out.
            if (Line.find(".Send ") != std::string::npos)
            {
                Envoys.push_back(Line);
            }
        }
        return Envoys;
    }
};
} // namespace

TEST_F(DayWorkTest, ADayRunsTheFamiliesThenObjectivesPlayerLastThenCharacters)
{
    AddFamily("A");
    AddFamily("Bandits", MakeData("BanditData", EFamilyType::Bandits));
    UClockTestFamily* Player = AddFamily("Player", MakeData("EmperorData", EFamilyType::Emperor));
    AddFamily("C");
    State->TestFamilies.Add(Player); // registered twice by a broken save
    State->TestFamilies.Add(nullptr);
    AddFamily("Gone")->MarkPendingKill();
    AddCharacter("X");
    AddCharacter("Y");
    UClockTestPrompts* Prompts = NewObject<UClockTestPrompts>(State);
    State->TestPrompts = Prompts;
    State->TestPlayerFamily = Player;

    // One hour before midnight, so a single AdvanceHour enters day 5 and triggers the day work.
    SetDate(960, 0, 4, 23);
    State->AdvanceHour();
    // DayChanged runs per registry entry, so the family registered twice gets it twice, while
    // Objectives runs once per family with the player held back to the end. The empty and the
    // killed entry log nothing. The Day line follows the families and the characters' new-day
    // step, so its listeners find that work done.
    EXPECT_EQ(TakeLog(), (FLines{"Hour 960-0-5 0", "A.DayChanged", "Bandits.DayChanged", "Player.DayChanged", "C.DayChanged",
                                 "Player.DayChanged", "A.Objectives", "Bandits.Objectives", "C.Objectives", "Player.Objectives",
                                 "X.RunDailyUpdate new day", "Y.RunDailyUpdate new day", "Day 960-0-5 0", "X.DailyUpdate",
                                 "Y.DailyUpdate", "Prompts.Update forced", "Events"}));
    // Counts entries, not live families: the duplicate, the empty and the killed one are all among
    // the 7. By the share shown for 30 families in the drain test, 7 / 24 + 0.5 is 0.79, less than
    // one, so this first hour has no AI line.
    EXPECT_EQ(State->FamiliesToThinkCount, 7);
    EXPECT_EQ(Names(State->FamiliesToThink), (FLines{"A", "Bandits", "Player", "C", "Player", "None", "Gone"}));
    // The player comes first, and only once, although its type is Emperor; among the others the
    // normal type decides, which leaves out the bandits.
    EXPECT_EQ(Names(State->FamiliesToHaveEvents), (FLines{"Player", "A", "C"}));

    // Within a day only the characters' step runs.
    State->RunFamilyAndRankDay(false);
    EXPECT_EQ(TakeLog(), (FLines{"X.RunDailyUpdate", "Y.RunDailyUpdate"}));
}

TEST_F(DayWorkTest, WithoutAPlayerFamilyTheEventQueueHoldsTheNormalFamilies)
{
    AddFamily("A");
    AddFamily("Gods", MakeData("GodData", EFamilyType::Gods));
    // Cleared after the call, because AddFamily would replace a null argument with the normal
    // data.
    AddFamily("NoData")->FamilyData = nullptr;
    AddFamily("C");
    State->RunFamilyAndRankDay(true);
    EXPECT_EQ(Names(State->FamiliesToHaveEvents), (FLines{"A", "C"}));
}

TEST_F(DayWorkTest, TheThinkQueueDrainsOverTheDayEachFamilyOnce)
{
    for (int32 Index = 0; Index < 30; ++Index)
    {
        AddFamily(*FString::Printf("F%02d", Index));
    }
    // The step into the new day refills the queue; then the day's 23 other hours.
    SetDate(960, 0, 4, 23);
    std::vector<int32> PerHour;
    // Keyed by the whole log line, so a family that thinks twice shows a count of 2 rather than a
    // second key.
    std::map<std::string, int32> Runs;
    for (int32 Hour = 0; Hour < 24; ++Hour)
    {
        State->AdvanceHour();
        int32 Count = 0;
        for (const std::string& Line : TakeLog())
        {
            if (Line.ends_with(".AI"))
            {
                ++Count;
                ++Runs[Line];
            }
        }
        PerHour.push_back(Count);
    }
    EXPECT_EQ(PerHour.front(), 1);      // 30 / 24 + 0.5 = 1.75
    // The last hour takes whatever the 23 hours before it left.
    EXPECT_EQ(PerHour[23], State->FamiliesToThinkCount - std::accumulate(PerHour.begin(), PerHour.end() - 1, 0));
    EXPECT_EQ(std::accumulate(PerHour.begin(), PerHour.end(), 0), 30);
    EXPECT_EQ(Runs.size(), 30u);
    for (const auto& [Name, Count] : Runs)
    {
        EXPECT_EQ(Count, 1) << Name;
    }
    for (const int32 Count : PerHour)
    {
        // Keeps the work spread out: at one family an hour, 23 hours would leave 7 for the last
        // one, so the fractions lost to rounding have to be made up along the way.
        EXPECT_LE(Count, 2);
    }
    EXPECT_TRUE(State->FamiliesToThink.IsEmpty());
}

TEST_F(DayWorkTest, TheQueueRunsFromItsFrontThenItsEndBackwards)
{
    const TArray<UFamilyBase*> Queue = {AddFamily("A"), AddFamily("B"), nullptr, AddFamily("D"), AddFamily("E")};
    // Filled by hand instead of by the new-day step. Going from hour 22 to 23 stays within the
    // day, so nothing refills it.
    State->FamiliesToThink = Queue;
    // The last hour of the day runs all that remain; an empty entry takes its turn.
    SetDate(960, 0, 4, 22);
    State->AdvanceHour();
    // The order is that of taking the first entry and moving the last into its place: A, then E,
    // D, the empty entry and B. The empty entry logs nothing but does not stop the run.
    EXPECT_EQ(TakeLog(), (FLines{"Hour 960-0-4 23", "Events", "A.AI", "E.AI", "D.AI", "B.AI"}));
    EXPECT_TRUE(State->FamiliesToThink.IsEmpty());
}

// The first selection is due at start day 0 plus delay 10, and the envoy leaves only when the days
// left fall below 0, on day 11. Travel and arranging time are not taken off here, as they are for
// later selections; otherwise the envoy would leave on day 5.
TEST_F(RankTimingTest, TheFirstSelectionEnvoyLeavesOnceTheStartDelayHasPassed)
{
    EXPECT_EQ(State->GetViceroyTravelDaysToRank(), 3);
    EXPECT_EQ(EnvoysOn(10), FLines());
    EXPECT_EQ(State->GetDaysUntilNextRankSelection(), 0);
    EXPECT_EQ(EnvoysOn(11), (FLines{"Head.Send Selection to RankLocation"}));
    EXPECT_EQ(State->GetDaysUntilNextRankSelection(), -1);
}

TEST_F(RankTimingTest, EnvoysFollowTheSelectionAndElectionCalendar)
{
    // A selection on day 1000: its election is due on day 1365, the next selection on 1730.
    State->LastFamilyRankSelectionDate = 1000;
    State->LastFamilyRankElectionDate = 0;
    State->TotalDays.DateInDays = 1000;
    EXPECT_EQ(State->GetDaysUntilNextRankElection(), 365);
    EXPECT_EQ(State->GetDaysUntilNextRankSelection(), 730);
    const struct
    {
        // An election is owed while LastElection is earlier than the last selection, day 1000. So
        // 0 means still owed and 1365 means held, which frees the way for the next selection.
        int32 Day, LastElection;
        FLines Envoys;
    } Cases[] = {
        {1357, 0, {}},                                         // election 8 days away, 3 + 4 needed
        {1358, 0, {"Head.Send Election to RankLocation"}},     // 7 days away
        {1400, 0, {"Head.Send Election to RankLocation"}},     // overdue: still owed
        {1724, 1365, {}},                                      // selection 6 days away, 3 + 2 needed
        {1725, 1365, {"Head.Send Selection to RankLocation"}}, // 5 days away
        {1725, 0, {"Head.Send Election to RankLocation"}},     // an owed election goes first
    };
    for (const auto& Case : Cases)
    {
        // The selection date stays at 1000 for all rows; only the election date and the day
        // change.
        State->LastFamilyRankElectionDate = Case.LastElection;
        EXPECT_EQ(EnvoysOn(Case.Day), Case.Envoys) << Case.Day;
    }
}

TEST_F(RankTimingTest, NoEnvoyWithoutTheFamiliesCharactersOrPlacesToSendIt)
{
    const struct
    {
        const char* Name;
        // Captures this rather than the pointers, because each row rebuilds the fixture before
        // calling it: the lambda then reads the new Viceroy, Head and State, not those of the
        // previous world.
        std::function<void()> Arrange;
        FLines Envoys;
    } Cases[] = {
        {"all there", [] {}, {"Head.Send Selection to RankLocation"}},
        {"a delegation under way", [this] { Viceroy->ArrangingDelegation = true; }, {}},
        {"head away: the regent goes", [this] { Head->AtHome = false; }, {"Regent.Send Selection to RankLocation"}},
        {"head away, no regent",
         [this] {
             Head->AtHome = false;
             Viceroy->Regent = nullptr;
         },
         {}},
        {"overlord below viceroy",
         [this] {
             UClockTestFamily* Duke = AddFamily("Duke");
             Duke->FeudalLevel = EFeudalLevel::Duke;
             Duke->Overlord = Viceroy;
             // The search climbs from overlord to overlord until it meets a viceroy, so a duke in
             // between changes nothing.
             Player->Overlord = Duke;
         },
         {"Head.Send Selection to RankLocation"}},
        {"overlord without a viceroy above",
         [this] {
             UClockTestFamily* Duke = AddFamily("Duke");
             Duke->FeudalLevel = EFeudalLevel::Duke;
             // The viceroy family is still registered here, but only the player's own chain of
             // overlords counts.
             Player->Overlord = Duke;
         },
         {}},
        {"no overlord", [this] { Player->Overlord = nullptr; }, {}},
        {"no player family", [this] { State->TestPlayerFamily = nullptr; }, {}},
        {"no map manager", [this] { State->TestMapManager = nullptr; }, {}},
        {"no rank location", [this] { MapManager->RankLocation = nullptr; }, {}},
        {"no delegation data", [this] { State->ArrangeRankSelectionDelegation = nullptr; }, {}},
        {"a start delay beyond 32 bits", [this] { State->RankStartDelay = MaxInt; }, {}},
    };
    for (const auto& Case : Cases)
    {
        // Undoes what the previous row changed. The pairs stay balanced: the first TearDown ends
        // the SetUp that gtest ran, and gtest's own TearDown ends the last SetUp here.
        TearDown();
        SetUp();
        Case.Arrange();
        // Day 20 is past the start delay of 10, so a selection envoy is due and an empty result
        // comes from the row's change.
        EXPECT_EQ(EnvoysOn(20), Case.Envoys) << Case.Name;
    }
}

TEST_F(RankTimingTest, TravelDaysAreZeroWithoutViceroyFiefdomOrPath)
{
    const struct
    {
        const char* Name;
        std::function<void()> Arrange;
        int32 Expected;
    } Cases[] = {
        {"rounded down", [] {}, 3},
        {"no viceroy", [this] { Viceroy->FeudalLevel = EFeudalLevel::Duke; }, 0},
        {"no fiefdom", [this] { Viceroy->Fiefdom = nullptr; }, 0},
        {"no path", [this] { ViceroyFiefdom->HasPath = false; }, 0},
        {"no map manager", [this] { State->TestMapManager = nullptr; }, 0},
        {"no rank location", [this] { MapManager->RankLocation = nullptr; }, 0},
        {"no usable length", [this] { ViceroyFiefdom->PathLength = std::numeric_limits<float>::quiet_NaN(); }, 0},
        {"beyond 32 bits", [this] { ViceroyFiefdom->PathLength = 1e30f; }, MaxInt},
    };
    for (const auto& Case : Cases)
    {
        TearDown();
        SetUp();
        Case.Arrange();
        EXPECT_EQ(State->GetViceroyTravelDaysToRank(), Case.Expected) << Case.Name;
    }
}

// Progress is 1 minus the share of time left, held between 0 and 1. On day 4 of a delay of 10, 6
// days are left; with 3 of travel on both sides that is 9 / 13. After a selection on day 100 the
// next is due on day 830, so day 500 leaves 330; less the limit of 2 that is 328 of 363.
TEST_F(RankTimingTest, RankTimeProgressByPhaseWithZeroDenominators)
{
    const struct
    {
        const char* Name;
        ERankStateType Phase;
        // LastSelection 0 stands for no selection yet, in which case Start and Delay give the due
        // date. A limit of 0 makes a denominator 0: 0 / 0 and a negative share count as complete,
        // a positive one as not begun.
        int32 Start, Delay, LastSelection, Today, SelectionLimit, ElectionLimit;
        float Expected;
    } Cases[] = {
        // Travel is 3 days throughout.
        {"before the first selection", ERankStateType::None, 0, 10, 0, 4, 2, 4, 1.f - 9.f / 13.f},
        {"between selections", ERankStateType::None, 0, 10, 100, 500, 2, 4, 1.f - 328.f / 363.f},
        {"first selection under way", ERankStateType::Selection, 0, 10, 0, 11, 2, 4, 0.f}, // (-1 + 3 + 2) / 2, full
        {"later selection under way", ERankStateType::Selection, 0, 10, 100, 829, 2, 4, 0.5f},
        {"election, due", ERankStateType::Election, 0, 10, 100, 500, 2, 4, 1.f},
        {"election, far", ERankStateType::Election, 0, 10, 100, 365, 2, 4, 1.f - 96.f / 361.f},
        {"election near, limit 0: 0 / 0", ERankStateType::Election, 0, 10, 100, 465, 2, 0, 1.f},
        {"selection limit 0, ahead: +inf", ERankStateType::Selection, 0, 10, 100, 829, 0, 4, 0.f},
        {"selection limit 0, first, overdue: -inf", ERankStateType::Selection, 0, 0, 0, 20, 0, 4, 1.f},
        {"a phase outside the enum", static_cast<ERankStateType>(7), 0, 10, 0, 4, 2, 4, 0.f},
    };
    for (const auto& Case : Cases)
    {
        State->RanksStateType = Case.Phase;
        State->StartTotalDays = Case.Start;
        State->RankStartDelay = Case.Delay;
        State->LastFamilyRankSelectionDate = Case.LastSelection;
        State->TotalDays.DateInDays = Case.Today;
        // Changes the objects the game state already points to. The loop sets every varying input
        // for each row, so the fixture need not be rebuilt.
        Selection->DayLimit = Case.SelectionLimit;
        Election->DayLimit = Case.ElectionLimit;
        // Also rejects a NaN result, since no comparison with NaN holds.
        EXPECT_NEAR(State->GetRankTimeProgress(), Case.Expected, 1e-5f) << Case.Name;
    }
}

// Sums have to be formed in a wider type and only the final difference held to int32. With the
// last selection at MaxInt - 5 and today at MaxInt, the due dates lie beyond the range, yet the
// answers are the ordinary 730 - 5 = 725 and 365 - 5 = 360; limiting the due date first would give
// 0.
TEST_F(RankTimingTest, DaysUntilTheNextRanksDoNotOverflow)
{
    const struct
    {
        // Selection and Election are the expected days left. While LastSelection is 0, the
        // selection counts from Start plus Delay, but the election still counts 365 days from day
        // 0.
        int32 Start, Delay, LastSelection, Today, Selection, Election;
    } Cases[] = {
        {0, 10, 0, 4, 6, 361},
        {0, 10, 0, 25, -15, 340},
        {MaxInt, MaxInt, 0, 0, MaxInt, 365},
        {0, 10, 0, -MaxInt - 1 + 5, MaxInt, MaxInt},
        {0, 10, MaxInt - 5, 0, MaxInt, MaxInt},
        {0, 10, MaxInt - 5, MaxInt, 725, 360},
    };
    for (const auto& Case : Cases)
    {
        State->StartTotalDays = Case.Start;
        State->RankStartDelay = Case.Delay;
        State->LastFamilyRankSelectionDate = Case.LastSelection;
        State->TotalDays.DateInDays = Case.Today;
        EXPECT_EQ(State->GetDaysUntilNextRankSelection(), Case.Selection) << Case.Today;
        EXPECT_EQ(State->GetDaysUntilNextRankElection(), Case.Election) << Case.Today;
    }
}

TEST_F(DayWorkTest, RankSettersRecordTodayAndThePhase)
{
    State->TotalDays.DateInDays = 1234;
    State->SetLastFamilyRankSelectionDate();
    // Moving the day on between the setters shows that each keeps the day of its own call: 1234
    // must survive the second one.
    State->TotalDays.DateInDays = 1600;
    State->SetLastFamilyRankElectionDate();
    State->SetRankStateType(ERankStateType::Election);
    EXPECT_EQ(State->LastFamilyRankSelectionDate, 1234);
    EXPECT_EQ(State->LastFamilyRankElectionDate, 1600);
    EXPECT_EQ(State->GetRankStateType(), ERankStateType::Election);
}
