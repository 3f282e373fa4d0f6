#include "BasicSettings_GameInstance.h"
#include "Misc/FatalError.h"
#include "Strategy/QualityManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

void AStrategyPlayerController::HandleAchivement(FName AchievementName)
{
    if (UBasicSettings_GameInstance* Instance = GameInstance.Get())
    {
        Instance->HandleAchievement(this, AchievementName);
    }
}

void AStrategyPlayerController::HandleAchivementProgress(FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName)
{
    if (UBasicSettings_GameInstance* Instance = GameInstance.Get())
    {
        Instance->IncreaseAchievementStat(this, StatName, StatValue, MaxValue, AchievementName);
    }
}

void AStrategyPlayerController::HandleAchivementSetProgress(FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName)
{
    if (UBasicSettings_GameInstance* Instance = GameInstance.Get())
    {
        Instance->SetAchievementStat(this, StatName, StatValue, MaxValue, AchievementName);
    }
}

void AStrategyPlayerController::CrashTest()
{
    LowLevelFatalError("CrashTest: the program was ended on purpose to test crash reporting");
}

void AStrategyPlayerController::ClearAllEvents(UObject* Object)
{
    OnValuesChanged.RemoveAll(Object);
}

void AStrategyPlayerController::ClearAllEventsFromAll()
{
    OnValuesChanged.Clear();
}

void AStrategyPlayerController::FindQualityManager()
{
    UWorld* World = GetWorld();
    if (!World)
    {
        return;
    }
    for (AActor* Actor : World->GetActors())
    {
        AQualityManager* Found = Cast<AQualityManager>(Actor);
        if (Found && !Found->IsActorBeingDestroyed())
        {
            QualityManager = Found;
            Found->Controller = this;
            OnQualitySettingChanged(EQualityOptionType::None);
            return;
        }
    }
}

void AStrategyPlayerController::OnQualitySettingChanged(EQualityOptionType /*Setting*/)
{
    if (AQualityManager* Manager = QualityManager.Get())
    {
        Manager->ApplyQualitySettings();
    }
}
