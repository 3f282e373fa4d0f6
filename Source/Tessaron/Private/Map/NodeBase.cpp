#include "Map/NodeBase.h"

bool ANodeBase::FindPathTo(ANodeBase* Node, TArray<ANodeBase*>& Path, float& OutLength, bool AllowWater)
{
    Path.Reset();
    OutLength = 0.f;
    return false;
}

USplineComponent* ANodeBase::GetLinkTo(ANodeBase* Neighbour, bool& CreatedByThis)
{
    CreatedByThis = false;
    return nullptr;
}
