#pragma once

#include "Logging/Log.h"

// Every log line while alive, with its verbosity, for tests that check what a warning names.
class FLogLineCapture : public FOutputDevice
{
public:
    struct FLine
    {
        ELogVerbosity Verbosity;
        FString Message;
    };
    TArray<FLine> Lines;

    FLogLineCapture() { FLog::AddOutputDevice(this); }
    ~FLogLineCapture() override { FLog::RemoveOutputDevice(this); }
    FLogLineCapture(const FLogLineCapture&) = delete;
    FLogLineCapture& operator=(const FLogLineCapture&) = delete;

    void Serialize(const FString& Message, ELogVerbosity Verbosity, FName) override { Lines.Add({Verbosity, Message}); }

    // Lines at Warning or worse.
    TArray<FString> Problems() const
    {
        TArray<FString> Found;
        for (const FLine& Line : Lines)
        {
            if (Line.Verbosity <= ELogVerbosity::Warning)
            {
                Found.Add(Line.Message);
            }
        }
        return Found;
    }
    int32 Count(const FString& Needle) const
    {
        int32 Found = 0;
        for (const FLine& Line : Lines)
        {
            Found += Line.Message.Contains(Needle, ESearchCase::CaseSensitive) ? 1 : 0;
        }
        return Found;
    }
    // Without regard to case, so a key written in other letters is caught too.
    bool Mentions(const FString& Needle) const
    {
        for (const FLine& Line : Lines)
        {
            if (Line.Message.Contains(Needle, ESearchCase::IgnoreCase))
            {
                return true;
            }
        }
        return false;
    }
    FString All() const
    {
        FString Text;
        for (const FLine& Line : Lines)
        {
            Text += FString(ToString(Line.Verbosity)) + ": " + Line.Message + "\n";
        }
        return Text;
    }
};
