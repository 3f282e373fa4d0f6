#pragma once

#include "CoreMinimal.h"
#include "StateBase.h"
#include "Tessaron_StateBase.generated.h"

// The base of every screen of the campaign: it holds the screen's selection context.
UCLASS()
class ATessaron_StateBase : public AStateBase
{
    GENERATED_BODY()
};
