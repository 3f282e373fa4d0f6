/*
 * Checks how modifiers add up, run out, get repaired and reach a slot's totals. The first two
 * tests use an FModifiers container by itself, where changes to the list must show in the sums at
 * once. The others go through a location, which adds the repair during Start and the announcement
 * of changes through LocationFlags. The last one stacks slot, location, family, tradition and map,
 * and compares a player's slot with an AI's.
 */
#include "EconomyFixture.h"
#include "Families/TraditionData.h"

#include <gtest/gtest.h>

namespace
{
using FModifierTest = FEconomyTest;
} // namespace

TEST(Modifiers, SumsPerTypeAndResourceAndRemovalByInvoker)
{
    FModifiers Container;
    Container.Initialize();
    // Resource objects serve as invokers here because only their identity counts when modifiers
    // are removed.
    UObject* Event = NewObject<UResourceData>(nullptr, "Event");
    UObject* Rank = NewObject<UResourceData>(nullptr, "Rank");
    UResourceData* Grain = NewObject<UResourceData>(nullptr, "Grain");
    Container.AddModifier(EModifierEffectType::ProductionMultiplier, 0.2f, 0, Event, EModifierInvokerType::Event);
    Container.AddModifier(EModifierEffectType::ProductionMultiplier, -0.1f, 0, Rank, EModifierInvokerType::Rank);
    Container.AddModifier(EModifierEffectType::FiefdomSafety, 0.5f, 0, Event, EModifierInvokerType::Event);
    Container.AddResourceModifier(Grain, 0.25f, 0, Event);
    Container.AddModifier(EModifierEffectType::HappinessMultiplier, 1.f, 0, nullptr, EModifierInvokerType::God);
    EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::ProductionMultiplier), 0.1f);
    EXPECT_FLOAT_EQ(Container.GetResourceMultiplier(Grain), 0.25f);
    // The modifier added just before this one targeted Grain. A plain modifier must not carry that
    // target over, or it would be taken for a resource modifier.
    EXPECT_EQ(Container.Modifiers.Last().TargetResource, nullptr);

    // One invoker's three modifiers of different kinds: each sum follows.
    Container.RemoveModifiers(Event);
    EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::ProductionMultiplier), -0.1f);
    EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::FiefdomSafety), 0.f);
    EXPECT_FLOAT_EQ(Container.GetResourceMultiplier(Grain), 0.f);

    // A null invoker removes the orphans: here the one placed without an invoker.
    Container.RemoveModifiers(nullptr);
    EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::HappinessMultiplier), 0.f);
    Container.AddModifier(EModifierEffectType::HappinessMultiplier, 1.f, 0, Rank, EModifierInvokerType::Rank);
    // Rank now owns two modifiers, -0.1 on production and 1 on happiness. Type and invoker both
    // have to match, so only the production one goes and one remains.
    Container.RemoveModifiersOfType(EModifierEffectType::ProductionMultiplier, Rank);
    EXPECT_EQ(Container.Modifiers.Num(), 1);
    EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::HappinessMultiplier), 1.f);
}

// The day that ends a modifier is not counted as kept. Duration 3 gives two updates without expiry
// and expires on the third, so Kept is 2, while duration 1 gives 0. Durations of 0 and -1 do not
// run out, and the limit of 10 is what ends the loop for them.
TEST(Modifiers, ADurationOfNEndsAtTheNthDayChange)
{
    FModifiers Container;
    const struct
    {
        int32 Duration;
        int32 DaysKept;
    } Cases[] = {{1, 0}, {3, 2}, {0, 10}, {-1, 10}};
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Duration);
        // Each case needs an empty container. The modifier with duration 0 stays in place, and its
        // 0.5 would raise the next case's sum to 1.
        Container = FModifiers();
        Container.AddModifier(EModifierEffectType::ProductionMultiplier, 0.5f, Case.Duration, nullptr, EModifierInvokerType::Event);
        int32 Kept = 0;
        bool Expired = false;
        while (Kept < 10 && !Expired)
        {
            Expired = Container.UpdateModifiers();
            Kept += Expired ? 0 : 1;
        }
        EXPECT_EQ(Kept, Case.DaysKept);
        EXPECT_FLOAT_EQ(Container.GetMultiplier(EModifierEffectType::ProductionMultiplier), Expired ? 0.f : 0.5f);
    }
}

TEST_F(FModifierTest, RepairTreatsAResourceTargetAsAResourceModifierAndDropsOnesWithout)
{
    AEconomyTestCenter* Town = SpawnLocation("Town");
    FModifier Targeted;
    Targeted.TargetResource = Wood;
    Targeted.ModifierEffectType = EModifierEffectType::FiefdomSafety;
    Targeted.Value = 0.3f;
    FModifier Lost;
    Lost.ModifierEffectType = EModifierEffectType::ResourceModifier;
    Lost.Value = 0.7f;
    // The list is set directly, past the Add functions, so Start meets entries that contradict
    // themselves. Targeted names a resource but another type, and the resource wins. Lost claims
    // to be a resource modifier without naming one, so it is removed and counted as the one
    // content error.
    Town->Modifiers.Modifiers = {Targeted, Lost};
    Start(Town);
    ASSERT_EQ(Town->Modifiers.Modifiers.Num(), 1);
    EXPECT_EQ(Town->Modifiers.Modifiers[0].ModifierEffectType, EModifierEffectType::ResourceModifier);
    EXPECT_FLOAT_EQ(Town->GetResourceModifier(Wood), 0.3f);
    EXPECT_FLOAT_EQ(Town->Modifiers.GetMultiplier(EModifierEffectType::FiefdomSafety), 0.f);
    EXPECT_EQ(Town->Modifiers.CalculatedMultipliers.Num(), 17);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, 1);
    EXPECT_TRUE(Project.AnalyticsEvents().Contains("FixModifiers Error!"));
}

TEST_F(FModifierTest, OnlyAddModifierAndRemoveModifiersAnnounceAndTheMinimumIsMinusAHalf)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    AEconomyTestCenter* Home = SpawnLocation("Home", Player);
    Start(Home);
    Home->Tick(0.f);
    // Reads the flag before the Tick clears it, which also leaves a clean state for the next call.
    // Without that Tick, one announcement would make the silent calls after it look as if they
    // announced too.
    const auto Announces = [&](auto&& Act) {
        Act();
        const bool Flagged = (Home->LocationFlags & ELocationFlags::ValuesChanged) != 0;
        Home->Tick(0.f);
        return Flagged;
    };
    EXPECT_TRUE(Announces([&] { Home->AddModifier(EModifierEffectType::ProductionMultiplier, -0.5f, 0, Player, EModifierInvokerType::Event); }));
    EXPECT_TRUE(Home->IsModifierAtMin(EModifierEffectType::ProductionMultiplier));
    EXPECT_FALSE(Announces([&] { Home->AddResourceModifier(Food, 0.5f, 0, Player); }));
    EXPECT_FALSE(Announces([&] { Home->RemoveModifiersOfType(EModifierEffectType::ResourceModifier, Player); }));
    EXPECT_TRUE(Announces([&] { Home->RemoveModifiers(Player); }));
    // RemoveModifiers has taken the earlier -0.5 away, so -0.49 is the whole sum and lies just
    // above the minimum.
    Home->AddModifier(EModifierEffectType::ProductionMultiplier, -0.49f, 0, Player, EModifierInvokerType::Event);
    EXPECT_FALSE(Home->IsModifierAtMin(EModifierEffectType::ProductionMultiplier));
}

TEST_F(FModifierTest, ASlotsTotalsAddEverySourceAndAIsGetTheDifficultyBonus)
{
    UFamilyBase* Player = MakeFamily("Player", true);
    UFamilyBase* Rival = MakeFamily("Rival");
    AEconomyTestCenter* Home = SpawnLocation("Home", Player);
    AEconomyTestCenter* Away = SpawnLocation("Away", Rival);
    UEconomyTestFarmers* Mine = AddSlot<UEconomyTestFarmers>(Home, "Farmers", {}, 1);
    UEconomyTestFarmers* Theirs = AddSlot<UEconomyTestFarmers>(Away, "Farmers", {}, 1);
    Start(Home);
    Start(Away);

    auto* Tradition = NewObject<UTraditionData>(GameInstance, "Harvest");
    Tradition->Modifiers.Add({EModifierEffectType::ProductionMultiplier, 0.01f});
    FTraditionProfessionModifier Seasonal;
    Seasonal.ProfessionData = UEconomyTestFarmers::StaticClass();
    Seasonal.Type = EModifierEffectType::ProductionMultiplier;
    Seasonal.UseMonths = true;
    Seasonal.Months = {3};
    Seasonal.Value = 0.002f;
    // The copy keeps the value 0.002 but names another profession and has no month limit. If the
    // profession were ignored, it would already show in month 2.
    FTraditionProfessionModifier Other = Seasonal;
    Other.ProfessionData = UEconomyTestWoodcutters::StaticClass();
    Other.UseMonths = false;
    Tradition->ProfessionModifiers = {Seasonal, Other};
    Player->Traditions.Add(Tradition);
    Mine->AddModifier(EModifierEffectType::ProductionMultiplier, 1.f, 0, nullptr, EModifierInvokerType::Event);
    Home->AddModifier(EModifierEffectType::ProductionMultiplier, 2.f, 0, nullptr, EModifierInvokerType::Event);
    Player->Modifiers.AddModifier(EModifierEffectType::ProductionMultiplier, 4.f, 0, nullptr, EModifierInvokerType::Event);
    Map->AddGlobalModifier(EModifierEffectType::ProductionMultiplier, 8.f, 0, nullptr, EModifierInvokerType::God);
    State->Months = 2;
    // The sources are 1, 2, 4 and 8, so a lost one can be told from the size of the gap. With the
    // tradition's 0.01 they make 15.01, and in month 3 the seasonal 0.002 lifts that to 15.012.
    // The tolerance of 0.00001 is far below 0.002, so the seasonal part cannot hide in it.
    EXPECT_NEAR(Mine->GetTotalModifier(EModifierEffectType::ProductionMultiplier, nullptr), 15.01f, 1e-5f);
    State->Months = 3;
    EXPECT_NEAR(Mine->GetTotalModifier(EModifierEffectType::ProductionMultiplier, nullptr), 15.012f, 1e-5f) << "in its month";

    Mine->AddResourceModifier(Food, 0.1f, 0, nullptr);
    Home->AddResourceModifier(Food, 0.2f, 0, nullptr);
    Player->Modifiers.AddResourceModifier(Food, 0.4f, 0, nullptr);
    Map->AddGlobalResourceModifier(Food, 0.8f, 0, nullptr);
    struct FCase
    {
        ETessaronDifficulty Difficulty;
        float Player;
        float AI;
    };
    // The player's slot adds 0.1, 0.2, 0.4 and 0.8 to 1.5 at each difficulty. The AI's slot shares
    // only the map's 0.8, so the difficulty adds 0, 0.1 and 0.5 to it.
    const FCase Cases[] = {
        {ETessaronDifficulty::Easy, 1.5f, 0.8f},
        {ETessaronDifficulty::Normal, 1.5f, 0.9f},
        {ETessaronDifficulty::Hard, 1.5f, 1.3f},
    };
    for (const FCase& Case : Cases)
    {
        SCOPED_TRACE(static_cast<int32>(Case.Difficulty));
        State->Difficulty = Case.Difficulty;
        EXPECT_FLOAT_EQ(Mine->GetTotalResourceModifier(Food), Case.Player);
        EXPECT_FLOAT_EQ(Theirs->GetTotalResourceModifier(Food), Case.AI);
    }
}
