#include "ClockWorld.h"
#include "LocalPlayer.h"

#include <array>

namespace
{
// The calendar walked one hour at a time, with no division: year, 0-based month, 0-based
// day, hour.
struct FReferenceClock
{
    std::array<int32, 4> Date;

    void AdvanceHour()
    {
        static constexpr int32 MonthDays[] = {31, 28, 31};
        auto& [Year, Month, Day, Hour] = Date;
        if (++Hour < 24)
        {
            return;
        }
        Hour = 0;
        if (++Day < MonthDays[Month])
        {
            return;
        }
        Day = 0;
        if (++Month < 3)
        {
            return;
        }
        Month = 0;
        ++Year;
    }
    std::string Text(const char* Event) const
    {
        return std::string(*FString::Printf("%s %d-%d-%d %d", Event, Date[0], Date[1], Date[2], Date[3]));
    }
};

struct ClockLoopTest : FClockWorldTest
{
    AClockTestController* Controller = nullptr;

    void SetUp() override
    {
        FClockWorldTest::SetUp();
        FString Error;
        ULocalPlayer* Player = GameInstance->CreateInitialPlayer(Error);
        ASSERT_TRUE(Player) << *Error;
        Controller = World->SpawnActor<AClockTestController>();
        Controller->SetPlayer(Player);
        World->BeginPlay();
        // What the first state change of the set-up does.
        State->SetActorTickEnabled(true);
    }
    // One real-time frame of the world, which dilates the game state's frame time.
    void WorldFrame()
    {
        World->Tick(LEVELTICK_All, 1.f / 30.f);
        ClockTestLog().Add("Frame");
    }
};
} // namespace

TEST_F(ClockLoopTest, FourTimesAcrossAYearBoundaryThroughTheWorldLoop)
{
    // A new campaign's first day, then forward to four days before its year ends.
    State->Years = 960;
    State->TotalDays.DateInDays = 960 * 90;
    State->StartTotalDays = 960 * 90;
    int32 Year = 0, Month = 0, Day = 0;
    UDaySettings::GetBirthdayData(State, State->TotalDays, Year, Month, Day);
    EXPECT_EQ(std::make_tuple(Year, Month, Day), std::make_tuple(960, 1, 1));
    SetDate(960, 2, 27, 0);
    State->TotalDays.DateInDays = 960 * 90 + 31 + 28 + 27;
    State->SetTimeMode(ECastrelTimeMode::FourTimes);
    TakeLog();

    constexpr int32 Frames = 120;
    for (int32 Frame = 0; Frame < Frames; ++Frame)
    {
        WorldFrame();
    }
    EXPECT_NEAR(World->GetTimeDilation(), 4.f, 1e-6f);

    // Every hour in calendar order with the values after its carries; the day, event, month
    // and year steps in their order; one autosave at the end of each frame that changed the
    // month, followed by the controller's event.
    FReferenceClock Reference{{960, 2, 27, 0}};
    const std::vector<std::string> Log = TakeLog();
    int32 HoursRun = 0, MonthFrames = 0, Saves = 0, Years = 0;
    bool MonthInFrame = false;
    for (size_t Index = 0; Index < Log.size();)
    {
        const std::string& Line = Log[Index];
        if (Line == "Frame")
        {
            MonthFrames += MonthInFrame ? 1 : 0;
            MonthInFrame = false;
            ++Index;
            continue;
        }
        if (Line == "Save Autosave quick")
        {
            ASSERT_TRUE(MonthInFrame) << Index;
            ASSERT_LT(Index + 2, Log.size());
            EXPECT_EQ(Log[Index + 1], "OnAutoSave");
            EXPECT_EQ(Log[Index + 2], "Frame");
            ++Saves;
            Index += 2;
            continue;
        }
        Reference.AdvanceHour();
        ++HoursRun;
        ASSERT_EQ(Line, Reference.Text("Hour")) << Index;
        ++Index;
        const auto& [RefYear, RefMonth, RefDay, RefHour] = Reference.Date;
        if (RefHour == 0)
        {
            ASSERT_EQ(Log[Index++], Reference.Text("Day"));
        }
        ASSERT_EQ(Log[Index++], "Events");
        if (RefHour == 0 && RefDay == 0)
        {
            ASSERT_EQ(Log[Index++], Reference.Text("Month"));
            MonthInFrame = true;
            if (RefMonth == 0)
            {
                ASSERT_EQ(Log[Index++], Reference.Text("Year"));
                ++Years;
            }
        }
    }
    EXPECT_EQ(Years, 1);
    EXPECT_GE(MonthFrames, 1);
    EXPECT_EQ(Saves, MonthFrames);

    // The clock ran as many hours as it reported, at 4 x the normal rate after the first frame.
    const int32 HoursOnTheClock = (State->TotalDays.DateInDays - (960 * 90 + 86)) * 24 + State->Hours;
    EXPECT_EQ(HoursRun, HoursOnTheClock);
    float TimeDeltas = 0.f;
    for (const float Delta : Listener->TimeDeltas)
    {
        TimeDeltas += Delta;
    }
    EXPECT_NEAR(TimeDeltas, HoursRun + State->Timer / State->TimerDelay, 1e-2f);
    EXPECT_EQ(Listener->TimeDeltas.Num(), Frames);
    EXPECT_NEAR(HoursRun, (1.f + 4.f * (Frames - 1)) / 30.f / 0.05f, 1.f);

    // Splitting the day count gives the clock's date on every new day.
    ASSERT_FALSE(Listener->DatesOfNewDays.IsEmpty());
    FReferenceClock Days{{960, 2, 27, 0}};
    for (const int32 Date : Listener->DatesOfNewDays)
    {
        for (int32 Hour = 0; Hour < 24; ++Hour)
        {
            Days.AdvanceHour();
        }
        UDaySettings::GetBirthdayData(State, FTessaronDate(Date), Year, Month, Day);
        EXPECT_EQ(std::make_tuple(Year, Month, Day), std::make_tuple(Days.Date[0], Days.Date[1] + 1, Days.Date[2] + 1)) << Date;
    }
}
