/*
 * Checks how the day settings turn a count of days into year, month and day, compose it back, and
 * take their calendar from the ini. Split and Compose wrap the conversions with a null context, so
 * a test chooses its calendar through the project it builds and the singleton it makes or leaves
 * out. Without a singleton the functions read the ini through a temporary object; once GetInstance
 * has made one, they read that object until ClearInstance drops it. The project has to come before
 * the first conversion, and a log capture before the call whose messages it checks.
 */
#include "TessaronTestProject.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectIterator.h"

#include <algorithm>
#include <limits>
#include <tuple>

namespace
{
constexpr int32 MinInt = std::numeric_limits<int32>::min();
constexpr int32 MaxInt = std::numeric_limits<int32>::max();

using FYmd = std::tuple<int32, int32, int32>;

FYmd Split(int32 Days)
{
    // -7 is not a valid month or day, so an output that GetBirthdayData leaves untouched shows up
    // as a mismatch.
    int32 Year = -7, Month = -7, Day = -7;
    UDaySettings::GetBirthdayData(nullptr, FTessaronDate(Days), Year, Month, Day);
    return {Year, Month, Day};
}

int32 Compose(int32 Year, int32 Month, int32 Day)
{
    // Starts from a value that the table of composed dates does not expect, so a date left
    // unwritten is noticed there.
    FTessaronDate Date(-7);
    UDaySettings::SetBirthdayData(nullptr, Date, Year, Month, Day);
    return Date.DateInDays;
}

// The fixture's Game ini: months of 31, 28 and 31 days (90 a year), first year 960.
struct DaySettingsTest : testing::Test
{
    FTessaronTestProject Project;
};

// A Game ini of the test's own, for calendars the checked-in one does not have.
struct FOwnCalendar
{
    // Declared before Project because members are initialised in declaration order: Write has to
    // put the ini on disk, and Content has to hold its directory, before Project is given that
    // path.
    std::filesystem::path Content;
    FTessaronTestProject Project;

    static std::filesystem::path Write(const char* Ini)
    {
        const std::filesystem::path Dir = TessaronTest::MakeScratchDir("Tessaron_Calendar_Content");
        std::filesystem::create_directories(Dir / "Config");
        // EXPECT rather than ASSERT, since a fatal assertion returns without a value and does not
        // compile in a function that returns a path.
        EXPECT_TRUE(FFileHelper::SaveStringToFile(FString("[/Script/Tessaron.DaySettings]\n") + Ini,
                                                  FString((Dir / "Config" / "DefaultGame.ini").string())));
        return Dir;
    }
    explicit FOwnCalendar(const char* Ini) : Content(Write(Ini)), Project(FString(Content.string()), "Tessaron_Calendar") {}
};
} // namespace

// Days before day 0 belong to negative years, so the division rounds down: -91 is year -2 with 89
// days left, which is month 3, day 31. At the top, 2147483647 is 23860929 years of 90 days and 37
// days more; 31 of those pass month 1 and leave day 7 of month 2.
TEST_F(DaySettingsTest, SplitsTheDatesOfAThreeMonthCalendar)
{
    const struct
    {
        int32 Days;
        FYmd Expected;
    } Cases[] = {
        {0, {0, 1, 1}},     {30, {0, 1, 31}},     {31, {0, 2, 1}},        {58, {0, 2, 28}},         {59, {0, 3, 1}},
        {89, {0, 3, 31}},   {90, {1, 1, 1}},      {238, {2, 2, 28}},      {-1, {-1, 3, 31}},        {-90, {-1, 1, 1}},
        {-91, {-2, 3, 31}}, {86400, {960, 1, 1}}, {MaxInt, {23860929, 2, 7}}, {MinInt, {-23860930, 2, 22}},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(Split(Case.Days), Case.Expected) << Case.Days;
        const auto [Year, Month, Day] = Case.Expected;
        EXPECT_EQ(UDaySettings::GetBirthYear(nullptr, FTessaronDate(Case.Days)), Year) << Case.Days;
        EXPECT_EQ(UDaySettings::GetBirthMonth(nullptr, FTessaronDate(Case.Days)), Month) << Case.Days;
        EXPECT_EQ(UDaySettings::GetBirthDay(nullptr, FTessaronDate(Case.Days)), Day) << Case.Days;
    }
}

// The day is clamped to the length of the month that the clamped month number gives, and the sum
// is held to the int32 range. {2, 5, 40} is 180 days for the years, 59 for months 1 and 2, and 30
// into month 3: 269. Year 23860930 would start at day 2147483700, so it gives MaxInt.
TEST_F(DaySettingsTest, ComposesDatesClampingMonthAndDayIntoTheCalendar)
{
    const struct
    {
        FYmd Date;
        int32 Expected;
    } Cases[] = {
        {{0, 1, 1}, 0},
        {{2, 2, 28}, 238},
        {{2, 5, 40}, 269},    // month 3, day 31
        {{2, 0, 0}, 180},     // month 1, day 1
        {{2, 2, 29}, 238},    // February has 28 days
        {{-1, 3, 31}, -1},
        {{960, 1, 1}, 86400}, // the first day of a campaign
        {{MaxInt, MaxInt, MaxInt}, MaxInt},
        {{MinInt, MinInt, MinInt}, MinInt},
        {{MaxInt / 90 + 1, 1, 1}, MaxInt},
        {{2, MinInt, MaxInt}, 210}, // month 1, day 31
    };
    for (const auto& Case : Cases)
    {
        const auto [Year, Month, Day] = Case.Date;
        EXPECT_EQ(Compose(Year, Month, Day), Case.Expected) << Year << "-" << Month << "-" << Day;
    }
}

TEST_F(DaySettingsTest, SplitAndComposeAgreeWithCountingDayByDay)
{
    // The reference walks the calendar one day at a time, with no division anywhere.
    const int32 MonthDays[] = {31, 28, 31};
    // Day -270 is three years of 90 days before day 0. The walk crosses year 0, where a division
    // that truncates towards zero would go wrong.
    int32 Year = -3, Month = 1, Day = 1;
    for (int32 Days = -270; Days < 400; ++Days)
    {
        ASSERT_EQ(Split(Days), FYmd(Year, Month, Day)) << Days;
        ASSERT_EQ(Compose(Year, Month, Day), Days);
        if (++Day > MonthDays[Month - 1])
        {
            Day = 1;
            if (++Month > 3)
            {
                Month = 1;
                ++Year;
            }
        }
    }
    // For MinInt the year starts at day -2147483700, below the int32 range, and only the 52 days
    // after it bring the sum back inside. Clamping or wrapping before the days are added would
    // break the round trip.
    for (const int32 Days : {MinInt, MinInt + 1, MaxInt - 1, MaxInt, 86400, -86400})
    {
        const auto [SplitYear, SplitMonth, SplitDay] = Split(Days);
        EXPECT_EQ(Compose(SplitYear, SplitMonth, SplitDay), Days);
    }
}

TEST_F(DaySettingsTest, GettersReadTheIniAndTheClassDefaults)
{
    EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), 90);
    EXPECT_EQ(UDaySettings::GetNumberOfMonths(nullptr), 3);
    EXPECT_EQ(UDaySettings::GetFirstYear(nullptr), 960);
    const struct
    {
        // Counted from 0 here, unlike the months of a split date; an index outside the calendar
        // gives 0 days.
        int32 Month;
        int32 Expected;
    } Months[] = {{0, 31}, {1, 28}, {2, 31}, {-1, 0}, {3, 0}, {MinInt, 0}, {MaxInt, 0}};
    for (const auto& Case : Months)
    {
        EXPECT_EQ(UDaySettings::GetDaysInMonth(nullptr, Case.Month), Case.Expected) << Case.Month;
    }

    // Set in the ini: 4 and 60; the others keep their class defaults.
    EXPECT_EQ(UDaySettings::GetPortrait_BabyAge(nullptr), 4);
    EXPECT_EQ(UDaySettings::GetPortrait_AdultAge(nullptr), 18);
    EXPECT_EQ(UDaySettings::GetPortrait_MiddleAge(nullptr), 36);
    EXPECT_EQ(UDaySettings::GetPortrait_OldAge(nullptr), 50);
    EXPECT_EQ(UDaySettings::GetGameplay_ChildAge(nullptr), 5);
    EXPECT_EQ(UDaySettings::GetGameplay_YoungAge(nullptr), 10);
    EXPECT_EQ(UDaySettings::GetGameplay_AdultAge(nullptr), 16);
    EXPECT_EQ(UDaySettings::GetGameplay_MiddleAge(nullptr), 36);
    EXPECT_EQ(UDaySettings::GetGameplay_Elderly(nullptr), 60);
}

TEST_F(DaySettingsTest, TheSingletonIsWhatTheFunctionsReadWhileItIsSet)
{
    UObject* Outer = NewObject<UObject>();
    UDaySettings* Settings = UDaySettings::GetInstance(Outer);
    ASSERT_NE(Settings, nullptr);
    EXPECT_EQ(Settings->GetOuter(), Outer);
    EXPECT_TRUE(Settings->IsRooted());
    // With an instance in place, a different outer neither replaces nor moves it.
    EXPECT_EQ(UDaySettings::GetInstance(nullptr), Settings);

    // A change to the live object shows at once; a temporary would read the ini instead.
    Settings->Months = {10, 10};
    EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), 20);
    // With 20 days a year, 25 is one year and 5 days, so the sixth day of month 1.
    EXPECT_EQ(Split(25), FYmd(1, 1, 6));

    UDaySettings::ClearInstance();
    EXPECT_FALSE(Settings->IsRooted());
    EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), 90);
    EXPECT_NE(UDaySettings::GetInstance(nullptr), Settings);
}

TEST_F(DaySettingsTest, AUsableCalendarReportsNothing)
{
    FTessaronLogCapture Log;
    UDaySettings::GetInstance(nullptr);
    EXPECT_TRUE(Log.Text.IsEmpty()) << Log.Text;
    EXPECT_TRUE(Project.AnalyticsEvents().IsEmpty());
}

TEST(DaySettingsCalendars, UnusableCalendarsAreReportedOnceWhenTheSingletonIsMadeAndNeverDivideByZero)
{
    const struct
    {
        // The leading dot appends an entry even if the same value is already there, which the two
        // months of 31 days need.
        const char* Ini;
        const char* Error; // empty: usable
        // An unusable calendar can still have a sum: 31 + 0 + 31 is 62 and 31 - 40 is -9. So this
        // number alone does not tell whether dates can be split.
        int32 DaysInYear;
        // Separate from Error: a first year out of range, 23860930 * 90 = 2147483700, is reported
        // but leaves the months usable.
        bool bUsableMonths;
    } Cases[] = {
        {"FirstYear=5\n", "the calendar has no months", 0, false},
        {".Months=31\n.Months=0\n.Months=31\n", "month 2 of the calendar has 0 days", 62, false},
        {".Months=31\n.Months=-40\n", "month 2 of the calendar has -40 days", -9, false},
        {".Months=2147483647\n.Months=1\n", "year of 2147483648 days does not fit in 32 bits", 0, false},
        {"FirstYear=23860930\n.Months=31\n.Months=28\n.Months=31\n", "year 23860930 of 90 days, does not fit", 90, true},
        {"FirstYear=-23860929\n.Months=31\n.Months=28\n.Months=31\n", "", 90, true},
        {"FirstYear=1\n.Months=1\n", "", 1, true},
    };
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Ini);
        FOwnCalendar Calendar(Case.Ini);
        FTessaronLogCapture Log;
        UDaySettings* Settings = UDaySettings::GetInstance(nullptr);
        // Returns the instance already made and must not report again; the exact comparison of the
        // log below relies on that.
        UDaySettings::GetInstance(nullptr);
        const FString Events = Calendar.Project.AnalyticsEvents();
        if (*Case.Error)
        {
            EXPECT_TRUE(Settings->GetCalendarError().Contains(Case.Error)) << Settings->GetCalendarError();
            EXPECT_EQ(Log.Text, "Configuration error in the day settings: " + Settings->GetCalendarError() + "\n");
            EXPECT_EQ(std::count(Events.ToStdString().begin(), Events.ToStdString().end(), '\n'), 1) << Events;
            EXPECT_TRUE(Events.Contains("\"Type\":\"Error\"")) << Events;
            EXPECT_TRUE(Events.Contains(Case.Error)) << Events;
        }
        else
        {
            EXPECT_TRUE(Settings->GetCalendarError().IsEmpty()) << Settings->GetCalendarError();
            EXPECT_TRUE(Log.Text.IsEmpty()) << Log.Text;
            EXPECT_TRUE(Events.IsEmpty()) << Events;
        }
        EXPECT_EQ(Settings->HasUsableMonths(), Case.bUsableMonths);
        EXPECT_EQ(UDaySettings::GetDaysInYear(nullptr), Case.DaysInYear);
        if (!Case.bUsableMonths)
        {
            // What a missing calendar gives, for every date.
            for (const int32 Days : {0, 1, -1, 89, MaxInt, MinInt})
            {
                EXPECT_EQ(Split(Days), FYmd(0, 1, 0)) << Days;
            }
            EXPECT_EQ(Compose(3, 2, 1), 0);
            EXPECT_EQ(Compose(MaxInt, MaxInt, MaxInt), 0);
        }
        else
        {
            const auto [Year, Month, Day] = Split(MaxInt);
            // Holds for the calendar of one day a year too, where MaxInt is the first day of year
            // 2147483647.
            EXPECT_EQ(Compose(Year, Month, Day), MaxInt);
        }
    }
}

TEST(DaySettingsCalendars, TemporarySettingsAreNotKeptAndReportNothing)
{
    FOwnCalendar Calendar(".Months=0\n");
    FTessaronLogCapture Log;
    UObject* Outer = NewObject<UObject>();
    // Rooted so that it outlives the collection and its address stays valid for the comparison
    // below. A temporary that was kept would still have it as outer and be counted.
    Outer->AddToRoot();
    // The month of 0 days still counts as an entry, though no date can be split by it.
    EXPECT_EQ(UDaySettings::GetNumberOfMonths(Outer), 1);
    EXPECT_EQ(Split(5), FYmd(0, 1, 0));
    EXPECT_TRUE(Log.Text.IsEmpty()) << Log.Text;
    CollectGarbage();
    int32 Left = 0;
    for (TObjectIterator<UDaySettings> It; It; ++It)
    {
        Left += It->GetOuter() == Outer ? 1 : 0;
    }
    EXPECT_EQ(Left, 0);
    Outer->RemoveFromRoot();
}
