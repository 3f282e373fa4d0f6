/*
 * Checks the answers and state changes of single delegations that are put together by hand,
 * without going through a character's own sending. Send links the kind, the people and their
 * families, enters the delegation in the involved families' lists and returns a class whose
 * counters the tests read. From there the tests change one field at a time and ask again: titles,
 * sides, participants, cancelling, waiting, war scores and the value of resources. The last one
 * takes a delegation through a save record and the restore calls in their order.
 */
#include "CharacterTestFixture.h"
#include "CharacterTestTypes.h"

#include "Characters/DelegationData.h"
#include "EENM_ChildEvent.h"
#include "Events/Tessaron_EventManager.h"
#include "Families/WarBase.h"
#include "Locations/ResourceData.h"
#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "Map/CaravanBase.h"
#include "Map/NodeBase.h"
#include "GameInstance/SavedObjectClasses.h"
#include "SaveUtils.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/FamilyDecorator.h"
#include "Widgets/TooltipDecorator.h"

namespace
{
// Neither family has a seat, and nobody stands on a node, until a test arranges it. The leader
// belongs to Home and the host to Away, so a plain visit involves exactly two families.
class FDelegationTest : public FCharacterTest
{
protected:
    AStrategyPlayerController* Strategy = nullptr;
    ATessaron_EventManager* Manager = nullptr;
    UDelegationData* Visit = nullptr;
    UFamilyBase* Home = nullptr;
    UFamilyBase* Away = nullptr;
    UCharacterBase* Leader = nullptr;
    UCharacterBase* Host = nullptr;

    void SetUp() override
    {
        FCharacterTest::SetUp();
        Strategy = World->SpawnActor<AStrategyPlayerController>();
        Manager = World->SpawnActor<ATessaron_EventManager>();
        // A fatal failure in the set-up keeps the test body from running, so the bodies can use
        // both actors without checking them.
        ASSERT_TRUE(Strategy && Manager);
        Strategy->EventManager = Manager;
        // The name and the name for other senders differ, so a title shows which of the two was
        // used.
        Visit = MakeKind("Visit", "Visit", "Envoys");
        Home = MakeFamily("Home");
        Away = MakeFamily("Away");
        Leader = MakeCharacter("Leader", Home, 0);
        Host = MakeCharacter("Host", Away, 0);
    }

    // Object becomes the object's name under GameInstance, so kinds made within one test need
    // different names. An empty NameIfNotPlayer is allowed and makes the title fall back to Name.
    UDelegationData* MakeKind(const char* Object, const char* Name, const char* NameIfNotPlayer)
    {
        auto* Kind = NewObject<UDelegationData>(GameInstance, Object);
        Kind->Name.Text = FText::FromString(Name);
        Kind->NameIfNotPlayer.Text = FText::FromString(NameIfNotPlayer);
        Kind->Description.Text = FText::FromString("A visit to the neighbours");
        return Kind;
    }

    // A delegation of the kind led by the character to the other, listed by the families it
    // involves the way a sending lists it.
    template <typename T = UCountingDelegation>
    T* Send(UDelegationData* Kind, UCharacterBase* From, UCharacterBase* To, UCharacterBase* Third = nullptr)
    {
        // From, To and Third may each be null; a missing person leaves the matching family null as
        // well. The delegation class is a template argument so that the save test can use the
        // plain base class, while the others get the counters.
        auto* Delegation = NewObject<T>(GameInstance);
        Delegation->GameInstance = GameInstance;
        Delegation->PlayerController = Strategy;
        Delegation->EventManager = Manager;
        Delegation->DelegationData = Kind;
        // Having a target character is what makes it a character delegation; the tests that pass
        // no target get one without that mark.
        Delegation->IsCharacterDelegation = To != nullptr;
        Delegation->CharacterBase = From;
        Delegation->FamilyBase = From ? From->GetFamily() : nullptr;
        Delegation->OtherCharacter = To;
        Delegation->OtherFamilyBase = To ? To->GetFamily() : nullptr;
        Delegation->ThirdCharacter = Third;
        Delegation->ThirdFamilyBase = Third ? Third->GetFamily() : nullptr;
        if (From)
        {
            // The link back from the leader. Sending a second time from the same leader moves it
            // to the newer delegation, while the older one keeps pointing at him.
            From->Delegation = Delegation;
        }
        TArray<UFamilyBase*> Involved;
        // Works only after the three families are set, since the list is drawn from them. The old
        // list is empty because a new delegation is not entered anywhere yet.
        Delegation->CalculateInvolvedFamilies(Involved);
        Delegation->SetInvolvedFamilies({}, Involved);
        return Delegation;
    }
};

TEST_F(FDelegationTest, TitleFollowsTheSenderAndTheCustomTitle)
{
    // One row is who sends, the name for other senders, a custom title and the title expected from
    // them.
    struct FCase
    {
        bool Player;
        const char* NameIfNotPlayer;
        const char* Custom;
        const char* Expected;
    };
    // A custom title wins for any sender. Without one, the player's sender shows Name, and another
    // sender shows NameIfNotPlayer unless that is empty, as in the third row, where Name is used
    // again.
    const FCase Cases[] = {
        {true, "Envoys", "", "Visit"},
        {false, "Envoys", "", "Envoys"},
        {false, "", "", "Visit"},
        {true, "Envoys", "Secret talks", "Secret talks"},
        {false, "Envoys", "Secret talks", "Secret talks"},
    };
    for (const FCase& Case : Cases)
    {
        Home->bIsPlayer = Case.Player;
        Visit->NameIfNotPlayer.Text = FText::FromString(Case.NameIfNotPlayer);
        UDelegationBase* Delegation = Send(Visit, Leader, Host);
        Delegation->OverrideTitle(FText::FromString(Case.Custom));
        EXPECT_EQ(Delegation->GetTitle().ToString(), Case.Expected) << Case.Player << " '" << Case.NameIfNotPlayer << "' '" << Case.Custom << "'";
    }
    // The kind is looked at before the custom title: without a kind the title is empty even though
    // one was set.
    UDelegationBase* NoKind = Send(nullptr, Leader, Host);
    NoKind->OverrideTitle(FText::FromString("Secret talks"));
    EXPECT_TRUE(NoKind->GetTitle().IsEmpty());
    EXPECT_TRUE(NoKind->GetDescription().IsEmpty());
}

TEST_F(FDelegationTest, InvolvedFamiliesAreListedOnBothSidesAndFollowChanges)
{
    UFamilyBase* Third = MakeFamily("Third");
    UCharacterBase* Witness = MakeCharacter("Witness", Third, 0);
    // The cousin gives the delegation a third person without a third family, which puts the
    // removal of duplicates to the test.
    UCharacterBase* Cousin = MakeCharacter("Cousin", Home, 0);
    UDelegationBase* Delegation = Send(Visit, Leader, Host, Cousin);
    TArray<UFamilyBase*> Families;
    Delegation->GetInvolvedFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Home, Away})) << "the third's family is the sender's: listed once";
    EXPECT_TRUE(Delegation->IsFamilyInvolved(Away));
    EXPECT_FALSE(Delegation->IsFamilyInvolved(Third));
    EXPECT_FALSE(Delegation->IsFamilyInvolved(nullptr));

    // A new third brings his family in; the old list is taken back first.
    TArray<UFamilyBase*> Old = Families;
    Delegation->ThirdCharacter = Witness;
    Delegation->ThirdFamilyBase = Third;
    Delegation->CalculateInvolvedFamilies(Families);
    // Home and Away are in both lists. Were the old entries not taken out, they would hold the
    // delegation twice, and the count of one per family below would fail.
    Delegation->SetInvolvedFamilies(Old, Families);
    Delegation->GetInvolvedFamilies(Families);
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Home, Away, Third}));
    for (UFamilyBase* Family : {Home, Away, Third})
    {
        ASSERT_EQ(Family->InvolvedDelegations.Num(), 1) << Family->Surname.ToString();
        EXPECT_EQ(Family->InvolvedDelegations[0].Get(), Delegation);
    }
    // With an empty new list this only removes, which leaves the delegation and its families
    // without links in either direction.
    Delegation->SetInvolvedFamilies(Families, {});
    EXPECT_TRUE(Delegation->CurrentInvolvedFamilies.IsEmpty());
    EXPECT_TRUE(Home->InvolvedDelegations.IsEmpty());
    EXPECT_TRUE(Third->InvolvedDelegations.IsEmpty());

    // Excluding the sender drops every entry of it; with the sender gone, the null entries.
    Delegation->CurrentInvolvedFamilies = {Home, Away, Home};
    // From Home, Away, Home only Away is left, so the search for the sender must not stop at its
    // first entry.
    EXPECT_TRUE(Delegation->GetInvolvedFamiliesCallable(Families, true));
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Away}));
    Delegation->FamilyBase.Reset();
    // Once the sender is gone, the family to exclude is null, and so the null entry is what gets
    // dropped.
    Delegation->CurrentInvolvedFamilies = {nullptr, Away};
    EXPECT_TRUE(Delegation->GetInvolvedFamiliesCallable(Families, true));
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{Away}));
    Delegation->CalculateInvolvedFamilies(Families);
    // The calculation itself does not filter: the sender's place comes first and is kept even when
    // empty, followed by the other's and the third's family.
    EXPECT_EQ(Families, (TArray<UFamilyBase*>{nullptr, Away, Third})) << "a gone sender keeps its place as null";
}

TEST_F(FDelegationTest, OpposingFamilyAndPlayerSides)
{
    UDelegationBase* Delegation = Send(Visit, Leader, Host);
    // The answer is the other side as seen from the family that asks, so it works in both
    // directions. Null has no opposing side, and neither has a delegation whose two people share a
    // family.
    EXPECT_EQ(Delegation->GetOpposingFamily(Home), Away);
    EXPECT_EQ(Delegation->GetOpposingFamily(Away), Home);
    EXPECT_EQ(Delegation->GetOpposingFamily(nullptr), nullptr);
    UDelegationBase* AtHome = Send(Visit, Leader, MakeCharacter("Brother", Home, 0));
    EXPECT_EQ(AtHome->GetOpposingFamily(Home), nullptr);

    EXPECT_FALSE(Delegation->GetIsPlayerInvolved());
    Away->bIsPlayer = true;
    EXPECT_TRUE(Delegation->GetIsPlayerInvolved()) << "an AI family's delegation to the player's character";
    // Being involved and being the player's own are separate questions. This one goes by the
    // sender's family, which is still not the player's here.
    EXPECT_FALSE(Delegation->IsPlayerDelegation());
    EXPECT_EQ(Delegation->GetPlayerCharacter(), Host);
    EXPECT_EQ(Delegation->GetNonPlayerCharacter(), Leader);
    Away->bIsPlayer = false;
    // With the player on the sending side, both character answers swap, although neither the
    // leader nor the host has changed.
    Home->bIsPlayer = true;
    EXPECT_EQ(Delegation->GetPlayerCharacter(), Leader);
    EXPECT_EQ(Delegation->GetNonPlayerCharacter(), Host);
}

TEST_F(FDelegationTest, SelectingByRelationKeepsStrictlyHigherScoresOrAlternates)
{
    URelationData* Friend = MakeRelationData("Friend", ERelationType::MyFriend);
    UCharacterBase* A = MakeCharacter("A", Away, 0);
    UCharacterBase* B = MakeCharacter("B", Away, 0);
    UCharacterBase* C = MakeCharacter("C", Away, 0);
    UCharacterBase* D = MakeCharacter("D", Away, 0);
    // Scores used below, with 0 where nothing is related. For the leader: A 0, B 30, C 20, D 0.
    // For the host, only D has 25. Summed over both: B 30, D 25, C 20, A 0.
    Relate(Friend, Leader, B, 0, 30);
    Relate(Friend, Leader, C, 0, 20);
    Relate(Friend, Host, D, 0, 25);
    const TArray<UCharacterBase*> Candidates = {A, B, C, D};
    TArray<UCharacterBase*> Chosen;

    UDelegationBase* Alone = Send(Visit, Leader, nullptr);
    // Asking for nobody counts as a failure and leaves the output empty.
    EXPECT_FALSE(Alone->SelectHighestRelationCharacters(Candidates, Chosen, 0));
    EXPECT_TRUE(Chosen.IsEmpty());
    EXPECT_TRUE(Alone->SelectHighestRelationCharacters(Candidates, Chosen, 4));
    EXPECT_EQ(Chosen, Candidates) << "as many as there are: all, in order";
    // Without an other, the leader alone scores; A and D tie at 0 and A comes first.
    EXPECT_TRUE(Alone->SelectHighestRelationCharacters(Candidates, Chosen, 3));
    // The leader's scores give B 30 and C 20. A replaces nothing and is replaced by nothing: D
    // also has 0, and only a strictly higher score would displace the earlier candidate.
    EXPECT_EQ(Chosen, (TArray<UCharacterBase*>{B, C, A}));

    UDelegationBase* Meeting = Send(Visit, Leader, Host);
    // An even count with an other alternates: the leader's best, the other's best, ...
    EXPECT_TRUE(Meeting->SelectHighestRelationCharacters(Candidates, Chosen, 2));
    // Chosen alternates one pick per side: the leader takes B with 30, then the host takes D with
    // 25. By the leader's scores alone, C with 20 would have come second.
    EXPECT_EQ(Chosen, (TArray<UCharacterBase*>{B, D}));
    // An odd count sums both sides' relations.
    EXPECT_TRUE(Meeting->SelectHighestRelationCharacters(Candidates, Chosen, 3));
    // Three is odd, so the sums decide: 30, 25 and 20.
    EXPECT_EQ(Chosen, (TArray<UCharacterBase*>{B, D, C}));
}

TEST_F(FDelegationTest, ParticipantsPresentPassTheOwnKindOnOnce)
{
    UDelegationData* Assembly = MakeKind("Assembly", "Assembly", "");
    auto* Seat = World->SpawnActor<AFiefdom>();
    UDelegationBase* Calling = Send(Assembly, Leader, Host);
    Calling->CurrentNode = Seat;
    TArray<UCharacterBase*> Present;
    // Starts at a value no count can have, so that the 0 below proves the method wrote it.
    int32 Count = -1;
    // The host leads nothing: a question about the own kind has no one to go to.
    EXPECT_FALSE(Calling->GetInvolvedParticipantsPresent(Assembly, Present, Count));
    EXPECT_TRUE(Present.IsEmpty());
    EXPECT_EQ(Count, 0);

    // The host answers with an assembly of his own aimed at the leader: the two would pass the
    // question to each other for ever; it is passed once.
    UDelegationBase* Answer = Send(Assembly, Host, Leader);
    Answer->CurrentNode = Seat;
    // The host now leads an assembly too, so the question goes on to his delegation. That one
    // lists its own leader first, which is why Host stands before Leader. It must not hand the
    // question back, or the two calls would never return.
    EXPECT_TRUE(Calling->GetInvolvedParticipantsPresent(Assembly, Present, Count));
    EXPECT_EQ(Present, (TArray<UCharacterBase*>{Host, Leader}));
    EXPECT_EQ(Count, 2);

    // Another kind is looked up among the involved families' delegations to the leader; one
    // on the road counts but is not present.
    EXPECT_TRUE(Calling->GetInvolvedParticipantsPresent(Visit, Present, Count));
    // No involved family has a visit going to the leader yet, so he is the only one found and the
    // only one counted.
    EXPECT_EQ(Present, (TArray<UCharacterBase*>{Leader}));
    EXPECT_EQ(Count, 1);
    // Only the kind of the host's delegation changes. It is now a visit to the leader, so the host
    // joins him in the list, this time after him.
    Answer->DelegationData = Visit;
    EXPECT_TRUE(Calling->GetInvolvedParticipantsPresent(Visit, Present, Count));
    EXPECT_EQ(Present, (TArray<UCharacterBase*>{Leader, Host}));
    EXPECT_EQ(Count, 2);
    auto* Road = NewObject<UCaravanBase>(GameInstance);
    // A path with at least one node means travelling. From here on Count and the number of people
    // in Present differ.
    Road->Path.Add(Seat);
    Answer->Caravan = Road;
    EXPECT_TRUE(Calling->GetInvolvedParticipantsPresent(Visit, Present, Count));
    EXPECT_EQ(Present, (TArray<UCharacterBase*>{Leader}));
    EXPECT_EQ(Count, 2);
    // Found by the family and the kind together: the same delegation is not returned for the
    // assembly, which it no longer is, and a null family finds nothing.
    EXPECT_EQ(Calling->GetOtherDelegation(Away, Visit), Answer);
    EXPECT_EQ(Calling->GetOtherDelegation(Away, Assembly), nullptr);
    EXPECT_EQ(Calling->GetOtherDelegation(nullptr, Visit), nullptr);
}

TEST_F(FDelegationTest, CancellingNeedsTheKindsLeaveAnEndedLockAndNoActiveEvent)
{
    // One row holds every condition that can block a cancel, and the answer expected from them
    // together.
    struct FCase
    {
        bool HasKind;
        bool AllowCancelling;
        bool Disallowed;
        bool HasEndDate;
        int32 EndDate;
        bool EventActive;
        bool Expected;
    };
    SetToday(100);
    // The first row is free of obstacles, and rows two to four and the last each add a single one.
    // The two rows with an end date fix the border: with today at 100, a lock until 101 still
    // holds, while a lock until 100 is already over. A lock without an end date does not run out.
    const FCase Cases[] = {
        {true, true, false, false, 0, false, true},   {false, true, false, false, 0, false, false},
        {true, false, false, false, 0, false, false}, {true, true, true, false, 0, false, false},
        {true, true, true, true, 101, false, false},  {true, true, true, true, 100, false, true},
        {true, true, false, false, 0, true, false},
    };
    for (const FCase& Case : Cases)
    {
        Visit->AllowCancelling = Case.AllowCancelling;
        UDelegationBase* Delegation = Send(Case.HasKind ? Visit : nullptr, Leader, Host);
        Delegation->DisallowCancelByMainFamily = Case.Disallowed;
        Delegation->HasDisallowEndDate = Case.HasEndDate;
        Delegation->DisallowEndDate = FTessaronDate(Case.EndDate);
        // Sets the list to exactly one or no event, so nothing is left over from the row before.
        Manager->ActiveEvents.SetNum(Case.EventActive ? 1 : 0);
        EXPECT_EQ(Delegation->CanCancelDelegation(), Case.Expected)
            << Case.HasKind << Case.AllowCancelling << Case.Disallowed << Case.HasEndDate << " " << Case.EndDate << Case.EventActive;
    }
    // The last row leaves an event active, and the cancel below is meant to start without one.
    Manager->ActiveEvents.Reset();
    auto* Delegation = Send(Visit, Leader, Host);
    Delegation->CancelDelegation();
    EXPECT_EQ(Delegation->Cancelled, 1);
    // A cancel reaches the stop once, and a cancelled delegation counts as failed.
    EXPECT_EQ(Delegation->Stops, TArray<EDelegationStatus>{EDelegationStatus::Failed});
}

TEST_F(FDelegationTest, StatusChangesRecordThePlayersResultsOnce)
{
    Home->bIsPlayer = true;
    auto* Delegation = Send(Visit, Leader, Host);
    // A new delegation is already undetermined, so setting that status again is no change.
    Delegation->SetDelegationStatus(EDelegationStatus::Undetermined);
    EXPECT_EQ(Delegation->StatusChanges, 0);
    Delegation->SetDelegationStatus(EDelegationStatus::Success);
    Delegation->SetDelegationStatus(EDelegationStatus::Success);
    EXPECT_EQ(Delegation->StatusChanges, 1);
    Delegation->SetDelegationStatus(EDelegationStatus::Undetermined);
    Delegation->SetDelegationStatus(EDelegationStatus::Failed);
    // The repeated success was ignored. The changes that count are to success, back to
    // undetermined and to failed, which makes three.
    EXPECT_EQ(Delegation->StatusChanges, 3);
    const FDelegationsInfo* Info = State->PlayerDelegationsInfo.FindByPredicate([this](const FDelegationsInfo& Entry) { return Entry.Delegation == Visit; });
    ASSERT_NE(Info, nullptr);
    // Going back to undetermined takes nothing off the record and adds nothing to it. Each real
    // result is counted once under the kind.
    EXPECT_EQ(Info->SuccessfulCount, 1);
    EXPECT_EQ(Info->FailedCount, 1);

    Home->bIsPlayer = false;
    // A kind of its own is needed here, because the visit already has a record from the player's
    // part of the test. The status still changes, but no record is made for another family's
    // delegation.
    auto* Other = Send(MakeKind("Trade", "Trade", ""), Leader, Host);
    Other->SetDelegationStatus(EDelegationStatus::Success);
    EXPECT_EQ(Other->StatusChanges, 1);
    EXPECT_FALSE(State->PlayerDelegationsInfo.ContainsByPredicate([Other](const FDelegationsInfo& Entry) { return Entry.Delegation == Other->DelegationData; }));
}

TEST_F(FDelegationTest, RemovingTheLeaderHandsTheDelegationToHisFamily)
{
    auto* Seat = World->SpawnActor<AFiefdom>();
    Away->Fiefdom = Seat;
    // He stands on the target family's seat when he leaves, which is what puts that place in the
    // list of his visited locations.
    Leader->CurrentNode = Seat;
    auto* Delegation = Send(Visit, Leader, Host);
    // The host's flag is refreshed by this call and does not follow the delegations by itself. The
    // end of the test therefore has to call it again after the change.
    Host->UpdateSomeoneComingToMeetMe();
    EXPECT_TRUE(Host->IsSomeoneComingToMeetMe);

    EXPECT_TRUE(Delegation->RemoveCharacter());
    EXPECT_FALSE(Delegation->HasCharacter());
    EXPECT_EQ(Delegation->CharacterRemoved, 1);
    EXPECT_EQ(Leader->Delegation.Get(), nullptr);
    // The delegation outlives its leader: it loses the link to him, and his family holds it from
    // then on.
    EXPECT_EQ(Home->Delegations, TArray<UDelegationBase*>{Delegation});
    ASSERT_EQ(Leader->LocationsVisitedThisTrip.Num(), 1) << "he left at the target's seat";
    EXPECT_EQ(Leader->LocationsVisitedThisTrip[0].Get(), Seat);
    // Nobody is left to remove, so this returns false, and the character himself has no delegation
    // to leave either.
    EXPECT_FALSE(Delegation->RemoveCharacter());
    EXPECT_FALSE(Leader->LeaveDelegation());

    // Set by hand, so the object and its links stay as they are. The host must stop expecting
    // anyone merely because the delegation is marked as stopped.
    Delegation->Stopped = true;
    Host->UpdateSomeoneComingToMeetMe();
    EXPECT_FALSE(Host->IsSomeoneComingToMeetMe);
}

TEST_F(FDelegationTest, WaitingCountsOnlyAwayFromTheRoadAndTheTarget)
{
    auto* Delegation = Send(Visit, Leader, Host);
    auto* Road = NewObject<UCaravanBase>(GameInstance);
    Delegation->Caravan = Road;
    // One row is the state of the road, whether the target building was reached, the waiting time
    // stored and the days asked for.
    struct FCase
    {
        bool Travelling;
        bool InTarget;
        int32 Waited;
        int32 Days;
        bool Expected;
    };
    // The current day counts as one more: a stored 0 is enough for 1 day but not for 2, and a
    // stored 4 is enough for 5. On the road or in the target building, even a stored 9 does not
    // count as waiting for 1 day.
    const FCase Cases[] = {
        {false, false, 0, 1, true}, {false, false, 0, 2, false}, {false, false, 4, 5, true},
        {true, false, 9, 1, false}, {false, true, 9, 1, false},
    };
    for (const FCase& Case : Cases)
    {
        Road->Path.Reset();
        if (Case.Travelling)
        {
            // One node in the path is enough to count as travelling; an empty path means the
            // caravan is standing still.
            Road->Path.Add(TSoftObjectPtr<ANodeBase>(World->SpawnActor<AFiefdom>()));
        }
        Delegation->InTargetBuilding = Case.InTarget;
        Delegation->WaitingTime = Case.Waited;
        EXPECT_EQ(Delegation->HasWaitedFor(Case.Days), Case.Expected) << Case.Travelling << Case.InTarget << Case.Waited << Case.Days;
    }
    Delegation->WaitingTime = 1;
    EXPECT_TRUE(Delegation->JustStartedWaiting());
}

TEST_F(FDelegationTest, EventTargetAnswers)
{
    auto* Delegation = Send(Visit, Leader, Host);
    // A null child is refused and leaves the list alone, as the single entry checked below
    // confirms.
    EXPECT_FALSE(Delegation->Execute_AddChildEvent(Delegation, nullptr));
    auto* Child = NewObject<UEENM_ChildEvent>(Delegation);
    EXPECT_TRUE(Delegation->Execute_AddChildEvent(Delegation, Child));
    EXPECT_EQ(Delegation->ChildEvents, TArray<UEENM_ChildEvent*>{Child});
    EXPECT_EQ(Delegation->GetTargetGender(), ETextGender::Masculine);
    EXPECT_FALSE(Delegation->Execute_IsValidPrimaryTarget(Delegation));
    // The title is more than the bare name: the description goes along as a tooltip, so the
    // comparison builds the same decorated text from the kind.
    EXPECT_EQ(Delegation->Execute_GetTargetTitle(Delegation).ToString(),
              UTooltipDecorator::CreateCustomTooltipDecoratorText(NAME_None, Visit->Name.Text, Visit->Description.Text).ToString());
    EXPECT_TRUE(Send(nullptr, Leader, Host)->GetTargetTitle_Implementation().IsEmpty());

    TMap<FName, FText> Titles;
    Delegation->Execute_GetCustomTitles(Delegation, Titles);
    // Without a war or other details these keys must still be in the map, each with an empty text.
    // A missing key and an empty one are not the same here, hence the two checks.
    for (const char* Key : {"Target", "TargetUpgrade", "TargetLocation", "TargetIcon", "TargetFamily", "TargetFamilyIcon", "WeddingCost",
                            "WarType", "WarAttacker", "WarDefender", "WarScoreAttacker", "WarScoreDefender"})
    {
        ASSERT_TRUE(Titles.Contains(FName(Key))) << Key;
        EXPECT_TRUE(Titles[FName(Key)].IsEmpty()) << Key;
    }
    EXPECT_EQ(Titles[FName("PoorestInvolved")].ToString(), "Home") << "equal wealth: the first involved family";
    EXPECT_EQ(Titles[FName("LowestLevel")].ToString(), "Home");
    Delegation->FamilyBase.Reset();
    // The same map is filled again, still holding "Home" from before. The key has to be
    // overwritten with an empty text and not just skipped.
    Delegation->Execute_GetCustomTitles(Delegation, Titles);
    EXPECT_TRUE(Titles[FName("PoorestInvolved")].IsEmpty()) << "no sender: no list";
}

TEST_F(FDelegationTest, ADelegationAboutAWarTellsTheSidesAndTheirRuns)
{
    UFamilyBase* Ally = MakeFamily("Ally");
    auto* War = NewObject<UWarBase>(GameInstance);
    War->GameInstance = GameInstance;
    War->IsActive = true;
    // The first team attacks and the second defends. The score is the difference of the sums, 30 +
    // 10 - 15 = 25 for the attackers and -25 for the defenders.
    War->Team1.Add({Home, 30.f});
    War->Team1.Add({Ally, 10.f});
    War->Team2.Add({Away, 15.f});
    auto* Delegation = Send(Visit, Leader, Host);
    EXPECT_EQ(Delegation->DelegationGetWarScore(Leader), 0.f) << "no war, no score";
    EXPECT_FALSE(Delegation->DelegationWarIsAttacker(Leader)) << "no war yet";
    Delegation->SetWarBase(War);
    // He is neither the leader nor the host and takes no part in the delegation. His side comes
    // from his family's place in the war's first team.
    UCharacterBase* AllyLord = MakeCharacter("AllyLord", Ally, 0);
    EXPECT_TRUE(Delegation->DelegationWarIsAttacker(AllyLord));
    EXPECT_FALSE(Delegation->DelegationWarIsDefender(AllyLord));
    EXPECT_TRUE(Delegation->DelegationWarIsDefender(Host));
    EXPECT_FALSE(Delegation->DelegationWarIsAttacker(nullptr));

    TMap<FName, FText> Titles;
    Delegation->Execute_GetCustomTitles(Delegation, Titles);
    // Only the first family of each team is named, so Ally does not show up although it fights on
    // the attacking side.
    EXPECT_EQ(Titles[FName("WarAttacker")].ToString(), UFamilyDecorator::CreateFamilyDecoratorText(Home).ToString());
    EXPECT_EQ(Titles[FName("WarDefender")].ToString(), UFamilyDecorator::CreateFamilyDecoratorText(Away).ToString());
    EXPECT_EQ(Titles[FName("WarType")].ToString(), War->GetTitle().ToString());
    EXPECT_EQ(Titles[FName("WarScoreAttacker")].ToString(), "25");
    EXPECT_EQ(Titles[FName("WarScoreDefender")].ToString(), "-25");
    // Everyone in a team gets the team's score, not the part of his own family: Ally brought in
    // 10, yet its lord is told 25.
    EXPECT_EQ(Delegation->DelegationGetWarScore(AllyLord), 25.f);
    EXPECT_EQ(Delegation->DelegationGetWarScore(Host), -25.f);
}

TEST_F(FDelegationTest, ResourcesAreWorthTheirBasePricePerHundred)
{
    auto* Grain = NewObject<UResourceData>(GameInstance, FName("Grain"));
    Grain->BasePrice = 2.f;
    auto* Iron = NewObject<UResourceData>(GameInstance, FName("Iron"));
    Iron->BasePrice = 5.f;
    // Price times value divided by 100, summed up. 150 grain at 2 is worth 3, and 20 iron at 5
    // adds 1 to make 4. The entry without a resource adds nothing despite its 500, and -40 iron
    // comes to -2, so amounts below zero are not cut off.
    const struct
    {
        TArray<FResourceValue> Resources;
        float Worth;
    } Cases[] = {{{}, 0.f}, {{{Grain, 150}}, 3.f}, {{{Grain, 150}, {Iron, 20}, {nullptr, 500}, {Iron, 0}}, 4.f}, {{{Iron, -40}}, -2.f}};
    for (const auto& Case : Cases)
    {
        EXPECT_FLOAT_EQ(UDelegationBase::CalculateResourcesBasePrice(Case.Resources), Case.Worth) << Case.Resources.Num();
    }
    EXPECT_EQ(UDelegationBase::CalculateBuildingsLevel(Home), 0) << "a family without a seat has built nothing";
}

TEST_F(FDelegationTest, ADelegationComesBackFromItsRecordAndBindsAPendingEventOnce)
{
    EXPECT_TRUE(FSavedObjectClasses::IsRestorableClass(UDelegationBase::StaticClass()));
    // The plain base class is sent here, the same class that was just checked as restorable and
    // that is created again below.
    auto* Delegation = Send<UDelegationBase>(Visit, Leader, Host);
    auto* Child = NewObject<UEENM_ChildEvent>(Delegation);
    Delegation->ChildEvents.Add(Child);
    Delegation->Status = EDelegationStatus::Success;
    auto* Castle = NewObject<UCastleData>(World->SpawnActor<AFiefdom>());
    // Three buildings make index 2 a valid one, the last of the castle.
    Castle->Buildings.SetNum(3);
    Delegation->BuildingData = Castle;
    Delegation->BuildingIndex = 2;
    Delegation->WaitingTime = 3;
    Delegation->DaysSpent = 4;
    Delegation->CustomTitle = FText::FromString("Secret talks");
    Delegation->DisallowEndDate = FTessaronDate(77);
    // This pending request is what the restored delegation has to pick up again by binding itself
    // to the manager.
    Delegation->NeedsToTriggerEvent = true;
    Delegation->MyResources.Add({nullptr, 250});
    FSaveData Record;
    // References to other objects are recorded and found again through this list, so loading gets
    // the same list in the same order. Whatever the checks below expect by pointer has to be in
    // it.
    TArray<UObject*> Saved = {Home, Away, Leader, Host, Visit, Child};
    USaveUtils::SaveData(Delegation, Record, Saved, true, false);

    auto* Restored = NewObject<UDelegationBase>(GameInstance);
    // The record is loaded between the calls before and after it, so that the later ones already
    // find the saved fields, such as the pending event, in place.
    Restored->OnPreRestore(GameInstance, Strategy);
    USaveUtils::LoadData(Restored, Record, Saved, false);
    Restored->OnRestored(GameInstance, Strategy);
    Restored->OnPostRestored(GameInstance, Strategy);
    // Called a second time on purpose; the count at the end shows that it does not bind again.
    Restored->OnPostRestored(GameInstance, Strategy);
    EXPECT_EQ(Restored->DelegationData, Visit);
    EXPECT_EQ(Restored->Status, EDelegationStatus::Success);
    EXPECT_EQ(Restored->CharacterBase.Get(), Leader);
    EXPECT_EQ(Restored->OtherCharacter.Get(), Host);
    EXPECT_EQ(Restored->FamilyBase.Get(), Home);
    ASSERT_EQ(Restored->CurrentInvolvedFamilies.Num(), 2);
    // The order is kept as well: the sender's family first, then the other's.
    EXPECT_EQ(Restored->CurrentInvolvedFamilies[1].Get(), Away);
    EXPECT_EQ(Restored->ChildEvents, TArray<UEENM_ChildEvent*>{Child});
    EXPECT_EQ(Restored->BuildingIndex, 2);
    EXPECT_EQ(Restored->WaitingTime, 3);
    EXPECT_EQ(Restored->DaysSpent, 4);
    EXPECT_EQ(Restored->CustomTitle.ToString(), "Secret talks");
    EXPECT_EQ(Restored->DisallowEndDate.DateInDays, 77);
    ASSERT_EQ(Restored->MyResources.Num(), 1);
    EXPECT_EQ(Restored->MyResources[0].Value, 250);
    EXPECT_EQ(Restored->GameInstance.Get(), GameInstance);
    // The manager is not among the saved objects. It is the one that belongs to the controller
    // passed to the restore calls.
    EXPECT_EQ(Restored->EventManager.Get(), Manager);
    EXPECT_TRUE(Manager->OnActiveEventRemoved.Contains(Restored, "DoTriggerEvent"));
    int32 Bindings = 0;
    // Counted by object, because the check above would also pass with two bindings, and a double
    // one would trigger the event twice on a single broadcast.
    for (const FScriptDelegate& Binding : Manager->OnActiveEventRemoved.GetInvocationList())
    {
        Bindings += Binding.IsBoundToObject(Restored) ? 1 : 0;
    }
    EXPECT_EQ(Bindings, 1);
}
} // namespace
