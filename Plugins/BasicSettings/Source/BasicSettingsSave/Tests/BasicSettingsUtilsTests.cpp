/*
 * Checks the static helpers of UBasicSettings_Utils and the IntroSort template against worked
 * values. The numeric tests are mostly tables of input and expected result, while tests that need
 * actors or components take a new world from the FUtilsWorldTest fixture. Sorting runs through a
 * delegate bound to CompareRanks, which is defined here ahead of the tests. Several tests touch
 * process-wide objects (the console manager, the settings defaults, the audio device), so those
 * that change the UI scale or the audio device put them back at their end.
 */
#include "AudioComponent.h"
#include "AudioDevice.h"
#include "BasicSettings_Utils.h"
#include "Components/ContentWidgets.h"
#include "HAL/ConsoleManager.h"
#include "IntroSort.h"
#include "MaterialInterface.h"
#include "Misc/FileHelper.h"
#include "ScopedTestProject.h"
#include "Sound.h"
#include "UserInterfaceSettings.h"
#include "UtilsTestObjects.h"
#include "World.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>

// Strictly less-than, so two equal ranks give false both ways round, as a sort needs from its
// ordering. The casts are checked, so the arrays handed to the sort may hold only UUtilsTestItem
// objects. Calls lets the test prove that the delegate was really reached.
void UUtilsTestComparer::CompareRanks(UObject* ObjectA, UObject* ObjectB, bool& Result)
{
    ++Calls;
    Result = CastChecked<UUtilsTestItem>(ObjectA)->Rank < CastChecked<UUtilsTestItem>(ObjectB)->Rank;
}

namespace
{
using Utils = UBasicSettings_Utils;

// One table row. Got is computed while the table is being built, so What is the only clue to the
// call that failed.
struct FFloatCase
{
    const char* What;
    float Got;
    float Expected;
};

TEST(BasicSettingsUtilsTest, FloatFunctionsFollowTheirDefinitions)
{
    // Several rows pin down edges. A positive multiple of the range wraps to the range itself, not
    // to 0, while 0 stays 0. Angle360to180 keeps both 180 and -180: 900 - 720 = 180, and -540 +
    // 360 = -180. With an empty input range (2 to 2), a value above it gives the upper output and
    // one below it the lower. LinePointDist measures to the endless line: (20, 3, 4) lies past
    // End, yet the answer is sqrt(9 + 16) = 5.
    const FFloatCase Cases[] = {
        {"Wrap(250, 100)", Utils::Wrap(250.f, 100.f), 50.f},
        {"Wrap(100, 100)", Utils::Wrap(100.f, 100.f), 100.f},
        {"Wrap(-50, 100)", Utils::Wrap(-50.f, 100.f), 50.f},
        {"Wrap(-250, 100)", Utils::Wrap(-250.f, 100.f), -150.f}, // raised by one range only
        {"Wrap(5, 0)", Utils::Wrap(5.f, 0.f), 5.f},
        {"Wrap(5, -10)", Utils::Wrap(5.f, -10.f), 5.f},
        {"Wrap(0, 100)", Utils::Wrap(0.f, 100.f), 0.f},
        {"Wrap(1e9, 100)", Utils::Wrap(1e9f, 100.f), 100.f},
        {"Approach(10, 8, 5)", Utils::Approach(10.f, 8.f, 5.f), 10.f},
        {"Approach(0, 8, 5)", Utils::Approach(0.f, 8.f, 5.f), 3.f},
        {"Approach(8, 8, 5)", Utils::Approach(8.f, 8.f, 5.f), 8.f},
        {"Angle180to360(-90)", Utils::Angle180to360(-90.f), 270.f},
        {"Angle180to360(360)", Utils::Angle180to360(360.f), 0.f},
        {"Angle180to360(-720)", Utils::Angle180to360(-720.f), 0.f},
        {"Angle180to360(1000)", Utils::Angle180to360(1000.f), 280.f},
        {"Angle180to360(3.6e9)", Utils::Angle180to360(3.6e9f), std::fmod(3.6e9f, 360.f)},
        {"Angle360to180(270)", Utils::Angle360to180(270.f), -90.f},
        {"Angle360to180(180)", Utils::Angle360to180(180.f), 180.f},
        {"Angle360to180(-180)", Utils::Angle360to180(-180.f), -180.f},
        {"Angle360to180(-540)", Utils::Angle360to180(-540.f), -180.f},
        {"Angle360to180(900)", Utils::Angle360to180(900.f), 180.f},
        {"RemapFloat(5, 2, 2, 10, 20)", Utils::RemapFloat(5.f, 2.f, 2.f, 10.f, 20.f), 20.f},
        {"RemapFloat(1, 2, 2, 10, 20)", Utils::RemapFloat(1.f, 2.f, 2.f, 10.f, 20.f), 10.f},
        {"RemapFloat(30, 0, 10, 0, 1)", Utils::RemapFloat(30.f, 0.f, 10.f, 0.f, 1.f), 3.f},
        {"RemapFloatClamped(30, 0, 10, 0, 1)", Utils::RemapFloatClamped(30.f, 0.f, 10.f, 0.f, 1.f), 1.f},
        {"RemapFloatClamped(-5, 0, 10, 0, 1)", Utils::RemapFloatClamped(-5.f, 0.f, 10.f, 0.f, 1.f), 0.f},
        {"RemapFloatClamped(5, 2, 2, 10, 20)", Utils::RemapFloatClamped(5.f, 2.f, 2.f, 10.f, 20.f), 20.f},
        {"LinePointDist line", Utils::LinePointDist(FVector(0, 0, 0), FVector(10, 0, 0), FVector(20, 3, 4)), 5.f},
        {"LinePointDist point", Utils::LinePointDist(FVector(1, 1, 1), FVector(1, 1, 1), FVector(1, 4, 5)), 5.f},
    };
    for (const FFloatCase& Case : Cases)
    {
        EXPECT_FLOAT_EQ(Case.Got, Case.Expected) << Case.What;
    }
}

TEST(BasicSettingsUtilsTest, IntegerRemapTruncatesAndCannotOverflow)
{
    // Halfway through 0..10 maps to 1.5 in 0..3, and the fraction is dropped.
    EXPECT_EQ(Utils::RemapIntClamped(5, 0, 10, 0, 3), 1);
    EXPECT_EQ(Utils::RemapIntClamped(20, 0, 10, 0, 3), 3);
    EXPECT_EQ(Utils::RemapIntClamped(5, 2, 2, 10, 20), 20);
    EXPECT_EQ(Utils::RemapIntClamped(1, 2, 2, 10, 20), 10);
    // The exact value is -1.5, so -1 shows truncation towards zero; rounding down would give -2.
    EXPECT_EQ(Utils::RemapIntClamped(5, 0, 10, 0, -3), -1);
    EXPECT_EQ(Utils::RemapIntClamped(MAX_int32, MIN_int32, MAX_int32, MIN_int32, MAX_int32), MIN_int32); // 2^31 is beyond int32
    // The input span is 2^32 - 1, which does not fit in int32, so the differences have to be taken
    // in a wider type. Zero lies halfway along that span and so maps to 50.
    EXPECT_EQ(Utils::RemapIntClamped(0, MIN_int32, MAX_int32, 0, 100), 50);
}

TEST(BasicSettingsUtilsTest, NonFiniteInputsNeverHang)
{
    // NaN and infinity have no meaningful angle or wrapped value, so they pass through as they
    // are. A helper that reduced its input by repeated subtraction would never finish on infinity.
    const float Inf = std::numeric_limits<float>::infinity();
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    EXPECT_TRUE(std::isnan(Utils::Angle180to360(NaN)));
    EXPECT_TRUE(std::isinf(Utils::Angle360to180(-Inf)));
    EXPECT_TRUE(std::isinf(Utils::Wrap(Inf, 100.f)));
    // A NaN range is treated like a zero or negative one: the value comes back unchanged.
    EXPECT_EQ(Utils::Wrap(5.f, NaN), 5.f);
    // Floats of this size lie much further apart than 360, so subtracting 360 in a loop would
    // never change the value. Only the output range is checked, because the exact remainder is of
    // no interest here.
    const float Huge = Utils::Angle360to180(3.0e38f);
    EXPECT_TRUE(Huge >= -180.f && Huge <= 180.f);
}

TEST(BasicSettingsUtilsTest, RotateYawTowardsTurnsTheShortWay)
{
    // From 170 to -170 the short way is 20 degrees up through 180, so speed 5 gives 175. Speed 50
    // exceeds those 20 degrees and must stop on the target instead of passing it.
    const struct
    {
        float From, To, Speed, Expected;
    } Cases[] = {
        {170.f, -170.f, 5.f, 175.f},
        {170.f, -170.f, 50.f, -170.f},
        {-170.f, 170.f, 5.f, -175.f},
        {10.f, 40.f, 5.f, 15.f},
        {10.f, 10.f, 5.f, 10.f},
    };
    for (const auto& Case : Cases)
    {
        // The current rotation has pitch 12 and roll 3 while the target has 0 for both, so the
        // checks below show that only yaw is turned.
        const FRotator Result = Utils::RotateYawTowards(FRotator(12.f, Case.From, 3.f), FRotator(0.f, Case.To, 0.f), Case.Speed);
        EXPECT_FLOAT_EQ(Result.Yaw, Case.Expected) << Case.From << " -> " << Case.To;
        EXPECT_FLOAT_EQ(Result.Pitch, 12.f);
        EXPECT_FLOAT_EQ(Result.Roll, 3.f);
    }
}

TEST(BasicSettingsUtilsTest, ClosestPointStaysOnTheSegment)
{
    const FVector Start(0, 0, 0);
    const FVector End(10, 0, 0);
    // The projection falls inside the segment here. In the next two calls it falls at x = -4 and x
    // = 14, outside 0..10, and is held to the nearer end.
    EXPECT_EQ(Utils::GetClosestPointToLine(Start, End, FVector(4, 5, 0)), FVector(4, 0, 0));
    EXPECT_EQ(Utils::GetClosestPointToLine(Start, End, FVector(-4, 5, 0)), Start);
    EXPECT_EQ(Utils::GetClosestPointToLine(Start, End, FVector(14, 5, 0)), End);
    // A segment of no length has no direction to project on, so its single point is the answer.
    EXPECT_EQ(Utils::GetClosestPointToLine(FVector(3, 3, 3), FVector(3, 3, 3), FVector(9, 9, 9)), FVector(3, 3, 3));
}

TEST(BasicSettingsUtilsTest, ColoursAndVectorsConvert)
{
    // A vector has no fourth component, so alpha comes out as 0, not as opaque 1. The way back
    // drops alpha.
    const FLinearColor Colour = Utils::GetColorFromVector(FVector(0.1f, 0.2f, 0.3f));
    EXPECT_FLOAT_EQ(Colour.R, 0.1f);
    EXPECT_FLOAT_EQ(Colour.G, 0.2f);
    EXPECT_FLOAT_EQ(Colour.B, 0.3f);
    EXPECT_FLOAT_EQ(Colour.A, 0.f);
    EXPECT_EQ(Utils::GetVectorFromColor(FLinearColor(1.f, 2.f, 3.f, 4.f)), FVector(1.f, 2.f, 3.f));
}

TEST(BasicSettingsUtilsTest, UpdateTimerRunsOutAtZero)
{
    float Timer = 0.5f;
    // Reaching exactly 0 already counts as run out. The values used are exact in binary, so
    // comparing with 0 is reliable.
    EXPECT_TRUE(Utils::UpdateTimer(Timer, 0.5f));
    EXPECT_EQ(Timer, 0.f);
    Timer = 1.f;
    EXPECT_FALSE(Utils::UpdateTimer(Timer, 0.25f));
    EXPECT_FLOAT_EQ(Timer, 0.75f);
    // 0.75 - 2 would leave -1.25; the timer is held at 0 so that no negative rest carries over.
    EXPECT_TRUE(Utils::UpdateTimer(Timer, 2.f));
    EXPECT_EQ(Timer, 0.f);
}

TEST(BasicSettingsUtilsTest, ConsoleVariablesByName)
{
    // One integer and one text variable, registered under names of their own so that the sets
    // below disturb no real setting.
    IConsoleManager::Get().RegisterConsoleVariable("Tessaron.UtilsTest.Number", 3, "test");
    IConsoleManager::Get().RegisterConsoleVariable("Tessaron.UtilsTest.Text", FString("abc"), "test");

    EXPECT_EQ(Utils::GetConsoleVariableInt("Tessaron.UtilsTest.Number"), 3);
    EXPECT_TRUE(Utils::GetConsoleVariableBoolean("Tessaron.UtilsTest.Number"));
    // The variable was registered as an integer, so 2.5 is stored as 2: the type given at
    // registration decides, not the type of the setter.
    Utils::SetConsoleVariableFloat("Tessaron.UtilsTest.Number", 2.5f);
    EXPECT_EQ(Utils::GetConsoleVariableInt("Tessaron.UtilsTest.Number"), 2);
    Utils::SetConsoleVariableBoolean("Tessaron.UtilsTest.Number", false);
    EXPECT_FALSE(Utils::GetConsoleVariableBoolean("Tessaron.UtilsTest.Number"));
    Utils::SetConsoleVariableInt("Tessaron.UtilsTest.Number", 7);
    EXPECT_FLOAT_EQ(Utils::GetConsoleVariableFloat("Tessaron.UtilsTest.Number"), 7.f);
    // Sets made through the helpers carry the console's priority, which matters when another
    // source later tries to change the same variable.
    EXPECT_EQ(IConsoleManager::Get().FindConsoleVariable("Tessaron.UtilsTest.Number")->GetSetBy(), ECVF_SetByConsole);
    Utils::SetConsoleVariableString("Tessaron.UtilsTest.Text", "x y");
    EXPECT_TRUE(Utils::GetConsoleVariableString("Tessaron.UtilsTest.Text").Equals("x y"));

    // Unknown names read as neutral values and ignore sets.
    Utils::SetConsoleVariableInt("Tessaron.UtilsTest.Missing", 5);
    // Looked up before the reads below, to show that the ignored set did not create the variable.
    EXPECT_FALSE(IConsoleManager::Get().FindConsoleVariable("Tessaron.UtilsTest.Missing"));
    EXPECT_FALSE(Utils::GetConsoleVariableBoolean("Tessaron.UtilsTest.Missing"));
    EXPECT_EQ(Utils::GetConsoleVariableInt("Tessaron.UtilsTest.Missing"), 0);
    EXPECT_EQ(Utils::GetConsoleVariableFloat("Tessaron.UtilsTest.Missing"), 0.f);
    EXPECT_TRUE(Utils::GetConsoleVariableString("Tessaron.UtilsTest.Missing").IsEmpty());
}

// Gives each test that uses it a world of its own. The static counter is raised before use, so the
// package paths run UtilsTestWorld1, UtilsTestWorld2 and so on, and no two tests share one.
class FUtilsWorldTest : public ::testing::Test
{
protected:
    UWorld* World = nullptr;
    void SetUp() override
    {
        static int32 Count = 0;
        World = UWorld::CreateWorld(nullptr, FString::Printf("/Game/Maps/UtilsTestWorld%d", ++Count));
    }
};

TEST_F(FUtilsWorldTest, ComponentsAreFoundByExactName)
{
    AUtilsTestActor* Actor = World->SpawnActor<AUtilsTestActor>();
    UUtilsTestComponent* Tower = NewObject<UUtilsTestComponent>(Actor, "Tower");
    // An FName is a base text plus a number. Both components share the text "Tower" and differ
    // only in the number, so a lookup that compared the text alone could return the wrong one.
    UUtilsTestComponent* Tower2 = NewObject<UUtilsTestComponent>(Actor, FName("Tower", NAME_EXTERNAL_TO_INTERNAL(2)));
    EXPECT_EQ(Utils::GetComponentByName(Actor, "Tower"), Tower);
    EXPECT_EQ(Utils::GetComponentByName(Actor, FName("Tower", NAME_EXTERNAL_TO_INTERNAL(2))), Tower2);
    EXPECT_EQ(Utils::GetComponentByName(Actor, "Wall"), nullptr);
    EXPECT_EQ(Utils::GetComponentByName(nullptr, "Tower"), nullptr);
}

TEST_F(FUtilsWorldTest, CopyPropertiesCopiesSharedPropertiesByFilter)
{
    UObject* Asset = NewObject<UUtilsTestItem>();
    AUtilsTestActor* Other = World->SpawnActor<AUtilsTestActor>();
    // Builds a new source for each case. Its numbers are all nonzero, so a property that was
    // filtered out shows up as 0 on the target.
    auto MakeSource = [&]() {
        AUtilsTestActor* Source = World->SpawnActor<AUtilsTestActor>();
        Source->Saved = 1;
        Source->Editable = 2;
        Source->Plain = 3;
        Source->Fixed[0] = 4;
        Source->Fixed[1] = 5;
        Source->AssetRef = Asset;
        Source->ActorRef = Other;
        Source->Names = {"a", "b"};
        return Source;
    };
    // The two property filters add up: with both set, only Saved passes, because it is the one
    // checked property that is both saved and editable. Fixed, Names and the two references are
    // saved but not editable. Ignoring assets drops AssetRef but still copies ActorRef.
    const struct
    {
        bool bSaved, bEditable, bIgnoreAssets;
        int32 Saved, Editable, Plain, Fixed1;
        bool bAsset, bActor;
    } Cases[] = {
        {false, false, false, 1, 2, 3, 5, true, true},
        {true, false, false, 1, 0, 0, 5, true, true},
        {false, true, false, 1, 2, 0, 0, false, false},
        {true, true, false, 1, 0, 0, 0, false, false},
        {false, false, true, 1, 2, 3, 5, false, true},
    };
    for (const auto& Case : Cases)
    {
        AUtilsTestActor* Source = MakeSource();
        AUtilsTestActor* Target = World->SpawnActor<AUtilsTestActor>();
        Utils::CopyProperties(Source, Target, Case.bSaved, Case.bEditable, Case.bIgnoreAssets);
        EXPECT_EQ(Target->Saved, Case.Saved);
        EXPECT_EQ(Target->Editable, Case.Editable);
        EXPECT_EQ(Target->Plain, Case.Plain);
        // Fixed1 stands for the whole array: 5 means that element 0 must have arrived as 4, and 0
        // means that neither element was copied. This catches a copy that handles only the first
        // element.
        EXPECT_EQ(Target->Fixed[0], Case.Fixed1 ? 4 : 0);
        EXPECT_EQ(Target->Fixed[1], Case.Fixed1);
        EXPECT_EQ(Target->AssetRef == Asset, Case.bAsset);
        EXPECT_EQ(Target->ActorRef == Other, Case.bActor);
        EXPECT_EQ(Target->Names.Num(), Case.bEditable ? 0 : 2);
    }

    // A property of the same name declared by another class is not the same property.
    AUtilsTestActor* Source = MakeSource();
    AUtilsTestOtherActor* Unrelated = World->SpawnActor<AUtilsTestOtherActor>();
    Utils::CopyProperties(Source, Unrelated, false, false, false);
    EXPECT_EQ(Unrelated->Saved, 0);
    // A null target, and a source copied onto itself, must simply return with the source
    // unchanged.
    Utils::CopyProperties(Source, nullptr, false, false, false);
    Utils::CopyProperties(Source, Source, false, false, false);
    EXPECT_EQ(Source->Saved, 1);
}

TEST_F(FUtilsWorldTest, ReferencingObjectsAreTheDirectHolders)
{
    // Direct and InArray hold Target strongly, one in a field and one in an array. Indirect
    // reaches it only through Direct, WeakOnly holds a weak reference and Target links to itself,
    // so none of these three may be reported.
    UUtilsTestItem* Target = NewObject<UUtilsTestItem>();
    UUtilsTestItem* Direct = NewObject<UUtilsTestItem>();
    Direct->Link = Target;
    UUtilsTestItem* InArray = NewObject<UUtilsTestItem>();
    InArray->Links = {nullptr, Target};
    UUtilsTestItem* Indirect = NewObject<UUtilsTestItem>();
    Indirect->Link = Direct;
    UUtilsTestItem* WeakOnly = NewObject<UUtilsTestItem>();
    WeakOnly->WeakLink = Target;
    Target->Link = Target;

    TArray<UObject*> Found;
    EXPECT_TRUE(Utils::FindReferincingObjects_Expensive(Target, Found));
    EXPECT_EQ(Found, (TArray<UObject*>{Direct, InArray}));
    // The search has to visit references without clearing or replacing them.
    EXPECT_EQ(Direct->Link, Target);

    UUtilsTestItem* Alone = NewObject<UUtilsTestItem>();
    // Found still holds the two results from above, so this also shows that the output is emptied
    // when nothing refers to the object.
    EXPECT_FALSE(Utils::FindReferincingObjects_Expensive(Alone, Found));
    EXPECT_TRUE(Found.IsEmpty());
    // Puts an entry back so that the null call can be seen to clear the array as well.
    Found.Add(Alone);
    EXPECT_FALSE(Utils::FindReferincingObjects_Expensive(nullptr, Found));
    EXPECT_TRUE(Found.IsEmpty());
}

TEST(BasicSettingsUtilsTest, SortingThroughTheDelegate)
{
    UUtilsTestComparer* Comparer = NewObject<UUtilsTestComparer>();
    DelegateUBasicSettingsCompareObjects ByRank;
    // Binding goes by function name, so this text must match the reflected function on the
    // comparer.
    ByRank.BindUFunction(Comparer, "CompareRanks");
    TArray<UObject*> Items;
    // Rank 3 appears twice. The sort is not stable, so the test compares ranks and never which of
    // the two equal items comes first.
    for (const int32 Rank : {5, 3, 9, 1, 7, 3, 8, 2, 6, 4, 0, 11})
    {
        UUtilsTestItem* Item = NewObject<UUtilsTestItem>();
        Item->Rank = Rank;
        Items.Add(Item);
    }
    auto Ranks = [](const TArray<UObject*>& Objects) {
        TArray<int32> Result;
        for (UObject* Object : Objects)
        {
            Result.Add(CastChecked<UUtilsTestItem>(Object)->Rank);
        }
        return Result;
    };
    const TArray<int32> Before = Ranks(Items);

    const TArray<UObject*> Ascending = Utils::SortObjectArray(Items, ByRank, false);
    EXPECT_EQ(Ranks(Ascending), (TArray<int32>{0, 1, 2, 3, 3, 4, 5, 6, 7, 8, 9, 11}));
    // SortObjectArray returns a sorted copy; the input must keep its order.
    EXPECT_EQ(Ranks(Items), Before);
    EXPECT_GT(Comparer->Calls, 0);

    Utils::SortObjectArrayDirectly(Items, ByRank, true);
    EXPECT_EQ(Ranks(Items), (TArray<int32>{11, 9, 8, 7, 6, 5, 4, 3, 3, 2, 1, 0}));

    const DelegateUBasicSettingsCompareObjects Unbound;
    // Items is in descending order by now, so these three have ranks 7, 11 and 3. That is neither
    // ascending nor descending, so sorting either way would show. Without a bound comparison the
    // order must stay as it is.
    TArray<UObject*> Shuffled = {Items[3], Items[0], Items[7]};
    EXPECT_EQ(Utils::SortObjectArray(Shuffled, Unbound, false), Shuffled);
    const TArray<UObject*> Copy = Shuffled;
    Utils::SortObjectArrayDirectly(Shuffled, Unbound, false);
    EXPECT_EQ(Shuffled, Copy);
}

TEST(BasicSettingsUtilsTest, IntroSortSortsEveryShapeAndSurvivesInconsistentOrders)
{
    // A fixed seed gives the same sequence in each run, so a failing round can be repeated.
    std::mt19937 Random(7);
    for (int32 Round = 0; Round < 300; ++Round)
    {
        TArray<int32> Values;
        // Lengths run from 0 to 99 and come round three times in the 300 rounds, which covers
        // empty and one-element arrays too.
        const int32 Count = Round % 100;
        for (int32 i = 0; i < Count; ++i)
        {
            // Each fifth round draws from only three values, so that long runs of duplicates are
            // sorted as well.
            Values.Add(static_cast<int32>(Random() % (Round % 5 == 0 ? 3 : 1000)));
        }
        TArray<int32> Expected = Values;
        std::sort(Expected.GetData(), Expected.GetData() + Expected.Num());
        IntroSort(Values.GetData(), Values.Num(), [](int32 A, int32 B) { return A < B; });
        EXPECT_EQ(Values, Expected) << Round;
        // This comparison answers at random and so contradicts itself. No order can be expected;
        // the call only has to return without running outside the array, which a partition loop
        // that relies on a consistent order might do.
        IntroSort(Values.GetData(), Values.Num(), [&Random](int32, int32) { return Random() % 2 == 0; });
    }
    TArray<int32> Same;
    // 5000 equal values are a bad case for a simple quicksort, whose partitions can become
    // completely one-sided and its recursion as deep as the array is long.
    Same.Init(4, 5000);
    IntroSort(Same.GetData(), Same.Num(), [](int32 A, int32 B) { return A < B; });
    EXPECT_EQ(Same.Num(), 5000);
}

TEST(BasicSettingsUtilsTest, UIScaleIsTheApplicationScaleAndPersists)
{
    FScopedTestProject Project;
    UUserInterfaceSettings* Settings = GetMutableDefault<UUserInterfaceSettings>();
    // The settings object is the class default shared by the whole process, so the old scale is
    // kept here and put back at the end.
    const float Before = Settings->ApplicationScale;
    EXPECT_EQ(Utils::GetUIScale(), Before);

    Utils::SetUIScale(1.25f);
    EXPECT_EQ(Utils::GetUIScale(), 1.25f);
    FString Ini;
    // An assertion, because the checks after it mean nothing without the text of the file.
    ASSERT_TRUE(FFileHelper::LoadFileToString(Ini, Project.Path("Saved/Config/Engine.ini")));
    EXPECT_TRUE(Ini.Contains("[/Script/Engine.UserInterfaceSettings]")) << *Ini;
    EXPECT_TRUE(Ini.Contains("ApplicationScale=1.25")) << *Ini;
    Settings->ApplicationScale = Before;
}

TEST(BasicSettingsUtilsTest, ScaleboxScaleIsTheLastLayoutsScale)
{
    UScaleBox* Box = NewObject<UScaleBox>();
    USizeBox* Content = NewObject<USizeBox>();
    // The content wants 200 by 100 and is later given 100 by 80. The ratios are 0.5 and 0.8, and
    // the smaller one wins so that the content fits both ways.
    Content->SetWidthOverride(200.f);
    Content->SetHeightOverride(100.f);
    Box->SetContent(Content);
    EXPECT_EQ(Utils::GetWidgetScaleboxScale(nullptr), 1.f);
    EXPECT_EQ(Utils::GetWidgetScaleboxScale(Box), 1.f); // nothing built yet

    const TSharedRef<SWidget> Built = Box->TakeWidget();
    EXPECT_EQ(Utils::GetWidgetScaleboxScale(Box), 1.f); // built, never laid out
    // The prepass works out the desired sizes that arranging needs, so it has to come before
    // ArrangeChildren.
    Built->SlatePrepass();
    FArrangedChildren Children;
    Built->ArrangeChildren(FGeometry::MakeRoot(FVector2D(100.f, 80.f), FVector2D(0.f, 0.f), 1.f), Children);
    EXPECT_FLOAT_EQ(Utils::GetWidgetScaleboxScale(Box), 0.5f);
}

TEST_F(FUtilsWorldTest, AudioPlayTimeCountsWithinOnePlay)
{
    // The audio device is shared by the process, so it is reset both before and after this test.
    FAudioDevice::Get().Reset();
    AUtilsTestActor* Actor = World->SpawnActor<AUtilsTestActor>();
    UAudioComponent* Audio = NewObject<UAudioComponent>(Actor);
    USoundWave* Sound = NewObject<USoundWave>();
    Sound->Duration = 4.f;
    Audio->SetSound(Sound);
    EXPECT_EQ(Utils::GetAudioPlayTime(nullptr), 0.f);
    EXPECT_EQ(Utils::GetAudioPlayTime(Audio), 0.f); // not active yet

    Audio->Play();
    // Moves the recorded start back instead of waiting, so 2.5 seconds seem to have passed.
    Audio->TimeAudioComponentPlayed = FAudioDevice::Get().GetAudioTimeSeconds() - 2.5;
    EXPECT_FLOAT_EQ(Utils::GetAudioPlayTime(Audio), 2.5f);
    // 9 seconds into a sound of 4 seconds is 1 second into its third play.
    Audio->TimeAudioComponentPlayed = FAudioDevice::Get().GetAudioTimeSeconds() - 9.0;
    EXPECT_FLOAT_EQ(Utils::GetAudioPlayTime(Audio), 1.f);
    // An exact multiple of the length reads as the end of a play (4), not as the start of the next
    // (0), the same edge as Wrap(100, 100).
    Audio->TimeAudioComponentPlayed = FAudioDevice::Get().GetAudioTimeSeconds() - 8.0;
    EXPECT_FLOAT_EQ(Utils::GetAudioPlayTime(Audio), 4.f);

    Sound->Duration = 0.f; // a sound without length is never reduced
    EXPECT_FLOAT_EQ(Utils::GetAudioPlayTime(Audio), 8.f);
    // The component has not been stopped yet, so the 0 comes from the sound being marked for
    // destruction.
    Sound->MarkPendingKill();
    EXPECT_EQ(Utils::GetAudioPlayTime(Audio), 0.f);
    Audio->Stop();
    FAudioDevice::Get().Reset();
}

TEST_F(FUtilsWorldTest, DynamicMaterialsTakeTheMaterialsValues)
{
    UMaterial* Base = NewObject<UMaterial>();
    Base->ScalarParameters.Add(FScalarParameterValue{FName("Glow"), 0.5f});
    Base->VectorParameters.Add(FVectorParameterValue{FName("Tint"), FLinearColor(1.f, 0.f, 0.f, 1.f)});
    UMaterialInstanceDynamic* Current = UMaterialInstanceDynamic::Create(Base, World);
    Current->SetScalarParameterValue(FName("Glow"), 9.f);
    // Other overrides only Glow and inherits Tint from Base, so the copy below must deliver
    // inherited values as well as its own overrides.
    UMaterialInstanceDynamic* Other = UMaterialInstanceDynamic::Create(Base, World);
    Other->SetScalarParameterValue(FName("Glow"), 2.f);

    // Two effects are checked: Current takes over Other's values, its Glow going from 9 to 2, and
    // a separate new instance with Other as its parent is returned.
    UMaterialInstanceDynamic* Made = Utils::CopyOrCreateDynamicMaterial(World, Current, Other);
    ASSERT_TRUE(Made);
    EXPECT_NE(Made, Current);
    EXPECT_EQ(Made->Parent, Other);
    EXPECT_FLOAT_EQ(Current->K2_GetScalarParameterValue(FName("Glow")), 2.f);
    EXPECT_EQ(Current->K2_GetVectorParameterValue(FName("Tint")), FLinearColor(1.f, 0.f, 0.f, 1.f));

    EXPECT_TRUE(Utils::CopyOrCreateDynamicMaterial(World, nullptr, Base));
    EXPECT_EQ(Utils::CopyOrCreateDynamicMaterial(World, Current, nullptr), nullptr);
}

TEST(BasicSettingsUtilsTest, EditorFunctionsDoNothingInTheGame)
{
    EXPECT_FALSE(Utils::IsEditor());
    // The visibility passed in makes no difference: even Visible comes back as Collapsed.
    for (ESlateVisibility Visibility : {ESlateVisibility::Visible, ESlateVisibility::Hidden, ESlateVisibility::Collapsed,
                                        ESlateVisibility::SelfHitTestInvisible})
    {
        EXPECT_EQ(Utils::GetEditorVisibleOnly(Visibility), ESlateVisibility::Collapsed);
    }
    EXPECT_GE(Utils::GetEditorTime(), 0.f);
    // These calls have no result to check; they only have to return quietly, even for null.
    Utils::OpenEditor(nullptr);
    Utils::OpenBlueprintEditor(nullptr);
    Utils::ShowPopUp(FText::FromString("ignored"));
}
} // namespace
