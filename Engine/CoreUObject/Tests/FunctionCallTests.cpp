/*
 * Checks reflected function calls from lookup to execution. The first test covers what a UFunction
 * reports about its parameters, flags and path, which is the information the by-name helpers
 * compare with the caller's arguments. The next two call through those helpers, once with matching
 * arguments and once with mismatches that must fail with a message and no side effects. The last
 * one skips the helpers and hands ProcessEvent a parameter block directly.
 */
#include "TestObjects.h"

#include "CoreUObject.h"

#include <gtest/gtest.h>

#include <functional>

TEST(FunctionCalls, FunctionsKnowTheirShape)
{
    const UFunction* GetScore = UTestFamilyBase::StaticClass()->FindFunctionByName("GetScore");
    ASSERT_NE(GetScore, nullptr);
    // The return value is not counted: GetScore has Key and OutRank as parameters, and its float
    // result is reached through GetReturnProperty.
    ASSERT_EQ(GetScore->NumParms(), 2);
    EXPECT_EQ(GetScore->GetParam(0)->GetFName(), FName("Key"));
    EXPECT_TRUE(GetScore->GetParam(0)->IsA<FNameProperty>());
    EXPECT_TRUE(GetScore->GetParam(1)->HasAnyPropertyFlags(CPF_OutParm));
    EXPECT_TRUE(GetScore->GetReturnProperty()->IsA<FFloatProperty>());
    EXPECT_TRUE(GetScore->HasAnyFunctionFlags(FUNC_BlueprintCallable | FUNC_Const | FUNC_HasOutParms));
    // The template arguments are the return type, then the parameters in order, with an out
    // parameter given as its plain value type. Dropping the int32 or changing the result to void
    // must fail, as the next two checks show.
    EXPECT_TRUE((HasFunctionSignature<float, FName, int32>(GetScore)));
    EXPECT_FALSE((HasFunctionSignature<float, FName>(GetScore)));
    EXPECT_FALSE((HasFunctionSignature<void, FName, int32>(GetScore)));
    const UFunction* Describe = UTestFamilyBase::StaticClass()->FindFunctionByName("Describe");
    EXPECT_TRUE(Describe->GetParam(0)->HasAllPropertyFlags(CPF_ConstParm | CPF_ReferenceParm));
    EXPECT_EQ(Describe->GetPathName(), FString("/Script/CoreUObjectTests.TestFamilyBase:Describe"));
    // Supers and interfaces are searched.
    EXPECT_EQ(UTestContentFamily::StaticClass()->FindFunctionByName("GetScore"), GetScore);
    // GetSaveWeight comes from the save interface, so this lookup has to go beyond the chain of
    // parent classes.
    EXPECT_NE(UTestContentFamily::StaticClass()->FindFunctionByName("GetSaveWeight"), nullptr);
    EXPECT_EQ(UTestContentFamily::StaticClass()->FindFunctionByName("Nope"), nullptr);
}

TEST(FunctionCalls, ByNameReachTheMostDerivedOverride)
{
    UTestContentFamily* Family = NewObject<UTestContentFamily>();
    Family->Gold = 20;
    float Score = 0.f;
    int32 Rank = 0;
    FString Error;
    // The result variable comes before the error string and the function's own arguments after it.
    // Argument types are compared with the parameters, so the key is passed as an FName rather
    // than a bare literal, and Rank must be a variable to receive the out value.
    ASSERT_TRUE(CallFunctionByNameWithResult(Family, "GetScore", Score, &Error, FName("Double"), Rank)) << *Error;
    EXPECT_EQ(Score, 40.f);
    EXPECT_EQ(Rank, 7) << "out parameters come back";
    ASSERT_TRUE(CallFunctionByName(Family, "OnDayChanged", &Error, 3)) << *Error;
    // One call with day 3 adds 103, the combined effect of the override and its parent's body.
    EXPECT_EQ(Family->DaysSeen, 103) << "the override ran and called its parent's body";
    Family->OnDayChanged(1);
    // A direct C++ call has the same effect as one by name: day 1 adds 101, and 103 + 101 = 204.
    EXPECT_EQ(Family->DaysSeen, 204);
    FString Description;
    ASSERT_TRUE(CallFunctionByNameWithResult(Family, "Describe", Description, &Error, FString("Family ")));
    EXPECT_EQ(Description, "Family " + Family->GetName());
    int32 Sum = 0;
    ASSERT_TRUE(CallFunctionByNameWithResult(Family, "AddNumbers", Sum, &Error, 2, 3));
    EXPECT_EQ(Sum, 5);
    int32 Weight = 0;
    ASSERT_TRUE(CallFunctionByNameWithResult(Family, "GetSaveWeight", Weight, &Error, 4)) << *Error;
    EXPECT_EQ(Weight, 8) << "interface events reach the class's implementation";
    // The interface's static Execute_ function must reach the same implementation as the call by
    // name: 4 gives 8 above, and 5 gives 10 here.
    EXPECT_EQ(ITestSaveInterface::Execute_GetSaveWeight(Family, 5), 10);
}

TEST(FunctionCalls, MismatchedCallsAreRefusedWithoutCalling)
{
    UTestContentFamily* Family = NewObject<UTestContentFamily>();
    int32 Rank = 0;
    float Score = 0.f;
    // The call is stored as a function so that the loop can run each case with a fresh error
    // string. Expected is only a part of the message, so the rest of the wording may change.
    struct FCase
    {
        const char* What;
        std::function<bool(FString*)> Call;
        const char* Expected;
    };
    const FCase Cases[] = {
        {"missing function", [&](FString* E) { return CallFunctionByName(Family, "Nope", E); }, "has no function Nope"},
        {"too few", [&](FString* E) { return CallFunctionByName(Family, "GetScore", E, FName("A")); }, "takes 2 parameters, 1 given"},
        {"too many", [&](FString* E) { return CallFunctionByName(Family, "Ping", E, 1); }, "takes 0 parameters, 1 given"},
        {"wrong type", [&](FString* E) { return CallFunctionByName(Family, "GetScore", E, FString("A"), Rank); }, "parameter Key is FName, given FString"},
        {"float for int", [&](FString* E) { return CallFunctionByName(Family, "OnDayChanged", E, 1.5f); }, "parameter Day is int32, given float"},
        {"out needs a variable", [&](FString* E) { return CallFunctionByName(Family, "GetScore", E, FName("A"), 3); }, "OutRank needs a variable"},
        {"wrong result", [&](FString* E) { return CallFunctionByNameWithResult(Family, "Ping", Score, E); }, "returns nothing, not float"},
        {"result type", [&](FString* E) { return CallFunctionByNameWithResult(Family, "GetScore", Rank, E, FName("A"), Rank); }, "returns float, not int"},
        {"null object", [&](FString* E) { return CallFunctionByName(nullptr, "Ping", E); }, "null or pending-kill"},
    };
    for (const FCase& Case : Cases)
    {
        FString Error;
        EXPECT_FALSE(Case.Call(&Error)) << Case.What;
        EXPECT_TRUE(Error.Contains(Case.Expected)) << Case.What << ": " << *Error;
    }
    EXPECT_EQ(Family->PingCount, 0);
    EXPECT_EQ(Family->DaysSeen, 0);
    // Rank was passed to GetScore in two of the refused cases. It would hold 7 if either had run,
    // so 0 shows that the check comes before the call.
    EXPECT_EQ(Rank, 0);
}

TEST(FunctionCalls, ProcessEventWithAParameterBlock)
{
    UTestContentFamily* Family = NewObject<UTestContentFamily>();
    UFunction* Function = Family->FindFunctionChecked("GetScore");
    // The block is laid out for this one function. Its slots are untyped, so each cast must name
    // the slot's real type: FName for 0, int32 for 1 and float for the result.
    FFunctionParms Parms(Function);
    *static_cast<FName*>(Parms.GetParamPtr(0)) = FName("Other");
    Family->ProcessEvent(Function, Parms.Get());
    // The result and the out parameter are read from the same block that carried the input, so it
    // has to outlive the call.
    EXPECT_EQ(*static_cast<float*>(Parms.GetReturnValuePtr()), 10.5f);
    EXPECT_EQ(*static_cast<int32*>(Parms.GetParamPtr(1)), 7);

    FScopedFatalErrorCatcher Catcher;
    // UTestResource does not have GetScore, so ProcessEvent must refuse the function even though
    // the block itself fits it.
    UTestResource* Stranger = NewObject<UTestResource>();
    EXPECT_THROW(Stranger->ProcessEvent(Function, Parms.Get()), FFatalErrorException) << "a function of another class";
    EXPECT_THROW(Family->FindFunctionChecked("Nope"), FFatalErrorException);
}
