/*
 * Feeds arbitrary bytes to the console as one line with cheats off, and traps when a rule is
 * broken so that libFuzzer reports the input. Test commands and variables are registered once and
 * stay for the whole process, so each run compares state before and after the line.
 */
#include "HAL/ConsoleManager.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace
{
class FCountingOutput final : public FOutputDevice
{
public:
    int32 Lines = 0;
    void Serialize(const FString&, ELogVerbosity, FName) override { ++Lines; }
};

int32 CheatRuns = 0;

void RegisterTestCommands()
{
    IConsoleManager& Manager = IConsoleManager::Get();
    Manager.RegisterConsoleCommand("Fuzz.Echo", "", [](const TArray<FString>& Args, FOutputDevice& Output) {
        Output.Serialize(FString::Printf("%d", Args.Num()), ELogVerbosity::Log, FName(NAME_Cmd));
    });
    Manager.RegisterConsoleCommand("Fuzz.Cheat", "", [](const TArray<FString>&, FOutputDevice&) { ++CheatRuns; }, ECVF_Cheat);
    Manager.RegisterConsoleVariable("Fuzz.Value", 1, "");
    Manager.RegisterConsoleVariable("Fuzz.CheatValue", 1, "", ECVF_Cheat);
}
} // namespace

// Any line: a cheat never runs without cheats, the cheat variable never changes without them,
// and every line that is not blank is answered.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* Data, size_t Size)
{
    // A function-local static is initialised once, so later inputs don't register the commands
    // again.
    static const bool bRegistered = (RegisterTestCommands(), true);
    (void)bRegistered;
    // The copy adds the terminating null that the raw input lacks; a null byte within the data
    // ends the line early.
    const std::string Line(reinterpret_cast<const char*>(Data), Size);
    IConsoleManager& Manager = IConsoleManager::Get();
    IConsoleVariable* CheatValue = Manager.FindConsoleVariable("Fuzz.CheatValue");
    const int32 Before = CheatValue->GetInt();
    const int32 CheatRunsBefore = CheatRuns;
    FCountingOutput Output;
    const EConsoleLineResult Result = Manager.ProcessConsoleLine(Line.c_str(), false, Output);
    if (CheatRuns != CheatRunsBefore || CheatValue->GetInt() != Before)
    {
        __builtin_trap();
    }
    // A line that ran is exempt, because a command may succeed without printing.
    if (Result != EConsoleLineResult::Empty && Result != EConsoleLineResult::Ran && Output.Lines == 0)
    {
        __builtin_trap();
    }
    return 0;
}
