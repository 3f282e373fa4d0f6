/*
 * Checks a family's dealings with spies: how they are listed, what they add to intrigue, how the
 * daily pass handles them and when an incident can be turned into an accusation. The tests place
 * spies through the fixture's helpers, change their state directly, call the family method and
 * compare lists, levels or events. Several also check what a refused call leaves behind.
 */
#include "SpyTestFixture.h"

#include "Families/TraditionData.h"
#include "Locations/ProfessionData.h"

namespace
{
using FFamilySpyTest = FSpyTest;

TEST_F(FFamilySpyTest, SpiesAreListedByPlacementAndActivity)
{
    AFiefdom* Elsewhere = MakeSeat(MakeFamily("Thorne"));
    USpyBase* Idle = MakeSpy(A, Seat);
    USpyBase* Busy = MakeSpy(A, Seat);
    Busy->Activity = ESpyActivity::LayLow;
    USpyBase* Away = MakeSpy(A, Elsewhere);
    // Made without a place, so it belongs in the full list but not among the assigned spies. The
    // comparisons also fix the order, which is that of creation.
    USpyBase* Home = MakeSpy(A);

    TArray<USpyBase*> All;
    EXPECT_TRUE(A->GetAllSpies(All));
    EXPECT_EQ(All, TArray<USpyBase*>({Idle, Busy, Away, Home}));
    TArray<USpyBase*> Assigned;
    EXPECT_TRUE(A->GetAssignedSpies(Assigned));
    EXPECT_EQ(Assigned, TArray<USpyBase*>({Idle, Busy, Away}));

    // All three lists start with a wrong entry, so the checks fail if the call appends instead of
    // emptying them first.
    TArray<USpyBase*> IdleSpies = {Home};
    TArray<USpyBase*> BusySpies = {Home};
    TArray<USpyBase*> There = {Home};
    EXPECT_TRUE(A->GetSpiesInLocation(Seat, IdleSpies, BusySpies, There));
    EXPECT_EQ(There, TArray<USpyBase*>({Idle, Busy}));
    EXPECT_EQ(IdleSpies, TArray<USpyBase*>({Idle}));
    EXPECT_EQ(BusySpies, TArray<USpyBase*>({Busy})) << "the busy list is emptied first too";
    EXPECT_FALSE(F->GetSpiesInLocation(Seat, IdleSpies, BusySpies, There));
    EXPECT_TRUE(There.IsEmpty() && IdleSpies.IsEmpty() && BusySpies.IsEmpty());

    EXPECT_TRUE(A->HasSpyIn(Seat));
    EXPECT_FALSE(F->HasSpyIn(Seat));
    EXPECT_FALSE(A->HasSpyIn(nullptr));
    EXPECT_FALSE(F->GetAllSpies(All));
}

// Two figures are followed: the stored IntrigueLevel, which counts spies at work, and GetIntrigue,
// which adds one for the bonus tradition while a spy is placed there. Two working spies give 2 and
// 3; with one lying low the level is 1; once the working one is gone they are 0 and 1.
TEST_F(FFamilySpyTest, SpiesAtWorkRaiseIntrigueAndBonusTraditionsCountWhereOneIsPlaced)
{
    auto* Whispers = NewObject<UTraditionData>(GameInstance, "Whispers");
    A->SpyIntrigueBonusTraditions = {Whispers};
    A->Traditions = {Whispers};
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->GetIntrigue(F), 0) << "no spy there";

    USpyBase* First = MakeSpy(A, Seat);
    USpyBase* Second = MakeSpy(A, Seat);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 2);
    EXPECT_EQ(A->GetIntrigue(F), 3) << "two spies and the bonus";

    Second->Activity = ESpyActivity::LayLow;
    A->UpdateIntrigue(F);
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 1) << "a spy lying low does not count";

    EXPECT_TRUE(First->Destroy());
    EXPECT_EQ(A->Intrigue[0].IntrigueLevel, 0) << "recomputed as the spy leaves";
    EXPECT_EQ(A->GetIntrigue(F), 1) << "the lying-low spy still gives the bonus";
}

// The first of three spies leaves during the pass. If the loop stepped on by index after that
// removal, the second spy would slide into the freed slot and be skipped, so both remaining spies
// carry work whose completion can be checked.
TEST_F(FFamilySpyTest, TheDailyPassVisitsEverySpyOnceWhenAnEarlierOneLeaves)
{
    Settings->Threshold_NoInformationKnown = 5.f;
    USpyBase* Caught = MakeSpy(A, Seat);
    Caught->DetectionStatus = ESpyDetectionStatus::Spy_Caught;
    USpyBase* Acting = MakeSpy(A, Seat);
    Schedule(Acting, MakeAction("Theft"));
    USpyBase* Rolling = MakeSpy(A, Seat);
    Rolling->LayLowDays = 100;
    Schedule(Rolling, MakeAction("Snoop"));
    Rolling->Activity = ESpyActivity::LayLow;
    Rolling->CreateIncident(false);
    // Today is the only roll left, so an empty list afterwards shows that this spy was visited.
    Rolling->DaysToRollSpyDetection = {Today()};

    A->UpdateSpies();
    EXPECT_EQ(A->Spies, TArray<USpyBase*>({Acting, Rolling}));
    EXPECT_TRUE(Acting->SpyActionDone) << "the spy after the one that left";
    EXPECT_TRUE(Rolling->DaysToRollSpyDetection.IsEmpty()) << "and the one after it";
    EXPECT_EQ(Rolling->GetSpyActivity(), ESpyActivity::NotAssigned) << "its last roll ended the investigation";
}

TEST_F(FFamilySpyTest, AnAccusationNeedsACollectionAnotherFamilyAndAnIncident)
{
    UEENM_Event* Accuse = MakeEvent("E_Accuse", "Accuse", "Accuse", 5);
    const FEENM_CollectionSelector Collection = MakeCollection("EC_Accuse", Accuse);
    USpyBase* Spy = MakeSpy(A, Seat);
    Schedule(Spy, MakeAction("Arson"));
    Spy->CreateIncident(true);
    UIncidentBase* Incident = Spy->GetResponsibleIncident();

    EXPECT_FALSE(F->TriggerAccuseEvent(A, Incident, FEENM_CollectionSelector()));
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("Delegation has null event collection in Trigger Accuse Event!"));
    struct FCase
    {
        const char* Name;
        UFamilyBase* Other;
        UIncidentBase* Incident;
    };
    // Each row breaks one condition and keeps the other arguments valid, so a refusal can be
    // traced to that condition; the name is printed if the check fails.
    const FCase Refused[] = {{"no family", nullptr, Incident}, {"itself", F, Incident}, {"no incident", A, nullptr}};
    for (const FCase& Case : Refused)
    {
        EXPECT_FALSE(F->TriggerAccuseEvent(Case.Other, Case.Incident, Collection)) << Case.Name;
    }
    F->EventManager.Reset();
    EXPECT_FALSE(F->TriggerAccuseEvent(A, Incident, Collection)) << "no event manager";
    F->EventManager = Manager;
    // None of the five refused calls so far may have raised an event.
    EXPECT_TRUE(Choices->Events.IsEmpty());

    MakeSeat(A);
    EXPECT_TRUE(F->TriggerAccuseEvent(A, Incident, Collection));
    EXPECT_EQ(Choices->Events, TArray<FString>({"E_Accuse"})) << "the accused family's AI answers";
    // Six calls have been made by now and only the last succeeded, so a count of 1 also shows that
    // refusals are not counted.
    EXPECT_EQ(GameInstance->SpyCounters.Accusations, 1);

    UFamilyBase* Player = MakeFamily("Player", true);
    MakeSeat(Player);
    EXPECT_TRUE(Player->TriggerAccuseEvent(A, Incident, Collection));
    // The order is part of the check: the accused family's head comes before the accuser's, then
    // the two fiefdoms in the same order, and the incident last.
    const TArray<UObject*> Expected = {A->HeadOfFamily.Get(), Player->HeadOfFamily.Get(), A->Fiefdom.Get(), Player->Fiefdom.Get(), Incident};
    EXPECT_EQ(ActiveTargets(), Expected) << "the player's accusation waits for the player";
}
} // namespace
