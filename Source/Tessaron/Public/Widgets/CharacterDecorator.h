#pragma once

// Complete types for the reflected const-pointer parameters: a sanitizer build cannot link their
// type information against an incomplete class.
#include "Characters/CharacterBase.h"
#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "Slate/SlateColor.h"
#include "UObject/SoftObjectPath.h"
#include "Widgets/CharacterTooltip.h"
#include "CharacterDecorator.generated.h"

class SHoverHelper;

// Which of a character's names a character run shows.
UENUM(BlueprintType)
enum class ECharacterNameType : uint8
{
    Default = 0,
    FirstNameOnly = 1,
    LastNameOnly = 2,
};

// Reads <character object="...">name</>: the name in the run's colour, opening the character's
// tooltip on hover.
UCLASS(Blueprintable)
class UCharacterDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor PlayerColorAndOpacity = FSlateColor(FLinearColor(1.f, 0.f, 1.f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UCharacterTooltip> WidgetClass;

    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
    void OnCharacterRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, UCharacterBase* Character, float StartTime);
    void OnRunUnhovered(FName ID);

    // The run naming the character, or "NULL CHARACTER!" without one. Culture-invariant.
    UFUNCTION(BlueprintPure)
    static FText CreateCharacterDecoratorText(const UCharacterBase* InCharacter, ECharacterNameType Type);
};
