#pragma once

#include "CoreMinimal.h"

class UObject;

// Loads, synchronously, the soft references of an asset that belong to one of the bundles:
// soft properties (also inside structs, containers and instanced subobjects of the asset)
// whose "AssetBundles" metadata, or that of a property around them, names a bundle
// ("AssetBundles=HUD,Gameplay"). Returns how many references were loaded.
namespace AssetBundles
{
int32 LoadBundleReferences(UObject* Asset, const TArray<FName>& Bundles);
}
