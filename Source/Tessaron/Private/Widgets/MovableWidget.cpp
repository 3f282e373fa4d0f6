/*
 * Records the widgets and the two positions that describe a move; nothing is moved or checked
 * here, so null widgets are accepted.
 */
#include "Widgets/MovableWidget.h"

void UMovableWidget::InitializeTargetWidgets(UUserWidget* InStartWidget, UUserWidget* InEndWidget, UUserWidget* InEndPositionWidget,
                                             UCanvasPanel* InParentWidget, FVector2D InStartPosition, FVector2D InEndPosition)
{
    StartWidget = InStartWidget;
    EndWidget = InEndWidget;
    EndPositionWidget = InEndPositionWidget;
    StartPosition = InStartPosition;
    EndPosition = InEndPosition;
}
