/*
 * Provides two colour representations and the conversions between them: a float one for arithmetic
 * and an 8-bit one for storage, packing and hex text. Going from 8-bit to float through the
 * FLinearColor constructor decodes sRGB, while ReinterpretAsLinear skips the curve, so the way
 * back should use the matching bSRGB value in ToFColor. The float operators work on alpha like any
 * other channel and do not clamp, so results may leave [0, 1] until GetClamped or a quantizing
 * call.
 */
#pragma once

#include "CoreTypes.h"
#include "Containers/String.h"
#include "Math/MathUtility.h"

// Declared ahead because FLinearColor names it in its conversions, while FColor in turn needs
// FLinearColor.
struct FColor;

// A linear-space colour with float channels.
struct FLinearColor
{
    float R = 0.f;
    float G = 0.f;
    float B = 0.f;
    float A = 0.f;

    static const FLinearColor White;
    static const FLinearColor Gray;
    static const FLinearColor Black;
    static const FLinearColor Transparent;
    static const FLinearColor Red;
    static const FLinearColor Green;
    static const FLinearColor Blue;
    static const FLinearColor Yellow;

    constexpr FLinearColor() = default;
    // Alpha defaults to opaque here, whereas the default constructor leaves it at 0.
    constexpr FLinearColor(float InR, float InG, float InB, float InA = 1.f) : R(InR), G(InG), B(InB), A(InA) {}
    explicit constexpr FLinearColor(EForceInit) {}
    // Converts an sRGB-encoded colour to linear space.
    FLinearColor(const FColor& Color);

    constexpr FLinearColor operator+(const FLinearColor& C) const { return {R + C.R, G + C.G, B + C.B, A + C.A}; }
    constexpr FLinearColor operator-(const FLinearColor& C) const { return {R - C.R, G - C.G, B - C.B, A - C.A}; }
    constexpr FLinearColor operator*(const FLinearColor& C) const { return {R * C.R, G * C.G, B * C.B, A * C.A}; }
    // Alpha is scaled too: (1, 1, 1, 1) * 0.5 is half transparent. Use CopyWithNewOpacity
    // afterwards to keep the old opacity.
    constexpr FLinearColor operator*(float Scale) const { return {R * Scale, G * Scale, B * Scale, A * Scale}; }
    // Exact comparison per channel; after arithmetic, Equals with its tolerance is the better
    // test.
    constexpr bool operator==(const FLinearColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FLinearColor& C) const { return !(*this == C); }

    bool Equals(const FLinearColor& C, float Tolerance = KINDA_SMALL_NUMBER) const;
    FLinearColor GetClamped(float InMin = 0.f, float InMax = 1.f) const;
    FLinearColor CopyWithNewOpacity(float NewOpacity) const { return {R, G, B, NewOpacity}; }
    static FLinearColor LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress);
    FLinearColor LinearRGBToHSV() const;
    FLinearColor HSVToLinearRGB() const;

    // Quantizes to 8 bits, sRGB-encoded when bSRGB; channels are clamped to [0, 1] first.
    FColor ToFColor(bool bSRGB) const;
    FColor QuantizeRound() const;

    // "(R=%f,G=%f,B=%f,A=%f)"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};

inline constexpr FLinearColor operator*(float Scale, const FLinearColor& C)
{
    return C * Scale;
}

// An 8-bit colour, stored in B, G, R, A order as image buffers hold it.
struct FColor
{
    // The member order is the memory layout and differs from the constructor's R, G, B, A
    // parameter order, so code that copies raw bytes depends on it.
    uint8 B = 0;
    uint8 G = 0;
    uint8 R = 0;
    uint8 A = 0;

    static const FColor White;
    static const FColor Black;
    static const FColor Transparent;
    static const FColor Red;
    static const FColor Green;
    static const FColor Blue;

    constexpr FColor() = default;
    constexpr FColor(uint8 InR, uint8 InG, uint8 InB, uint8 InA = 255) : B(InB), G(InG), R(InR), A(InA) {}
    explicit constexpr FColor(EForceInit) {}
    // From 0xAARRGGBB.
    explicit constexpr FColor(uint32 InColor)
        : B(static_cast<uint8>(InColor)), G(static_cast<uint8>(InColor >> 8)), R(static_cast<uint8>(InColor >> 16)),
          A(static_cast<uint8>(InColor >> 24))
    {
    }

    constexpr bool operator==(const FColor& C) const { return R == C.R && G == C.G && B == C.B && A == C.A; }
    constexpr bool operator!=(const FColor& C) const { return !(*this == C); }
    // The inverse of the uint32 constructor: R = 0xFF, G = 0x40, B = 0x20, A = 0x80 packs to
    // 0x80FF4020. The widening casts come before the shifts because a uint8 would promote to a
    // signed int, and alpha from 128 up would reach its sign bit.
    constexpr uint32 ToPackedARGB() const { return (uint32(A) << 24) | (uint32(R) << 16) | (uint32(G) << 8) | uint32(B); }
    // Alpha sits in the low byte here, so the uint32 constructor, which expects it in the high
    // byte, does not read this value back.
    constexpr uint32 ToPackedRGBA() const { return (uint32(R) << 24) | (uint32(G) << 16) | (uint32(B) << 8) | uint32(A); }
    // Each channel divided by 255, without the sRGB curve.
    FLinearColor ReinterpretAsLinear() const;
    FColor WithAlpha(uint8 Alpha) const { return {R, G, B, Alpha}; }

    // "RRGGBBAA" in upper-case hex.
    FString ToHex() const;
    // Reads "RGB", "RGBA", "RRGGBB" or "RRGGBBAA", with or without a leading '#'; black on bad input.
    static FColor FromHex(const FString& HexString);
    // "(R=%i,G=%i,B=%i,A=%i)"
    FString ToString() const;
    bool InitFromString(const FString& Source);
};
