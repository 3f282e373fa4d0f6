/*
 * Starts external programs without waiting for them to finish, and opens folders through xdg-open
 * the same way. A launch handler, when set, replaces process creation for both.
 */
#include "HAL/PlatformProcess.h"

#include "Misc/Paths.h"

#include <mutex>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <vector>

extern char** environ;

namespace
{
std::mutex HandlerMutex;
FPlatformProcess::FLaunchHandler& LaunchHandler()
{
    static FPlatformProcess::FLaunchHandler Handler;
    return Handler;
}
} // namespace

bool FPlatformProcess::ExploreFolder(const FString& Folder)
{
    if (Folder.IsEmpty() || FPaths::IsRelative(Folder))
    {
        return false;
    }
    return LaunchDetached("xdg-open", {Folder});
}

bool FPlatformProcess::LaunchDetached(const FString& Program, const TArray<FString>& Arguments)
{
    {
        // The handler runs with the mutex held, so it must not call LaunchDetached or
        // SetLaunchHandler: std::mutex is not recursive.
        std::lock_guard Lock(HandlerMutex);
        if (LaunchHandler())
        {
            return LaunchHandler()(Program, Arguments);
        }
    }
    if (Program.IsEmpty())
    {
        return false;
    }
    std::vector<std::string> Strings;
    Strings.push_back(Program.ToStdString());
    for (const FString& Argument : Arguments)
    {
        Strings.push_back(Argument.ToStdString());
    }
    // Argv points into Strings, so Strings must be complete before this loop and must not change
    // until the spawn. No shell is involved; an argument with spaces stays one argument.
    std::vector<char*> Argv;
    for (std::string& String : Strings)
    {
        Argv.push_back(String.data());
    }
    Argv.push_back(nullptr);
    pid_t Child = 0;
    if (posix_spawnp(&Child, Argv[0], nullptr, nullptr, Argv.data(), environ) != 0)
    {
        return false;
    }
    // The opener may outlive the caller's interest; someone has to collect its exit status.
    std::thread([Child] { waitpid(Child, nullptr, 0); }).detach();
    return true;
}

void FPlatformProcess::SetLaunchHandler(FLaunchHandler Handler)
{
    std::lock_guard Lock(HandlerMutex);
    LaunchHandler() = std::move(Handler);
}
