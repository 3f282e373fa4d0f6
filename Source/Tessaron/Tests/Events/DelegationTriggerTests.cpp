/*
 * Checks the events raised by a delegation and by one family towards another: the targets each
 * trigger builds, the family that resolves them, the timer a selected event starts, and the cases
 * that are refused. The fixture links two families, their seats, a running visit and its caravan,
 * and adds a collection whose events each fit the target list of one trigger. By default the AI
 * answers an event at once, so the test that reads the targets first makes Guest the player's
 * family to keep the event active. Refused triggers return false, and those without a collection
 * also leave a message in the analytics.
 */
#include "Characters/DelegationData.h"
#include "TriggerTestFixture.h"

#include <functional>

namespace
{
// A running visit of Guest's leader to Host's head, with its caravan and the host's castle, and a
// collection of one event per target list the triggers build.
class FDelegationTriggerTest : public FTriggerTest
{
protected:
    UFamilyBase* Guest = nullptr;
    UFamilyBase* Host = nullptr;
    UEventsTestCharacter* Envoy = nullptr;
    UEventsTestCharacter* Lord = nullptr;
    AFiefdom* GuestSeat = nullptr;
    AFiefdom* HostSeat = nullptr;
    UProfessionData* Hall = nullptr;
    UDelegationData* Visit = nullptr;
    UDelegationBase* Delegation = nullptr;
    UEENM_EventCollection* Collection = nullptr;

    void SetUp() override
    {
        FTriggerTest::SetUp();
        Guest = MakeFamily("Guest");
        Host = MakeFamily("Host");
        Envoy = MakeCharacter("Envoy", Guest);
        Lord = MakeCharacter("Lord", Host);
        // Each leader is also the head of his family. The family trigger is given no characters,
        // so it has to get Envoy and Lord from here, and the two locations from Fiefdom.
        Guest->HeadOfFamily = Envoy;
        Host->HeadOfFamily = Lord;
        GuestSeat = World->SpawnActor<AFiefdom>();
        HostSeat = World->SpawnActor<AFiefdom>();
        Guest->Fiefdom = GuestSeat;
        Host->Fiefdom = HostSeat;
        HostSeat->GameInstance = GameInstance;
        HostSeat->OwnerFamilyBase = Host;
        Hall = NewObject<UProfessionData>(HostSeat);
        Hall->CachedLocation = HostSeat;
        Visit = NewObject<UDelegationData>(GameInstance, "Visit");
        // The length of the timer that a selected event starts. An event on day 100 blocks until
        // day 130.
        Visit->PerFamilyTimerInDays = 30;
        Delegation = NewObject<UDelegationBase>(GameInstance, "VisitToHost");
        Delegation->DelegationData = Visit;
        Delegation->CharacterBase = Envoy;
        Delegation->FamilyBase = Guest;
        Delegation->OtherCharacter = Lord;
        Delegation->OtherFamilyBase = Host;
        // The event for Visit lists a building and a caravan among its targets, so the delegation
        // needs both before it is triggered. The last test takes the caravan away again to provoke
        // a refusal.
        Delegation->BuildingData = Hall;
        Delegation->Caravan = NewObject<UCaravanBase>(GameInstance, "VisitCaravan");
        Delegation->GameInstance = GameInstance;
        Delegation->EventManager = Manager;
        GameInstance->Delegations.Add(Delegation);
        Collection = MakeCollection("Visits", "Delegation",
                                    {MakeTargetedEvent("Talk", "Delegation", "Visit", {"Character", "Delegation", "Caravan", "Building", "Character"}),
                                     MakeTargetedEvent("Rebuff", "Delegation", "Failed", {"Character", "Character", "Delegation", "Caravan"}),
                                     MakeTargetedEvent("Errand", "Delegation", "Custom", {"Character", "Delegation", "Caravan"}),
                                     MakeTargetedEvent("Wayside", "Delegation", "Road", {"Character", "Delegation", "Caravan", "Location"}),
                                     MakeTargetedEvent("Feud", "Delegation", "Feud", {"Character", "Location", "Character", "Location"})});
        Manager->Initialize();
    }

    // The subcategory decides which event of the one collection is tried, and with it which target
    // list has to fit. A name without an event, such as Nothing, selects none.
    FEENM_CollectionSelector Pick(FName SubCategory) const { return Selector(Collection, SubCategory); }
};

TEST_F(FDelegationTriggerTest, ASelectedEventStartsTheSendersTimerTowardsTheOtherFamily)
{
    State->TotalDays.DateInDays = 100;
    // True means that an event was selected. It does not mean that one is still open, because the
    // AI has already answered for the host's family.
    ASSERT_TRUE(Delegation->TriggerEvent(Pick("Visit"), false, false));
    EXPECT_TRUE(Manager->ActiveEvents.IsEmpty()) << "the host's family answered for the AI";
    EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr) << "the category object is reset";
    struct FDay
    {
        int32 Today;
        int32 DaysLeft;
    };
    // The timer started on day 100 ends on day 130: 30 days are left at the start, 1 on day 129
    // and 0 on day 130, with no extra day at the end.
    for (const FDay& Day : {FDay{100, 30}, FDay{129, 1}, FDay{130, 0}})
    {
        State->TotalDays.DateInDays = Day.Today;
        EXPECT_EQ(Guest->GetDelegationTimer(Host, Visit), Day.DaysLeft) << Day.Today;
    }
    // The first timer ran out on day 130. The second event moves the same entry on to day 170 and
    // adds no new one, so 30 days are left again.
    State->TotalDays.DateInDays = 140;
    ASSERT_TRUE(Delegation->TriggerEvent(Pick("Visit"), false, false));
    EXPECT_EQ(Guest->DelegationTimers.Num(), 1) << "the one entry per family and kind is moved on";
    EXPECT_EQ(Guest->GetDelegationTimer(Host, Visit), 30);

    EXPECT_FALSE(Delegation->TriggerEvent(Pick("Nothing"), false, false));
    // Day 200 lies past the end of the timer on day 170, so the days left stop at 0 and do not go
    // negative.
    State->TotalDays.DateInDays = 200;
    EXPECT_EQ(Guest->GetDelegationTimer(Host, Visit), 0) << "no selection, no new timer";
}

TEST_F(FDelegationTriggerTest, EachTriggerBuildsItsTargetsInItsOrderForItsResolvingFamily)
{
    // The controller, the family and its seat are all marked as the player's. Otherwise the AI
    // would answer at once, as in the timer test, and no active event would be left to read.
    Controller->PlayerFamilyBase = Guest;
    Guest->bIsPlayer = true;
    GuestSeat->IsPlayer = true;
    // A location that is neither family's seat, so finding it among the targets shows that the
    // trigger takes HiddenLocation and does not fall back on a seat.
    ALocationBase* Cave = World->SpawnActor<AFiefdom>();
    Delegation->HiddenLocation = Cave;
    struct FCase
    {
        const char* Trigger;
        std::function<bool()> Fire;
        std::vector<const UObject*> Targets;
        // The family expected to resolve the event, followed by the callback target. Only the
        // custom case expects a callback target, the delegation itself; the other triggers leave
        // it null.
        const UObject* CategoryObject;
        const UObject* Callback;
    };
    // Reverting a failure swaps the first two targets and the resolving family together: Envoy,
    // Lord with Guest becomes Lord, Envoy with Host. The custom list passes through as given, so
    // Lord stands first there although Guest resolves the event.
    const FCase Cases[] = {
        {"custom", [&] { return Delegation->TriggerCustomEvent(Guest, Pick("Custom"), {Lord, Delegation, Delegation->Caravan.Get()}); },
         {Lord, Delegation, Delegation->Caravan.Get()}, Guest, Delegation},
        {"failed", [&] { return Delegation->TriggerFailedEvent(Pick("Failed"), false); }, {Envoy, Lord, Delegation, Delegation->Caravan.Get()}, Guest,
         nullptr},
        {"failed reverted", [&] { return Delegation->TriggerFailedEvent(Pick("Failed"), true); }, {Lord, Envoy, Delegation, Delegation->Caravan.Get()},
         Host, nullptr},
        {"location", [&] { return Delegation->TriggerLocationEvent(Pick("Road")); }, {Envoy, Delegation, Delegation->Caravan.Get(), Cave}, Guest, nullptr},
        {"family", [&] { return Guest->TriggerFamilyEvent(Host, Pick("Feud")); }, {Envoy, GuestSeat, Lord, HostSeat}, Guest, nullptr},
    };
    for (const FCase& Case : Cases)
    {
        // The event of the case before is still open, since the player has not answered it. It
        // must go, so that the single active event belongs to this case.
        Manager->ActiveEvents.Reset();
        ASSERT_TRUE(Case.Fire()) << Case.Trigger;
        ASSERT_EQ(Manager->ActiveEvents.Num(), 1) << Case.Trigger << ": the player answers himself";
        EXPECT_EQ(ActiveTargets(), Case.Targets) << Case.Trigger;
        EXPECT_EQ(Manager->ActiveEvents[0].CategoryObject.Get(), Case.CategoryObject) << Case.Trigger;
        EXPECT_EQ(Manager->ActiveEvents[0].CallbackTarget.Get(), Case.Callback) << Case.Trigger;
        EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr) << Case.Trigger;
    }
}

TEST_F(FDelegationTriggerTest, TriggersRefuseWithoutCollectionOrWhatTheyNeed)
{
    // A default selector names no collection, which is what the first group of cases relies on.
    const FEENM_CollectionSelector None;
    struct FCase
    {
        // In the first group this is the end of the message looked for in the analytics, in the
        // second just a label for the case.
        const char* Error;
        std::function<bool()> Fire;
    };
    const FCase Missing[] = {
        {"Trigger Custom Event!", [&] { return Delegation->TriggerCustomEvent(Guest, None, {Envoy}); }},
        {"Trigger Failed Event!", [&] { return Delegation->TriggerFailedEvent(None, false); }},
        {"Trigger Location Event!", [&] { return Delegation->TriggerLocationEvent(None); }},
        {"Trigger Family Event!", [&] { return Guest->TriggerFamilyEvent(Host, None); }},
    };
    for (const FCase& Case : Missing)
    {
        EXPECT_FALSE(Case.Fire()) << Case.Error;
        EXPECT_TRUE(Project.AnalyticsEvents().Contains(FString("Delegation has null event collection in ") + Case.Error)) << Case.Error;
    }

    // The order of these cases matters. The last two remove something when they are fired, and
    // nothing puts it back, so a case that needs Host's seat or the caravan has to come before
    // them. Guest has a head and a seat of his own, so in the second case it is the pairing with
    // himself that is refused.
    const FCase Refused[] = {
        {"custom without family", [&] { return Delegation->TriggerCustomEvent(nullptr, Pick("Custom"), {Envoy}); }},
        {"family towards itself", [&] { return Guest->TriggerFamilyEvent(Guest, Pick("Feud")); }},
        {"family without a seat on the other side", [&] {
             // Runs when the case is fired, not when the table is built, so Host still has his
             // seat during the cases above.
             Host->Fiefdom = nullptr;
             return Guest->TriggerFamilyEvent(Host, Pick("Feud"));
         }},
        {"location without caravan", [&] {
             Delegation->Caravan = nullptr;
             return Delegation->TriggerLocationEvent(Pick("Road"));
         }},
    };
    for (const FCase& Case : Refused)
    {
        EXPECT_FALSE(Case.Fire()) << Case.Error;
        EXPECT_TRUE(Manager->ActiveEvents.IsEmpty()) << Case.Error;
    }
}
} // namespace
