#pragma once

#include "CoreMinimal.h"
#include "Logging/Log.h"
#include "Slate/SharedPointer.h"

// One display line of the log window, made once from a log line and never changed.
struct FEDC_LogMessage
{
    // The first display line of a log line carries the log-line prefix.
    TSharedRef<FString> Message;
    ELogVerbosity Verbosity;
    FName Category;
    // "Log.Command", "Log.Error", "Log.Warning" or "Log.Normal".
    FName Style;

    FEDC_LogMessage(const TSharedRef<FString>& InMessage, ELogVerbosity InVerbosity, FName InCategory, FName InStyle)
        : Message(InMessage), Verbosity(InVerbosity), Category(InCategory), Style(InStyle)
    {
    }
};

namespace EDC_LogFormat
{
// No display line is longer, prefix included; counted in characters.
inline constexpr int32 MaxLineCharacters = 360;
inline constexpr int32 TabWidth = 4;

// Style of a log line: category "Cmd" first, then the Error level, "Error:" in the text
// (case ignored), the Warning level, "Warning:", else normal.
FName ChooseStyle(const char* Text, ELogVerbosity Verbosity, FName Category);
// Tabs to spaces up to the next multiple of TabWidth, columns counted in characters.
FString ExpandTabs(const FString& Line);
} // namespace EDC_LogFormat

// Turns one log line into display lines: split at line breaks (CR LF, LF, VT, FF, CR, NEL,
// U+2028, U+2029), empty lines skipped, tabs expanded, cut into lines of at most
// MaxLineCharacters with the log-line prefix before the first. A prefix that fills a whole
// line is cut to it and the text follows on the next lines. Text is UTF-8 and may be null.
// True when OutMessages grew; a SetColor line gives nothing.
bool CreateLogMessages(const char* Text, ELogVerbosity Verbosity, FName Category,
                       TArray<TSharedPtr<FEDC_LogMessage>>& OutMessages);
