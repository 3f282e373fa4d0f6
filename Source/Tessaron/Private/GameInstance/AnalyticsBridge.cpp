/*
 * Passes game events on to the shared local analytics object, after joining their names into one
 * id or translating their severity. Init opens the session that Stop closes.
 */
#include "GameInstance/AnalyticsBridge.h"

#include "GameInstance/ServiceSettings.h"

void FAnalyticsBridge::Init()
{
    FString GameKey;
    FString SecretKey;
    if (!FServiceSettings::ReadAnalyticsKeys(GameKey, SecretKey))
    {
        // Without keys no session is started and the game simply goes on.
        return;
    }
    FLocalAnalytics& Analytics = FLocalAnalytics::Get();
    Analytics.Initialize(GameKey, SecretKey, TESSARON_VERSION);
    // Set before the session starts, so that the session begins with device info off.
    Analytics.SetEnabledDeviceInfo(false);
    Analytics.StartSession();
}

void FAnalyticsBridge::Stop()
{
    FLocalAnalytics::Get().EndSession();
}

FString FAnalyticsBridge::MakeDesignEventId(const FString& Category, const FString& Action, const FString& Label)
{
    // "War", "Declared" and "North" give "War:Declared:North". An empty part keeps its colon, so
    // the others keep their places.
    return Category + ":" + Action + ":" + Label;
}

EAnalyticsErrorSeverity FAnalyticsBridge::ToErrorSeverity(EAnalyticsExceptionSeverity Severity)
{
    switch (Severity)
    {
    case EAnalyticsExceptionSeverity::C_Error:
        return EAnalyticsErrorSeverity::Error;
    case EAnalyticsExceptionSeverity::C_Warning:
        return EAnalyticsErrorSeverity::Warning;
    default:
        return EAnalyticsErrorSeverity::Info;
    }
}

void FAnalyticsBridge::RecordDesignEvent(const FString& Category, const FString& Action, const FString& Label)
{
    FLocalAnalytics::Get().AddDesignEvent(MakeDesignEventId(Category, Action, Label));
}

void FAnalyticsBridge::RecordDesignEvent(const FString& Category, const FString& Action, const FString& Label, int32 Value)
{
    // A float holds whole numbers exactly only up to 16,777,216; larger values may be rounded.
    FLocalAnalytics::Get().AddDesignEvent(MakeDesignEventId(Category, Action, Label), static_cast<float>(Value));
}

void FAnalyticsBridge::RecordErrorEvent(EAnalyticsExceptionSeverity Severity, const FString& Message)
{
    FLocalAnalytics::Get().AddErrorEvent(ToErrorSeverity(Severity), Message);
}
