#include "Conflicts/PlaygroundBase.h"

#include "Conflicts/ConflictResolutionState.h"

AConflictResolutionState* UPlaygroundBase::GetConflictResolution() const
{
    return ConflictResolution.Get();
}
