#include "SignalQuit.h"

#include <gtest/gtest.h>

#include <csignal>

#include <unistd.h>

namespace
{
class SignalQuitTest : public ::testing::Test
{
protected:
    void SetUp() override { GTEST_FLAG_SET(death_test_style, "threadsafe"); }
    void TearDown() override { SignalQuit::Uninstall(); }
};

// What a frame loop that never looks at the request does: nothing but wait.
[[noreturn]] void HangForever()
{
    for (;;)
    {
        pause();
    }
}
} // namespace

// The first signal only asks; the process goes on for the loop to end the game in order.
TEST_F(SignalQuitTest, TheFirstSignalAsksTheGameToEnd)
{
    SignalQuit::Install(60);
    EXPECT_EQ(SignalQuit::GetRequest(), 0);
    ASSERT_EQ(raise(SIGTERM), 0);
    EXPECT_EQ(SignalQuit::GetRequest(), SIGTERM);
    SignalQuit::Uninstall();
    struct sigaction Now = {};
    sigaction(SIGTERM, nullptr, &Now);
    EXPECT_EQ(Now.sa_handler, SIG_DFL) << "the handlers found at Install are back";
    sigaction(SIGALRM, nullptr, &Now);
    EXPECT_EQ(Now.sa_handler, SIG_DFL);
    EXPECT_EQ(alarm(0), 0u) << "no grace time left running";
}

// However the loop is stuck, the signal ends the process: a second one at once, or the first once
// its grace time is over.
TEST_F(SignalQuitTest, AStuckGameEndsByTheSignal)
{
    struct FCase
    {
        const char* Name;
        int Signal;
        int Repeats;
    };
    for (const FCase& Case : {FCase{"terminate twice", SIGTERM, 2}, FCase{"interrupt twice", SIGINT, 2}, FCase{"terminate, then the grace time", SIGTERM, 1}})
    {
        EXPECT_EXIT(
            {
                SignalQuit::Install(1);
                for (int Index = 0; Index < Case.Repeats; ++Index)
                {
                    raise(Case.Signal);
                }
                HangForever();
            },
            ::testing::KilledBySignal(Case.Signal), "")
            << Case.Name;
    }
}
