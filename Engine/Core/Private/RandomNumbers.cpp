/*
 * Provides two independent global generators and the per-object FRandomStream, all of them
 * deterministic for a given seed. Rand, FRand and the range helpers in FMath share GCLibraryState,
 * while SRand advances GGlobalSeed. FRandomStream uses the same step as SRand on its own seed, so
 * equal seeds yield equal fractions.
 */
#include "Math/RandomNumbers.h"

#include "Math/RandomStream.h"
#include "Misc/Parse.h"

#include <bit>

namespace
{
uint32 GCLibraryState = 1;
uint32 GGlobalSeed = 0;

uint32 StepSeed(uint32 Seed)
{
    return Seed * 196314165u + 907633515u;
}

// The low 23 bits become the mantissa of a float in [1, 2), and subtracting 1 gives [0, 1):
// 0x400000 becomes 1.5, then 0.5.
float SeedToFraction(uint32 Seed)
{
    const uint32 Bits = 0x3F800000u | (Seed & 0x007FFFFFu);
    return std::bit_cast<float>(Bits) - 1.f;
}
} // namespace

int32 FMath::Rand()
{
    GCLibraryState = GCLibraryState * 1103515245u + 12345u;
    return static_cast<int32>((GCLibraryState / 65536u) % 32768u);
}

void FMath::RandInit(int32 Seed)
{
    GCLibraryState = static_cast<uint32>(Seed);
}

float FMath::FRand()
{
    return static_cast<float>(Rand()) / 32767.f;
}

int32 FMath::RandHelper(int32 A)
{
    if (A <= 0)
    {
        return 0;
    }
    // FRand can return exactly 1, which for A = 10 gives 10; Min brings that back to 9.
    return Min(A - 1, TruncToInt(FRand() * static_cast<float>(A)));
}

int32 FMath::RandRange(int32 InMin, int32 InMax)
{
    // Computed in 64 bits so that the widest range does not overflow; it is drawn as wide as an int32 allows.
    const int64 Range = static_cast<int64>(InMax) - static_cast<int64>(InMin) + 1;
    // An inverted range such as 5 to 3 has width -1, so RandHelper gives 0 and InMin is returned.
    return InMin + RandHelper(static_cast<int32>(Min<int64>(Range, MAX_int32)));
}

void FMath::SRandInit(int32 Seed)
{
    GGlobalSeed = static_cast<uint32>(Seed);
}

int32 FMath::GetRandSeed()
{
    return static_cast<int32>(GGlobalSeed);
}

float FMath::SRand()
{
    GGlobalSeed = StepSeed(GGlobalSeed);
    return SeedToFraction(GGlobalSeed);
}

namespace FRandomNumbers
{
void SeedAll(int32 Seed)
{
    FMath::RandInit(Seed);
    FMath::SRandInit(Seed);
}

bool SeedFromCommandLine(const char* CommandLine)
{
    int32 Seed = 0;
    if (!FParse::Value(CommandLine, "-seed=", Seed))
    {
        return false;
    }
    SeedAll(Seed);
    return true;
}

int32 GetCLibraryState()
{
    return static_cast<int32>(GCLibraryState);
}
} // namespace FRandomNumbers

void FRandomStream::GenerateNewSeed()
{
    // Draws from the shared Rand sequence, so it also advances that generator.
    Initialize(FMath::Rand());
}

void FRandomStream::MutateSeed()
{
    Seed = static_cast<int32>(StepSeed(static_cast<uint32>(Seed)));
}

float FRandomStream::GetFraction()
{
    MutateSeed();
    return SeedToFraction(static_cast<uint32>(Seed));
}

uint32 FRandomStream::GetUnsignedInt()
{
    MutateSeed();
    return static_cast<uint32>(Seed);
}

int32 FRandomStream::RandHelper(int32 A)
{
    if (A <= 0)
    {
        return 0;
    }
    return FMath::Min(A - 1, FMath::TruncToInt(GetFraction() * static_cast<float>(A)));
}
