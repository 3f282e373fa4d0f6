/*
 * Tests the parts of a delegation that work without a journey: repair after loading, the child
 * events it carries, the count of waiting days and the run statistics. The fixture fills the
 * delegation's fields by hand and registers it with the game instance, so it starts as a loaded
 * one would, with no start event. Each test then changes a few fields, calls one operation and
 * checks the delegation together with the objects around it, such as the family, the event manager
 * or the game instance.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"

#include "Characters/DelegationData.h"
#include "EENM_ChildEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Strategy/StrategyPlayerController.h"

namespace
{
// A delegation of Home's leader, restored or holding child events, without a trip.
class FDelegationKeepingTest : public FCharacterTest
{
protected:
    AStrategyPlayerController* Strategy = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    UFamilyBase* Home = nullptr;
    URecordingDelegation* Delegation = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        Strategy = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        // The controller passed to the restore carries the event manager, so the test can look
        // there for a binding left by the delegation.
        Strategy->EventManager = Manager;
        Home = MakeFamily("Home");
        Delegation = NewObject<URecordingDelegation>(GameInstance);
        Delegation->DelegationData = NewObject<UDelegationData>(GameInstance, "Visit");
        Delegation->FamilyBase = Home;
        Delegation->GameInstance = GameInstance;
        // Registered by hand because no send takes place. The restore test checks that it leaves
        // this list, and the summary counts it as running.
        GameInstance->Delegations.Add(Delegation);
    }
    UEENM_ChildEvent* MakeChild(const char* ID)
    {
        auto* Child = NewObject<UEENM_ChildEvent>(Delegation);
        Child->ID = ID;
        // IDs are not made unique, so the same ID can be added several times.
        Delegation->ChildEvents.Add(Child);
        return Child;
    }
};

TEST_F(FDelegationKeepingTest, ARestoreEndsADelegationWithoutDataAndClearsABuildingIndexOutsideTheList)
{
    auto* Seat = World->SpawnActor<AFiefdom>();
    auto* Castle = NewObject<UCastleData>(Seat);
    Castle->Buildings.SetNum(2);
    Delegation->BuildingData = Castle;
    struct FIndexCase
    {
        int32 Saved;
        int32 Restored;
    };
    // With two buildings, 0 and 1 are valid. So 1 stays, while 2, the first index past the end,
    // and -7 both become -1, and -1 itself is left as it is.
    for (const FIndexCase& Case : {FIndexCase{1, 1}, FIndexCase{2, -1}, FIndexCase{-7, -1}, FIndexCase{-1, -1}})
    {
        Delegation->BuildingIndex = Case.Saved;
        Delegation->OnPostRestored(GameInstance, Strategy);
        EXPECT_EQ(Delegation->BuildingIndex, Case.Restored) << Case.Saved;
    }
    Delegation->BuildingData.Reset();
    // Index 0 would be valid with a building, so the -1 can only come from the missing
    // BuildingData.
    Delegation->BuildingIndex = 0;
    Delegation->OnPostRestored(GameInstance, Strategy);
    EXPECT_EQ(Delegation->BuildingIndex, -1) << "no building to index";

    Delegation->DelegationData = nullptr;
    // A pending event would be a reason to wait for the manager. It is set so that the last check
    // proves that ending goes before waiting.
    Delegation->NeedsToTriggerEvent = true;
    Delegation->OnPostRestored(GameInstance, Strategy);
    EXPECT_TRUE(Delegation->Stopped);
    EXPECT_FALSE(GameInstance->Delegations.Contains(Delegation));
    EXPECT_FALSE(Manager->OnActiveEventRemoved.Contains(Delegation, "DoTriggerEvent")) << "an ended delegation waits for nothing";
}

TEST_F(FDelegationKeepingTest, ChildEventsAreFoundRemovedAndHandedOnByID)
{
    MakeChild("Ransom");
    UEENM_ChildEvent* Gift = MakeChild("Gift");
    MakeChild("Ransom");
    EXPECT_TRUE(Delegation->HasChildEvent("Gift"));
    // NAME_None matches any child event, so this asks whether there is one at all.
    EXPECT_TRUE(Delegation->HasChildEvent(NAME_None));
    EXPECT_FALSE(Delegation->HasChildEvent("Oath"));
    EXPECT_FALSE(Delegation->ProcessChildEvent("Oath"));
    // Removes each event with that ID, not just the first: both Ransom entries go and Gift stays.
    Delegation->DeleteChildEvent("Ransom");
    EXPECT_EQ(Delegation->ChildEvents, (TArray<UEENM_ChildEvent*>{Gift}));
    // Handing on moves the event: it leaves the delegation's list and appears in the family's. An
    // unknown ID returns false, as with Oath above.
    EXPECT_TRUE(Delegation->ProcessChildEvent("Gift"));
    EXPECT_TRUE(Delegation->ChildEvents.IsEmpty());
    EXPECT_TRUE(Home->ChildEvents.Contains(Gift)) << "the family keeps what the delegation passed on";
    MakeChild("Ransom");
    MakeChild("Gift");
    // As in the lookup, NAME_None stands for any ID, so the whole list is emptied.
    Delegation->DeleteChildEvent(NAME_None);
    EXPECT_TRUE(Delegation->ChildEvents.IsEmpty());
}

TEST_F(FDelegationKeepingTest, WaitingCountsFromTheFirstDayOnceTheStartWasAnnounced)
{
    auto* Inn = World->SpawnActor<AFiefdom>();
    // The delegation already stands at its target, so the call below waits instead of moving.
    Delegation->CurrentNode = Inn;
    struct FDay
    {
        bool Announced;
        int32 WaitingAfter;
    };
    // The rows build on each other, as WaitingTime is not reset between them. Until the start is
    // announced the count is held at 1, and after that each new day adds one: 1, 1, 2, 3.
    for (const FDay& Day : {FDay{false, 1}, FDay{false, 1}, FDay{true, 2}, FDay{true, 3}})
    {
        Delegation->DidTriggerStartWaiting = Day.Announced;
        EXPECT_TRUE(Delegation->MoveOrWaitToLocation(Inn, true));
        EXPECT_EQ(Delegation->WaitingTime, Day.WaitingAfter);
    }
    EXPECT_FALSE(Delegation->MoveOrWaitToLocation(Inn, false)) << "no new day";
    EXPECT_FALSE(Delegation->ReduceDuration()) << "no trips to take off";
    Delegation->Duration = 3;
    EXPECT_TRUE(Delegation->ReduceDuration());
    EXPECT_EQ(Delegation->Duration, 2);
}
TEST_F(FDelegationKeepingTest, TheSummaryCountsEachKindSentArrivedAndSucceededAndARequestNobodyWillAnswer)
{
    FDelegationStatistics& Stats = GameInstance->DelegationStatistics;
    // The flag tells whether the player sent it. Visit is counted once for each side, Trade once
    // for the player, and the summary lines below split their totals that way.
    Stats.CountSent("Visit", false);
    Stats.CountSent("Trade", true);
    Stats.CountSent("Visit", true);
    Stats.CountArrival("Visit");
    Stats.CountArrival("Trade");
    Stats.CountSuccess("Trade");
    Delegation->EventManager = Manager;
    Delegation->NeedsToTriggerEvent = true;
    struct FCase
    {
        bool EventActive;
        const char* Pending;
    };
    // The same waiting request is counted as pending in the first case and not in the second,
    // because an active event may still be what it waits for.
    for (const FCase& Case : {FCase{false, "delegation requests pending while no event is active: 1"},
                              FCase{true, "delegation requests pending while no event is active: 0"}})
    {
        Manager->ActiveEvents.Reset();
        if (Case.EventActive)
        {
            // A blank entry is enough, since only the presence of an active event matters here.
            Manager->ActiveEvents.AddDefaulted();
        }
        TArray<FString> Lines;
        GameInstance->GetDelegationRunSummary(Lines);
        EXPECT_TRUE(Lines.Contains("delegations sent: Visit 2 (player 1, AI 1), Trade 1 (player 1, AI 0)")) << Case.Pending;
        EXPECT_TRUE(Lines.Contains("delegation kind Visit: 2 sent (player 1, AI 1), 1 arrived, 0 succeeded")) << Case.Pending;
        EXPECT_TRUE(Lines.Contains("delegation kind Trade: 1 sent (player 1, AI 0), 1 arrived, 1 succeeded")) << Case.Pending;
        EXPECT_TRUE(Lines.Contains("delegation arrivals: 2")) << Case.Pending;
        // The one running is the fixture's delegation. CountSent changes the statistics only and
        // creates no delegations.
        EXPECT_TRUE(Lines.Contains("delegations running: 1, 0 of them travelling")) << Case.Pending;
        EXPECT_TRUE(Lines.Contains(Case.Pending));
    }
    // Removes the blank entry of the last case, so it is gone before the world is torn down.
    Manager->ActiveEvents.Reset();
}
} // namespace
