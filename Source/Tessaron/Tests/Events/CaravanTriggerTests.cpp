/*
 * Checks the events a caravan can raise: which targets each trigger hands to the event selection,
 * in what order, and for which family. The fixture sets up two houses, a seat, a caravan for each
 * house and a collection with one event per subcategory, whose list of target types fits one
 * trigger. The test fires a trigger with a selector for its subcategory and reads the targets and
 * the category object back from the single event left active. That works because the player's
 * family decides in these cases, so the AI does not answer the event away.
 */
#include "TriggerTestFixture.h"

#include <functional>

namespace
{
// The player's caravan led by Rider at a seat of the Host house, a Host caravan with two riders,
// and a collection of one event per target list the caravan triggers build.
class FCaravanTriggerTest : public FTriggerTest
{
protected:
    UFamilyBase* Player = nullptr;
    UFamilyBase* Host = nullptr;
    UEventsTestCharacter* PlayerHead = nullptr;
    UEventsTestCharacter* Rider = nullptr;
    UEventsTestCharacter* HostHead = nullptr;
    UEventsTestCharacter* FirstGuard = nullptr;
    UEventsTestCharacter* LastGuard = nullptr;
    AFiefdom* Seat = nullptr;
    UCaravanBase* Ours = nullptr;
    UCaravanBase* Theirs = nullptr;
    UEENM_EventCollection* Collection = nullptr;

    void SetUp() override
    {
        FTriggerTest::SetUp();
        Player = MakeFamily("Player", true);
        Host = MakeFamily("Host");
        PlayerHead = MakeCharacter("PlayerHead", Player);
        Rider = MakeCharacter("Rider", Player);
        HostHead = MakeCharacter("HostHead", Host);
        FirstGuard = MakeCharacter("FirstGuard", Host);
        LastGuard = MakeCharacter("LastGuard", Host);
        Player->HeadOfFamily = PlayerHead;
        // The heads serve as fallback and as host: PlayerHead stands in for a caravan without
        // riders, and HostHead is the character expected for the seat.
        Host->HeadOfFamily = HostHead;
        Seat = World->SpawnActor<AFiefdom>();
        Seat->GameInstance = GameInstance;
        // Seat and house refer to each other. The caravan triggers are not given the host's head,
        // so HostHead has to be found from the seat by way of its owner.
        Seat->OwnerFamilyBase = Host;
        Host->Fiefdom = Seat;
        // The caravans are made after the seat, because MakeCaravan stores Seat as their current
        // node.
        Ours = MakeCaravan("Ours", Player, {Rider});
        Theirs = MakeCaravan("Theirs", Host, {FirstGuard, LastGuard});
        // The strings give the target types slot by slot. Meet and MeetAtSeat differ by just the
        // location at the end, and Ambush has a delegation in that place.
        Collection = MakeCollection("Roads", "Caravan",
                                    {MakeTargetedEvent("AtSeat", "Caravan", "AtSeat", {"Character", "Caravan", "Location", "Character"}),
                                     MakeTargetedEvent("Meet", "Caravan", "Meet", {"Character", "Caravan", "Character", "Caravan"}),
                                     MakeTargetedEvent("MeetAtSeat", "Caravan", "MeetAtSeat", {"Character", "Caravan", "Character", "Caravan", "Location"}),
                                     MakeTargetedEvent("Ambush", "Caravan", "Ambush", {"Character", "Caravan", "Character", "Caravan", "Delegation"}),
                                     MakeTargetedEvent("Custom", "Caravan", "Custom", {"Caravan", "Character"}),
                                     MakeTargetedEvent("AtWork", "Caravan", "AtWork", {"Character", "Caravan", "Character", "Building", "Location"})});
        Manager->Initialize();
    }

    // Leaves CaravanLeader unset, so the leader target comes from the riders or the family's head
    // until a test sets a leader. Riders are added in the order given, which settles who counts as
    // first and last. Each caravan made here stands at Seat.
    UCaravanBase* MakeCaravan(const char* Name, UFamilyBase* Family, std::initializer_list<UCharacterBase*> Riders)
    {
        auto* Caravan = NewObject<UCaravanBase>(GameInstance, FName(Name));
        Caravan->GameInstance = GameInstance;
        Caravan->Family = Family;
        Caravan->PlayerController = Controller;
        Caravan->CurrentNode = Seat;
        for (UCharacterBase* Each : Riders)
        {
            Caravan->Characters.Add(Each);
        }
        return Caravan;
    }
};

// Each trigger hands the real selection its targets in its own order: the leader target first
// (the caravan's leader, else its first rider, else its family's head), the other caravan's
// leader as its last rider; a custom event takes its targets as given. The deciding family (the
// caravan's, or the custom event's resolving one) is the category object, reset afterwards.
TEST_F(FCaravanTriggerTest, EachTriggerBuildsItsTargetsInItsOrderThroughTheSelection)
{
    Controller->PlayerFamilyBase = Player;
    auto* Delegation = NewObject<UDelegationBase>(GameInstance, "Envoys");
    UCaravanBase* Empty = MakeCaravan("Empty", Player, {});
    // The work trigger is given just the seat and has to find the building itself, so Mill must be
    // in the seat's list of buildings as well as know its location.
    auto* Mill = NewObject<UProfessionData>(Seat, "Mill");
    Mill->CachedLocation = Seat;
    Seat->Buildings = {Mill};
    // Fire holds the call without making it, so filling the table triggers nothing. Each trigger
    // runs in the loop, after the active events have been reset.
    struct FCase
    {
        const char* Trigger;
        std::function<bool()> Fire;
        std::vector<const UObject*> Targets;
    };
    // The custom case is fired from Theirs, a Host caravan, with Player as the resolving family.
    // The category object must then be Player, which shows that the family passed in counts and
    // not the caravan's own.
    const FCase Cases[] = {
        {"at a seat", [&] { return Ours->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false); }, {Rider, Ours, Seat, HostHead}},
        {"at a seat, nobody riding", [&] { return Empty->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false); }, {PlayerHead, Empty, Seat, HostHead}},
        {"meeting on the road", [&] { return Ours->TriggerCaravansMeetsEvent(Theirs, Selector(Collection, "Meet"), nullptr, false); },
         {Rider, Ours, LastGuard, Theirs}},
        {"meeting at a seat", [&] { return Ours->TriggerCaravansMeetsEvent(Theirs, Selector(Collection, "MeetAtSeat"), Seat, false); },
         {Rider, Ours, LastGuard, Theirs, Seat}},
        {"an army meets envoys", [&] { return Ours->TriggerArmyMeetsDelegationEvent(Delegation, Theirs, Selector(Collection, "Ambush")); },
         {Rider, Ours, LastGuard, Theirs, Delegation}},
        {"at a place of work", [&] { return Ours->TriggerProductionLocationEvent(Seat, Selector(Collection, "AtWork"), false); },
         {Rider, Ours, HostHead, Mill, Seat}},
        {"custom", [&] { return Theirs->TriggerCustomEvent({Theirs, HostHead}, Player, Selector(Collection, "Custom"), false); }, {Theirs, HostHead}},
    };
    for (const FCase& Case : Cases)
    {
        // An open event blocks the next trigger, as the last check of this test shows, so each
        // case has to start with none.
        Manager->ActiveEvents.Reset();
        ASSERT_TRUE(Case.Fire()) << Case.Trigger;
        ASSERT_EQ(Manager->ActiveEvents.Num(), 1) << Case.Trigger << ": the player answers himself";
        EXPECT_EQ(ActiveTargets(), Case.Targets) << Case.Trigger;
        EXPECT_EQ(Manager->ActiveEvents[0].CategoryObject.Get(), Player) << Case.Trigger;
        EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr) << Case.Trigger;
    }
    // PlayerHead is not among the riders of Ours, and with Rider aboard the fallback to the
    // family's head is not reached. Finding PlayerHead first can therefore only come from
    // CaravanLeader.
    Ours->CaravanLeader = PlayerHead;
    Manager->ActiveEvents.Reset();
    ASSERT_TRUE(Ours->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false));
    EXPECT_EQ(ActiveTargets().front(), PlayerHead) << "a leader goes before the first rider";
    // The same call succeeded a moment ago. The difference is the event it left active, which is
    // deliberately not reset here.
    EXPECT_FALSE(Ours->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false)) << "an event is still open";
}
} // namespace
