#pragma once

#include "CoreMinimal.h"
#include "UObject/SoftObjectPath.h"

class AInputController;
class AStrategyPlayerController;
class ATessaron_GameState;
class UClass;
class UObject;
class UPanelWidget;
class UUserWidget;
class UWidget;

// The steps the game's widget factories share.
namespace DetailWidgets
{
// The soft class, loaded when needed, when it derives from Expected; else none.
UClass* ResolveClass(const FSoftObjectPtr& WidgetClass, UClass* Expected);
// A widget of Class owned by Controller and kept in its CurrentlyCreatedObjects; none when
// it is not of Expected. A controller gone by then is fatal ("No controller!").
UUserWidget* MakeKept(AInputController* Controller, UClass* Class, UClass* Expected);
// The first local player controller of the object's world, when it is a live one of these.
AStrategyPlayerController* FirstStrategyController(const UObject* WorldContext);
AInputController* FirstInputController(const UObject* WorldContext);
// The controller's game state when it is the campaign's.
ATessaron_GameState* CampaignStateOf(const AInputController* Controller);
ATessaron_GameState* CampaignStateOf(const UObject* WorldContext);
// The product of the horizontal render scales of Widget and of everything above it: its
// panels and, at the root of a tree, the user widget owning the tree.
float HorizontalScaleUpwards(const UWidget* Widget);
} // namespace DetailWidgets
