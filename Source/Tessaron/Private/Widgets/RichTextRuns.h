#pragma once

#include "Components/RichTextBlock.h"
#include "CoreMinimal.h"
#include "Slate/SButton.h"
#include "Slate/SlateEnums.h"
#include "Slate/STextBlock.h"

#include <functional>
#include <optional>

class AStrategyPlayerController;
class UCharacterBase;
class UFamilyBase;
class UTessaron_GameInstance;

// What the game's rich-text runs share: which runs they take, their attributes, the words of a
// hover run, the objects they name and the wiring of their hovers.
namespace TessaronRuns
{
// The run's name is Tag and its Attribute is present and not empty (names without case).
bool Supports(const FTextRunParseResults& Run, const FString& Text, const char* Tag, const char* Attribute);
// An attribute's decoded value, empty when absent.
FString Attribute(const FTextRunInfo& Run, const char* Name);
bool HasAttribute(const FTextRunInfo& Run, const char* Name);
// "width" and "height": a whole 32-bit integer, else absent.
std::optional<int32> ReadSize(const FTextRunInfo& Run, const char* Name);
// "value": the leading digits with an optional sign; 0 for anything else or beyond 32 bits.
int32 ReadLeadingInteger(const FString& Value);
// "stretch": an EStretch name, with or without "EStretch::", without case; ScaleToFit otherwise.
EStretch ReadStretch(const FTextRunInfo& Run);
// The line height of the style's font at scale 1.
float LineHeight(const FTextBlockStyle& Style);

UTessaron_GameInstance* GameInstanceOf(const URichTextBlock* Owner);
// The character of that object name among the living, replaced by a dead one of the same name.
UCharacterBase* FindCharacter(const URichTextBlock* Owner, const FString& ObjectName);
UFamilyBase* FindFamily(const URichTextBlock* Owner, const FString& ObjectName);
// The world of the object or of its nearest outer that has one.
UWorld* WorldOf(const UObject* Object);
// Player controller 0 of the object's world, when it is a live strategy controller.
AStrategyPlayerController* StrategyControllerOf(const UObject* WorldContext);

// The words of a hover run: the style's font, the run's colour, drawn but (unless
// bHitTestable) never hit so the pointer reaches the hover helper around them.
TSharedRef<STextBlock> MakeWords(const FTextBlockStyle& Style, const FSlateColor& Color, const FText& Words, bool bHitTestable);
TSharedRef<SHoverHelper> Wrap(const TSharedRef<SWidget>& Content);
// Runs OnHovered with the helper while it lives, and OnUnhovered. The helper is held weakly:
// its own delegates holding it strongly would be a cycle.
void BindHover(const TSharedRef<SHoverHelper>& Helper, std::function<void(const SHoverHelper&)> OnHovered, std::function<void()> OnUnhovered);
} // namespace TessaronRuns
