#include "AssetManager.h"
#include "ContentStartup.h"
#include "Engine.h"
#include "EngineLoop.h"
#include "Misc/Paths.h"

// Content comes up as a start-up step of the engine loop, before the game instance exists.
namespace
{
bool StartContent(FString& OutError)
{
    FContentStartup::FOptions Options;
    Options.ContentDir = GEngine ? GEngine->ContentDir : FPaths::ProjectContentDir();
    // The project is the folder that holds the content folder.
    FString ContentDir = Options.ContentDir;
    FPaths::NormalizeDirectoryName(ContentDir);
    Options.ProjectDir = FPaths::GetPath(ContentDir);
    if (!FContentStartup::Initialize(Options, OutError))
    {
        return false;
    }
    if (GEngine)
    {
        GEngine->AssetManager = UAssetManager::GetIfValid();
    }
    return true;
}

[[maybe_unused]] const bool GRegistered = (FEngineLoop::AddStartupStep("content", &StartContent), true);
} // namespace
