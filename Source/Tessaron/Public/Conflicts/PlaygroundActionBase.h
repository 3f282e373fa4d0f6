#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "PlaygroundActionBase.generated.h"

// Whether a unit moved by an action leaves the fight it is in.
UENUM(BlueprintType)
enum class EDisengagementRule : uint8
{
    AlwaysDisengage = 0,
    NeverDisengage = 1,
    DisengageIfWasInBattle = 2,
    Undecided = 3,
};

// A manoeuvre of a fought conflict; content subclasses give its rules.
UCLASS(Blueprintable, Abstract)
class UPlaygroundActionBase : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(EditDefaultsOnly, BlueprintReadOnly)
    EDisengagementRule DisengagementRule = EDisengagementRule::AlwaysDisengage;
};
