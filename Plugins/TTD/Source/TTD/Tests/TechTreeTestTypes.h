#pragma once

#include "Blueprint/UserWidget.h"
#include "CoreMinimal.h"
#include "TechNodeWidget.h"
#include "TechTree.h"
#include "TechTreeTestTypes.generated.h"

// Whose progress the test nodes answer for: the set of nodes it unlocked.
UCLASS()
class UTechTestProgress : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY()
    TArray<UObject*> Unlocked;
};

// A node kind that unlocks into its progress context; anything else is no progress.
UCLASS()
class UTechTestNode : public UTechNode
{
    GENERATED_BODY()

public:
    UPROPERTY()
    bool bAllowed = true;
    UPROPERTY()
    bool bVisible = true;

    bool CanUnlockInternal(UObject* WorldContextObject, bool Debug) override { return bAllowed; }
    bool UnlockInternal(UObject* WorldContextObject) override;
    bool HasUnlockedInternal(UObject* WorldContextObject) const override;
    bool ShouldBeVisibleInternal(UObject* WorldContextObject) const override { return bVisible; }
};

// A node widget that counts its updates.
UCLASS()
class UTechTestNodeWidget : public UTechNodeWidget
{
    GENERATED_BODY()

public:
    int32 Updates = 0;
    void OnUpdate() override { ++Updates; }
};
