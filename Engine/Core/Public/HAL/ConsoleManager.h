#pragma once

#include "CoreTypes.h"
#include "Containers/Array.h"
#include "Containers/String.h"
#include "Logging/Log.h"

#include <functional>
#include <type_traits>

// Flags of a console variable. The top byte says who set the value last; a set by a lower
// priority than that is ignored, so a value the player typed (Console) is not undone by an ini
// file read later. Priorities, lowest first: Constructor, Scalability, GameSetting,
// ProjectSetting, SystemSettingsIni, DeviceProfile, ConsoleVariablesIni, Commandline, Code, Console.
enum EConsoleVariableFlags : uint32
{
    ECVF_Default = 0x0,
    ECVF_Cheat = 0x1,
    // The console cannot change it; code and ini files can.
    ECVF_ReadOnly = 0x4,

    ECVF_SetByMask = 0xff000000,
    ECVF_SetByConstructor = 0x00000000,
    ECVF_SetByScalability = 0x01000000,
    ECVF_SetByGameSetting = 0x02000000,
    ECVF_SetByProjectSetting = 0x03000000,
    ECVF_SetBySystemSettingsIni = 0x04000000,
    ECVF_SetByDeviceProfile = 0x05000000,
    ECVF_SetByConsoleVariablesIni = 0x06000000,
    ECVF_SetByCommandline = 0x07000000,
    ECVF_SetByCode = 0x08000000,
    ECVF_SetByConsole = 0x09000000,
};

const char* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy);

class IConsoleVariable;
using FConsoleVariableDelegate = std::function<void(IConsoleVariable*)>;
using FConsoleVariableCallbackHandle = uint64;

// A named value of one type (int32, float, bool or string), settable from text.
class IConsoleVariable
{
public:
    virtual ~IConsoleVariable() = default;

    // Text to the variable's type: ints and floats read the leading number ("True"/"False" give
    // 1/0), bools take "True"/"Yes"/"On" or a non-zero number. Ignored when SetBy has a lower
    // priority than the last set. Every accepted set runs the change callbacks, in the order added.
    virtual void Set(const char* Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) = 0;
    void Set(int32 Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::Printf("%d", Value), SetBy); }
    void Set(float Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(*FString::Printf("%.9g", Value), SetBy); }
    void Set(bool Value, EConsoleVariableFlags SetBy = ECVF_SetByCode) { Set(Value ? "1" : "0", SetBy); }

    virtual int32 GetInt() const = 0;
    virtual float GetFloat() const = 0;
    virtual bool GetBool() const = 0;
    virtual FString GetString() const = 0;

    virtual const FString& GetName() const = 0;
    virtual const FString& GetHelp() const = 0;
    virtual void SetHelp(const char* Help) = 0;
    virtual EConsoleVariableFlags GetFlags() const = 0;
    EConsoleVariableFlags GetSetBy() const { return static_cast<EConsoleVariableFlags>(GetFlags() & ECVF_SetByMask); }

    // Replaces every change callback with this one.
    virtual void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
    // Adds a callback; keep the handle to remove it before its owner goes away.
    virtual FConsoleVariableCallbackHandle AddOnChangedCallback(const FConsoleVariableDelegate& Callback) = 0;
    virtual void RemoveOnChangedCallback(FConsoleVariableCallbackHandle Handle) = 0;
};

// A named command of the console. Its handler gets the words after the name (a word in double
// quotes may hold spaces) and writes its answer to the output, category "Cmd".
using FConsoleCommandHandler = std::function<void(const TArray<FString>& Args, FOutputDevice& Output)>;

class IConsoleCommand
{
public:
    virtual ~IConsoleCommand() = default;
    virtual const FString& GetName() const = 0;
    virtual const FString& GetHelp() const = 0;
    // ECVF_Cheat: runs only while cheats are allowed.
    virtual EConsoleVariableFlags GetFlags() const = 0;
    virtual void Execute(const TArray<FString>& Args, FOutputDevice& Output) = 0;
};

enum class EConsoleLineResult : uint8
{
    // Nothing but blanks: nothing ran and nothing was answered.
    Empty,
    Ran,
    NotRecognized,
    // A cheat while cheats are not allowed.
    CheatNotAllowed,
    // Too long or holding control characters; never looked up.
    Refused
};

// The registry of console variables and commands, by name without regard to case. Game thread only.
class IConsoleManager
{
public:
    static IConsoleManager& Get();
    virtual ~IConsoleManager() = default;

    // Registering a name again returns the existing variable unchanged.
    virtual IConsoleVariable* RegisterConsoleVariable(const char* Name, int32 DefaultValue, const char* Help, uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const char* Name, float DefaultValue, const char* Help, uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const char* Name, bool DefaultValue, const char* Help, uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleVariable* RegisterConsoleVariable(const char* Name, const FString& DefaultValue, const char* Help,
                                                      uint32 Flags = ECVF_Default) = 0;
    // A string literal default would otherwise pick the bool overload.
    IConsoleVariable* RegisterConsoleVariable(const char* Name, const char* DefaultValue, const char* Help, uint32 Flags = ECVF_Default)
    {
        return RegisterConsoleVariable(Name, FString(DefaultValue), Help, Flags);
    }
    virtual IConsoleVariable* FindConsoleVariable(const char* Name) const = 0;
    virtual bool UnregisterConsoleVariable(const char* Name) = 0;
    virtual void ForEachConsoleVariable(const std::function<void(IConsoleVariable*)>& Visitor) const = 0;

    // Sets every variable named in an ini section ("Name=Value" lines of e.g. [ConsoleVariables]
    // or [SystemSettings]); names that are not registered are reported and skipped.
    virtual void ApplyCVarSettingsFromIni(const char* SectionName, const FString& ConfigName, uint32 SetBy) = 0;
    // Applies each "--cvar Name=Value" (also "--cvar=Name=Value") of the command line with
    // the command-line priority.
    virtual void ApplyCVarsFromCommandLine(const char* CommandLine) = 0;
    // A console line "Name Value" sets the variable (console priority); "Name" alone answers its
    // value. False when the name is unknown.
    virtual bool ProcessUserConsoleInput(const char* Input, FString* OutResponse = nullptr) = 0;

    // Registering a name again returns the existing command unchanged; a name taken by a
    // variable gives none.
    virtual IConsoleCommand* RegisterConsoleCommand(const char* Name, const char* Help, FConsoleCommandHandler Handler,
                                                    uint32 Flags = ECVF_Default) = 0;
    virtual IConsoleCommand* FindConsoleCommand(const char* Name) const = 0;
    virtual bool UnregisterConsoleCommand(const char* Name) = 0;

    // Longest console line taken, in bytes.
    static constexpr int32 MaxConsoleLineBytes = 1024;
    // A typed line: a registered command runs, a registered variable is set ("Name Value") or
    // read ("Name"). Nothing else runs: an unknown name answers "Command not recognized", a cheat
    // (command, or the set of a cheat variable) answers a refusal unless bAllowCheats, and a
    // line over MaxConsoleLineBytes or holding control characters is refused unread. Every
    // answer goes to Output on category "Cmd".
    virtual EConsoleLineResult ProcessConsoleLine(const char* Line, bool bAllowCheats, FOutputDevice& Output) = 0;
};

// A console variable registered while the program starts (declare it at namespace scope).
template <typename T> class TAutoConsoleVariable
{
    IConsoleVariable* Variable;

public:
    TAutoConsoleVariable(const char* Name, const T& DefaultValue, const char* Help, uint32 Flags = ECVF_Default)
        : Variable(IConsoleManager::Get().RegisterConsoleVariable(Name, DefaultValue, Help, Flags))
    {
    }
    T GetValueOnGameThread() const
    {
        if constexpr (std::is_same_v<T, int32>)
        {
            return Variable->GetInt();
        }
        else if constexpr (std::is_same_v<T, float>)
        {
            return Variable->GetFloat();
        }
        else if constexpr (std::is_same_v<T, bool>)
        {
            return Variable->GetBool();
        }
        else
        {
            return Variable->GetString();
        }
    }
    IConsoleVariable* AsVariable() const { return Variable; }
    IConsoleVariable* operator->() const { return Variable; }
};
