#include "Containers/Ticker.h"

#include <gtest/gtest.h>

#include <vector>

TEST(Ticker, ACallbackWithADelayRunsOncePerDelayOfRealTime)
{
    FTicker Ticker;
    std::vector<float> Calls;
    Ticker.AddTicker([&](float Delta) { Calls.push_back(Delta); return true; }, 10.f);
    for (int32 Step = 0; Step < 25; ++Step)
    {
        Ticker.Tick(1.f);
    }
    ASSERT_EQ(Calls.size(), 2u);
    EXPECT_FLOAT_EQ(Calls[0], 10.f);
    EXPECT_FLOAT_EQ(Calls[1], 10.f);
    // A long step runs it once, with the whole time since it last ran.
    Ticker.Tick(40.f);
    ASSERT_EQ(Calls.size(), 3u);
    EXPECT_FLOAT_EQ(Calls[2], 45.f);
}

TEST(Ticker, CallbacksLeaveByReturningFalseOrByTheirHandleEvenWhileRunning)
{
    FTicker Ticker;
    int32 Once = 0;
    int32 Every = 0;
    int32 Late = 0;
    Ticker.AddTicker([&](float) { ++Once; return false; });
    FTicker::FDelegateHandle EveryHandle = 0;
    EveryHandle = Ticker.AddTicker([&](float) {
        ++Every;
        // Added and removed from inside a callback: the new one waits for the next tick.
        Ticker.AddTicker([&](float) { ++Late; return true; });
        Ticker.RemoveTicker(EveryHandle);
        return true;
    });
    Ticker.Tick(0.1f);
    EXPECT_EQ(Once, 1);
    EXPECT_EQ(Every, 1);
    EXPECT_EQ(Late, 0);
    EXPECT_FALSE(Ticker.HasTicker(EveryHandle));
    Ticker.Tick(0.1f);
    EXPECT_EQ(Once, 1);
    EXPECT_EQ(Every, 1);
    EXPECT_EQ(Late, 1);
    EXPECT_NEAR(Ticker.GetCurrentTime(), 0.2, 1e-6);
}
