#pragma once

#include "Actor.h"
#include "CoreMinimal.h"
#include "CurvedTextRenderActor.generated.h"

class UCurvedTextRenderComponent;

// A curved text as its root, with the text spline it follows attached to it.
UCLASS(BlueprintType, Blueprintable)
class ACurvedTextRenderActor : public AActor
{
    GENERATED_BODY()

public:
    ACurvedTextRenderActor();

    UPROPERTY(VisibleAnywhere, BlueprintReadOnly)
    UCurvedTextRenderComponent* TextRender = nullptr;
};
