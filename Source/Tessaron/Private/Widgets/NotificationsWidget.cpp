/*
 * Connects a widget to the campaign's notifications system and limits refreshes to one per tick.
 * Each new notification calls OnNewNotification at once but only raises a flag for OnUpdate, so
 * several arriving between two ticks share one refresh. Setup raises the flag too, for the first
 * fill.
 */
#include "Widgets/NotificationsWidget.h"

#include "Prompts/NotificationsSystem.h"
#include "Strategy/Tessaron_GameState.h"

void UNotificationsWidget::Setup(ATessaron_GameState* InTessaron_GameState)
{
    GameState = InTessaron_GameState;
    NotificationsSystem = InTessaron_GameState ? InTessaron_GameState->NotificationsSystem : nullptr;
    if (UNotificationsSystem* System = NotificationsSystem.Get())
    {
        System->OnNotificationAdded.AddDynamic(this, &UNotificationsWidget::NewNotification);
    }
    OnSetup();
    ShouldUpdate = true;
}

void UNotificationsWidget::NewNotification()
{
    ShouldUpdate = true;
    OnNewNotification();
}

void UNotificationsWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    Super::NativeTick(MyGeometry, InDeltaTime);
    if (ShouldUpdate && NotificationsSystem.Get())
    {
        // Lowered before OnUpdate, so a notification arriving during the refresh asks for another
        // on the next tick.
        ShouldUpdate = false;
        OnUpdate();
    }
}

void UNotificationsWidget::NativeDestruct()
{
    if (UNotificationsSystem* System = NotificationsSystem.Get())
    {
        System->ClearAllEvents(this);
    }
    if (ATessaron_GameState* State = GameState.Get())
    {
        State->ClearAllEvents(this);
    }
    Super::NativeDestruct();
}
