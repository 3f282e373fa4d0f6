/*
 * Sends delegations between two seated families and checks how they are filled in, limited in
 * days, held up by events, stopped and turned into relations. A shared fixture builds the world,
 * both families and one kind before each test, and SendToOther drives the send and returns the
 * delegation under test. The tests steer it through the kind's fields, the manager's list of
 * active events and direct calls such as DayChanged, then read back its fields, its Calls log and
 * the lists that hold it. A kind has to be adjusted before the send or day that depends on it.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"

#include "Characters/DelegationData.h"
#include "EENM_ActiveEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/FamilyTypes.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/NodeBase.h"
#include "Strategy/StrategyPlayerController.h"

#include <limits>

namespace
{
// Two seated families, each seat with a castle and a head; the sender and the other are adults at
// home. Kinds make recording delegations.
class FDelegationSendingTest : public FCharacterTest
{
protected:
    AStrategyPlayerController* Strategy = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    UFamilyBase* Home = nullptr;
    UFamilyBase* Away = nullptr;
    UCharacterBase* Sender = nullptr;
    UCharacterBase* Other = nullptr;
    UDelegationData* Kind = nullptr;

    // The base set-up runs first because the spawns below already use World, which this class does
    // not create itself.
    void SetUp() override
    {
        FCharacterTest::SetUp();
        Strategy = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        Strategy->EventManager = Manager;
        // The date is set before anyone is made: members get day DaysInYears(5) against a today of
        // DaysInYears(30), a gap of 25 years that makes them adults.
        SetToday(DaysInYears(30));
        Home = MakeSeatedFamily("Home", Sender);
        Away = MakeSeatedFamily("Away", Other);
        Kind = MakeKind("Visit");
    }
    // Wires by hand what a send needs from a family: a controller, a seat, a castle linked with
    // its seat in both directions, and people standing on a node. The member is handed out through
    // OutMember, while the head is reached through the family.
    UFamilyBase* MakeSeatedFamily(const FString& Name, UCharacterBase*& OutMember)
    {
        UFamilyBase* Family = MakeFamily(Name);
        Family->Controller = Strategy;
        auto* Seat = World->SpawnActor<AFiefdom>();
        Seat->OwnerFamilyBase = Family;
        Seat->StrategyController = Strategy;
        Seat->Tessaron_GameState = State;
        auto* Castle = NewObject<UCastleData>(Seat);
        Castle->CachedLocation = Seat;
        Seat->Castle = Castle;
        Family->Fiefdom = Seat;
        UCharacterBase* Head = MakeCharacter(Name + "Head", Family, 0);
        Family->SetHeadOfFamily(Head);
        Head->CurrentNode = Seat;
        OutMember = MakeCharacter(Name + "Member", Family, DaysInYears(5));
        // Without a node the send is refused, as the test of families that lost their seat shows.
        OutMember->CurrentNode = Seat;
        return Family;
    }
    // The counter is static, so it runs on across tests and every kind gets an object name of its
    // own even when Name repeats: two calls with "Visit" in a row after a count of 4 give Visit5
    // and Visit6.
    UDelegationData* MakeKind(const char* Name)
    {
        static int32 Made = 0;
        auto* Data = NewObject<UDelegationData>(GameInstance, FName(*FString::Printf("%s%d", Name, ++Made)));
        // SendToOther casts its result to this class, so a kind with another GameplayClass would
        // look like a refused send.
        Data->GameplayClass = URecordingDelegation::StaticClass();
        Data->Name.Text = FText::FromString(Name);
        return Data;
    }
    // Falls back to the fixture's Kind when no data is given, and reads it at the call, so a test
    // may replace or change Kind between sends. A refused send comes out as nullptr, because a
    // cast of null stays null.
    URecordingDelegation* SendToOther(UDelegationData* Data = nullptr)
    {
        return Cast<URecordingDelegation>(Sender->SendDelegationToCharacter(Other, Data ? Data : Kind, nullptr, nullptr, false));
    }
    // A default entry is enough, since these tests depend on how many events are active and not on
    // what they contain. Adding one broadcasts nothing.
    void ActivateEvent() { Manager->ActiveEvents.AddDefaulted(); }
    // Needs at least one active event. The entry is popped before the broadcast so that listeners
    // already see the shorter list; the other way round, they would find the event still active
    // and go on waiting.
    void RemoveEvent()
    {
        Manager->ActiveEvents.Pop();
        Manager->OnActiveEventRemoved.Broadcast();
    }
};

TEST_F(FDelegationSendingTest, ASendToACharacterFillsTheDelegationFromSenderTargetAndKind)
{
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    EXPECT_EQ(Sender->Delegation.Get(), Delegation);
    // The name joins the kind's object name and the delegation's unique id: kind Visit1 and id 57
    // would give Visit1_ID57.
    EXPECT_EQ(Delegation->GetName(), FString::Printf("%s_ID%d", *Kind->GetName(), Delegation->GetUniqueID()));
    EXPECT_TRUE(Delegation->IsCharacterDelegation);
    EXPECT_EQ(Delegation->CharacterBase.Get(), Sender);
    EXPECT_EQ(Delegation->CharacterBaseOriginallyAttachedTo.Get(), Sender);
    EXPECT_EQ(Delegation->OtherFamilyBase.Get(), Away);
    EXPECT_EQ(Delegation->GetBuilding(), Away->Fiefdom->GetCastle()) << "met in the castle of the other's seat";
    EXPECT_EQ(Delegation->BuildingIndex, -1);
    EXPECT_EQ(Delegation->Duration, 0);
    EXPECT_EQ(Delegation->PlayerController.Get(), Strategy);
    EXPECT_EQ(Delegation->EventManager.Get(), Manager);
    EXPECT_TRUE(Delegation->IsFamilyInvolved(Away));
    EXPECT_TRUE(GameInstance->Delegations.Contains(Delegation));
    EXPECT_TRUE(Strategy->CurrentlyCreatedObjects.Contains(Delegation));
    // Comparing the whole log also proves that nothing else was called during the send, neither a
    // status change nor an end.
    EXPECT_EQ(Delegation->Calls, (TArray<FString>{"Started"}));
    EXPECT_EQ(Home->LastSendDelegationTime.DateInDays, DaysInYears(30));
    // No forced delegation is waiting at Home here; the next test but one adds some and expects
    // the lock.
    EXPECT_FALSE(Delegation->DisallowCancelByMainFamily);
}

TEST_F(FDelegationSendingTest, ANewSendStopsTheLeadersDelegationAsFailedFirst)
{
    URecordingDelegation* First = SendToOther();
    ASSERT_NE(First, nullptr);
    // Raised only after the first send, so that the second one may replace a delegation that is
    // still running. The kind is shared, so the first delegation's data changes with it.
    Kind->HighPriorityDelegation = true;
    URecordingDelegation* Second = SendToOther();
    ASSERT_NE(Second, nullptr);
    // First is still readable after its end, since stopping takes it out of the lists but leaves
    // its fields in place.
    EXPECT_TRUE(First->Stopped);
    EXPECT_EQ(First->Status, EDelegationStatus::Failed);
    EXPECT_EQ(Sender->Delegation.Get(), Second);
    EXPECT_FALSE(GameInstance->Delegations.Contains(First));
}

TEST_F(FDelegationSendingTest, AForcedDelegationLocksTheNewOneAndIsConsumedOnce)
{
    // A forced duration of 12 days must give a lock that ends on today plus 12; a duration of 0
    // must give a lock without an end date.
    struct FLockCase
    {
        int32 Days;
        bool HasEndDate;
    };
    for (const FLockCase& Case : {FLockCase{12, true}, FLockCase{0, false}})
    {
        Sender->Delegation.Reset();
        FForcedDelegation Forced;
        Forced.Family = Away;
        Forced.DelegationType = Kind;
        Forced.Duration = Case.Days;
        // Two identical entries tell removing the first match apart from removing every match: one
        // must be left.
        Home->ForcedDelegations = {Forced, Forced};
        URecordingDelegation* Delegation = SendToOther();
        ASSERT_NE(Delegation, nullptr);
        EXPECT_TRUE(Delegation->DisallowCancelByMainFamily) << Case.Days;
        EXPECT_EQ(Delegation->HasDisallowEndDate, Case.HasEndDate) << Case.Days;
        if (Case.HasEndDate)
        {
            // The literal 12 is the Days value of the only case with an end date.
            EXPECT_EQ(Delegation->DisallowEndDate.DateInDays, DaysInYears(30) + 12);
        }
        EXPECT_EQ(Home->ForcedDelegations.Num(), 1) << "only the first match is consumed";
        // Ends this round's delegation so that the next round sends from a free leader.
        Delegation->StopDelegation(EDelegationStatus::Failed);
    }
}

TEST_F(FDelegationSendingTest, WithoutAStartNodeTheTripIsEndless)
{
    UFamilyBase* Roaming = MakeFamily("Roaming");
    Roaming->Controller = Strategy;
    UCharacterBase* Wanderer = MakeCharacter("Wanderer", Roaming, DaysInYears(5));
    // Roaming has no seat, so the trip has no start. The wanderer still needs a node of his own,
    // or the send would be refused before any distance is worked out.
    Wanderer->CurrentNode = Away->Fiefdom.Get();
    URecordingDelegation* Delegation = Cast<URecordingDelegation>(Wanderer->SendDelegationToCharacter(Other, Kind, nullptr, nullptr, false));
    ASSERT_NE(Delegation, nullptr);
    EXPECT_EQ(Delegation->DistanceBetweenLocations, std::numeric_limits<float>::max());
    // The literal is the largest finite float, the same value as the limit above, so the duration
    // is left at that maximum as well and not scaled into something else.
    EXPECT_EQ(Delegation->DurationBetweenLocations, 3.4028235e38f);
}

TEST_F(FDelegationSendingTest, FamiliesThatLostTheirSeatRefuseTheSendInsteadOfEndingTheProgram)
{
    URecordingDelegation* Running = SendToOther();
    ASSERT_NE(Running, nullptr);
    // With high priority a busy sender is no ground for refusal, so the refusals below can only
    // come from the missing place.
    Kind->HighPriorityDelegation = true;
    // The other's family lost its seat's castle: nowhere to be met.
    Away->Fiefdom->Castle.Reset();
    EXPECT_EQ(SendToOther(), nullptr);
    EXPECT_FALSE(Running->Stopped) << "refused before anything was stopped";
    // The sender stands nowhere.
    Away->Fiefdom->Castle = NewObject<UCastleData>(Away->Fiefdom.Get());
    Sender->CurrentNode.Reset();
    EXPECT_EQ(SendToOther(), nullptr);
    EXPECT_EQ(Sender->Delegation.Get(), Running);
}

TEST_F(FDelegationSendingTest, TheDayLimitComesOnceAtTheTargetAndWaitsForActiveEvents)
{
    // One row is a limit, whether an event is up on the day it falls due, the day it must fire,
    // and the days counted after five day changes.
    struct FLimitCase
    {
        int32 DayLimit;
        bool EventActiveOnTheDay;
        int32 FiresOnDay;
        int32 DaysSpentAfterFive;
    };
    // With a limit of 3 the count runs 1, 2, 3, fires on day 3 and stays at 3 through day 5. A
    // limit of 0 fires on the first day with nothing counted. A limit of -1 also fires on the
    // first day, but the count goes on to 5.
    const FLimitCase Cases[] = {
        {3, false, 3, 3},
        {3, true, 3, 3},
        {0, false, 1, 0},
        {-1, false, 1, 5},
    };
    for (const FLimitCase& Case : Cases)
    {
        Kind = MakeKind("Visit");
        Kind->DayLimit = Case.DayLimit;
        URecordingDelegation* Delegation = SendToOther();
        ASSERT_NE(Delegation, nullptr);
        // Puts the delegation at the target, where the day limit is counted.
        Delegation->ChangeCurrentNode(Away->Fiefdom.Get());
        Delegation->Calls.Reset();
        int32 FiredOn = 0;
        for (int32 Day = 1; Day <= 5; ++Day)
        {
            // The event is up only during the day change on which the limit falls due. Removing it
            // right afterwards lets the limit fire on that same day, which is why both rows with a
            // limit of 3 expect day 3.
            const bool Holding = Case.EventActiveOnTheDay && Day == Case.FiresOnDay;
            if (Holding)
            {
                ActivateEvent();
            }
            Delegation->DayChanged();
            if (Holding)
            {
                EXPECT_FALSE(Delegation->TriggeredDayLimitReached) << "waits for the event";
                RemoveEvent();
            }
            // The flag stays set once raised, so only the first day that shows it is kept.
            if (!FiredOn && Delegation->TriggeredDayLimitReached)
            {
                FiredOn = Day;
            }
        }
        EXPECT_EQ(FiredOn, Case.FiresOnDay) << Case.DayLimit;
        EXPECT_EQ(Delegation->DaysSpent, Case.DaysSpentAfterFive) << Case.DayLimit;
        // Five day changes may log the limit once only, even though the later days are also at or
        // past it.
        EXPECT_EQ(Delegation->Calls.FilterByPredicate([](const FString& Call) { return Call.StartsWith("DayLimit"); }).Num(), 1) << Case.DayLimit;
        Delegation->StopDelegation(EDelegationStatus::Failed);
        Sender->Delegation.Reset();
    }
}

TEST_F(FDelegationSendingTest, ADayLimitHeldByEventsBindsOnceAndTheEndUnbinds)
{
    Kind->DayLimit = 1;
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    Delegation->ChangeCurrentNode(Away->Fiefdom.Get());
    ActivateEvent();
    // The limit is due from the first day, so the later days meet a limit that is already waiting.
    // Each of them could add another binding.
    for (int32 Day = 0; Day < 10; ++Day)
    {
        Delegation->DayChanged();
    }
    EXPECT_TRUE(Manager->OnActiveEventRemoved.Contains(Delegation, "TriggerDayLimitReached"));
    // Contains would be true for two bindings as well, so the list is counted for this object.
    EXPECT_EQ(Manager->OnActiveEventRemoved.GetInvocationList().FilterByPredicate([Delegation](const FScriptDelegate& Bound)
                                                                                  { return Bound.IsBoundToObject(Delegation); })
                  .Num(),
              1);
    Delegation->StopDelegation(EDelegationStatus::Failed);
    EXPECT_FALSE(Manager->OnActiveEventRemoved.Contains(Delegation, "TriggerDayLimitReached"));
}

TEST_F(FDelegationSendingTest, AnEventRequestWaitsUntilNoEventIsActive)
{
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    Delegation->Calls.Reset();
    // Two events are needed to show that the first removal, though broadcast, does not release the
    // request.
    ActivateEvent();
    ActivateEvent();
    Delegation->TryTriggerEvents();
    EXPECT_TRUE(Delegation->NeedsToTriggerEvent);
    RemoveEvent();
    EXPECT_TRUE(Delegation->Calls.IsEmpty()) << "one event is still up";
    EXPECT_TRUE(Delegation->NeedsToTriggerEvent);
    RemoveEvent();
    EXPECT_EQ(Delegation->Calls, (TArray<FString>{"TriggerEvent"})) << "the request was kept, not dropped";
    EXPECT_FALSE(Delegation->NeedsToTriggerEvent);
    Delegation->TryTriggerEvents();
    EXPECT_EQ(Delegation->Calls.Num(), 2) << "with no event active it fires at once";
}

TEST_F(FDelegationSendingTest, TheEndRunsOnceInItsOrder)
{
    // Results are recorded for the player's family, so Home has to be the player's before the
    // send.
    Home->bIsPlayer = true;
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    Delegation->Calls.Reset();
    Delegation->SetMyResources({{nullptr, 300}});
    Delegation->StopDelegation(EDelegationStatus::Success);
    // The log holds the order: the status is set first, and when the end is called the leader and
    // his family are still attached. The links checked below are cut only afterwards.
    EXPECT_EQ(Delegation->Calls, (TArray<FString>{"Success", "Ended leader=1 family=1"})) << "the status, then the end while the people are there";
    EXPECT_TRUE(Delegation->Stopped);
    EXPECT_FALSE(Sender->Delegation.IsValid());
    EXPECT_FALSE(Away->InvolvedDelegations.ContainsByPredicate([Delegation](const TWeakObjectPtr<UDelegationBase>& Entry) { return Entry.Get() == Delegation; }));
    EXPECT_FALSE(GameInstance->Delegations.Contains(Delegation));
    EXPECT_EQ(Delegation->MyResources[0].Value, 0) << "the entries stay, emptied";
    const FDelegationsInfo* Record = State->PlayerDelegationsInfo.FindByPredicate([this](const FDelegationsInfo& Info) { return Info.Delegation == Kind; });
    ASSERT_NE(Record, nullptr);
    EXPECT_EQ(Record->SuccessfulCount, 1);
    // Stops with the other status on purpose: a second run would show up in FailedCount and make
    // the sum 2.
    Delegation->StopDelegation(EDelegationStatus::Failed);
    EXPECT_EQ(Delegation->Calls.Num(), 2) << "a second stop does nothing";
    EXPECT_EQ(Record->SuccessfulCount + Record->FailedCount, 1);
}

TEST_F(FDelegationSendingTest, HeadsHoldTheHighestRelationOfTheRunningDelegations)
{
    URelationData* Cordial = MakeRelationData("Cordial", ERelationType::MyFriend);
    UCharacterBase* Second = MakeCharacter("Second", Home, DaysInYears(5));
    Second->CurrentNode = Home->Fiefdom.Get();
    URecordingDelegation* Low = SendToOther();
    Kind = MakeKind("Embassy");
    // Other is already the target of Low, so the second kind has to accept a busy target.
    Kind->IgnoreOtherBusy = true;
    URecordingDelegation* High = Cast<URecordingDelegation>(Second->SendDelegationToCharacter(Other, Kind, nullptr, nullptr, false));
    ASSERT_TRUE(Low && High);
    for (URecordingDelegation* Each : {Low, High})
    {
        Each->EnabledRelation = Cordial;
        // Set by hand in place of letting days pass at the target; the relation is expected only
        // from delegations whose limit was reached.
        Each->TriggeredDayLimitReached = true;
    }
    Low->EnabledRelationValue = 20;
    High->EnabledRelationValue = 40;
    UCharacterBase* HomeHead = Home->HeadOfFamily.Get();
    UCharacterBase* AwayHead = Away->HeadOfFamily.Get();
    // Updating the weaker one must still give 40, the higher of 20 and 40, so the value is taken
    // over all running delegations between the families and not from the one that was asked. When
    // High ends, the value falls back to 20; when Low ends too, the relation is gone instead of
    // standing at 0.
    Low->UpdateEnabledRelation();
    EXPECT_EQ(HomeHead->GetRelationValue(AwayHead, Cordial), 40);
    High->StopDelegation(EDelegationStatus::Success);
    EXPECT_EQ(HomeHead->GetRelationValue(AwayHead, Cordial), 20);
    Low->StopDelegation(EDelegationStatus::Success);
    EXPECT_FALSE(HomeHead->HasRelationOfClass(AwayHead, Cordial));
}

TEST_F(FDelegationSendingTest, ALoadedFamilyRenewsTheDelegationRelationsTowardsTheFamiliesItRelatesTo)
{
    URelationData* Cordial = MakeRelationData("Cordial", ERelationType::MyFriend);
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    Delegation->EnabledRelation = Cordial;
    Delegation->EnabledRelationValue = 25;
    Delegation->TriggeredDayLimitReached = true;
    UCharacterBase* HomeHead = Home->HeadOfFamily.Get();
    UCharacterBase* AwayHead = Away->HeadOfFamily.Get();
    // The restore finds the other families through Home's relations. A relation that lists only
    // Home gives it nobody to renew towards, although the delegation to Away is running.
    auto* OwnOnly = NewObject<URelationBase>(Home);
    OwnOnly->Families = {Home};
    Home->Relations = {OwnOnly};
    Home->RestoreDelegationRelations();
    EXPECT_FALSE(HomeHead->HasRelationOfClass(AwayHead, Cordial)) << "a relation of this family alone names no other";
    auto* Treaty = NewObject<URelationBase>(Home);
    Treaty->Families = {Away, Home};
    Home->Relations.Add(Treaty);
    Home->RestoreDelegationRelations();
    EXPECT_EQ(HomeHead->GetRelationValue(AwayHead, Cordial), 25);
}

TEST_F(FDelegationSendingTest, ParticipantsPutTheLeaderFirstThenOverlordsThenTheLeastLiked)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    URecordingDelegation* Delegation = SendToOther();
    ASSERT_NE(Delegation, nullptr);
    UCharacterBase* A = MakeCharacter("A", Away, DaysInYears(5));
    UCharacterBase* B = MakeCharacter("B", Away, DaysInYears(5));
    UFamilyBase* Lord = MakeFamily("Lord");
    Home->Overlord = Lord;
    UCharacterBase* C = MakeCharacter("C", Lord, DaysInYears(5));
    Relate(Friend, Sender, A, 0, 5);
    Relate(Friend, Sender, B, 0, -3);
    TArray<UCharacterBase*> Out;
    // C belongs to the family of Home's overlord and so comes right after the leader. Of the other
    // two, B at -3 is liked less than A at 5 and takes the third place, and A is cut off.
    Delegation->LimitParticipants({Sender, A, B, C}, true, Out, 3);
    EXPECT_EQ(Out, (TArray<UCharacterBase*>{Sender, C, B}));
    // Out still holds the three from before, so the method has to replace its content. A limit
    // above the number of people keeps them all, still sorted from -3 to 5.
    Delegation->LimitParticipants({A, B}, false, Out, 5);
    EXPECT_EQ(Out, (TArray<UCharacterBase*>{B, A})) << "the leader is not added";
}
} // namespace
