#pragma once

#include "CoreMinimal.h"

class IPlugin;

// What a mod must be before its content is used: content only, every file readable as an
// asset, nothing reaching outside its own folder.
namespace FUGCModCheck
{
// False with the reason when the mod must be refused.
bool CheckMod(const IPlugin& Plugin, FString& OutReason);
// Unmounts the mod's content root and drops its assets from the registry and asset manager.
void WithdrawContent(const IPlugin& Plugin);
} // namespace FUGCModCheck
