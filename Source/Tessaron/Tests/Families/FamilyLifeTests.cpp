/*
 * Checks how a family behaves after it has been made: its member lists, cached fiefdom, daily and
 * monthly updates, restoring, event bindings, traditions and headship. Each test builds its
 * families by hand, sets the fields it needs and calls one handler or query, so expected values
 * can be worked out exactly. Tests about time set the day first and then call DayChanged
 * themselves. Several of them check the days on both sides of a limit to pin down whether the
 * limit itself still counts.
 */
#include "EENM_ChildEvent.h"
#include "Families/TraditionData.h"
#include "FamilyWorldFixture.h"

namespace
{
// Expired entries appear as "None" instead of being left out, so a stale pointer in the list makes
// the comparison fail.
std::vector<std::string> Names(const TArray<TWeakObjectPtr<UCharacterBase>>& List)
{
    std::vector<std::string> Result;
    for (const auto& Entry : List)
    {
        Result.emplace_back(Entry.Get() ? *Entry.Get()->GetName() : "None");
    }
    return Result;
}
} // namespace

TEST_F(FFamilyWorldTest, MembershipBookkeepingKeepsOrderAndDropsEveryCopy)
{
    UFamilyBase* Family = MakeFamily("Family");
    UCharacterBase* A = MakeMember("A", Family);
    UCharacterBase* B = MakeMember("B", Family);
    // A is a member already. Adding does not look for duplicates, so A now stands in the list
    // twice and one removal must take out both.
    Family->AddFamilyMember(A);
    EXPECT_EQ(Names(Family->Members), (std::vector<std::string>{"A", "B", "A"}));
    Family->RemoveFamilyMember(A);
    EXPECT_EQ(Names(Family->Members), std::vector<std::string>{"B"});
    // Removing someone who is no longer in the list must change nothing, and B has to stay.
    Family->RemoveFamilyMember(A);
    EXPECT_TRUE(Family->IsCharacterAMember(B));
    EXPECT_FALSE(Family->IsCharacterAMember(A));

    // A dying companion or delegation is not taken.
    Family->AddCompanion(nullptr);
    Family->AddDelegation(nullptr);
    EXPECT_TRUE(Family->Companions.IsEmpty());
    EXPECT_TRUE(Family->Delegations.IsEmpty());
}

TEST_F(FFamilyWorldTest, TheCachedFiefdomIsClearedOnlyForItselfOrNone)
{
    UFamilyBase* Family = MakeFamily("Family");
    auto* Home = World->SpawnActor<AFiefdom>();
    auto* Other = World->SpawnActor<AFiefdom>();
    Family->SetCachedFiefdom(Home);
    EXPECT_EQ(Family->CachedFiefdom.Get(), Home);
    // Another fiefdom does not match the cached one, so Home stays.
    Family->ClearCachedFiefdom(Other);
    EXPECT_EQ(Family->Fiefdom.Get(), Home);
    // Null means clear whatever is cached. The cached reference and the runtime pointer must go
    // together, so both are checked.
    Family->ClearCachedFiefdom(nullptr);
    EXPECT_TRUE(Family->CachedFiefdom.IsNull());
    EXPECT_FALSE(Family->Fiefdom.IsValid());
    Family->SetCachedFiefdom(Home);
    Family->ClearCachedFiefdom(Home);
    EXPECT_FALSE(Family->Fiefdom.IsValid());
}

// Puts one marriage, three incidents and one claim right at their limits, then moves on by a
// single day.
TEST_F(FFamilyWorldTest, DailyListsKeepTheEntriesThatStillHoldToday)
{
    UFamilyBase* Family = MakeFamily("Family");
    UCharacterBase* Bride = MakeMember("Bride", Family);
    UCharacterBase* Groom = MakeMember("Groom", Family);
    SetToday(1000);
    FArrangeableMarriage Marriage;
    Marriage.Character1 = Bride;
    Marriage.Character2 = Groom;
    Marriage.DayLimit = 1000;
    Family->ArrangeableMarriages = {Marriage};
    // Gives timestamps 701, 700 and 699 on day 1000. Only the incident 299 days old survives, so
    // one of exactly 300 days is already dropped.
    for (int32 Age : {299, 300, 301})
    {
        auto* Incident = NewObject<UIncidentBase>(Family);
        Incident->Timestamp = 1000 - Age;
        Family->Incidents.Add(Incident);
    }
    FClaimTitle Claim;
    Claim.EndDate = FTessaronDate(1000);
    Family->ClaimToTitle = {Claim};

    // Marriage and claim both end on day 1000, which is today: the last day still counts.
    Family->DayChanged();
    EXPECT_EQ(Family->ArrangeableMarriages.Num(), 1);
    ASSERT_EQ(Family->Incidents.Num(), 1);
    EXPECT_EQ(Family->Incidents[0]->Timestamp, 701);
    EXPECT_EQ(Family->ClaimToTitle.Num(), 1);

    // One day past the limit both entries have to go.
    SetToday(1001);
    Family->DayChanged();
    EXPECT_TRUE(Family->ArrangeableMarriages.IsEmpty());
    EXPECT_TRUE(Family->ClaimToTitle.IsEmpty());
    // Two non-player characters: no event is queued for the failed arrangement.
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());
}

// Steps through the days around the end of the exemption and checks the total of notices posted so
// far.
TEST_F(FFamilyWorldTest, TheTaxExemptionNoticeComesTheDayAfterTheLastExemptDay)
{
    UFamilyBase* Family = MakeFamily("Family");
    State->NotificationsSystem->TaxExemptionNotification.Text = FText::FromString("Taxes are due again.");
    Family->TaxExemptDuration = 41;
    // With 41 as the last exempt day the totals are 0, 0, 1 and 1. Day 43 proves that the notice
    // is not posted a second time.
    for (int32 Day = 40; Day <= 43; ++Day)
    {
        SetToday(Day);
        Family->DayChanged();
        EXPECT_EQ(State->NotificationsSystem->GetPostedNotificationsCount(), Day >= 42 ? 1 : 0) << "day " << Day;
    }
}

TEST_F(FFamilyWorldTest, DayChangedMarksPricesDirtyAndCountsChildEventsDown)
{
    UFamilyBase* Family = MakeFamily("Family");
    // Both flags start as false, so the daily update has to set each of them and keep the length
    // of the array.
    Family->DirtyPrices = {false, false};
    Family->CachedFearValues.Add(7, 3);
    UEENM_ChildEvent* Child = NewObject<UEENM_ChildEvent>(Family);
    Child->Timer = 1;
    Family->ChildEvents.Add(Child);
    Family->DayChanged();
    EXPECT_EQ(Family->DirtyPrices, (TArray<bool>{true, true}));
    EXPECT_TRUE(Family->CachedFearValues.IsEmpty());
    EXPECT_EQ(Child->Timer, 0);
    // The timer went from 1 to 0 on the first day; a second day must leave it at 0 and not take it
    // below.
    Family->DayChanged();
    EXPECT_EQ(Child->Timer, 0);
}

TEST_F(FFamilyWorldTest, TheMonthHandlerClearsTheBuildingFlag)
{
    UFamilyBase* Family = MakeFamily("Family");
    Family->UpgradedThisMonth = true;
    // Calls the handler directly, without a broadcast, so this test does not depend on the
    // binding.
    Family->OnMonthChanged(1200, 1, 0, 0);
    EXPECT_FALSE(Family->UpgradedThisMonth);
    EXPECT_NE(Project.AnalyticsEvents().Find("Building:Started:None"), INDEX_NONE);
}

TEST_F(FFamilyWorldTest, ARestoredFamilyBindsItsMonthHandlerOnceAndRebuildsItsRuntimeFields)
{
    UFamilyBase* Family = MakeFamily("Family");
    auto* Home = World->SpawnActor<AFiefdom>();
    // Only the cached reference is set here. The runtime pointer has to be filled by the restore
    // calls and is checked below.
    Family->CachedFiefdom = Home;
    Family->BindMonthChanged();
    Family->OnRestored(GameInstance, Controller);
    Family->OnPostRestored(GameInstance, Controller);
    // Together with BindMonthChanged this runs post-restore a second time on a bound family. A
    // repeated binding would run the month handler more than once per month.
    Family->OnPostRestored(GameInstance, Controller);
    int32 Bindings = 0;
    // Counts only the bindings of this family, since other objects may listen to the same event.
    for (const FScriptDelegate& Binding : State->OnMonthChanged.GetInvocationList())
    {
        Bindings += Binding.IsBoundToObject(Family) ? 1 : 0;
    }
    EXPECT_EQ(Bindings, 1);
    EXPECT_EQ(Manager->OnActiveEventRemoved.GetInvocationList().Num(), 1);
    EXPECT_EQ(Family->Fiefdom.Get(), Home);
    EXPECT_EQ(Family->EventManager.Get(), Manager);

    Family->UpgradedThisMonth = true;
    // Goes through the real event, which shows that the one binding left also reaches the handler.
    State->OnMonthChanged.Broadcast(1200, 2, 0, 0);
    EXPECT_FALSE(Family->UpgradedThisMonth);
}

TEST_F(FFamilyWorldTest, ClearAllEventsDropsTheObjectsAndTheDeadBindings)
{
    UFamilyBase* Family = MakeFamily("Family");
    UFamilyBase* Listener = MakeFamily("Listener");
    UFamilyBase* Gone = MakeFamily("Gone");
    // Three listeners with different fates: Listener is passed in for removal, Gone is marked for
    // destruction, and Family is neither. Only the binding of Family may remain.
    Family->OnWarCaravansChanged.Add(FScriptDelegate(Listener, "OnActiveEventRemoved"));
    Family->OnWarCaravansChanged.Add(FScriptDelegate(Gone, "OnActiveEventRemoved"));
    Family->OnWarCaravansChanged.Add(FScriptDelegate(Family, "OnActiveEventRemoved"));
    Gone->MarkPendingKill();
    Family->ClearAllEvents(Listener);
    ASSERT_EQ(Family->OnWarCaravansChanged.GetInvocationList().Num(), 1);
    EXPECT_TRUE(Family->OnWarCaravansChanged.GetInvocationList()[0].IsBoundToObject(Family));
}

TEST_F(FFamilyWorldTest, TraditionHoldingQueries)
{
    UFamilyBase* Family = MakeFamily("Family");
    auto* Farming = NewObject<UTraditionData>(GameInstance, FName("Farming"));
    auto* Trade = NewObject<UTraditionData>(GameInstance, FName("Trade"));
    Farming->Modifiers = {{EModifierEffectType::ProductionMultiplier, 0.25f}, {EModifierEffectType::FiefdomSafety, 2.f}};
    Trade->Modifiers = {{EModifierEffectType::ProductionMultiplier, 0.5f}};
    // An empty list is where the two queries differ: it counts as no requirement for the first and
    // as no match for the second.
    EXPECT_TRUE(Family->HasAnyTraditionOrArrayIsEmpty({}));
    EXPECT_FALSE(Family->HasAnyTradition({}));
    EXPECT_EQ(Family->GetLastUnlockedTradition(), nullptr);

    EXPECT_TRUE(Family->StartUnlockingTradition(Farming));
    EXPECT_EQ(Family->GetUnlockingTradition(), Farming);
    Family->Traditions = {Farming, Trade};
    EXPECT_FALSE(Family->StartUnlockingTradition(Trade));
    EXPECT_TRUE(Family->HasTradition(Trade));
    // A null entry must neither match nor stop the search before Trade is reached.
    EXPECT_TRUE(Family->HasAnyTradition({nullptr, Trade}));
    // Trade is the last element of the array, and the order of the array decides which tradition
    // is the latest.
    EXPECT_EQ(Family->GetLastUnlockedTradition(), Trade);
    // Modifiers of one type are added up over all held traditions: 0.25 + 0.5 = 0.75, with
    // Farming's fiefdom safety left out. A type that no tradition has gives 0.
    EXPECT_FLOAT_EQ(Family->GetModifierFromTraditions(EModifierEffectType::ProductionMultiplier), 0.75f);
    EXPECT_FLOAT_EQ(Family->GetModifierFromTraditions(EModifierEffectType::HappinessMultiplier), 0.f);
}

TEST_F(FFamilyWorldTest, SetHeadOfFamilyTakesLivingMembersAndQueuesFromTheSecondDay)
{
    UFamilyBase* Family = MakeFamily("Family");
    UFamilyBase* Other = MakeFamily("Other");
    UCharacterBase* Heir = MakeMember("Heir", Family);
    UCharacterBase* Stranger = MakeMember("Stranger", Other);
    auto* Collection = NewObject<UEENM_EventCollection>(GameInstance, FName("Heads"));
    // The event is fully filled in, so when nothing is queued on the first day the date is the
    // reason.
    Family->NewHeadOfFamilyEvent.EventCollection = Collection;
    Family->NewHeadOfFamilyEvent.SubCategory = "NewHead";

    State->StartTotalDays = 500;
    // Today equals the start day: the head is set but no event is queued.
    SetToday(500);
    Family->SetHeadOfFamily(Heir);
    EXPECT_EQ(Family->HeadOfFamily.Get(), Heir);
    EXPECT_TRUE(GameInstance->SystemEvents.IsEmpty());

    // Stranger belongs to another family, so the call is ignored and Heir keeps the headship.
    Family->SetHeadOfFamily(Stranger);
    EXPECT_EQ(Family->HeadOfFamily.Get(), Heir);
    SetToday(501);
    // One day after the start the event is queued, even though Heir was the head already.
    Family->SetHeadOfFamily(Heir);
    EXPECT_EQ(GameInstance->SystemEvents.Num(), 1);
    // Null is not refused like a stranger; it leaves the family without a head.
    Family->SetHeadOfFamily(nullptr);
    EXPECT_FALSE(Family->HeadOfFamily.IsValid());
}
