// TessaronReflect --module <Name> --header <File.h> --out <Dir>
// Writes <Dir>/<File>.generated.h and <Dir>/<File>.gen.cpp for the marked declarations of the header.
#include "CodeWriter.h"
#include "GeneratorError.h"
#include "HeaderParser.h"

#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

namespace
{
// Leaves an unchanged file alone so that its dependants are not rebuilt.
bool WriteIfChanged(const std::filesystem::path& Path, const std::string& Content)
{
    // Binary mode on both streams keeps line endings untranslated, so the comparison is byte for
    // byte.
    std::ifstream Existing(Path, std::ios::binary);
    // A file that cannot be opened, such as one not generated yet, goes straight to writing.
    if (Existing)
    {
        std::stringstream Buffer;
        Buffer << Existing.rdbuf();
        if (Buffer.str() == Content)
        {
            return true;
        }
    }
    std::ofstream Out(Path, std::ios::binary | std::ios::trunc);
    Out << Content;
    return static_cast<bool>(Out);
}
} // namespace

// Exits with 0 on success, 1 when reading, generating or writing fails, and 2 when an argument is
// missing.
int main(int Argc, char** Argv)
{
    std::string Module, HeaderPath, OutDir;
    // Arguments are taken in pairs of key and value; a last key without a value is not read.
    for (int i = 1; i + 1 < Argc; i += 2)
    {
        const std::string Key = Argv[i];
        (Key == "--module" ? Module : Key == "--header" ? HeaderPath : Key == "--out" ? OutDir : Module) = Argv[i + 1];
    }
    if (Module.empty() || HeaderPath.empty() || OutDir.empty())
    {
        std::cerr << "usage: TessaronReflect --module <Name> --header <File.h> --out <Dir>\n";
        return 2;
    }
    std::ifstream In(HeaderPath, std::ios::binary);
    if (!In)
    {
        std::cerr << HeaderPath << ": error: cannot read the header\n";
        return 1;
    }
    std::stringstream Source;
    Source << In.rdbuf();
    const std::filesystem::path Header(HeaderPath);
    // Names both outputs: Public/Sample.h gives Sample.generated.h and Sample.gen.cpp.
    const std::string Base = Header.stem().string();
    try
    {
        // Both texts are complete before anything is written, so a header that is refused leaves
        // the files of an earlier run as they were.
        const Reflect::FGeneratedFiles Files =
            Reflect::WriteCode(Reflect::ParseHeader(Source.str()), Module, std::filesystem::absolute(Header).lexically_normal().string(), Base);
        std::filesystem::create_directories(OutDir);
        const std::filesystem::path Dir(OutDir);
        // The source is not attempted once writing the header has failed.
        if (!WriteIfChanged(Dir / (Base + ".generated.h"), Files.GeneratedHeader) || !WriteIfChanged(Dir / (Base + ".gen.cpp"), Files.GeneratedSource))
        {
            std::cerr << HeaderPath << ": error: cannot write the generated files into " << OutDir << "\n";
            return 1;
        }
    }
    catch (const Reflect::FGeneratorError& Error)
    {
        // Uses the path:line: error: form of compilers, which build tools and editors can turn
        // into a jump to the line.
        std::cerr << HeaderPath << ":" << Error.Line << ": error: " << Error.what() << "\n";
        return 1;
    }
    return 0;
}
