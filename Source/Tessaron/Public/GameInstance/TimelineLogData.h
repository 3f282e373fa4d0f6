#pragma once

#include "AutoText.h"
#include "CoreMinimal.h"
#include "Strategy/StrategyTypes.h"
#include "UObject/Object.h"
#include "TimelineLogData.generated.h"

class ALocationBase;

UENUM(BlueprintType)
enum class ETimelineLogCategory : uint8
{
    Category_War = 0,
    Category_CharacterJourney = 1,
    Category_ChildBorn = 2,
    Category_Other = 3,
};

// One record of the campaign's log that content shows on its time line. Content keeps the
// records; nothing registers or saves them.
UCLASS(BlueprintType)
class UTimelineLogData : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(BlueprintReadOnly)
    ETimelineLogCategory Category = ETimelineLogCategory::Category_War;
    UPROPERTY(BlueprintReadOnly)
    FAutoText Description;
    UPROPERTY(BlueprintReadOnly)
    ALocationBase* Location = nullptr;
    // The first and the last day of what the record tells.
    UPROPERTY(BlueprintReadOnly)
    FTessaronDate StartDate;
    UPROPERTY(BlueprintReadOnly)
    FTessaronDate EndDate;
};
