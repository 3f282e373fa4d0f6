/*
 * Ends one queued achievement request and hands the turn to the next, and finds the entry's world
 * through its outers.
 */
#include "AchievementQueue.h"

#include "BasicSettings_GameInstance.h"
#include "World.h"

void UAchievementQueue::OnActivate_Implementation() {}

void UAchievementQueue::Deactivate()
{
    UBasicSettings_GameInstance* Owner = GameInstance.Get();
    if (!Owner)
    {
        return;
    }
    // A linkage of -1 means that no latent action waits for this entry.
    if (LatentInfo.CallbackTarget && LatentInfo.Linkage != -1)
    {
        FLatentActions::Complete(LatentInfo);
    }
    // A repeated call finds the entry gone and leaves the queue alone. Removal comes first because
    // activation takes element 0.
    if (Owner->AchievementQueue.Contains(this))
    {
        Owner->AchievementQueue.Remove(this);
        Owner->CleanAchievementQueue();
        Owner->ActivateAchievementQueueHead();
    }
}

UWorld* UAchievementQueue::GetWorld() const
{
    if (UWorld* World = CachedWorld.Get())
    {
        return World;
    }
    if (IsTemplate())
    {
        return nullptr;
    }
    // The first outer with a world wins and is cached for later calls.
    for (const UObject* Outer = GetOuter(); Outer; Outer = Outer->GetOuter())
    {
        if (UWorld* World = Outer->GetWorld())
        {
            CachedWorld = World;
            return World;
        }
    }
    return nullptr;
}
