/*
 * Converts colours between linear floats, sRGB bytes, hue-saturation-value and text. Byte colours
 * become linear through the sRGB curve and return through its inverse, while alpha is just scaled.
 * Hue, saturation and value travel in the R, G and B fields of a linear colour, so the caller must
 * know which form it holds. Parsing leaves the colour as it was when a required channel is
 * missing.
 */
#include "Math/Color.h"

#include "Misc/Parse.h"

#include <cmath>

const FLinearColor FLinearColor::White(1.f, 1.f, 1.f);
const FLinearColor FLinearColor::Gray(0.5f, 0.5f, 0.5f);
const FLinearColor FLinearColor::Black(0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Transparent(0.f, 0.f, 0.f, 0.f);
const FLinearColor FLinearColor::Red(1.f, 0.f, 0.f);
const FLinearColor FLinearColor::Green(0.f, 1.f, 0.f);
const FLinearColor FLinearColor::Blue(0.f, 0.f, 1.f);
const FLinearColor FLinearColor::Yellow(1.f, 1.f, 0.f);
const FColor FColor::White(255, 255, 255);
const FColor FColor::Black(0, 0, 0);
const FColor FColor::Transparent(0, 0, 0, 0);
const FColor FColor::Red(255, 0, 0);
const FColor FColor::Green(0, 255, 0);
const FColor FColor::Blue(0, 0, 255);

namespace
{
float SRGBToLinear(uint8 Channel)
{
    // Bytes 0 to 10 fall on the straight part of the curve, since 10 / 255 is about 0.039; from 11
    // on the power applies.
    const float C = Channel / 255.f;
    return C <= 0.04045f ? C / 12.92f : std::pow((C + 0.055f) / 1.055f, 2.4f);
}

// Values at or below the threshold, negative ones included, take the straight part, so pow never
// gets a negative base.
float LinearToSRGB(float C)
{
    return C <= 0.0031308f ? C * 12.92f : 1.055f * std::pow(C, 1.f / 2.4f) - 0.055f;
}

// NaN clamps to 0 like a negative value.
float Saturate(float C)
{
    return C > 0.f ? (C < 1.f ? C : 1.f) : 0.f;
}

uint8 Quantize(float C)
{
    // Scaling by just under 256 splits 0..1 into 256 nearly equal bands, and 1.0 gives 255 instead
    // of overflowing. 0.5 gives 127.
    return static_cast<uint8>(FMath::Clamp(FMath::FloorToInt(C * 255.999f), 0, 255));
}
} // namespace

// Byte 128 becomes about 0.216 in a colour channel but about 0.502 in alpha.
FLinearColor::FLinearColor(const FColor& Color)
    : R(SRGBToLinear(Color.R)), G(SRGBToLinear(Color.G)), B(SRGBToLinear(Color.B)), A(Color.A / 255.f)
{
}

bool FLinearColor::Equals(const FLinearColor& C, float Tolerance) const
{
    // Each channel must be within the tolerance by itself, and a NaN in one makes the result
    // false.
    return FMath::Abs(R - C.R) <= Tolerance && FMath::Abs(G - C.G) <= Tolerance && FMath::Abs(B - C.B) <= Tolerance &&
           FMath::Abs(A - C.A) <= Tolerance;
}

FLinearColor FLinearColor::GetClamped(float InMin, float InMax) const
{
    return {FMath::Clamp(R, InMin, InMax), FMath::Clamp(G, InMin, InMax), FMath::Clamp(B, InMin, InMax), FMath::Clamp(A, InMin, InMax)};
}

// Returns hue in degrees from 0 in R, saturation in G, value in B and the unchanged alpha.
FLinearColor FLinearColor::LinearRGBToHSV() const
{
    const float RGBMin = FMath::Min3(R, G, B);
    const float RGBMax = FMath::Max3(R, G, B);
    const float RGBRange = RGBMax - RGBMin;
    float Hue = 0.f;
    // Greys have no range to divide by and keep hue 0.
    if (RGBRange > 0.f)
    {
        // The largest channel picks the third of the circle, and the other two shift the hue by up
        // to 60 degrees. For (1, 0, 0.5) that is 60 * -0.5 = -30, wrapped below to 330. On a tie
        // the first match wins; yellow gives 60 by either formula.
        if (RGBMax == R)
        {
            Hue = 60.f * ((G - B) / RGBRange);
        }
        else if (RGBMax == G)
        {
            Hue = 60.f * ((B - R) / RGBRange) + 120.f;
        }
        else
        {
            Hue = 60.f * ((R - G) / RGBRange) + 240.f;
        }
        if (Hue < 0.f)
        {
            Hue += 360.f;
        }
    }
    // Black would divide by zero, so its saturation is 0.
    const float Saturation = RGBMax == 0.f ? 0.f : RGBRange / RGBMax;
    return {Hue, Saturation, RGBMax, A};
}

FLinearColor FLinearColor::HSVToLinearRGB() const
{
    // Fmod keeps the sign of its input, so a negative hue is lifted into the circle: -30 becomes
    // 330.
    const float Hue = FMath::Fmod(R, 360.f) < 0.f ? FMath::Fmod(R, 360.f) + 360.f : FMath::Fmod(R, 360.f);
    const float Saturation = G;
    const float Value = B;
    const float HDiv60 = Hue / 60.f;
    // A tiny negative hue plus 360 can round to 360 exactly, which would be sector 6. Clamped to 5
    // it has fraction 1, and the result is still red.
    const int32 Sector = FMath::Clamp(FMath::TruncToInt(HDiv60), 0, 5);
    const float Fraction = HDiv60 - static_cast<float>(Sector);
    const float P = Value * (1.f - Saturation);
    const float Q = Value * (1.f - Saturation * Fraction);
    const float T = Value * (1.f - Saturation * (1.f - Fraction));
    // Each sector covers 60 degrees, with one channel at Value, one at the low P and one moving
    // between them. Hue 90 at full saturation and value is sector 1 with fraction 0.5, so Q is 0.5
    // and the colour is (0.5, 1, 0).
    switch (Sector)
    {
    case 0:
        return {Value, T, P, A};
    case 1:
        return {Q, Value, P, A};
    case 2:
        return {P, Value, T, A};
    case 3:
        return {P, Q, Value, A};
    case 4:
        return {T, P, Value, A};
    default:
        return {Value, P, Q, A};
    }
}

FLinearColor FLinearColor::LerpUsingHSV(const FLinearColor& From, const FLinearColor& To, float Progress)
{
    const FLinearColor FromHSV = From.LinearRGBToHSV();
    const FLinearColor ToHSV = To.LinearRGBToHSV();
    float FromHue = FromHSV.R;
    float ToHue = ToHSV.R;
    // Take the shorter way round the hue circle.
    if (FMath::Abs(FromHue - ToHue) > 180.f)
    {
        // The smaller hue is raised a full turn. From 350 to 10 the target becomes 370, halfway is
        // 360, and the wrap below makes it 0 instead of the opposite 180.
        if (ToHue > FromHue)
        {
            FromHue += 360.f;
        }
        else
        {
            ToHue += 360.f;
        }
    }
    float NewHue = FMath::Lerp(FromHue, ToHue, Progress);
    NewHue = FMath::Fmod(NewHue, 360.f);
    if (NewHue < 0.f)
    {
        NewHue += 360.f;
    }
    // Alpha is blended directly from the inputs, apart from the hue conversion.
    const FLinearColor Lerped(NewHue, FMath::Lerp(FromHSV.G, ToHSV.G, Progress), FMath::Lerp(FromHSV.B, ToHSV.B, Progress),
                              FMath::Lerp(From.A, To.A, Progress));
    return Lerped.HSVToLinearRGB();
}

FColor FLinearColor::ToFColor(bool bSRGB) const
{
    // Saturating comes before the curve, so out-of-range and NaN channels can't reach the byte
    // conversion. Linear 0.5 becomes 188 with bSRGB and 127 without.
    float FR = Saturate(R), FG = Saturate(G), FB = Saturate(B);
    if (bSRGB)
    {
        FR = LinearToSRGB(FR);
        FG = LinearToSRGB(FG);
        FB = LinearToSRGB(FB);
    }
    return FColor(Quantize(FR), Quantize(FG), Quantize(FB), Quantize(Saturate(A)));
}

// Rounds to the nearest byte without the sRGB curve: 0.5 gives 128 here, where ToFColor(false)
// gives 127.
FColor FLinearColor::QuantizeRound() const
{
    auto Round = [](float C) { return static_cast<uint8>(FMath::Clamp(FMath::RoundToInt(Saturate(C) * 255.f), 0, 255)); };
    return FColor(Round(R), Round(G), Round(B), Round(A));
}

FString FLinearColor::ToString() const
{
    return FString::Printf("(R=%f,G=%f,B=%f,A=%f)", R, G, B, A);
}

bool FLinearColor::InitFromString(const FString& Source)
{
    // Alpha starts opaque because it is optional; R, G and B must all be found.
    float NR = 0.f, NG = 0.f, NB = 0.f, NA = 1.f;
    const bool bParsed = FParse::Value(*Source, "R=", NR) && FParse::Value(*Source, "G=", NG) && FParse::Value(*Source, "B=", NB);
    if (bParsed)
    {
        FParse::Value(*Source, "A=", NA);
        *this = FLinearColor(NR, NG, NB, NA);
    }
    return bParsed;
}

// Scales the bytes without the sRGB curve, unlike the FLinearColor constructor, so byte 128 gives
// about 0.502.
FLinearColor FColor::ReinterpretAsLinear() const
{
    return {R / 255.f, G / 255.f, B / 255.f, A / 255.f};
}

FString FColor::ToHex() const
{
    return FString::Printf("%02X%02X%02X%02X", R, G, B, A);
}

// Accepts 3, 4, 6 or 8 digits in the R, G, B, A order of ToHex, with an optional leading #. Other
// lengths, an empty string and non-hex characters give Black.
FColor FColor::FromHex(const FString& HexString)
{
    FString Hex = HexString.StartsWith("#", ESearchCase::CaseSensitive) ? HexString.Mid(1) : HexString;
    auto Nibble = [](char C) -> int32 {
        if (C >= '0' && C <= '9')
        {
            return C - '0';
        }
        if (C >= 'a' && C <= 'f')
        {
            return C - 'a' + 10;
        }
        if (C >= 'A' && C <= 'F')
        {
            return C - 'A' + 10;
        }
        return -1;
    };
    // All digits are checked first, so the -1 of Nibble never enters the arithmetic below.
    for (int32 i = 0; i < Hex.Len(); ++i)
    {
        if (Nibble(Hex[i]) < 0)
        {
            return Black;
        }
    }
    auto Byte = [&](int32 At) { return static_cast<uint8>(Nibble(Hex[At]) * 16 + Nibble(Hex[At + 1])); };
    // Times 17 repeats the digit: F becomes 255 and 8 becomes 136 (0x88), so "#F80" reads as (255,
    // 136, 0).
    auto Short = [&](int32 At) { return static_cast<uint8>(Nibble(Hex[At]) * 17); };
    switch (Hex.Len())
    {
    case 3:
        return FColor(Short(0), Short(1), Short(2));
    case 4:
        return FColor(Short(0), Short(1), Short(2), Short(3));
    case 6:
        return FColor(Byte(0), Byte(2), Byte(4));
    case 8:
        return FColor(Byte(0), Byte(2), Byte(4), Byte(6));
    default:
        return Black;
    }
}

FString FColor::ToString() const
{
    return FString::Printf("(R=%i,G=%i,B=%i,A=%i)", R, G, B, A);
}

bool FColor::InitFromString(const FString& Source)
{
    int32 NR = 0, NG = 0, NB = 0, NA = 255;
    const bool bParsed = FParse::Value(*Source, "R=", NR) && FParse::Value(*Source, "G=", NG) && FParse::Value(*Source, "B=", NB);
    if (bParsed)
    {
        // Values are parsed as int32 and clamped before narrowing, so 300 becomes 255 instead of
        // wrapping to 44.
        FParse::Value(*Source, "A=", NA);
        *this = FColor(static_cast<uint8>(FMath::Clamp(NR, 0, 255)), static_cast<uint8>(FMath::Clamp(NG, 0, 255)),
                       static_cast<uint8>(FMath::Clamp(NB, 0, 255)), static_cast<uint8>(FMath::Clamp(NA, 0, 255)));
    }
    return bParsed;
}
