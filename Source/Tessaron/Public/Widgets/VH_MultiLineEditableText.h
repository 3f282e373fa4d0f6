#pragma once

#include "Components/InputWidgets.h"
#include "CoreMinimal.h"
#include "VH_MultiLineEditableText.generated.h"

// A multi-line text box whose text content can rewrite while the player types, without the
// cursor jumping.
UCLASS()
class UVH_MultiLineEditableText : public UMultiLineEditableText
{
    GENERATED_BODY()

public:
    // Where the cursor last was.
    FTextLocation LastCursorLocation;

    UFUNCTION(BlueprintPure)
    static bool DoesStringHaveEnter(const FString& InString);
    UFUNCTION(BlueprintCallable)
    void SetTextAndKeepCursorLocation(FText InText);

protected:
    TSharedRef<SWidget> RebuildWidget() override;
};
