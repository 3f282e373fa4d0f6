#pragma once

#include "CoreMinimal.h"

class UFamilyBase;
class UUnitBase;

// The seeded battle of a conflict without boards: units spread over the playgrounds by their
// families' weights and lose hit points at rates drawn from the enemies beside them; time jumps
// from one death or secured playground to the next.
class FConflictSimulation
{
public:
    struct FInput
    {
        TArray<UFamilyBase*> Families;
        // Every unit's family must be among Families.
        TArray<UUnitBase*> Units;
        int32 PlaygroundCount = 0;
        // Weights[f][k]: family f's interest in playground k.
        TArray<TArray<float>> Weights;
        bool Social = false;
    };

    struct FResult
    {
        // One entry per playground: the family that won it, or none.
        TArray<UFamilyBase*> Winners;
        // The final hit points of every unit.
        TArray<float> HitPoints;
        // False when no unit started with hit points: nothing was fought or decided.
        bool Fought = false;
    };

    explicit FConflictSimulation(const FInput& InInput);

    // Runs on the engine's seeded stream from Seed, writes the advanced seed back and leaves the
    // engine's own seed as it was.
    FResult Run(int32& Seed);

    // Damage per unit of time that Attacker deals to Victim.
    float GetDamageRate(int32 Attacker, int32 Victim);

private:
    static constexpr float DeadBelow = 0.01f;
    static constexpr float HoldTime = 10.f;

    const FInput& Input;
    TArray<int32> FamilyOf;
    // Rates by attacker * units + victim; negative until worked out.
    TArray<float> RateCache;

    TArray<float> HP;
    TArray<float> MaxHP;
    TArray<float> Rate;
    TArray<int32> Assigned;
    TArray<int32> Alive;
    TArray<UFamilyBase*> Winner;
    TArray<int32> FamiliesPresent;
    TArray<float> Hold;

    bool IsAlive(int32 Unit) const { return HP[Unit] >= DeadBelow; }
    bool IsDecided(int32 Playground) const { return Winner[Playground] != nullptr; }
    float ComputeDamageRate(int32 Attacker, int32 Victim) const;
    bool IsGoodAgainstEarlierEnemyOn(int32 Unit, int32 Playground) const;
    void Distribute();
    void DistributeFamily(int32 Family, const TArray<int32>& Previous);
    void ComputeRates();
};
