#pragma once

#include "CoreMinimal.h"

// The platform's achievements and statistics, kept locally in "<Saved>/Achievements.json":
//   {"Version":1,
//    "Stats":{"<Name>":<int>,...},
//    "Achievements":{"<Name>":{"Progress":<0..100>,"Unlocked":<bool>,"UnlockTime":"<ISO 8601>"},...}}
// Every change is written at once (atomically). A store file that cannot be read is kept aside
// as "Achievements.json.bad" and the store starts empty. Game thread only.
class FAchievementStore
{
public:
    static FAchievementStore& Get();

    int32 GetStat(FName StatName) const;
    void SetStat(FName StatName, int32 Value);
    // Adds Amount (saturating at the int32 range) and returns the new value.
    int32 IncrementStat(FName StatName, int32 Amount);

    // Progress in percent, clamped to [0, 100]; it never goes down, and 100 unlocks.
    void WriteAchievementProgress(FName AchievementName, float PercentComplete);
    void UnlockAchievement(FName AchievementName) { WriteAchievementProgress(AchievementName, 100.f); }
    float GetAchievementProgress(FName AchievementName) const;
    bool IsAchievementUnlocked(FName AchievementName) const;

    // Reads the store of the current saved-data folder again (after the folder changed).
    void Reload();
    static FString GetStoreFilename();

private:
    struct FAchievement
    {
        float Progress = 0.f;
        bool bUnlocked = false;
        FString UnlockTime;
    };
    // Read lazily on first use.
    mutable TMap<FName, int32> Stats;
    mutable TMap<FName, FAchievement> Achievements;
    mutable bool bLoaded = false;

    void EnsureLoaded() const;
    void Save() const;
};
