#pragma once

#include "CoreMinimal.h"
#include "UObject/Interface.h"
#include "HeadlessPromptAnswer.generated.h"

// Implemented by bundled prompt classes whose cause a run without a player can settle: the
// answer does what the AI does for that cause. It never touches the prompt's own state; the
// next evaluation sees the cause gone.
UINTERFACE()
class UHeadlessPromptAnswer : public UInterface
{
    GENERATED_BODY()
};

class IHeadlessPromptAnswer
{
    GENERATED_BODY()

public:
    // True when something was done about the prompt's cause.
    virtual bool AnswerAsHeadlessPlayer() { return false; }
};
