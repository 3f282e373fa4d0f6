/*
 * Plays out a conflict between families in jumps of time and yields a winner per playground plus
 * the hit points left to each unit. Run repeats one cycle until the playgrounds are decided: seat
 * the living units, award a playground held by a single family, work out how fast units lose hit
 * points, then jump to the next death or the end of a hold. Units, families and playgrounds are
 * indices into the input arrays, and HP, Assigned, Alive, Winner and Hold carry the state between
 * cycles. Random draws share one sequence, so their order affects the result.
 */
#include "Conflicts/ConflictSimulation.h"

#include "Characters/CharacterBase.h"
#include "Characters/CharacterDataAssets.h"
#include "Characters/MilitaryUnitData.h"
#include "Characters/TraitBase.h"
#include "Characters/TraitData.h"
#include "Characters/UnitData.h"
#include "Conflicts/SpecialAbility.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Math/RandomNumbers.h"
#include "Misc/FatalError.h"

#include <cmath>
#include <limits>

namespace
{
constexpr float LargestFloat = std::numeric_limits<float>::max();

// Converts a draw scaled to a count into an index that cannot leave 0..Count-1.
int32 DrawIndex(float Scaled, int32 Count)
{
    // The range test comes before the cast because converting an out-of-range float to an integer
    // is undefined. With Count 3, a draw of 2.7 gives 2, and 3.0 or NaN also gives 2. Count must
    // be at least 1.
    const int32 Index = Scaled >= 0.f && Scaled < static_cast<float>(Count) ? static_cast<int32>(Scaled) : Count - 1;
    return FMath::Min(FMath::Max(Index, 0), Count - 1);
}

// The trait data whose auto-resolve boost applies to a unit: a character's own traits, else the
// traits its unit data lists.
TArray<const UTraitDataBase*> GetConflictTraits(const UUnitBase* Unit)
{
    TArray<const UTraitDataBase*> Traits;
    // A character returns early, so the traits in its unit data are not consulted even when its
    // own list yields nothing.
    if (const UCharacterBase* Character = Cast<UCharacterBase>(Unit))
    {
        for (const UTraitBase* Trait : Character->GetTraits())
        {
            if (Trait && Cast<UCharacterTraitData>(Trait->TraitData))
            {
                Traits.Add(Trait->TraitData);
            }
        }
        return Traits;
    }
    const UUnitData* Data = Unit->GetUnitData();
    if (const UCompanionData* Companion = Cast<UCompanionData>(Data))
    {
        for (const UCharacterTraitData* Trait : Companion->Traits)
        {
            Traits.Add(Trait);
        }
    }
    else if (const UMilitaryUnitData* Military = Cast<UMilitaryUnitData>(Data))
    {
        for (const UCharacterTraitData* Trait : Military->Traits)
        {
            Traits.Add(Trait);
        }
    }
    return Traits;
}

// Unit data whose numbers give no finite rate, reported once each.
void ReportUnusableRate(const UUnitBase* Unit, const char* Reason)
{
    // Rates are worked out per pair of units, so the same data can fail against several victims.
    // The set lives as long as the process and keeps only the first reason for a name.
    static TSet<FString> Reported;
    const UUnitData* Data = Unit->GetUnitData();
    const FString Name = Data ? Data->GetPathName() : Unit->GetName();
    if (Reported.Contains(Name))
    {
        return;
    }
    Reported.Add(Name);
    if (UTessaron_GameInstance* Instance = Unit->GameInstance.Get())
    {
        Instance->ReportContentError(FString::Printf("Unit data %s %s in a simulated conflict", *Name, Reason));
    }
}
} // namespace

FConflictSimulation::FConflictSimulation(const FInput& InInput) : Input(InInput)
{
    const int32 Units = Input.Units.Num();
    FamilyOf.SetNum(Units);
    for (int32 Unit = 0; Unit < Units; ++Unit)
    {
        FamilyOf[Unit] = Input.Families.Find(Input.Units[Unit]->GetFamily());
        if (FamilyOf[Unit] == INDEX_NONE)
        {
            LowLevelFatalError("Unknown family!");
        }
    }
    // -1 marks a pair that is not computed yet. ComputeDamageRate returns 0 or more, so no real
    // rate is mistaken for it.
    RateCache.Init(-1.f, Units * Units);
}

// Works out damage per unit of time for one ordered pair, from the attacker's attack, the victim's
// defense and the attack delay. The result depends on direction, so swapping the two indices gives
// another rate.
float FConflictSimulation::ComputeDamageRate(int32 AttackerIndex, int32 VictimIndex) const
{
    const UUnitBase* Attacker = Input.Units[AttackerIndex];
    const UUnitBase* Victim = Input.Units[VictimIndex];
    const bool Social = Input.Social;
    float Attack = Attacker->GetPlaygroundAttackDamage();
    Attack = Attacker->GetTraitMultiplier(Social ? ETraitMultiplier::SocialAttack : ETraitMultiplier::MilitaryAttack, Attack);
    Attack = Attacker->GetTraitMultiplier(Social ? ETraitMultiplier::SocialAttackMultiplier : ETraitMultiplier::MilitaryAttackMultiplier, Attack);
    float Defense = Victim->GetPlaygroundDefense();
    Defense = Victim->GetTraitMultiplier(Social ? ETraitMultiplier::SocialDefense : ETraitMultiplier::MilitaryDefense, Defense);
    Defense = Victim->GetTraitMultiplier(Social ? ETraitMultiplier::SocialDefenseMultiplier : ETraitMultiplier::MilitaryDefenseMultiplier, Defense);
    const float Delay = Attacker->GetPlaygroundAttackDelay();
    for (const USpecialAbility* Ability : Attacker->PlaygroundSpecialAbilities)
    {
        // TargetAll skips the tag test. Matching abilities compound: strength fractions of 0.25
        // and 0.5 raise the attack by 1.25 * 1.5 = 1.875.
        if (IsValid(Ability) && Ability->Effect == EPlaygroundEffect::Damage && (Ability->TargetAll || Ability->IsGoodAgainst(Victim->PlaygroundTags)))
        {
            Attack *= 1.f + Ability->GetStrengthFraction();
        }
    }
    for (const USpecialAbility* Ability : Victim->PlaygroundSpecialAbilities)
    {
        if (IsValid(Ability) && Ability->Effect == EPlaygroundEffect::Defense && (Ability->TargetAll || Ability->IsGoodAgainst(Attacker->PlaygroundTags)))
        {
            Defense *= 1.f + Ability->GetStrengthFraction();
        }
    }
    for (const UTraitDataBase* Trait : GetConflictTraits(Attacker))
    {
        if (Trait && Trait->ConflictEffectSocial == Social)
        {
            Attack *= 1.f + Trait->DamageBoostInAutoResolve;
        }
    }
    // Written as a negation so that a NaN delay is caught too, before it is used as a divisor. The
    // 0 returned is cached like any other rate.
    if (!(Delay > 0.f))
    {
        ReportUnusableRate(Attacker, "has no attack delay above 0");
        return 0.f;
    }
    // Equal attack and defense give 10 per delay; a lead of 25 gives 10 * e = 27.2, or 13.6 at a
    // delay of 2. The floor of 0.01 applies before the division and takes over when defense leads
    // by about 173.
    const float Rate = FMath::Max(10.f * std::exp(0.04f * (Attack - Defense)), 0.01f) / Delay;
    if (std::isnan(Rate))
    {
        ReportUnusableRate(Attacker, "gives no number as its damage rate");
        return 0.f;
    }
    // An attack lead of about 2200 overflows the float range. The largest finite value stands in,
    // so that later sums and divisions do not turn into infinity or NaN.
    if (std::isinf(Rate))
    {
        ReportUnusableRate(Attacker, "gives an unbounded damage rate");
        return LargestFloat;
    }
    return Rate;
}

float FConflictSimulation::GetDamageRate(int32 Attacker, int32 Victim)
{
    // One row per attacker: with 3 units, attacker 2 against victim 1 sits at 2 * 3 + 1 = 7.
    // Entries outlive a run, so later changes to a unit's attack or defense are not picked up by
    // this object.
    float& Cached = RateCache[Attacker * Input.Units.Num() + Victim];
    if (Cached < 0.f)
    {
        Cached = ComputeDamageRate(Attacker, Victim);
    }
    return Cached;
}

// Only enemies with a lower unit index count. One whose family is still waiting to be seated has
// -1 in Assigned and cannot match, so the answer depends on the order in which families are
// distributed.
bool FConflictSimulation::IsGoodAgainstEarlierEnemyOn(int32 Unit, int32 Playground) const
{
    const UUnitBase* Placed = Input.Units[Unit];
    for (const USpecialAbility* Ability : Placed->PlaygroundSpecialAbilities)
    {
        if (!IsValid(Ability) || (Ability->Effect != EPlaygroundEffect::Damage && Ability->Effect != EPlaygroundEffect::Defense))
        {
            continue;
        }
        for (int32 Other = 0; Other < Unit; ++Other)
        {
            if (FamilyOf[Other] != FamilyOf[Unit] && IsAlive(Other) && Assigned[Other] == Playground &&
                Ability->IsGoodAgainst(Input.Units[Other]->PlaygroundTags))
            {
                return true;
            }
        }
    }
    return false;
}

// Splits the family's living units into a target number per undecided playground, takes off the
// units that stay where they are, then seats the rest one by one. Previous holds the seats from
// before Distribute released any.
void FConflictSimulation::DistributeFamily(int32 Family, const TArray<int32>& Previous)
{
    const int32 Playgrounds = Input.PlaygroundCount;
    const TArray<float>& Weights = Input.Weights[Family];
    const int32 Count = Alive[Family];
    float Sum = 0.f;
    for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
    {
        // The floor of 0.01 gives a playground with zero or negative weight a small share and
        // keeps Sum above 0 while any playground is undecided.
        Sum += IsDecided(Playground) ? 0.f : FMath::Max(Weights[Playground], 0.01f);
    }
    TArray<int32> Target;
    Target.Init(0, Playgrounds);
    int32 Total = 0;
    for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
    {
        if (!IsDecided(Playground))
        {
            // The cast rounds down, so seats can be left over. Four units on weights 0.6 and 0.4
            // give 2.4 and 1.6, hence 2 and 1, with one seat still to hand out.
            Target[Playground] = static_cast<int32>(FMath::Max(Weights[Playground], 0.01f) * static_cast<float>(Count) / Sum);
            Total += Target[Playground];
        }
    }
    if (Count < Total)
    {
        LowLevelFatalError("This shouldn't be possible!");
    }
    // Weights do not change inside this loop, so every leftover seat goes to the same playground:
    // the heaviest undecided one, or the first of equals. Two units on weights 0.4, 0.3 and 0.3
    // round down to no seats at all, and both then go to the first.
    for (int32 Remaining = Count - Total; Remaining > 0; --Remaining)
    {
        int32 Best = INDEX_NONE;
        float BestWeight = -6001.f;
        int32 Looked = 0;
        for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
        {
            if (IsDecided(Playground))
            {
                continue;
            }
            ++Looked;
            BestWeight = Best == INDEX_NONE || Weights[Playground] > BestWeight ? Weights[Playground] : BestWeight;
            Best = Best == INDEX_NONE || Weights[Playground] > Weights[Best] ? Playground : Best;
        }
        if (Best == INDEX_NONE)
        {
            LowLevelFatalError("%s This shouldn't possible with %d with last alive %.2f!", *Input.Families[Family]->Surname.ToString(), Looked,
                               BestWeight);
        }
        ++Target[Best];
    }

    float TotalHP = 0.f;
    for (int32 Unit = 0; Unit < Input.Units.Num(); ++Unit)
    {
        if (FamilyOf[Unit] == Family && IsAlive(Unit))
        {
            TotalHP += HP[Unit];
            if (Assigned[Unit] >= 0)
            {
                // A unit that stays uses up a seat. The random release can leave more units on a
                // playground than its target, hence the clamp at 0. Clamping never removes more
                // seats than there are staying units, so enough remain for the others.
                Target[Assigned[Unit]] = FMath::Max(Target[Assigned[Unit]] - 1, 0);
            }
        }
    }
    TArray<float> Placed;
    Placed.Init(0.f, Playgrounds);
    int32 InFamily = 0;
    for (int32 Unit = 0; Unit < Input.Units.Num(); ++Unit)
    {
        if (FamilyOf[Unit] != Family || !IsAlive(Unit))
        {
            continue;
        }
        ++InFamily;
        if (Assigned[Unit] >= 0)
        {
            continue;
        }
        int32 Chosen = INDEX_NONE;
        // A released unit returns to its old playground while a seat is free there. Decided
        // playgrounds have a target of 0, so this never sends a unit back to one.
        if (Previous[Unit] >= 0 && Target[Previous[Unit]] >= 1)
        {
            Chosen = Previous[Unit];
        }
        else
        {
            float BestScore = 0.f;
            for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
            {
                if (Target[Playground] <= 0)
                {
                    continue;
                }
                // The score is how far the playground would be from its share of the family's hit
                // points, and the lowest wins. With 100 in total, weights 0.6 and 0.4 and a first
                // unit of 30, the scores are 30 and 10, so the second is chosen.
                float Score = std::fabs(HP[Unit] + Placed[Playground] - TotalHP * Weights[Playground]);
                if (IsGoodAgainstEarlierEnemyOn(Unit, Playground))
                {
                    Score *= 0.75f;
                }
                // The strict comparison leaves ties with the lower playground index.
                if (Chosen == INDEX_NONE || Score < BestScore)
                {
                    Chosen = Playground;
                    BestScore = Score;
                }
            }
        }
        if (Chosen == INDEX_NONE)
        {
            LowLevelFatalError("No valid playgrounds for unit! Family unit counts %d. My index in family %d", Count, InFamily - 1);
        }
        Assigned[Unit] = Chosen;
        --Target[Chosen];
        Placed[Chosen] += HP[Unit];
    }
}

void FConflictSimulation::Distribute()
{
    const int32 Units = Input.Units.Num();
    FamiliesPresent.Init(0, Input.PlaygroundCount);
    // Copied before any seat is released, because DistributeFamily needs to know where a released
    // unit stood.
    const TArray<int32> Previous = Assigned;
    for (int32 Unit = 0; Unit < Units; ++Unit)
    {
        if (!IsAlive(Unit) || (Assigned[Unit] >= 0 && IsDecided(Assigned[Unit])))
        {
            Assigned[Unit] = -1;
        }
        else if (Assigned[Unit] >= 0 && FMath::Min(static_cast<int32>(FMath::SRand() * 100.f), 99) < 30)
        {
            // About 30 in 100 units on an undecided playground are released each cycle. The draw
            // is made only for these units, so a change to the conditions before it shifts all
            // later draws.
            Assigned[Unit] = -1;
        }
    }
    for (int32 Family = 0; Family < Input.Families.Num(); ++Family)
    {
        DistributeFamily(Family, Previous);
    }
    // Distinct families per playground.
    const int32 Playgrounds = Input.PlaygroundCount;
    TArray<bool> Present;
    Present.Init(false, Input.Families.Num() * Playgrounds);
    for (int32 Unit = 0; Unit < Units; ++Unit)
    {
        const int32 Playground = Assigned[Unit];
        // The flag lets a family count once per playground: three units of one family and one of
        // another make 2.
        if (IsAlive(Unit) && Playground >= 0 && !Present[FamilyOf[Unit] * Playgrounds + Playground])
        {
            Present[FamilyOf[Unit] * Playgrounds + Playground] = true;
            ++FamiliesPresent[Playground];
        }
    }
}

// Sets how fast each living unit loses hit points. The enemies' rates on the same playground are
// added up and shared among the victim and its friends there: rates 6 and 4 against a pair give 5
// each, before luck.
void FConflictSimulation::ComputeRates()
{
    const int32 Units = Input.Units.Num();
    for (int32 Victim = 0; Victim < Units; ++Victim)
    {
        if (!IsAlive(Victim))
        {
            continue;
        }
        float Sum = 0.f;
        int32 Enemies = 0;
        int32 Friends = 0;
        for (int32 Other = 0; Other < Units; ++Other)
        {
            if (Other == Victim || !IsAlive(Other) || Assigned[Other] != Assigned[Victim])
            {
                continue;
            }
            if (FamilyOf[Other] == FamilyOf[Victim])
            {
                ++Friends;
            }
            else
            {
                ++Enemies;
                Sum = FMath::Min(Sum + GetDamageRate(Other, Victim), LargestFloat);
            }
        }
        Rate[Victim] = 0.f;
        if (Enemies > 0)
        {
            // The draw is cut to 0..100, so luck runs from 0.8 to 1.2 in steps of 0.004.
            const float Luck = 0.8f + 0.004f * static_cast<float>(FMath::Min(static_cast<int32>(FMath::SRand() * 101.f), 100));
            Rate[Victim] = FMath::Min(Sum / static_cast<float>(Friends + 1) * Luck, LargestFloat);
        }
        // Even a unit without enemies loses a little, which keeps every rate above the minimum Run
        // insists on and HP / Rate finite.
        Rate[Victim] = FMath::Max(Rate[Victim], 0.001f);
    }
}

// Seed is both input and output: the run starts from it and leaves the generator's last state in
// it. UseSocialStamina is also set on the units themselves and stays set afterwards.
FConflictSimulation::FResult FConflictSimulation::Run(int32& Seed)
{
    FScopedGlobalSeed Scope(Seed);
    const int32 Units = Input.Units.Num();
    const int32 Playgrounds = Input.PlaygroundCount;
    HP.SetNum(Units);
    MaxHP.SetNum(Units);
    Rate.Init(0.f, Units);
    Assigned.Init(-1, Units);
    Alive.Init(0, Input.Families.Num());
    bool AnyAlive = false;
    for (int32 Unit = 0; Unit < Units; ++Unit)
    {
        UUnitBase* Participant = Input.Units[Unit];
        ++Alive[FamilyOf[Unit]];
        Participant->UseSocialStamina = Input.Social;
        if (Input.Social)
        {
            HP[Unit] = Participant->GetPlaygroundStartingSocialStamina();
            // Each point of morale above 1 adds a fifth: 50 stamina at morale 3 gives 50 * 1.4 =
            // 70. Here the maximum serves only to size a revival.
            MaxHP[Unit] = HP[Unit] * ((static_cast<float>(Participant->GetPlaygroundStartingMorale()) - 1.f) * 0.2f + 1.f);
        }
        else
        {
            HP[Unit] = Participant->Health;
            MaxHP[Unit] = Participant->GetPlaygroundStartingHealth();
        }
        AnyAlive = AnyAlive || IsAlive(Unit);
    }
    Winner.Init(nullptr, Playgrounds);
    FamiliesPresent.Init(0, Playgrounds);
    Hold.Init(0.f, Playgrounds);

    FResult Result;
    // Without a unit that can fight no playground could ever be decided.
    Result.Fought = AnyAlive && Playgrounds > 0;
    // Counting all playgrounds as decided skips the loop, so the result has null winners and the
    // starting hit points.
    int32 Decided = Result.Fought ? 0 : Playgrounds;
    while (Decided < Playgrounds)
    {
        Distribute();
        int32 FamiliesAlive = 0;
        for (const int32 Count : Alive)
        {
            FamiliesAlive += Count > 0 ? 1 : 0;
        }
        bool Held = false;
        bool Fight = true;
        for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
        {
            if (IsDecided(Playground) || FamiliesPresent[Playground] != 1)
            {
                continue;
            }
            int32 Holder = INDEX_NONE;
            for (int32 Unit = 0; Unit < Units && Holder == INDEX_NONE; ++Unit)
            {
                Holder = IsAlive(Unit) && Assigned[Unit] == Playground ? Unit : INDEX_NONE;
            }
            if (Holder == INDEX_NONE)
            {
                LowLevelFatalError("No-one left alive. Shouldn't be possible!");
            }
            // While rivals live elsewhere, a lone family must stay for HoldTime before it wins.
            // The last family alive need not wait.
            if (FamiliesAlive > 1 && Hold[Playground] < HoldTime)
            {
                Held = true;
                continue;
            }
            // At most one playground is awarded per cycle, so that Distribute can move its units
            // on before the next award. With one family left the fight is skipped, and it collects
            // the remaining playgrounds cycle by cycle.
            Winner[Playground] = Input.Families[FamilyOf[Holder]];
            ++Decided;
            Fight = FamiliesAlive > 1;
            break;
        }
        if (!Fight)
        {
            continue;
        }
        ComputeRates();
        float Step = LargestFloat;
        if (Held)
        {
            for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
            {
                if (!IsDecided(Playground) && FamiliesPresent[Playground] == 1)
                {
                    // The step must not run past the end of a hold. The minimum of 0.1 keeps a
                    // tiny remainder from stalling progress, though a unit's death below can still
                    // shorten the step.
                    Step = FMath::Max(FMath::Min(HoldTime - Hold[Playground], Step), 0.1f);
                }
            }
        }
        for (int32 Unit = 0; Unit < Units; ++Unit)
        {
            if (!IsAlive(Unit))
            {
                continue;
            }
            if (!(Rate[Unit] >= 1e-8f))
            {
                LowLevelFatalError("Unit %s would not receive any damage!", *Input.Units[Unit]->GetName());
            }
            // The step ends at the earliest death: 50 hit points at rate 5 last 10, 30 at rate 6
            // last 5, so the step is 5 and the first unit keeps 25.
            Step = FMath::Min(Step, HP[Unit] / Rate[Unit]);
        }
        for (int32 Playground = 0; Playground < Playgrounds; ++Playground)
        {
            if (!IsDecided(Playground))
            {
                // Hold time must be unbroken: a cycle with rivals present, or with nobody there,
                // starts it again from 0.
                Hold[Playground] = FamiliesPresent[Playground] == 1 ? Hold[Playground] + Step : 0.f;
            }
        }
        TArray<int32> Died;
        bool Survivor = false;
        for (int32 Unit = 0; Unit < Units; ++Unit)
        {
            if (!IsAlive(Unit))
            {
                continue;
            }
            HP[Unit] -= Step * Rate[Unit];
            if (IsAlive(Unit))
            {
                Survivor = true;
                continue;
            }
            --Alive[FamilyOf[Unit]];
            Died.Add(Unit);
        }
        // If the last units fall in the same step, one of them is brought back, since a playground
        // can only be awarded to a family with a living unit.
        if (!Survivor && !Died.IsEmpty())
        {
            const int32 Pick = Died.Num() == 1 ? 0 : DrawIndex(FMath::SRand() * static_cast<float>(Died.Num()), Died.Num());
            const int32 Back = Died[Pick];
            // Revives with one to ten tenths of the maximum: a draw of 3 and a maximum of 70 give
            // 4 * 70 * 0.1 = 28.
            HP[Back] = static_cast<float>(FMath::Min(static_cast<int32>(FMath::SRand() * 10.f), 9) + 1) * MaxHP[Back] * 0.1f;
            Seed = FMath::GetRandSeed();
            ++Alive[FamilyOf[Back]];
            if (!IsAlive(Back))
            {
                LowLevelFatalError("Resurrection failed!");
            }
        }
    }
    Seed = FMath::GetRandSeed();
    Result.Winners = Winner;
    Result.HitPoints = HP;
    return Result;
}
