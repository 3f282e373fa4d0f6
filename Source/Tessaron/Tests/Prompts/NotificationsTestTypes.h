#pragma once

#include "CoreMinimal.h"
#include "Prompts/NotificationsSystem.h"
#include "UObject/Object.h"
#include "Widgets/NotificationsWidget.h"
#include "NotificationsTestTypes.generated.h"

// Bound to OnNotificationAdded (and OnSystemLogChanged); notes how many notifications (log
// entries) were stored when it was called.
UCLASS()
class UNotificationsTestListener : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY() UNotificationsSystem* System = nullptr;
    TArray<int32> StoredAtBroadcast;
    TArray<int32> LoggedAtBroadcast;

    TArray<UObject*> Targets;

    UFUNCTION()
    void Added() { StoredAtBroadcast.Add(System ? System->NewNotifications.Num() : -1); }
    UFUNCTION()
    void Logged() { LoggedAtBroadcast.Add(System ? System->SystemLog.Num() : -1); }
    UFUNCTION()
    void Target(UObject* Object) { Targets.Add(Object); }
};

// Counts its content events and lets a test run its tick and destruct.
UCLASS()
class UNotificationsTestWidget : public UNotificationsWidget
{
    GENERATED_BODY()

public:
    int32 Setups = 0;
    int32 Updates = 0;
    int32 NewNotifications = 0;

    void OnSetup() override { ++Setups; }
    void OnUpdate() override { ++Updates; }
    void OnNewNotification() override { ++NewNotifications; }

    UFUNCTION()
    void DayChanged(int32 NewYear, int32 NewMonth, int32 NewDay, int32 NewHour) {}

    void Frame() { NativeTick(FGeometry(), 0.016f); }
    void Destruct() { NativeDestruct(); }
};
