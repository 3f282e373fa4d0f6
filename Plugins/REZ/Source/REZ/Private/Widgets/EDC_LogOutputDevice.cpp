/*
 * Passes log lines to a callback from construction until destruction or a system error. The
 * destructor withdraws both registrations, because each was made with a pointer to this object.
 */
#include "Widgets/EDC_LogOutputDevice.h"

#include "Misc/FatalError.h"

FEDC_LogOutputDevice::FEDC_LogOutputDevice()
{
    FFatalError::AddSystemErrorHandler(this, [this] { OnSystemError(); });
    FLog::AddOutputDevice(this);
}

FEDC_LogOutputDevice::~FEDC_LogOutputDevice()
{
    FLog::RemoveOutputDevice(this);
    FFatalError::RemoveSystemErrorHandlers(this);
    OnLog = nullptr;
}

void FEDC_LogOutputDevice::Serialize(const FString& Message, ELogVerbosity Verbosity, FName Category)
{
    if (OnLog)
    {
        OnLog(Message, Verbosity, Category);
    }
}

void FEDC_LogOutputDevice::OnSystemError()
{
    FLog::RemoveOutputDevice(this);
}
