/*
 * Lets selection through to the children only once a timer has reached its threshold. The timer's
 * state is two controller variables, a counter and a random seed, so timer nodes that name the
 * same variables share one timer. SelectAction calls CheckTimer to measure progress and, once the
 * timer is due, ResetTimer to start over before it draws a child.
 */
#include "UtilityAITimerNode.h"

#include "ControllerVariables.h"
#include "UObject/ShapedFunctionCall.h"
#include "UtilityAIScoring.h"

// Accepts only a function whose single slot is an int32 output; OutValue is 0 on failure.
bool UUtilityAITimerNode::CallIntFunction(UObject* Controller, FName Name, TWeakObjectPtr<UFunction>& Cache, int32& OutValue)
{
    OutValue = 0;
    UFunction* Function = ShapedCall::Resolve(Controller, Name, Cache);
    if (!Function)
    {
        return false;
    }
    FShapedCallBlock Block(Function);
    if (Block.Num() != 1 || !Block.IsOutput(0) || !Block.Is<int32>(0))
    {
        return false;
    }
    Block.Call(Controller);
    OutValue = Block.At<int32>(0);
    return true;
}

int32 UUtilityAITimerNode::CallTimeFunction(UObject* Controller)
{
    int32 Time = 0;
    if (!CallIntFunction(Controller, Timer.TimeFunction, Timer.TimeFunctionPointer, Time))
    {
        LowLevelFatalError("Failed to get timer function!");
    }
    return Time;
}

void UUtilityAITimerNode::ResetTimer(UObject* Controller)
{
    const FProperty* Counter = UtilityAIControllerVariables::Find(Controller, Timer.IncreasingValue);
    const FProperty* Seed = UtilityAIControllerVariables::Find(Controller, Timer.RandomSeed);
    if (!Counter || !Seed)
    {
        return;
    }
    // The seed the last draw left, so the next threshold differs.
    UtilityAIControllerVariables::Write(Controller, Seed, FMath::GetRandSeed());
    // With a time function the counter holds the start time, otherwise a number of checks that
    // begins at 0.
    UtilityAIControllerVariables::Write(Controller, Counter, Timer.TimeFunction.IsNone() ? 0 : CallTimeFunction(Controller));
}

// Progress is measured in one of three ways: time elapsed since the stored start, a counter raised
// by 1 at each check, or, with DontIncreaseTimerOnlyCheck, the counter as it stands.
UUtilityAITimerNode::FCheck UUtilityAITimerNode::CheckTimer(UObject* Controller)
{
    FCheck Check;
    const FProperty* Counter = UtilityAIControllerVariables::Find(Controller, Timer.IncreasingValue);
    const FProperty* Seed = UtilityAIControllerVariables::Find(Controller, Timer.RandomSeed);
    if (!Counter || !Seed)
    {
        return Check;
    }
    int32 Count = UtilityAIControllerVariables::Read(Controller, Counter);
    if (!Timer.TimeFunction.IsNone())
    {
        // A stored time of 0 or less counts as not started, so the timer starts now.
        if (Count <= 0)
        {
            ResetTimer(Controller);
            Count = UtilityAIControllerVariables::Read(Controller, Counter);
        }
        // A start at 100 and a present time of 130 give 30.
        Check.Current = UtilityAIScoring::Saturate(static_cast<int64>(CallTimeFunction(Controller)) - Count);
    }
    else if (!DontIncreaseTimerOnlyCheck)
    {
        // A negative counter also means not started; this check sets it to 0 and does not count as
        // a step.
        if (Count < 0)
        {
            ResetTimer(Controller);
            Check.Current = UtilityAIControllerVariables::Read(Controller, Counter);
        }
        else
        {
            Check.Current = UtilityAIScoring::Saturate(static_cast<int64>(Count) + 1);
            UtilityAIControllerVariables::Write(Controller, Counter, Check.Current);
        }
    }
    else
    {
        Check.Current = Count;
    }

    int32 MinExtra = 0;
    int32 MaxExtra = 0;
    if ((!Timer.MinFunction.IsNone() && !CallIntFunction(Controller, Timer.MinFunction, Timer.MinFunctionPointer, MinExtra)) ||
        (!Timer.MaxFunction.IsNone() && !CallIntFunction(Controller, Timer.MaxFunction, Timer.MaxFunctionPointer, MaxExtra)))
    {
        return Check;
    }
    const int64 Low = UtilityAIScoring::Saturate(static_cast<int64>(Timer.Min) + MinExtra);
    const int64 High = UtilityAIScoring::Saturate(static_cast<int64>(Timer.Max) + MaxExtra);
    // The same seed gives the same threshold at each check until ResetTimer stores a new one; an
    // unseeded draw would move the target from pass to pass.
    FMath::SRandInit(UtilityAIControllerVariables::Read(Controller, Seed));
    const int64 Span = High - Low + 1;
    int64 Threshold = Low;
    // With Low 5 and High 8, Span is 4, and a draw of 0.6 gives 2.4, cut to 2, so the threshold is
    // 7. When High is not above Low, the threshold is simply Low.
    if (Span > 1)
    {
        const float Drawn = FMath::SRand() * static_cast<float>(Span);
        Threshold += FMath::Min<int64>(Span - 1, static_cast<int64>(Drawn));
    }
    Check.Threshold = UtilityAIScoring::Saturate(Threshold);
    Check.bSuccess = true;
    return Check;
}

// Does not consult the timer, because CheckTimer can change the controller's variables. A valid
// timer node may therefore still select nothing.
bool UUtilityAITimerNode::IsValidForSelection(UObject* Controller, bool SelectPositions)
{
    if (DidIsValidForSelection)
    {
        return WasWalidForSelection;
    }
    bool bValid = false;
    if (!Timer.IncreasingValue.IsNone() && !Timer.RandomSeed.IsNone() && AreModifiersValidForSelection(Controller, SelectPositions))
    {
        bValid = AllowSelectingEvenIfNoValidChildren || IsAnyChildValid(Controller, SelectPositions);
    }
    DidIsValidForSelection = true;
    WasWalidForSelection = bValid;
    return bValid;
}

UUtilityAIBaseNode* UUtilityAITimerNode::SelectAction(UObject* Controller)
{
    const FCheck Check = CheckTimer(Controller);
    if (!Check.bSuccess || Check.Current < Check.Threshold)
    {
        return nullptr;
    }
    // With this flag the node was valid without asking its children, so they are asked now.
    // Returning before ResetTimer leaves the timer due for the next pass.
    if (AllowSelectingEvenIfNoValidChildren && !IsAnyChildValid(Controller, true))
    {
        return nullptr;
    }
    // Restarted before the draw, so the timer starts over even if the draw finds no action.
    ResetTimer(Controller);
    return SelectAmongChildren(Controller);
}
