#include "LaunchOptions.h"

#include "Misc/MessageQuote.h"

#include <cmath>

namespace
{
bool TakeValue(const TArray<FString>& Args, int32& Index, FString& OutValue, FString& OutError)
{
    if (Index + 1 >= Args.Num() || Args[Index + 1].StartsWith("--", ESearchCase::CaseSensitive))
    {
        OutError = FString::Printf("option %s needs a value", *Args[Index]);
        return false;
    }
    // An empty value would quietly stand for the default folder or map.
    if (Args[Index + 1].TrimStartAndEnd().IsEmpty())
    {
        OutError = FString::Printf("option %s needs a value, not an empty text", *Args[Index]);
        return false;
    }
    OutValue = Args[++Index];
    return true;
}

bool TakeCount(const TArray<FString>& Args, int32& Index, int32& OutValue, bool bAllowNegative, FString& OutError)
{
    FString Text;
    if (!TakeValue(Args, Index, Text, OutError))
    {
        return false;
    }
    int64 Value = 0;
    if (!Text.ToInt64(Value) || Value > 0x7fffffff || Value < (bAllowNegative ? -0x7fffffffLL - 1 : 1))
    {
        OutError = FString::Printf("option %s needs %s, not \"%s\"", *Args[Index - 1],
                                   bAllowNegative ? "a 32-bit integer" : "a positive whole number", *QuoteForMessage(Text));
        return false;
    }
    OutValue = static_cast<int32>(Value);
    return true;
}
} // namespace

bool FLaunchOptions::Parse(const TArray<FString>& Args, FString& OutError)
{
    for (int32 Index = 0; Index < Args.Num(); ++Index)
    {
        const FString& Arg = Args[Index];
        if (Arg.Equals("--content"))
        {
            if (!TakeValue(Args, Index, ContentDir, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--saved"))
        {
            if (!TakeValue(Args, Index, SavedDir, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--map"))
        {
            if (!TakeValue(Args, Index, Map, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--seed"))
        {
            if (!TakeCount(Args, Index, Seed, true, OutError))
            {
                return false;
            }
            bHasSeed = true;
        }
        else if (Arg.Equals("--frames"))
        {
            if (!TakeCount(Args, Index, MaxFrames, false, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--seconds"))
        {
            FString Text;
            if (!TakeValue(Args, Index, Text, OutError))
            {
                return false;
            }
            if (!Text.ToDouble(MaxSeconds) || !std::isfinite(MaxSeconds) || MaxSeconds <= 0.0)
            {
                OutError = FString::Printf("option --seconds needs a positive number, not \"%s\"", *QuoteForMessage(Text));
                return false;
            }
        }
        else if (Arg.Equals("--headless"))
        {
            bHeadless = true;
        }
        else if (Arg.Equals("--version"))
        {
            bShowVersion = true;
        }
        else if (Arg.Equals("--help") || Arg.Equals("-h"))
        {
            bShowHelp = true;
        }
        else
        {
            OutError = FString::Printf("unknown option \"%s\" (see --help)", *QuoteForMessage(Arg));
            return false;
        }
    }
    return true;
}

bool FLaunchOptions::Parse(int ArgCount, const char* const* Args, FString& OutError)
{
    TArray<FString> List;
    for (int Index = 1; Index < ArgCount; ++Index)
    {
        List.Add(FString(Args[Index]));
    }
    return Parse(List, OutError);
}

const char* FLaunchOptions::GetHelpText()
{
    return "Usage: tessaron [options]\n"
           "  --content DIR   content folder (default: ./Content)\n"
           "  --saved DIR     folder for saves, user config and logs (default: ./Saved)\n"
           "  --map NAME      map to open instead of GameDefaultMap of the Engine ini\n"
           "  --seed N        seed of every random generator\n"
           "  --headless      run without a window, with a fixed frame time of 1/60 s\n"
           "  --frames N      stop after N frames\n"
           "  --seconds S     stop after S seconds of game time\n"
           "  --version       print the version and exit\n"
           "  --help          print this text and exit\n"
           "There is no window front end yet: every run is headless, and a run without --frames\n"
           "or --seconds stops after 300 frames.\n"
           "Exit code 0 on success; 2, with a message, when an option is refused (an empty value too);\n"
           "1 when the content, the map or the saved folder (which the run must be able to write in) is refused.\n";
}
