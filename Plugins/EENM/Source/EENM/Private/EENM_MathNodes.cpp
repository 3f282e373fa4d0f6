/*
 * Computes numbers as a tree: a node asks its child nodes for their values, combines them and
 * returns the result, with fixed scalars as leaves. A node with a required child missing gives 0,
 * whatever the other children hold. Formula text and the asset search walk the same children.
 * Random nodes take their draws during evaluation, so the order in which children are evaluated is
 * part of the result: with a seeded stream, swapping two calls hands the draws to different nodes.
 */
#include "EENM_MathNodes.h"

#include "EENM_EventBalancer.h"
#include "EENM_EventManager.h"

#include <cfloat>

namespace
{
// Sin and Cos take turns; the constant is the engine's single-precision pi.
constexpr float TurnToRadians = 3.14159274f;
} // namespace

float UEENM_Scalar::CalculateValue() const
{
    return Value;
}

FString UEENM_Scalar::GetFullFormula() const
{
    // The text is rounded to two decimals while CalculateValue uses the full value: 0.126 reads as
    // 0.13.
    return FString::Printf("%.2f", Value);
}

float UEENM_Add::CalculateValue() const
{
    if (!IsPresent(A) || !IsPresent(B))
    {
        return 0.f;
    }
    // B is evaluated before A, which the separate locals make certain; inside one expression C++
    // would leave the order open. With a random node on each side, B takes the first draw and A
    // the second.
    const float ValueB = B->CalculateValue();
    const float ValueA = A->CalculateValue();
    return ValueA + ValueB;
}

FString UEENM_Add::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s + %s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_Add::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

float UEENM_Subtract::CalculateValue() const
{
    if (!IsPresent(A) || !IsPresent(B))
    {
        return 0.f;
    }
    // A goes first here, the reverse of Add, Multiply and Divide. The order decides which side
    // gets which random draw, so don't align it with the others.
    const float ValueA = A->CalculateValue();
    const float ValueB = B->CalculateValue();
    return ValueA - ValueB;
}

FString UEENM_Subtract::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s - %s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_Subtract::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

float UEENM_Multiply::CalculateValue() const
{
    if (!IsPresent(A) || !IsPresent(B))
    {
        return 0.f;
    }
    // B before A, as in Add; the product is the same either way, but the random draws below the
    // two sides are not.
    const float ValueB = B->CalculateValue();
    const float ValueA = A->CalculateValue();
    return ValueA * ValueB;
}

FString UEENM_Multiply::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s * %s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_Multiply::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

float UEENM_Divide::CalculateValue() const
{
    if (!IsPresent(A) || !IsPresent(B))
    {
        return 0.f;
    }
    const float ValueB = B->CalculateValue();
    const float ValueA = A->CalculateValue();
    // A zero or not-a-number divisor never reaches the division, so neither can turn the result
    // into infinity or not-a-number here; 5 / 0 gives FLT_MAX.
    if (ValueB == 0.f || FMath::IsNaN(ValueB))
    {
        return ValueA > 0.f ? FLT_MAX : FLT_MIN;
    }
    return ValueA / ValueB;
}

FString UEENM_Divide::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) ? FString::Printf("(%s / %s)", *A->GetFullFormula(), *B->GetFullFormula()) : FString();
}

bool UEENM_Divide::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

float UEENM_Random::CalculateValue() const
{
    if (!IsPresent(Min) || !IsPresent(Max))
    {
        return 0.f;
    }
    // Max is evaluated before Min, and both before this node's own draw, so random nodes nested in
    // the bounds take their numbers from the stream first.
    const float ValueMax = Max->CalculateValue();
    const float ValueMin = Min->CalculateValue();
    // Outside a manager operation there is no category stream; the balancer would use the
    // unseeded generator then, and so does the node.
    AEENM_EventManager* Manager = GetManager();
    const float Draw = Manager && IsValid(Manager->Balancer) ? Manager->Balancer->GetRandomInRange(0.f, 1.f) : FMath::FRand();
    // The draw runs from Max down to Min: 0 gives Max and 1 gives Min. With Min 10, Max 20 and a
    // draw of 0.25 the result is 0.75 * 20 + 0.25 * 10 = 17.5. Swapping the weights would keep the
    // range but change the result for a given seed.
    return (1.f - Draw) * ValueMax + Draw * ValueMin;
}

FString UEENM_Random::GetFullFormula() const
{
    return IsPresent(Min) && IsPresent(Max) ? FString::Printf("Rand(%s, %s)", *Min->GetFullFormula(), *Max->GetFullFormula()) : FString();
}

bool UEENM_Random::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Min, InObject, InTarget) || ChildUsesAsset(Max, InObject, InTarget);
}

float UEENM_Abs::CalculateValue() const
{
    return IsPresent(Value) ? FMath::Abs(Value->CalculateValue()) : 0.f;
}

FString UEENM_Abs::GetFullFormula() const
{
    return IsPresent(Value) ? FString::Printf("Abs(%s)", *Value->GetFullFormula()) : FString();
}

bool UEENM_Abs::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Value, InObject, InTarget);
}

float UEENM_Floor::CalculateValue() const
{
    // Rounds toward negative infinity, not toward zero: -1.2 becomes -2.
    return IsPresent(Value) ? FMath::FloorToFloat(Value->CalculateValue()) : 0.f;
}

FString UEENM_Floor::GetFullFormula() const
{
    return IsPresent(Value) ? FString::Printf("Floor(%s)", *Value->GetFullFormula()) : FString();
}

bool UEENM_Floor::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Value, InObject, InTarget);
}

float UEENM_OneMinus::CalculateValue() const
{
    // A missing child gives 0, not the 1 that a child of value 0 would give.
    return IsPresent(Value) ? 1.f - Value->CalculateValue() : 0.f;
}

FString UEENM_OneMinus::GetFullFormula() const
{
    return IsPresent(Value) ? FString::Printf("(1 - %s)", *Value->GetFullFormula()) : FString();
}

bool UEENM_OneMinus::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Value, InObject, InTarget);
}

float UEENM_Sign::CalculateValue() const
{
    if (!IsPresent(Value))
    {
        return 0.f;
    }
    const float V = Value->CalculateValue();
    // Not-a-number fails both comparisons and so ends up as -1, together with the negative values.
    return V > 0.f ? 1.f : V == 0.f ? 0.f : -1.f;
}

FString UEENM_Sign::GetFullFormula() const
{
    return IsPresent(Value) ? FString::Printf("Sign(%s)", *Value->GetFullFormula()) : FString();
}

bool UEENM_Sign::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Value, InObject, InTarget);
}

float UEENM_Sin::CalculateValue() const
{
    // An angle of 1 is a full circle: 0.25 becomes 0.5 * pi, whose sine is 1.
    return IsPresent(Angle) ? FMath::Sin((Angle->CalculateValue() * 2.f) * TurnToRadians) : 0.f;
}

FString UEENM_Sin::GetFullFormula() const
{
    return IsPresent(Angle) ? FString::Printf("Sin(%s)", *Angle->GetFullFormula()) : FString();
}

bool UEENM_Sin::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Angle, InObject, InTarget);
}

float UEENM_Cos::CalculateValue() const
{
    // Same unit as Sin: half a turn, 0.5, becomes pi and gives -1.
    return IsPresent(Angle) ? FMath::Cos((Angle->CalculateValue() * 2.f) * TurnToRadians) : 0.f;
}

FString UEENM_Cos::GetFullFormula() const
{
    return IsPresent(Angle) ? FString::Printf("Cos(%s)", *Angle->GetFullFormula()) : FString();
}

bool UEENM_Cos::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Angle, InObject, InTarget);
}

float UEENM_Clamp::CalculateValue() const
{
    if (!IsPresent(Value) || !IsPresent(Min) || !IsPresent(Max))
    {
        return 0.f;
    }
    const float V = Value->CalculateValue();
    const float Low = Min->CalculateValue();
    const float High = Max->CalculateValue();
    // The lower bound is tested first and the bounds are not put in order. With Low 5 and High 1,
    // a value of 3 gives 5 and a value of 7 gives 1.
    return V < Low ? Low : High < V ? High : V;
}

FString UEENM_Clamp::GetFullFormula() const
{
    return IsPresent(Value) && IsPresent(Min) && IsPresent(Max)
               ? FString::Printf("Clamp(%s, %s, %s)", *Value->GetFullFormula(), *Min->GetFullFormula(), *Max->GetFullFormula())
               : FString();
}

bool UEENM_Clamp::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Value, InObject, InTarget) || ChildUsesAsset(Min, InObject, InTarget) || ChildUsesAsset(Max, InObject, InTarget);
}

float UEENM_Lerp::CalculateValue() const
{
    if (!IsPresent(A) || !IsPresent(B) || !IsPresent(Alpha))
    {
        return 0.f;
    }
    const float ValueA = A->CalculateValue();
    const float ValueB = B->CalculateValue();
    const float ValueAlpha = Alpha->CalculateValue();
    // Alpha is not limited to 0..1, so values outside it extrapolate: A 10, B 20 and Alpha 1.5
    // give -0.5 * 10 + 1.5 * 20 = 25.
    return (1.f - ValueAlpha) * ValueA + ValueAlpha * ValueB;
}

FString UEENM_Lerp::GetFullFormula() const
{
    return IsPresent(A) && IsPresent(B) && IsPresent(Alpha)
               ? FString::Printf("Lerp(%s, %s, %s)", *A->GetFullFormula(), *B->GetFullFormula(), *Alpha->GetFullFormula())
               : FString();
}

bool UEENM_Lerp::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    return ChildUsesAsset(Alpha, InObject, InTarget) || ChildUsesAsset(A, InObject, InTarget) || ChildUsesAsset(B, InObject, InTarget);
}

float UEENM_If::CalculateValue() const
{
    // Both branches must be present, even the one that would not be chosen; otherwise the result
    // is 0.
    if (!IsPresent(TrueValue) || !IsPresent(FalseValue) || !IsPresent(Requirement))
    {
        return 0.f;
    }
    // The requirement is evaluated first, and then only the chosen branch. Random nodes in the
    // other branch take no draw, so computing both values up front would shift the later draws of
    // the stream.
    return Requirement->IsRequirementTrue() ? TrueValue->CalculateValue() : FalseValue->CalculateValue();
}

bool UEENM_If::DoesUseAsset(UObject* InObject, UObject* InTarget) const
{
    // Searches both branches and the requirement whichever way the requirement currently answers,
    // so the result does not depend on the present state of the event.
    return ChildUsesAsset(TrueValue, InObject, InTarget) || ChildUsesAsset(FalseValue, InObject, InTarget) || ChildUsesAsset(Requirement, InObject, InTarget);
}
