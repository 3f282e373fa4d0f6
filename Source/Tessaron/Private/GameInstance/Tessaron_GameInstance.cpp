/*
 * Sets up and tears down what lives as long as the game instance: the object config, the cached
 * save list, and four settings objects that exist both as singletons and as pointers held here.
 * Init fills them through RefreshSettingsCaches, and Shutdown lets them go through
 * ClearSettingsCaches before it clears the characters, families and other game objects. Both paths
 * empty the singletons through the same helper, so the two sides change together. The analytics
 * methods hand their events on to FAnalyticsBridge, and the tutorial switch is kept in a variable
 * of this source file.
 */
#include "GameInstance/Tessaron_GameInstance.h"

#include "ObjectConfig.h"

#include "Characters/SkillSettings.h"
#include "Characters/TradeMeter.h"
#include "Actor.h"
#include "GameInstance/SaveHeaderFile.h"
#include "GameInstance/Tessaron_SaveGame.h"
#include "GameplayStatics.h"
#include "LocalSettingHelper.h"
#include "Locations/PopulationGrowth.h"
#include "Misc/CrashContext.h"
#include "Strategy/DaySettings.h"

namespace
{
// Belongs to the process, not to one game instance, so its value outlasts a Shutdown followed by a
// new Init.
bool GDisableTutorials = false;

void ClearSingletons()
{
    UDaySettings::ClearInstance();
    UTradeMeter::ClearInstance();
    UPopulationGrowth::ClearCachedPopulationGrowth();
    USkillSettings::ClearCachedSkillSettings();
}
} // namespace

void UTessaron_GameInstance::Init()
{
    Super::Init();
    // The duke and viceroy colours.
    FObjectConfig::LoadConfig(this);
    RefreshSettingsCaches();
    // The menus read the cached list: it is built from the save folder once at start.
    USaveHeaderFile::DeleteSavesData(this);
    TArray<FSaveHeaderData> Saves;
    // Saves is dropped when Init returns; the call is made for the list it leaves cached.
    USaveHeaderFile::GetSavesData(this, Saves);
    FCrashContext::SetGameData("GameVersion", ULocalSettingHelper::GetProjectVersion());
}

void UTessaron_GameInstance::Shutdown()
{
    // The parent shuts down first, while the settings, characters and families are still in place.
    Super::Shutdown();
    ClearSettingsCaches();
    ClearCharacters();
    ClearCaravans();
    ClearFamilies();
    ClearCompanions();
    ClearMilitaryUnits();
    ClearRanks();
    // Wars, delegations, system events and the save list go away with this object.
}

void UTessaron_GameInstance::RefreshSettingsCaches()
{
    // Emptying comes first so that the four calls below start from cleared singletons and not from
    // objects of an earlier refresh.
    ClearSingletons();
    DaySettingsCache = UDaySettings::GetInstance(this);
    TradeMeterCache = UTradeMeter::GetInstance(this);
    PopulationGrowthCache = UPopulationGrowth::CreateCachedPopulationGrowth(this);
    SkillSettingsCache = USkillSettings::CreateCachedSkillSettings(this);
}

void UTessaron_GameInstance::ClearSettingsCaches()
{
    // Singletons and pointers are dropped in one go, so neither side keeps a settings object that
    // the other has let go.
    ClearSingletons();
    DaySettingsCache = nullptr;
    TradeMeterCache = nullptr;
    PopulationGrowthCache = nullptr;
    SkillSettingsCache = nullptr;
}

void UTessaron_GameInstance::TestArrays()
{
    TArray<UFamilyBase*> Scratch;
    for (int32 Index = 0; Index < FMath::Min(10, Families.Num()); ++Index)
    {
        Scratch.Add(Families[Index]);
    }
    for (int32 Step = 0; Step < 3 && !Scratch.IsEmpty(); ++Step)
    {
        Scratch.RemoveAtSwap(0);
    }
}

void UTessaron_GameInstance::TestTickers(UObject* WorldContextObject)
{
    TArray<AActor*> Actors;
    UGameplayStatics::GetAllActorsOfClass(WorldContextObject, AActor::StaticClass(), Actors);
    TMap<UClass*, int32> TickingPerClass;
    for (const AActor* Actor : Actors)
    {
        if (Actor && Actor->IsActorTickEnabled())
        {
            ++TickingPerClass.FindOrAdd(Actor->GetClass());
        }
    }
}

bool UTessaron_GameInstance::GetDisableTutorials()
{
    return GDisableTutorials;
}

void UTessaron_GameInstance::SetDisableTutorials(bool Disable)
{
    // Both copies must be written together: GetDisableTutorials reads the global one, so a change
    // to DisableTutorialsSaved alone would not alter its answer.
    GDisableTutorials = Disable;
    DisableTutorialsSaved = Disable;
}

void UTessaron_GameInstance::InitAnalytics()
{
    FAnalyticsBridge::Init();
}

void UTessaron_GameInstance::StopAnalytics()
{
    FAnalyticsBridge::Stop();
}

void UTessaron_GameInstance::RecordStructuredEvent(const FString& EventCategory, const FString& EventAction, const FString& EventLabel,
                                                   const TMap<FString, FString>& Attributes)
{
    FAnalyticsBridge::RecordDesignEvent(EventCategory, EventAction, EventLabel);
}

void UTessaron_GameInstance::RecordStructuredEventWithValue(const FString& EventCategory, const FString& EventAction,
                                                            const FString& EventLabel, int32 EventValue,
                                                            const TMap<FString, FString>& Attributes)
{
    FAnalyticsBridge::RecordDesignEvent(EventCategory, EventAction, EventLabel, EventValue);
}

void UTessaron_GameInstance::RecordErrorEvent(EAnalyticsExceptionSeverity Severity, const FString& Message)
{
    FAnalyticsBridge::RecordErrorEvent(Severity, Message);
}
