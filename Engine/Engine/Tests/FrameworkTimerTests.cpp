/*
 * Drives an FTimerManager by hand, with no world or engine loop, and checks when its callbacks
 * run. Frame raises GFrameCounter and ticks once; callbacks made by Record append names to Calls,
 * which shows how often and in which order timers fired. Whether a new timer counts the coming
 * step depends on whether the manager has already ticked in the current frame, so counter and tick
 * must move together unless a test splits them on purpose.
 */
#include "FrameworkTestTypes.h"
#include "TimerManager.h"
#include "UObject/GarbageCollection.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
// A timer manager ticked like the world does: one tick per frame.
class FrameworkTimerTest : public ::testing::Test
{
protected:
    FTimerManager Timers;
    TArray<FString> Calls;

    // Timers set in a test then count from the moment they are set.
    void SetUp() override { Frame(0.f); }

    void Frame(float DeltaTime, bool bPaused = false)
    {
        // Raised before the tick, so that after Frame the manager has ticked the current frame and
        // a timer set next counts at once.
        ++GFrameCounter;
        Timers.Tick(DeltaTime, bPaused);
    }
    std::function<void()> Record(const char* Name)
    {
        // Name is kept as a pointer, so pass literals; the fixture is captured too, so the
        // callback must not run after it is gone.
        return [this, Name]() { Calls.Add(FString(Name)); };
    }
    // The actor has no world and does not begin play, so its own timer does not start. The raw
    // pointer returned does not keep it from the collector.
    static AFrameworkTestActor* NewActor()
    {
        return NewObject<AFrameworkTestActor>(GetTransientPackage(), AFrameworkTestActor::StaticClass());
    }
};
} // namespace

TEST_F(FrameworkTimerTest, OneShotFiresOnceWhenItsTimeHasPassed)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("A"), 1.0f, false);
    EXPECT_TRUE(Handle.IsValid());
    EXPECT_TRUE(Timers.IsTimerActive(Handle));
    for (int32 Frame = 0; Frame < 3; ++Frame)
    {
        // The loop variable hides the method, hence this->. Three steps of 0.25 leave 0.25 of the
        // 1.0; the fourth lands exactly on the due time and fires.
        this->Frame(0.25f);
    }
    EXPECT_TRUE(Calls.IsEmpty());
    EXPECT_FLOAT_EQ(Timers.GetTimerRemaining(Handle), 0.25f);
    EXPECT_FLOAT_EQ(Timers.GetTimerElapsed(Handle), 0.75f);
    Frame(0.25f);
    EXPECT_EQ(Calls.Num(), 1);
    EXPECT_FALSE(Timers.TimerExists(Handle));
    // -1 is the answer for a handle with no timer, which keeps it apart from a remaining time of
    // 0.
    EXPECT_EQ(Timers.GetTimerRemaining(Handle), -1.f);
    EXPECT_EQ(Timers.GetTimerElapsed(Handle), -1.f);
    EXPECT_EQ(Timers.GetTimerRate(Handle), -1.f);
    Frame(5.f);
    EXPECT_EQ(Calls.Num(), 1);
}

TEST_F(FrameworkTimerTest, LoopingTimerCatchesUpWithEveryPeriodOfALongFrame)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("Loop"), 0.5f, true);
    Frame(0.4f);
    EXPECT_EQ(Calls.Num(), 0);
    Frame(0.2f);
    EXPECT_EQ(Calls.Num(), 1);
    // 0.6 + 1.6 = 2.2: periods due at 1.0, 1.5 and 2.0.
    Frame(1.6f);
    EXPECT_EQ(Calls.Num(), 4);
    // The next period is due at 2.5, and 2.5 - 2.2 = 0.3: time past a due point is carried over,
    // not lost.
    EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.3f, 1e-5f);
    EXPECT_TRUE(Timers.IsTimerActive(Handle));
}

TEST_F(FrameworkTimerTest, FirstDelayReplacesTheFirstPeriodOnly)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("Delayed"), 2.f, true, 0.5f);
    // Time after each step is 0.25, 0.5, 2.25, 2.5 and 4.5. The first call is due at 0.5 and later
    // ones 2 seconds apart, at 2.5 and 4.5.
    const struct
    {
        float Step;
        int32 ExpectedCalls;
    } Steps[] = {{0.25f, 0}, {0.25f, 1}, {1.75f, 1}, {0.25f, 2}, {2.f, 3}};
    for (const auto& Step : Steps)
    {
        Frame(Step.Step);
        EXPECT_EQ(Calls.Num(), Step.ExpectedCalls) << "after a step of " << Step.Step;
    }
    // A first delay of zero fires at the next tick.
    FTimerHandle Now;
    Timers.SetTimer(Now, Record("Now"), 1.f, false, 0.f);
    Frame(0.01f);
    // The looping timer is not due again until 6.5, so the last entry comes from the new timer.
    EXPECT_EQ(Calls.Last(), FString("Now"));
}

TEST_F(FrameworkTimerTest, PausedTimerKeepsItsRemainingTime)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("P"), 1.f, false);
    Frame(0.6f);
    Timers.PauseTimer(Handle);
    EXPECT_TRUE(Timers.IsTimerPaused(Handle));
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    EXPECT_TRUE(Timers.TimerExists(Handle));
    EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.4f, 1e-5f);
    // Ten seconds pass without being counted; the 0.4 left is then used up by the steps of 0.3 and
    // 0.1.
    Frame(10.f);
    EXPECT_TRUE(Calls.IsEmpty());
    EXPECT_NEAR(Timers.GetTimerRemaining(Handle), 0.4f, 1e-5f);
    Timers.UnPauseTimer(Handle);
    EXPECT_TRUE(Timers.IsTimerActive(Handle));
    Frame(0.3f);
    EXPECT_TRUE(Calls.IsEmpty());
    Frame(0.1f);
    EXPECT_EQ(Calls.Num(), 1);
}

TEST_F(FrameworkTimerTest, ClearAndZeroRateRemoveTheTimerAndInvalidateTheHandle)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("X"), 1.f, true);
    Timers.ClearTimer(Handle);
    EXPECT_FALSE(Handle.IsValid());
    FTimerHandle Other;
    Timers.SetTimer(Other, Record("Y"), 1.f, true);
    // A rate of zero on a live handle clears the timer it held and sets none.
    Timers.SetTimer(Other, Record("Y"), 0.f, true);
    EXPECT_FALSE(Other.IsValid());
    Frame(3.f);
    EXPECT_TRUE(Calls.IsEmpty());
    EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FrameworkTimerTest, SettingAgainOnAHandleReplacesTheTimer)
{
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Record("Old"), 1.f, true);
    // A copy of the old value, to show that it does not come to stand for the new timer.
    const FTimerHandle First = Handle;
    Timers.SetTimer(Handle, Record("New"), 2.f, false);
    EXPECT_NE(First, Handle);
    EXPECT_FALSE(Timers.TimerExists(First));
    // The old timer, looping each second, would have fired twice by now.
    Frame(2.f);
    ASSERT_EQ(Calls.Num(), 1);
    EXPECT_EQ(Calls[0], FString("New"));
}

TEST_F(FrameworkTimerTest, TimersDueInOneStepRunByDueTimeThenBySetOrder)
{
    FTimerHandle A, B, C;
    Timers.SetTimer(A, Record("A"), 0.3f, false);
    Timers.SetTimer(B, Record("B"), 0.1f, false);
    Timers.SetTimer(C, Record("C"), 0.3f, false);
    // All three fall due within one step: B at 0.1 goes first, while A and C tie at 0.3 and run in
    // the order they were set.
    Frame(1.f);
    EXPECT_EQ(Calls, (TArray<FString>{"B", "A", "C"}));
}

TEST_F(FrameworkTimerTest, CallbacksMaySetAndClearTimers)
{
    FTimerHandle Self, Chained, Victim;
    Timers.SetTimer(Victim, Record("Victim"), 0.5f, false);
    // The callback changes the timers while the manager is running them, and even clears the one
    // being run. Self fires at 0.25, so Chained is due at 1.25, and Victim is removed before its
    // due time of 0.5.
    Timers.SetTimer(
        Self,
        [&]()
        {
            Calls.Add("Self");
            // Counts from now: due one second after this call.
            Timers.SetTimer(Chained, Record("Chained"), 1.f, false);
            Timers.ClearTimer(Victim);
            Timers.ClearTimer(Self);
        },
        0.25f, true);
    Frame(0.25f);
    EXPECT_EQ(Calls, (TArray<FString>{"Self"}));
    EXPECT_FALSE(Timers.TimerExists(Self));
    Frame(0.75f);
    EXPECT_EQ(Calls.Num(), 1);
    Frame(0.25f);
    EXPECT_EQ(Calls, (TArray<FString>{"Self", "Chained"}));
}

TEST_F(FrameworkTimerTest, ATimerSetBeforeTheFramesTickStartsCountingAfterIt)
{
    Frame(0.1f);
    // Begins a frame without ticking, as when game code sets a timer before the manager's turn.
    ++GFrameCounter;
    FTimerHandle Early;
    Timers.SetTimer(Early, Record("Early"), 0.5f, false);
    EXPECT_TRUE(Timers.IsTimerPending(Early));
    Timers.Tick(0.5f);
    EXPECT_TRUE(Calls.IsEmpty()) << "the step of the frame it was set in does not count";
    // Set after the manager ticked this frame: counts from now.
    FTimerHandle Late;
    Timers.SetTimer(Late, Record("Late"), 0.5f, false);
    EXPECT_FALSE(Timers.IsTimerPending(Late));
    // Both have 0.5 to run here: Early began to count after the tick, Late when it was set.
    Frame(0.5f);
    EXPECT_EQ(Calls, (TArray<FString>{"Early", "Late"}));
}

TEST_F(FrameworkTimerTest, TimerByFunctionNameCallsTheObjectAndDropsItWhenGone)
{
    AFrameworkTestActor* Actor = NewActor();
    FTimerHandle Handle;
    Timers.SetTimer(Handle, Actor, FName("OnTimer"), 1.f, true);
    Frame(1.f);
    EXPECT_EQ(Actor->TimerCount, 1);
    Actor->MarkPendingKill();
    // The handle reads as gone as soon as the object is pending kill, before the manager ticks
    // again.
    EXPECT_FALSE(Timers.TimerExists(Handle));
    EXPECT_FALSE(Timers.IsTimerActive(Handle));
    Frame(1.f);
    EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FrameworkTimerTest, WeakLambdaAndMemberTimersAreDroppedWithTheirObject)
{
    AFrameworkTestActor* Actor = NewActor();
    FTimerHandle Lambda, Member;
    Timers.SetTimer(Lambda, FTimerDelegate::CreateWeakLambda(Actor, Record("Weak")), 1.f, true);
    Timers.SetTimer(Member, Actor, &AFrameworkTestActor::OnTimer, 1.f, true);
    Frame(1.f);
    EXPECT_EQ(Calls.Num(), 1);
    EXPECT_EQ(Actor->TimerCount, 1);
    // Actor must not be used after the collection; the weak pointer is how the test confirms that
    // it went.
    const TWeakObjectPtr<AFrameworkTestActor> Weak(Actor);
    Actor->MarkPendingKill();
    CollectGarbage();
    EXPECT_FALSE(Weak.IsValid());
    Frame(1.f);
    EXPECT_EQ(Calls.Num(), 1);
    EXPECT_EQ(Timers.GetNumTimers(), 0);
}

TEST_F(FrameworkTimerTest, ClearAllTimersForObjectLeavesOthers)
{
    AFrameworkTestActor* Actor = NewActor();
    FTimerHandle Mine, Other;
    Timers.SetTimer(Mine, Actor, FName("OnTimer"), 1.f, true);
    Timers.SetTimer(Other, Record("Other"), 1.f, true);
    // The Record timer is bound to no object, so clearing by object passes it over.
    Timers.ClearAllTimersForObject(Actor);
    Frame(1.f);
    EXPECT_EQ(Actor->TimerCount, 0);
    EXPECT_EQ(Calls.Num(), 1);
}

TEST_F(FrameworkTimerTest, FunctionsWithParametersAreNotTimerTargets)
{
    AFrameworkTestActor* Actor = NewActor();
    const struct
    {
        const char* Function;
    } Cases[] = {{"TakesAnInt"}, {"NoSuchFunction"}};
    for (const auto& Case : Cases)
    {
        // A timer has no argument to give, so a function with a parameter is refused like an
        // unknown name: the delegate stays unbound and SetTimer keeps no timer.
        const FTimerDelegate Delegate = FTimerDelegate::CreateUFunction(Actor, FName(Case.Function));
        EXPECT_FALSE(Delegate.IsBound()) << Case.Function;
        FTimerHandle Handle;
        Timers.SetTimer(Handle, Actor, FName(Case.Function), 1.f, true);
        Frame(1.f);
        EXPECT_FALSE(Timers.TimerExists(Handle)) << Case.Function;
    }
    EXPECT_EQ(Actor->Score, 0);
}

TEST_F(FrameworkTimerTest, WhilePausedOnlyTimersOfObjectsThatTickWhenPausedRun)
{
    AFrameworkTestActor* Holds = NewActor();
    AFrameworkTestActor* Runs = NewActor();
    Runs->PrimaryActorTick.bTickEvenWhenPaused = true;
    FTimerHandle A, B, C;
    Timers.SetTimer(A, Holds, FName("OnTimer"), 1.f, true);
    Timers.SetTimer(B, Runs, FName("OnTimer"), 1.f, true);
    Timers.SetTimer(C, Record("NoObject"), 1.f, true);
    Frame(0.5f);
    // In this paused step Runs goes from 0.5 to 2.5 and fires for 1.0 and 2.0, while the others
    // stay at 0.5. A callback without an object has no tick setting that would let it run, so it
    // waits as well.
    Frame(2.f, true);
    EXPECT_EQ(Holds->TimerCount, 0);
    EXPECT_EQ(Runs->TimerCount, 2);
    EXPECT_TRUE(Calls.IsEmpty());
    EXPECT_NEAR(Timers.GetTimerRemaining(A), 0.5f, 1e-5f);
    Frame(0.5f);
    EXPECT_EQ(Holds->TimerCount, 1);
    EXPECT_EQ(Calls.Num(), 1);
}

TEST_F(FrameworkTimerTest, NextTickTimerRunsOnce)
{
    Timers.SetTimerForNextTick(Record("Next"));
    Frame(0.001f);
    Frame(1.f);
    EXPECT_EQ(Calls, (TArray<FString>{"Next"}));
}

TEST_F(FrameworkTimerTest, ACallbackThatSetsItselfAgainWaitsForTheNextStep)
{
    FTimerHandle Handle;
    // Hides the fixture's Calls; a plain count is enough here.
    int32 Calls = 0;
    std::function<void()> Again = [&]()
    {
        ++Calls;
        // With a zero delay the new timer is due at once. If the manager ran it in the same step,
        // the callback would set itself again without end and Frame would not return.
        Timers.SetTimer(Handle, FTimerDelegate::CreateLambda(Again), 1.f, false, 0.f);
    };
    Timers.SetTimer(Handle, FTimerDelegate::CreateLambda(Again), 1.f, false, 0.f);
    Frame(0.1f);
    EXPECT_EQ(Calls, 1);
    Frame(0.1f);
    EXPECT_EQ(Calls, 2);
}
