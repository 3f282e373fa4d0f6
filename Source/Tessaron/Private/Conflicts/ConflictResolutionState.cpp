#include "Conflicts/ConflictResolutionState.h"

AConflictResolutionState::AConflictResolutionState()
{
    DisallowBackButton = true;
}
