#pragma once

#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "VH_RichTextBlock.generated.h"

// A rich-text block whose decorator objects are shared by every block of the player: one
// decorator per class, kept by the input controller. Decorators therefore hold no per-block
// state. A block without an input controller (a designer preview) makes its own.
UCLASS()
class UVH_RichTextBlock : public URichTextBlock
{
    GENERATED_BODY()

protected:
    void UpdateStyleData() override;
};
