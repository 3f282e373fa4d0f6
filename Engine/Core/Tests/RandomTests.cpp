/*
 * Pins down two shared random generators, one seeded by RandInit and the other by SRandInit,
 * together with the helpers and the stream object that go with them. Exact sequences are compared
 * with listed or recomputed values, while ranges are checked over many draws. Both generators keep
 * their state between tests, so each test sets its own seed before it draws.
 */
#include "Math/RandomNumbers.h"
#include "Math/RandomStream.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>

namespace
{
// The global stream's step, written out from its definition.
float ExpectedDraw(uint32& Seed)
{
    // Wrapping modulo 2^32 is part of the step, so the seed must stay unsigned. From 5 it gives
    // 981570825 + 907633515 = 1889204340.
    Seed = Seed * 196314165u + 907633515u;
    // The low 23 bits of the seed become the fraction of a float with the exponent of 1.0. That
    // gives a value from 1 up to but not including 2, and taking 1 away leaves [0, 1).
    const uint32 Bits = 0x3F800000u | (Seed & 0x007FFFFFu);
    float Value;
    std::memcpy(&Value, &Bits, sizeof(Value));
    return Value - 1.f;
}
} // namespace

TEST(RandomCLibrary, FixedSequenceForSeedOne)
{
    // The classic portable generator's sequence after seeding with 1.
    FMath::RandInit(1);
    const int32 Expected[] = {16838, 5758, 10113, 17515, 31051, 5627, 23010, 7419, 16212, 4086};
    for (int32 Value : Expected)
    {
        EXPECT_EQ(FMath::Rand(), Value);
    }
}

TEST(RandomCLibrary, ItsStateTakenMidwayContinuesTheSequence)
{
    for (int32 Seed : {0, 1, -5, 123456789})
    {
        FMath::RandInit(Seed);
        FMath::Rand();
        FMath::Rand();
        const int32 State = FRandomNumbers::GetCLibraryState();
        // Braced initialisers are evaluated from left to right, so Next holds the draws in
        // sequence order.
        const int32 Next[] = {FMath::Rand(), FMath::Rand(), FMath::Rand()};
        FMath::RandInit(State);
        for (int32 Value : Next)
        {
            EXPECT_EQ(FMath::Rand(), Value) << Seed;
        }
    }
}

TEST(RandomCLibrary, RangeCoversBothEnds)
{
    FMath::RandInit(42);
    // Each starts at the opposite end of the range, so the draws themselves have to move both.
    int32 Lowest = 32767, Highest = 0;
    // 400000 draws over 32768 possible values make about 12 for each, and the fixed seed makes the
    // outcome repeatable.
    for (int32 i = 0; i < 400000; ++i)
    {
        const int32 Value = FMath::Rand();
        ASSERT_GE(Value, 0);
        ASSERT_LE(Value, 32767);
        Lowest = FMath::Min(Lowest, Value);
        Highest = FMath::Max(Highest, Value);
    }
    EXPECT_EQ(Lowest, 0);
    EXPECT_EQ(Highest, 32767);
}

TEST(RandomCLibrary, DerivedDrawsStayInRange)
{
    FMath::RandInit(7);
    bool bSawOne = false, bSawZero = false;
    for (int32 i = 0; i < 400000; ++i)
    {
        const float F = FMath::FRand();
        ASSERT_GE(F, 0.f);
        ASSERT_LE(F, 1.f);
        // Exact comparison is meant here: FRand includes both ends, and the flags show that both
        // really occur.
        bSawOne |= F == 1.f;
        bSawZero |= F == 0.f;
        // An index never reaches n, even when FRand is exactly 1.
        ASSERT_LT(FMath::RandHelper(3), 3);
        const int32 R = FMath::RandRange(-2, 2);
        ASSERT_GE(R, -2);
        ASSERT_LE(R, 2);
    }
    EXPECT_TRUE(bSawOne);
    EXPECT_TRUE(bSawZero);
    // An inverted range gives its first bound, and a count of zero or less gives index 0.
    EXPECT_EQ(FMath::RandRange(5, 4), 5);
    EXPECT_EQ(FMath::RandHelper(0), 0);
    EXPECT_EQ(FMath::RandHelper(-3), 0);
    // This range holds 2^32 values, one more than a uint32 can count.
    const int32 Wide = FMath::RandRange(MIN_int32, MAX_int32);
    EXPECT_GE(Wide, MIN_int32);
}

TEST(RandomGlobalStream, SequenceFollowsTheStep)
{
    FMath::SRandInit(12345);
    uint32 Seed = 12345;
    for (int32 i = 0; i < 4; ++i)
    {
        const float Expected = ExpectedDraw(Seed);
        const float Drawn = FMath::SRand();
        // Comparing the bits is stricter than comparing floats, since +0 and -0 would differ.
        EXPECT_EQ(std::bit_cast<uint32>(Drawn), std::bit_cast<uint32>(Expected));
        EXPECT_EQ(FMath::GetRandSeed(), static_cast<int32>(Seed));
        EXPECT_GE(Drawn, 0.f);
        EXPECT_LT(Drawn, 1.f);
    }
    // First values computed by hand from the step: 12345 -> 2044445496 -> 2842275331.
    FMath::SRandInit(12345);
    FMath::SRand();
    EXPECT_EQ(static_cast<uint32>(FMath::GetRandSeed()), 2044445496u);
    FMath::SRand();
    EXPECT_EQ(static_cast<uint32>(FMath::GetRandSeed()), 2842275331u);
}

TEST(RandomGlobalStream, ScopedSeedRestoresCallerStream)
{
    FMath::SRandInit(99);
    int32 Stored = 5;
    {
        // The scope seeds the global stream with 5 and puts 99 back when it ends. The advanced
        // seed must therefore be saved inside the block; read after it, it would be 99.
        FScopedGlobalSeed Scope(Stored);
        FMath::SRand();
        Stored = FMath::GetRandSeed();
    }
    EXPECT_EQ(FMath::GetRandSeed(), 99);
    uint32 Expected = 5;
    ExpectedDraw(Expected);
    EXPECT_EQ(static_cast<uint32>(Stored), Expected);
}

TEST(RandomStream, MatchesGlobalStreamAndResets)
{
    FRandomStream Stream(777);
    FMath::SRandInit(777);
    for (int32 i = 0; i < 10; ++i)
    {
        EXPECT_EQ(Stream.GetFraction(), FMath::SRand());
    }
    EXPECT_EQ(Stream.GetCurrentSeed(), FMath::GetRandSeed());
    // Reset returns to the seed given at construction, not to the last one reached.
    Stream.Reset();
    EXPECT_EQ(Stream.GetCurrentSeed(), 777);
    for (int32 i = 0; i < 1000; ++i)
    {
        const int32 R = Stream.RandRange(1, 6);
        ASSERT_GE(R, 1);
        ASSERT_LE(R, 6);
    }
    EXPECT_EQ(Stream.RandRange(3, 1), 3);
}

TEST(RandomSeeding, CommandLineSeedsBoth)
{
    for (const char* CommandLine : {"--headless --seed 31", "-seed=31", "--seed=31 --days 3"})
    {
        SCOPED_TRACE(CommandLine);
        // Both generators get another seed first, so a 31 left by the previous pass cannot make
        // this one succeed.
        FMath::RandInit(0);
        FMath::SRandInit(0);
        ASSERT_TRUE(FRandomNumbers::SeedFromCommandLine(CommandLine));
        EXPECT_EQ(FMath::GetRandSeed(), 31);
        const int32 First = FMath::Rand();
        FMath::RandInit(31);
        EXPECT_EQ(FMath::Rand(), First);
    }
    // Without a seed option the call returns false and leaves the global stream where it was.
    FMath::SRandInit(4);
    EXPECT_FALSE(FRandomNumbers::SeedFromCommandLine("--headless --days 3"));
    EXPECT_EQ(FMath::GetRandSeed(), 4);
}
