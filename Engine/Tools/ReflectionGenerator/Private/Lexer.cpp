/*
 * Turns header text into tokens in two passes. The first overwrites comments and directives with
 * blanks, notes the #if blocks and throws on anything left unclosed; the second cuts the blanked
 * text into tokens with line and byte range. Blanking swaps one character for one and keeps
 * newlines, so lines and offsets found in the second pass also fit the input. The first pass must
 * run first, because the second has no handling for comments or directives.
 */
#include "Lexer.h"

#include "GeneratorError.h"

#include <cctype>

namespace Reflect
{
namespace
{
bool IsIdentStart(char C)
{
    // The cast matters: a negative char passed to the <cctype> functions is undefined behaviour.
    return std::isalpha(static_cast<unsigned char>(C)) || C == '_';
}

bool IsIdentChar(char C)
{
    return std::isalnum(static_cast<unsigned char>(C)) || C == '_';
}

// The directive word and its first argument: "#  ifndef GUARD_H" gives ifndef and GUARD_H.
void ReadDirective(const std::string& Source, size_t Hash, std::string& OutWord, std::string& OutArgument)
{
    size_t i = Hash + 1;
    // Stops at a newline, so a directive word or argument is not picked up from the next line.
    auto SkipBlanks = [&] {
        while (i < Source.size() && (Source[i] == ' ' || Source[i] == '\t'))
        {
            ++i;
        }
    };
    auto ReadIdentifier = [&](std::string& Out) {
        Out.clear();
        while (i < Source.size() && IsIdentChar(Source[i]))
        {
            Out += Source[i++];
        }
    };
    SkipBlanks();
    ReadIdentifier(OutWord);
    SkipBlanks();
    // Stays empty when the argument does not start with an identifier character, as in #include
    // "X.h" or #if !X.
    ReadIdentifier(OutArgument);
}

// Records the #if blocks; an #ifndef X whose next directive is #define X is an include guard.
class FConditionalTracker
{
public:
    // Keeps a reference to the caller's vector, which must outlive the tracker.
    explicit FConditionalTracker(std::vector<FConditionalBlock>& InBlocks) : Blocks(InBlocks) {}

    // An #ifndef is taken for a guard until the next directive decides. After #ifndef GUARD,
    // #define GUARD confirms it, while #define OTHER or an #include turns it into an ordinary
    // block. Words such as else and elif open and close nothing, so one block spans all its
    // branches.
    void OnDirective(const std::string& Word, const std::string& Argument, int Line)
    {
        if (PendingGuard && !(Word == "define" && Argument == PendingGuard->Macro))
        {
            PendingGuard->bGuard = false;
        }
        // PendingGuard points into Open, so it is dropped before a push can reallocate the vector
        // or a pop can remove the element.
        PendingGuard = nullptr;
        if (Word == "if" || Word == "ifdef" || Word == "ifndef")
        {
            Open.push_back(FOpen{Line, Argument, Word == "ifndef"});
            if (Word == "ifndef")
            {
                PendingGuard = &Open.back();
            }
        }
        else if (Word == "endif" && !Open.empty())
        {
            // Blocks are stored as they close, so inner ones come before the one around them.
            if (!Open.back().bGuard)
            {
                Blocks.push_back(FConditionalBlock{Open.back().Line, Line});
            }
            Open.pop_back();
        }
    }

private:
    struct FOpen
    {
        int Line;
        std::string Macro;
        bool bGuard;
    };
    std::vector<FConditionalBlock>& Blocks;
    std::vector<FOpen> Open;
    FOpen* PendingGuard = nullptr;
};

// Whether the quote at Index separates digits of a number (1'000, 0xFF'FF), not a character literal.
bool IsDigitSeparator(const std::string& Source, size_t Index)
{
    // Walks back to the start of the word holding the quote. In 1'000 that is the digit 1, so the
    // quote separates; in u'x' it is a letter, and for a bare 'x' there is no word before the
    // quote, so both are literals.
    size_t Start = Index;
    while (Start > 0 && (IsIdentChar(Source[Start - 1]) || Source[Start - 1] == '\'' || Source[Start - 1] == '.'))
    {
        --Start;
    }
    return Start < Index && std::isdigit(static_cast<unsigned char>(Source[Start])) && Index + 1 < Source.size() && IsIdentChar(Source[Index + 1]);
}

// Blanks comments and preprocessor directives, keeping every newline so lines stay right.
std::string StripComments(const std::string& In, std::vector<FConditionalBlock>& OutBlocks)
{
    FConditionalTracker Conditionals(OutBlocks);
    std::string Out = In;
    size_t i = 0;
    // True while the line has shown only white space; a # further along is not a directive.
    bool bLineStart = true;
    int Line = 1;
    while (i < Out.size())
    {
        const char C = Out[i];
        if (C == '\n')
        {
            ++Line;
            bLineStart = true;
            ++i;
            continue;
        }
        if (bLineStart && C == '#')
        {
            std::string Word, Argument;
            // The words must be read before the loop below blanks them.
            ReadDirective(Out, i, Word, Argument);
            Conditionals.OnDirective(Word, Argument, Line);
            // A directive runs to the end of the line, continued by backslashes.
            while (i < Out.size() && Out[i] != '\n')
            {
                if (Out[i] == '\\' && i + 1 < Out.size() && Out[i + 1] == '\n')
                {
                    // The backslash is blanked but the newline after it stays and is counted here,
                    // since the jump by two hides it from the main loop.
                    Out[i] = ' ';
                    i += 2;
                    ++Line;
                    continue;
                }
                Out[i++] = ' ';
            }
            continue;
        }
        if (!std::isspace(static_cast<unsigned char>(C)))
        {
            bLineStart = false;
        }
        if (C == '/' && i + 1 < Out.size() && Out[i + 1] == '/')
        {
            while (i < Out.size() && Out[i] != '\n')
            {
                Out[i++] = ' ';
            }
            continue;
        }
        if (C == '/' && i + 1 < Out.size() && Out[i + 1] == '*')
        {
            // Line moves on inside the comment, and an error should name the line where it opened.
            const int StartLine = Line;
            Out[i] = Out[i + 1] = ' ';
            i += 2;
            while (i < Out.size() && !(Out[i] == '*' && i + 1 < Out.size() && Out[i + 1] == '/'))
            {
                if (Out[i] == '\n')
                {
                    ++Line;
                }
                else
                {
                    Out[i] = ' ';
                }
                ++i;
            }
            if (i >= Out.size())
            {
                throw FGeneratorError(StartLine, "unterminated comment");
            }
            Out[i] = Out[i + 1] = ' ';
            i += 2;
            continue;
        }
        // Must come before the literal check, or the quote in 1'000 would open a literal and
        // swallow the code after it.
        if (C == '\'' && IsDigitSeparator(Out, i))
        {
            ++i;
            continue;
        }
        if (C == '"' || C == '\'')
        {
            const int StartLine = Line;
            ++i;
            while (i < Out.size() && Out[i] != C)
            {
                if (Out[i] == '\n')
                {
                    throw FGeneratorError(StartLine, "unterminated literal");
                }
                // An escape takes two characters, so \" does not end a string. The step can pass
                // the end of the text, which the check after the loop covers.
                i += Out[i] == '\\' ? 2 : 1;
            }
            if (i >= Out.size())
            {
                throw FGeneratorError(StartLine, "unterminated literal");
            }
            ++i;
            continue;
        }
        ++i;
    }
    return Out;
}
} // namespace

FLexResult Lex(const std::string& Source)
{
    FLexResult Result;
    Result.CleanSource = StripComments(Source, Result.ConditionalBlocks);
    const std::string& S = Result.CleanSource;
    int Line = 1;
    size_t i = 0;
    while (i < S.size())
    {
        const char C = S[i];
        if (C == '\n')
        {
            ++Line;
            ++i;
            continue;
        }
        if (std::isspace(static_cast<unsigned char>(C)))
        {
            ++i;
            continue;
        }
        const size_t Begin = i;
        ETokenKind Kind = ETokenKind::Punct;
        if (IsIdentStart(C))
        {
            while (i < S.size() && IsIdentChar(S[i]))
            {
                ++i;
            }
            Kind = ETokenKind::Identifier;
        }
        else if (std::isdigit(static_cast<unsigned char>(C)))
        {
            // Takes suffixes, hex digits, dots and separators along, so 0.5f, 0xFF'FF and 1'000
            // are one token each.
            while (i < S.size() && (IsIdentChar(S[i]) || S[i] == '.' || S[i] == '\''))
            {
                ++i;
            }
            Kind = ETokenKind::Number;
        }
        else if (C == '"' || C == '\'')
        {
            ++i;
            // Has no end check of its own and relies on StripComments having thrown on an unclosed
            // literal.
            while (S[i] != C)
            {
                i += S[i] == '\\' ? 2 : 1;
            }
            ++i;
            Kind = C == '"' ? ETokenKind::String : ETokenKind::Char;
        }
        else if ((C == ':' && i + 1 < S.size() && S[i + 1] == ':') || (C == '-' && i + 1 < S.size() && S[i + 1] == '>') ||
                 (C == '&' && i + 1 < S.size() && S[i + 1] == '&'))
        {
            i += 2;
        }
        else if (C == '.' && S.compare(i, 3, "...") == 0)
        {
            i += 3;
        }
        else
        {
            // Other punctuation goes one character at a time. The >> in TMap<FName, TArray<int32>>
            // thus gives two tokens, one for each bracket it closes, and a shift also arrives as
            // two.
            ++i;
        }
        // Text keeps the quotes of a literal, and the last field is the offset just past the
        // token.
        Result.Tokens.push_back(FToken{Kind, S.substr(Begin, i - Begin), Line, Begin, i});
    }
    return Result;
}
} // namespace Reflect
