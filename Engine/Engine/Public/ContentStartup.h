#pragma once

#include "CoreMinimal.h"

// Brings content up after the engine exists: the gameplay tags, the plug-in packages (found
// under <Project>/Plugins and <Project>/Mods and mounted as "/<Name>/"), the asset registry of
// every mounted root, the content load hook and the asset manager of the configured class.
// The engine loop runs it as a start-up step; tests call it directly. Bad content files are
// reported and left out; only a bad asset manager class stops the start-up.
namespace FContentStartup
{
struct FOptions
{
    FString ProjectDir; // holds Plugins/ and Mods/
    FString ContentDir; // mounted as /Game/ when not mounted yet
};

// Starts over when called again (tags declared so far are kept).
bool Initialize(const FOptions& Options, FString& OutError);
// Forgets tags, plug-ins, registry and asset manager (engine exit, tests).
void Shutdown();
// Everything reported during the last Initialize.
const TArray<FString>& GetProblems();
} // namespace FContentStartup
