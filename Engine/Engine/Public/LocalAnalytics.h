#pragma once

#include "CoreMinimal.h"

#include <mutex>

// Severity levels of error events, on the analytics service's scale.
enum class EAnalyticsErrorSeverity : uint8
{
    Undefined = 0,
    Debug = 1,
    Info = 2,
    Warning = 3,
    Error = 4,
    Critical = 5,
};

// The analytics client: a local sink that appends one JSON object a line to
// "<Saved>/Analytics/Events.jsonl". Lines:
//   {"Time":"<ISO 8601 UTC>","Session":n,"Type":"SessionStart","EngineVersion":"...","DeviceInfo":false}
//   {"Time":...,"Session":n,"Type":"SessionEnd"}
//   {"Time":...,"Session":n,"Type":"Design","Id":"Category:Action:Label"[,"Value":7.0]}
//   {"Time":...,"Session":n,"Type":"Error","Severity":"warning","Level":3,"Message":"..."}
// Session is 0 outside a session; such events are written all the same.
//
// The game and secret keys identify the game to a service. The local sink sends nothing, so it
// keeps neither: no key reaches a file or a log.
class FLocalAnalytics
{
public:
    static FLocalAnalytics& Get();

    void Initialize(const FString& GameKey, const FString& SecretKey, const FString& EngineVersion);
    bool IsInitialized() const;
    // Whether device information may be collected; the sink never collects any and notes the
    // setting in each session's start line.
    void SetEnabledDeviceInfo(bool bEnabled);
    void StartSession();
    void EndSession();
    bool IsSessionActive() const;

    void AddDesignEvent(const FString& EventId);
    void AddDesignEvent(const FString& EventId, float Value);
    void AddErrorEvent(EAnalyticsErrorSeverity Severity, const FString& Message);

    // Where the events of the current saved-data folder go.
    static FString GetEventsFilename();

private:
    mutable std::mutex Mutex;
    FString EngineVersion;
    bool bInitialized = false;
    bool bDeviceInfo = false;
    int32 SessionNumber = 0;
    int32 LastSessionNumber = 0;

    void WriteLine(const FString& Type, const FString& FieldsJson);
};
