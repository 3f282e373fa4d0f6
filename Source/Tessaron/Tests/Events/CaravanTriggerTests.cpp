#include "EventLayerFixture.h"

#include "Characters/DelegationBase.h"
#include "EENM_CachedTarget.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"

#include <functional>
#include <utility>

namespace
{
// The player's caravan led by Rider at a seat of the Host house, a Host caravan with two riders,
// and a collection of one event per target list the caravan triggers build.
class FCaravanTriggerTest : public FEventLayerTest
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
        FEventLayerTest::SetUp();
        World->SetGameState(State);
        for (const auto& [Name, Class] : {std::pair{"Delegation", UDelegationBase::StaticClass()}, std::pair{"Caravan", UCaravanBase::StaticClass()},
                                          std::pair{"Location", ALocationBase::StaticClass()}, std::pair{"Building", UProfessionData::StaticClass()}})
        {
            FEENM_TargetType& Type = Manager->TargetTypes.AddDefaulted_GetRef();
            Type.TargetType = Name;
            Type.Class = Class;
        }
        Player = MakeFamily("Player", true);
        Host = MakeFamily("Host");
        PlayerHead = MakeCharacter("PlayerHead", Player);
        Rider = MakeCharacter("Rider", Player);
        HostHead = MakeCharacter("HostHead", Host);
        FirstGuard = MakeCharacter("FirstGuard", Host);
        LastGuard = MakeCharacter("LastGuard", Host);
        Player->HeadOfFamily = PlayerHead;
        Host->HeadOfFamily = HostHead;
        Seat = World->SpawnActor<AFiefdom>();
        Seat->GameInstance = GameInstance;
        Seat->OwnerFamilyBase = Host;
        Host->Fiefdom = Seat;
        Ours = MakeCaravan("Ours", Player, {Rider});
        Theirs = MakeCaravan("Theirs", Host, {FirstGuard, LastGuard});
        Collection = MakeCollection("Roads", "Caravan",
                                    {MakeTargetedEvent("AtSeat", "AtSeat", {"Character", "Caravan", "Location", "Character"}),
                                     MakeTargetedEvent("Meet", "Meet", {"Character", "Caravan", "Character", "Caravan"}),
                                     MakeTargetedEvent("MeetAtSeat", "MeetAtSeat", {"Character", "Caravan", "Character", "Caravan", "Location"}),
                                     MakeTargetedEvent("Ambush", "Ambush", {"Character", "Caravan", "Character", "Caravan", "Delegation"}),
                                     MakeTargetedEvent("Custom", "Custom", {"Caravan", "Character"}),
                                     MakeTargetedEvent("AtWork", "AtWork", {"Character", "Caravan", "Character", "Building", "Location"})});
        Manager->Initialize();
    }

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

    UEENM_Event* MakeTargetedEvent(const char* Name, FName SubCategory, std::initializer_list<FName> Types)
    {
        UEENM_Event* Event = MakeEvent(Name, "Caravan", SubCategory);
        Event->Targets.Reset();
        for (FName Type : Types)
        {
            FEENM_Target& Target = Event->Targets.AddDefaulted_GetRef();
            Target.TargetType = Type;
            Target.TargetName = Type;
        }
        return Event;
    }

    std::vector<const UObject*> ActiveTargets() const
    {
        std::vector<const UObject*> Objects;
        for (const UEENM_CachedTarget* Target : Manager->ActiveEvents.Last().Targets)
        {
            Objects.push_back(Target ? Target->Object : nullptr);
        }
        return Objects;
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
    auto* Mill = NewObject<UProfessionData>(Seat, "Mill");
    Mill->CachedLocation = Seat;
    Seat->Buildings = {Mill};
    struct FCase
    {
        const char* Trigger;
        std::function<bool()> Fire;
        std::vector<const UObject*> Targets;
    };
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
        Manager->ActiveEvents.Reset();
        ASSERT_TRUE(Case.Fire()) << Case.Trigger;
        ASSERT_EQ(Manager->ActiveEvents.Num(), 1) << Case.Trigger << ": the player answers himself";
        EXPECT_EQ(ActiveTargets(), Case.Targets) << Case.Trigger;
        EXPECT_EQ(Manager->ActiveEvents[0].CategoryObject.Get(), Player) << Case.Trigger;
        EXPECT_EQ(Manager->Balancer->GetCurrentCategoryObject(), nullptr) << Case.Trigger;
    }
    Ours->CaravanLeader = PlayerHead;
    Manager->ActiveEvents.Reset();
    ASSERT_TRUE(Ours->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false));
    EXPECT_EQ(ActiveTargets().front(), PlayerHead) << "a leader goes before the first rider";
    EXPECT_FALSE(Ours->TriggerCaravanEvent(Selector(Collection, "AtSeat"), false)) << "an event is still open";
}
} // namespace
