#pragma once

#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SlateEnums.h"

// Offset and size of a child along one axis of its slot.
struct FAlignmentArrangeResult
{
    float Offset = 0.f;
    float Size = 0.f;
};

// The child fills the slot less its padding, or keeps its desired size (never more than the
// space there is) placed at the start, centre or end.
FAlignmentArrangeResult AlignChild(float AllottedSize, float ChildDesiredSize, float MarginPre, float MarginPost,
                                   bool bFill, int32 AlignmentStartCenterEnd);

inline FAlignmentArrangeResult AlignChildHorizontal(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
                                                    EHorizontalAlignment Alignment)
{
    const int32 Where = Alignment == HAlign_Center ? 1 : Alignment == HAlign_Right ? 2 : 0;
    return AlignChild(AllottedSize, ChildDesiredSize, Padding.Left, Padding.Right, Alignment == HAlign_Fill, Where);
}

inline FAlignmentArrangeResult AlignChildVertical(float AllottedSize, float ChildDesiredSize, const FMargin& Padding,
                                                  EVerticalAlignment Alignment)
{
    const int32 Where = Alignment == VAlign_Center ? 1 : Alignment == VAlign_Bottom ? 2 : 0;
    return AlignChild(AllottedSize, ChildDesiredSize, Padding.Top, Padding.Bottom, Alignment == VAlign_Fill, Where);
}
