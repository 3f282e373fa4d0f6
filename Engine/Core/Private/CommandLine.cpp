/*
 * Keeps the process's command line as one shared string that can be replaced, extended and read.
 */
#include "Misc/CommandLine.h"

namespace
{
FString& CommandLineStorage()
{
    // Built on first use, so it also works when called during static initialisation elsewhere.
    static FString Storage;
    return Storage;
}
} // namespace

namespace FCommandLine
{
void Set(const char* NewCommandLine)
{
    CommandLineStorage() = FString(NewCommandLine ? NewCommandLine : "");
}

void SetFromArguments(int32 ArgCount, const char* const* Arguments)
{
    FString Joined;
    // Starts at 1 to skip the program name.
    for (int32 i = 1; i < ArgCount; ++i)
    {
        const FString Argument(Arguments[i]);
        if (!Joined.IsEmpty())
        {
            Joined += ' ';
        }
        // Quotes keep the argument boundaries: -log and My Map join as -log "My Map".
        const bool bNeedsQuotes = Argument.IsEmpty() || Argument.Contains(" ") || Argument.Contains("\t");
        Joined += bNeedsQuotes ? FString("\"") + Argument + "\"" : Argument;
    }
    CommandLineStorage() = Joined;
}

void Append(const char* AppendString)
{
    if (AppendString)
    {
        // No space is inserted; the caller supplies it.
        CommandLineStorage() += AppendString;
    }
}

const char* Get()
{
    // The pointer refers to the shared string, so a later change can invalidate it.
    return *CommandLineStorage();
}
} // namespace FCommandLine
