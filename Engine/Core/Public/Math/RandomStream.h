#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"

// A seeded stream with the same step as the global seeded stream (see RandomNumbers.h), kept in
// the object that owns it.
class FRandomStream
{
    int32 InitialSeed = 0;
    int32 Seed = 0;

public:
    FRandomStream() = default;
    explicit FRandomStream(int32 InSeed) { Initialize(InSeed); }

    void Initialize(int32 InSeed)
    {
        InitialSeed = InSeed;
        Seed = InSeed;
    }
    // Back to the initial seed.
    void Reset() { Seed = InitialSeed; }
    int32 GetInitialSeed() const { return InitialSeed; }
    int32 GetCurrentSeed() const { return Seed; }
    // Initializes from the C-library generator.
    void GenerateNewSeed();

    // [0, 1), advancing the stream.
    float GetFraction();
    float FRand() { return GetFraction(); }
    uint32 GetUnsignedInt();
    // [0, A): min(A - 1, trunc(fraction * A)); 0 when A <= 0.
    int32 RandHelper(int32 A);
    // Min..Max inclusive; Min when Max < Min.
    int32 RandRange(int32 Min, int32 Max)
    {
        const int64 Range = static_cast<int64>(Max) - static_cast<int64>(Min) + 1;
        return Min + RandHelper(static_cast<int32>(Range < 0x7fffffff ? Range : 0x7fffffff));
    }
    float FRandRange(float Min, float Max) { return Min + (Max - Min) * FRand(); }

    FString ToString() const { return FString::Printf("FRandomStream(InitialSeed=%i, Seed=%u)", InitialSeed, static_cast<uint32>(Seed)); }

private:
    void MutateSeed();
};
