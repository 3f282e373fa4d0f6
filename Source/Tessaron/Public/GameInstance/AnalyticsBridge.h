#pragma once

#include "CoreMinimal.h"
#include "LocalAnalytics.h"
#include "AnalyticsBridge.generated.h"

// The game's severity of an error event.
UENUM(BlueprintType)
enum class EAnalyticsExceptionSeverity : uint8
{
    C_Error = 0,
    C_Warning = 1,
    C_Log = 2,
};

// What the game instance's analytics operations hand to the analytics client. The bridge keeps no
// state; what the client does with an event (before a session, after one) is its affair.
namespace FAnalyticsBridge
{
// Initialises the client with the keys of the Game ini, asks it to collect no device information
// and starts a session. Without valid keys it warns (naming the setting) and calls nothing.
void Init();
void Stop();

// "Category:Action:Label", the parts unchanged (empty parts leave empty fields).
FString MakeDesignEventId(const FString& Category, const FString& Action, const FString& Label);
// Error for C_Error, warning for C_Warning, info for C_Log and for any value outside the enum.
EAnalyticsErrorSeverity ToErrorSeverity(EAnalyticsExceptionSeverity Severity);

void RecordDesignEvent(const FString& Category, const FString& Action, const FString& Label);
void RecordDesignEvent(const FString& Category, const FString& Action, const FString& Label, int32 Value);
void RecordErrorEvent(EAnalyticsExceptionSeverity Severity, const FString& Message);
} // namespace FAnalyticsBridge
