/*
 * Builds small armies of two families and checks what the conflict simulation makes of them: the
 * damage rate of one unit against another, and the winners and hit points a whole battle leaves.
 * MakeInput gathers units, their families and the weights into an input; a simulation built from
 * it answers GetDamageRate by unit index, and Run plays the battle from a seed it takes by
 * reference. The input holds pointers to the units, so tests change a unit first and build a new
 * simulation afterwards.
 */
#include "ConflictFixture.h"
#include "ConflictTestTypes.h"
#include "CountedPlaygrounds.h"

#include "Characters/SkillData.h"
#include "Characters/TraitData.h"
#include "Conflicts/ConflictSimulation.h"
#include "Families/TraditionData.h"
#include "Map/CaravanBase.h"
#include "Math/RandomNumbers.h"
#include "Prompts/NotificationsSystem.h"

#include <cmath>
#include <cstring>
#include <limits>

namespace
{
// Compares the bytes instead of the values, so a replay has to match to the last bit: 0 and -0
// differ here although == calls them equal.
bool SameBits(float A, float B)
{
    return std::memcmp(&A, &B, sizeof(float)) == 0;
}
} // namespace

class FConflictSimulationTest : public FConflictTest
{
protected:
    UFamilyBase* A = nullptr;
    UFamilyBase* B = nullptr;
    UMilitaryUnitData* Foot = nullptr;

    void SetUp() override
    {
        FConflictTest::SetUp();
        A = MakeHeadedFamily("A");
        B = MakeHeadedFamily("B");
        Foot = MakeUnitKind("DA_Foot", 100);
    }

    FConflictSimulation::FInput MakeInput(TArray<UUnitBase*> Units, TArray<TArray<float>> Weights, bool Social = false)
    {
        FConflictSimulation::FInput Input;
        Input.Units = Units;
        for (UUnitBase* Unit : Units)
        {
            // Families are listed once each in the order their first unit appears, and that order
            // ties them to the rows of Weights. Units of A, B and A give the families A and B and
            // need two rows, with one column per playground.
            Input.Families.AddUnique(Unit->GetFamily());
        }
        // The first row sets the number of playgrounds, so the rows have to be equally long; no
        // rows at all means no playgrounds.
        Input.PlaygroundCount = Weights.IsEmpty() ? 0 : Weights[0].Num();
        Input.Weights = Weights;
        Input.Social = Social;
        return Input;
    }

    // A playground of two opposed slots whose one winning effect counts what it was raised for.
    UPlaygroundData* MakeWonPlayground(const char* Name, EPlaygroundType Type = EPlaygroundType::Military)
    {
        return WithCountingEffect(MakePlayground(Name, Type, {}, {MakeTemplate({EPlaygroundSlotType::A, EPlaygroundSlotType::B})}));
    }
};

TEST_F(FConflictSimulationTest, TheDamageRateFollowsAttackDefenseAbilitiesAndTraits)
{
    FGameplayTagsManager::Get().AddTag("Unit.Armoured");
    UMilitaryUnitData* Strong = MakeUnitKind("DA_Strong", 100, 40.f, 10.f, 0.5f);
    UMilitaryUnitData* Plain = MakeUnitKind("DA_Plain", 100, 25.f, 20.f, 0.8f);
    auto* Boost = NewObject<UCharacterTraitData>(GameInstance);
    Boost->DamageBoostInAutoResolve = 0.5f;
    Plain->Traits = {Boost};
    UMilitaryUnitBase* Attacker = MakeUnit(Strong, A);
    UMilitaryUnitBase* Victim = MakeUnit(Plain, B);
    Victim->PlaygroundTags = Tags({"Unit.Cavalry"});
    auto* Lance = NewObject<USpecialAbility>(GameInstance);
    Lance->Effect = EPlaygroundEffect::Damage;
    Lance->Strength = 50;
    Lance->GoodAgainstIncluded = Tags({"Unit.Cavalry"});
    auto* Shield = NewObject<USpecialAbility>(GameInstance);
    Shield->Effect = EPlaygroundEffect::Defense;
    Shield->Strength = 100;
    Shield->TargetAll = true;

    FConflictSimulation::FInput Input = MakeInput({Attacker, Victim}, {{1.f}});
    FConflictSimulation Simulation(Input);
    // The attacker's index comes first, the victim's second. The gap of 40 - 20 gives 10 * e^0.8,
    // about 22.3, and dividing by the attacker's delay of 0.5 doubles it to about 44.5.
    EXPECT_FLOAT_EQ(Simulation.GetDamageRate(0, 1), FMath::Max(10.f * std::exp(0.04f * (40.f - 20.f)), 0.01f) / 0.5f);
    // The military trait boosts the plain unit's attack in a military simulation only.
    EXPECT_FLOAT_EQ(Simulation.GetDamageRate(1, 0), 10.f * std::exp(0.04f * (25.f * 1.5f - 10.f)) / 0.8f);

    Attacker->PlaygroundSpecialAbilities = {Lance};
    Victim->PlaygroundSpecialAbilities = {Shield};
    FConflictSimulation WithAbilities(Input);
    // Lance adds 50 percent to the attack against cavalry and Shield 100 percent to the defence,
    // so 60 stands against 40. The gap is 20 again and the rate about 44.5 as before.
    EXPECT_FLOAT_EQ(WithAbilities.GetDamageRate(0, 1), 10.f * std::exp(0.04f * (40.f * 1.5f - 20.f * 2.f)) / 0.5f);
    Victim->PlaygroundTags = Tags({"Unit.Archer"});
    FConflictSimulation NotGoodAgainst(Input);
    // Without the cavalry tag Lance gives nothing while Shield still doubles the defence: 40
    // against 40 leaves e^0, so the rate is 10 / 0.5 = 20.
    EXPECT_FLOAT_EQ(NotGoodAgainst.GetDamageRate(0, 1), 10.f * std::exp(0.04f * (40.f - 40.f)) / 0.5f);

    // Social: the social kinds, and a military trait gives nothing.
    FConflictSimulation::FInput SocialInput = MakeInput({Attacker, Victim}, {{1.f}}, true);
    Attacker->AddTraitMultiplier(ETraitMultiplier::SocialAttack, 5.f, 0.f, nullptr, false);
    Attacker->AddTraitMultiplier(ETraitMultiplier::MilitaryAttack, 100.f, 0.f, nullptr, false);
    Victim->PlaygroundSpecialAbilities = {};
    FConflictSimulation Social(SocialInput);
    // 5 is added to the attack and the military 100 is ignored: 45 - 20 gives 10 * e^1 / 0.5,
    // about 54.4. Shield was taken off above, and Lance still finds no cavalry.
    EXPECT_FLOAT_EQ(Social.GetDamageRate(0, 1), 10.f * std::exp(0.04f * (45.f - 20.f)) / 0.5f);
    EXPECT_FLOAT_EQ(Social.GetDamageRate(1, 0), 10.f * std::exp(0.04f * (25.f - 10.f)) / 0.8f);
    // The floor of 0.01 before the delay.
    Attacker->AddTraitMultiplier(ETraitMultiplier::SocialDefense, 1000.f, 0.f, nullptr, false);
    FConflictSimulation Floor(SocialInput);
    // The defence is now 1010 against an attack of 25, so the exponential all but vanishes and the
    // floor takes over: 0.01 / 0.8 = 0.0125.
    EXPECT_FLOAT_EQ(Floor.GetDamageRate(1, 0), 0.01f / 0.8f);
}

TEST_F(FConflictSimulationTest, UnusableNumbersGiveDefinedRatesAndAreReportedOnce)
{
    UMilitaryUnitData* NoDelay = MakeUnitKind("DA_NoDelay", 100, 25.f, 20.f, 0.f);
    UMilitaryUnitData* Huge = MakeUnitKind("DA_Huge", 100, 1e6f, 0.f, 0.8f);
    UMilitaryUnitBase* Still = MakeUnit(NoDelay, A);
    UMilitaryUnitBase* Giant = MakeUnit(Huge, B);
    // Taken before the simulation is built. The rise of 2 below counts the two kinds, not the
    // three units, because units 0 and 2 share NoDelay.
    const int32 Errors = GameInstance->EventCounters.ContentErrors;
    FConflictSimulation::FInput Input = MakeInput({Still, Giant, MakeUnit(NoDelay, A)}, {{1.f}, {1.f}});
    FConflictSimulation Simulation(Input);
    // A delay of 0 would divide by zero, so the rate is 0; an attack of 1e6 overflows the
    // exponential, so the rate stops at the largest float instead of infinity.
    EXPECT_EQ(Simulation.GetDamageRate(0, 1), 0.f);
    EXPECT_EQ(Simulation.GetDamageRate(1, 0), std::numeric_limits<float>::max());
    EXPECT_EQ(Simulation.GetDamageRate(2, 1), 0.f);
    EXPECT_EQ(GameInstance->EventCounters.ContentErrors, Errors + 2) << "each unit data once";
    // The battle still ends with finite hit points.
    int32 Seed = 9;
    const FConflictSimulation::FResult Result = Simulation.Run(Seed);
    ASSERT_TRUE(Result.Fought);
    for (const float HitPoints : Result.HitPoints)
    {
        EXPECT_TRUE(std::isfinite(HitPoints));
    }
    EXPECT_EQ(Result.Winners[0], B);
}

TEST_F(FConflictSimulationTest, ALoneFamilyTakesEveryPlaygroundWithoutDamage)
{
    TArray<UUnitBase*> Units = {MakeUnit(Foot, A), MakeUnit(Foot, A), A->HeadOfFamily.Get()};
    A->HeadOfFamily->Health = 50.f;
    FConflictSimulation::FInput Input = MakeInput(Units, {{0.2f, 0.3f, 0.5f}});
    FConflictSimulation Simulation(Input);
    int32 Seed = 4;
    const FConflictSimulation::FResult Result = Simulation.Run(Seed);
    EXPECT_TRUE(Result.Fought);
    EXPECT_EQ(Result.Winners, TArray<UFamilyBase*>({A, A, A}));
    EXPECT_EQ(Result.HitPoints, TArray<float>({100.f, 100.f, 50.f}));
}

TEST_F(FConflictSimulationTest, WhenTheLastTwoDieTogetherOneComesBackAndTakesTheRest)
{
    // Each family alone on its playground: both hold, the first is decided after 10, then the
    // two lose 0.001 a unit of time each and die in the same step.
    UMilitaryUnitBase* Left = MakeUnit(Foot, A);
    UMilitaryUnitBase* Right = MakeUnit(Foot, B);
    FConflictSimulation::FInput Input = MakeInput({Left, Right}, {{1.f, 0.f}, {0.f, 1.f}});
    // Several seeds, since the draw settles who comes back and with how much; the checks below
    // hold for either unit.
    for (int32 Seed : {1, 2, 3, 77, 1234})
    {
        FConflictSimulation Simulation(Input);
        const FConflictSimulation::FResult Result = Simulation.Run(Seed);
        SCOPED_TRACE(Seed);
        ASSERT_TRUE(Result.Fought);
        EXPECT_EQ(Result.Winners[0], A) << "held for 10 first";
        const int32 Back = Result.HitPoints[0] >= 0.01f ? 0 : 1;
        EXPECT_LT(Result.HitPoints[1 - Back], 0.01f);
        const float Tenths = Result.HitPoints[Back] / 10.f;
        EXPECT_NEAR(Tenths, std::round(Tenths), 1e-4f) << "10 to 100 percent of 100";
        EXPECT_GE(Result.HitPoints[Back], 10.f);
        // With one unit per family in the same order, the unit's index is also its family's.
        EXPECT_EQ(Result.Winners[1], Input.Families[Back]);
    }
}

TEST_F(FConflictSimulationTest, TheSameSeedGivesTheSameBattleWhateverTheEnginesState)
{
    TArray<UUnitBase*> Units;
    for (int32 Index = 0; Index < 6; ++Index)
    {
        // Six different kinds, from 60 to 160 hit points, take turns between the families. Index 0
        // goes to B, so B is the first family and the first row of weights is B's.
        Units.Add(MakeUnit(MakeUnitKind(("DA_Kind" + std::to_string(Index)).c_str(), 60 + 20 * Index, 20.f + Index, 15.f + 2 * Index), Index % 2 ? A : B));
    }
    Units.Add(A->HeadOfFamily.Get());
    A->HeadOfFamily->Health = 80.f;
    const FConflictSimulation::FInput Input = MakeInput(Units, {{0.5f, 0.3f, 0.2f}, {0.1f, 0.1f, 0.8f}});
    auto RunFrom = [&Input](int32 EngineSeed, int32 RandState)
    {
        // Both of the engine's random states are set to other values in each run, so a battle that
        // leaned on them could come out differently.
        FMath::SRandInit(EngineSeed);
        FMath::RandInit(RandState);
        int32 Seed = 31337;
        FConflictSimulation Simulation(Input);
        FConflictSimulation::FResult Result = Simulation.Run(Seed);
        EXPECT_EQ(FMath::GetRandSeed(), EngineSeed) << "the engine's seed comes back";
        return std::make_pair(Result, Seed);
    };
    const auto [First, FirstSeed] = RunFrom(5, 6);
    const auto [Second, SecondSeed] = RunFrom(-99, 12345);
    EXPECT_NE(FirstSeed, 31337) << "the stream advanced";
    EXPECT_EQ(FirstSeed, SecondSeed);
    EXPECT_EQ(First.Winners, Second.Winners);
    ASSERT_EQ(First.HitPoints.Num(), Second.HitPoints.Num());
    for (int32 Unit = 0; Unit < First.HitPoints.Num(); ++Unit)
    {
        EXPECT_TRUE(SameBits(First.HitPoints[Unit], Second.HitPoints[Unit])) << Unit;
    }
}

TEST_F(FConflictSimulationTest, ASimulationWithNoUnitToFightEndsAtOnce)
{
    UMilitaryUnitBase* Dead = MakeUnit(Foot, A);
    Dead->Health = 0.f;
    UMilitaryUnitBase* AlsoDead = MakeUnit(Foot, B);
    // 0.005 is above zero but under the 0.01 a living unit needs, so B's unit is as dead as A's
    // and nobody can fight.
    AlsoDead->Health = 0.005f;
    FConflictSimulation::FInput Input = MakeInput({Dead, AlsoDead}, {{1.f, 0.f}, {0.5f, 0.5f}});
    FConflictSimulation Simulation(Input);
    int32 Seed = 3;
    const FConflictSimulation::FResult Result = Simulation.Run(Seed);
    EXPECT_FALSE(Result.Fought);
    EXPECT_EQ(Result.Winners, TArray<UFamilyBase*>({nullptr, nullptr}));
    EXPECT_EQ(Seed, 3) << "nothing was drawn";
}

TEST_F(FConflictSimulationTest, EqualWeightsSendTheRemainderToTheFirstUndecidedPlayground)
{
    // One unit per family and three equal playgrounds: every family starts on the first one,
    // so the two fight there and nobody holds the others.
    UMilitaryUnitBase* Left = MakeUnit(Foot, A);
    UMilitaryUnitBase* Right = MakeUnit(Foot, B);
    const TArray<float> Equal = {1.f / 3.f, 1.f / 3.f, 1.f / 3.f};
    // One unit split in thirds gives no playground a whole unit, so the unit itself is the
    // remainder that both families send to the first.
    FConflictSimulation::FInput Input = MakeInput({Left, Right}, {Equal, Equal});
    FConflictSimulation Simulation(Input);
    int32 Seed = 8;
    const FConflictSimulation::FResult Result = Simulation.Run(Seed);
    ASSERT_TRUE(Result.Fought);
    // The survivor of the first fight takes all three, one per pass.
    const UFamilyBase* Survivor = Result.HitPoints[0] >= 0.01f ? A : B;
    EXPECT_EQ(Result.Winners, TArray<UFamilyBase*>({const_cast<UFamilyBase*>(Survivor), const_cast<UFamilyBase*>(Survivor),
                                                    const_cast<UFamilyBase*>(Survivor)}));
    EXPECT_LT(Result.HitPoints[Survivor == A ? 1 : 0], 0.01f);
}
