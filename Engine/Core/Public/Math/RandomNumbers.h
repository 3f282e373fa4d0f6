#pragma once

#include "CoreTypes.h"
#include "Math/MathUtility.h"

// The two generators of the engine, both deterministic and portable (the platform rand() is never
// used: its range differs between C libraries and would silently change every formula).
//
// C-library generator (FMath::Rand, FRand, RandRange, RandHelper, RandInit): the classic portable
// 15-bit generator, next = next * 1103515245 + 12345 (32-bit wrap), result (next / 65536) % 32768.
// Its state starts at 1, as if seeded with 1.
//
// Global seeded stream (FMath::SRandInit, SRand, GetRandSeed): seed = seed * 196314165 + 907633515
// (32-bit wrap); the draw is the float with sign 0, the exponent of 1.0 and the low 23 bits of the
// new seed as mantissa, minus 1: a value in [0, 1). Its seed starts at 0.
namespace FRandomNumbers
{
// Seeds both generators with one value, so a run can be reproduced.
void SeedAll(int32 Seed);
// Seeds both from "--seed N" or "-seed=N"; false (nothing changed) when the option is absent.
bool SeedFromCommandLine(const char* CommandLine);
// The C-library generator's whole state; FMath::RandInit of it continues the same sequence, as
// FMath::SRandInit of FMath::GetRandSeed does for the global stream.
int32 GetCLibraryState();
} // namespace FRandomNumbers

// Runs a block on the global stream from a seed of its own and puts the caller's seed back:
//   { FScopedGlobalSeed Scope(Stored); X = FMath::SRand(); Stored = FMath::GetRandSeed(); }
class FScopedGlobalSeed
{
    int32 SavedSeed;

public:
    FScopedGlobalSeed() : SavedSeed(FMath::GetRandSeed()) {}
    explicit FScopedGlobalSeed(int32 Seed) : SavedSeed(FMath::GetRandSeed()) { FMath::SRandInit(Seed); }
    ~FScopedGlobalSeed() { FMath::SRandInit(SavedSeed); }
    FScopedGlobalSeed(const FScopedGlobalSeed&) = delete;
    FScopedGlobalSeed& operator=(const FScopedGlobalSeed&) = delete;
};
