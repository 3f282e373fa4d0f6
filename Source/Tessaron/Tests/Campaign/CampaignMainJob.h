#pragma once

#include "TessaronTestDirs.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>

#include <sys/wait.h>

// The main job run as a player runs it, in a process of its own.
struct FRun
{
    int ExitCode = -1;
    std::string Out;
    std::string Err;
};

inline std::string ReadFile(const std::filesystem::path& Path)
{
    std::ifstream In(Path, std::ios::binary);
    std::ostringstream Text;
    Text << In.rdbuf();
    return Text.str();
}

inline std::string Quoted(const std::string& Text)
{
    std::string Result = "'";
    for (const char C : Text)
    {
        Result += C == '\'' ? std::string("'\\''") : std::string(1, C);
    }
    return Result + "'";
}

inline std::string BundledContent()
{
    return TessaronTest::SourceDir() + "/Content";
}

// Runs the main job on Content with its saved folder Saved; its output goes to files in Scratch
// numbered by Index.
inline FRun RunMainJob(std::initializer_list<std::string> Args, const std::string& Content, const std::filesystem::path& Saved,
                       const std::filesystem::path& Scratch, int Index)
{
    const std::filesystem::path Out = Scratch / ("out" + std::to_string(Index) + ".txt");
    const std::filesystem::path Err = Scratch / ("err" + std::to_string(Index) + ".txt");
    std::string Command = Quoted(TESSARON_BINARY) + " --content " + Quoted(Content) + " --saved " + Quoted(Saved.string());
    for (const std::string& Arg : Args)
    {
        Command += " " + Quoted(Arg);
    }
    Command += " >" + Quoted(Out.string()) + " 2>" + Quoted(Err.string()) + " </dev/null";
    const int Status = std::system(Command.c_str());
    FRun Result;
    Result.ExitCode = WIFEXITED(Status) ? WEXITSTATUS(Status) : -1;
    Result.Out = ReadFile(Out);
    Result.Err = ReadFile(Err);
    return Result;
}
