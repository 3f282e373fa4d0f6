/*
 * Evaluates conditions as a tree: comparisons turn two number nodes into a yes or no, and And, Or
 * and Not combine the answers of their child nodes. Evaluation, formula text and the asset search
 * each recurse through the children, and nothing is stored on the nodes here. Child pointers may
 * be unset, so IsPresent is tested before a child is dereferenced.
 */
#include "EENM_LogicNodes.h"

namespace
{
// Formulas compare at a resolution of one hundredth, halves going up, in single precision.
int32 ToHundredths(float Value)
{
    return FMath::RoundToInt(Value * 100.f);
}

const char* OperatorText(EEENM_Method Method)
{
    switch (Method)
    {
    case EEENM_Method::Equal:
        return "==";
    case EEENM_Method::NotEqual:
        return "!=";
    case EEENM_Method::Bigger:
        return ">";
    case EEENM_Method::BiggerOrEqual:
        return ">=";
    case EEENM_Method::Smaller:
        return "<";
    case EEENM_Method::SmallerOrEqual:
        return "<=";
    }
    // Reached only by a value outside the listed operators, for which IsRequirementTrue answers
    // false.
    return "?";
}
} // namespace

bool UEENM_Boolean::IsRequirementTrue() const
{
    return Value;
}

FString UEENM_Boolean::GetFullFormula() const
{
    return Value ? "TRUE" : "FALSE";
}

bool UEENM_Disabled::IsRequirementTrue() const
{
    return false;
}

FString UEENM_Disabled::GetFullFormula() const
{
    return "FALSE";
}

bool UEENM_Formula::IsRequirementTrue() const
{
    // A comparison with a missing side is false for NotEqual too, so an unfinished formula never
    // passes.
    if (!IsPresent(Left) || !IsPresent(Right))
    {
        return false;
    }
    // Both sides are rounded before comparing: 1.001 and 1.004 both become 100, so Equal holds and
    // Bigger does not.
    const int32 L = ToHundredths(Left->CalculateValue());
    const int32 R = ToHundredths(Right->CalculateValue());
    switch (Method)
    {
    case EEENM_Method::Equal:
        return L == R;
    case EEENM_Method::NotEqual:
        return L != R;
    case EEENM_Method::Bigger:
        return L > R;
    case EEENM_Method::BiggerOrEqual:
        return L >= R;
    case EEENM_Method::Smaller:
        return L < R;
    case EEENM_Method::SmallerOrEqual:
        return L <= R;
    }
    return false;
}

FString UEENM_Formula::GetFullFormula() const
{
    return IsPresent(Left) && IsPresent(Right)
               ? FString::Printf("%s %s %s", *Left->GetFullFormula(), OperatorText(Method), *Right->GetFullFormula())
               : FString();
}

bool UEENM_Formula::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Right, InObject, InTarget) || ChildUsesAsset(Left, InObject, InTarget);
}

bool UEENM_And::IsRequirementTrue() const
{
    // B is evaluated only when A is true, so a random draw below B is not used up otherwise.
    return IsPresent(A) && IsPresent(B) && A->IsRequirementTrue() && B->IsRequirementTrue();
}

FString UEENM_And::GetFullFormula() const
{
    // The parentheses keep nested conditions unambiguous, as in (1.00 > 2.00) && (TRUE).
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s) && (%s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_And::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

bool UEENM_Or::IsRequirementTrue() const
{
    // A missing side counts as false, so one present side that is true is enough, unlike And.
    return (IsPresent(A) && A->IsRequirementTrue()) || (IsPresent(B) && B->IsRequirementTrue());
}

FString UEENM_Or::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s) || (%s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_Or::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

bool UEENM_Not::IsRequirementTrue() const
{
    // A missing A gives false rather than the negation of a missing answer.
    return IsPresent(A) && !A->IsRequirementTrue();
}

FString UEENM_Not::GetFullFormula() const
{
    return IsPresent(A) ? FString::Printf("!(%s)", *A->GetFullFormula()) : FString();
}

bool UEENM_Not::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget);
}
