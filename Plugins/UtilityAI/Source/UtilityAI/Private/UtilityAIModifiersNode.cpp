/*
 * Turns a node's modifiers into one int32 score and decides whether they allow the node to be
 * selected. GetScore adds up both modifier lists and keeps the sum until ResetSelectionState. Each
 * term comes from GetModifierScore, either as a fixed number or from a function that
 * CallModifierFunction runs on the node or the controller. The validity check asks the required
 * modifiers again, so their functions can run more than once in a pass and should give steady
 * answers.
 */
#include "UtilityAIModifiersNode.h"

#include "DataAsset.h"
#include "UObject/ShapedFunctionCall.h"
#include "UtilityAIScoring.h"
#include "UtilityAITree.h"

UUtilityAIModifiersNode::UUtilityAIModifiersNode()
{
    // A fixed 10 gives a new node a positive score, without which it would be left out of its
    // parent's draw.
    FAIModifier Fixed;
    Fixed.Score = 10;
    Modifiers.Add(Fixed);
}

void UUtilityAIModifiersNode::ResetSelectionState(UObject* Controller)
{
    Super::ResetSelectionState(Controller);
    bScoreCached = false;
    CachedScore = 0;
    // Runs once, at the first reset. The flag is set before the event, so a reset made from inside
    // it does not start it again.
    if (!InitializedForRuntime)
    {
        InitializedForRuntime = true;
        OnInitializeForRuntime();
    }
}

void UUtilityAIModifiersNode::OnInitializeForRuntime_Implementation()
{
}

int32 UUtilityAIModifiersNode::GetScore(UObject* Controller)
{
    // A separate flag is needed because 0 is a valid score.
    if (bScoreCached)
    {
        return CachedScore;
    }
    // Summed in 64 bits and clamped once at the end, so terms can cancel: 2147483647 + 10 - 10
    // stays 2147483647, where clamping at each step would lose 10.
    int64 Sum = 0;
    for (int32 i = 0; i < Modifiers.Num(); ++i)
    {
        Sum += GetModifierScore(Controller, Modifiers, i, "GetScore::Modifiers");
    }
    for (int32 i = 0; i < ModifiersRequiredToBePositiveForValidity.Num(); ++i)
    {
        Sum += GetModifierScore(Controller, ModifiersRequiredToBePositiveForValidity, i, "GetScore::ModifiersRequiredToBePositiveForValidity");
    }
    CachedScore = UtilityAIScoring::Saturate(Sum);
    bScoreCached = true;
    return CachedScore;
}

bool UUtilityAIModifiersNode::AreModifiersValidForSelection(UObject* Controller, bool SelectPositions)
{
    // A minimum of 0 or less switches this test off.
    if (RequiredModifiersScoreToBeValid > 0 && GetScore(Controller) < RequiredModifiersScoreToBeValid)
    {
        return false;
    }
    // Each required modifier must be above 0 on its own, however high the sum is.
    for (int32 i = 0; i < ModifiersRequiredToBePositiveForValidity.Num(); ++i)
    {
        if (GetModifierScore(Controller, ModifiersRequiredToBePositiveForValidity, i, "AreModifiersValidForSelection") <= 0)
        {
            return false;
        }
    }
    return true;
}

// Accepts three shapes: a result alone; one object and a result; or, for node functions,
// controller, data asset and result. The single object is the other party, so a controller
// function gets this node and a node function gets the controller. A shape that does not fit
// returns false before the call and leaves the out parameters untouched.
bool UUtilityAIModifiersNode::CallModifierFunction(UObject* Controller, FAIModifier& Modifier, float& OutValue, bool& OutBool, int32& OutSlots)
{
    UObject* Owner = Modifier.NodeFunction ? static_cast<UObject*>(this) : Controller;
    UFunction* Function = ShapedCall::Resolve(Owner, Modifier.Name, Modifier.FunctionPtr);
    if (!Function)
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    const int32 Slots = Block.Num();
    const int32 Result = Slots - 1;
    const bool bBoolResult = Modifier.Type == EModifierType::SingleValue;
    // The result is the last slot: the return value, else the last out parameter.
    if (Slots < 1 || !Block.IsOutput(Result) || (bBoolResult ? !Block.Is<bool>(Result) : !Block.Is<float>(Result)))
    {
        return false;
    }
    if (Slots == 3 && Modifier.NodeFunction)
    {
        if (!Block.IsObject(0) || !Block.IsObject(1) || !Block.SetObject(0, Controller) || !Block.SetObject(1, Modifier.DataAsset))
        {
            return false;
        }
    }
    else if (Slots == 2)
    {
        if (!Block.IsObject(0) || !Block.SetObject(0, Modifier.NodeFunction ? Controller : static_cast<UObject*>(this)))
        {
            return false;
        }
    }
    else if (Slots != 1)
    {
        return false;
    }
    Block.Call(Owner);
    OutSlots = Slots;
    if (bBoolResult)
    {
        OutBool = Block.At<bool>(Result);
    }
    else
    {
        OutValue = Block.At<float>(Result);
    }
    return true;
}

int32 UUtilityAIModifiersNode::GetModifierScore(UObject* Controller, TArray<FAIModifier>& InModifiers, int32 Index, const FString& Reason)
{
    if (!InModifiers.IsValidIndex(Index))
    {
        return 0;
    }
    // Held by reference, so that the FunctionPtr handed to Resolve is the one stored in the list.
    FAIModifier& Modifier = InModifiers[Index];
    if (Modifier.Name.IsNone())
    {
        return Modifier.Score;
    }
    // A controller that is gone has nothing to ask; its families' units may outlive it.
    if (!Modifier.NodeFunction && !IsValid(Controller))
    {
        return 0;
    }
    float Value = 0.f;
    bool bValue = false;
    int32 Slots = 0;
    if (!CallModifierFunction(Controller, Modifier, Value, bValue, Slots))
    {
        const UObject* Searched = Modifier.NodeFunction ? static_cast<const UObject*>(this) : Controller;
        const UUtilityAITree* Tree = GetTree();
        // A function that cannot be found or has the wrong shape is a content error and stops the
        // program here.
        LowLevelFatalError("Modifier type \"%s\" of index [%d] not implemented yet in object \"%s\" (%s) in tree %s in node of class \"%s\"! Reason: %s",
                           *Modifier.Name.ToString(), Index, *Searched->GetName(), Modifier.NodeFunction ? "Node" : "Controller",
                           Tree ? *Tree->GetName() : "NULL", *GetClass()->GetName(), *Reason);
    }
    if (Modifier.Type == EModifierType::SingleValue)
    {
        // A function without inputs counts as 1 when true and ignores Score; one with an input
        // yields the full Score.
        if (Slots == 1)
        {
            return bValue ? 1 : 0;
        }
        return bValue ? Modifier.Score : 0;
    }
    // For example, a value of 6 in the range 0 to 10 becomes 0.6, SmoothStep makes that 0.648, and
    // a Score of 10 gives 6.48, cut to 6.
    const float T = UtilityAIScoring::ApplyCurve(Modifier.Curve, UtilityAIScoring::ScaleToUnit(Value, Modifier.Min, Modifier.Max));
    return UtilityAIScoring::ScaleScore(Modifier.Score, T);
}
