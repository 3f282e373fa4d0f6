/*
 * Checks console variables and commands against the one global IConsoleManager. The
 * ConsoleVariables tests set values from text, code, ini sections and the command line, and check
 * conversion, callbacks and which source wins. The ConsoleLines tests pass whole lines to
 * ProcessConsoleLine and check both the result code and the answers, which a small output device
 * collects. Since the manager outlives every test, both fixtures unregister in TearDown what they
 * registered, so names and values do not leak from one test into the next.
 */
#include "CoreTestDirs.h"
#include "HAL/ConsoleManager.h"
#include "Math/MathUtility.h"
#include "Misc/ConfigCacheIni.h"
#include "Misc/FileHelper.h"
#include "Misc/Paths.h"

#include <gtest/gtest.h>

namespace
{
// Being a namespace-scope object, it registers itself through its constructor during static
// initialization; the first test looks it up without registering anything.
TAutoConsoleVariable<int32> CVarAutoRegistered("Test.AutoRegistered", 3, "registered before main");

// Each test registers its own names and removes them again.
class ConsoleVariables : public ::testing::Test
{
protected:
    IConsoleManager& Manager = IConsoleManager::Get();
    // Names to unregister in TearDown; Register adds to it, so tests should create variables
    // through that helper and not through Manager directly.
    TArray<FString> Registered;

    // The type of Default selects the type of the variable: 0.f makes a float, 0 an integer, false
    // a bool and a string literal a text.
    template <typename T> IConsoleVariable* Register(const char* Name, T Default, uint32 Flags = ECVF_Default)
    {
        Registered.Add(Name);
        return Manager.RegisterConsoleVariable(Name, Default, "help", Flags);
    }
    void TearDown() override
    {
        for (const FString& Name : Registered)
        {
            Manager.UnregisterConsoleVariable(*Name);
        }
    }
};
} // namespace

TEST_F(ConsoleVariables, StaticRegistrationAndLookupIgnoringCase)
{
    EXPECT_EQ(CVarAutoRegistered.GetValueOnGameThread(), 3);
    // Looked up in lower case on purpose; the pointer must still be the one held by the static
    // object.
    IConsoleVariable* Found = Manager.FindConsoleVariable("test.autoregistered");
    ASSERT_NE(Found, nullptr);
    EXPECT_EQ(Found, CVarAutoRegistered.AsVariable());
    EXPECT_EQ(Manager.FindConsoleVariable("Test.Nothing"), nullptr);
    // A second registration hands back the first variable unchanged.
    EXPECT_EQ(Manager.RegisterConsoleVariable("TEST.AutoRegistered", 9, "other"), Found);
    // The default of 9 given with the repeated registration must not overwrite the 3.
    EXPECT_EQ(Found->GetInt(), 3);
}

TEST_F(ConsoleVariables, ConversionsBetweenTypes)
{
    IConsoleVariable* Volume = Register("Test.Volume", 0.f);
    IConsoleVariable* Count = Register("Test.Count", 0);
    IConsoleVariable* Flag = Register("Test.Flag", false);
    IConsoleVariable* Text = Register("Test.Text", "none");
    EXPECT_EQ(Text->GetString(), FString("none"));

    Volume->Set("0.75");
    EXPECT_FLOAT_EQ(Volume->GetFloat(), 0.75f);
    // Reading a float as an integer cuts the fraction, so 0.75 gives 0 and is not rounded up to 1.
    EXPECT_EQ(Volume->GetInt(), 0);
    EXPECT_EQ(Volume->GetString(), FString("0.75"));
    Volume->Set(0.123456789f);
    EXPECT_FLOAT_EQ(Volume->GetFloat(), 0.123456789f);
    Volume->Set("nan");
    EXPECT_EQ(Volume->GetInt(), MIN_int32); // defined, not undefined behaviour

    Count->Set("42abc");
    // Conversion to an integer takes the leading digits and ignores the rest.
    EXPECT_EQ(Count->GetInt(), 42);
    Count->Set("True");
    // Words for a boolean are understood by an integer variable too and become 1 or 0.
    EXPECT_EQ(Count->GetInt(), 1);
    EXPECT_TRUE(Count->GetBool());
    Count->Set("junk");
    // Text without a number stores 0 instead of keeping the previous 1.
    EXPECT_EQ(Count->GetInt(), 0);

    Flag->Set("yes");
    EXPECT_TRUE(Flag->GetBool());
    // A bool prints as a lower-case word, whatever spelling set it.
    EXPECT_EQ(Flag->GetString(), FString("true"));
    Flag->Set("0");
    EXPECT_FALSE(Flag->GetBool());

    Text->Set("two words");
    EXPECT_EQ(Text->GetString(), FString("two words"));
}

TEST_F(ConsoleVariables, CallbacksRunOnEveryAcceptedSetInOrder)
{
    IConsoleVariable* Volume = Register("Test.MainVolume", 0.f);
    TArray<FString> Calls;
    // Records the variable's text at the time of the call, which shows that the new value is
    // already stored when callbacks run.
    Volume->SetOnChangedCallback([&](IConsoleVariable* Var) { Calls.Add(FString("first ") + Var->GetString()); });
    const FConsoleVariableCallbackHandle Second = Volume->AddOnChangedCallback([&](IConsoleVariable*) { Calls.Add("second"); });
    Volume->Set("0.5", ECVF_SetByCode);
    // Setting the same value again is deliberate: callbacks follow each accepted Set, not each
    // change of value.
    Volume->Set("0.5", ECVF_SetByCode);
    EXPECT_EQ(Calls, TArray<FString>({"first 0.5", "second", "first 0.5", "second"}));

    Calls.Reset();
    Volume->RemoveOnChangedCallback(Second);
    Volume->Set("1", ECVF_SetByConsole);
    Volume->Set("0.2", ECVF_SetByCode); // lower priority: ignored, no callback
    // Only the accepted Set reports, and only through the remaining callback. The value was set as
    // "1" but a float prints with a decimal, hence "1.0".
    EXPECT_EQ(Calls, TArray<FString>({"first 1.0"}));
    EXPECT_FLOAT_EQ(Volume->GetFloat(), 1.f);

    // A callback that removes itself while running does not disturb this broadcast.
    FConsoleVariableCallbackHandle SelfRemoving = 0;
    int32 SelfCalls = 0;
    // The handle is known only after this call returns, so the lambda captures it by reference and
    // reads the assigned value when it runs.
    SelfRemoving = Volume->AddOnChangedCallback([&](IConsoleVariable* Var) {
        ++SelfCalls;
        Var->RemoveOnChangedCallback(SelfRemoving);
    });
    // The variable was last set by the console, so these calls use the same priority; a lower one
    // would be ignored and the callback would not run.
    Volume->Set("0.3", ECVF_SetByConsole);
    Volume->Set("0.4", ECVF_SetByConsole);
    // The first Set runs the callback, which removes itself; the second finds it gone.
    EXPECT_EQ(SelfCalls, 1);
}

TEST_F(ConsoleVariables, SetByPriorities)
{
    // One call of Set and the value the variable must hold afterwards. A refused step expects the
    // value of the step before.
    struct FStep
    {
        const char* Value;
        EConsoleVariableFlags SetBy;
        int32 Expected;
    };
    IConsoleVariable* Var = Register("Test.Priority", 0);
    // The steps share one variable, so their order matters. "2" by Constructor is refused because
    // Scalability ranks higher, "5" by Commandline beats SystemSettingsIni, "7" by Code beats
    // Commandline, and "10" by Code loses to Console. "11" shows that an equal priority is
    // accepted.
    const FStep Steps[] = {
        {"1", ECVF_SetByScalability, 1},  {"2", ECVF_SetByConstructor, 1}, {"3", ECVF_SetBySystemSettingsIni, 3},
        {"4", ECVF_SetByGameSetting, 3},  {"5", ECVF_SetByCommandline, 5}, {"6", ECVF_SetByConsoleVariablesIni, 5},
        {"7", ECVF_SetByCode, 7},         {"8", ECVF_SetByCommandline, 7}, {"9", ECVF_SetByConsole, 9},
        {"10", ECVF_SetByCode, 9},        {"11", ECVF_SetByConsole, 11},
    };
    for (const FStep& Step : Steps)
    {
        Var->Set(Step.Value, Step.SetBy);
        EXPECT_EQ(Var->GetInt(), Step.Expected) << Step.Value << " by " << GetConsoleVariableSetByName(Step.SetBy);
    }
    // The recorded source is that of the last accepted Set, not of a refused one.
    EXPECT_EQ(Var->GetSetBy(), ECVF_SetByConsole);
    EXPECT_STREQ(GetConsoleVariableSetByName(ECVF_SetByConsole), "Console");
}

TEST_F(ConsoleVariables, ReadOnlyRefusesOnlyTheConsole)
{
    IConsoleVariable* Var = Register("Test.ReadOnly", 1, ECVF_ReadOnly);
    Var->Set("2", ECVF_SetByConsole);
    // The refused console value leaves the default in place, while code may still change the
    // variable below.
    EXPECT_EQ(Var->GetInt(), 1);
    Var->Set("3", ECVF_SetByCode);
    EXPECT_EQ(Var->GetInt(), 3);
}

TEST_F(ConsoleVariables, FromIniSectionAndCommandLine)
{
    const FString Dir = MakeCoreTestDir("CVarIni");
    // Points the config lookup at a scratch directory, so that the file written next is the Engine
    // defaults file that the manager reads.
    FPaths::SetProjectDir(Dir);
    GConfig->Clear();
    ASSERT_TRUE(FFileHelper::SaveStringToFile("[ConsoleVariables]\nTest.FromIni=0.25\nTest.Unknown=1\n[SystemSettings]\nTest.Quality=2\n",
                                              FConfigCacheIni::GetDefaultConfigFilename("Engine")));
    IConsoleVariable* FromIni = Register("Test.FromIni", 0.f);
    IConsoleVariable* Quality = Register("Test.Quality", 0);
    IConsoleVariable* Cmd = Register("Test.Cmd", FString(""));
    // The section also names Test.Unknown, which no variable matches; such an entry must not stop
    // the others from being applied.
    Manager.ApplyCVarSettingsFromIni("ConsoleVariables", GEngineIni, ECVF_SetByConsoleVariablesIni);
    Manager.ApplyCVarSettingsFromIni("SystemSettings", GEngineIni, ECVF_SetBySystemSettingsIni);
    // A section that does not exist changes nothing.
    Manager.ApplyCVarSettingsFromIni("NoSuchSection", GEngineIni, ECVF_SetBySystemSettingsIni);
    EXPECT_FLOAT_EQ(FromIni->GetFloat(), 0.25f);
    EXPECT_EQ(Quality->GetInt(), 2);

    // Covers both option forms, "--cvar Name=Value" and "--cvar=Name=Value", and a quoted value
    // with a blank. "broken" has no '=' and Test.None is not registered; neither may keep the
    // valid entries from being applied.
    Manager.ApplyCVarsFromCommandLine("--headless --cvar Test.Quality=3 --cvar=Test.Cmd=\"a b\" --cvar broken --cvar Test.None=1");
    EXPECT_EQ(Quality->GetInt(), 3);
    EXPECT_EQ(Cmd->GetString(), FString("a b"));
    EXPECT_EQ(Quality->GetSetBy(), ECVF_SetByCommandline);
    // An ini read afterwards does not undo the command line.
    Manager.ApplyCVarSettingsFromIni("SystemSettings", GEngineIni, ECVF_SetBySystemSettingsIni);
    EXPECT_EQ(Quality->GetInt(), 3);

    FString Response;
    // Typed input counts as set by the console, which outranks the command line, so 4 replaces 3.
    EXPECT_TRUE(Manager.ProcessUserConsoleInput("test.quality 4", &Response));
    EXPECT_EQ(Quality->GetInt(), 4);
    EXPECT_TRUE(Manager.ProcessUserConsoleInput("Test.Quality", &Response));
    // A name without a value is a query: it answers with the current value and leaves it as it is.
    EXPECT_EQ(Response, FString("Test.Quality = \"4\""));
    EXPECT_FALSE(Manager.ProcessUserConsoleInput("Nope 1"));
    // Cleared before the project directory is restored, so the test's Engine settings do not
    // remain cached for later tests.
    GConfig->Clear();
    FPaths::SetProjectDir("");
}

namespace
{
// Collects what a console line answers, so that tests can compare the text and the order of the
// replies.
class FAnswerLines final : public FOutputDevice
{
public:
    TArray<FString> Lines;
    void Serialize(const FString& Message, ELogVerbosity, FName Category) override
    {
        EXPECT_EQ(Category, FName("Cmd"));
        Lines.Add(Message);
    }
};

class ConsoleLines : public ::testing::Test
{
protected:
    IConsoleManager& Manager = IConsoleManager::Get();
    TArray<FString> LastArgs;
    FAnswerLines Answer;

    void SetUp() override
    {
        // The lambda holds this fixture's address, so the command must be unregistered before the
        // fixture is destroyed; TearDown does that.
        Manager.RegisterConsoleCommand("Test.Echo", "answers its words", [this](const TArray<FString>& Args, FOutputDevice& Output) {
            LastArgs = Args;
            Output.Serialize(FString::Printf("%d words", Args.Num()), ELogVerbosity::Log, FName("Cmd"));
        });
        Manager.RegisterConsoleCommand("Test.God", "a cheat", [](const TArray<FString>&, FOutputDevice& Output) {
            Output.Serialize("god mode", ELogVerbosity::Log, FName("Cmd"));
        }, ECVF_Cheat);
        Manager.RegisterConsoleVariable("Test.Speed", 1, "a cheat variable", ECVF_Cheat);
    }
    void TearDown() override
    {
        Manager.UnregisterConsoleCommand("Test.Echo");
        Manager.UnregisterConsoleCommand("Test.God");
        Manager.UnregisterConsoleVariable("Test.Speed");
    }
};

TEST_F(ConsoleLines, RegisteredCommandsAndVariablesRunAndNothingElse)
{
    EXPECT_EQ(Manager.ProcessConsoleLine("  test.echo one \"two words\"  ", false, Answer), EConsoleLineResult::Ran);
    // Arguments exclude the command name, and the quoted part counts as one: one, then two words.
    ASSERT_EQ(LastArgs.Num(), 2);
    EXPECT_EQ(LastArgs[1], "two words");
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.Speed", false, Answer), EConsoleLineResult::Ran);
    // Cheats are allowed here, which shows that the permission does not widen what a line can run;
    // a name that is not registered is still turned down.
    EXPECT_EQ(Manager.ProcessConsoleLine("rm -rf /", true, Answer), EConsoleLineResult::NotRecognized);
    EXPECT_EQ(Manager.ProcessConsoleLine("   ", true, Answer), EConsoleLineResult::Empty);
    // Three answers for four lines, because the blank line is reported as Empty and writes
    // nothing.
    const TArray<FString> Expected = {"2 words", "Test.Speed = \"1\"", "Command not recognized"};
    EXPECT_EQ(Answer.Lines, Expected);
    EXPECT_EQ(Manager.RegisterConsoleCommand("Test.Speed", "", nullptr), nullptr) << "a variable's name is taken";
}

TEST_F(ConsoleLines, CheatsRunOnlyWhileAllowed)
{
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.God", false, Answer), EConsoleLineResult::CheatNotAllowed);
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.Speed 5", false, Answer), EConsoleLineResult::CheatNotAllowed);
    // A refused assignment must leave the variable at its default of 1.
    EXPECT_EQ(Manager.FindConsoleVariable("Test.Speed")->GetInt(), 1);
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.Speed", false, Answer), EConsoleLineResult::Ran) << "reading is no cheat";

    EXPECT_EQ(Manager.ProcessConsoleLine("Test.God", true, Answer), EConsoleLineResult::Ran);
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.Speed 5", true, Answer), EConsoleLineResult::Ran);
    EXPECT_EQ(Manager.FindConsoleVariable("Test.Speed")->GetInt(), 5);
    // Setting a variable answers with its new value in the same form as a query.
    EXPECT_EQ(Answer.Lines.Last(), "Test.Speed = \"5\"");
}

TEST_F(ConsoleLines, LongLinesAndControlCharactersAreRefusedUnread)
{
    // "Test.Echo " takes 10 bytes, so filling up with the limit less 10 makes a line of exactly
    // the permitted length: 10 + 1014 = 1024.
    const FString Longest = "Test.Echo " + FString(std::string(IConsoleManager::MaxConsoleLineBytes - 10, 'a').c_str());
    EXPECT_EQ(Manager.ProcessConsoleLine(*Longest, false, Answer), EConsoleLineResult::Ran);
    // Tab, newline, escape and DEL are single control bytes; \xc2\x85 is the UTF-8 form of U+0085,
    // a control character above ASCII. The second line also shows that a newline cannot smuggle in
    // another command.
    const char* const Refused[] = {"Test.Echo\ta", "Test.Echo a\nTest.God", "Test.Echo \x1b[2J", "Test.Echo \x7f",
                                   "Test.Echo \xc2\x85"};
    for (const char* Line : Refused)
    {
        EXPECT_EQ(Manager.ProcessConsoleLine(Line, true, Answer), EConsoleLineResult::Refused) << Line;
    }
    // One byte past the limit is enough to be refused, even with cheats allowed.
    EXPECT_EQ(Manager.ProcessConsoleLine(*(Longest + "a"), true, Answer), EConsoleLineResult::Refused);
    EXPECT_EQ(Answer.Lines.Last(), "Command refused: longer than 1024 bytes");
    EXPECT_EQ(Manager.ProcessConsoleLine("Test.Echo \xc3\xa9t\xc3\xa9", false, Answer), EConsoleLineResult::Ran)
        << "letters beyond ASCII are no control characters";
}
} // namespace
