/*
 * Ends the process on a fatal error, after giving registered code a chance to act. Report formats
 * the message, runs the system error handlers, then calls the replaceable handler; if that
 * returns, it prints the message and any context to stderr and aborts. The settings live in one
 * function-local static, whose mutex covers just the system error list and the raising flag.
 * FScopedFatalErrorCatcher swaps in a handler that throws, turning reports into exceptions until
 * its destructor puts the previous handler back.
 */
#include "Misc/FatalError.h"

#include "FormatVarArgs.h"

#include <cstdarg>
#include <cstdio>
#include <cstdlib>
#include <execinfo.h>
#include <mutex>
#include <utility>
#include <vector>

namespace
{
struct FFatalState
{
    FFatalError::FHandler Handler;
    std::function<FString()> ContextProvider;
    std::mutex SystemErrorMutex;
    std::vector<std::pair<const void*, std::function<void()>>> SystemErrorHandlers;
    bool bRaisingSystemError = false;

    static FFatalState& Get()
    {
        static FFatalState State;
        return State;
    }
};
// A handler that fails a check of its own must not raise the notification again.
void RaiseSystemError(FFatalState& State)
{
    std::vector<std::pair<const void*, std::function<void()>>> Handlers;
    {
        std::lock_guard Lock(State.SystemErrorMutex);
        if (State.bRaisingSystemError)
        {
            return;
        }
        State.bRaisingSystemError = true;
        // The copy lets the handlers run with the mutex released, so one of them can add or remove
        // handlers without deadlocking. A handler removed meanwhile by another thread may still be
        // called from this copy.
        Handlers = State.SystemErrorHandlers;
    }
    // Reset also when a handler's own report throws (tests catch reports as exceptions).
    struct FReset
    {
        FFatalState& State;
        ~FReset()
        {
            std::lock_guard Lock(State.SystemErrorMutex);
            State.bRaisingSystemError = false;
        }
    } Reset{State};
    for (const auto& Entry : Handlers)
    {
        Entry.second();
    }
}
} // namespace

namespace FFatalError
{
void Report(const char* File, int32 Line, const char* Format, ...)
{
    va_list Args;
    va_start(Args, Format);
    const FString Message(FormatVarArgs(Format, Args));
    va_end(Args);

    FFatalState& State = FFatalState::Get();
    RaiseSystemError(State);
    if (State.Handler)
    {
        // A handler may leave by throwing, which skips the printing and the abort below; one that
        // returns does not stop them.
        State.Handler(Message);
    }
    std::fprintf(stderr, "Fatal error: [File:%s] [Line: %d]\n%s\n", File, Line, *Message);
    if (State.ContextProvider)
    {
        const FString Context = State.ContextProvider();
        if (!Context.IsEmpty())
        {
            std::fprintf(stderr, "Crash context:\n%s\n", *Context);
        }
    }
    std::fflush(stderr);
    std::abort();
}

FHandler SetHandler(FHandler Handler)
{
    FHandler Previous = std::move(FFatalState::Get().Handler);
    FFatalState::Get().Handler = std::move(Handler);
    return Previous;
}

FString GetCallstack()
{
    void* Frames[64];
    const int Count = backtrace(Frames, 64);
    char** Symbols = backtrace_symbols(Frames, Count);
    FString Result;
    // Skip this function's own frame.
    for (int i = 1; i < Count && Symbols; ++i)
    {
        Result += Symbols[i];
        Result += "\n";
    }
    // backtrace_symbols allocates one block for the array and its strings, so a single free
    // releases it all; null is harmless here.
    std::free(Symbols);
    return Result;
}

void SetContextProvider(std::function<FString()> Provider)
{
    FFatalState::Get().ContextProvider = std::move(Provider);
}

void AddSystemErrorHandler(const void* Owner, std::function<void()> Handler)
{
    FFatalState& State = FFatalState::Get();
    std::lock_guard Lock(State.SystemErrorMutex);
    State.SystemErrorHandlers.emplace_back(Owner, std::move(Handler));
}

// Owner is just a key compared by address, so this drops every handler registered under it.
void RemoveSystemErrorHandlers(const void* Owner)
{
    FFatalState& State = FFatalState::Get();
    std::lock_guard Lock(State.SystemErrorMutex);
    std::erase_if(State.SystemErrorHandlers, [Owner](const auto& Entry) { return Entry.first == Owner; });
}
} // namespace FFatalError

// Catchers can nest, provided they are destroyed in reverse order, since each restores the handler
// it found.
FScopedFatalErrorCatcher::FScopedFatalErrorCatcher()
    : Previous(FFatalError::SetHandler([](const FString& Message) { throw FFatalErrorException(Message); }))
{
}

FScopedFatalErrorCatcher::~FScopedFatalErrorCatcher()
{
    FFatalError::SetHandler(std::move(Previous));
}
