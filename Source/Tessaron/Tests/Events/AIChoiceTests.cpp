/*
 * Checks which choice the AI makes for an active event and whether the event stays open
 * afterwards. A test triggers an event with characters as targets, lets the manager answer for the
 * deciding family, and reads the answers back as the event's name and a choice index. Where the
 * answer depends on a draw, PredictChoice repeats the weighted walk from the same seed, so the
 * test can expect an exact index. Prediction and AI share one generator, so the seed must be set
 * again between the two.
 */
#include "Characters/DelegationBase.h"
#include "Characters/TradeMeter.h"
#include "EventLayerFixture.h"
#include "Locations/ResourceData.h"

namespace
{
using FNames = std::vector<std::string>;
} // namespace

// Own belongs to the deciding family and goes into the events as a target. Other and Third supply
// the outside characters whose number decides whether a choice is tilted.
struct AIChoiceTest : FEventLayerTest
{
    UFamilyBase* Deciding = nullptr;
    UFamilyBase* Other = nullptr;
    UFamilyBase* Third = nullptr;
    UEventsTestCharacter* Own = nullptr;

    void SetUp() override
    {
        FEventLayerTest::SetUp();
        Deciding = MakeFamily("Deciding");
        Other = MakeFamily("Other");
        Third = MakeFamily("Third");
        Own = MakeCharacter("Own", Deciding);
    }

    // Makes the event active with the given characters in its slots.
    void Activate(UEENM_Event* Event, std::initializer_list<UObject*> Targets)
    {
        // Adds just the slots that are lacking, so calling this again for the same event, as the
        // loop over 400 seeds does, adds none. The count is read after the new slot is in, so the
        // first slot added to an empty list is called Slot1.
        while (Event->Targets.Num() < static_cast<int32>(Targets.size()))
        {
            FEENM_Target& Slot = Event->Targets.AddDefaulted_GetRef();
            Slot.TargetType = "Character";
            Slot.TargetName = FName(FString::Printf("Slot%d", Event->Targets.Num()));
        }
        // A failed assert returns from this helper, not from the test that called it.
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, TArray<UObject*>(Targets)));
    }

    // The choice the next C library draw gives for the weights, walking them as the AI does.
    static int32 PredictChoice(int32 Seed, const std::vector<float>& Weights)
    {
        // Seeding and drawing here change the generator for everyone, so a caller has to seed
        // again before the real choice to get the same roll.
        FMath::RandInit(Seed);
        float Sum = 0.f;
        for (float Weight : Weights)
        {
            Sum += Weight;
        }
        // Keeps the low 15 bits of the draw and scales them to between 0 and the sum of the
        // weights. With weights 1 and 3 the sum is 4: a draw of 8000 gives about 0.98 and picks
        // index 0, a draw of 9000 gives about 1.10 and picks index 1.
        const float Roll = static_cast<float>(FMath::Rand() & 0x7FFF) * (1.f / 32767.f) * Sum;
        float Running = 0.f;
        for (int32 Index = 0; Index < static_cast<int32>(Weights.size()); ++Index)
        {
            Running += Weights[Index];
            // The comparison includes equality, so a roll of exactly 0 picks index 0 even when its
            // weight is 0. An empty list of weights skips the loop and gives -1.
            if (Running >= Roll)
            {
                return Index;
            }
        }
        return -1;
    }
};

TEST_F(AIChoiceTest, WeightsOfOneAndThreePickTheSecondThreeTimesInFour)
{
    UEENM_Event* Event = MakeEvent("Split", "Life", "Any", 0);
    AddChoice(Event, 1.f);
    AddChoice(Event, 3.f);
    int32 Second = 0;
    constexpr int32 Trials = 400;
    for (int32 Seed = 1; Seed <= Trials; ++Seed)
    {
        // The event is made active again for each seed, because answering it with false as the
        // last argument removes it; the check at the end of the loop confirms that.
        Activate(Event, {Own});
        const int32 Expected = PredictChoice(Seed, {1.f, 3.f});
        // PredictChoice has used up the draw for this seed, so seeding again gives the AI the same
        // one.
        FMath::RandInit(Seed);
        EXPECT_TRUE(Manager->MakeAIChoice(Event, Deciding, false));
        const FNames Made = TakeChoices();
        ASSERT_EQ(Made.size(), 1u);
        EXPECT_EQ(Made[0], "Split:" + std::to_string(Expected)) << "seed " << Seed;
        Second += Expected == 1 ? 1 : 0;
        EXPECT_FALSE(Manager->HasActiveEvents());
    }
    // The expected share is 3 / (1 + 3) = 0.75, and the tolerance of 0.06 accepts 276 to 324 of
    // the 400 trials. Second counts predictions, which the loop has already matched with the real
    // answers.
    EXPECT_NEAR(static_cast<double>(Second) / Trials, 0.75, 0.06);
}

TEST_F(AIChoiceTest, TiltedChoicesNeedExactlyOneOtherFamily)
{
    struct FCase
    {
        const char* Name;
        std::vector<UEventsTestCharacter*> Others;
        bool bTilted;
    };
    UEventsTestCharacter* OtherA = MakeCharacter("OtherA", Other);
    UEventsTestCharacter* OtherB = MakeCharacter("OtherB", Other);
    UEventsTestCharacter* ThirdA = MakeCharacter("ThirdA", Third);
    const std::vector<FCase> Cases = {
        {"one other family", {OtherA}, true},
        {"two other families", {OtherA, ThirdA}, false},
        // Two characters of one family count as two entries.
        {"one family twice", {OtherA, OtherB}, false},
    };
    int32 Made = 0;
    for (const FCase& Case : Cases)
    {
        // Each case gets an event of its own, Tilt1 to Tilt3, so the slots and outcomes of one
        // case do not carry over into the next.
        UEENM_Event* Event = MakeEvent(*FString::Printf("Tilt%d", ++Made), "Life", "Any", 0);
        AddChoice(Event, 1.f);
        AddChoice(Event, 1.f);
        MarkRejection(Event, 0);
        FEENM_Outcome& Accepted = Event->Outcomes.AddDefaulted_GetRef();
        Accepted.StartX = Accepted.EndX = 10;
        TArray<UObject*> Targets{Own};
        for (UEventsTestCharacter* Character : Case.Others)
        {
            Targets.Add(Character);
        }
        // Own comes first in the targets, so one outside character needs two slots and two need
        // three. As this runs in the test body, the assert below ends the whole test and names the
        // case.
        while (Event->Targets.Num() < Targets.Num())
        {
            FEENM_Target& Slot = Event->Targets.AddDefaulted_GetRef();
            Slot.TargetType = "Character";
            Slot.TargetName = FName(FString::Printf("Slot%d", Event->Targets.Num()));
        }
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, Targets)) << Case.Name;
        // Without a relation both tilted weights are 1; untilted ones drop to 0 and the last
        // visible choice is made whatever the draw.
        const int32 Expected = Case.bTilted ? PredictChoice(5, {1.f, 1.f}) : 1;
        FMath::RandInit(5);
        Manager->MakeAIChoice(Event, Deciding, false);
        const FNames Answered = TakeChoices();
        ASSERT_EQ(Answered.size(), 1u) << Case.Name;
        EXPECT_EQ(Answered[0], std::string(*Event->GetName()) + ":" + std::to_string(Expected)) << Case.Name;
    }
}

// A trade delegation among the targets weighs the choice by its trade meter in place of the
// families' relation: a deal a seatless partner cannot honour is worth -1000, so the rejection
// weighs 10 and the acceptance 1, where the neutral relation gives 1 and 1.
TEST_F(AIChoiceTest, ATradeDelegationTiltsTheChoiceByItsMeterInPlaceOfTheRelation)
{
    // Registers the type name that the deal's slot uses further down, together with the class its
    // targets have.
    FEENM_TargetType& Type = Manager->TargetTypes.AddDefaulted_GetRef();
    Type.TargetType = "Delegation";
    Type.Class = UDelegationBase::StaticClass();
    UEventsTestCharacter* Trader = MakeCharacter("Trader", Other);
    auto* Goods = NewObject<UResourceData>(GameInstance, "Goods");
    auto* Deal = NewObject<UDelegationBase>(GameInstance, "Deal");
    Deal->FamilyBase = Deciding;
    Deal->CharacterBase = Own;
    Deal->OtherFamilyBase = Other;
    Deal->OtherCharacter = Trader;
    // The trade meter is a shared instance. It is cleared here and again at the end, so that no
    // state passes between this test and others.
    UTradeMeter::ClearInstance();
    ASSERT_NE(UTradeMeter::GetInstance(GameInstance), nullptr);
    // Both sides offer the same amount of the same goods, so the -1000 does not come from an
    // uneven deal. It comes from the partner's side: nothing in this test gives Other a seat.
    Deal->MyResources = {FResourceValue{Goods, 100}};
    Deal->WantedResources = {FResourceValue{Goods, 100}};
    ASSERT_EQ(Deal->CalculateTradeMeterFromResources(), -1000);

    // A seed on which the two weightings choose differently.
    int32 Seed = 1;
    // With weights 10 and 1 the first choice wins for draws up to 10/11, about 0.91 of the range;
    // with equal weights it wins up to 0.5. The seed found therefore draws between the two, and
    // the test expects index 1 without the deal and index 0 with it.
    while (PredictChoice(Seed, {10.f, 1.f}) == PredictChoice(Seed, {1.f, 1.f}))
    {
        ++Seed;
    }
    const struct
    {
        const char* Name;
        bool bWithDeal;
        std::vector<float> Weights;
    } Cases[] = {{"relation alone", false, {1.f, 1.f}}, {"with the deal", true, {10.f, 1.f}}};
    int32 Made = 0;
    for (const auto& Case : Cases)
    {
        UEENM_Event* Event = MakeEvent(*FString::Printf("Trade%d", ++Made), "Life", "Any", 0);
        AddChoice(Event, 1.f);
        AddChoice(Event, 1.f);
        MarkRejection(Event, 0);
        // The acceptance needs an outcome of its own, or the nearest one (the rejection) is its.
        FEENM_Outcome& Accepted = Event->Outcomes.AddDefaulted_GetRef();
        Accepted.StartX = Accepted.EndX = 10;
        FEENM_Target& OtherSlot = Event->Targets.AddDefaulted_GetRef();
        OtherSlot.TargetType = "Character";
        OtherSlot.TargetName = "Partner";
        TArray<UObject*> Targets{Own, Trader};
        // The slot and its target are added together, so the two lists stay in step. The events of
        // both cases are otherwise built alike, which leaves the deal as the cause of a different
        // answer.
        if (Case.bWithDeal)
        {
            FEENM_Target& DealSlot = Event->Targets.AddDefaulted_GetRef();
            DealSlot.TargetType = "Delegation";
            DealSlot.TargetName = "Deal";
            Targets.Add(Deal);
        }
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, Targets)) << Case.Name;
        const int32 Expected = PredictChoice(Seed, Case.Weights);
        FMath::RandInit(Seed);
        Manager->MakeAIChoice(Event, Deciding, false);
        EXPECT_EQ(TakeChoices(), FNames{std::string(*Event->GetName()) + ":" + std::to_string(Expected)}) << Case.Name;
    }
    UTradeMeter::ClearInstance();
}

TEST_F(AIChoiceTest, AllWeightsZeroMakeTheLastVisibleChoice)
{
    UEENM_Event* Event = MakeEvent("Zero", "Life", "Any", 0);
    AddChoice(Event, 0.f);
    AddChoice(Event, 0.f);
    // The hidden choice has the largest weight but must not be counted, so the last visible one is
    // index 1. No seed is set, because with a sum of 0 the draw makes no difference.
    AddChoice(Event, 5.f, false);
    Activate(Event, {Own});
    Manager->MakeAIChoice(Event, Deciding, false);
    EXPECT_EQ(TakeChoices(), FNames{"Zero:1"});
}

TEST_F(AIChoiceTest, NoVisibleChoiceIsAContentErrorAndTheEventGoesWithoutOutcomes)
{
    UEENM_Event* Event = MakeEvent("Hidden", "Life", "Any", 0);
    AddChoice(Event, 1.f, false);
    Activate(Event, {Own});
    // True here means that the event was dealt with, not that a choice was made: the list of
    // answers stays empty and the event is gone.
    EXPECT_TRUE(Manager->MakeAIChoice(Event, Deciding, false));
    EXPECT_TRUE(TakeChoices().empty());
    EXPECT_FALSE(Manager->HasActiveEvents());
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 1);
    // The message gives 0 choices although the event has one, since hidden choices are left out.
    // The quotes around the name are searched with a backslash before them, as the analytics text
    // holds them escaped.
    EXPECT_NE(Project.AnalyticsEvents().Find("AI failed to make choice for event \\\"Hidden\\\" with 0 choices."), INDEX_NONE)
        << *Project.AnalyticsEvents();
}

TEST_F(AIChoiceTest, ResolvingAnswersEveryActiveEventAndKeepsThemOnlyWhenAsked)
{
    // Outcomes shown to the player keep an answered event until it is closed.
    UEENM_Event* First = MakeEvent("First", "Life", "Any");
    UEENM_Event* Second = MakeEvent("Second", "Life", "Any");
    for (UEENM_Event* Event : {First, Second})
    {
        FEENM_Outcome& Outcome = Event->Outcomes.AddDefaulted_GetRef();
        Outcome.ShowOutcome = true;
    }
    // Nothing is active yet, so there is nothing to answer and the result is false.
    EXPECT_FALSE(Manager->ResolveAIChoices(Deciding, false));
    Activate(First, {Own});
    Activate(Second, {Own});
    // An event that was not triggered is refused, and its name must be missing from the answers
    // collected below.
    EXPECT_FALSE(Manager->MakeAIChoice(MakeEvent("Inactive", "Life", "Any"), Deciding, false));
    EXPECT_TRUE(Manager->ResolveAIChoices(Deciding, true));
    EXPECT_EQ(TakeChoices(), (FNames{"First:0", "Second:0"}));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 2);
    // The events were answered but kept, so they have to be cleared before First can be tried
    // again without keeping. The second round expects none left, although the outcome is marked as
    // shown.
    Manager->ClearAllActiveEvents();
    Activate(First, {Own});
    EXPECT_TRUE(Manager->ResolveAIChoices(Deciding, false));
    EXPECT_FALSE(Manager->HasActiveEvents());
}
