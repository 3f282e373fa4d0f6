#pragma once

#include <string>
#include <vector>

namespace Reflect
{
enum class ETokenKind
{
    Identifier,
    Number,
    String,
    Char,
    Punct,
};

struct FToken
{
    ETokenKind Kind;
    std::string Text;
    int Line;
    // Byte range in the comment-free source, so declarations can be copied as written.
    size_t Begin;
    size_t End;

    bool Is(const char* Value) const { return Text == Value && Kind != ETokenKind::String && Kind != ETokenKind::Char; }
    bool IsIdentifier() const { return Kind == ETokenKind::Identifier; }
};

// Lines from an #if, #ifdef or #ifndef to its #endif (include guards are not counted).
struct FConditionalBlock
{
    int FirstLine;
    int LastLine;
};

struct FLexResult
{
    // The source with comments and preprocessor lines blanked out (newlines kept).
    std::string CleanSource;
    std::vector<FToken> Tokens;
    std::vector<FConditionalBlock> ConditionalBlocks;
};

// Throws FGeneratorError on an unterminated comment, string or character literal.
FLexResult Lex(const std::string& Source);
} // namespace Reflect
