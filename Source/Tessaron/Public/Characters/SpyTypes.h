#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"
#include "UObject/WeakObjectPtr.h"
#include "SpyTypes.generated.h"

class UCharacterBase;
class UIntrigueAction;

UENUM(BlueprintType)
enum class ESpyActivity : uint8
{
    NotAssigned = 0,
    OnAssignment = 1,
    LayLow = 2,
};

UENUM(BlueprintType)
enum class ESpyDetectionStatus : uint8
{
    Spy_Undetected = 0,
    Spy_Suspicious = 1,
    Spy_Caught = 2,
};

// One scheduled intrigue action of a spy. An actor or component target is kept by path, so it
// survives a load; any other object by weak reference.
USTRUCT(BlueprintType)
struct FTimedIntrigue
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UObject> Target;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TSoftObjectPtr<UObject> TargetSoftObject;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    TWeakObjectPtr<UCharacterBase> OpposingCharacter;
    // Days from scheduling until the action is carried out.
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    int32 StartTime = 0;
    UPROPERTY(EditAnywhere, BlueprintReadWrite, SaveGame)
    UIntrigueAction* IntrigueAction = nullptr;

    // The live target: the weak one, else the path's object when it is loaded.
    UObject* GetTarget() const;
    // Files the object under the reference its kind needs; none or a dying object empties both.
    void SetTarget(UObject* InTarget);
};

// What the campaign's spies did, for the run summary.
struct FSpyCounters
{
    int32 Recruited = 0;
    int32 Placed = 0;
    int32 ActionsDone = 0;
    int32 Incidents = 0;
    int32 Suspects = 0;
    int32 CaughtAfterAction = 0;
    int32 CaughtMonthly = 0;
    int32 Accusations = 0;
};
