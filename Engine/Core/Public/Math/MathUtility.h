/*
 * Collects the scalar math used by the other math types: conversions, clamping and wrapping,
 * tolerant comparison, interpolation and random draws. Most helpers are stateless and pass
 * straight to the C++ library, with guards added where input could leave a function's domain. The
 * integer conversions all end in the double overload of TruncToInt, which holds the single range
 * check. The random functions are the exception to statelessness: they advance one of two separate
 * generators, so the number and order of calls affect later results.
 */
#pragma once

#include "CoreTypes.h"

#include <bit>
#include <cmath>
#include <limits>
#include <type_traits>

inline constexpr float PI = 3.1415926535897932f;
inline constexpr float SMALL_NUMBER = 1.e-8f;
inline constexpr float KINDA_SMALL_NUMBER = 1.e-4f;
inline constexpr float BIG_NUMBER = 3.4e+38f;
inline constexpr float HALF_PI = 1.57079632679f;
inline constexpr float INV_PI = 0.31830988618f;
inline constexpr float MAX_flt = 3.402823466e+38f;
inline constexpr int32 MAX_int32 = std::numeric_limits<int32>::max();
inline constexpr int32 MIN_int32 = std::numeric_limits<int32>::min();

// A declaration is enough, since VInterpTo is only declared here; a caller needs the full FVector
// type.
struct FVector;

// Math helpers with the engine's definitions. Every float-to-int conversion is defined for every
// input: a value outside the int32 range, an infinity or NaN gives MIN_int32, as the x86
// truncating conversion does; a plain cast would be undefined behaviour.
struct FMath
{
    // --- Conversions -----------------------------------------------------------------------
    static constexpr int32 TruncToInt(double Value)
    {
        // Both bounds are exact in double, and the upper one is exclusive so that 2147483647.9
        // still truncates to 2147483647. NaN fails the comparisons and takes the fallback.
        return (Value >= -2147483648.0 && Value < 2147483648.0) ? static_cast<int32>(Value) : MIN_int32;
    }
    // Widening to double loses nothing, so the range check above stays exact for floats.
    static constexpr int32 TruncToInt(float Value) { return TruncToInt(static_cast<double>(Value)); }
    // Flooring first matters for negatives: -1.5 gives -2 here but -1 from TruncToInt.
    static int32 FloorToInt(float Value) { return TruncToInt(std::floor(Value)); }
    static int32 FloorToInt(double Value) { return TruncToInt(std::floor(Value)); }
    static int32 CeilToInt(float Value) { return TruncToInt(std::ceil(Value)); }
    static int32 CeilToInt(double Value) { return TruncToInt(std::ceil(Value)); }
    // Floor of Value + 0.5, computed in the argument's precision.
    static int32 RoundToInt(float Value) { return FloorToInt(Value + 0.5f); }
    // Halves go up, not away from zero: 2.5 gives 3 and -2.5 gives -2.
    static int32 RoundToInt(double Value) { return FloorToInt(Value + 0.5); }

    static float TruncToFloat(float Value) { return std::trunc(Value); }
    static double TruncToDouble(double Value) { return std::trunc(Value); }
    static float FloorToFloat(float Value) { return std::floor(Value); }
    static double FloorToDouble(double Value) { return std::floor(Value); }
    static float CeilToFloat(float Value) { return std::ceil(Value); }
    // Rounds halves up like RoundToInt but stays in float, so no int32 limit applies. For -2.5
    // this gives -2, RoundHalfFromZero gives -3.
    static float RoundToFloat(float Value) { return std::floor(Value + 0.5f); }
    static float RoundHalfFromZero(float Value) { return std::round(Value); }
    static double RoundHalfFromZero(double Value) { return std::round(Value); }
    // std::nearbyint follows the current floating-point rounding mode; in the default mode 2.5
    // gives 2 and 3.5 gives 4.
    static float RoundHalfToEven(float Value) { return std::nearbyint(Value); }
    static double RoundHalfToEven(double Value) { return std::nearbyint(Value); }
    // Keeps the sign of the input: -1.25 gives -0.25, whereas Frac gives 0.75.
    static float Fractional(float Value) { return Value - TruncToFloat(Value); }
    static float Frac(float Value) { return Value - FloorToFloat(Value); }

    // --- Generic ---------------------------------------------------------------------------
    template <typename T> static constexpr T Min(T A, T B) { return A <= B ? A : B; }
    template <typename T> static constexpr T Max(T A, T B) { return A >= B ? A : B; }
    template <typename T> static constexpr T Min3(T A, T B, T C) { return Min(Min(A, B), C); }
    template <typename T> static constexpr T Max3(T A, T B, T C) { return Max(Max(A, B), C); }
    // NaN fails both comparisons and comes out as Hi. Lo is tested first, so with reversed bounds
    // a value below Lo gives Lo.
    template <typename T> static constexpr T Clamp(T X, T Lo, T Hi) { return X < Lo ? Lo : X < Hi ? X : Hi; }
    // For signed integers A must be above the type's lowest value, whose negation does not fit.
    template <typename T> static constexpr T Abs(T A) { return A >= T(0) ? A : -A; }
    template <typename T> static constexpr T Sign(T A) { return A > T(0) ? T(1) : A < T(0) ? T(-1) : T(0); }
    template <typename T> static constexpr T Square(T A) { return A * A; }
    // Alpha is not clamped, so values outside [0, 1] extrapolate. The cast back to T truncates for
    // integers: Lerp(0, 10, 0.25f) gives 2.
    template <typename T, typename U> static constexpr T Lerp(const T& A, const T& B, const U& Alpha)
    {
        return static_cast<T>(A + Alpha * (B - A));
    }
    // Brings X into [Lo, Hi] by whole periods of (Hi - Lo), as stepping by periods would, without
    // the loop (which never ends for huge values). An empty or reversed range gives Lo.
    template <typename T> static T Wrap(T X, T Lo, T Hi)
    {
        const T Size = Hi - Lo;
        // Written as a negated test so that a NaN size also returns Lo instead of reaching the
        // modulo.
        if (!(Size > T(0)))
        {
            return Lo;
        }
        if (X < Lo)
        {
            // Rem is zero or negative here. With the range 0..360, -370 leaves -10 and becomes
            // 350; -360 leaves 0 and stops at Lo.
            const T Rem = ModPeriod(X - Lo, Size);
            return Rem == T(0) ? Lo : Lo + Size + Rem;
        }
        if (X > Hi)
        {
            // Here Rem is zero or positive: 730 in 0..360 leaves 10 and becomes 10, while 720
            // leaves 0 and stops at Hi. Both ends are therefore possible results, and for integers
            // the period is Hi - Lo: 10 in 0..9 becomes 1.
            const T Rem = ModPeriod(X - Hi, Size);
            return Rem == T(0) ? Hi : Hi + Rem - Size;
        }
        return X;
    }
    // Half-open: Lo counts as within, Hi does not.
    template <typename T> static constexpr bool IsWithin(T Value, T Lo, T Hi) { return Value >= Lo && Value < Hi; }
    template <typename T> static constexpr bool IsWithinInclusive(T Value, T Lo, T Hi) { return Value >= Lo && Value <= Hi; }

    // The tolerance is absolute. Neighbouring floats around 1 differ by more than the default, so
    // pass a larger one to absorb rounding at that size.
    static bool IsNearlyEqual(float A, float B, float Tolerance = SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
    static bool IsNearlyEqual(double A, double B, double Tolerance = SMALL_NUMBER) { return Abs(A - B) <= Tolerance; }
    static bool IsNearlyZero(float Value, float Tolerance = SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
    static bool IsNearlyZero(double Value, double Tolerance = SMALL_NUMBER) { return Abs(Value) <= Tolerance; }
    static bool IsNaN(float Value) { return std::isnan(Value); }
    static bool IsNaN(double Value) { return std::isnan(Value); }
    static bool IsFinite(float Value) { return std::isfinite(Value); }
    static bool IsFinite(double Value) { return std::isfinite(Value); }
    // Value & (Value - 1) clears the lowest set bit: 8 & 7 is 0, but 6 & 5 leaves 4. Zero would
    // pass that test, hence the separate check.
    static constexpr bool IsPowerOfTwo(uint32 Value) { return Value != 0 && (Value & (Value - 1)) == 0; }

    // --- Transcendental (single precision where the argument is float) ---------------------
    static float Sqrt(float Value) { return std::sqrt(Value); }
    static double Sqrt(double Value) { return std::sqrt(Value); }
    static float InvSqrt(float Value) { return 1.0f / std::sqrt(Value); }
    static float Sin(float Value) { return std::sin(Value); }
    static float Cos(float Value) { return std::cos(Value); }
    static float Tan(float Value) { return std::tan(Value); }
    // The clamp absorbs rounding such as 1.0000001, which would otherwise give NaN.
    static float Asin(float Value) { return std::asin(Clamp(Value, -1.f, 1.f)); }
    static float Acos(float Value) { return std::acos(Clamp(Value, -1.f, 1.f)); }
    static float Atan(float Value) { return std::atan(Value); }
    static float Atan2(float Y, float X) { return std::atan2(Y, X); }
    static void SinCos(float* OutSin, float* OutCos, float Value)
    {
        *OutSin = std::sin(Value);
        *OutCos = std::cos(Value);
    }
    static float Exp(float Value) { return std::exp(Value); }
    static float Loge(float Value) { return std::log(Value); }
    static float Pow(float A, float B) { return std::pow(A, B); }
    static double Pow(double A, double B) { return std::pow(A, B); }
    // A divisor within 1e-8 of zero gives 0 instead of NaN.
    static float Fmod(float X, float Y) { return Abs(Y) <= SMALL_NUMBER ? 0.f : std::fmod(X, Y); }
    // The result takes the sign of X: Fmod(-7, 3) is -1.
    static double Fmod(double X, double Y) { return Abs(Y) <= 1.e-8 ? 0.0 : std::fmod(X, Y); }

    static constexpr float DegreesToRadians(float Degrees) { return Degrees * (PI / 180.f); }
    static constexpr float RadiansToDegrees(float Radians) { return Radians * (180.f / PI); }
    // Both 180 and -180 are left as they are, so 540 gives 180 and -540 gives -180. One turn is
    // removed per pass, so the work grows with the angle.
    static float UnwindDegrees(float A)
    {
        while (A > 180.f)
        {
            A -= 360.f;
        }
        while (A < -180.f)
        {
            A += 360.f;
        }
        return A;
    }

    static float SmoothStep(float A, float B, float X)
    {
        if (X < A)
        {
            return 0.f;
        }
        if (X >= B)
        {
            return 1.f;
        }
        // With A equal to B one of the returns above has already been taken for any ordinary
        // number, so the divisor is not zero. For A = 0, B = 10, X = 2.5 the fraction 0.25 gives
        // 0.15625.
        const float Fraction = (X - A) / (B - A);
        return Fraction * Fraction * (3.f - 2.f * Fraction);
    }

    // --- Interpolation ---------------------------------------------------------------------
    // Moves Current toward Target by DeltaTime * Speed of the distance; Speed <= 0 jumps there.
    static float FInterpTo(float Current, float Target, float DeltaTime, float InterpSpeed)
    {
        if (InterpSpeed <= 0.f)
        {
            return Target;
        }
        const float Dist = Target - Current;
        // Snaps once the distance is under about 0.0001; moving by a share of the remaining
        // distance would otherwise only creep closer.
        if (Square(Dist) < SMALL_NUMBER)
        {
            return Target;
        }
        // Clamping the share to 1 prevents overshoot on long frames. From 0 toward 100 with
        // DeltaTime 0.1 and speed 2, the share is 0.2: the first call gives 20, the next 36.
        const float DeltaMove = Dist * Clamp(DeltaTime * InterpSpeed, 0.f, 1.f);
        return Current + DeltaMove;
    }
    // Moves by a fixed amount per unit of time instead of a share of the distance. A speed of 0
    // holds Current in place, unlike FInterpTo, which jumps to Target.
    static float FInterpConstantTo(float Current, float Target, float DeltaTime, float InterpSpeed)
    {
        const float Dist = Target - Current;
        if (Square(Dist) < SMALL_NUMBER)
        {
            return Target;
        }
        const float Step = InterpSpeed * DeltaTime;
        // Limits the move in both directions, so the last step lands on Target: from 0 to 5 in
        // steps of 2 gives 2, 4, 5. Step must not be negative, or the bounds are reversed.
        return Current + Clamp(Dist, -Step, Step);
    }
    static FVector VInterpTo(const FVector& Current, const FVector& Target, float DeltaTime, float InterpSpeed);

    // --- Random numbers (Private/RandomNumbers.cpp) ------------------------------------------
    // The portable 15-bit C-library generator: Rand() is 0..32767.
    static int32 Rand();
    static void RandInit(int32 Seed);
    // Rand() / 32767: both 0 and 1 occur.
    static float FRand();
    // A value in [0, A): min(A - 1, trunc(FRand() * A)); 0 when A <= 0.
    static int32 RandHelper(int32 A);
    // Min + RandHelper(Max - Min + 1): Min..Max inclusive, Min when Max < Min.
    static int32 RandRange(int32 Min, int32 Max);
    // The argument types choose the overload: two ints draw a whole number, two floats a fraction.
    // Mixing an int and a float is ambiguous and does not compile.
    static float RandRange(float Min, float Max) { return FRandRange(Min, Max); }
    static float FRandRange(float Min, float Max) { return Min + (Max - Min) * FRand(); }
    static bool RandBool() { return RandRange(0, 1) == 1; }

    // The engine's seeded global stream: SRand() is in [0, 1).
    static void SRandInit(int32 Seed);
    // FScopedGlobalSeed saves this value and later passes it to SRandInit to resume the caller's
    // sequence.
    static int32 GetRandSeed();
    static float SRand();

private:
    // The compile-time branch is needed because % does not accept floating-point operands. Both
    // forms keep the sign of Value, which Wrap relies on below Lo.
    template <typename T> static T ModPeriod(T Value, T Period)
    {
        if constexpr (std::is_floating_point_v<T>)
        {
            return std::fmod(Value, Period);
        }
        else
        {
            return Value % Period;
        }
    }
};
