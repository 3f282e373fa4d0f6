/*
 * Hands out two achievement requirements, read from the shared instance when one is set and
 * otherwise from a new object loaded from config for that call.
 */
#include "Strategy/AchievementSettings.h"

#include "ObjectConfig.h"

UAchievementSettings* UAchievementSettings::Instance = nullptr;

const UAchievementSettings* UAchievementSettings::GetSettings(const UObject* WorldContextObject)
{
    if (Instance)
    {
        return Instance;
    }
    UAchievementSettings* Fresh = NewObject<UAchievementSettings>(const_cast<UObject*>(WorldContextObject));
    if (Fresh)
    {
        FObjectConfig::LoadConfig(Fresh);
    }
    return Fresh;
}

int32 UAchievementSettings::Get_MASTER_NEGOTIATOR_Requirement(const UObject* WorldContextObject)
{
    const UAchievementSettings* Settings = GetSettings(WorldContextObject);
    // A result of -1 means that no settings object was available, so callers must tell it apart
    // from a real requirement.
    return Settings ? Settings->MASTER_NEGOTIATOR_Requirement : -1;
}

int32 UAchievementSettings::Get_BIGGER_THAN_TESSARON_Requirement(const UObject* WorldContextObject)
{
    const UAchievementSettings* Settings = GetSettings(WorldContextObject);
    return Settings ? Settings->BIGGER_THAN_TESSARON_Requirement : -1;
}
