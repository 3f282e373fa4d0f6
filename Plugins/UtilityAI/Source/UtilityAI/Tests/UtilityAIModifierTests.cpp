/*
 * Checks how a node turns its list of modifiers into one score, and how required modifiers decide
 * whether the node is valid. A modifier either has a fixed score or names a function on the node
 * or the controller, whose result is scaled and curved into points. Function lookups are cached on
 * the modifier and scores on the node, so a test has to reset the node before a new value can
 * count. Names that match no callable function of a supported shape end in a fatal error, whose
 * full text is compared.
 */
#include "UtilityAITestFixture.h"

#include <limits>

namespace
{
// Keeps one node below the root of a fresh tree. The helpers overwrite its modifier list, so one
// node can serve a whole table of cases.
class UtilityAIModifierTest : public FUtilityAITest
{
protected:
    UUtilityAITree* Tree = nullptr;
    UUtilityAITestActionNode* Node = nullptr;

    void SetUp() override
    {
        FUtilityAITest::SetUp();
        Tree = MakeTree();
        Node = AddNode<UUtilityAITestActionNode>(Tree->TreeRoot);
    }

    // Replaces the whole list so that the tested modifier is the only entry in Modifiers, then
    // resets, because the node would otherwise return the score cached by the previous call.
    // Points from ModifiersRequiredToBePositiveForValidity would still be added, so callers leave
    // that list empty.
    int32 ScoreOf(const FAIModifier& Tested, UObject* InController)
    {
        Node->Modifiers = {Tested};
        Node->ResetSelectionState(InController);
        return Node->GetScore(InController);
    }

    // The fatal message of scoring one modifier, or empty when it scores.
    FString FatalOf(const FAIModifier& Tested, UObject* InController)
    {
        // While the catcher is in scope, a fatal error arrives as an exception that can be read.
        // It has to exist before the scoring starts.
        FScopedFatalErrorCatcher Catcher;
        try
        {
            ScoreOf(Tested, InController);
        }
        catch (const FFatalErrorException& Error)
        {
            return Error.Message;
        }
        return FString();
    }
};
} // namespace

// A new node is usable without any setup: its single modifier has no name, so its score of 10
// counts as it stands.
TEST_F(UtilityAIModifierTest, ANewNodeHoldsOneFixedModifierWorthTen)
{
    UUtilityAIModifiersNode* Fresh = Make<UUtilityAIModifiersNode>(Tree);
    ASSERT_EQ(Fresh->Modifiers.Num(), 1);
    const FAIModifier& Fixed = Fresh->Modifiers[0];
    EXPECT_TRUE(Fixed.Name.IsNone());
    EXPECT_EQ(Fixed.Score, 10);
    EXPECT_EQ(Fixed.Min, 0.f);
    EXPECT_EQ(Fixed.Max, 1.f);
    EXPECT_EQ(Fixed.Curve, EAICurve::Linear);
    EXPECT_EQ(Fixed.Type, EModifierType::Base);
    EXPECT_FALSE(Fixed.NodeFunction);
    EXPECT_EQ(Fixed.DataAsset, nullptr);
    Fresh->ResetSelectionState(Controller);
    EXPECT_EQ(Fresh->GetScore(Controller), 10);
    EXPECT_EQ(Fresh->UniqueId, static_cast<uint32>(Fresh->GetUniqueID()));
}

TEST_F(UtilityAIModifierTest, EveryCallShapeGivesItsScore)
{
    const float NaN = std::numeric_limits<float>::quiet_NaN();
    using E = EModifierType;
    // Each row gives the modifier, the value its function returns, and the points expected.
    // Scaling goes value, unit range, curve, score, and then drops the fraction. With 5 in 0..10,
    // SmoothStart2 turns 0.5 into 0.25, and 2.5 points become 2; SmoothStop2 gives 0.75 and so 7.
    // For SmoothStep with 2.5 and a score of 100, 0.25 becomes 0.15625 and the result is 15.
    const struct
    {
        const char* Name;
        E Type;
        // True looks the function up on the node, false on the controller.
        bool bNode;
        int32 Score;
        float Min, Max;
        EAICurve Curve;
        // What the float functions return in this row; the bool functions use the next field.
        float FloatResult;
        bool BoolResult;
        int32 Expected;
    } Cases[] = {
        // No name: the fixed score, whatever the type.
        {nullptr, E::SingleValue, false, 7, 0, 10, EAICurve::Linear, 0, false, 7},
        {nullptr, E::ScaledValue, true, -4, 0, 10, EAICurve::SmoothStep, 0, false, -4},
        // SingleValue with the result only: 1 or 0, not the score.
        {"GetBool", E::SingleValue, false, 10, 0, 10, EAICurve::Linear, 0, true, 1},
        {"GetBool", E::SingleValue, false, 10, 0, 10, EAICurve::Linear, 0, false, 0},
        {"GetBoolOut", E::SingleValue, false, 10, 0, 10, EAICurve::Linear, 0, true, 1},
        {"NodeBool", E::SingleValue, true, 10, 0, 10, EAICurve::Linear, 0, true, 1},
        // SingleValue with the other object: the score or 0.
        {"BoolForNode", E::SingleValue, false, 10, 0, 10, EAICurve::Linear, 0, true, 10},
        {"BoolForNode", E::SingleValue, false, 10, 0, 10, EAICurve::Linear, 0, false, 0},
        {"NodeBoolForOut", E::SingleValue, true, 6, 0, 10, EAICurve::Linear, 0, true, 6},
        {"NodeBoolWithData", E::SingleValue, true, 6, 0, 10, EAICurve::Linear, 0, true, 6},
        // A named Base modifier is scaled like a ScaledValue one; 0..10 examples.
        {"GetFloat", E::Base, false, 10, 0, 10, EAICurve::Linear, 5, false, 5},
        {"GetFloat", E::Base, false, 10, 0, 10, EAICurve::Linear, 12, false, 10},
        {"GetFloat", E::Base, false, 10, 0, 10, EAICurve::Linear, -3, false, 0},
        {"GetFloatOut", E::ScaledValue, false, 10, 0, 10, EAICurve::Linear, 5, false, 5},
        {"FloatForNode", E::ScaledValue, false, 10, 0, 10, EAICurve::SmoothStart2, 5, false, 2},
        {"FloatForNodeOut", E::ScaledValue, false, 10, 0, 10, EAICurve::LinearReverse, 2, false, 8},
        {"NodeFloat", E::ScaledValue, true, 10, 0, 10, EAICurve::SmoothStop2, 5, false, 7},
        {"NodeFloatFor", E::Base, true, 100, 0, 10, EAICurve::SmoothStep, 2.5f, false, 15},
        {"NodeFloatWithData", E::ScaledValue, true, 10, 0, 10, EAICurve::SmoothStepReverse, 10, false, 0},
        {"GetFloat", E::ScaledValue, false, 10, 0, 10, static_cast<EAICurve>(9), 5, false, 5},
        // Max = Min: 1 above Min, 0 otherwise; NaN gives 0.
        {"GetFloat", E::ScaledValue, false, 10, 3, 3, EAICurve::Linear, 3.5f, false, 10},
        {"GetFloat", E::ScaledValue, false, 10, 3, 3, EAICurve::Linear, 3, false, 0},
        {"GetFloat", E::ScaledValue, false, 10, 3, 3, EAICurve::LinearReverse, 2, false, 10},
        {"GetFloat", E::ScaledValue, false, 10, 0, 10, EAICurve::Linear, NaN, false, 0},
        {"GetFloat", E::ScaledValue, false, -10, 0, 10, EAICurve::Linear, 5, false, -5},
        // The product saturates instead of turning into INT_MIN.
        {"GetFloat", E::ScaledValue, false, MAX_int32, 0, 10, EAICurve::Linear, 10, false, MAX_int32},
    };
    // One asset is set on every modifier in the table, which gives the functions with a data slot
    // something to receive.
    UUtilityAITestData* Data = Make<UUtilityAITestData>();
    for (const auto& Case : Cases)
    {
        FAIModifier Tested = Modifier(Case.Name, Case.Type, Case.bNode, Case.Score, Case.Min, Case.Max, Case.Curve);
        Tested.DataAsset = Data;
        // Both objects get the same results, so a row needs no separate columns for node functions
        // and controller functions.
        Controller->FloatResult = Node->FloatResult = Case.FloatResult;
        Controller->BoolResult = Node->BoolResult = Case.BoolResult;
        EXPECT_EQ(ScoreOf(Tested, Controller), Case.Expected) << (Case.Name ? Case.Name : "None") << " " << Case.FloatResult;
    }
}

// The called function receives the other party: a node function gets the controller and, if it has
// a slot for it, the data asset, while a controller function gets the node.
TEST_F(UtilityAIModifierTest, NodeFunctionsGetTheControllerAndControllerFunctionsGetTheNode)
{
    UUtilityAITestData* Data = Make<UUtilityAITestData>();
    FAIModifier WithData = Modifier("NodeFloatWithData", EModifierType::ScaledValue, true);
    WithData.DataAsset = Data;
    ScoreOf(WithData, Controller);
    EXPECT_EQ(Node->LastController, Controller);
    EXPECT_EQ(Node->LastData, Data);

    ScoreOf(Modifier("NodeFloatFor", EModifierType::ScaledValue, true), Controller);
    EXPECT_EQ(Node->LastController, Controller);
    ScoreOf(Modifier("FloatForNode", EModifierType::ScaledValue, false), Controller);
    EXPECT_EQ(Controller->LastArgument, Node);
    // The 0 is the score for a false BoolResult. With a true result this shape earns the
    // modifier's full score, as the table above shows.
    EXPECT_EQ(ScoreOf(Modifier("NodeBoolWithData", EModifierType::SingleValue, true), Controller), 0) << "a null data asset is passed as null";
    EXPECT_EQ(Node->LastData, nullptr);
}

// A name that exists but has the wrong result or parameters is reported just like a name that does
// not exist, and not scored as 0.
TEST_F(UtilityAIModifierTest, AMissingFunctionOrAnotherShapeIsFatalWithTheWholeMessage)
{
    // The name goes into the message when the function belongs to the node, and the new outer
    // places the node directly in Tree.
    Node->Rename("Picker", Tree);
    // This tail is the same for all rows of the table, since they all fail on the controller in
    // the same list. Just the function name at the front differs.
    const FString Where = FString::Printf("in object \"%s\" (Controller) in tree %s in node of class \"UtilityAITestActionNode\"! Reason: GetScore::Modifiers",
                                          *Controller->GetName(), *Tree->GetName());
    const struct
    {
        const char* Name;
        EModifierType Type;
        bool bNode;
    } Cases[] = {
        {"Missing", EModifierType::ScaledValue, false},
        {"GetInt", EModifierType::ScaledValue, false},        // an int result
        {"NoResult", EModifierType::ScaledValue, false},      // no result at all
        {"GetBool", EModifierType::ScaledValue, false},       // bool where a float is wanted
        {"GetFloat", EModifierType::SingleValue, false},      // float where a bool is wanted
        {"ForTree", EModifierType::ScaledValue, false},       // a slot that does not take the node
        {"ForNodeAndData", EModifierType::ScaledValue, false}, // three slots on the controller
        {"ForName", EModifierType::ScaledValue, false},       // no object slot
        {"ConstInput", EModifierType::ScaledValue, false},
    };
    for (const auto& Case : Cases)
    {
        EXPECT_EQ(FatalOf(Modifier(Case.Name, Case.Type, Case.bNode), Controller),
                  FString::Printf("Modifier type \"%s\" of index [0] not implemented yet ", Case.Name) + Where);
    }

    // An asset of a class that the slot does not take counts as a wrong shape and is not passed as
    // null. The message names the node as the object, since the function was looked up there.
    FAIModifier WrongData = Modifier("NodeBoolWithData", EModifierType::SingleValue, true);
    WrongData.DataAsset = Make<UUtilityAITestOtherData>();
    EXPECT_EQ(FatalOf(WrongData, Controller), FString("Modifier type \"NodeBoolWithData\" of index [0] not implemented yet in object \"Picker\" (Node) in "
                                                      "tree ") + Tree->GetName() + " in node of class \"UtilityAITestActionNode\"! Reason: GetScore::Modifiers");
}

// Loose was made without a tree, so the message has to cope with a missing one. It calls the
// validity check itself because FatalOf works on Node and goes through GetScore, which would give
// another reason text.
TEST_F(UtilityAIModifierTest, TheMessageNamesIndexReasonAndAMissingTree)
{
    UUtilityAITestActionNode* Loose = Make<UUtilityAITestActionNode>();
    Loose->Rename("Loose", nullptr);
    // The first entry is a fixed positive score and passes, so the error falls on the second one
    // and must carry index 1.
    Loose->ModifiersRequiredToBePositiveForValidity = {Modifier(nullptr, EModifierType::Base, false), Modifier("Gone", EModifierType::Base, true)};
    FScopedFatalErrorCatcher Catcher;
    FString Message;
    try
    {
        Loose->AreModifiersValidForSelection(Controller, false);
    }
    catch (const FFatalErrorException& Error)
    {
        Message = Error.Message;
    }
    EXPECT_EQ(Message, FString("Modifier type \"Gone\" of index [1] not implemented yet in object \"Loose\" (Node) in tree NULL in node of class "
                               "\"UtilityAITestActionNode\"! Reason: AreModifiersValidForSelection"));
}

// With no live controller there is no object to search, so even a misspelled name goes unreported
// and the modifier scores 0. The same name is fatal as soon as a live controller is passed.
TEST_F(UtilityAIModifierTest, AControllerModifierWithoutALiveControllerScoresZeroWithoutALookup)
{
    FAIModifier Missing = Modifier("Missing", EModifierType::ScaledValue, false);
    EXPECT_EQ(FatalOf(Missing, nullptr), FString());
    EXPECT_EQ(ScoreOf(Missing, nullptr), 0);
    UUtilityAITestController* Gone = Make<UUtilityAITestController>();
    Gone->MarkPendingKill();
    EXPECT_EQ(ScoreOf(Modifier("GetFloat", EModifierType::ScaledValue, false), Gone), 0);
    Node->FloatResult = 10.f;
    EXPECT_EQ(ScoreOf(Modifier("NodeFloat", EModifierType::ScaledValue, true), nullptr), 10) << "node functions still run";
}

// The found function is kept in FunctionPtr and reused while it fits the object. A function
// belongs to the class that declares it, so it also fits subclasses, but an unrelated class with a
// function of the same name needs a new lookup.
TEST_F(UtilityAIModifierTest, TheLookupIsCachedAndRenewedForAnObjectOfAnotherClass)
{
    Node->Modifiers = {Modifier("GetFloat", EModifierType::ScaledValue, false, 10, 0, 100)};
    Controller->FloatResult = 50.f;
    Node->ResetSelectionState(Controller);
    // 50 in 0..100 is half of the range, so half of the 10 points. The derived controller's 20
    // gives 2 in the same way.
    EXPECT_EQ(Node->GetScore(Controller), 5);
    UFunction* Cached = Node->Modifiers[0].FunctionPtr.Get();
    ASSERT_NE(Cached, nullptr);
    EXPECT_EQ(Cached, UUtilityAITestController::StaticClass()->FindFunctionByName("GetFloat"));

    UUtilityAITestDerivedController* Derived = Make<UUtilityAITestDerivedController>();
    Derived->FloatResult = 20.f;
    Node->ResetSelectionState(Derived);
    EXPECT_EQ(Node->GetScore(Derived), 2);
    EXPECT_EQ(Node->Modifiers[0].FunctionPtr.Get(), Cached) << "a subclass keeps the cached function";

    UUtilityAITestOtherController* Other = Make<UUtilityAITestOtherController>();
    Node->ResetSelectionState(Other);
    EXPECT_EQ(Node->GetScore(Other), 4) << "42 of 100: the other class's own function";
    EXPECT_NE(Node->Modifiers[0].FunctionPtr.Get(), Cached);
}

// Required modifiers do more than veto: their points are part of the score. The first sum is 3
// fixed, 5 for half of 10, and 4 from the required list.
TEST_F(UtilityAIModifierTest, TheScoreIsWorkedOutOnceAPassAndSumsBothLists)
{
    Node->Modifiers = {Modifier(nullptr, EModifierType::Base, false, 3), Modifier("NodeFloat", EModifierType::ScaledValue, true, 10)};
    Node->ModifiersRequiredToBePositiveForValidity = {Modifier(nullptr, EModifierType::Base, false, 4)};
    Node->FloatResult = 5.f;
    Node->ResetSelectionState(Controller);
    EXPECT_EQ(Node->GetScore(Controller), 3 + 5 + 4);
    // The changed result has no effect before the next reset. After it the function gives the full
    // 10 points and the sum becomes 17.
    Node->FloatResult = 10.f;
    EXPECT_EQ(Node->GetScore(Controller), 12) << "cached for the pass";
    EXPECT_EQ(Node->Counts.NodeFunction, 1);
    Node->ResetSelectionState(Controller);
    EXPECT_EQ(Node->GetScore(Controller), 17);

    // The required 4 points are still in place, so the sum goes well past the int32 range and has
    // to stop at its upper end rather than wrap to a negative score.
    Node->Modifiers = {Modifier(nullptr, EModifierType::Base, false, MAX_int32), Modifier(nullptr, EModifierType::Base, false, MAX_int32)};
    Node->ResetSelectionState(Controller);
    EXPECT_EQ(Node->GetScore(Controller), MAX_int32) << "sums saturate";
}

// Two separate vetoes are at work. A required modifier must score above 0, so one at exactly 0
// fails the node even beside a positive one. The total must also reach
// RequiredModifiersScoreToBeValid, where 12 points satisfy a demand for 12 but not one for 13.
TEST_F(UtilityAIModifierTest, RequiredModifiersAndTheRequiredScoreVetoValidity)
{
    const struct
    {
        int32 Required;
        TArray<int32> Positive;
        bool bValid;
    } Cases[] = {
        {0, {}, true},    {0, {1, 2}, true}, {0, {1, 0}, false}, {0, {-1}, false},
        {13, {}, false},  {12, {}, true},    {12, {1}, true},    {-5, {}, true},
    };
    for (const auto& Case : Cases)
    {
        Node->Modifiers = {Modifier(nullptr, EModifierType::Base, false, 12)};
        // The node is reused for all rows, so required entries of the previous row have to go
        // first.
        Node->ModifiersRequiredToBePositiveForValidity.Reset();
        for (const int32 Score : Case.Positive)
        {
            Node->ModifiersRequiredToBePositiveForValidity.Add(Modifier(nullptr, EModifierType::Base, false, Score));
        }
        Node->RequiredModifiersScoreToBeValid = Case.Required;
        // Scores are cached, so without this reset a row could be judged by the points of the one
        // before it.
        Node->ResetSelectionState(Controller);
        EXPECT_EQ(Node->AreModifiersValidForSelection(Controller, false), Case.bValid) << Case.Required << " / " << Case.Positive.Num();
    }
}
