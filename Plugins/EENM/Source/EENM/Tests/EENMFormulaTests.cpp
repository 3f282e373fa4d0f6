/*
 * Checks the nodes from which an event's formulas and requirements are built: their values, their
 * printed texts, the order in which they evaluate children, and how they find their event and
 * manager. Tests build small trees owned by one event and evaluate them at the root, often from
 * tables of cases whose builder functions run inside the loop. Counting and logging leaves reveal
 * which children were evaluated and when. This matters because random nodes draw from a stored
 * seed, so an extra or reordered evaluation changes later results. Tests with random nodes must
 * evaluate them inside a manager scope.
 */
#include "EENMTestFixture.h"
#include "EENM_CurrentManager.h"
#include "EENM_LookupNodes.h"

#include <cfloat>
#include <cmath>
#include <functional>

namespace
{
// The builders are public because the case tables call them through a FormulaTest reference from
// lambdas outside the class. Nodes are created with Owner as their outer object, and a null child
// may be passed to stand for an unset input.
class FormulaTest : public FEENMTest
{
protected:
    void SetUp() override
    {
        FEENMTest::SetUp();
        Owner = Make<UEENM_Event>("E_Formulas");
    }

public:
    // Table cases build their nodes through these.
    UEENM_Event* Owner = nullptr;

    UEENM_Scalar* S(float Value) const { return Scalar(Owner, Value); }
    UEENM_Boolean* B(bool Value) const { return Boolean(Owner, Value); }

    // Works for node types that have A and B fields. The children are stored as given, so null
    // stays null.
    template <typename T> T* Binary(UEENM_Data* A, UEENM_Data* B) const
    {
        T* Result = Node<T>(Owner);
        Result->A = A;
        Result->B = B;
        return Result;
    }
    template <typename T> T* Unary(UEENM_Data* Value) const
    {
        T* Result = Node<T>(Owner);
        Result->Value = Value;
        return Result;
    }
    // Min and Max are not put in order here, which lets the cases build an inverted range.
    UEENM_Clamp* Clamp(UEENM_Data* Value, UEENM_Data* Min, UEENM_Data* Max) const
    {
        UEENM_Clamp* Result = Node<UEENM_Clamp>(Owner);
        Result->Value = Value;
        Result->Min = Min;
        Result->Max = Max;
        return Result;
    }
    UEENM_Formula* Compare(float Left, EEENM_Method Method, float Right) const
    {
        UEENM_Formula* Result = Node<UEENM_Formula>(Owner);
        Result->Left = S(Left);
        Result->Method = Method;
        Result->Right = S(Right);
        return Result;
    }
};

// One row of the value table. Build is called when the row is tested, so its nodes do not exist
// before then.
struct FValueCase
{
    const char* What;
    std::function<UEENM_Data*(FormulaTest&)> Build;
    float Value;
    const char* Text;
};
} // namespace

TEST_F(FormulaTest, FormulaNodesGiveTheirValuesAndTexts)
{
    const float NaN = std::nanf("");
    // Division by zero gives FLT_MAX for a positive numerator and FLT_MIN otherwise; FLT_MIN is
    // the smallest positive normal float, not a large negative number. A not-a-number divisor is
    // treated like zero. A node that lacks a child gives 0 and an empty text. In an inverted clamp
    // with Min 10 and Max 0, the lower bound is tested first: 5 is below 10 and gives 10, while 10
    // and 12 pass that test, exceed 0 and give 0.
    const FValueCase Cases[] = {
        {"scalar", [](FormulaTest& T) { return T.S(2.5f); }, 2.5f, "2.50"},
        {"add", [](FormulaTest& T) { return T.Binary<UEENM_Add>(T.S(2.f), T.S(3.f)); }, 5.f, "(2.00 + 3.00)"},
        {"subtract", [](FormulaTest& T) { return T.Binary<UEENM_Subtract>(T.S(5.f), T.S(3.f)); }, 2.f, "(5.00 - 3.00)"},
        {"multiply", [](FormulaTest& T) { return T.Binary<UEENM_Multiply>(T.S(2.f), T.S(3.f)); }, 6.f, "(2.00 * 3.00)"},
        {"divide", [](FormulaTest& T) { return T.Binary<UEENM_Divide>(T.S(6.f), T.S(3.f)); }, 2.f, "(6.00 / 3.00)"},
        {"divide positive by zero", [](FormulaTest& T) { return T.Binary<UEENM_Divide>(T.S(2.f), T.S(0.f)); }, FLT_MAX, "(2.00 / 0.00)"},
        {"divide zero by zero", [](FormulaTest& T) { return T.Binary<UEENM_Divide>(T.S(0.f), T.S(0.f)); }, FLT_MIN, "(0.00 / 0.00)"},
        {"divide negative by zero", [](FormulaTest& T) { return T.Binary<UEENM_Divide>(T.S(-2.f), T.S(0.f)); }, FLT_MIN, "(-2.00 / 0.00)"},
        {"divide by not-a-number", [NaN](FormulaTest& T) { return T.Binary<UEENM_Divide>(T.S(2.f), T.S(NaN)); }, FLT_MAX, "(2.00 / nan)"},
        {"add missing B", [](FormulaTest& T) { return T.Binary<UEENM_Add>(T.S(2.f), nullptr); }, 0.f, ""},
        {"divide missing A", [](FormulaTest& T) { return T.Binary<UEENM_Divide>(nullptr, T.S(2.f)); }, 0.f, ""},
        {"abs", [](FormulaTest& T) { return T.Unary<UEENM_Abs>(T.S(-2.f)); }, 2.f, "Abs(-2.00)"},
        {"floor", [](FormulaTest& T) { return T.Unary<UEENM_Floor>(T.S(-1.5f)); }, -2.f, "Floor(-1.50)"},
        {"one minus", [](FormulaTest& T) { return T.Unary<UEENM_OneMinus>(T.S(0.25f)); }, 0.75f, "(1 - 0.25)"},
        {"sign positive", [](FormulaTest& T) { return T.Unary<UEENM_Sign>(T.S(3.f)); }, 1.f, "Sign(3.00)"},
        {"sign zero", [](FormulaTest& T) { return T.Unary<UEENM_Sign>(T.S(0.f)); }, 0.f, "Sign(0.00)"},
        {"sign negative", [](FormulaTest& T) { return T.Unary<UEENM_Sign>(T.S(-3.f)); }, -1.f, "Sign(-3.00)"},
        {"sign not-a-number", [NaN](FormulaTest& T) { return T.Unary<UEENM_Sign>(T.S(NaN)); }, -1.f, "Sign(nan)"},
        {"abs missing", [](FormulaTest& T) { return T.Unary<UEENM_Abs>(nullptr); }, 0.f, ""},
        {"clamp inside", [](FormulaTest& T) { return T.Clamp(T.S(5.f), T.S(0.f), T.S(10.f)); }, 5.f, "Clamp(5.00, 0.00, 10.00)"},
        {"clamp below", [](FormulaTest& T) { return T.Clamp(T.S(-1.f), T.S(0.f), T.S(10.f)); }, 0.f, "Clamp(-1.00, 0.00, 10.00)"},
        {"clamp above", [](FormulaTest& T) { return T.Clamp(T.S(11.f), T.S(0.f), T.S(10.f)); }, 10.f, "Clamp(11.00, 0.00, 10.00)"},
        {"inverted clamp at Min", [](FormulaTest& T) { return T.Clamp(T.S(10.f), T.S(10.f), T.S(0.f)); }, 0.f, "Clamp(10.00, 10.00, 0.00)"},
        {"inverted clamp above Min", [](FormulaTest& T) { return T.Clamp(T.S(12.f), T.S(10.f), T.S(0.f)); }, 0.f, "Clamp(12.00, 10.00, 0.00)"},
        {"inverted clamp below Min", [](FormulaTest& T) { return T.Clamp(T.S(5.f), T.S(10.f), T.S(0.f)); }, 10.f, "Clamp(5.00, 10.00, 0.00)"},
        {"clamp missing Max", [](FormulaTest& T) { return T.Clamp(T.S(5.f), T.S(0.f), nullptr); }, 0.f, ""},
    };
    for (const FValueCase& Case : Cases)
    {
        const UEENM_Data* Built = Case.Build(*this);
        // Exact comparison works since the operands and results chosen here are exactly
        // representable. It also means that no case may expect not-a-number, which is unequal even
        // to itself.
        EXPECT_EQ(Built->CalculateValue(), Case.Value) << Case.What;
        EXPECT_EQ(Built->GetFullFormula(), FString(Case.Text)) << Case.What;
    }
}

TEST_F(FormulaTest, SinAndCosTakeTurns)
{
    // Angles are in whole turns, not radians or degrees: 0.25 is a quarter turn, where the sine is
    // 1, and 0.75 is three quarters, where it is -1.
    const struct
    {
        bool bSin;
        float Turns;
        float Expected;
    } Cases[] = {{true, 0.f, 0.f}, {true, 0.25f, 1.f}, {true, 0.75f, -1.f}, {false, 0.f, 1.f}, {false, 0.5f, -1.f}, {false, 0.25f, 0.f}};
    for (const auto& Case : Cases)
    {
        UEENM_Data* Trig = nullptr;
        if (Case.bSin)
        {
            UEENM_Sin* Sin = Node<UEENM_Sin>(Owner);
            Sin->Angle = S(Case.Turns);
            Trig = Sin;
        }
        else
        {
            UEENM_Cos* Cos = Node<UEENM_Cos>(Owner);
            Cos->Angle = S(Case.Turns);
            Trig = Cos;
        }
        // A tolerance is needed because pi is not exact in floating point, so the cosine of a
        // quarter turn comes out as a tiny number instead of 0.
        EXPECT_NEAR(Trig->CalculateValue(), Case.Expected, 1e-6f) << (Case.bSin ? "Sin " : "Cos ") << Case.Turns;
    }
}

TEST_F(FormulaTest, LerpAndIfEvaluateTheirChildrenInOrder)
{
    UEENM_Lerp* Lerp = Node<UEENM_Lerp>(Owner);
    Lerp->A = S(0.f);
    Lerp->B = S(10.f);
    Lerp->Alpha = S(0.25f);
    // 0 + (10 - 0) * 0.25 = 2.5.
    EXPECT_FLOAT_EQ(Lerp->CalculateValue(), 2.5f);
    EXPECT_EQ(Lerp->GetFullFormula(), FString("Lerp(0.00, 10.00, 0.25)"));

    // These leaves count how often they are evaluated, which shows that If leaves the branch it
    // does not choose alone.
    UEENMTestData* Taken = Node<UEENMTestData>(Owner);
    Taken->Answer = 4.f;
    UEENMTestData* Skipped = Node<UEENMTestData>(Owner);
    UEENM_If* If = Node<UEENM_If>(Owner);
    If->Requirement = B(true);
    If->TrueValue = Taken;
    If->FalseValue = Skipped;
    EXPECT_EQ(If->CalculateValue(), 4.f);
    EXPECT_EQ(Taken->Evaluations, 1);
    EXPECT_EQ(Skipped->Evaluations, 0);
    EXPECT_EQ(If->GetFullFormula(), FString());
    // The requirement is still true, so this is the branch that would not be chosen. Its absence
    // alone makes the result 0, and Taken's count stays at 1, so the children are checked before
    // one is evaluated.
    If->FalseValue = nullptr;
    EXPECT_EQ(If->CalculateValue(), 0.f) << "a missing branch gives 0 without evaluating";
    EXPECT_EQ(Taken->Evaluations, 1);
}

TEST_F(FormulaTest, BinaryNodesEvaluateTheirChildrenInTheirOwnOrder)
{
    // The order matters because random leaves draw from one stream.
    const struct
    {
        const char* What;
        std::function<UEENM_Data*(FormulaTest&, UEENM_Data*, UEENM_Data*)> Build;
        // Add, multiply and divide evaluate B before A; subtract evaluates A first. Swapping the
        // order in a node would give each random child the other's draw.
        bool BFirst;
    } Cases[] = {
        {"add", [](FormulaTest& T, UEENM_Data* A, UEENM_Data* B) { return T.Binary<UEENM_Add>(A, B); }, true},
        {"subtract", [](FormulaTest& T, UEENM_Data* A, UEENM_Data* B) { return T.Binary<UEENM_Subtract>(A, B); }, false},
        {"multiply", [](FormulaTest& T, UEENM_Data* A, UEENM_Data* B) { return T.Binary<UEENM_Multiply>(A, B); }, true},
        {"divide", [](FormulaTest& T, UEENM_Data* A, UEENM_Data* B) { return T.Binary<UEENM_Divide>(A, B); }, true},
    };
    for (const auto& Case : Cases)
    {
        // A new log for each case. The leaves keep a plain pointer to it, so they must not be
        // evaluated after this pass of the loop ends.
        TArray<FName> Log;
        UEENMTestData* A = Node<UEENMTestData>(Owner);
        UEENMTestData* B = Node<UEENMTestData>(Owner);
        A->EvaluationLog = &Log;
        B->EvaluationLog = &Log;
        // Gives the divide case a divisor other than zero.
        B->Answer = 1.f;
        Case.Build(*this, A, B)->CalculateValue();
        const FName NameA = A->GetFName();
        const FName NameB = B->GetFName();
        // The leaves log their own names, so the log lists the children in the order of
        // evaluation.
        EXPECT_EQ(Log, Case.BFirst ? (TArray<FName>{NameB, NameA}) : (TArray<FName>{NameA, NameB})) << Case.What;
    }
}

TEST_F(FormulaTest, RequirementNodesGiveTheirValuesAndTexts)
{
    // Comparisons work on values rounded to whole hundredths. 0.004 becomes 0.4 hundredths and
    // rounds to 0, equal to 0; 0.005 becomes 0.5 and rounds to 1, which is not equal. Both still
    // print as 0.00, since the float nearest to 0.005 lies just below it, so the text alone does
    // not explain the result. A method value outside the enum makes the comparison false and
    // prints a question mark.
    const struct
    {
        const char* What;
        std::function<UEENM_Requirement*(FormulaTest&)> Build;
        bool Value;
        const char* Text;
    } Cases[] = {
        {"new boolean", [](FormulaTest& T) { return Node<UEENM_Boolean>(T.Owner); }, true, "TRUE"},
        {"false boolean", [](FormulaTest& T) { return T.B(false); }, false, "FALSE"},
        {"disabled", [](FormulaTest& T) { return Node<UEENM_Disabled>(T.Owner); }, false, "FALSE"},
        {"new formula compares bigger", [](FormulaTest& T) {
             // Method is left untouched, so this row fixes the default of a new node: 2 > 1 holds
             // and the text shows the bigger sign.
             UEENM_Formula* F = Node<UEENM_Formula>(T.Owner);
             F->Left = T.S(2.f);
             F->Right = T.S(1.f);
             return F;
         }, true, "2.00 > 1.00"},
        {"equal within a hundredth", [](FormulaTest& T) { return T.Compare(0.004f, EEENM_Method::Equal, 0.f); }, true, "0.00 == 0.00"},
        {"a half hundredth rounds up", [](FormulaTest& T) { return T.Compare(0.005f, EEENM_Method::Equal, 0.f); }, false, "0.00 == 0.00"},
        {"not equal", [](FormulaTest& T) { return T.Compare(1.f, EEENM_Method::NotEqual, 2.f); }, true, "1.00 != 2.00"},
        {"bigger or equal", [](FormulaTest& T) { return T.Compare(2.f, EEENM_Method::BiggerOrEqual, 2.f); }, true, "2.00 >= 2.00"},
        {"smaller", [](FormulaTest& T) { return T.Compare(2.f, EEENM_Method::Smaller, 2.f); }, false, "2.00 < 2.00"},
        {"smaller or equal", [](FormulaTest& T) { return T.Compare(1.f, EEENM_Method::SmallerOrEqual, 2.f); }, true, "1.00 <= 2.00"},
        {"unknown method", [](FormulaTest& T) { return T.Compare(1.f, static_cast<EEENM_Method>(9), 2.f); }, false, "1.00 ? 2.00"},
        {"not-a-number compares as the most negative integer", [](FormulaTest& T) {
             // An ordinary comparison with not-a-number would be false. Here it is true, because
             // the comparison is made on integers after conversion.
             return T.Compare(std::nanf(""), EEENM_Method::Smaller, -1000.f);
         }, true, "nan < -1000.00"},
        {"formula missing a side", [](FormulaTest& T) {
             UEENM_Formula* F = Node<UEENM_Formula>(T.Owner);
             // Right stays null, so the formula is false and prints nothing.
             F->Left = T.S(2.f);
             return F;
         }, false, ""},
        {"and", [](FormulaTest& T) {
             UEENM_And* And = Node<UEENM_And>(T.Owner);
             And->A = T.B(true);
             And->B = T.B(true);
             return And;
         }, true, "(TRUE) && (TRUE)"},
        {"and missing B", [](FormulaTest& T) {
             UEENM_And* And = Node<UEENM_And>(T.Owner);
             // A holds but B is unset, and an unset side makes the conjunction false.
             And->A = T.B(true);
             return And;
         }, false, ""},
        {"or missing A", [](FormulaTest& T) {
             UEENM_Or* Or = Node<UEENM_Or>(T.Owner);
             // Unlike And, Or can still hold with one side unset, because the side that is present
             // decides. The text needs both sides and stays empty.
             Or->B = T.B(true);
             return Or;
         }, true, ""},
        {"or", [](FormulaTest& T) {
             UEENM_Or* Or = Node<UEENM_Or>(T.Owner);
             Or->A = T.B(false);
             Or->B = T.B(false);
             return Or;
         }, false, "(FALSE) || (FALSE)"},
        {"not", [](FormulaTest& T) {
             UEENM_Not* Not = Node<UEENM_Not>(T.Owner);
             Not->A = T.B(false);
             return Not;
         }, true, "!(FALSE)"},
        {"not missing A", [](FormulaTest& T) { return Node<UEENM_Not>(T.Owner); }, false, ""},
    };
    for (const auto& Case : Cases)
    {
        const UEENM_Requirement* Built = Case.Build(*this);
        // Value and text are checked separately because an incomplete node may still be true while
        // its text is empty.
        EXPECT_EQ(Built->IsRequirementTrue(), Case.Value) << Case.What;
        EXPECT_EQ(Built->GetFullFormula(), FString(Case.Text)) << Case.What;
    }
}

TEST_F(FormulaTest, AndEvaluatesBOnlyWhenAHolds)
{
    UEENMTestRequirement* First = Node<UEENMTestRequirement>(Owner);
    UEENMTestRequirement* Second = Node<UEENMTestRequirement>(Owner);
    UEENM_And* And = Node<UEENM_And>(Owner);
    And->A = First;
    And->B = Second;
    // With A false the result is already settled, so B's count stays at 0 and a random node below
    // B would not use up a draw.
    First->Answer = false;
    EXPECT_FALSE(And->IsRequirementTrue());
    EXPECT_EQ(Second->Evaluations, 0);
    First->Answer = true;
    // Second was never given an answer, so this also relies on a new test requirement answering
    // true.
    EXPECT_TRUE(And->IsRequirementTrue());
    EXPECT_EQ(Second->Evaluations, 1);
}

TEST_F(FormulaTest, ScriptLeavesAnswerThroughTheirContentOverrides)
{
    UEENMTestData* Data = Node<UEENMTestData>(Owner);
    Data->Answer = 3.5f;
    EXPECT_EQ(Data->CalculateValue(), 3.5f);
    // A leaf answered by a script has no formula text of its own, unlike the built-in nodes.
    EXPECT_EQ(Data->GetFullFormula(), FString());
    UEENMTestRequirement* Requirement = Node<UEENMTestRequirement>(Owner);
    Requirement->Answer = false;
    EXPECT_FALSE(Requirement->IsRequirementTrue());
}

TEST_F(FormulaTest, AssetUseIsAskedOfTheChildrenThatArePresent)
{
    UEENMTestFamily* Asset = MakeFamily("Asset");
    UEENMTestRequirement* Uses = Node<UEENMTestRequirement>(Owner);
    // The one leaf that reports using Asset. The nodes above it can answer true just by passing
    // the question down.
    Uses->UsedAsset = Asset;
    UEENM_Not* Not = Node<UEENM_Not>(Owner);
    Not->A = Uses;
    UEENM_And* And = Node<UEENM_And>(Owner);
    // A stays null on purpose. The question has to skip it and travel through B to Not and on to
    // Uses.
    And->B = Not;
    EXPECT_TRUE(And->DoesUseAsset(Asset, nullptr)) << "the absent A is skipped";
    EXPECT_FALSE(And->DoesUseAsset(MakeFamily("Other"), nullptr));

    UEENM_If* If = Node<UEENM_If>(Owner);
    // Both values are unset, which would make CalculateValue() give 0, yet the search for assets
    // still reaches the requirement.
    If->Requirement = Uses;
    EXPECT_TRUE(If->DoesUseAsset(Asset, nullptr));
    EXPECT_FALSE(S(1.f)->DoesUseAsset(Asset, nullptr));
}

TEST_F(FormulaTest, RandomDrawsFromTheBalancerStreamOfTheCategoryObject)
{
    UEENMTestFamily* Family = MakeFamily("House");
    // Makes the family the category object, so the random node draws from the seed kept in that
    // family's balancer entry.
    Manager->Balancer->SetCategoryObject(Family, false);
    const int32 Entry = Manager->Balancer->FindOrAddTargetWeights(Family);
    // Copied before the draw, because drawing moves the stored seed on and the test needs the
    // starting point to repeat it.
    const int32 Seed = Manager->Balancer->TargetWeightObjects[Entry].RandomSeed;

    UEENM_Random* Random = Node<UEENM_Random>(Owner);
    Random->Min = S(2.f);
    Random->Max = S(4.f);
    float Value = 0.f;
    {
        // The random node finds the balancer through the current manager, so it has to be
        // evaluated while this scope is open.
        FEENM_CurrentManagerScope Scope(Manager);
        Value = Random->CalculateValue();
    }
    // The expected draw is repeated on the engine's global stream. Its seed is saved first and put
    // back afterwards, so that this test does not shift draws made elsewhere.
    const int32 Outer = FMath::GetRandSeed();
    FMath::SRandInit(Seed);
    const float Draw = FMath::SRand();
    FMath::SRandInit(Outer);
    // The draw weighs Min, not Max: 0 gives 4 and 1 gives 2. A draw of 0.25 gives 0.75 * 4 + 0.25
    // * 2 = 3.5.
    EXPECT_FLOAT_EQ(Value, (1.f - Draw) * 4.f + Draw * 2.f);
    EXPECT_EQ(Random->GetFullFormula(), FString("Rand(2.00, 4.00)"));

    // The branch not taken does not draw, so the stream stays where it was.
    const int32 SeedAfterOneDraw = Manager->Balancer->TargetWeightObjects[Entry].RandomSeed;
    UEENM_If* If = Node<UEENM_If>(Owner);
    If->Requirement = B(true);
    If->TrueValue = S(1.f);
    // The branch must be set even though it is not chosen, since If gives 0 when a branch is
    // missing. The same random node is used again, so an unwanted evaluation would show up in the
    // same seed.
    If->FalseValue = Random;
    {
        FEENM_CurrentManagerScope Scope(Manager);
        EXPECT_EQ(If->CalculateValue(), 1.f);
    }
    // An equal seed proves that no draw was made, which the value 1 alone could not show.
    EXPECT_EQ(Manager->Balancer->TargetWeightObjects[Entry].RandomSeed, SeedAfterOneDraw);
}

TEST_F(FormulaTest, TheCurrentManagerIsPublishedWithANestingCounter)
{
    // A second manager is needed so that the nested scope can be told apart from the outer one.
    AEENMTestEventManager* Other = Cast<AEENMTestEventManager>(World()->SpawnActor(AEENMTestEventManager::StaticClass()));
    EXPECT_EQ(FEENM_CurrentManagerScope::GetCurrentManager(), nullptr);
    {
        FEENM_CurrentManagerScope Outer(Manager);
        EXPECT_EQ(FEENM_CurrentManagerScope::GetCurrentManager(), Manager);
        {
            FEENM_CurrentManagerScope Inner(Other);
            EXPECT_EQ(FEENM_CurrentManagerScope::GetDepth(), 2);
            // A node asks for its manager at the time of the call, so it sees the one published by
            // the innermost scope.
            EXPECT_EQ(Node<UEENM_Global>(Owner)->GetManager(), Other);
        }
        EXPECT_EQ(FEENM_CurrentManagerScope::GetDepth(), 1);
        // Leaving the inner scope lowers the depth from 2 to 1. The check asks just that some
        // manager is still published, not which of the two it is.
        EXPECT_NE(FEENM_CurrentManagerScope::GetCurrentManager(), nullptr) << "cleared only when the depth returns to 0";
    }
    // Leaving the outer scope brings the depth to 0 and clears the pointer, so nothing leaks into
    // later tests.
    EXPECT_EQ(FEENM_CurrentManagerScope::GetCurrentManager(), nullptr);
    EXPECT_EQ(FEENM_CurrentManagerScope::GetDepth(), 0);
}

TEST_F(FormulaTest, NodesFindTheirEventAlongTheOuterChain)
{
    UEENM_Not* Not = Node<UEENM_Not>(Owner);
    // Its direct outer is Not, not the event, so the search has to climb two steps to reach Owner.
    UEENM_Boolean* Deep = Boolean(Not, true);
    EXPECT_EQ(Deep->GetEvent(), Owner);
    EXPECT_EQ(Deep->GetOwningEventBase(), Owner);
    UEENM_EventCollection* Collection = Make<UEENM_EventCollection>();
    UEENM_Boolean* InCollection = Boolean(Collection, true);
    // A collection counts as an event base but is not itself an event. The first lookup therefore
    // returns it, while GetEvent() finds nothing along the chain and gives null.
    EXPECT_EQ(InCollection->GetOwningEventBase(), Collection);
    EXPECT_EQ(InCollection->GetEvent(), nullptr);
}
