#include "EventLayerFixture.h"

namespace
{
using FNames = std::vector<std::string>;
} // namespace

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
        while (Event->Targets.Num() < static_cast<int32>(Targets.size()))
        {
            FEENM_Target& Slot = Event->Targets.AddDefaulted_GetRef();
            Slot.TargetType = "Character";
            Slot.TargetName = FName(FString::Printf("Slot%d", Event->Targets.Num()));
        }
        ASSERT_TRUE(Manager->TriggerSpecificEvent(Event, TArray<UObject*>(Targets)));
    }

    // The choice the next C library draw gives for the weights, walking them as the AI does.
    static int32 PredictChoice(int32 Seed, const std::vector<float>& Weights)
    {
        FMath::RandInit(Seed);
        float Sum = 0.f;
        for (float Weight : Weights)
        {
            Sum += Weight;
        }
        const float Roll = static_cast<float>(FMath::Rand() & 0x7FFF) * (1.f / 32767.f) * Sum;
        float Running = 0.f;
        for (int32 Index = 0; Index < static_cast<int32>(Weights.size()); ++Index)
        {
            Running += Weights[Index];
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
        Activate(Event, {Own});
        const int32 Expected = PredictChoice(Seed, {1.f, 3.f});
        FMath::RandInit(Seed);
        EXPECT_TRUE(Manager->MakeAIChoice(Event, Deciding, false));
        const FNames Made = TakeChoices();
        ASSERT_EQ(Made.size(), 1u);
        EXPECT_EQ(Made[0], "Split:" + std::to_string(Expected)) << "seed " << Seed;
        Second += Expected == 1 ? 1 : 0;
        EXPECT_FALSE(Manager->HasActiveEvents());
    }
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
        UEENM_Event* Event = MakeEvent(*FString::Printf("Tilt%d", ++Made), "Life", "Any", 0);
        AddChoice(Event, 1.f);
        AddChoice(Event, 1.f);
        MarkRejection(Event, 0);
        TArray<UObject*> Targets{Own};
        for (UEventsTestCharacter* Character : Case.Others)
        {
            Targets.Add(Character);
        }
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

TEST_F(AIChoiceTest, AllWeightsZeroMakeTheLastVisibleChoice)
{
    UEENM_Event* Event = MakeEvent("Zero", "Life", "Any", 0);
    AddChoice(Event, 0.f);
    AddChoice(Event, 0.f);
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
    EXPECT_TRUE(Manager->MakeAIChoice(Event, Deciding, false));
    EXPECT_TRUE(TakeChoices().empty());
    EXPECT_FALSE(Manager->HasActiveEvents());
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 1);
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
    EXPECT_FALSE(Manager->ResolveAIChoices(Deciding, false));
    Activate(First, {Own});
    Activate(Second, {Own});
    EXPECT_FALSE(Manager->MakeAIChoice(MakeEvent("Inactive", "Life", "Any"), Deciding, false));
    EXPECT_TRUE(Manager->ResolveAIChoices(Deciding, true));
    EXPECT_EQ(TakeChoices(), (FNames{"First:0", "Second:0"}));
    EXPECT_EQ(Manager->GetNumActiveEvents(), 2);
    Manager->ClearAllActiveEvents();
    Activate(First, {Own});
    EXPECT_TRUE(Manager->ResolveAIChoices(Deciding, false));
    EXPECT_FALSE(Manager->HasActiveEvents());
}
