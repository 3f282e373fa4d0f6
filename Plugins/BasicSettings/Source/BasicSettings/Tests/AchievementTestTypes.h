#pragma once

#include "AchievementQueue.h"
#include "CoreMinimal.h"
#include "AchievementTestTypes.generated.h"

// Records its activations in Log; content would make the platform call here.
UCLASS()
class UAchievementTestEntry : public UAchievementQueue
{
    GENERATED_BODY()

public:
    static TArray<FName>& Log()
    {
        static TArray<FName> Entries;
        return Entries;
    }
    void OnActivate_Implementation() override { Log().Add(AchievementName); }
};

// A latent caller waiting to be resumed.
UCLASS()
class UAchievementTestWaiter : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    int32 ResumedLinkage = -1;

    UFUNCTION()
    void Resume(int32 Linkage) { ResumedLinkage = Linkage; }
};
