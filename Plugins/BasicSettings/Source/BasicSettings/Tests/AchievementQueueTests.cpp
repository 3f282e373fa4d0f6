/*
 * Runs a game instance's achievement queue with an entry class that logs its activations instead
 * of calling a platform. Requests go in through the instance, the head is active, and deactivating
 * it lets the next one start, so the order of names in the log shows the order of activation. The
 * remaining cases cover latent callers, an unset entry class, a controller destroyed while its
 * request is at the head, and a missing controller.
 */
#include "AchievementTestTypes.h"
#include "BasicSettings_GameInstance.h"
#include "Misc/FatalError.h"
#include "PlayerController.h"

#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

namespace
{
class AchievementQueue : public ::testing::Test
{
protected:
    UBasicSettings_GameInstance* Instance = nullptr;
    APlayerController* Controller = nullptr;

    void SetUp() override
    {
        // The log is a static array shared by the tests of this process, so names left by an
        // earlier test must go first.
        UAchievementTestEntry::Log().Reset();
        Instance = NewObject<UBasicSettings_GameInstance>();
        Instance->HandleAchievementQueueClass = UAchievementTestEntry::StaticClass();
        Instance->IncreaseAchievementQueueClass = UAchievementTestEntry::StaticClass();
        Instance->SetAchievementQueueClass = UAchievementTestEntry::StaticClass();
        Controller = NewObject<APlayerController>();
    }
    static const TArray<FName>& Activated() { return UAchievementTestEntry::Log(); }
};
} // namespace

TEST_F(AchievementQueue, OnlyTheHeadIsActiveAndTheNextFollowsItsDeactivation)
{
    ASSERT_TRUE(Instance->HandleAchievement(Controller, "First"));
    ASSERT_TRUE(Instance->IncreaseAchievementStat(Controller, "Battles", 2, 10, "Second"));
    EXPECT_EQ(Activated(), (TArray<FName>{"First"}));
    ASSERT_EQ(Instance->AchievementQueue.Num(), 2);
    // Read while Second still waits at index 1; the deactivation below moves it to index 0.
    const UAchievementQueue* Second = Instance->AchievementQueue[1];
    EXPECT_EQ(Second->StatName, FName("Battles"));
    EXPECT_EQ(Second->StatValue, 2);
    EXPECT_EQ(Second->MaxValue, 10);
    EXPECT_EQ(Second->PlayerController.Get(), Controller);
    EXPECT_EQ(Second->GetOuter(), Controller);

    Instance->AchievementQueue[0]->Deactivate();
    EXPECT_EQ(Activated(), (TArray<FName>{"First", "Second"}));
    Instance->AchievementQueue[0]->Deactivate();
    EXPECT_TRUE(Instance->AchievementQueue.IsEmpty());
}

TEST_F(AchievementQueue, ALatentCallerResumesOnlyOnDeactivation)
{
    UAchievementTestWaiter* Waiter = NewObject<UAchievementTestWaiter>();
    // The 7 is the linkage that Resume receives; the waiter starts at -1, so an early resume would
    // show.
    Instance->SetAchievementStatLatent(Controller, "Gold", 5, 5, "Rich", FLatentActionInfo(7, 1, "Resume", Waiter));
    EXPECT_EQ(Waiter->ResumedLinkage, -1);
    Instance->AchievementQueue[0]->Deactivate();
    EXPECT_EQ(Waiter->ResumedLinkage, 7);
}

TEST_F(AchievementQueue, AnUnsetEntryClassQueuesNothing)
{
    Instance->HandleAchievementQueueClass = nullptr;
    EXPECT_FALSE(Instance->HandleAchievement(Controller, "First"));
    EXPECT_TRUE(Instance->AchievementQueue.IsEmpty());
}

TEST_F(AchievementQueue, ADeadHeadCleanedAwayDoesNotStallTheWaitingRequests)
{
    APlayerController* Gone = NewObject<APlayerController>();
    ASSERT_TRUE(Instance->HandleAchievement(Gone, "Orphan"));
    ASSERT_TRUE(Instance->HandleAchievement(Controller, "Waiting"));
    EXPECT_EQ(Activated(), (TArray<FName>{"Orphan"}));
    // The request stays at the head after its controller dies; the next HandleAchievement call
    // cleans it away, and that leaves Waiting and Third.
    Gone->MarkPendingKill();
    ASSERT_TRUE(Instance->HandleAchievement(Controller, "Third"));
    EXPECT_EQ(Activated(), (TArray<FName>{"Orphan", "Waiting"})) << "the new head is activated after cleaning";
    ASSERT_EQ(Instance->AchievementQueue.Num(), 2);
    Instance->AchievementQueue[0]->Deactivate();
    EXPECT_EQ(Activated(), (TArray<FName>{"Orphan", "Waiting", "Third"}));
}

TEST_F(AchievementQueue, ARequestWithoutAControllerIsFatal)
{
    // Turns the fatal error into an exception for this scope, so the test can read the message
    // instead of ending the process.
    FScopedFatalErrorCatcher Catcher;
    try
    {
        Instance->HandleAchievement(nullptr, "First");
        ADD_FAILURE() << "no fatal error";
    }
    catch (const FFatalErrorException& Error)
    {
        EXPECT_TRUE(Error.Message.Contains("No controller for CreateAchievementStat_Internal AchievementTestEntry!")) << *Error.Message;
    }
}
