/*
 * Keeps key and value pairs that describe the running game and hands them as text to the fatal
 * error report. One shared map behind a mutex serves the setters, the reader and Dump, which is
 * installed as the report's context provider during static initialisation.
 */
#include "Misc/CrashContext.h"

#include "Containers/Map.h"
#include "Misc/FatalError.h"

#include <mutex>

namespace
{
struct FCrashData
{
    std::mutex Lock;
    TMap<FString, FString> Values;

    static FCrashData& Get()
    {
        // Built on first use, so it is ready even for calls from other static initialisers.
        static FCrashData Data;
        return Data;
    }
};

// The fatal report prints the crash context as soon as this library is loaded.
const bool bProviderInstalled = [] {
    FFatalError::SetContextProvider(&FCrashContext::Dump);
    return true;
}();
} // namespace

namespace FCrashContext
{
void SetGameData(const FString& Key, const FString& Value)
{
    FCrashData& Data = FCrashData::Get();
    std::lock_guard<std::mutex> Guard(Data.Lock);
    // An empty value deletes the key, so Dump prints no bare "Key=" lines.
    if (Value.IsEmpty())
    {
        Data.Values.Remove(Key);
    }
    else
    {
        Data.Values.Add(Key, Value);
    }
}

FString GetGameData(const FString& Key)
{
    FCrashData& Data = FCrashData::Get();
    std::lock_guard<std::mutex> Guard(Data.Lock);
    return Data.Values.FindRef(Key);
}

void ResetGameData()
{
    FCrashData& Data = FCrashData::Get();
    std::lock_guard<std::mutex> Guard(Data.Lock);
    Data.Values.Empty();
}

FString Dump()
{
    FCrashData& Data = FCrashData::Get();
    std::lock_guard<std::mutex> Guard(Data.Lock);
    FString Text;
    for (const auto& Pair : Data.Values)
    {
        Text += Pair.Key + "=" + Pair.Value + "\n";
    }
    return Text;
}
} // namespace FCrashContext
