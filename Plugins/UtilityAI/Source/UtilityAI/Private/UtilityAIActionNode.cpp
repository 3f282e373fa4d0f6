/*
 * Decides whether an action node can be selected, selects it or something below it, and compares
 * or changes controller variables. A node that can perform answers with itself, and one that
 * cannot passes the draw on to its children, so one class serves as leaf and as group. The
 * validity verdict is kept until ResetSelectionState clears it, while SelectAction asks
 * CanPerformAction afresh.
 */
#include "UtilityAIActionNode.h"

#include "ControllerVariables.h"
#include "UtilityAIScoring.h"

bool UUtilityAIActionNode::IsValidForSelection(UObject* Controller, bool SelectPositions)
{
    // The kept verdict answers for both values of SelectPositions, so positions are selected at
    // most once between resets.
    if (DidIsValidForSelection)
    {
        return WasWalidForSelection;
    }
    if (SelectPositions)
    {
        this->SelectPositions(Controller);
    }
    const bool bCanPerform = WithCurrentController(Controller, [&] { return CanPerformAction(Controller); });
    bool bValid = false;
    // The modifiers gate both routes: if they fail, neither a performable action nor a valid child
    // makes the node valid. Children are asked only when the node itself cannot perform.
    if (AreModifiersValidForSelection(Controller, SelectPositions))
    {
        bValid = bCanPerform || IsAnyChildValid(Controller, SelectPositions);
    }
    DidIsValidForSelection = true;
    WasWalidForSelection = bValid;
    return bValid;
}

UUtilityAIBaseNode* UUtilityAIActionNode::SelectAction(UObject* Controller)
{
    if (WithCurrentController(Controller, [&] { return CanPerformAction(Controller); }))
    {
        return this;
    }
    return SelectAmongChildren(Controller);
}

bool UUtilityAIActionNode::CanPerformAction(UObject* Controller)
{
    return false;
}

void UUtilityAIActionNode::SelectPositions(UObject* Controller)
{
}

bool UUtilityAIActionNode::CheckControllerValues(UObject* InController, FControllerVariableChecker Checker)
{
    const FProperty* Variable = UtilityAIControllerVariables::Find(InController, Checker.Variable);
    if (!Variable)
    {
        // A variable that is missing or not an int32 fails every comparison, NotEqual included.
        return false;
    }
    const int32 Value = UtilityAIControllerVariables::Read(InController, Variable);
    switch (Checker.Method)
    {
    case EUtilityAI_Method::Equal:
        return Value == Checker.Value;
    case EUtilityAI_Method::NotEqual:
        return Value != Checker.Value;
    case EUtilityAI_Method::Bigger:
        return Value > Checker.Value;
    case EUtilityAI_Method::BiggerOrEqual:
        return Value >= Checker.Value;
    case EUtilityAI_Method::Smaller:
        return Value < Checker.Value;
    case EUtilityAI_Method::SmallerOrEqual:
        return Value <= Checker.Value;
    }
    // Reached only when Method holds a value outside the six cases above.
    return false;
}

namespace
{
// The changed value, saturated to int32; false when the change is not defined.
bool ChangeValue(EUtilityAI_ValueChange Method, int32 Current, int32 Value, int32& OutValue)
{
    // Widened so that no result overflows before it is saturated: 2147483647 increased by 1 is
    // 2147483648 here and comes out as 2147483647. Dividing the lowest int32 by -1 is covered the
    // same way.
    const int64 A = Current;
    const int64 V = Value;
    switch (Method)
    {
    case EUtilityAI_ValueChange::Set:
        OutValue = Value;
        return true;
    case EUtilityAI_ValueChange::Increase:
        OutValue = UtilityAIScoring::Saturate(A + V);
        return true;
    case EUtilityAI_ValueChange::Decrease:
        OutValue = UtilityAIScoring::Saturate(A - V);
        return true;
    case EUtilityAI_ValueChange::Multiply:
        OutValue = UtilityAIScoring::Saturate(A * V);
        return true;
    case EUtilityAI_ValueChange::Divide:
        // Content may divide by 0; the variable is left as it is.
        if (V == 0)
        {
            return false;
        }
        // Integer division drops the fraction toward zero, so -7 divided by 2 gives -3.
        OutValue = UtilityAIScoring::Saturate(A / V);
        return true;
    case EUtilityAI_ValueChange::Min:
        OutValue = FMath::Min(Current, Value);
        return true;
    case EUtilityAI_ValueChange::Max:
        OutValue = FMath::Max(Current, Value);
        return true;
    }
    return false;
}
} // namespace

void UUtilityAIActionNode::ApplyPostActionVariableChanges(UObject* Controller)
{
    // Changes apply in list order, and each one reads the variable again, so later entries build
    // on earlier ones: 5 increased by 3 and then multiplied by 2 ends as 16.
    for (const FControllerVariableModify& Change : PostActionVariableChanges)
    {
        const FProperty* Variable = UtilityAIControllerVariables::Find(Controller, Change.Variable);
        if (!Variable)
        {
            continue;
        }
        const int32 Current = UtilityAIControllerVariables::Read(Controller, Variable);
        int32 Changed = Current;
        // Nothing is written when the change is undefined or leaves the value as it was.
        if (ChangeValue(Change.Method, Current, Change.Value, Changed) && Changed != Current)
        {
            UtilityAIControllerVariables::Write(Controller, Variable, Changed);
        }
    }
}

void UUtilityAIActionNode::GetCustomEditorTitle_Implementation(FText& OutTitle)
{
}

void UUtilityAIActionNode::GetEditorDescription_Implementation(FText& OutDescription)
{
}

bool UUtilityAIActionNode::GetEditorValid_Implementation()
{
    return true;
}
