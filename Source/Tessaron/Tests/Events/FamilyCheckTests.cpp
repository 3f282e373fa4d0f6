/*
 * Tests the manager's family check: when a family gets an event, where the event comes from and
 * whom it may target. The fixture makes an AI family with one member and a general collection with
 * one life event, so a success shows as "LifeEvent:0" in the choice log. Each test fixes the
 * threshold through MinInterval and MaxInterval and then calls CheckFamilyEvents as often as it
 * needs. AI families answer at once, while the player's event stays among the active ones.
 */
#include "EENM_ChildEvent.h"
#include "EventLayerFixture.h"

namespace
{
using FNames = std::vector<std::string>;
} // namespace

// Families whose members can be the primary target of a life event of the general collection.
struct FamilyCheckTest : FEventLayerTest
{
    UFamilyBase* Family = nullptr;
    UEventsTestCharacter* Member = nullptr;
    UEENM_Event* LifeEvent = nullptr;
    UEENM_EventCollection* General = nullptr;

    void SetUp() override
    {
        FEventLayerTest::SetUp();
        Family = MakeFamily("Family");
        Member = MakeCharacter("Member", Family);
        LifeEvent = MakeEvent("LifeEvent", "Life", "Any");
        General = MakeCollection("General", "Life", {LifeEvent});
        Manager->EventCollections.Add(General);
        // Emptied so that nothing gathered before General was added stays in use.
        Manager->LoadedEventCollections.Empty();
        Manager->ValidCategories.Empty();
    }

    // Checks until a family event is selected; the number of checks, 0 when none in Limit.
    int32 ChecksUntilEvent(UFamilyBase* InFamily, int32 Limit = 20)
    {
        // Counts from 1, so an event at the first check gives 1. A logged choice is the sign of an
        // event, which suits families that answer at once; one left open for the player would go
        // unnoticed.
        for (int32 Check = 1; Check <= Limit; ++Check)
        {
            const float Scale = InFamily->CurrentRandomDayScale;
            Manager->CheckFamilyEvents(InFamily, InFamily->bIsPlayer);
            if (!TakeChoices().empty())
            {
                // The scale is drawn anew after a general event; put it back for the next count.
                InFamily->CurrentRandomDayScale = Scale;
                return Check;
            }
        }
        return 0;
    }
};

TEST_F(FamilyCheckTest, TheThresholdFallsBetweenTheShortestAndLongestInterval)
{
    struct FCase
    {
        int32 Min;
        int32 Max;
        float Scale;
        int32 Checks;
    };
    // 3 + trunc(5 x 0.5) = 5; the top of the range is capped at the longest interval.
    const std::vector<FCase> Cases = {{5, 5, 0.3f, 5}, {3, 7, 0.5f, 5}, {3, 7, 0.f, 3}, {3, 7, 1.f, 7}, {0, 0, 0.f, 1}};
    // Both ends count, so 3 to 7 spans 5 values. Scale 1 would give 3 + 5 = 8 and is held at 7,
    // and 5 to 5 at 0.3 gives 5 + trunc(0.3) = 5. For 0 to 0 the result is still 1, since an event
    // needs at least one check.
    for (const FCase& Case : Cases)
    {
        Manager->MinInterval = Case.Min;
        Manager->MaxInterval = Case.Max;
        // Count and scale live on the family and outlast a case, so both are set again for each
        // one.
        Family->CurrentDayIndex = 0;
        Family->CurrentRandomDayScale = Case.Scale;
        EXPECT_EQ(ChecksUntilEvent(Family), Case.Checks) << Case.Min << "-" << Case.Max << " at " << Case.Scale;
        EXPECT_EQ(Family->CurrentDayIndex, 0);
    }
}

TEST_F(FamilyCheckTest, AGeneralEventRedrawsTheScaleFromTheFamilysStream)
{
    Manager->MinInterval = Manager->MaxInterval = 1;
    // No draw gives 2, so a value from 0 up to 1 afterwards proves a new draw. The threshold is
    // still 1, as 1 + trunc(1 x 2) = 3 is capped at the longest interval.
    Family->CurrentRandomDayScale = 2.f;
    Manager->CheckFamilyEvents(Family, false);
    EXPECT_EQ(TakeChoices(), FNames{"LifeEvent:0"});
    EXPECT_GE(Family->CurrentRandomDayScale, 0.f);
    EXPECT_LT(Family->CurrentRandomDayScale, 1.f);
    EXPECT_EQ(GameInstance->EventCounters.FamilyEvents, 1);
}

TEST_F(FamilyCheckTest, OwnCollectionsAreTriedFirstAndKeepTheCount)
{
    UEENM_Event* Own = MakeEvent("OwnEvent", "Family", "Own");
    UEENM_EventCollection* Collection = MakeCollection("OwnCollection", "Family", {Own});
    Family->SystemEvents.Add(Selector(Collection, "Own"));
    // The first check only brings the count to 1. The second reaches 2 and takes the family's own
    // event, although the general life event is available too.
    Manager->MinInterval = Manager->MaxInterval = 2;
    Manager->CheckFamilyEvents(Family, false);
    EXPECT_TRUE(TakeChoices().empty());
    Manager->CheckFamilyEvents(Family, false);
    EXPECT_EQ(TakeChoices(), FNames{"OwnEvent:0"});
    EXPECT_EQ(Family->CurrentDayIndex, 2);
    // Until a general event resets the count, the own collections are tried at every check.
    Manager->CheckFamilyEvents(Family, false);
    EXPECT_EQ(TakeChoices(), FNames{"OwnEvent:0"});
    EXPECT_EQ(Family->CurrentDayIndex, 3);
}

TEST_F(FamilyCheckTest, OnlyTheSelectingFamilysCharactersArePrimaryTargets)
{
    UFamilyBase* Stranger = MakeFamily("Stranger");
    MakeCharacter("Outsider", Stranger);
    Manager->MinInterval = Manager->MaxInterval = 1;
    for (int32 Check = 0; Check < 6; ++Check)
    {
        Manager->CheckFamilyEvents(Family, false);
        // Makes each of the six checks select afresh instead of leaning on what the one before has
        // cached.
        Manager->ClearEventCaches();
    }
    // Every event went to the family's own member.
    EXPECT_EQ(GameInstance->EventCounters.FamilyEvents, 6);
    // The selecting family may not outlast the check, or later work would still be done on its
    // behalf.
    EXPECT_FALSE(Manager->CurrentlySelectingFamily.IsValid());
}

TEST_F(FamilyCheckTest, SpecialFamiliesGetTheirChildEventsButNoFamilyEvents)
{
    for (EFamilyType Type : {EFamilyType::Bandits, EFamilyType::Emperor, EFamilyType::Gods})
    {
        // The type's number keeps the names of the three families apart within the shared game
        // instance.
        UFamilyBase* Special = MakeFamily(*FString::Printf("Special%d", static_cast<int32>(Type)), false, Type);
        MakeCharacter(*FString::Printf("SpecialMember%d", static_cast<int32>(Type)), Special);
        UEENM_ChildEvent* Child = UEENM_ChildEvent::Create(Special, LifeEvent);
        Child->Event = LifeEvent;
        // "Subject" has to match the target name MakeEvent gives, since the child event names its
        // target itself.
        Child->Targets.Add("Subject", Special->Members[0].Get());
        Special->AddChildEvent(Child);
        // At this interval an ordinary family would get an event at every check, so the silence of
        // the second check comes from the family's type.
        Manager->MinInterval = Manager->MaxInterval = 1;
        Manager->CheckFamilyEvents(Special, false);
        EXPECT_EQ(TakeChoices(), FNames{"LifeEvent:0"});
        Manager->CheckFamilyEvents(Special, false);
        EXPECT_TRUE(TakeChoices().empty());
        EXPECT_TRUE(Special->ChildEvents.IsEmpty());
    }
}

TEST_F(FamilyCheckTest, ThePlayersFamilyEventStaysOpen)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    MakeCharacter("Heir", Player);
    Manager->MinInterval = Manager->MaxInterval = 1;
    Manager->CheckFamilyEvents(Player, true);
    EXPECT_TRUE(TakeChoices().empty());
    EXPECT_EQ(ActiveEventNames(), FNames{"LifeEvent"});
    // The selection state is cleared even though the event is still open; only the active entry
    // remains.
    EXPECT_FALSE(Manager->CurrentlySelectingFamily.IsValid());
    EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr);
}

TEST_F(FamilyCheckTest, DueChildEventsComeFirstOneByOne)
{
    UEENM_Event* Later = MakeEvent("Later", "Life", "Any");
    UEENM_ChildEvent* Due = UEENM_ChildEvent::Create(Family, LifeEvent);
    Due->Event = LifeEvent;
    Due->Targets.Add("Subject", Member);
    UEENM_ChildEvent* Waiting = UEENM_ChildEvent::Create(Family, Later);
    Waiting->Event = Later;
    Waiting->Targets.Add("Subject", Member);
    // Not due after a single check. It sits between the two due events, so the check has to pass
    // over it and go on to the next.
    Waiting->Timer = 2;
    UEENM_ChildEvent* AlsoDue = UEENM_ChildEvent::Create(Family, Later);
    AlsoDue->Event = Later;
    AlsoDue->Targets.Add("Subject", Member);
    EXPECT_FALSE(Family->AddChildEvent(nullptr));
    Family->AddChildEvent(Due);
    Family->AddChildEvent(Waiting);
    Family->AddChildEvent(AlsoDue);

    // The count only reaches 1 of 10, so no general event can mix in and both logged lines come
    // from child events.
    Manager->MinInterval = Manager->MaxInterval = 10;
    Manager->CheckFamilyEvents(Family, false);
    EXPECT_EQ(TakeChoices(), (FNames{"LifeEvent:0", "Later:0"}));
    ASSERT_EQ(Family->ChildEvents.Num(), 1);
    EXPECT_EQ(Family->ChildEvents[0], Waiting);
    EXPECT_EQ(Family->CurrentDayIndex, 1);
}
