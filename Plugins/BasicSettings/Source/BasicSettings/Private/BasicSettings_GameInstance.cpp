/*
 * Applies the volume console variables to their sound classes, holds the persistent music and runs
 * achievement requests one at a time. A request creates an entry and appends it to
 * AchievementQueue, and just the head of that queue is active. When an entry's Deactivate runs, it
 * removes itself and activates the new head through the same methods used here. The latent
 * variants differ in that they store an action for the entry to complete at that point.
 */
#include "BasicSettings_GameInstance.h"

#include "AudioDevice.h"
#include "Misc/FatalError.h"
#include "PersistentMusic.h"
#include "PlayerController.h"

#include <cmath>

namespace
{
// A process-wide copy of the flag, so the static getter works without an instance. It holds the
// compiled value until Init replaces it.
bool GRunningEditionIsDemo = TESSARON_DEMO != 0;
}

UBasicSettings_GameInstance::UBasicSettings_GameInstance()
{
    // A starting value: Init reads IsDemo later, so what is set on the instance in between takes
    // effect.
    IsDemo = TESSARON_DEMO != 0;
    const TPair<const char*, void (UBasicSettings_GameInstance::*)(IConsoleVariable*)> Volumes[] = {
        {"Tessaron.MainVolume", &UBasicSettings_GameInstance::OnMainVolumeChanged},
        {"Tessaron.MusicVolume", &UBasicSettings_GameInstance::OnMusicVolumeChanged},
        {"Tessaron.FxVolume", &UBasicSettings_GameInstance::OnFxVolumeChanged},
    };
    for (const auto& [Name, Callback] : Volumes)
    {
        // A variable that is not registered at this time is skipped, and its volume then has no
        // callback.
        if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(Name))
        {
            // A plain copy for the lambda, since a structured binding cannot be captured before
            // C++20.
            const auto Bound = Callback;
            VolumeCallbacks.Add({Name, Variable->AddOnChangedCallback([this, Bound](IConsoleVariable* Changed) { (this->*Bound)(Changed); })});
        }
    }
}

UBasicSettings_GameInstance::~UBasicSettings_GameInstance()
{
    // The callbacks capture this object, so leaving one registered would call into a destroyed
    // instance.
    for (const auto& [Name, Handle] : VolumeCallbacks)
    {
        if (IConsoleVariable* Variable = IConsoleManager::Get().FindConsoleVariable(*Name))
        {
            Variable->RemoveOnChangedCallback(Handle);
        }
    }
}

void UBasicSettings_GameInstance::Init()
{
    // Set before the base class runs, so code started from there already sees the right edition.
    GRunningEditionIsDemo = IsDemo;
    Super::Init();
}

bool UBasicSettings_GameInstance::GetRunningEditionIsDemo()
{
    return GRunningEditionIsDemo;
}

void UBasicSettings_GameInstance::OnMainVolumeChanged(IConsoleVariable* Variable)
{
    ApplyVolume(Variable, MasterSoundClass);
}

void UBasicSettings_GameInstance::OnMusicVolumeChanged(IConsoleVariable* Variable)
{
    ApplyVolume(Variable, MusicSoundClass);
}

void UBasicSettings_GameInstance::OnFxVolumeChanged(IConsoleVariable* Variable)
{
    ApplyVolume(Variable, FxSoundClass);
}

void UBasicSettings_GameInstance::ApplyVolume(IConsoleVariable* Variable, USoundClass* SoundClass)
{
    const float Value = Variable->GetFloat();
    // A negative value or NaN is silence.
    const float Volume = std::isnan(Value) || Value < 0.f ? 0.f : (Value > 1.f ? 1.f : Value);
    // Without a mix or a class the change is dropped. Otherwise the override keeps the pitch at 1,
    // fades over one second and covers child classes too.
    if (BaseSoundMix && SoundClass)
    {
        FAudioDevice::Get().SetSoundMixClassOverride(BaseSoundMix, SoundClass, Volume, 1.f, 1.f, true);
    }
}

void UBasicSettings_GameInstance::PlayPersistentMusic(USoundBase* InSound, float InVolume)
{
    // The current music is handed in and the returned one replaces it, so one pointer follows
    // whatever plays.
    PersistentMusic = FPersistentMusic::Play(this, PersistentMusic, InSound, InVolume);
}

void UBasicSettings_GameInstance::StopPersistentMusic(float InFadeOut)
{
    FPersistentMusic::Stop(PersistentMusic, InFadeOut);
    // Dropped at once even when a fade-out was asked for, so the next Play call starts with no
    // current music.
    PersistentMusic = nullptr;
}

// Creates and fills an entry at the end of the queue but does not start it; Request does that. A
// missing or unsuitable class gives null, while an invalid controller is a fatal error.
UAchievementQueue* UBasicSettings_GameInstance::CreateAchievementStat_Internal(UClass* QueueClass, APlayerController* Controller, FName StatName,
                                                                               int32 StatValue, int32 MaxValue, FName AchievementName)
{
    if (!QueueClass || !QueueClass->IsChildOf(UAchievementQueue::StaticClass()))
    {
        return nullptr;
    }
    if (!IsValid(Controller))
    {
        LowLevelFatalError("No controller for CreateAchievementStat_Internal %s!", *QueueClass->GetName());
    }
    // The controller is the outer, which is how the entry's GetWorld finds its world.
    UAchievementQueue* Entry = NewObject<UAchievementQueue>(Controller, QueueClass);
    AchievementQueue.Add(Entry);
    if (!IsValid(Entry))
    {
        AchievementQueue.Remove(Entry);
        return nullptr;
    }
    Entry->PlayerController = Controller;
    Entry->GameInstance = this;
    Entry->StatValue = StatValue;
    Entry->MaxValue = MaxValue;
    Entry->AchievementName = AchievementName;
    Entry->StatName = StatName;
    // An empty action has no target, so Deactivate completes nothing unless Request stores a real
    // one.
    Entry->LatentInfo = FLatentActionInfo();
    return Entry;
}

void UBasicSettings_GameInstance::CleanAchievementQueue()
{
    // Runs backwards, so that removing an element does not shift one that is still to be checked.
    for (int32 Index = AchievementQueue.Num() - 1; Index >= 0; --Index)
    {
        const UAchievementQueue* Entry = AchievementQueue[Index];
        if (!IsValid(Entry) || !Entry->PlayerController.IsValid())
        {
            AchievementQueue.RemoveAt(Index);
        }
    }
}

void UBasicSettings_GameInstance::ActivateAchievementQueueHead()
{
    // Requests and clean-ups call this freely; comparing with the active entry keeps a running
    // head from being started twice.
    if (AchievementQueue.IsEmpty() || ActiveAchievement.Get() == AchievementQueue[0])
    {
        return;
    }
    // Recorded before the call, because OnActivate may deactivate the entry at once and start the
    // next one from inside.
    ActiveAchievement = AchievementQueue[0];
    AchievementQueue[0]->OnActivate();
}

// With requests A and then B, A starts right away and B waits: the head is still A, so the second
// activation does nothing. A's Deactivate then starts B. Null is returned when no entry was made,
// but the queue is still cleaned and moved on.
UAchievementQueue* UBasicSettings_GameInstance::Request(UClass* QueueClass, APlayerController* Controller, FName StatName, int32 StatValue,
                                                        int32 MaxValue, FName AchievementName, const FLatentActionInfo* LatentInfo)
{
    UAchievementQueue* Entry = CreateAchievementStat_Internal(QueueClass, Controller, StatName, StatValue, MaxValue, AchievementName);
    if (Entry && LatentInfo)
    {
        // Stored before activation, since an entry that finishes inside OnActivate completes its
        // action there.
        Entry->LatentInfo = *LatentInfo;
    }
    CleanAchievementQueue();
    ActivateAchievementQueueHead();
    return Entry;
}

// True means that the request was queued, not that the achievement was granted. No stat is
// involved, so the name is none and the values are zero.
bool UBasicSettings_GameInstance::HandleAchievement(APlayerController* InController, FName AchievementName)
{
    return Request(HandleAchievementQueueClass, InController, NAME_None, 0, 0, AchievementName, nullptr) != nullptr;
}

void UBasicSettings_GameInstance::HandleAchievementLatent(APlayerController* InController, FName AchievementName, FLatentActionInfo LatentInfo)
{
    Request(HandleAchievementQueueClass, InController, NAME_None, 0, 0, AchievementName, &LatentInfo);
}

bool UBasicSettings_GameInstance::IncreaseAchievementStat(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue,
                                                          FName AchievementName)
{
    // The increase and set variants pass the same data; the queue class alone decides what is done
    // with StatValue.
    return Request(IncreaseAchievementQueueClass, InController, StatName, StatValue, MaxValue, AchievementName, nullptr) != nullptr;
}

void UBasicSettings_GameInstance::IncreaseAchievementStatLatent(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue,
                                                                FName AchievementName, FLatentActionInfo LatentInfo)
{
    Request(IncreaseAchievementQueueClass, InController, StatName, StatValue, MaxValue, AchievementName, &LatentInfo);
}

bool UBasicSettings_GameInstance::SetAchievementStat(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue,
                                                     FName AchievementName)
{
    return Request(SetAchievementQueueClass, InController, StatName, StatValue, MaxValue, AchievementName, nullptr) != nullptr;
}

void UBasicSettings_GameInstance::SetAchievementStatLatent(APlayerController* InController, FName StatName, int32 StatValue, int32 MaxValue,
                                                           FName AchievementName, FLatentActionInfo LatentInfo)
{
    // Returns nothing, as the caller learns of the end through the latent action.
    Request(SetAchievementQueueClass, InController, StatName, StatValue, MaxValue, AchievementName, &LatentInfo);
}
