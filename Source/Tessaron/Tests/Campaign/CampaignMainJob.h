#pragma once

#include "TessaronTestDirs.h"

#include <cctype>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <sstream>
#include <string>
#include <vector>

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

// The figures of the last summary line that starts with Start, in their order; empty when no
// line does.
inline std::vector<long long> LineFigures(const std::string& Out, const std::string& Start)
{
    std::vector<long long> Figures;
    const size_t Found = Out.rfind("\n" + Start);
    if (Found == std::string::npos)
    {
        return Figures;
    }
    const size_t At = Found + 1;
    const size_t End = Out.find('\n', At);
    const std::string Line = Out.substr(At, End == std::string::npos ? std::string::npos : End - At);
    for (size_t Index = 0; Index < Line.size();)
    {
        if (std::isdigit(static_cast<unsigned char>(Line[Index])))
        {
            size_t Length = 0;
            Figures.push_back(std::stoll(Line.substr(Index), &Length));
            Index += Length;
        }
        else
        {
            ++Index;
        }
    }
    return Figures;
}
