#pragma once

#include "Strategy/StrategyPlayerController.h"
#include "Strategy/Tessaron_GameState.h"
#include "Strategy/Tessaron_StateBase.h"

namespace MapWidgetStates
{
// The controller's current screen when it is a campaign state that shows the map widgets, with
// the campaign game state it came from; none otherwise.
inline const ATessaron_StateBase* StateShowingMapWidgets(const AStrategyPlayerController* Controller, const ATessaron_GameState*& OutGameState)
{
    OutGameState = IsValid(Controller) ? Cast<ATessaron_GameState>(Controller->GameState.Get()) : nullptr;
    if (!IsValid(OutGameState) || OutGameState->IsActorBeingDestroyed() || OutGameState->ActiveStates.IsEmpty())
    {
        return nullptr;
    }
    const ATessaron_StateBase* State = Cast<ATessaron_StateBase>(OutGameState->ActiveStates.Last().Get());
    return IsValid(State) && !State->IsActorBeingDestroyed() && State->ShouldShowMapWidgets ? State : nullptr;
}
} // namespace MapWidgetStates
