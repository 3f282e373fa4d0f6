/*
 * Drives a spy through a scheduled action, the incident it leaves, the monthly rolls of an
 * investigation, the monthly check of idle spies and the catch itself. The tests move the calendar
 * by hand with SetToday and then call UpdateSpies, because a new date alone changes nothing. What
 * an AI family answers shows up in the choice log, while an event for the player stays in the
 * manager's ActiveEvents. An action or a catch that meets an active event waits until that event
 * is removed, so most set-ups turn on what is active at that moment.
 */
#include "SpyTestFixture.h"

#include "EENM_ChildEvent.h"

namespace
{
using FSpyActionTest = FSpyTest;

TEST_F(FSpyActionTest, AnActionDueWhileAnEventIsActiveRunsOnceRightAfterIt)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    MakeSeat(Player);
    USpyBase* Spy = MakeSpy(Player, Seat);
    // Seven slots, one for each object in the Expected list below.
    UEENM_Event* Event = MakeEvent("E_Sabotage", "Spies", "Sabotage", 7);
    Schedule(Spy, MakeAction("Sabotage", 0.f, 0.f, MakeCollection("EC_Spies", Event)), 0, Seat);

    // The empty entry is enough to count as an active event, so the due action is only marked as
    // pending and no incident is made yet.
    ShowEvent();
    Player->UpdateSpies();
    EXPECT_TRUE(Spy->SpyActionPending);
    EXPECT_FALSE(Spy->SpyActionDone);
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::OnAssignment);
    EXPECT_TRUE(F->Incidents.IsEmpty());

    // Removing the event broadcasts, and the pending action runs inside this call. No second
    // UpdateSpies is needed, which is what the checks below rely on.
    CloseEvent();
    EXPECT_TRUE(Spy->SpyActionDone);
    EXPECT_FALSE(Spy->SpyActionPending);
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::LayLow);
    ASSERT_EQ(F->Incidents.Num(), 1) << "the incident belongs to the victim";
    UIncidentBase* Incident = F->Incidents[0];
    EXPECT_EQ(Spy->GetResponsibleIncident(), Incident);
    EXPECT_EQ(Incident->InstigatorFamily.Get(), Player);
    EXPECT_EQ(Incident->TargetFiefdom.Get(), Seat);

    // The player's event waits with its targets in their order.
    ASSERT_EQ(Manager->ActiveEvents.Num(), 1);
    EXPECT_TRUE(Manager->ActiveEvents[0].IsPlayerEvent);
    // Seat is at once the spy's place, the scheduled target and F's own fiefdom, so the list shows
    // the positions but cannot tell these three roles apart.
    const TArray<UObject*> Expected = {Seat, Player->Fiefdom.Get(), Seat, Player->HeadOfFamily.Get(), Spy, F->HeadOfFamily.Get(), Incident};
    EXPECT_EQ(ActiveTargets(), Expected);

    CloseEvent();
    // A direct call with no event in the way: only the spy's own record that the action is done
    // keeps a second incident from appearing.
    Spy->DoSpyAction();
    EXPECT_EQ(F->Incidents.Num(), 1) << "done once";
    EXPECT_EQ(GameInstance->SpyCounters.ActionsDone, 1);
}

TEST_F(FSpyActionTest, AnAIFamilysActionIsAnsweredAtOnceAndAfterLayingLowTheSpyIsIdle)
{
    UEENM_Event* Event = MakeEvent("E_Theft", "Spies", "Theft", 7);
    const FEENM_CollectionSelector Thefts = MakeCollection("EC_Theft", Event);
    // Every slot has its object, so none is left to the pool.
    MakeSeat(A);
    struct FCase
    {
        // Copied to the spy. The days are counted from the day the action was done.
        int32 LayLowDays;
        int32 DaysLater;
        ESpyActivity Expected;
    };
    // The action is done on day 402. With 5 days low the spy still hides on 406 (4 later) and is
    // idle on 407 (5 later); with 0 days it is idle on 402 itself.
    const FCase Cases[] = {{0, 0, ESpyActivity::NotAssigned}, {5, 4, ESpyActivity::LayLow}, {5, 5, ESpyActivity::NotAssigned}};
    for (const FCase& Case : Cases)
    {
        SetToday(400);
        USpyBase* Spy = MakeSpy(A, Seat);
        Spy->LayLowDays = Case.LayLowDays;
        // A start time of 2 set on day 400 makes the action due on day 402, so the update on day
        // 400 must leave it waiting.
        Schedule(Spy, MakeAction("Theft", 0.f, 0.f, Thefts), 2, Seat);
        A->UpdateSpies();
        EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::OnAssignment) << "not due yet";
        SetToday(402);
        A->UpdateSpies();
        EXPECT_TRUE(Spy->SpyActionDone);
        EXPECT_TRUE(Manager->ActiveEvents.IsEmpty()) << "the AI chose";
        SetToday(402 + Case.DaysLater);
        A->UpdateSpies();
        EXPECT_EQ(Spy->GetSpyActivity(), Case.Expected) << Case.LayLowDays << " days low, " << Case.DaysLater << " later";
        // The next case goes back to day 400 with a new spy. Dropping this one keeps UpdateSpies
        // from handling both.
        A->Spies.Reset();
    }
    // The log is not emptied between the cases, so it holds one answer for each of the three.
    EXPECT_EQ(Choices->Events, TArray<FString>({"E_Theft", "E_Theft", "E_Theft"}));
}

TEST_F(FSpyActionTest, AnActionWithoutCollectionOrSubCategoryIsAContentErrorAndStillDone)
{
    UEENM_Event* Event = MakeEvent("E_Rumour", "Spies", "Rumour", 7);
    FEENM_CollectionSelector WithoutSub = MakeCollection("EC_Rumour", Event);
    WithoutSub.SubCategory = NAME_None;
    // The first selector lacks the collection, the second has one but no subcategory. Either gap
    // must cost only the event, not the incident or the laying low.
    for (const FEENM_CollectionSelector& Selector : {FEENM_CollectionSelector(), WithoutSub})
    {
        USpyBase* Spy = MakeSpy(A, Seat);
        Schedule(Spy, MakeAction("Rumour", 0.f, 0.f, Selector));
        Spy->DoSpyAction();
        EXPECT_TRUE(Spy->SpyActionDone);
        EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::LayLow);
        EXPECT_TRUE(Spy->GetResponsibleIncident()) << "the incident stands";
    }
    EXPECT_TRUE(Manager->ActiveEvents.IsEmpty());
    EXPECT_TRUE(Choices->Events.IsEmpty());
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("Event collection is not valid in DoSpyAction! Rumour")) << *Project.AnalyticsEvents();
}

using FSpyDetectionTest = FSpyTest;

TEST_F(FSpyDetectionTest, TheRollComparesStrictlyWithBothThresholds)
{
    USpyBase* Spy = MakeSpy(A, Seat);
    Schedule(Spy, MakeAction("Snoop"));
    Spy->CreateIncident(false);
    constexpr int32 Seed = 19;
    // NextFRand leaves the generator at the seed again, and each case reseeds it before the roll.
    // The spy must therefore take its draw as the first one after seeding, or X no longer matches.
    const float Draw = NextFRand(Seed);
    // x = caught modifier (0 here) + the modifier − the draw, worked out as the spy does.
    const float X = (0.f + 0.6f) - Draw;
    struct FCase
    {
        const char* Name;
        float NoInformation;
        float Suspicion;
        ESpyDetectionStatus Expected;
    };
    // The first threshold decides alone whether anything is noticed; the second only parts
    // suspicious from caught. In the last case x is above the second but below the first, and the
    // spy stays undetected. Where x equals a threshold, it does not count as above it.
    const FCase Cases[] = {
        {"x at the first threshold", X, X - 1.f, ESpyDetectionStatus::Spy_Undetected},
        {"above the first only", X - 0.01f, X, ESpyDetectionStatus::Spy_Suspicious},
        {"above both", X - 0.01f, X - 0.02f, ESpyDetectionStatus::Spy_Caught},
        {"above the second only", X + 0.01f, X - 0.01f, ESpyDetectionStatus::Spy_Undetected},
    };
    for (const FCase& Case : Cases)
    {
        Settings->Threshold_NoInformationKnown = Case.NoInformation;
        Settings->Threshold_Suspicion = Case.Suspicion;
        // The third case leaves the spy caught, which no later roll undoes, so without this reset
        // the fourth would fail.
        Spy->DetectionStatus = ESpyDetectionStatus::Spy_Undetected;
        FMath::RandInit(Seed);
        Spy->TriggerAfterSpyActionEvent(0.6f);
        EXPECT_EQ(Spy->DetectionStatus, Case.Expected) << Case.Name;
    }

    // Caught is final, and a spy outside a fiefdom keeps its status.
    Spy->DetectionStatus = ESpyDetectionStatus::Spy_Caught;
    // So low a modifier puts x below both thresholds; a roll that still counted would turn the
    // status to undetected.
    Spy->TriggerAfterSpyActionEvent(-100.f);
    EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Caught);
    Spy->DetectionStatus = ESpyDetectionStatus::Spy_Suspicious;
    Spy->AssignToFiefdom(nullptr);
    // Here x would be far above both thresholds, so only the lack of a fiefdom keeps the spy from
    // being caught.
    Spy->TriggerAfterSpyActionEvent(100.f);
    EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Suspicious);
}

TEST_F(FSpyDetectionTest, AnInvestigationRollsEveryMonthAndEndsByItsLastRoll)
{
    // The action below has a caught chance of 2. Less a draw between 0 and 1 that stays above 0.5
    // and well below 5, so each roll ends in suspicion whatever the draw.
    Settings->Threshold_NoInformationKnown = 0.5f;
    Settings->Threshold_Suspicion = 5.f;
    Settings->AccuseTimeInDays = 60;
    // With A this makes four families that may be suspected, more than the three expected below,
    // so the draw has a real choice.
    for (const char* Name : {"Thorne", "Umber", "Vane"})
    {
        MakeFamily(Name);
    }
    USpyBase* Spy = MakeSpy(A, Seat);
    // Long enough that laying low cannot run out by day 490. The spy turning idle there can then
    // only come from the last roll.
    Spy->LayLowDays = 1000;
    Schedule(Spy, MakeAction("Forgery", 0.f, 2.f));
    Spy->DoSpyAction();
    UIncidentBase* Incident = Spy->GetResponsibleIncident();
    ASSERT_TRUE(Incident);
    Spy->AddChildEvent_Implementation(MakeChild(Spy, "SpySuspicion"));
    Spy->AddChildEvent_Implementation(MakeChild(Spy, "SpyNotDetected"));

    // Three months of thirty days from day 400 give rolls on 430, 460 and 490.
    Spy->StartInvestigating(3);
    EXPECT_EQ(Spy->DaysToRollSpyDetection, TArray<int32>({430, 460, 490}));

    // A suspect at every roll: the first two only use up their days.
    for (const int32 Day : {430, 460})
    {
        SetToday(Day);
        A->UpdateSpies();
        EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Suspicious) << Day;
        EXPECT_NE(Spy->GetSpyActivity(), ESpyActivity::NotAssigned) << Day;
    }
    SetToday(490);
    A->UpdateSpies();
    EXPECT_TRUE(Spy->DaysToRollSpyDetection.IsEmpty());
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::NotAssigned);
    const TArray<UFamilyBase*> Suspects = Incident->GetFamiliesThatCanBeAccused();
    ASSERT_EQ(Suspects.Num(), 3);
    EXPECT_TRUE(Suspects.Contains(A)) << "the true instigator among them";
    EXPECT_FALSE(Suspects.Contains(F)) << "never the victim";
    EXPECT_NE(Suspects[0], Suspects[1]);
    EXPECT_NE(Suspects[1], Suspects[2]);
    EXPECT_NE(Suspects[0], Suspects[2]);
    // The term runs from the day of the last roll, not from the day of the action: 490 + 60 = 550.
    EXPECT_EQ(Incident->AccusationValidUntil, 490 + 60);
    // Only the child event that fits the outcome reaches the victim; SpyNotDetected stays with the
    // spy.
    ASSERT_EQ(F->ChildEvents.Num(), 1);
    EXPECT_EQ(F->ChildEvents[0]->ID, "SpySuspicion");
    EXPECT_TRUE(F->ChildEvents[0]->OwnerFamilyResolves);
    EXPECT_EQ(Spy->ChildEvents.Num(), 2) << "handed on, and kept";
}

TEST_F(FSpyDetectionTest, SuspectsAreDrawnOnlyWhileFamiliesRemain)
{
    // With modifiers of zero, x lies between -1 and 0: above -5 and below 5, hence suspicious for
    // any draw.
    Settings->Threshold_NoInformationKnown = -5.f;
    Settings->Threshold_Suspicion = 5.f;
    USpyBase* Spy = MakeSpy(A, Seat);
    Schedule(Spy, MakeAction("Whisper"));
    Spy->DoSpyAction();
    // Today as the only entry makes this the last roll, the one that names suspects. A and F are
    // the only families and F is the victim, so the drawing has to stop at A.
    Spy->DaysToRollSpyDetection = {Today()};
    Spy->RollInvestigationSpyDetection();
    ASSERT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Suspicious);
    EXPECT_EQ(Spy->GetResponsibleIncident()->GetFamiliesThatCanBeAccused(), TArray<UFamilyBase*>({A}));
}

TEST_F(FSpyDetectionTest, ACaughtSpyHandsOnItsEventsNamesItsFamilyAndIsGoneTheNextDay)
{
    // Any draw is above -5, so the first roll already catches the spy.
    Settings->Threshold_NoInformationKnown = -5.f;
    Settings->Threshold_Suspicion = -5.f;
    Settings->AccuseTimeInDays = 30;
    // Someone who could be suspected but must not be: a catch names the spy's family alone.
    MakeFamily("Thorne");
    USpyBase* Spy = MakeSpy(A, Seat);
    Schedule(Spy, MakeAction("Spying"));
    Spy->DoSpyAction();
    Spy->AddChildEvent_Implementation(MakeChild(Spy, "AllySpyCaught"));
    Spy->AddChildEvent_Implementation(MakeChild(Spy, "EnemySpyCaught"));
    // Rolls are due on 430 and 460. The catch on 430 uses up the first and leaves 460 in the list.
    Spy->StartInvestigating(2);
    SetToday(430);
    A->UpdateSpies();
    EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Caught);
    EXPECT_EQ(Spy->DaysToRollSpyDetection.Num(), 1) << "the last roll day stays";
    UIncidentBase* Incident = Spy->GetResponsibleIncident();
    EXPECT_EQ(Incident->GetFamiliesThatCanBeAccused(), TArray<UFamilyBase*>({A}));
    // 430 + 30; that this is also the unused roll day is chance.
    EXPECT_EQ(Incident->AccusationValidUntil, 460);
    ASSERT_EQ(A->ChildEvents.Num(), 1);
    EXPECT_EQ(A->ChildEvents[0]->ID, "AllySpyCaught");
    ASSERT_EQ(F->ChildEvents.Num(), 1);
    EXPECT_EQ(F->ChildEvents[0]->ID, "EnemySpyCaught");

    // The spy is looked at after its family has let go of it. The pointer holds as long as no
    // garbage is collected before TearDown.
    SetToday(431);
    A->UpdateSpies();
    EXPECT_TRUE(A->Spies.IsEmpty());
    EXPECT_FALSE(Spy->Family.IsValid());
    EXPECT_FALSE(Spy->Destroy()) << "already gone";
}

TEST_F(FSpyDetectionTest, ARollWithoutIncidentEndsTheInvestigation)
{
    USpyBase* Spy = MakeSpy(A, Seat);
    Spy->Activity = ESpyActivity::LayLow;
    // No action was scheduled, so there is no incident. The roll must clear the later day as well,
    // not just today's.
    Spy->DaysToRollSpyDetection = {Today(), Today() + 30};
    Spy->RollSpyDetection(0.f);
    EXPECT_TRUE(Spy->DaysToRollSpyDetection.IsEmpty());
    EXPECT_EQ(Spy->GetSpyActivity(), ESpyActivity::NotAssigned);
}

TEST_F(FSpyDetectionTest, OnlyAnIdlePlacedSpyIsCheckedEachMonth)
{
    // The limit becomes 1 - 1 = 0 while the other settings are zero, so practically any draw
    // passes it.
    Settings->BaseSpyDetection = 1.f;
    struct FCase
    {
        const char* Name;
        ESpyActivity Activity;
        bool bPlaced;
        bool bChecked;
    };
    const FCase Cases[] = {
        {"idle", ESpyActivity::NotAssigned, true, true},
        {"on assignment", ESpyActivity::OnAssignment, true, false},
        {"lying low", ESpyActivity::LayLow, true, false},
        {"not placed", ESpyActivity::NotAssigned, false, false},
    };
    for (const FCase& Case : Cases)
    {
        USpyBase* Spy = MakeSpy(A, Case.bPlaced ? Seat : nullptr);
        Spy->Activity = Case.Activity;
        // A marker that lies before day 400, so a date set by the check cannot be mistaken for it.
        Spy->SpyCaughtDate = 77;
        // The same seed for each case keeps the result independent of their order.
        FMath::RandInit(3);
        A->OnMonthChanged(1, 2, 1, 0);
        if (Case.bChecked)
        {
            EXPECT_GE(Spy->SpyCaughtDate, Today()) << Case.Name;
            EXPECT_LE(Spy->SpyCaughtDate, Today() + 29) << Case.Name;
        }
        else
        {
            EXPECT_EQ(Spy->SpyCaughtDate, 77) << Case.Name;
        }
        A->Spies.Reset();
    }

    // The limit the draw must pass: 1 − base + safety + intrigue terms.
    USpyBase* Spy = MakeSpy(A, Seat);
    Settings->BaseSpyDetection = 0.f;
    // Starts as true so that the check has to write false itself. The return value stays true
    // although nobody is caught, so the outcome must be read from here.
    bool Caught = true;
    EXPECT_TRUE(Spy->MonthlyDetectionCheck(Caught));
    EXPECT_FALSE(Caught) << "no draw is above 1";
}

TEST_F(FSpyDetectionTest, TheCatchWaitsForTheActiveEventAndRaisesTheCaughtEvents)
{
    UEENM_Event* Enemy = MakeEvent("E_EnemyCaught", "Caught", "Enemy", 3);
    UEENM_Event* Ally = MakeEvent("E_AllyCaught", "Caught", "Ally", 3);
    UFamilyBase* Player = MakeFamily("Player", true);
    const FEENM_CollectionSelector EnemyEvents = MakeCollection("EC_Enemy", Enemy);
    const FEENM_CollectionSelector AllyEvents = MakeCollection("EC_Ally", Ally);
    // Each family gets both collections, so a mix-up shows as the wrong event instead of none. F
    // gets neither: the events come from the spy's family, not from the owner of the fiefdom.
    for (UFamilyBase* Family : {A, Player})
    {
        Family->EnemySpyCaughtEvents = EnemyEvents;
        Family->AllySpyCaughtEvents = AllyEvents;
    }

    USpyBase* Spy = MakeSpy(A, Seat);
    Spy->SpyCaughtDate = Today();
    ShowEvent();
    // The status changes at once; only the event waits, bound to the removal of the active one.
    A->UpdateSpies();
    EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Caught);
    EXPECT_TRUE(Manager->OnActiveEventRemoved.Contains(Spy, "CatchMonthlySpy"));
    CloseEvent();
    EXPECT_EQ(Choices->Events, TArray<FString>({"E_EnemyCaught"})) << "the owner's AI answered";
    // The date is still 400. It is the next update that removes a caught spy, not a change of day.
    A->UpdateSpies();
    EXPECT_TRUE(A->Spies.IsEmpty());

    // The player's own spy: its family's event, with the two heads in the other order.
    USpyBase* Own = MakeSpy(Player, Seat);
    // Nothing is active now, so the event comes up at once. It is not closed here and later serves
    // as the active event that holds back the third spy.
    Own->CatchMonthlySpy();
    ASSERT_EQ(Manager->ActiveEvents.Num(), 1);
    EXPECT_EQ(Manager->ActiveEvents[0].Event, Ally);
    EXPECT_EQ(ActiveTargets(), TArray<UObject*>({Seat, Seat->GetHeadOfFamily(), Player->HeadOfFamily.Get()}));
    // One for A's spy and one for the player's; the wait of the first did not count it twice.
    EXPECT_EQ(GameInstance->SpyCounters.CaughtMonthly, 2);

    // A deferred catch that finds the spy destroyed does nothing more.
    USpyBase* Late = MakeSpy(A, Seat);
    Late->CatchMonthlySpy();
    EXPECT_TRUE(Manager->OnActiveEventRemoved.Contains(Late, "CatchMonthlySpy"));
    // Destroys the spy while its callback is still bound, so the CloseEvent below reaches a spy
    // that is already gone.
    A->UpdateSpies();
    EXPECT_TRUE(A->Spies.IsEmpty());
    CloseEvent();
    EXPECT_EQ(GameInstance->SpyCounters.CaughtMonthly, 2);
}
TEST_F(FSpyDetectionTest, AHeadlessRunAnswersTheCatchInThePlayersSeatForThePlayer)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    AFiefdom* PlayerSeat = MakeSeat(Player);
    A->EnemySpyCaughtEvents = MakeCollection("EC_Enemy", MakeEvent("E_EnemyCaught", "Caught", "Enemy", 3));
    USpyBase* Spy = MakeSpy(A, PlayerSeat);
    // A static switch that outlives the test, so it is put back right after the call, before any
    // check.
    ATessaron_EventManager::SetAnswerPlayerEvents(true);
    Spy->CatchMonthlySpy();
    ATessaron_EventManager::SetAnswerPlayerEvents(false);
    EXPECT_TRUE(Manager->ActiveEvents.IsEmpty()) << "no event waits for a player who is not there";
    EXPECT_EQ(Choices->Events, TArray<FString>({"E_EnemyCaught"}));
}
TEST_F(FSpyDetectionTest, ACatchOfASpyOutsideAnyFiefdomIsReportedInsteadOfEndingTheProgram)
{
    A->EnemySpyCaughtEvents = MakeCollection("EC_Enemy", MakeEvent("E_EnemyCaught", "Caught", "Enemy", 3));
    // No fiefdom is passed, so the spy belongs to A but is placed nowhere.
    USpyBase* Spy = MakeSpy(A);
    Spy->CatchMonthlySpy();
    EXPECT_EQ(Spy->DetectionStatus, ESpyDetectionStatus::Spy_Caught);
    EXPECT_TRUE(Choices->Events.IsEmpty());
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("No fiefdom! Family Ashen Fiefdom NULL activity 0 Target NULL")) << *Project.AnalyticsEvents();
    A->UpdateSpies();
    EXPECT_TRUE(A->Spies.IsEmpty()) << "destroyed by the next day all the same";
}
} // namespace
