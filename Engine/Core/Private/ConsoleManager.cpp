/*
 * Keeps named console variables and commands, and runs the text lines that read, set or call them.
 * A variable takes values from its registration, config sections, the command line, code and the
 * console; these go through one Set method, which compares the priority of the new source with
 * that of the last one and then calls the change callbacks. Config and command line values reach
 * only variables that are already registered, so registration must come first. Console lines are
 * checked for length, control characters and cheat rights before anything runs.
 */
#include "HAL/ConsoleManager.h"

#include "Containers/Map.h"
#include "Logging/Log.h"
#include "Math/MathUtility.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/MessageQuote.h"
#include "Misc/Parse.h"

#include <cstring>
#include <memory>

DEFINE_LOG_CATEGORY_STATIC(LogConsoleManager, Log, All);

namespace
{
// Selects the field that holds the value; Int and Bool share IntValue.
enum class EVariableType : uint8
{
    Int,
    Float,
    Bool,
    String
};

// OutValue is written only when the text is one of the words, so callers must test the result
// before using it.
bool IsBoolWord(const FString& Text, bool& OutValue)
{
    for (const char* Word : {"True", "Yes", "On"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            OutValue = true;
            return true;
        }
    }
    for (const char* Word : {"False", "No", "Off"})
    {
        if (Text.Equals(Word, ESearchCase::IgnoreCase))
        {
            OutValue = false;
            return true;
        }
    }
    return false;
}

class FConsoleVariable final : public IConsoleVariable
{
    FString Name;
    FString Help;
    // Holds the behaviour bits and, under ECVF_SetByMask, the source that last set the value.
    uint32 Flags;
    EVariableType Type;
    int32 IntValue = 0;
    float FloatValue = 0.f;
    FString StringValue;
    TArray<std::pair<FConsoleVariableCallbackHandle, FConsoleVariableDelegate>> Callbacks;
    // Handles count up and aren't reused after a removal, so an old handle can't remove a newer
    // callback.
    FConsoleVariableCallbackHandle NextHandle = 1;

public:
    // A SetBy priority passed in by the caller is replaced with the constructor's; the other flags
    // are kept.
    FConsoleVariable(FString InName, EVariableType InType, const char* InHelp, uint32 InFlags)
        : Name(std::move(InName)), Help(InHelp ? InHelp : ""), Flags((InFlags & ~ECVF_SetByMask) | ECVF_SetByConstructor), Type(InType)
    {
    }

    // Converts and stores the text without a priority check or callbacks. Register uses it
    // directly for the default value; later changes go through Set.
    void Assign(const FString& Text)
    {
        bool bWord = false;
        switch (Type)
        {
        case EVariableType::Int:
            // Words are tried first because a number parse would turn "True" into 0.
            IntValue = IsBoolWord(Text, bWord) ? (bWord ? 1 : 0) : FCString::Atoi(*Text);
            break;
        case EVariableType::Float:
            FloatValue = IsBoolWord(Text, bWord) ? (bWord ? 1.f : 0.f) : FCString::Atof(*Text);
            break;
        case EVariableType::Bool:
            // Parsed as a float so that a fraction counts as true: "0.5" gives 1, where an integer
            // parse would give 0.
            IntValue = (IsBoolWord(Text, bWord) ? bWord : FCString::Atof(*Text) != 0.f) ? 1 : 0;
            break;
        case EVariableType::String:
            StringValue = Text;
            break;
        }
    }

    // Rejects or accepts a value by its source, then stores it and notifies. Callbacks run after
    // each accepted call, even when the value is the same as before.
    void Set(const char* Value, EConsoleVariableFlags SetBy) override
    {
        const uint32 NewPriority = static_cast<uint32>(SetBy) & ECVF_SetByMask;
        const uint32 OldPriority = Flags & ECVF_SetByMask;
        // Read-only blocks the console alone; config, command line and code can still set the
        // value.
        if ((Flags & ECVF_ReadOnly) && NewPriority == ECVF_SetByConsole)
        {
            UE_LOG(LogConsoleManager, Warning, "'%s' is read-only and cannot be set from the console", *Name);
            return;
        }
        // Equal priority passes, so the later of two command line values wins, while a config
        // value arriving after them is ignored.
        if (NewPriority < OldPriority)
        {
            UE_LOG(LogConsoleManager, Verbose, "setting '%s' by %s ignored: it was set by %s", *Name,
                   GetConsoleVariableSetByName(static_cast<EConsoleVariableFlags>(NewPriority)),
                   GetConsoleVariableSetByName(static_cast<EConsoleVariableFlags>(OldPriority)));
            return;
        }
        // Null counts as empty text, which makes a number 0 and a string empty.
        Assign(FString(Value ? Value : ""));
        // Updated before the callbacks, so they see the new value together with its new source.
        Flags = (Flags & ~ECVF_SetByMask) | NewPriority;
        // A callback may add or remove callbacks: run the list as it was.
        const auto Snapshot = Callbacks;
        for (const auto& Entry : Snapshot)
        {
            if (Entry.second)
            {
                Entry.second(this);
            }
        }
    }

    int32 GetInt() const override
    {
        switch (Type)
        {
        case EVariableType::Float:
            // Cuts toward zero: 2.9 gives 2 and -2.9 gives -2.
            return FMath::TruncToInt(FloatValue);
        case EVariableType::String:
            return FCString::Atoi(*StringValue);
        default:
            return IntValue;
        }
    }
    float GetFloat() const override
    {
        switch (Type)
        {
        case EVariableType::Float:
            return FloatValue;
        case EVariableType::String:
            return FCString::Atof(*StringValue);
        default:
            return static_cast<float>(IntValue);
        }
    }
    bool GetBool() const override
    {
        switch (Type)
        {
        case EVariableType::Float:
            return FloatValue != 0.f;
        case EVariableType::String:
            return FConfigCacheIni::ParseBool(StringValue);
        default:
            return IntValue != 0;
        }
    }
    // The text for a bool is one of the words that Assign accepts, so the result can be passed
    // back to Set.
    FString GetString() const override
    {
        switch (Type)
        {
        case EVariableType::Float:
            return FString::SanitizeFloat(FloatValue);
        case EVariableType::Bool:
            return IntValue ? FString("true") : FString("false");
        case EVariableType::String:
            return StringValue;
        default:
            return FString::Printf("%d", IntValue);
        }
    }

    const FString& GetName() const override { return Name; }
    const FString& GetHelp() const override { return Help; }
    void SetHelp(const char* InHelp) override { Help = InHelp ? InHelp : ""; }
    EConsoleVariableFlags GetFlags() const override { return static_cast<EConsoleVariableFlags>(Flags); }

    // Replaces the whole list, so handles given out earlier no longer match anything.
    void SetOnChangedCallback(const FConsoleVariableDelegate& Callback) override
    {
        Callbacks.Reset();
        AddOnChangedCallback(Callback);
    }
    FConsoleVariableCallbackHandle AddOnChangedCallback(const FConsoleVariableDelegate& Callback) override
    {
        const FConsoleVariableCallbackHandle Handle = NextHandle++;
        Callbacks.Add({Handle, Callback});
        return Handle;
    }
    void RemoveOnChangedCallback(FConsoleVariableCallbackHandle Handle) override
    {
        Callbacks.RemoveAll([Handle](const auto& Entry) { return Entry.first == Handle; });
    }
};

class FConsoleCommand final : public IConsoleCommand
{
    FString Name;
    FString Help;
    uint32 Flags;
    FConsoleCommandHandler Handler;

public:
    // A command has no value and so no source priority; those bits are cleared.
    FConsoleCommand(FString InName, const char* InHelp, FConsoleCommandHandler InHandler, uint32 InFlags)
        : Name(std::move(InName)), Help(InHelp ? InHelp : ""), Flags(InFlags & ~ECVF_SetByMask), Handler(std::move(InHandler))
    {
    }
    const FString& GetName() const override { return Name; }
    const FString& GetHelp() const override { return Help; }
    EConsoleVariableFlags GetFlags() const override { return static_cast<EConsoleVariableFlags>(Flags); }
    void Execute(const TArray<FString>& Args, FOutputDevice& Output) override
    {
        // An empty handler is allowed and does nothing; ProcessConsoleLine still reports that the
        // command ran.
        if (Handler)
        {
            Handler(Args, Output);
        }
    }
};

void Answer(FOutputDevice& Output, const FString& Text)
{
    Output.Serialize(Text, ELogVerbosity::Log, FName(NAME_Cmd));
}

// C0 controls, DEL and the C1 controls in their UTF-8 form (C2 80 to C2 9F).
bool HasControlCharacters(const char* Line)
{
    for (const unsigned char* P = reinterpret_cast<const unsigned char*>(Line); *P; ++P)
    {
        if (*P < 0x20 || *P == 0x7F || (*P == 0xC2 && P[1] >= 0x80 && P[1] <= 0x9F))
        {
            return true;
        }
    }
    return false;
}

// Words split at spaces; a double-quoted word keeps its spaces and loses its quotes.
TArray<FString> SplitWords(const FString& Line)
{
    TArray<FString> Words;
    FString Word;
    bool bQuoted = false;
    bool bInWord = false;
    for (const char* P = *Line; *P; ++P)
    {
        if (*P == '"')
        {
            // A quote may open or close inside a word, so ab"c d"e is the single word "abc de".
            // Without a closing quote, the word runs to the end of the line.
            bQuoted = !bQuoted;
            // Set on the quote itself so that "" counts as an empty word.
            bInWord = true;
        }
        else if (*P == ' ' && !bQuoted)
        {
            // False between neighbouring spaces, so a run of spaces adds no empty words.
            if (bInWord)
            {
                Words.Add(Word);
            }
            Word.Empty();
            bInWord = false;
        }
        else
        {
            Word.AppendChar(*P);
            bInWord = true;
        }
    }
    if (bInWord)
    {
        Words.Add(Word);
    }
    return Words;
}

// The maps own the objects through shared pointers, so a raw pointer handed out stays good while
// the maps grow. It must not be used after its name is unregistered.
class FConsoleManager final : public IConsoleManager
{
    TMap<FString, std::shared_ptr<FConsoleVariable>> Variables;
    TMap<FString, std::shared_ptr<FConsoleCommand>> Commands;

    // The typed overloads turn their default into text and meet here, so a default is parsed by
    // the same code as later values.
    IConsoleVariable* Register(const char* Name, EVariableType Type, const FString& DefaultText, const char* Help, uint32 Flags)
    {
        if (!Name || !*Name)
        {
            return nullptr;
        }
        if (IConsoleVariable* Existing = FindConsoleVariable(Name))
        {
            // A second registration gets the first variable with its current value and type; the
            // new default, help and flags are ignored.
            return Existing;
        }
        auto Variable = std::make_shared<FConsoleVariable>(FString(Name), Type, Help, Flags);
        Variable->Assign(DefaultText);
        Variables.Add(FString(Name), Variable);
        return Variable.get();
    }

public:
    IConsoleVariable* RegisterConsoleVariable(const char* Name, int32 DefaultValue, const char* Help, uint32 Flags) override
    {
        return Register(Name, EVariableType::Int, FString::Printf("%d", DefaultValue), Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const char* Name, float DefaultValue, const char* Help, uint32 Flags) override
    {
        // Nine significant digits are enough to read back the same 32-bit float; 0.1f is written
        // as 0.100000001.
        return Register(Name, EVariableType::Float, FString::Printf("%.9g", DefaultValue), Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const char* Name, bool DefaultValue, const char* Help, uint32 Flags) override
    {
        return Register(Name, EVariableType::Bool, DefaultValue ? FString("1") : FString("0"), Help, Flags);
    }
    IConsoleVariable* RegisterConsoleVariable(const char* Name, const FString& DefaultValue, const char* Help, uint32 Flags) override
    {
        return Register(Name, EVariableType::String, DefaultValue, Help, Flags);
    }

    // A null name is looked up as an empty one, which Register refuses to store, so the result is
    // null.
    IConsoleVariable* FindConsoleVariable(const char* Name) const override
    {
        const std::shared_ptr<FConsoleVariable>* Found = Variables.Find(FString(Name ? Name : ""));
        return Found ? Found->get() : nullptr;
    }

    bool UnregisterConsoleVariable(const char* Name) override { return Variables.Remove(FString(Name ? Name : "")) > 0; }

    // Walks the live map, so a visitor must not register or unregister variables.
    void ForEachConsoleVariable(const std::function<void(IConsoleVariable*)>& Visitor) const override
    {
        for (const auto& Pair : Variables)
        {
            Visitor(Pair.Value.get());
        }
    }

    void ApplyCVarSettingsFromIni(const char* SectionName, const FString& ConfigName, uint32 SetBy) override
    {
        const FConfigFile::FSection* Section = GConfig->FindOrLoad(ConfigName).FindSection(SectionName);
        if (!Section)
        {
            return;
        }
        for (const auto& Pair : *Section)
        {
            IConsoleVariable* Variable = FindConsoleVariable(*Pair.Key);
            if (!Variable)
            {
                UE_LOG(LogConsoleManager, Warning, "[%s] of %s names an unknown console variable '%s'", SectionName, *ConfigName,
                       *QuoteForMessage(Pair.Key));
                continue;
            }
            if (!Pair.Value.IsEmpty())
            {
                // A key can hold several values, as from "+Name=1" and "+Name=2"; the last one, 2,
                // is applied. The mask keeps other bits of SetBy out of the priority.
                Variable->Set(*Pair.Value.Last(), static_cast<EConsoleVariableFlags>(SetBy & ECVF_SetByMask));
            }
        }
    }

    void ApplyCVarsFromCommandLine(const char* CommandLine) override
    {
        const TArray<FString> Tokens = FParse::Tokenize(CommandLine);
        for (int32 i = 0; i < Tokens.Num(); ++i)
        {
            FString Assignment;
            // Handles the form with a space, "--cvar Name=Value". As the last token, "--cvar" has
            // nothing to take and is passed over.
            if (Tokens[i].Equals("--cvar", ESearchCase::IgnoreCase) && i + 1 < Tokens.Num())
            {
                Assignment = Tokens[++i];
            }
            else if (Tokens[i].StartsWith("--cvar=", ESearchCase::IgnoreCase))
            {
                // 7 is the length of "--cvar=".
                Assignment = Tokens[i].Mid(7);
            }
            else
            {
                continue;
            }
            FString Name, Value;
            // Split at the first '=', so "--cvar=A=b=c" sets A to "b=c".
            if (!Assignment.Split("=", &Name, &Value, ESearchCase::CaseSensitive))
            {
                UE_LOG(LogConsoleManager, Warning, "--cvar needs Name=Value, got '%s'", *QuoteForMessage(Assignment));
                continue;
            }
            IConsoleVariable* Variable = FindConsoleVariable(*Name);
            if (!Variable)
            {
                UE_LOG(LogConsoleManager, Warning, "--cvar names an unknown console variable '%s'", *QuoteForMessage(Name));
                continue;
            }
            Variable->Set(*Value, ECVF_SetByCommandline);
        }
    }

    // Returns null when a variable already has the name, as one typed word would then mean two
    // things. For a known command the first registration is returned and the new handler is
    // dropped.
    IConsoleCommand* RegisterConsoleCommand(const char* Name, const char* Help, FConsoleCommandHandler Handler,
                                            uint32 Flags) override
    {
        if (!Name || !*Name || FindConsoleVariable(Name))
        {
            return nullptr;
        }
        if (IConsoleCommand* Existing = FindConsoleCommand(Name))
        {
            return Existing;
        }
        auto Command = std::make_shared<FConsoleCommand>(FString(Name), Help, std::move(Handler), Flags);
        Commands.Add(FString(Name), Command);
        return Command.get();
    }

    IConsoleCommand* FindConsoleCommand(const char* Name) const override
    {
        const std::shared_ptr<FConsoleCommand>* Found = Commands.Find(FString(Name ? Name : ""));
        return Found ? Found->get() : nullptr;
    }

    bool UnregisterConsoleCommand(const char* Name) override { return Commands.Remove(FString(Name ? Name : "")) > 0; }

    // Checks run from cheap to specific, and a line that fails one is refused as a whole, never
    // shortened or cleaned. Replies go to Output; the return value tells the caller which case it
    // was.
    EConsoleLineResult ProcessConsoleLine(const char* Input, bool bAllowCheats, FOutputDevice& Output) override
    {
        const char* Raw = Input ? Input : "";
        if (std::strlen(Raw) > static_cast<size_t>(MaxConsoleLineBytes))
        {
            Answer(Output, FString::Printf("Command refused: longer than %d bytes", MaxConsoleLineBytes));
            return EConsoleLineResult::Refused;
        }
        if (HasControlCharacters(Raw))
        {
            Answer(Output, "Command refused: it holds control characters");
            return EConsoleLineResult::Refused;
        }
        const FString Line = FString(Raw).TrimStartAndEnd();
        TArray<FString> Words = SplitWords(Line);
        // Blank input ends here. A line holding just "" has one empty word and goes on to be
        // reported as not recognized.
        if (Words.Num() == 0)
        {
            return EConsoleLineResult::Empty;
        }
        const FString Name = Words[0];
        // The name is taken off, so a handler sees its arguments from index 0.
        Words.RemoveAt(0);
        if (IConsoleCommand* Command = FindConsoleCommand(*Name))
        {
            if ((Command->GetFlags() & ECVF_Cheat) && !bAllowCheats)
            {
                Answer(Output, FString::Printf("Command not allowed: %s is a cheat and cheats are off", *Command->GetName()));
                return EConsoleLineResult::CheatNotAllowed;
            }
            Command->Execute(Words, Output);
            return EConsoleLineResult::Ran;
        }
        if (IConsoleVariable* Variable = FindConsoleVariable(*Name))
        {
            // A cheat variable may be read while cheats are off; only a line with a value is
            // refused.
            if (Words.Num() > 0 && (Variable->GetFlags() & ECVF_Cheat) && !bAllowCheats)
            {
                Answer(Output, FString::Printf("Command not allowed: %s is a cheat and cheats are off", *Variable->GetName()));
                return EConsoleLineResult::CheatNotAllowed;
            }
            FString Response;
            // Passes the line, not the split words, so a value of several words stays whole: "Name
            // b c" sets "b c". When Set refuses, the reply shows the value still in force.
            ProcessUserConsoleInput(*Line, &Response);
            Answer(Output, Response);
            return EConsoleLineResult::Ran;
        }
        Answer(Output, "Command not recognized");
        return EConsoleLineResult::NotRecognized;
    }

    // Returns false only for an unknown name; a value that Set turned down still gives true. The
    // cheat flag isn't looked at here, so ProcessConsoleLine tests it before calling.
    bool ProcessUserConsoleInput(const char* Input, FString* OutResponse) override
    {
        const FString Line = FString(Input ? Input : "").TrimStartAndEnd();
        // Name starts as the whole line for input without a space, which asks for the value.
        FString Name = Line, Value;
        const bool bHasValue = Line.Split(" ", &Name, &Value, ESearchCase::CaseSensitive);
        IConsoleVariable* Variable = FindConsoleVariable(*Name.TrimStartAndEnd());
        if (!Variable)
        {
            return false;
        }
        if (bHasValue)
        {
            Variable->Set(*Value.TrimStartAndEnd(), ECVF_SetByConsole);
        }
        if (OutResponse)
        {
            *OutResponse = Variable->GetName() + " = \"" + Variable->GetString() + "\"";
        }
        return true;
    }
};
} // namespace

const char* GetConsoleVariableSetByName(EConsoleVariableFlags SetBy)
{
    // The order must follow the numbers of the SetBy flags, as the position is the lookup key.
    static const char* const Names[] = {"Constructor", "Scalability", "GameSetting", "ProjectSetting", "SystemSettingsIni",
                                        "DeviceProfile", "ConsoleVariablesIni", "Commandline", "Code", "Console"};
    // The source sits in the bits from 24 up: 0x07000000 gives 7, "Commandline". A number past the
    // table gives "Unknown".
    const uint32 Index = (static_cast<uint32>(SetBy) & ECVF_SetByMask) >> 24;
    return Index < sizeof(Names) / sizeof(Names[0]) ? Names[Index] : "Unknown";
}

IConsoleManager& IConsoleManager::Get()
{
    // Built on the first call, so static initialisers in other files can register before main
    // starts.
    static FConsoleManager Manager;
    return Manager;
}
