/*
 * Makes both marker component classes activate automatically by default.
 */
#include "UGCMarkerComponents.h"

UMakeReplaceableActorComponent::UMakeReplaceableActorComponent()
{
    bAutoActivate = true;
}

UReplacementActorComponent::UReplacementActorComponent()
{
    bAutoActivate = true;
}
