/*
 * Checks how skills are stored, read, raised by experience, filled at random, reported to the
 * player and turned into an overseer's effects. The fixture gives Anna two skills, and the tests
 * often write to her Skills array directly to reach a starting state, then read it back through
 * the getters. Experience depends on the cached skill settings, whose limits the fixture sets anew
 * before each test.
 */
#include "CharacterTestFixture.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/OverseerEffectData.h"
#include "Characters/SkillSettings.h"
#include "Prompts/NotificationsSystem.h"

namespace
{
class FSkillTest : public FCharacterTest
{
protected:
    UCharacterBase* Anna = nullptr;
    USkillData* Diplomacy = nullptr;
    USkillData* Combat = nullptr;
    void SetUp() override
    {
        FCharacterTest::SetUp();
        Anna = MakeCharacter("Anna", MakeFamily("Harlow"), 0, ETextGender::Feminine);
        Diplomacy = NewObject<USkillData>(GameInstance, FName("Diplomacy"));
        Combat = NewObject<USkillData>(GameInstance, FName("Combat"));
        // Max binds the stored value only together with ClampMax; Diplomacy has no such clamp and
        // can be stored above its range.
        Combat->Max = 10;
        Combat->ClampMax = true;
        // The order is relied on: Skills[0] is Diplomacy and Skills[1] is Combat throughout.
        Anna->Skills = {FSkillValue{Diplomacy, 2}, FSkillValue{Combat, 0}};
        USkillSettings::CreateCachedSkillSettings(GameInstance)->Limits = {10, 20, 30};
    }
};
} // namespace

TEST_F(FSkillTest, ReadsTreatValuesBelowOneAsZeroAndTheCharacterClampsToTheRange)
{
    Anna->Skills[1].Value = -3;
    EXPECT_EQ(Anna->GetSkill(Combat), 0);
    Anna->SetSkillBase(Combat, 0);
    // The new value is compared with what a read gives, 0, and not with the stored -3, so nothing
    // is written.
    EXPECT_EQ(Anna->Skills[1].Value, -3) << "setting the value reads already have does nothing";
    // Unclamped storage may pass Max; the character's reading never does.
    Anna->Skills[0].Value = 150;
    EXPECT_EQ(Anna->GetSkillBase(Diplomacy), 150);
    EXPECT_EQ(Anna->GetSkill(Diplomacy), 100);
    // Fractions are floored, so 2.7 becomes 2.
    Anna->SetSkillByName("Diplomacy", 2.7f);
    EXPECT_EQ(Anna->Skills[0].Value, 2);
    Anna->SetSkillByName("Diplomacy", -0.5f);
    EXPECT_EQ(Anna->Skills[0].Value, 0) << "floored to -1, then clamped to Min";
    EXPECT_FLOAT_EQ(Anna->GetSkillAsMultiplier(Diplomacy, 0.f, 10.f, 1.f, 2.f), 1.f);
    Anna->Skills[0].Value = 15;
    // The multiplier maps 0..10 to 1..2 and goes on past the end: 15 gives 1 + 1.5 = 2.5.
    EXPECT_FLOAT_EQ(Anna->GetSkillAsMultiplier(Diplomacy, 0.f, 10.f, 1.f, 2.f), 2.5f);
}

// The limit is looked up by the current skill and subtracted for each point gained, until what is
// left no longer reaches the next limit. From skill 2 with 5 + 20 = 25, the limit of 20 is spent,
// the skill is 3 and 5 remain.
TEST_F(FSkillTest, ExperienceSpendsTheLimitOfTheCurrentValue)
{
    const struct
    {
        int32 Start;
        int32 Experience;
        int32 Gain;
        int32 Skill;
        int32 Left;
    } Cases[] = {
        {2, 5, 20, 3, 5},   // limit 20 at skill 2
        {0, 0, 10, 1, 0},   // skill 0 uses the first limit
        {1, 0, 30, 3, 0},   // two points: 10 then 20
        {9, 0, 35, 10, 5},  // beyond the list: the last limit
    };
    for (const auto& Case : Cases)
    {
        Anna->Skills[0].Value = Case.Start;
        // Add replaces the value already stored for the key, so nothing is carried over from the
        // case before.
        Anna->SkillXP.Add(Diplomacy, Case.Experience);
        EXPECT_TRUE(Anna->GainXP(Diplomacy, Case.Gain)) << Case.Start;
        EXPECT_EQ(Anna->GetSkill(Diplomacy), Case.Skill) << Case.Start;
        EXPECT_EQ(Anna->GetXP(Diplomacy), Case.Left) << Case.Start;
    }
    // The last case left skill 10 with 5 points, and 6 do not reach the limit of 30. False means
    // that no point was gained.
    EXPECT_FALSE(Anna->GainXP(Diplomacy, 1));
    EXPECT_FALSE(Anna->GainXP(nullptr, 100));
}

// A limit of 0 or less would never use up any experience, so spending it in a loop would not end.
// With no limits at all the answer is the largest int32.
TEST_F(FSkillTest, BrokenLimitsNeitherLoopNorIndexOutside)
{
    USkillSettings* Settings = USkillSettings::GetCachedSkillSettings();
    Settings->Limits = {0, -5};
    EXPECT_FALSE(Settings->GetLimitsError().IsEmpty());
    EXPECT_FALSE(Anna->GainXP(Diplomacy, 1000));
    Settings->Limits.Empty();
    EXPECT_EQ(Anna->GetXPLimit(Diplomacy), 2147483647);
    Settings->Limits = {10, 20, 30};
    EXPECT_TRUE(Settings->GetLimitsError().IsEmpty());
}

// Points are handed out until the total is 45. Combat stops at 10, so Diplomacy has to take the
// rest; once it is clamped to 1 as well, the total cannot pass 10 + 1 = 11.
TEST_F(FSkillTest, RandomSkillsReachFortyFiveOrStopWhenNoneCanRise)
{
    Anna->RandomizeSkills(true);
    EXPECT_EQ(Anna->GetTotalSkillValue(), 45);
    EXPECT_LE(Anna->GetSkill(Combat), 10);
    Diplomacy->Max = 1;
    Diplomacy->ClampMax = true;
    Anna->RandomizeSkills(true);
    EXPECT_EQ(Anna->GetTotalSkillValue(), 11) << "both clamped: the loop ends";
    Anna->Skills.Empty();
    Anna->RandomizeSkills(true);
    EXPECT_EQ(Anna->GetTotalSkillValue(), 0);
}

TEST_F(FSkillTest, HighestAndLowestSkillsCountTies)
{
    // With both at 4, Diplomacy is at once highest and lowest, and the other one is listed as its
    // equal.
    Anna->Skills = {FSkillValue{Diplomacy, 4}, FSkillValue{Combat, 4}};
    EXPECT_TRUE(Anna->IsHighestSkill(Diplomacy));
    EXPECT_TRUE(Anna->IsLowestSkill(Diplomacy));
    USkillData* Highest = nullptr;
    TArray<USkillData*> Others;
    Anna->GetHighestSkill(Highest, Others);
    EXPECT_EQ(Highest, Diplomacy) << "the first of equal values";
    EXPECT_EQ(Others, (TArray<USkillData*>{Combat}));
}

TEST_F(FSkillTest, OnlyThePlayersCharactersReportSkillChanges)
{
    UNotificationsSystem* Notifications = State->NotificationsSystem;
    ASSERT_NE(Notifications, nullptr);
    Notifications->Tessaron_GameState = State;
    Diplomacy->Title.Text = FText::FromString("Diplomacy");
    Diplomacy->IncreasedLogText.Text = FText::FromString("{Name}: {Skill} +{Change}");
    Anna->GainXP(Diplomacy, 20);
    EXPECT_TRUE(Notifications->SystemLog.IsEmpty()) << "not the player's";
    Anna->GetFamily()->bIsPlayer = true;
    // The unreported gain already took the skill from 2 to 3, where the limit is 30, so this
    // raises it by exactly one point to 4.
    Anna->GainXP(Diplomacy, 30);
    ASSERT_EQ(Notifications->SystemLog.Num(), 1);
    EXPECT_EQ(Notifications->SystemLog[0].Message.ToString(), FString("Anna Harlow: Diplomacy +1"));
    Anna->SetSkillBase(Diplomacy, 1);
    EXPECT_EQ(Notifications->SystemLog.Num(), 1) << "no text for a fall";
}

// An overseer's effects are his data's tables at his skill level, clamped to 0..20; a saving on
// wages comes out negative, and a data without tables, or with one too short, gives 0.
TEST_F(FSkillTest, OverseerEffectsReadTheTablesAtTheClampedSkillLevel)
{
    auto* Tables = NewObject<UOverseerEffectData>(GameInstance);
    // The tables need 21 entries, one for each level from 0 to 20.
    for (int32 Level = 0; Level <= 20; ++Level)
    {
        Tables->ProductionMultipliers.Add(0.01f * static_cast<float>(Level));
        Tables->AusterityMultipliers.Add(0.02f * static_cast<float>(Level));
        Tables->SafetyMultipliers.Add(1.f + 0.1f * static_cast<float>(Level));
    }
    // The single entry would cover level 0, yet 0 is expected there too, so a short table is
    // refused as a whole.
    Tables->HappinessMultipliers = {0.5f};
    Tables->OverseerProductionSkill = Diplomacy;
    Tables->OverseerAusteritySkill = Diplomacy;
    Tables->OverseerHappinessSkill = Diplomacy;
    // Safety follows a different skill from the other effects, so a mix-up of the two would show.
    Tables->OverseerSafetySkill = Combat;
    const struct
    {
        int32 Diplomacy;
        int32 Combat;
        float Production;
        float Austerity;
        float Safety;
    } Cases[] = {{0, 0, 0.f, 0.f, 1.f}, {7, 4, 0.07f, -0.14f, 1.4f}, {35, 10, 0.2f, -0.4f, 2.f}};
    ASSERT_TRUE(Anna->CharacterData);
    EXPECT_FLOAT_EQ(Anna->GetProductionMultiplier(), 0.f) << "no tables";
    Anna->CharacterData->OverseerData = Tables;
    // Diplomacy 35 is read as level 20: 0.01 * 20 = 0.2 for production and -(0.02 * 20) = -0.4 for
    // austerity.
    for (const auto& Case : Cases)
    {
        SCOPED_TRACE(Case.Diplomacy);
        Anna->Skills = {FSkillValue{Diplomacy, Case.Diplomacy}, FSkillValue{Combat, Case.Combat}};
        EXPECT_FLOAT_EQ(Anna->GetProductionMultiplier(), Case.Production);
        EXPECT_FLOAT_EQ(Anna->GetAusterityMultiplier(), Case.Austerity);
        EXPECT_FLOAT_EQ(Anna->GetSafetyBonus(), Case.Safety);
        EXPECT_FLOAT_EQ(Anna->GetHappinessMultiplier(), 0.f) << "a table too short";
    }
}
