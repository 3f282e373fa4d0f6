/*
 * Tests how action nodes change int32 variables on a controller after an action, and how they
 * compare them. Change and Checker each build one entry, with a null name giving an empty FName,
 * and the node stands alone without a tree. The table tests write Gold, run one operation and
 * check the outcome, so no row depends on another. Results are expected to saturate at the int32
 * limits, and an entry that cannot be resolved is skipped or compares false.
 */
#include "UtilityAITestFixture.h"

namespace
{
using EChange = EUtilityAI_ValueChange;
using EMethod = EUtilityAI_Method;

class UtilityAIVariableTest : public FUtilityAITest
{
protected:
    UUtilityAITestActionNode* Node = nullptr;

    void SetUp() override
    {
        FUtilityAITest::SetUp();
        Node = Make<UUtilityAITestActionNode>();
    }

    static FControllerVariableModify Change(const char* Variable, EChange Method, int32 Value)
    {
        FControllerVariableModify Result;
        Result.Variable = Variable ? FName(Variable) : FName();
        Result.Method = Method;
        Result.Value = Value;
        return Result;
    }

    static FControllerVariableChecker Checker(const char* Variable, EMethod Method, int32 Value)
    {
        FControllerVariableChecker Result;
        Result.Variable = Variable ? FName(Variable) : FName();
        Result.Method = Method;
        Result.Value = Value;
        return Result;
    }
};
} // namespace

TEST_F(UtilityAIVariableTest, EveryChangeAtTheEdgeValues)
{
    // Results outside the int32 range stop at the nearest limit: 65536 * 65536 is 4294967296 and 0
    // - MIN_int32 is 2147483648, and both become MAX_int32. MIN_int32 / -1 also gives 2147483648,
    // which a plain int32 division could not hold. Division cuts towards zero, so -7 / 2 is -3.
    // The last row's method matches none of the named ones and leaves the variable at 5.
    const struct
    {
        EChange Method;
        int32 Current, Value, Expected;
    } Cases[] = {
        {EChange::Set, 5, -7, -7},
        {EChange::Increase, 5, 3, 8},
        {EChange::Increase, MAX_int32, 1, MAX_int32},
        {EChange::Increase, MIN_int32, -1, MIN_int32},
        {EChange::Decrease, 5, 3, 2},
        {EChange::Decrease, MIN_int32, 1, MIN_int32},
        {EChange::Decrease, 0, MIN_int32, MAX_int32},
        {EChange::Multiply, 6, -7, -42},
        {EChange::Multiply, 65536, 65536, MAX_int32},
        {EChange::Multiply, MIN_int32, -1, MAX_int32},
        {EChange::Divide, 7, 2, 3},
        {EChange::Divide, -7, 2, -3},
        {EChange::Divide, MIN_int32, -1, MAX_int32},
        {EChange::Divide, 9, 0, 9}, // skipped: the variable stays
        {EChange::Min, 5, 3, 3},
        {EChange::Min, 3, 5, 3},
        {EChange::Max, 5, 3, 5},
        {EChange::Max, MIN_int32, MAX_int32, MAX_int32},
        {static_cast<EChange>(7), 5, 3, 5},
    };
    for (const auto& Case : Cases)
    {
        Controller->Gold = Case.Current;
        // Replaces the list, so the change of the previous row is not applied again.
        Node->PostActionVariableChanges = {Change("Gold", Case.Method, Case.Value)};
        Node->ApplyPostActionVariableChanges(Controller);
        EXPECT_EQ(Controller->Gold, Case.Expected) << static_cast<int32>(Case.Method) << " " << Case.Current << " " << Case.Value;
    }
}

TEST_F(UtilityAIVariableTest, ChangesRunInOrderAlongTheClassChainAndSkipWhatIsNotAnInt32)
{
    UUtilityAITestDerivedController* Derived = Make<UUtilityAITestDerivedController>();
    Derived->FloatVariable = 2.5f;
    // Set and then Multiply gives 10 * 3 = 30; in the other order Gold would end at 10. The
    // unnamed, missing, float and int64 entries come before Renown, which shows that a skipped
    // entry does not end the list.
    Node->PostActionVariableChanges = {Change("Gold", EChange::Set, 10),       Change("Gold", EChange::Multiply, 3), Change(nullptr, EChange::Set, 1),
                                       Change("Missing", EChange::Set, 1),     Change("FloatVariable", EChange::Set, 9),
                                       Change("WideVariable", EChange::Set, 9), Change("Renown", EChange::Increase, 4)};
    Node->ApplyPostActionVariableChanges(Derived);
    EXPECT_EQ(Derived->Gold, 30) << "a variable of the superclass";
    EXPECT_EQ(Derived->Renown, 4);
    EXPECT_EQ(Derived->FloatVariable, 2.5f);
    EXPECT_EQ(Derived->WideVariable, 0);
    // There is nothing to compare here: the call with a null controller just has to return.
    Node->ApplyPostActionVariableChanges(nullptr);
}

TEST_F(UtilityAIVariableTest, EveryComparisonAtTheEdgeValues)
{
    // Current is the left operand, so Bigger asks whether Current > Value. The last row gives an
    // unnamed method two equal numbers, and false shows that it does not fall back to Equal.
    const struct
    {
        EMethod Method;
        int32 Current, Value;
        bool Expected;
    } Cases[] = {
        {EMethod::Equal, MAX_int32, MAX_int32, true},     {EMethod::Equal, 1, 2, false},
        {EMethod::NotEqual, MIN_int32, MAX_int32, true},  {EMethod::NotEqual, 0, 0, false},
        {EMethod::Bigger, MAX_int32, MAX_int32 - 1, true}, {EMethod::Bigger, 3, 3, false},
        {EMethod::BiggerOrEqual, 3, 3, true},             {EMethod::BiggerOrEqual, MIN_int32, MIN_int32 + 1, false},
        {EMethod::Smaller, MIN_int32, MIN_int32 + 1, true}, {EMethod::Smaller, 3, 3, false},
        {EMethod::SmallerOrEqual, 3, 3, true},            {EMethod::SmallerOrEqual, 4, 3, false},
        {static_cast<EMethod>(6), 3, 3, false},
    };
    for (const auto& Case : Cases)
    {
        Controller->Gold = Case.Current;
        EXPECT_EQ(UUtilityAIActionNode::CheckControllerValues(Controller, Checker("Gold", Case.Method, Case.Value)), Case.Expected)
            << static_cast<int32>(Case.Method) << " " << Case.Current << " " << Case.Value;
    }
}

TEST_F(UtilityAIVariableTest, AMissingControllerOrVariableComparesFalse)
{
    // The values are 0 on purpose: a float 0 has the same bits as an int32 0, so reading it as one
    // would match. False therefore has to come from the type check.
    Controller->FloatVariable = 0.f;
    EXPECT_FALSE(UUtilityAIActionNode::CheckControllerValues(nullptr, Checker("Gold", EMethod::Equal, 0)));
    EXPECT_FALSE(UUtilityAIActionNode::CheckControllerValues(Controller, Checker(nullptr, EMethod::Equal, 0)));
    EXPECT_FALSE(UUtilityAIActionNode::CheckControllerValues(Controller, Checker("Missing", EMethod::Equal, 0)));
    EXPECT_FALSE(UUtilityAIActionNode::CheckControllerValues(Controller, Checker("FloatVariable", EMethod::Equal, 0))) << "only int32 properties";
    // Gold is 0 on this controller too, so only the pending kill mark can make the comparison
    // false.
    UUtilityAITestController* Dying = Make<UUtilityAITestController>();
    Dying->MarkPendingKill();
    EXPECT_FALSE(UUtilityAIActionNode::CheckControllerValues(Dying, Checker("Gold", EMethod::Equal, 0)));
    // The same comparison on a live controller holds, which rules out a checker that refuses
    // everything.
    EXPECT_TRUE(UUtilityAIActionNode::CheckControllerValues(Controller, Checker("Gold", EMethod::Equal, 0)));
}
