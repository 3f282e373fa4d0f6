#pragma once

#include "CoreMinimal.h"
#include "AutoText.h"
#include "DataTable.h"
#include "GameplayTagContainer.h"
#include "PlaygroundTagText.generated.h"

// The display text of a playground tag.
USTRUCT(BlueprintType)
struct FPlaygroundTagText : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FGameplayTag Tag;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FAutoText Text;
};

namespace TessaronPlaygroundTags
{
// The texts of the table's rows whose tag is one of Tags or a parent of one, in table order;
// false when there is none.
bool GetTexts(const FGameplayTagContainer& Tags, const UDataTable* Table, TArray<FText>& OutTexts);
// The texts joined by the separator; false when the result is empty.
bool GetJoinedText(const FGameplayTagContainer& Tags, const UDataTable* Table, const FText& Separator, FText& OutText);
} // namespace TessaronPlaygroundTags
