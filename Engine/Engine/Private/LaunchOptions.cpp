/*
 * Turns the command line into launch option fields and reports the first problem as a message.
 * Parse walks the arguments once, with TakeValue and TakeCount moving the index past each value
 * they use, and CheckCombination then judges the options as a set. Fields set before an error keep
 * their new values, so the result should be used only when Parse returns true.
 */
#include "LaunchOptions.h"

#include "Misc/MessageQuote.h"
#include "SaveGameSystem.h"

#include <cmath>

namespace
{
// Expects Index on the option itself. On success it is left on the value, and the caller's loop
// step then moves to the next option.
bool TakeValue(const TArray<FString>& Args, int32& Index, FString& OutValue, FString& OutError)
{
    // A following "--" word is taken as the next option, so "--map --headless" reports a missing
    // value. A single dash passes, which lets "--seed -5" work.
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
    // The value is kept as typed; trimming served only the test above.
    OutValue = Args[++Index];
    return true;
}

// Selects the lowest value TakeCount accepts: 1, 0 or the smallest int32.
enum class ECountKind
{
    Positive,
    NotNegative,
    Any
};

bool TakeCount(const TArray<FString>& Args, int32& Index, int32& OutValue, ECountKind Kind, FString& OutError)
{
    FString Text;
    if (!TakeValue(Args, Index, Text, OutError))
    {
        return false;
    }
    int64 Value = 0;
    // The smallest int32, -2147483648, is written as -2147483647 - 1.
    const int64 Lowest = Kind == ECountKind::Any ? -0x7fffffffLL - 1 : (Kind == ECountKind::NotNegative ? 0 : 1);
    // The range is checked in 64 bits before narrowing, so 3000000000 is refused and does not wrap
    // to a negative number.
    if (!Text.ToInt64(Value) || Value > 0x7fffffff || Value < Lowest)
    {
        const char* Wanted = Kind == ECountKind::Any
                                 ? "a 32-bit integer"
                                 : (Kind == ECountKind::NotNegative ? "a whole number of 0 or more" : "a positive whole number");
        // TakeValue has already moved Index onto the value, so the option's name is one place
        // back.
        OutError = FString::Printf("option %s needs %s, not \"%s\"", *Args[Index - 1], Wanted, *QuoteForMessage(Text));
        return false;
    }
    OutValue = static_cast<int32>(Value);
    return true;
}
} // namespace

// Options may come in any order, and a repeated value option overwrites the earlier one. Stops at
// the first bad argument.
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
            if (!TakeCount(Args, Index, Seed, ECountKind::Any, OutError))
            {
                return false;
            }
            // Any int32 is a legal seed, 0 included, so a separate flag has to record that one was
            // given.
            bHasSeed = true;
        }
        else if (Arg.Equals("--frames"))
        {
            if (!TakeCount(Args, Index, MaxFrames, ECountKind::Positive, OutError))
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
            // The finite test is needed because NaN is not <= 0 and would pass the last check, and
            // infinity would too.
            if (!Text.ToDouble(MaxSeconds) || !std::isfinite(MaxSeconds) || MaxSeconds <= 0.0)
            {
                OutError = FString::Printf("option --seconds needs a positive number, not \"%s\"", *QuoteForMessage(Text));
                return false;
            }
        }
        else if (Arg.Equals("--days"))
        {
            // Zero is accepted here, unlike for --frames.
            if (!TakeCount(Args, Index, Days, ECountKind::NotNegative, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--load") || Arg.Equals("--save"))
        {
            // A reference to the chosen field, so the value is stored directly and then checked in
            // place.
            FString& Slot = Arg.Equals("--load") ? LoadSlot : SaveSlot;
            if (!TakeValue(Args, Index, Slot, OutError))
            {
                return false;
            }
            FString Reason;
            // Checked while parsing, so a bad slot name is refused before a run starts and not
            // when it comes to save.
            if (!FSaveGameSystem::IsValidSlotName(Slot, &Reason))
            {
                // Arg still refers to the option word, since it was bound before TakeValue moved
                // Index.
                OutError = FString::Printf("option %s needs a save slot name, not \"%s\": %s", *Arg, *QuoteForMessage(Slot),
                                           *Reason);
                return false;
            }
        }
        else if (Arg.Equals("--screenshot"))
        {
            if (!TakeValue(Args, Index, ScreenshotFile, OutError))
            {
                return false;
            }
        }
        else if (Arg.Equals("--bench"))
        {
            bBench = true;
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
    // Waits until all arguments are read, so "--save a --days 3" is judged the same as "--days 3
    // --save a".
    return CheckCombination(OutError);
}

// Refuses options that do not fit the kind of run. Each single option has already been checked by
// Parse.
bool FLaunchOptions::CheckCombination(FString& OutError) const
{
    if (!IsDaysRun() && (!LoadSlot.IsEmpty() || !SaveSlot.IsEmpty() || bBench))
    {
        OutError = "options --load, --save and --bench belong to a run of in-game days: give --days N as well";
        return false;
    }
    // Greater than zero can stand for "was given" because Parse accepts only positive values for
    // --frames and --seconds.
    if (IsDaysRun() && (MaxFrames > 0 || MaxSeconds > 0.0 || !Map.IsEmpty()))
    {
        OutError = "option --days runs the configured campaign until its days are done: it does not go with --frames, "
                   "--seconds or --map";
        return false;
    }
    return true;
}

bool FLaunchOptions::Parse(int ArgCount, const char* const* Args, FString& OutError)
{
    TArray<FString> List;
    // Starts at 1 because the first entry is by convention the program's name. With no further
    // arguments the list is empty and the fields keep their present values.
    for (int Index = 1; Index < ArgCount; ++Index)
    {
        List.Add(FString(Args[Index]));
    }
    return Parse(List, OutError);
}

// Returns a string literal, which the caller must not free. The text is kept by hand: a change to
// an option in Parse, to a limit in CheckCombination or to a default has to be repeated here.
const char* FLaunchOptions::GetHelpText()
{
    return "Usage: tessaron [options]\n"
           "       tessaron --headless --days N [--seed S] [--load SLOT] [--save SLOT] [--bench] [--screenshot FILE]\n"
           "  --content DIR   content folder (default: ./Content)\n"
           "  --saved DIR     folder for saves, user config and logs (default: ./Saved)\n"
           "  --map NAME      map to open instead of GameDefaultMap of the Engine ini\n"
           "  --seed N        seed of every random generator\n"
           "  --headless      run without a window (a run of --days is always headless)\n"
           "  --days N        play the campaign for N in-game days at the fastest time mode, with a\n"
           "                  fixed frame time of one in-game hour at that mode (1/80 s on the\n"
           "                  bundled campaign), then print its summary\n"
           "  --load SLOT     continue the campaign of the save slot instead of starting a new one\n"
           "  --save SLOT     write the campaign to the save slot when the days are done\n"
           "  --bench         add start-up time, in-game days per second, one save and one load and\n"
           "                  peak memory to the summary\n"
           "  --screenshot FILE  paint the screen once more at the end of the run and write it to FILE as\n"
           "                  a PNG image\n"
           "  --frames N      stop after N frames\n"
           "  --seconds S     stop after S seconds of game time\n"
           "  --version       print the version and exit\n"
           "  --help          print this text and exit\n"
           "Without --headless the game opens a window at the resolution and window mode of the user\n"
           "settings and plays on real frame time until the window closes (or --frames, --seconds);\n"
           "with no display it exits with code 1. A headless run without --days, --frames or\n"
           "--seconds stops after 300 frames (frame time 1/60 s).\n"
           "Exit codes, each with one message on standard error:\n"
           "  0  done\n"
           "  1  content, save or start-up refused (the content, the map, the saved folder, which the\n"
           "     run must be able to write in, or a save slot that is missing or does not read)\n"
           "  2  bad option (an empty value too)\n"
           "  3  a run of in-game days that cannot go on: something waits for a player and nothing\n"
           "     answers it\n";
}
