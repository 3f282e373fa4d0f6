/*
 * Drives the manager through whole selection passes and compares the records, candidates and pool
 * entries left behind with what the rules predict. The tests build events and collections on the
 * fixture, start a pass by category, by collection, by target alone or for one named event, then
 * read ActiveEvents, PreSelectEvents and CachedTargets. Random results are foretold by reading
 * draws ahead from the House stream, so the peek has to come before the selection that uses them
 * up. Loops clear the active events between rounds, because an event that is still active is not
 * gathered again.
 */
#include "EENMTestFixture.h"
#include "EENM_CachedTarget.h"
#include "EENM_LookupNodes.h"

namespace
{
// Adds House, the family that most selections receive as their given target, and short accessors
// into the manager's active records and pool.
class SelectionTest : public FEENMTest
{
protected:
    UEENMTestFamily* House = nullptr;

    void SetUp() override
    {
        FEENMTest::SetUp();
        House = MakeFamily("House");
        // The first test finds House again in the CategoryObject of the record it activates.
        Manager->Balancer->SetCategoryObject(House, false);
    }

    // A one-slot event on a family.
    UEENM_Event* FamilyEvent(const char* Name, float Weight, FName Category = "Life")
    {
        UEENM_Event* Event = MakeEvent(Name, Category);
        AddTarget(Event, "Family", "Lord");
        // The cast relies on MakeEvent having put a UEENM_Scalar in Weight. With another node type
        // it would give null and this write would crash.
        Cast<UEENM_Scalar>(Event->Weight)->Value = Weight;
        return Event;
    }

    UEENM_Event* ActiveEvent(int32 Index) const { return Manager->GetActiveEvent(Index); }

    // Slot 0 is the Lord slot that FamilyEvent adds, and further AddTarget calls append slots 1, 2
    // and so on. The indexes must exist, so callers first assert that an event was activated. The
    // result points into the shared pool, which means two records can hold the same entry.
    UEENM_CachedTarget* Slot(int32 ActiveIndex, int32 SlotIndex) const { return Manager->ActiveEvents[ActiveIndex].Targets[SlotIndex]; }

    // Pool entries outlive the passes, so CachedTargets.Num() does not tell how many are in use.
    // Only entries that still have an object count here; null and emptied ones are skipped.
    int32 BoundEntries() const
    {
        int32 Count = 0;
        for (const UEENM_CachedTarget* Entry : Manager->CachedTargets)
        {
            // The conditional covers the whole && expression, so 1 or 0 is added.
            Count += Entry && Entry->Object ? 1 : 0;
        }
        return Count;
    }
};
} // namespace

TEST_F(SelectionTest, GivenTargetsAreBoundAndTheEventBecomesActive)
{
    UEENM_Event* Harvest = FamilyEvent("E_Harvest", 1.f);
    MakeCollection("EC_Life", "Life", {Harvest});
    // An assertion rather than an expectation, because the lines below index ActiveEvents[0] and
    // need a record there.
    ASSERT_TRUE(Manager->SelectEventFromCategory("Life", {House}));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 1);
    EXPECT_EQ(ActiveEvent(0), Harvest);
    EXPECT_EQ(Slot(0, 0)->Object, House);
    // An index into Manager->TargetTypes, where the family type stands first.
    EXPECT_EQ(Slot(0, 0)->TypeIndex, 0);
    EXPECT_EQ(Slot(0, 0)->ReferencedByActiveEvent, 1);
    EXPECT_EQ(Slot(0, 0)->ActiveEventCount, 1);
    // -1 means that no choice has been made yet. An event without choices gets 0 instead, as a
    // later test shows.
    EXPECT_EQ(Manager->ActiveEvents[0].SelectedChoice, -1);
    EXPECT_EQ(Manager->ActiveEvents[0].CategoryObject.Get(), House);
    EXPECT_FALSE(Manager->ActiveEvents[0].IsPlayerEvent);
    // A finished pass leaves no candidates and no current category behind.
    EXPECT_TRUE(Manager->PreSelectEvents.IsEmpty());
    EXPECT_TRUE(Manager->CurrentSelectedCategory.IsNone());

    EXPECT_FALSE(Manager->SelectEventFromCategory("Life", {House})) << "an active event is not gathered again";
}

TEST_F(SelectionTest, WeightsThreeAndOneAreWalkedFromTheLastRecord)
{
    // A is the first record (weight 3), B the second (weight 1): the walk visits B, then A.
    UEENM_Event* A = FamilyEvent("E_A", 3.f);
    UEENM_Event* B = FamilyEvent("E_B", 1.f);
    MakeCollection("EC_Life", "Life", {A, B});
    for (int32 Seed = 1; Seed <= 24; ++Seed)
    {
        // Reseeding gives every round a known starting state. FindOrAddTargetWeights returns the
        // index of the House record, whose stream the selection then draws from.
        Manager->Balancer->TargetWeightObjects[Manager->Balancer->FindOrAddTargetWeights(House)].RandomSeed = Seed * 7919;
        // Peeked after the reseeding and before the selection, so both see the same number. The
        // factor 4 is the total weight, 3 + 1.
        const float Draw = PeekStream(House, 1)[0] * 4.f;
        ASSERT_TRUE(Manager->SelectEventFromCategory("Life", {House}));
        // A raw draw of 0.2 becomes 0.8, which lies within B's weight of 1, so B wins. A raw draw
        // of 0.5 becomes 2.0, goes past B and lands on A, whose share runs from above 1 up to 4. A
        // value of exactly 1 still belongs to B.
        EXPECT_EQ(ActiveEvent(0), Draw <= 1.f ? B : A) << "draw " << Draw;
        // Without this the winner would stay at index 0 and be left out of the next round's
        // candidates, and the expected split would no longer hold.
        Manager->ClearAllActiveEvents();
    }
}

TEST_F(SelectionTest, DuplicateRecordsOfOneEventCountOnceAndTheFirstRecordIsActivated)
{
    UEENMTestCharacter* Knights[] = {MakeCharacter("K1", House), MakeCharacter("K2", House), MakeCharacter("K3", House)};
    Manager->Universe = {Knights[0], Knights[1], Knights[2]};
    UEENM_Event* Duel = FamilyEvent("E_Duel", 1.f);
    // The caller gives no champion, so every record of Duel costs one draw to fill this slot from
    // the three knights. Feast has no open slot and costs none.
    AddTarget(Duel, "Character", "Champion");
    UEENM_Event* Feast = FamilyEvent("E_Feast", 1.f);
    MakeCollection("EC_One", "Life", {Duel, Feast});
    MakeCollection("EC_Two", "Life", {Duel});

    // Records: Duel (its champion drawn first), Feast, Duel again (drawn second); then the pick.
    const TArray<float> Draws = PeekStream(House, 3);
    ASSERT_TRUE(Manager->SelectEventFromCategory("Life", {House}));
    // The third draw is scaled by a total weight of 2: 0.4 becomes 0.8 and gives Duel, 0.7 becomes
    // 1.4 and gives Feast. Duel owns the lower half, which fits a walk from the end, where its
    // second record stands.
    const bool bDuel = Draws[2] * 2.f <= 1.f;
    EXPECT_EQ(ActiveEvent(0), bDuel ? Duel : Feast) << "total weight 2, not 3";
    if (bDuel)
    {
        // Draws[0] filled the champion slot of the first Duel record and Draws[1] that of the
        // second, so comparing with Draws[0] tells which of the two records was activated.
        EXPECT_EQ(Slot(0, 1)->Object, Knights[PickOf(Draws[0], 3)]) << "the first record holding the event is activated";
    }
}

TEST_F(SelectionTest, WithoutWeightOrTriggersOrChoicesAnEventIsNeverPicked)
{
    UEENM_Event* NoWeight = FamilyEvent("E_NoWeight", 1.f);
    // The five events here differ in the one thing that rules each of them out, so a single
    // wrongly accepted case is enough to make the selection below succeed.
    NoWeight->Weight = nullptr;
    UEENM_Event* Zero = FamilyEvent("E_Zero", 0.f);
    UEENM_Event* NoTriggers = FamilyEvent("E_NoTriggers", 1.f);
    NoTriggers->Triggers = nullptr;
    UEENM_Event* FalseTriggers = FamilyEvent("E_FalseTriggers", 1.f);
    // This trigger node exists but evaluates to false, while NoTriggers covers the null pointer.
    // In a category pass a missing trigger counts as failed, not as passed.
    FalseTriggers->Triggers = Boolean(FalseTriggers, false);
    UEENM_Event* NoChoices = FamilyEvent("E_NoChoices", 1.f);
    NoChoices->Choices.Empty();
    MakeCollection("EC_Life", "Life", {NoWeight, Zero, NoTriggers, FalseTriggers, NoChoices});

    EXPECT_FALSE(Manager->SelectEventFromCategory("Life", {House}));
    EXPECT_TRUE(Manager->PreSelectEvents.IsEmpty());
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);

    EXPECT_FALSE(Manager->TriggerSpecificEvent(NoWeight, {House})) << "no weight even when triggered directly";
    EXPECT_TRUE(Manager->TriggerSpecificEvent(NoTriggers, {House})) << "direct triggering skips triggers";
    EXPECT_TRUE(Manager->TriggerSpecificEvent(NoChoices, {House}));
    // NoTriggers became record 0 and NoChoices record 1, since the refused NoWeight added none.
    EXPECT_EQ(Manager->ActiveEvents[1].SelectedChoice, 0) << "an event without choices is activated with choice 0";
}

TEST_F(SelectionTest, AnEventWithFewerSlotsThanTargetsIsNotGathered)
{
    UEENM_Event* Single = FamilyEvent("E_Single", 1.f);
    MakeCollection("EC_Life", "Life", {Single});
    // Two given targets do not fit one slot, and a category pass then drops the event.
    // TriggerSpecificEvent behaves differently and cuts the surplus targets.
    EXPECT_FALSE(Manager->SelectEventFromCategory("Life", {House, MakeFamily("Guest")}));

    Manager->DebuggingEvent = Single;
    EXPECT_FALSE(Manager->SelectEventFromCategory("Life", {House, MakeFamily("Guest")})) << "nor a debugging event";
    Manager->DebuggingEvent.Reset();
}

TEST_F(SelectionTest, AnEventWithoutTargetSlotsIsRefusedInsteadOfEndingTheProgram)
{
    UEENM_Event* Empty = MakeEvent("E_NoSlots");
    // FatalMessageOf gives back the text of a fatal error raised inside the lambda, so an empty
    // string means that none was raised. The inner expectation checks that the call also returned
    // false.
    EXPECT_EQ(FatalMessageOf([&] { EXPECT_FALSE(Manager->TriggerSpecificEvent(Empty, {House})); }), FString());
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);
}

TEST_F(SelectionTest, RemainingSlotsAreFilledAtRandomWithRequirementsSeeingEarlierSlots)
{
    UEENMTestFamily* Friend = MakeFamily("Friend");
    UEENMTestFamily* Foe = MakeFamily("Foe");
    UEENMTestFamily* Stranger = MakeFamily("Stranger");
    // IsAlliedWith is expected to accept affinities of 80 and 60 and to refuse 10. House has no
    // affinity entry for itself.
    House->Affinity.Add(Friend, 80.f);
    House->Affinity.Add(Foe, 10.f);
    House->Affinity.Add(Stranger, 60.f);
    Manager->Universe = {House, Friend, Foe, Stranger};

    UEENM_Event* Alliance = FamilyEvent("E_Alliance", 1.f);
    UEENM_TargetRelationshipBooleanChecker* Allied = Node<UEENM_TargetRelationshipBooleanChecker>(Alliance);
    Allied->RelationshipName = "IsAlliedWith";
    Allied->Target1.TargetName = "Lord";
    Allied->Target2.TargetName = "Ally";
    // The requirement sits on the second slot but names Lord as well, so it can only be answered
    // once the first slot is bound. That is why slots have to be filled in order.
    AddTarget(Alliance, "Family", "Ally", Allied);
    MakeCollection("EC_Life", "Life", {Alliance});

    const TArray<float> Draws = PeekStream(House, 1);
    ASSERT_TRUE(Manager->SelectEventFromCategory("Life", {House}));
    // Listed in universe order with the refused objects left out, because the draw is turned into
    // an index into that filtered list.
    UObject* Options[] = {Friend, Stranger};
    EXPECT_EQ(Slot(0, 1)->Object, Options[PickOf(Draws[0], 2)]);
    EXPECT_EQ(Slot(0, 1)->ActiveEventCount, 1);
}

TEST_F(SelectionTest, LifeEventPassesPickTheirPrimaryTargetAndOnlyLifeEvents)
{
    UEENMTestFamily* Other = MakeFamily("Other");
    Manager->Universe = {House, Other};
    UEENM_Event* Life = FamilyEvent("E_Life", 1.f, "Life");
    UEENM_Event* Story = FamilyEvent("E_Story", 1.f, "Life");
    UEENM_EventCollection* LifeCollection = MakeCollection("EC_Life", "Life", {Life}, true);
    // This collection is not added as a base collection and is not marked for life events. Story
    // still takes part further down, where a target is given, through the shared category Life.
    MakeCollection("EC_Story", "Life", {Story}, false);
    AddBaseCollection(LifeCollection);

    // No draw is predicted here. Either family may become the primary target, so the checks accept
    // both and must hold in all six rounds.
    for (int32 i = 0; i < 6; ++i)
    {
        ASSERT_TRUE(Manager->SelectEvent({}));
        EXPECT_EQ(ActiveEvent(0), Life) << "only events that can be life events";
        EXPECT_TRUE(Slot(0, 0)->Object == House || Slot(0, 0)->Object == Other);
        Manager->ClearAllActiveEvents();
    }
    // Life is listed once after six passes over two collections, so the list neither grows from
    // pass to pass nor repeats a shared category.
    EXPECT_EQ(Manager->ValidCategories, TArray<FName>{"Life"});

    // Given a target, any event of a valid category whose triggers hold takes part.
    Manager->Balancer->SetCategoryObject(House, false);
    bool bSawStory = false;
    // With equal weights Story should win about half the rounds. Missing it 20 times in a row has
    // a chance of roughly one in a million, and the loop ends at the first hit.
    for (int32 i = 0; i < 20 && !bSawStory; ++i)
    {
        ASSERT_TRUE(Manager->SelectEvent({House}));
        bSawStory = ActiveEvent(0) == Story;
        Manager->ClearAllActiveEvents();
    }
    EXPECT_TRUE(bSawStory);
}

TEST_F(SelectionTest, LifeEventsWithoutPrimaryCandidatesFail)
{
    House->CanBePrimary = false;
    // House is barred by CanBePrimary, and the location is no family, which is what the event's
    // only slot asks for.
    Manager->Universe = {House, Make<UEENMTestLocation>()};
    AddBaseCollection(MakeCollection("EC_Life", "Life", {FamilyEvent("E_Life", 1.f)}));
    EXPECT_FALSE(Manager->SelectEvent({}));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 0);
    EXPECT_TRUE(Manager->PreSelectEvents.IsEmpty());
}

TEST_F(SelectionTest, ACategoryFunctionOfTheManagerTestsThePrimaryTarget)
{
    UEENM_Event* War = FamilyEvent("E_War", 1.f, "War");
    AddBaseCollection(MakeCollection("EC_War", "War", {War}));
    // The manager's function for War answers false for a family in this list.
    Manager->WarForbidden.Add(House);
    EXPECT_FALSE(Manager->IsCategoryValidForTarget(House, "War"));
    EXPECT_TRUE(Manager->IsCategoryValidForTarget(House, "Peace")) << "a category without an entry is valid";
    // War is the only category that has an event, so refusing it leaves the pass with nothing to
    // pick.
    EXPECT_FALSE(Manager->SelectEvent({House}));

    Manager->WarForbidden.Empty();
    EXPECT_TRUE(Manager->SelectEvent({House}));

    Manager->CategoryRequirements.AddDefaulted_GetRef().CategoryName = "War";
    EXPECT_TRUE(Manager->IsCategoryValidForTarget(House, "War")) << "the last entry of a category decides";
    Manager->CategoryRequirements.Last().FunctionName = "Wrong";
    EXPECT_TRUE(Manager->IsCategoryValidForTarget(House, "War")) << "a missing function counts as no test";
}

TEST_F(SelectionTest, SelectionFromACollectionDrawsOnEveryCollectionOfItsCategory)
{
    UEENM_Event* Base = FamilyEvent("E_Base", 1.f, "Court");
    // False triggers rule out the only event of the collection that is passed in, so a success
    // must come from the other collection of the Court category.
    Base->Triggers = Boolean(Base, false);
    UEENM_Event* FromMod = FamilyEvent("E_FromMod", 1.f, "Court");
    UEENM_EventCollection* BaseCollection = MakeCollection("EC_Court", "Court", {Base});
    MakeCollection("EC_ModCourt", "Court", {FromMod});
    UEENMTestFamily* Callback = MakeFamily("Callback");

    // NAME_None asks for no sub-category filter. Callback is stored with the activated event and
    // is read back below.
    ASSERT_TRUE(Manager->SelectEventFromCollection(BaseCollection, NAME_None, {House}, Callback));
    EXPECT_EQ(ActiveEvent(0), FromMod);
    EXPECT_EQ(Manager->GetActiveEventCallbackObject(FromMod), Callback);
    EXPECT_TRUE(Manager->CurrentSelectedCategory.IsNone());
}

TEST_F(SelectionTest, SelectionFromACollectionFiltersBySubCategory)
{
    UEENM_Event* Summer = FamilyEvent("E_Summer", 1.f, "Season");
    Summer->SubCategory = "Summer";
    UEENM_Event* Winter = FamilyEvent("E_Winter", 1.f, "Season");
    Winter->SubCategory = "Winter";
    UEENM_EventCollection* Seasons = MakeCollection("EC_Seasons", "Season", {Summer, Winter});
    // Without the filter Summer would be as likely as Winter, and five Winters in a row would then
    // come up by chance only once in 32 runs.
    for (int32 i = 0; i < 5; ++i)
    {
        ASSERT_TRUE(Manager->SelectEventFromCollection(Seasons, "Winter", {House}, nullptr));
        EXPECT_EQ(ActiveEvent(0), Winter);
        Manager->ClearAllActiveEvents();
    }
    // An unset soft pointer gives false and activates nothing.
    EXPECT_FALSE(Manager->SelectEventFromCollection(TSoftObjectPtr<UEENM_EventCollection>(), NAME_None, {House}, nullptr));
}

TEST_F(SelectionTest, ADebuggingEventOfAnotherCategoryIsIgnoredForOnePassAndKept)
{
    UEENM_Event* Summer = FamilyEvent("E_Summer", 1.f, "Season");
    UEENM_Event* Elsewhere = FamilyEvent("E_Elsewhere", 1.f, "Other");
    UEENM_EventCollection* Seasons = MakeCollection("EC_Seasons", "Season", {Summer});
    Manager->DebuggingEvent = Elsewhere;
    // Elsewhere is in no collection of the Season category, so it cannot take over this pass and
    // the normal selection goes on.
    ASSERT_TRUE(Manager->SelectEventFromCollection(Seasons, NAME_None, {House}, nullptr));
    EXPECT_EQ(ActiveEvent(0), Summer);
    EXPECT_EQ(Manager->DebuggingEvent.Get(), Elsewhere);
}

TEST_F(SelectionTest, TriggeredEventsCheckTheirRequirementsAndPadTheirTargets)
{
    UEENMTestFamily* Guest = MakeFamily("Guest");
    Manager->Universe = {House, Guest};
    UEENM_Event* Visit = FamilyEvent("E_Visit", 1.f);
    AddTarget(Visit, "Family", "Guest");
    // Set to an unrelated event beforehand, so the check after the call can tell whether the field
    // got its old value back.
    Manager->DebuggingEvent = FamilyEvent("E_Kept", 1.f);

    ASSERT_TRUE(Manager->TriggerSpecificEvent(Visit, {House}));
    EXPECT_EQ(Slot(0, 0)->Object, House);
    // House is in the universe too, but it already fills the first slot and is not used twice,
    // which leaves Guest as the only candidate.
    EXPECT_EQ(Slot(0, 1)->Object, Guest) << "the missing slot is filled from the universe";
    EXPECT_EQ(Manager->DebuggingEvent.GetAssetName(), FString("E_Kept")) << "the debugging event is restored";

    UEENM_Event* Refused = FamilyEvent("E_Refused", 1.f);
    // Requirements are matched to slots by index, so this one belongs to Lord.
    Refused->TargetRequirements = {Boolean(Refused, false)};
    // Three targets meet one slot. Both Guests are cut, House stays, and the false requirement
    // then refuses the event.
    EXPECT_FALSE(Manager->TriggerSpecificEvent(Refused, {House, Guest, Guest})) << "extra targets are cut, requirements hold";
    EXPECT_EQ(Manager->GetNumActiveEvents(), 1);
}

TEST_F(SelectionTest, PoolEntriesAreCountedAndReleased)
{
    UEENMTestFamily* Guest = MakeFamily("Guest");
    UEENMTestFamily* Idle = MakeFamily("Idle");
    Manager->Universe = {House, Guest, Idle};
    UEENM_Event* Visit = FamilyEvent("E_Visit", 1.f);
    AddTarget(Visit, "Family", "Guest");
    // A null entry means that the first slot has no requirement. The second slot gets a negated
    // UEENM_Disabled, which has to come out true for the trigger below to succeed.
    Visit->TargetRequirements = {nullptr, Node<UEENM_Not>(Visit)};
    Cast<UEENM_Not>(Visit->TargetRequirements[1])->A = Node<UEENM_Disabled>(Visit);

    ASSERT_TRUE(Manager->TriggerSpecificEvent(Visit, {House, Guest}));
    // CachedTargetSize covers the universe of the current pass, whereas CachedTargets is the pool
    // kept for reuse. Three objects were gathered, so three entries remain; House and Guest stay
    // bound through the record, and Idle's entry is emptied.
    EXPECT_EQ(Manager->CachedTargetSize, 0) << "a pass that is not precached releases its universe";
    EXPECT_EQ(Manager->CachedTargets.Num(), 3) << "the pool keeps its entries";
    EXPECT_EQ(BoundEntries(), 2) << "only entries an active record holds keep their objects";
    EXPECT_EQ(Slot(0, 0)->ReferencedByActiveEvent, 1);
    EXPECT_EQ(Slot(0, 1)->ReferencedByActiveEvent, 1);
    EXPECT_FALSE(Slot(0, 0)->ReferencedByCache);

    // Fetched before the clearing, since the record that Slot(0, 0) goes through is gone
    // afterwards while the pool entry lives on.
    UEENM_CachedTarget* HouseEntry = Slot(0, 0);
    Manager->ClearActiveEvent(0);
    EXPECT_EQ(HouseEntry->ReferencedByActiveEvent, 0);
    // An entry loses its object once neither a record nor a precached universe holds it.
    EXPECT_EQ(HouseEntry->Object, nullptr);
    EXPECT_EQ(BoundEntries(), 0);

    Manager->PrecacheTargets();
    EXPECT_EQ(Manager->CachedTargetSize, 3);
    // House is left out of the targets on purpose: it is the first object of the universe, and
    // giving it would make the manager gather again, as the next test shows.
    ASSERT_TRUE(Manager->TriggerSpecificEvent(Visit, {Guest, Idle}));
    EXPECT_EQ(Manager->CachedTargetSize, 3) << "a precached universe stays for the next pass";
    EXPECT_EQ(BoundEntries(), 3);
    EXPECT_TRUE(Slot(0, 0)->ReferencedByCache);
    const int32 Gathered = Manager->GatherCalls;
    ASSERT_TRUE(Manager->TriggerSpecificEvent(FamilyEvent("E_Other", 1.f), {Idle}));
    EXPECT_EQ(Manager->GatherCalls, Gathered) << "no fresh gathering while precached";

    Manager->ClearEventCaches();
    EXPECT_FALSE(Manager->HasPrecachedTargets);
    EXPECT_EQ(Manager->CachedTargetSize, 0);
    // Guest is held by Visit, and Idle by both Visit and E_Other. The two records share Idle's
    // entry, so three bound slots come down to two entries.
    EXPECT_EQ(BoundEntries(), 2) << "the entries of the active records stay bound";
    Manager->ClearAllActiveEvents();
    EXPECT_EQ(BoundEntries(), 0);
}

TEST_F(SelectionTest, APrecachedUniverseIsGatheredAgainOnlyWhenAGivenTargetIsItsFirstObject)
{
    UEENMTestFamily* Guest = MakeFamily("Guest");
    UEENMTestFamily* Stranger = MakeFamily("Stranger");
    const struct
    {
        const char* What;
        TArray<UObject*> Targets;
        bool GathersAgain;
    } Cases[] = {
        {"a later object of the universe", {Guest}, false},
        {"an object the universe lacks", {Stranger}, false},
        {"the first object as the primary", {House}, true},
        {"the first object as a later target", {Guest, House}, true},
    };
    // The order matters: House is the first object here, and Stranger is absent.
    Manager->Universe = {House, Guest};
    UEENM_Event* Visit = FamilyEvent("E_Visit", 1.f);
    AddTarget(Visit, "Family", "Guest");
    for (const auto& Case : Cases)
    {
        // Drops what the previous case left and builds a new universe. The counter is read only
        // after that, so the gathering done by the precaching itself is not counted.
        Manager->ClearEventCaches();
        Manager->PrecacheTargets();
        const int32 Gathered = Manager->GatherCalls;
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Visit, Case.Targets)) << Case.What;
        EXPECT_EQ(Manager->GatherCalls - Gathered, Case.GathersAgain ? 1 : 0) << Case.What;
        // Gathering again also ends the precached state, so the flag is the opposite of
        // GathersAgain.
        EXPECT_EQ(Manager->HasPrecachedTargets, !Case.GathersAgain) << Case.What;
        Manager->ClearAllActiveEvents();
    }
}

TEST_F(SelectionTest, CustomIntegersAreRoundedWithHalvesUp)
{
    // The results match floor(Value + 0.5): 2.5 gives 3, -2.5 gives floor(-2.0) = -2, and -2.6
    // gives floor(-2.1) = -3. Rounding halves away from zero would turn -2.5 into -3.
    const struct
    {
        float Value;
        int32 Integer;
    } Cases[] = {{2.5f, 3}, {2.4f, 2}, {-2.5f, -2}, {-2.6f, -3}, {0.5f, 1}};
    for (const auto& Case : Cases)
    {
        UEENM_Event* Event = FamilyEvent(nullptr, 1.f);
        FEENM_CustomData& Count = Event->CustomIntegers.AddDefaulted_GetRef();
        Count.Name = "Count";
        Count.Data = Scalar(Event, Case.Value);
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, {House}));
        // FindRef gives 0 for a missing key. No case expects 0, so a value that was not stored
        // fails the check as well.
        EXPECT_EQ(Manager->ActiveEvents.Last().CachedCustomIntegers.FindRef("Count"), Case.Integer) << Case.Value;
        Manager->ClearAllActiveEvents();
    }
}

TEST_F(SelectionTest, ALaterPassDoesNotRebindAnEntryAnActiveEventHolds)
{
    UEENMTestFamily* Guest = MakeFamily("Guest");
    Manager->Universe = {House};
    ASSERT_TRUE(Manager->TriggerSpecificEvent(FamilyEvent("E_First", 1.f), {House}));
    UEENM_CachedTarget* Held = Slot(0, 0);

    // Guest now stands where House stood in the first pass. Filling the pool by position alone
    // would put Guest into the held entry and change the first event's target.
    Manager->Universe = {Guest, House};
    ASSERT_TRUE(Manager->TriggerSpecificEvent(FamilyEvent("E_Second", 1.f), {Guest}));
    EXPECT_EQ(Slot(0, 0), Held);
    EXPECT_EQ(Held->Object, House) << "the first event keeps its target";
    EXPECT_EQ(Slot(1, 0)->Object, Guest);
}

TEST_F(SelectionTest, PlayerEventsGetTextArgumentsAndAGroupSnapshot)
{
    UEENMTestCharacter* Heir = MakeCharacter("Heir", House);
    Manager->Player = House;
    // Called again because SetUp made its call before Player was set to House.
    Manager->Balancer->SetCategoryObject(House, false);
    ASSERT_TRUE(Manager->TriggerSpecificEvent(FamilyEvent("E_News", 1.f), {House}));
    EXPECT_TRUE(Manager->ActiveEvents[0].IsPlayerEvent);
    EXPECT_TRUE(Manager->Balancer->GetIsPlayerSelection()) << "stays set until the next SetCategoryObject";
    EXPECT_TRUE(Manager->HasActivePlayerEvents());
    EXPECT_FALSE(Manager->ActiveEvents[0].TargetFormatting.IsEmpty());
    // Heir was created with House as his family and so forms its Members group. The names and
    // objects are parallel arrays.
    EXPECT_EQ(Slot(0, 0)->GroupObjects, TArray<UObject*>{Heir});
    EXPECT_EQ(Slot(0, 0)->GroupNames, TArray<FName>{"Members"});
}

TEST_F(SelectionTest, FatalErrorsOfBrokenInvariants)
{
    EXPECT_EQ(FatalMessageOf([&] { Manager->SetCachedTarget(5, House); }),
              FString("WARNING: Index 5 is off array of size 0. CachedTargets is not setup! Has precached targets: NO"));

    UEENM_Event* Pair = FamilyEvent("E_Pair", 1.f);
    AddTarget(Pair, "Family", "Other");
    FEENM_ActiveEvent Short;
    Short.Event = Pair;
    // This target has no object, yet the expected message is about the number of targets, so the
    // count is checked first. It reports the event's slots before the targets supplied.
    Short.Targets.Add(Make<UEENM_CachedTarget>());
    EXPECT_EQ(FatalMessageOf([&] { Manager->AddActiveEvent(Short); }), FString("Invalid number of input targets 2 != 1"));

    // The copy duplicates the array of pointers, not the entries, so Targets[0] is the same object
    // in both records. Giving it House leaves the null second target as the only cause of the
    // error.
    FEENM_ActiveEvent Hollow = Short;
    Hollow.Targets.Add(nullptr);
    Hollow.Targets[0]->Object = House;
    EXPECT_EQ(FatalMessageOf([&] { Manager->AddActiveEvent(Hollow); }), FString("NULL object as event target!"));

    // A kept candidate whose record has no slots cannot be activated.
    Manager->PreSelectEvents.AddDefaulted_GetRef().Event = Pair;
    EXPECT_EQ(FatalMessageOf([&] { Manager->PickPreSelectedEvent(); }),
              FString("Code should never end up here, lol 1.000000/1.000000 with index 1/1! Failed to add active event: YES!"));
    // The next check needs this: FindCachedTarget also searches the candidates, and its message
    // appears only when Pair is found neither there nor among the active events.
    Manager->PreSelectEvents.Empty();

    EXPECT_EQ(FatalMessageOf([&] { Manager->FindCachedTarget(Pair, "Lord"); }), FString("No active or preselect events for E_Pair!"));
}
