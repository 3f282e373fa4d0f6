/*
 * Checks how float curves evaluate, keep their keys in order and load from JSON. The small
 * builders Key, UserKey and Curve make curves in memory, and LoadFromJson passes JSON text through
 * the asset parser and the content loader without touching the disk. Expected values are worked
 * out by hand from the interpolation rules, so a change to tangents or segment choice shows up as
 * a wrong number. Keys written directly into a curve need SortAndUpdateTangents before Eval,
 * whereas AddKey does that upkeep itself.
 */
#include "AssetFile.h"
#include "ContentLoader.h"
#include "CurveFloat.h"
#include "TessaronTestPrinters.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace
{
// Fills Keys directly, so sorting and tangents have to be brought up to date by hand before the
// curve is evaluated.
FRichCurve Curve(std::initializer_list<FRichCurveKey> Keys)
{
    FRichCurve Result;
    Result.Keys = TArray<FRichCurveKey>(Keys);
    Result.SortAndUpdateTangents();
    return Result;
}

FRichCurveKey Key(float Time, float Value, ERichCurveInterpMode Mode = RCIM_Linear)
{
    FRichCurveKey Result;
    Result.Time = Time;
    Result.Value = Value;
    Result.InterpMode = Mode;
    return Result;
}

// User tangents must survive SortAndUpdateTangents, which recomputes only the automatic ones.
FRichCurveKey UserKey(float Time, float Value, float Arrive, float Leave)
{
    FRichCurveKey Result = Key(Time, Value, RCIM_Cubic);
    Result.TangentMode = RCTM_User;
    Result.ArriveTangent = Arrive;
    Result.LeaveTangent = Leave;
    return Result;
}

// The file name and package name are made up for the parser, which needs them although no such
// file exists. Returns nullptr with Error filled when parsing or object creation fails.
UObject* LoadFromJson(const char* Name, const char* Text, FString& Error)
{
    FAssetFile File;
    if (!FAssetFileReader::ParseText(Text, FString::Printf("Curves/%s.json", Name), FString::Printf("/Game/Curves/%s", Name), File, Error))
    {
        return nullptr;
    }
    return FContentLoader::CreateFromFile(File, Error);
}
} // namespace

TEST(CurveFloat, KeysInterpolateByTheModeOfTheKeyThatStartsTheSegment)
{
    const FRichCurve Linear = Curve({Key(0, 0), Key(10, 100)});
    const FRichCurve Constant = Curve({Key(0, 1, RCIM_Constant), Key(1, 5, RCIM_Constant)});
    // Auto tangents on keys in a line are the line's slope, so the inner cubic segment is the line.
    const FRichCurve Line = Curve({Key(0, 0, RCIM_Cubic), Key(1, 1, RCIM_Cubic), Key(2, 2, RCIM_Cubic), Key(3, 3, RCIM_Cubic)});
    // First and last auto tangents are flat: h01(0.5) = 0.5, h11(0.5) = -0.125, slope at key 1 = 3 / 3.
    const FRichCurve Eased = Curve({Key(0, 0, RCIM_Cubic), Key(1, 1, RCIM_Cubic), Key(3, 3, RCIM_Cubic)});
    // Both end values are 0, so only the tangents add height: at 0.5 the Hermite weights are 0.125
    // and -0.125, giving 0.125 * 2 + -0.125 * -2 = 0.5.
    const FRichCurve User = Curve({UserKey(0, 0, 0, 2), UserKey(1, 0, -2, 0)});
    const FRichCurve Step = Curve({Key(0, 0), Key(1, 0), Key(1, 10), Key(2, 10)});
    // The starting key decides the segment: 0 is held until time 1, then at 1.5 the linear part
    // gives 4 + (8 - 4) * 0.5 = 6.
    const FRichCurve Mixed = Curve({Key(0, 0, RCIM_Constant), Key(1, 4, RCIM_Linear), Key(2, 8)});
    // The rows hold references to the curves above, so those must be named locals that outlive the
    // table.
    const struct
    {
        const char* Label;
        const FRichCurve& Curve;
        float Time;
        float Expected;
    } Cases[] = {
        {"linear before the keys", Linear, -5, 0},
        {"linear at the first key", Linear, 0, 0},
        {"linear inside", Linear, 2.5f, 25},
        {"linear at the last key", Linear, 10, 100},
        {"linear after the keys", Linear, 20, 100},
        {"constant just before the next key", Constant, 0.999f, 1},
        {"constant at the next key", Constant, 1, 5},
        {"cubic through a line", Line, 1.5f, 1.5f},
        {"cubic at a key", Line, 2, 2},
        {"cubic from a flat end", Eased, 0.5f, 0.375f},
        {"cubic with user tangents", User, 0.5f, 0.5f},
        {"two keys at one time: before", Step, 0.5f, 0},
        {"two keys at one time: the later counts", Step, 1, 10},
        {"constant then linear", Mixed, 0.5f, 0},
        {"linear after constant", Mixed, 1.5f, 6},
        {"not a number", Linear, std::numeric_limits<float>::quiet_NaN(), 0},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_NEAR(Case.Curve.Eval(Case.Time), Case.Expected, 1e-5f) << Case.Label;
    }

    FRichCurve Empty;
    // With no keys there is nothing to hold at the ends, so Eval falls back to DefaultValue.
    Empty.DefaultValue = 7;
    EXPECT_EQ(Empty.Eval(3), 7.f);
    // Starting at -1 shows that GetTimeRange really writes zeros for an empty curve.
    float Min = -1, Max = -1;
    Empty.GetTimeRange(Min, Max);
    EXPECT_EQ(Min, 0.f);
    EXPECT_EQ(Max, 0.f);
}

TEST(CurveFloat, AddedKeysKeepTimeOrderAndRefreshAutoTangents)
{
    FRichCurve Built;
    Built.AddKey(2, 2, RCIM_Cubic);
    Built.AddKey(0, 0, RCIM_Cubic);
    Built.AddKey(1, 1, RCIM_Cubic);
    // Lands between two existing keys. The key before it now has neighbours (0, 0) and (1, 5), so
    // its slope becomes 5 / 1; it was 2 / 2 = 1 before, which proves that tangents are refreshed
    // on each add.
    Built.AddKey(1, 5);
    ASSERT_EQ(Built.Keys.Num(), 4);
    EXPECT_EQ(Built.Keys[1].Value, 1.f);
    EXPECT_EQ(Built.Keys[2].Value, 5.f) << "after the key of the same time";
    EXPECT_FLOAT_EQ(Built.Keys[1].LeaveTangent, 5.f) << "slope from key 0 to key 2 over one second";
    EXPECT_EQ(Built.Keys[0].LeaveTangent, 0.f);
    float Min = 0, Max = 0;
    Built.GetTimeRange(Min, Max);
    EXPECT_EQ(Min, 0.f);
    EXPECT_EQ(Max, 2.f);
}

TEST(CurveFloat, ContentAssetListsKeysInAnyOrder)
{
    FString Error;
    // The keys are listed at times 1, 0 and 0.5, so loading has to sort them before the curve can
    // be used.
    UCurveFloat* Tilt = Cast<UCurveFloat>(LoadFromJson("Curve_Tilt", R"({"Class": "/Script/Engine.CurveFloat", "Properties": {"FloatCurve": {"Keys": [
        {"Time": 1, "Value": 1},
        {"Time": 0, "Value": 0, "InterpMode": "RCIM_Constant"},
        {"Time": 0.5, "Value": 0.25, "InterpMode": "RCIM_Cubic", "TangentMode": "RCTM_User", "ArriveTangent": 0, "LeaveTangent": 0}
    ]}}})",
                                                       Error));
    ASSERT_NE(Tilt, nullptr) << Error;
    ASSERT_EQ(Tilt->FloatCurve.Keys.Num(), 3);
    EXPECT_EQ(Tilt->FloatCurve.Keys[0].Time, 0.f);
    EXPECT_EQ(Tilt->GetFloatValue(0.25f), 0.f) << "constant";
    // Halfway from 0.5 to 1 with flat tangents on both sides the curve is at half the rise: 0.25 +
    // 0.75 * 0.5 = 0.625.
    EXPECT_NEAR(Tilt->GetFloatValue(0.75f), 0.625f, 1e-5f) << "cubic: flat leave, flat arrive at the last key";
    EXPECT_EQ(Tilt->GetFloatValue(5), 1.f);

    // An unknown enum name refuses the whole asset, and the error gives the full property path
    // with the key index, so the author can find the entry.
    EXPECT_EQ(LoadFromJson("Curve_Bad", R"({"Class": "/Script/Engine.CurveFloat", "Properties": {"FloatCurve": {"Keys": [{"Time": 0, "InterpMode": "RCIM_Bezier"}]}}})",
                           Error),
              nullptr);
    EXPECT_TRUE(Error.Contains("FloatCurve.Keys[0].InterpMode")) << Error;
}
