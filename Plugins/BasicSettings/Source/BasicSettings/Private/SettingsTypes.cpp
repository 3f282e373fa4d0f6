#include "SettingsTypes.h"

#include "HAL/ConsoleManager.h"

FString GetLanguageCultureCode(ELanguage Language)
{
    switch (Language)
    {
    case ELanguage::English:
        break;
    }
    return "en";
}

// Registered at program start; the volumes stay 0 until a controller loads the audio settings.
static TAutoConsoleVariable<float> CVarMainVolume("Tessaron.MainVolume", 0.f, "");
static TAutoConsoleVariable<float> CVarMusicVolume("Tessaron.MusicVolume", 0.f, "");
static TAutoConsoleVariable<float> CVarFxVolume("Tessaron.FxVolume", 0.f, "");
static TAutoConsoleVariable<int32> CVarAlwaysShowSkills("Tessaron.AlwaysShowSkills", 0, "");
