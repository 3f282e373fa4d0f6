/*
 * Keeps one shared settings object and checks its limits when it is first created.
 * CreateCachedSkillSettings fills the shared pointer, and the getter returns null until that has
 * happened.
 */
#include "Characters/SkillSettings.h"

#include "GameInstance/ConfigSingleton.h"
#include "LocalAnalytics.h"
#include "TessaronLog.h"

namespace
{
USkillSettings* GSkillSettings = nullptr;
}

USkillSettings* USkillSettings::CreateCachedSkillSettings(UObject* Outer)
{
    // Read before Create, which receives the shared pointer. Afterwards a new object could not be
    // told from a cached one, and each call would report the same error again.
    const bool Fresh = GSkillSettings == nullptr;
    USkillSettings* Settings = TessaronConfigSingleton::Create(GSkillSettings, Outer);
    if (const FString Error = Fresh && Settings ? Settings->GetLimitsError() : FString(); !Error.IsEmpty())
    {
        const FString Message = "Configuration error in the skill settings: " + Error;
        UE_LOG(LogTessaron, Error, "%s", *Message);
        FLocalAnalytics::Get().AddErrorEvent(EAnalyticsErrorSeverity::Error, Message);
    }
    // Faulty limits are only reported; the settings are still returned.
    return Settings;
}

void USkillSettings::ClearCachedSkillSettings()
{
    TessaronConfigSingleton::Clear(GSkillSettings);
}

USkillSettings* USkillSettings::GetCachedSkillSettings()
{
    return GSkillSettings;
}

// Names the first fault found, or gives an empty text when there is none. For limits of 5, 0 and
// -2 only index 1 is named.
FString USkillSettings::GetLimitsError() const
{
    if (Limits.IsEmpty())
    {
        return "Limits is empty";
    }
    for (int32 Index = 0; Index < Limits.Num(); ++Index)
    {
        if (Limits[Index] < 1)
        {
            return FString::Printf("Limits[%d] is %d, below 1", Index, Limits[Index]);
        }
    }
    return FString();
}
