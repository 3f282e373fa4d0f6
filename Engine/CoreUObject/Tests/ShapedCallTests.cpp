/*
 * Calls reflected functions through a block of numbered slots, with parameters first and the
 * return value last. A block is built from a function, its inputs are set, Call runs it on a
 * target, and the results are read from the same block. The first test covers slot kinds, defaults
 * and type checks, the second a block too large to be stored inside the call object.
 */
#include "ShapedCallTestTypes.h"
#include "UObject/ShapedFunctionCall.h"
#include "UObject/UObjectGlobals.h"

#include <gtest/gtest.h>

TEST(ShapedCalls, SlotsAreTheParametersThenTheResult)
{
    UShapedCallTestTarget* Target = NewObject<UShapedCallTestTarget>();
    FShapedCallBlock Block(Target->FindFunction("Ratio"));
    ASSERT_EQ(Block.Num(), 3);
    EXPECT_TRUE(Block.HasReturnValue());
    EXPECT_TRUE(Block.IsObject(0));
    EXPECT_FALSE(Block.IsOutput(0));
    EXPECT_TRUE(Block.IsOutput(1)) << "an out parameter";
    EXPECT_TRUE(Block.IsOutput(2)) << "the return value";
    EXPECT_TRUE(Block.Is<float>(2));
    // The valid slots are 0 to 2. An index past either end answers false.
    EXPECT_FALSE(Block.Is<float>(3));
    EXPECT_FALSE(Block.IsObject(-1));
    EXPECT_EQ(Block.At<float>(1), 0.f) << "slots start at their defaults";
    EXPECT_TRUE(Block.SetObject(0, Target));
    EXPECT_EQ(Block.GetObject(0), Target);
    Block.Call(Target);
    // Other was set to Target, so Ratio writes 2 rather than 1.
    EXPECT_EQ(Block.At<float>(1), 2.f);
    EXPECT_EQ(Block.At<float>(2), 0.5f);

    FShapedCallBlock Typed(Target->FindFunction("IsSelf"));
    // A UClass is an object but not a UShapedCallTestTarget, so the slot refuses it and stays
    // null.
    EXPECT_FALSE(Typed.SetObject(0, Target->GetClass())) << "an object the slot's class does not accept";
    EXPECT_EQ(Typed.GetObject(0), nullptr);
    EXPECT_TRUE(Typed.SetObject(0, nullptr));
    EXPECT_TRUE(Typed.SetObject(0, Target));
    Typed.Call(Target);
    EXPECT_TRUE(Typed.At<bool>(1));
}

TEST(ShapedCalls, ALargeBlockWorksLikeASmallOne)
{
    UShapedCallTestTarget* Target = NewObject<UShapedCallTestTarget>();
    UFunction* Joined = Target->FindFunction("Joined");
    ASSERT_GT(Joined->GetParmsSize(), 96) << "the block does not fit inside the call object";
    FShapedCallBlock Block(Joined);
    ASSERT_EQ(Block.Num(), 6);
    // Slots 0 to 4 are inputs; slot 5 holds the returned string.
    for (int32 Slot = 0; Slot < 5; ++Slot)
    {
        ASSERT_TRUE(Block.Is<FString>(Slot));
        Block.At<FString>(Slot) = FString::Printf("a long enough text for the heap %d;", Slot);
    }
    Block.Call(Target);
    EXPECT_EQ(Block.At<FString>(5), Target->Seen);
    EXPECT_TRUE(Target->Seen.EndsWith("heap 4;"));
}
