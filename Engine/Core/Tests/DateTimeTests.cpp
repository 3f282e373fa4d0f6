/*
 * Checks the calendar arithmetic and the text forms of FDateTime and FTimespan against fixed dates
 * with known results. One test reads the system clock instead and so has only loose bounds.
 */
#include "Misc/DateTime.h"

#include <gtest/gtest.h>

TEST(DateTime, FieldsAndFormats)
{
    const FDateTime Date(2024, 2, 29, 13, 5, 9, 42);
    EXPECT_EQ(Date.GetYear(), 2024);
    EXPECT_EQ(Date.GetMonth(), 2);
    EXPECT_EQ(Date.GetDay(), 29);
    EXPECT_EQ(Date.GetHour(), 13);
    EXPECT_EQ(Date.GetHour12(), 1);
    EXPECT_EQ(Date.GetMillisecond(), 42);
    EXPECT_EQ(Date.GetDayOfWeek(), EDayOfWeek::Thursday);
    // The count starts at 1: 31 days of January plus 29 give 60.
    EXPECT_EQ(Date.GetDayOfYear(), 60);
    EXPECT_EQ(Date.ToString(), FString("2024.02.29-13.05.09"));
    EXPECT_EQ(Date.ToString("%a %e %B %y, %I:%M %p (%s) 100%%"), FString("Thu 29 February 24, 01:05 PM (042) 100%"));
    EXPECT_EQ(Date.ToIso8601(), FString("2024-02-29T13:05:09.042Z"));
}

TEST(DateTime, UnixEpochAndParsing)
{
    EXPECT_EQ(FDateTime::FromUnixTimestamp(0), FDateTime(1970, 1, 1));
    EXPECT_EQ(FDateTime(2000, 1, 1).ToUnixTimestamp(), 946684800);
    EXPECT_EQ(FDateTime(1, 1, 1).GetTicks(), 0);
    EXPECT_EQ(FDateTime(1, 1, 1).GetDayOfWeek(), EDayOfWeek::Monday);

    FDateTime Parsed;
    ASSERT_TRUE(FDateTime::Parse("2023.12.31-23.59.58", Parsed));
    EXPECT_EQ(Parsed, FDateTime(2023, 12, 31, 23, 59, 58));
    ASSERT_TRUE(FDateTime::ParseIso8601("2023-06-01T10:00:00+02:00", Parsed));
    // The offset is taken off, so 10:00 at +02:00 is stored as 08:00 UTC.
    EXPECT_EQ(Parsed, FDateTime(2023, 6, 1, 8, 0, 0));
    for (const char* Bad : {"", "2023-02-30", "2023-13-01T00:00:00Z", "2023-01-01T25:00:00Z", "2023-01-01Tjunk"})
    {
        EXPECT_FALSE(FDateTime::ParseIso8601(Bad, Parsed)) << Bad;
    }
    EXPECT_FALSE(FDateTime::Validate(2023, 2, 29, 0, 0, 0, 0));
    // An invalid date gives the default value instead of rolling over to 1 March.
    EXPECT_EQ(FDateTime(2023, 2, 29), FDateTime());
}

TEST(DateTime, NowIsPlausible)
{
    const FDateTime Now = FDateTime::UtcNow();
    EXPECT_GE(Now.GetYear(), 2024);
    // The two clocks differ by the zone offset, at most 14 hours.
    EXPECT_LT((FDateTime::Now() - Now).GetDuration().GetTotalHours(), 15.0);
}

TEST(Timespan, ArithmeticAndText)
{
    const FTimespan Span(1, 2, 3, 4);
    EXPECT_EQ(Span.GetDays(), 1);
    EXPECT_EQ(Span.GetHours(), 2);
    EXPECT_EQ(Span.GetMinutes(), 3);
    EXPECT_EQ(Span.GetSeconds(), 4);
    EXPECT_EQ(Span.ToString(), FString("1.02:03:04.000"));
    // One sign covers the whole span.
    EXPECT_EQ((-FTimespan::FromSeconds(1.5)).ToString(), FString("-00:00:01.500"));
    // 2020 is a leap year, so 366 days reach the next 1 January.
    EXPECT_EQ(FDateTime(2020, 1, 1) + FTimespan::FromDays(366), FDateTime(2021, 1, 1));
    EXPECT_DOUBLE_EQ((FDateTime(2020, 1, 2) - FDateTime(2020, 1, 1)).GetTotalHours(), 24.0);
}
