#pragma once

#include "CoreMinimal.h"
#include "Logging/Log.h"

#include <functional>

// Attaches itself to the global log while it lives and hands every line to OnLog. It takes
// lines on the game thread only: lines of other threads come at the engine loop's next flush.
// A fatal error detaches it, so nothing reaches the window while the error is handled.
class FEDC_LogOutputDevice final : public FOutputDevice
{
public:
    using FOnLog = std::function<void(const FString& Text, ELogVerbosity Verbosity, FName Category)>;

    FEDC_LogOutputDevice();
    ~FEDC_LogOutputDevice() override;
    FEDC_LogOutputDevice(const FEDC_LogOutputDevice&) = delete;
    FEDC_LogOutputDevice& operator=(const FEDC_LogOutputDevice&) = delete;

    // Lines that arrive while it is unbound are dropped.
    FOnLog OnLog;

    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category) override;
    bool CanBeUsedOnAnyThread() const override { return false; }
    void OnSystemError();
};
