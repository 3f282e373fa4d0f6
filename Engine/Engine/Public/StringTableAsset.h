#pragma once

#include "CoreMinimal.h"
#include "UObject/Object.h"
#include "StringTableAsset.generated.h"

// A string table kept as content. Texts name it by its object path ("/Game/Text/ST_X.ST_X") and
// an entry key; the content loader registers it the first time a text asks for it.
UCLASS(BlueprintType)
class UStringTable : public UObject
{
    GENERATED_BODY()
public:
    // The namespace the entries are translated under.
    UPROPERTY(EditAnywhere)
    FString Namespace;
    // Source strings by key, in file order.
    UPROPERTY(EditAnywhere)
    TMap<FString, FString> Entries;
};
