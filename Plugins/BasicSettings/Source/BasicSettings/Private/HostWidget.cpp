/*
 * Default host behaviour: adding and updating do nothing, and the host itself serves as parent for
 * children.
 */
#include "HostWidget.h"

void UHostWidget::AddWidget_Implementation(UUserWidget* Widget, int32 zOrder) {}

UWidget* UHostWidget::GetChildParent_Implementation()
{
    return this;
}

void UHostWidget::UpdateWidget_Implementation(AInputController* InputController, int32 Wide, int32 Tall, float Scale, float UIScale) {}
