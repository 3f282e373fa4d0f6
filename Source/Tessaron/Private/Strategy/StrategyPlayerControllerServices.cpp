/*
 * Gathers the controller's smaller services: achievements are forwarded to the game instance,
 * trade interests are kept in two lists, and state widgets and the quality manager are looked up
 * on demand. Changes to the trade lists are announced through OnValuesChanged and then shown by
 * refreshing the state widget. FindQualityManager has to succeed before a quality change has any
 * effect.
 */
#include "BasicSettings_GameInstance.h"
#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Misc/FatalError.h"
#include "StateBase.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "UObject/FunctionCall.h"
#include "VerdanholmStates_GameState.h"
#include "Strategy/QualityManager.h"
#include "Strategy/StrategyPlayerController.h"
#include "World.h"

void AStrategyPlayerController::HandleAchivement(FName AchievementName)
{
    // Without a game instance the achievement is dropped silently, as in the two progress methods
    // below.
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

// Takes the same arguments as HandleAchivementProgress, but sets the stat where that one increases
// it.
void AStrategyPlayerController::HandleAchivementSetProgress(FName StatName, int32 StatValue, int32 MaxValue, FName AchievementName)
{
    if (UBasicSettings_GameInstance* Instance = GameInstance.Get())
    {
        Instance->SetAchievementStat(this, StatName, StatValue, MaxValue, AchievementName);
    }
}

bool AStrategyPlayerController::GetIsInterstedInBuying(UResourceData* InResource) const
{
    // Buying is opt-in: a resource in neither list is not bought, yet counts as one the player
    // would sell.
    return InterestedBuying.Contains(InResource);
}

bool AStrategyPlayerController::GetIsInterstedInSelling(UResourceData* InResource) const
{
    return !NotInterestedSelling.Contains(InResource);
}

// Despite the method's name, true means interested and puts the resource on the buying list.
void AStrategyPlayerController::SetNotInterestedInBuying(UResourceData* InResource, bool InIsInterested)
{
    if (InIsInterested)
    {
        InterestedBuying.AddUnique(InResource);
    }
    else
    {
        InterestedBuying.Remove(InResource);
    }
    // Listeners are told even when the list already held the requested state.
    OnValuesChanged.Broadcast();
    UpdateStateWidget();
}

void AStrategyPlayerController::SetNotInterestedInSelling(UResourceData* InResource, bool InIsInterested)
{
    // This list holds refusals, so being interested removes the entry and losing interest adds it.
    if (InIsInterested)
    {
        NotInterestedSelling.Remove(InResource);
    }
    else
    {
        NotInterestedSelling.AddUnique(InResource);
    }
    OnValuesChanged.Broadcast();
    UpdateStateWidget();
}

void AStrategyPlayerController::EnableShowSkills(bool Show)
{
    if (Show == ShowSkills)
    {
        return;
    }
    ShowSkills = Show;
    // Stays empty without a player family, so the flag still changes but no character is notified.
    TArray<UCharacterBase*> Members;
    if (UFamilyBase* Family = GetPlayerFamilyBase())
    {
        Family->GetFamilyMembers(Members);
    }
    for (UCharacterBase* Member : Members)
    {
        // The characters' script event, raised by name so a content class's own reaches it.
        UFunction* Event = IsValid(Member) ? Member->FindFunction("OnValuesChanged") : nullptr;
        // An event that expects parameters is skipped, because nothing here would fill them in.
        if (Event && Event->NumParms() == 0)
        {
            FFunctionParms Parms(Event);
            Member->ProcessEvent(Event, Parms.Get());
        }
    }
}

UTessaron_StateWidget* AStrategyPlayerController::GetStateWidget(TSubclassOf<UTessaron_StateWidget> StateWidget)
{
    const AVerdanholmStates_GameState* States = GameState.Get();
    UClass* Wanted = StateWidget.Get();
    if (!States || !Wanted || !Wanted->IsChildOf(UTessaron_StateWidget::StaticClass()))
    {
        return nullptr;
    }
    for (AStateBase* State : States->GetActiveStates())
    {
        UTessaron_StateWidget* Widget = IsValid(State) ? Cast<UTessaron_StateWidget>(State->Widget) : nullptr;
        // The class must match exactly: a widget of a class derived from the wanted one is passed
        // over. The world check keeps out widgets that belong to another world.
        if (IsValid(Widget) && Widget->GetClass() == Wanted && Widget->GetWorld() == GetWorld())
        {
            return Widget;
        }
    }
    return nullptr;
}

void AStrategyPlayerController::CrashTest()
{
    LowLevelFatalError("CrashTest: the program was ended on purpose to test crash reporting");
}

// Unbinds only the given object's handlers from OnValuesChanged, while ClearAllEventsFromAll drops
// those of every listener.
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
            // The first live manager wins. The link is made in both directions before the settings
            // are applied, since OnQualitySettingChanged reaches the manager through
            // QualityManager.
            QualityManager = Found;
            Found->Controller = this;
            OnQualitySettingChanged(EQualityOptionType::None);
            return;
        }
    }
}

// The setting that changed is ignored and the manager applies its settings as a whole, which is
// why FindQualityManager can pass None.
void AStrategyPlayerController::OnQualitySettingChanged(EQualityOptionType /*Setting*/)
{
    if (AQualityManager* Manager = QualityManager.Get())
    {
        Manager->ApplyQualitySettings();
    }
}
