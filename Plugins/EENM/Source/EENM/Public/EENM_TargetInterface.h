#pragma once

#include "CoreMinimal.h"
#include "EENM_Types.h"
#include "Internationalization/Text.h"
#include "UObject/Interface.h"
#include "EENM_TargetInterface.generated.h"

class UEENM_ChildEvent;

UINTERFACE(BlueprintType)
class UEENM_TargetInterface : public UInterface
{
    GENERATED_BODY()
};

// What event targets implement: titles and genders for texts, groups of related objects,
// child events, tags and the completion callbacks.
class IEENM_TargetInterface
{
    GENERATED_BODY()

public:
    UFUNCTION(BlueprintNativeEvent)
    void OnConflictCompleted();

    UFUNCTION(BlueprintNativeEvent)
    void OnOutcomeSelected();

    UFUNCTION(BlueprintNativeEvent)
    void OnEventCompleted();

    // Hands a new child event to the host; true when the host keeps it.
    UFUNCTION(BlueprintNativeEvent)
    bool AddChildEvent(UEENM_ChildEvent* InEvent);

    UFUNCTION(BlueprintNativeEvent)
    void GetEventObjectGroups(TArray<FEENM_TargetObjects>& OutGroups);

    UFUNCTION(BlueprintNativeEvent)
    void GetCustomTitles(TMap<FName, FText>& CustomTitles);

    UFUNCTION(BlueprintNativeEvent)
    bool IsValidPrimaryTarget();

    UFUNCTION(BlueprintNativeEvent)
    FText GetTargetTitle();

    // Native: the engine's text genders are not a reflected enum.
    virtual ETextGender GetTargetGender() { return ETextGender::Masculine; }

    virtual bool HasTargetTag(FName Tag) { return false; }
    virtual void AddTargetTag(FName Tag) {}
};
