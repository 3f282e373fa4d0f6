/*
 * Sorts action prompts into the categories the manager evaluates and counts by.
 */
#pragma once

#include "CoreMinimal.h"
#include "PromptTypes.generated.h"

UENUM(BlueprintType)
enum class EActionPromptType : uint8
{
    Now = 0,
    Actions = 1,
    Suggestions = 2,
    Progress = 3,
    Info = 4,
    Objectives = 5,
    /* Keep this the highest value: UActionPromptManager sizes Activations as Messages + 1, so 7. */
    Messages = 6,
};
