#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "ShapedCallTestTypes.generated.h"

// Functions whose parameter blocks fit inside a call block, and one whose block does not.
UCLASS()
class UShapedCallTestTarget : public UObject
{
    GENERATED_BODY()
public:
    FString Seen;

    UFUNCTION() float Ratio(UObject* Other, float& Out) { Out = Other ? 2.f : 1.f; return 0.5f; }
    UFUNCTION() bool IsSelf(UShapedCallTestTarget* Other) { return Other == this; }
    UFUNCTION() FString Joined(FString First, FString Second, FString Third, FString Fourth, FString Fifth)
    {
        Seen = First + Second + Third + Fourth + Fifth;
        return Seen;
    }
};
