/*
 * Writes analytics events to a file in the project's saved folder, one JSON object per line. The
 * event and session methods take the mutex, build the extra JSON fields and hand them to
 * WriteLine, which adds the time, session number and type and appends the line. The session number
 * is shared by all events: StartSession sets it, EndSession returns it to 0, and events outside a
 * session carry 0.
 */
#include "LocalAnalytics.h"

#include "Misc/DateTime.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <nlohmann/json.hpp>

DEFINE_LOG_CATEGORY_STATIC(LogAnalytics, Log, All)

namespace
{
// Returns the text as a quoted JSON string. Quotes and line breaks come out escaped, so an event
// stays on one line, and invalid UTF-8 is replaced instead of making dump throw.
std::string JsonString(const FString& Text)
{
    return nlohmann::json(Text.ToStdString()).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

const char* SeverityName(EAnalyticsErrorSeverity Severity)
{
    switch (Severity)
    {
    case EAnalyticsErrorSeverity::Debug:
        return "debug";
    case EAnalyticsErrorSeverity::Info:
        return "info";
    case EAnalyticsErrorSeverity::Warning:
        return "warning";
    case EAnalyticsErrorSeverity::Error:
        return "error";
    case EAnalyticsErrorSeverity::Critical:
        return "critical";
    default:
        return "undefined";
    }
}
} // namespace

FLocalAnalytics& FLocalAnalytics::Get()
{
    static FLocalAnalytics Instance;
    return Instance;
}

FString FLocalAnalytics::GetEventsFilename()
{
    return FPaths::ProjectSavedDir() + "Analytics/Events.jsonl";
}

void FLocalAnalytics::Initialize(const FString& GameKey, const FString& SecretKey, const FString& InEngineVersion)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    EngineVersion = InEngineVersion;
    bInitialized = true;
}

bool FLocalAnalytics::IsInitialized() const
{
    std::lock_guard<std::mutex> Lock(Mutex);
    return bInitialized;
}

void FLocalAnalytics::SetEnabledDeviceInfo(bool bEnabled)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    bDeviceInfo = bEnabled;
}

void FLocalAnalytics::StartSession()
{
    std::lock_guard<std::mutex> Lock(Mutex);
    // LastSessionNumber keeps counting after a session ends, so the next one gets a new number,
    // and 0 stays free to mean no session.
    SessionNumber = ++LastSessionNumber;
    WriteLine("SessionStart", FString(",\"EngineVersion\":") + FString(JsonString(EngineVersion)) + ",\"DeviceInfo\":" +
                                  (bDeviceInfo ? "true" : "false"));
}

void FLocalAnalytics::EndSession()
{
    std::lock_guard<std::mutex> Lock(Mutex);
    if (SessionNumber != 0)
    {
        // Written before the reset, so the closing line still carries its session's number.
        WriteLine("SessionEnd", FString());
        SessionNumber = 0;
    }
}

bool FLocalAnalytics::IsSessionActive() const
{
    std::lock_guard<std::mutex> Lock(Mutex);
    return SessionNumber != 0;
}

void FLocalAnalytics::AddDesignEvent(const FString& EventId)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    WriteLine("Design", FString(",\"Id\":") + FString(JsonString(EventId)));
}

void FLocalAnalytics::AddDesignEvent(const FString& EventId, float Value)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    // JSON has no NaN or infinity; such a value is written as null.
    const std::string ValueText = nlohmann::json(static_cast<double>(Value)).dump();
    WriteLine("Design", FString(",\"Id\":") + FString(JsonString(EventId)) + ",\"Value\":" + FString(ValueText));
}

void FLocalAnalytics::AddErrorEvent(EAnalyticsErrorSeverity Severity, const FString& Message)
{
    std::lock_guard<std::mutex> Lock(Mutex);
    WriteLine("Error", FString::Printf(",\"Severity\":\"%s\",\"Level\":%d,\"Message\":", SeverityName(Severity), static_cast<int>(Severity)) +
                           FString(JsonString(Message)));
}

// The caller must hold Mutex: it is not recursive, so it must not be locked again here. FieldsJson
// is empty or starts with a comma, because it is joined straight after the type, before the
// closing brace.
void FLocalAnalytics::WriteLine(const FString& Type, const FString& FieldsJson)
{
    const FString Line = FString::Printf("{\"Time\":\"%s\",\"Session\":%d,\"Type\":\"%s\"", *FDateTime::UtcNow().ToIso8601(), SessionNumber, *Type) +
                         FieldsJson + "}\n";
    if (!FFileHelper::SaveStringToFile(Line, GetEventsFilename(), FFileHelper::EEncodingOptions::ForceUTF8WithoutBOM, EFileWrite::Append))
    {
        UE_LOG(LogAnalytics, Warning, "Could not write the analytics event file %s.", *GetEventsFilename());
    }
}
