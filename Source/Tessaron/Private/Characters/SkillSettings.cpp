#include "Characters/SkillSettings.h"

#include "GameInstance/ConfigSingleton.h"

namespace
{
USkillSettings* GSkillSettings = nullptr;
}

USkillSettings* USkillSettings::CreateCachedSkillSettings(UObject* Outer)
{
    return TessaronConfigSingleton::Create(GSkillSettings, Outer);
}

void USkillSettings::ClearCachedSkillSettings()
{
    TessaronConfigSingleton::Clear(GSkillSettings);
}
