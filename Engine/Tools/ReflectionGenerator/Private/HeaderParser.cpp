/*
 * Turns the source text of one C++ header into an FHeader that lists its marked enums, types,
 * properties and functions. The text is lexed once, and the parser then walks the token vector by
 * index: a top-level scan hands a marker to a parse method, which returns the index just past what
 * it consumed so that the scan can resume there. Type bodies are walked in the same way for their
 * properties and functions. Finished declarations collect in one FHeader in source order, and that
 * order matters, because a native interface class is recognised by the UINTERFACE already stored
 * before it. A rule violation throws FGeneratorError with a line number, so a caller gets a
 * complete result or none.
 */
#include "HeaderParser.h"

#include "GeneratorError.h"
#include "Lexer.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

namespace Reflect
{
namespace
{
// Accepts names such as ENGINE_API: upper case letters, digits and underscores with at least one
// character before the "_API" suffix. "_API" alone is too short, and "Engine_API" fails on its
// lower case letters.
bool IsApiMacro(const FToken& Token)
{
    const std::string& S = Token.Text;
    if (!Token.IsIdentifier() || S.size() < 5 || S.compare(S.size() - 4, 4, "_API") != 0)
    {
        return false;
    }
    // The cast to unsigned char is needed because the character functions are undefined for
    // negative values, which a plain char can hold.
    return std::all_of(S.begin(), S.end(), [](char C) { return std::isupper(static_cast<unsigned char>(C)) || std::isdigit(static_cast<unsigned char>(C)) || C == '_'; });
}

// Guards the "last identifier is the name" rule used for properties and parameters. Without it the
// unnamed parameter "unsigned int" would be read as type "unsigned" with the name "int".
bool IsReservedWord(const std::string& S)
{
    static const char* const Words[] = {"int", "unsigned", "signed", "char", "short", "long", "float", "double", "bool", "void",
                                        "auto", "const", "volatile", "int8", "int16", "int32", "int64", "uint8", "uint16",
                                        "uint32", "uint64", "class", "struct", "enum", "typename", "mutable", "static"};
    return std::any_of(std::begin(Words), std::end(Words), [&](const char* W) { return S == W; });
}

// Strips the surrounding quotes and the backslash of each escape, so the source text "say \"hi\""
// yields say "hi". Text that does not start with a quote is returned unchanged.
std::string Unquote(const std::string& S)
{
    if (S.size() < 2 || S.front() != '"')
    {
        return S;
    }
    std::string Out;
    for (size_t i = 1; i + 1 < S.size(); ++i)
    {
        // The bound keeps the closing quote from being consumed as an escaped character: in the
        // four characters "a\" the backslash sits at index 2, 2 + 2 is not below 4, and the
        // backslash is copied as it is.
        if (S[i] == '\\' && i + 2 < S.size())
        {
            ++i;
        }
        Out += S[i];
    }
    return Out;
}

// Recursive descent over token indices, good for a single Run. Ranges are half-open, [First,
// Last), while Open and Close are the indices of the bracket tokens themselves.
class FParser
{
public:
    explicit FParser(const std::string& Source) : Lexed(Lex(Source)), T(Lexed.Tokens) {}

    FHeader Run()
    {
        // Counts the open braces of code that is not reflected. The parse methods consume both
        // braces of what they read, so a reflected definition leaves the count unchanged.
        int Depth = 0;
        size_t i = 0;
        while (i < T.size())
        {
            const FToken& Tok = T[i];
            if (Tok.IsIdentifier())
            {
                const std::string& S = Tok.Text;
                if (S == "UENUM" || S == "UCLASS" || S == "USTRUCT" || S == "UINTERFACE")
                {
                    // Any open brace counts, not just those of a namespace, class or function,
                    // because the scan does not know what opened it.
                    if (Depth > 0)
                    {
                        Fail(Tok.Line, S + " must be at global scope (not inside a namespace, class or function)");
                    }
                    // The returned index is already past the closing brace, so the increment at
                    // the end of the loop must be skipped. The ';' after the definition is stepped
                    // over by the scan as an ordinary token.
                    i = S == "UENUM" ? ParseEnum(i) : ParseType(i);
                    continue;
                }
                if (S == "UPROPERTY" || S == "UFUNCTION" || S == "GENERATED_BODY" || S == "UMETA" || S == "UPARAM")
                {
                    // Also reached from inside a class that carries no marker, since the scan
                    // walks through such a body token by token.
                    Fail(Tok.Line, S + " outside a UCLASS, USTRUCT, UINTERFACE or UENUM");
                }
                if ((S == "class" || S == "struct") && Depth == 0)
                {
                    // Zero can stand for "not an interface class" because a successful parse
                    // returns an index past a closing brace. On zero the scan goes on with the
                    // next token and counts the braces itself.
                    if (const size_t Next = TryParseNativeInterface(i); Next != 0)
                    {
                        i = Next;
                        continue;
                    }
                }
            }
            else if (Tok.Is("{"))
            {
                ++Depth;
            }
            else if (Tok.Is("}"))
            {
                --Depth;
            }
            ++i;
        }
        // Out is a member, so it would be copied without the explicit move. The parser's result is
        // spent afterwards.
        return std::move(Out);
    }

private:
    FLexResult Lexed;
    // Refers into this object's own Lexed, so a copied parser would go on reading the tokens of
    // the one it was copied from.
    const std::vector<FToken>& T;
    // Receives a declaration after it has been parsed in full. TryParseNativeInterface also reads
    // it to find earlier UINTERFACE types.
    FHeader Out;

    // Being noreturn lets functions that must yield an index, such as Matching, end in a call to
    // it without a return statement.
    [[noreturn]] void Fail(int Line, const std::string& Message) { throw FGeneratorError(Line, Message); }

    // The generator does not evaluate the preprocessor, so it would reflect both sides of an #if.
    void RefuseConditional(int FirstLine, int LastLine, const std::string& What)
    {
        for (const FConditionalBlock& Block : Lexed.ConditionalBlocks)
        {
            if (Block.FirstLine <= LastLine && Block.LastLine >= FirstLine)
            {
                Fail(FirstLine, What + " lies in or across the #if block of lines " + std::to_string(Block.FirstLine) + "-" +
                                    std::to_string(Block.LastLine) + ": reflected declarations cannot be conditional");
            }
        }
    }

    // Bounds-checked access for places where the file may end early. There is no token to take a
    // line from in that case, so the caller supplies one, usually that of the marker. Several
    // conditions call At first and then read T[i] directly, relying on this check having passed.
    const FToken& At(size_t i, int LineForError)
    {
        if (i >= T.size())
        {
            Fail(LineForError, "unexpected end of file");
        }
        return T[i];
    }

    void Expect(size_t i, const char* What, int LineForError)
    {
        if (!At(i, LineForError).Is(What))
        {
            Fail(T[i].Line, std::string("expected '") + What + "' but found '" + T[i].Text + "'");
        }
    }

    // Source text of tokens [First, Last), whitespace collapsed to single blanks.
    std::string TextOf(size_t First, size_t Last) const
    {
        // An empty range has no last token, and T[Last - 1] would name a token outside it.
        if (First >= Last)
        {
            return {};
        }
        // Slices the source instead of joining token texts, which keeps the spacing choices of the
        // header: "TMap<A,   B>" becomes "TMap<A, B>" and not "TMap < A , B >". This needs the
        // token offsets to refer to CleanSource.
        const std::string Raw = Lexed.CleanSource.substr(T[First].Begin, T[Last - 1].End - T[First].Begin);
        std::string Result;
        bool bSpace = false;
        for (const char C : Raw)
        {
            if (std::isspace(static_cast<unsigned char>(C)))
            {
                bSpace = true;
                continue;
            }
            // A blank is written just before the next visible character, and not at the start, so
            // the result has no leading or trailing blank.
            if (bSpace && !Result.empty())
            {
                Result += ' ';
            }
            bSpace = false;
            Result += C;
        }
        return Result;
    }

    // Returns the index of the bracket that closes T[Open], which must be "(", "[" or "{".
    // Brackets of the other two kinds are ignored, so they are not checked for balance. In
    // "(a(b)c)" the depth runs 1, 2, 1, 0 and the last token is returned.
    size_t Matching(size_t Open)
    {
        const std::string OpenText = T[Open].Text;
        const char* Close = OpenText == "(" ? ")" : OpenText == "[" ? "]" : "}";
        int Depth = 0;
        for (size_t i = Open; i < T.size(); ++i)
        {
            if (T[i].Kind != ETokenKind::Punct)
            {
                continue;
            }
            if (T[i].Text == OpenText)
            {
                ++Depth;
            }
            else if (T[i].Text == Close && --Depth == 0)
            {
                return i;
            }
        }
        Fail(T[Open].Line, "'" + OpenText + "' is never closed");
    }

    static bool IsOpen(const FToken& Tok) { return Tok.Is("(") || Tok.Is("[") || Tok.Is("{"); }
    static bool IsClose(const FToken& Tok) { return Tok.Is(")") || Tok.Is("]") || Tok.Is("}"); }

    // Splits [First, Last) at commas outside brackets and template arguments.
    std::vector<std::pair<size_t, size_t>> SplitAtCommas(size_t First, size_t Last, bool bTrackAngles)
    {
        // Angle tracking is for base lists, where "TBase<A, B>" must stay whole. Specifiers and
        // enumerators switch it off because '<' can be an operator there: with tracking, "A = 1 <<
        // 2, B" would never return to zero and the comma would be missed.
        std::vector<std::pair<size_t, size_t>> Parts;
        int Depth = 0;
        int Angles = 0;
        size_t Start = First;
        for (size_t i = First; i < Last; ++i)
        {
            if (IsOpen(T[i]))
            {
                ++Depth;
            }
            else if (IsClose(T[i]))
            {
                --Depth;
            }
            else if (bTrackAngles && Depth == 0 && T[i].Is("<"))
            {
                ++Angles;
            }
            else if (bTrackAngles && Depth == 0 && T[i].Is(">") && Angles > 0)
            {
                --Angles;
            }
            else if (Depth == 0 && Angles == 0 && T[i].Is(","))
            {
                Parts.emplace_back(Start, i);
                Start = i + 1;
            }
        }
        // An empty range gives no parts, but a trailing comma gives a last empty part. Callers
        // decide what that means: ParseSpecifiers refuses it, ParseEnum skips it.
        if (Start < Last || !Parts.empty())
        {
            Parts.emplace_back(Start, Last);
        }
        return Parts;
    }

    // Splits parameters at their commas. Template arguments are tracked in a parameter's type
    // only: in a default value '<<' is a shift and '<' may be a comparison, so a comma after an
    // unclosed '<' there cannot be placed and is refused.
    std::vector<std::pair<size_t, size_t>> SplitParams(const FFunctionDecl& Function, size_t First, size_t Last)
    {
        std::vector<std::pair<size_t, size_t>> Parts;
        int Depth = 0;
        int Angles = 0;
        bool bInDefault = false;
        size_t Start = First;
        for (size_t i = First; i < Last; ++i)
        {
            const FToken& Tok = T[i];
            // A shift arrives as two '<' tokens, so touching source offsets are what tell "<<" and
            // "<=" apart from separate tokens.
            const bool bJoinedToNext = i + 1 < Last && T[i + 1].Begin == Tok.End;
            Depth += IsOpen(Tok) ? 1 : IsClose(Tok) ? -1 : 0;
            // Everything from an opening bracket through its matching close is passed over. The
            // IsClose test covers the closing token itself, at which Depth has already dropped
            // back to zero.
            if (Depth > 0 || IsClose(Tok))
            {
                continue;
            }
            // Steps over the second half of "<<" or "<=" so that neither half opens an angle. In
            // "int32 A = 1 << 2, int32 B" the comma is thus seen with Angles at 0 and splits the
            // list.
            if (Tok.Is("<") && bInDefault && bJoinedToNext && (T[i + 1].Is("<") || T[i + 1].Is("=")))
            {
                ++i;
            }
            else if (Tok.Is("<"))
            {
                ++Angles;
            }
            else if (Tok.Is(">") && Angles > 0)
            {
                --Angles;
            }
            else if (Tok.Is("=") && Angles == 0)
            {
                bInDefault = true;
            }
            else if (Tok.Is(","))
            {
                // In "TMap<A, B> M" the comma comes before any '=' and simply belongs to the type.
                // In "int32 A = B < C, int32 D" it could end the parameter or separate template
                // arguments, so it is an error. Parentheses help because bracketed tokens are
                // skipped above.
                if (Angles > 0 && bInDefault)
                {
                    Fail(Tok.Line, "UFUNCTION '" + Function.Name + "': a default value holds a '<' that is not closed before this ','; "
                                   "write that default value in parentheses");
                }
                if (Angles == 0)
                {
                    Parts.emplace_back(Start, i);
                    Start = i + 1;
                    // The next parameter starts with its type again, where angles are template
                    // brackets.
                    bInDefault = false;
                }
            }
        }
        if (Start < Last || !Parts.empty())
        {
            Parts.emplace_back(Start, Last);
        }
        return Parts;
    }

    // Reads the list between two parentheses. A lone key gets an empty value, "Key = Value" fills
    // Items, and "meta = (...)" is parsed by a recursive call whose items are appended to Meta, so
    // several meta lists add up. Duplicate keys are kept, in order.
    FSpecifiers ParseSpecifiers(size_t Open, size_t Close)
    {
        FSpecifiers Result;
        for (const auto& [First, Last] : SplitAtCommas(Open + 1, Close, false))
        {
            // "(A,)" ends up here, whereas "()" produces no parts at all and is accepted.
            if (First == Last)
            {
                Fail(T[Open].Line, "empty specifier");
            }
            if (!T[First].IsIdentifier())
            {
                Fail(T[First].Line, "specifier expected, found '" + T[First].Text + "'");
            }
            std::string Key = T[First].Text;
            std::string Value;
            if (First + 1 < Last)
            {
                if (!T[First + 1].Is("="))
                {
                    Fail(T[First].Line, "expected '=' after specifier '" + Key + "'");
                }
                if (First + 2 >= Last)
                {
                    Fail(T[First].Line, "specifier '" + Key + "' has no value");
                }
                // Lower-cased for the comparison with "meta" alone; other keys are stored as they
                // were written.
                std::string LowerKey = Key;
                std::transform(LowerKey.begin(), LowerKey.end(), LowerKey.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
                if (LowerKey == "meta")
                {
                    // The parenthesis must close on the last token of the part, so "meta = (A) B"
                    // is refused instead of losing the B.
                    if (!T[First + 2].Is("(") || Matching(First + 2) != Last - 1)
                    {
                        Fail(T[First].Line, "meta expects a parenthesised list: meta = (Key = Value, ...)");
                    }
                    const FSpecifiers Inner = ParseSpecifiers(First + 2, Last - 1);
                    Result.Meta.insert(Result.Meta.end(), Inner.Items.begin(), Inner.Items.end());
                    continue;
                }
                // Three tokens mean key, '=' and one value token. A single string literal loses
                // its quotes; a longer value such as "Movement | Jump" written without quotes is
                // kept as source text.
                Value = (Last - First == 3 && T[First + 2].Kind == ETokenKind::String) ? Unquote(T[First + 2].Text) : TextOf(First + 2, Last);
            }
            Result.Items.emplace_back(Key, Value);
        }
        return Result;
    }

    // Parses "MARKER(...)" at i; returns the index after the closing parenthesis.
    size_t ParseMarker(size_t i, FSpecifiers& OutSpecifiers)
    {
        // The token after the marker must exist and be "(", because Matching reads it without a
        // bounds check.
        Expect(i + 1, "(", T[i].Line);
        const size_t Close = Matching(i + 1);
        OutSpecifiers = ParseSpecifiers(i + 1, Close);
        return Close + 1;
    }

    // Reads from the UENUM marker to the closing brace of the enum. Enumerators keep their name
    // and UMETA items; their values are checked for form but not stored.
    size_t ParseEnum(size_t i)
    {
        FEnumDecl Enum;
        Enum.Line = T[i].Line;
        i = ParseMarker(i, Enum.Specifiers);
        if (!At(i, Enum.Line).Is("enum"))
        {
            Fail(T[i].Line, "UENUM must be followed by an enum definition");
        }
        ++i;
        if (At(i, Enum.Line).Is("class") || T[i].Is("struct"))
        {
            Enum.bScoped = true;
            ++i;
        }
        if (!At(i, Enum.Line).IsIdentifier())
        {
            Fail(T[i].Line, "enum name expected");
        }
        Enum.Name = T[i++].Text;
        size_t Open = i;
        if (At(i, Enum.Line).Is(":"))
        {
            Open = i + 1;
            // Stopping at ';' as well lets "enum class E : uint8;" reach the error about
            // declarations below instead of running on to some later brace.
            while (!At(Open, Enum.Line).Is("{") && !T[Open].Is(";"))
            {
                ++Open;
            }
            Enum.Underlying = TextOf(i + 1, Open);
        }
        if (!At(Open, Enum.Line).Is("{"))
        {
            Fail(T[Open].Line, "UENUM must be followed by an enum definition, not a declaration");
        }
        // Without a fixed type, C++ leaves the underlying type of an unscoped enum to the
        // compiler. A scoped enum defaults to int, so there Underlying may stay empty.
        if (!Enum.bScoped && Enum.Underlying.empty())
        {
            Fail(Enum.Line, "UENUM '" + Enum.Name + "' needs a fixed underlying type (write 'enum class " + Enum.Name + " : uint8')");
        }
        const size_t Close = Matching(Open);
        // Covers the whole enum, since a single enumerator under an #if would already change the
        // list.
        RefuseConditional(Enum.Line, T[Close].Line, "UENUM '" + Enum.Name + "'");
        for (const auto& [First, Last] : SplitAtCommas(Open + 1, Close, false))
        {
            // A comma after the last enumerator is legal C++ and leaves an empty part.
            if (First == Last)
            {
                continue;
            }
            FEnumEntry Entry;
            size_t End = Last;
            // UMETA may follow the name or the value. End is pulled back to the first UMETA so
            // that the check below sees just "Name" or "Name = ...".
            for (size_t k = First; k < Last; ++k)
            {
                if (T[k].Is("UMETA"))
                {
                    FSpecifiers Meta;
                    const size_t After = ParseMarker(k, Meta);
                    Entry.Meta = Meta.Items;
                    End = std::min(End, k);
                    // One less than the index after the marker, because the loop increments k
                    // again.
                    k = After - 1;
                }
            }
            if (!T[First].IsIdentifier() || (First + 1 < End && !T[First + 1].Is("=")))
            {
                Fail(T[First].Line, "cannot read enumerator '" + TextOf(First, Last) + "'");
            }
            Entry.Name = T[First].Text;
            Enum.Entries.push_back(std::move(Entry));
        }
        if (Enum.Entries.empty())
        {
            Fail(Enum.Line, "UENUM '" + Enum.Name + "' has no enumerators");
        }
        Out.Enums.push_back(std::move(Enum));
        return Close + 1;
    }

    // Reads a class or struct definition after its marker. The header part up to the brace is
    // handled here, bases go to ParseBases and members to ParseBody, and the type is stored once
    // all of them have succeeded.
    size_t ParseType(size_t i)
    {
        FTypeDecl Type;
        const std::string Marker = T[i].Text;
        Type.Line = T[i].Line;
        Type.Kind = Marker == "USTRUCT" ? ETypeKind::Struct : Marker == "UINTERFACE" ? ETypeKind::Interface : ETypeKind::Class;
        i = ParseMarker(i, Type.Specifiers);
        if (!At(i, Type.Line).Is("class") && !T[i].Is("struct"))
        {
            Fail(T[i].Line, Marker + " must be followed by a class or struct definition");
        }
        Type.bStructKeyword = T[i].Is("struct");
        ++i;
        // Export macros stand between the keyword and the name, as in "class ENGINE_API UFoo", and
        // would otherwise be taken for the name.
        while (IsApiMacro(At(i, Type.Line)))
        {
            ++i;
        }
        if (!At(i, Type.Line).IsIdentifier())
        {
            Fail(T[i].Line, "type name expected after " + Marker);
        }
        Type.Name = T[i++].Text;
        if (At(i, Type.Line).Is("final"))
        {
            ++i;
        }
        size_t Open = i;
        if (At(i, Type.Line).Is(":"))
        {
            Open = i + 1;
            while (!At(Open, Type.Line).Is("{") && !T[Open].Is(";"))
            {
                ++Open;
            }
            ParseBases(Type, i + 1, Open);
        }
        if (!At(Open, Type.Line).Is("{"))
        {
            Fail(T[Open].Line, Marker + " must be followed by a definition of '" + Type.Name + "'");
        }
        // Checks the lines up to the opening brace and not the body. Reflected members are checked
        // one by one as they are parsed, so ordinary members may sit inside an #if.
        RefuseConditional(Type.Line, T[Open].Line, Marker + " '" + Type.Name + "'");
        // A USTRUCT may stand without a base, but classes and interfaces need one.
        if (Type.Kind != ETypeKind::Struct && Type.Super.empty())
        {
            Fail(Type.Line, Marker + " '" + Type.Name + "' must derive publicly from a reflected class ('class " + Type.Name + " : public UObject')");
        }
        const size_t Close = Matching(Open);
        ParseBody(Type, Open, Close);
        Out.Types.push_back(std::move(Type));
        return Close + 1;
    }

    // The first base becomes Super. Later ones are recorded as interfaces when they look like one,
    // and any other further base is left out without an error.
    void ParseBases(FTypeDecl& Type, size_t First, size_t Last)
    {
        bool bFirst = true;
        // The pair is taken by value, because BaseFirst is advanced past the access words below.
        for (auto [BaseFirst, BaseLast] : SplitAtCommas(First, Last, true))
        {
            // With no access word, a base counts as public for a USTRUCT and as non-public for the
            // other kinds.
            bool bPublic = Type.Kind == ETypeKind::Struct;
            while (BaseFirst < BaseLast && (T[BaseFirst].Is("public") || T[BaseFirst].Is("protected") || T[BaseFirst].Is("private") || T[BaseFirst].Is("virtual")))
            {
                if (T[BaseFirst].Is("public"))
                {
                    bPublic = true;
                }
                else if (!T[BaseFirst].Is("virtual"))
                {
                    bPublic = false;
                }
                ++BaseFirst;
            }
            const std::string Base = TextOf(BaseFirst, BaseLast);
            const bool bPlainName = std::all_of(T.begin() + static_cast<long>(BaseFirst), T.begin() + static_cast<long>(BaseLast),
                                                [](const FToken& Tok) { return Tok.IsIdentifier() || Tok.Is("::"); });
            // An 'I' followed by another capital: "IDamageable" qualifies, "Item" does not.
            const bool bInterfaceName = Base.size() > 1 && Base[0] == 'I' && std::isupper(static_cast<unsigned char>(Base[1]));
            if (bFirst)
            {
                if (!bPublic || !bPlainName)
                {
                    Fail(Type.Line, "the first base of '" + Type.Name + "' must be a public, non-template reflected type");
                }
                Type.Super = Base;
            }
            else if (bInterfaceName && bPlainName && Type.Kind == ETypeKind::Class)
            {
                if (!bPublic)
                {
                    Fail(Type.Line, "interface '" + Base + "' must be a public base of '" + Type.Name + "'");
                }
                Type.Interfaces.push_back(Base);
            }
            bFirst = false;
        }
    }

    // Walks the members directly inside the braces. Marked members are handed on together with
    // Close as their limit, so that a declaration cannot be read past the end of the type. What
    // may appear depends on Type.Kind, and exactly one GENERATED_BODY() is required.
    void ParseBody(FTypeDecl& Type, size_t Open, size_t Close)
    {
        size_t i = Open + 1;
        while (i < Close)
        {
            const FToken& Tok = T[i];
            if (Tok.IsIdentifier())
            {
                const std::string& S = Tok.Text;
                if (S == "GENERATED_BODY")
                {
                    Expect(i + 1, "(", Tok.Line);
                    Expect(i + 2, ")", Tok.Line);
                    // BodyLine doubles as the "already seen" flag, with 0 meaning that no
                    // GENERATED_BODY() has been found yet.
                    if (Type.BodyLine != 0)
                    {
                        Fail(Tok.Line, "GENERATED_BODY() appears twice in '" + Type.Name + "'");
                    }
                    RefuseConditional(Tok.Line, Tok.Line, "GENERATED_BODY() of '" + Type.Name + "'");
                    Type.BodyLine = Tok.Line;
                    // Skips the name and the two parentheses.
                    i += 3;
                    continue;
                }
                // Catches spellings such as GENERATED_UCLASS_BODY, which would otherwise pass as
                // an ordinary identifier and end in the less helpful message that GENERATED_BODY()
                // is absent.
                if (S.rfind("GENERATED_", 0) == 0 && S.size() > 10 && S.compare(S.size() - 5, 5, "_BODY") == 0)
                {
                    Fail(Tok.Line, S + " is not supported; write GENERATED_BODY()");
                }
                if (S == "UPROPERTY")
                {
                    if (Type.Kind == ETypeKind::NativeInterface || Type.Kind == ETypeKind::Interface)
                    {
                        Fail(Tok.Line, "interfaces cannot have UPROPERTYs");
                    }
                    i = ParseProperty(Type, i, Close);
                    continue;
                }
                if (S == "UFUNCTION")
                {
                    if (Type.Kind == ETypeKind::Struct || Type.Kind == ETypeKind::Interface)
                    {
                        Fail(Tok.Line, Type.Kind == ETypeKind::Struct ? "structs cannot have UFUNCTIONs" : "interface functions belong in the I class");
                    }
                    i = ParseFunction(Type, i, Close);
                    continue;
                }
                if (S == "UCLASS" || S == "USTRUCT" || S == "UENUM" || S == "UINTERFACE")
                {
                    Fail(Tok.Line, "nested reflected types are not supported; declare " + S + " at global scope");
                }
                if (S == "UMETA" || S == "UPARAM")
                {
                    Fail(Tok.Line, S + " outside an enumerator or a UFUNCTION parameter");
                }
                // Collects the identifiers of unmarked members, type names and keywords included.
                // "void Tick(float Dt);" adds void, Tick, float and Dt.
                Type.BodyIdentifiers.insert(S);
            }
            else if (Tok.Is("{"))
            {
                // Jumps over inline function bodies, nested types and brace initialisers as a
                // whole, so their local names do not enter BodyIdentifiers.
                i = Matching(i) + 1;
                continue;
            }
            ++i;
        }
        if (Type.BodyLine == 0)
        {
            Fail(Type.Line, "'" + Type.Name + "' has no GENERATED_BODY()");
        }
    }

    // Returns the index of the token that ends a declaration. For functions an outer '{' ends it,
    // since a body starts there; for properties it is an initialiser, as in "int32 A{3};", and the
    // search goes on to the ';'.
    size_t FindDeclarationEnd(size_t First, size_t Limit, bool bStopAtBrace, int Line, const char* Marker)
    {
        int Depth = 0;
        for (size_t k = First; k < Limit; ++k)
        {
            // Tested before the depth is updated, or an outer '{' would already have raised Depth
            // and could not be recognised as the end.
            if (Depth == 0 && (T[k].Is(";") || (bStopAtBrace && T[k].Is("{"))))
            {
                return k;
            }
            if (IsOpen(T[k]))
            {
                ++Depth;
            }
            else if (IsClose(T[k]))
            {
                --Depth;
            }
        }
        Fail(Line, std::string(Marker) + " declaration is not terminated");
    }

    // Finds the property's name as the last token before an initialiser, an array bound or the
    // ';'. In "TMap<FName, int32> Map = {};" Cut lands on '=' and the name is "Map". The scan up
    // to Cut also refuses forms that cannot be a single reflected member.
    size_t ParseProperty(FTypeDecl& Type, size_t i, size_t Limit)
    {
        FPropertyDecl Property;
        Property.Line = T[i].Line;
        const size_t First = ParseMarker(i, Property.Specifiers);
        const size_t End = FindDeclarationEnd(First, Limit, false, Property.Line, "UPROPERTY");
        if (First == End)
        {
            Fail(Property.Line, "UPROPERTY is not followed by a declaration");
        }
        RefuseConditional(Property.Line, T[End].Line, "UPROPERTY");
        size_t Cut = End;
        int Angles = 0;
        for (size_t k = First; k < End; ++k)
        {
            const FToken& Tok = T[k];
            if (Tok.Is("=") || Tok.Is("{") || Tok.Is("["))
            {
                Cut = k;
                break;
            }
            // Meeting another marker means that this one had no declaration of its own and the
            // search for ';' ran into the next member.
            if (Tok.Is("UPROPERTY") || Tok.Is("UFUNCTION"))
            {
                Fail(Tok.Line, "UPROPERTY is not followed by a declaration");
            }
            if (Tok.Is("static") || Tok.Is("constexpr") || Tok.Is("typedef") || Tok.Is("using") || Tok.Is("friend"))
            {
                Fail(Tok.Line, "UPROPERTY must mark a non-static data member");
            }
            if (Tok.Is("("))
            {
                // "decltype(X) Y" is the one place where a parenthesis may belong to a data
                // member's type.
                if (k > First && T[k - 1].Is("decltype"))
                {
                    k = Matching(k);
                    continue;
                }
                Fail(Tok.Line, "UPROPERTY must mark a data member; use UFUNCTION for functions");
            }
            if (Tok.Is("<"))
            {
                ++Angles;
            }
            else if (Tok.Is(">") && Angles > 0)
            {
                --Angles;
            }
            else if (Angles == 0 && Tok.Is(","))
            {
                Fail(Tok.Line, "declare one property per UPROPERTY");
            }
            else if (Angles == 0 && Tok.Is(":"))
            {
                Fail(Tok.Line, "bit-field properties are not supported; use bool");
            }
        }
        const size_t NameIndex = Cut - 1;
        // A name needs at least one type token before it. This refuses "Foo;" for lack of a type,
        // "unsigned int;" because "int" is reserved, and "Foo::Bar;" because the last part belongs
        // to a qualified type.
        if (NameIndex <= First || !T[NameIndex].IsIdentifier() || IsReservedWord(T[NameIndex].Text) || T[NameIndex - 1].Is("::"))
        {
            Fail(Property.Line, "cannot find the property name in '" + TextOf(First, End) + "'");
        }
        Property.Name = T[NameIndex].Text;
        Type.Properties.push_back(std::move(Property));
        return End + 1;
    }

    // Reads a function in stages: leading specifiers, then the parenthesis that opens the
    // parameters, the name just before it, the return type between the two, and finally the
    // qualifiers after the parameters.
    size_t ParseFunction(FTypeDecl& Type, size_t i, size_t Limit)
    {
        FFunctionDecl Function;
        Function.Line = T[i].Line;
        size_t First = ParseMarker(i, Function.Specifiers);
        const size_t End = FindDeclarationEnd(First, Limit, true, Function.Line, "UFUNCTION");
        RefuseConditional(Function.Line, T[End].Line, "UFUNCTION");
        // With a body the type scan must resume after its closing brace; otherwise it resumes
        // after the ';'.
        size_t Next = End + 1;
        if (T[End].Is("{"))
        {
            Function.bHasBody = true;
            Next = Matching(End) + 1;
        }
        // Moves First to the start of the return type, noting virtual and static on the way. The
        // specifiers may come in any order, and running out of tokens is an error.
        for (;;)
        {
            if (First >= End)
            {
                Fail(Function.Line, "UFUNCTION is not followed by a function declaration");
            }
            const FToken& Tok = T[First];
            if (Tok.Is("virtual"))
            {
                Function.bVirtual = true;
            }
            else if (Tok.Is("static"))
            {
                Function.bStatic = true;
            }
            else if (Tok.Is("[") && First + 1 < End && T[First + 1].Is("["))
            {
                // Lands on the outer ']' of an attribute such as [[nodiscard]]; the increment
                // below then leaves it.
                First = Matching(First);
            }
            else if (!(Tok.Is("inline") || Tok.Is("FORCEINLINE") || Tok.Is("FORCENOINLINE") || Tok.Is("explicit") || Tok.Is("constexpr")))
            {
                break;
            }
            ++First;
        }
        // End serves as "not found". Parentheses inside template arguments are passed over, so in
        // "TFunction<void(int32)> Get()" the one after Get is chosen.
        size_t ParenOpen = End;
        int Angles = 0;
        for (size_t k = First; k < End; ++k)
        {
            if (T[k].Is("<"))
            {
                ++Angles;
            }
            else if (T[k].Is(">") && Angles > 0)
            {
                --Angles;
            }
            else if (T[k].Is("(") && Angles == 0)
            {
                ParenOpen = k;
                break;
            }
        }
        if (ParenOpen == End || ParenOpen == First || !T[ParenOpen - 1].IsIdentifier())
        {
            Fail(Function.Line, "UFUNCTION must mark a member function declaration");
        }
        const size_t NameIndex = ParenOpen - 1;
        // Conversion operators arrive here, as "operator bool(" has an identifier before the
        // parenthesis. Symbol operators such as "operator==(" already fail the check above.
        if (NameIndex > First && T[NameIndex - 1].Is("operator"))
        {
            Fail(Function.Line, "operators cannot be UFUNCTIONs");
        }
        Function.Name = T[NameIndex].Text;
        // A constructor is recognised by the type's own name or by having nothing before its name.
        if (Function.Name == Type.Name || NameIndex == First)
        {
            Fail(Function.Line, "UFUNCTION '" + Function.Name + "' needs a return type (constructors cannot be UFUNCTIONs)");
        }
        for (const FFunctionDecl& Other : Type.Functions)
        {
            if (Other.Name == Function.Name)
            {
                Fail(Function.Line, "UFUNCTION '" + Function.Name + "' is declared again (first at line " + std::to_string(Other.Line) +
                                        "): reflected functions are found by name, so they cannot be overloaded; rename one");
            }
        }
        Function.ReturnType = TextOf(First, NameIndex);
        const size_t ParenClose = Matching(ParenOpen);
        ParseParams(Function, ParenOpen, ParenClose);
        // Accepts the qualifiers after the parameters. "override" and "final" are allowed but not
        // recorded, "noexcept(...)" is skipped with its condition, and "= 0" marks the function
        // pure. "= default" and "= delete" fall through to the error.
        for (size_t k = ParenClose + 1; k < End; ++k)
        {
            const FToken& Tok = T[k];
            if (Tok.Is("const"))
            {
                Function.bConst = true;
            }
            else if (Tok.Is("override") || Tok.Is("final"))
            {
            }
            else if (Tok.Is("noexcept"))
            {
                if (k + 1 < End && T[k + 1].Is("("))
                {
                    k = Matching(k + 1);
                }
            }
            else if (Tok.Is("=") && k + 1 < End && T[k + 1].Is("0"))
            {
                Function.bPure = true;
                ++k;
            }
            else if (Tok.Is("->"))
            {
                Fail(Tok.Line, "trailing return types are not supported on UFUNCTIONs");
            }
            else
            {
                Fail(Tok.Line, "unexpected '" + Tok.Text + "' after the parameters of UFUNCTION '" + Function.Name + "'");
            }
        }
        Type.Functions.push_back(std::move(Function));
        return Next;
    }

    // Splits each parameter into type text and name, after dropping a leading UPARAM(...) and any
    // default value. "const FString& Name = X" gives the type "const FString&" and the name
    // "Name".
    void ParseParams(FFunctionDecl& Function, size_t Open, size_t Close)
    {
        // Both "()" and the C style "(void)" mean no parameters.
        if (Close == Open + 1 || (Close == Open + 2 && T[Open + 1].Is("void")))
        {
            return;
        }
        for (auto [First, Last] : SplitParams(Function, Open + 1, Close))
        {
            const int Line = First < T.size() ? T[First].Line : Function.Line;
            if (First < Last && T[First].Is("UPARAM"))
            {
                Expect(First + 1, "(", Line);
                // The contents of UPARAM are skipped, not stored.
                First = Matching(First + 1) + 1;
            }
            int Angles = 0;
            for (size_t k = First; k < Last; ++k)
            {
                if (T[k].Is("<"))
                {
                    ++Angles;
                }
                else if (T[k].Is(">") && Angles > 0)
                {
                    --Angles;
                }
                else if (IsOpen(T[k]) && !T[k].Is("["))
                {
                    // Jumps over a bracketed group, so the inner parameter list in
                    // "TFunction<void(int32)> F" is not examined.
                    k = Matching(k);
                }
                else if (Angles == 0 && T[k].Is("="))
                {
                    // Moving Last to the '=' cuts off the default value, which makes the name the
                    // last token of the range.
                    Last = k;
                    break;
                }
                else if (T[k].Is("...") || T[k].Is("["))
                {
                    Fail(T[k].Line, "UFUNCTION '" + Function.Name + "': variadic and array parameters are not supported");
                }
            }
            const std::string Text = TextOf(First, Last);
            // Catches an unnamed "const FString", which would otherwise be split into the type
            // "const" and the name "FString".
            bool bOnlyQualifiers = true;
            for (size_t k = First; k + 1 < Last; ++k)
            {
                if (!T[k].Is("const") && !T[k].Is("volatile"))
                {
                    bOnlyQualifiers = false;
                }
            }
            // The length test must come first, because it ensures that T[Last - 2] lies inside the
            // parameter. It also refuses the empty part left by a trailing comma.
            if (Last <= First + 1 || !T[Last - 1].IsIdentifier() || IsReservedWord(T[Last - 1].Text) || bOnlyQualifiers || T[Last - 2].Is("::"))
            {
                Fail(Line, "UFUNCTION '" + Function.Name + "': cannot split parameter '" + Text + "' into a type and a name");
            }
            FParamDecl Param{TextOf(First, Last - 1), T[Last - 1].Text};
            if (Param.Name == "ReturnValue")
            {
                Fail(Line, "UFUNCTION '" + Function.Name + "': 'ReturnValue' is reserved for the result");
            }
            Function.Params.push_back(std::move(Param));
        }
    }

    // "class IName ... { GENERATED_BODY() ... };" after the UINTERFACE UName of this header.
    size_t TryParseNativeInterface(size_t i)
    {
        size_t k = i + 1;
        while (k < T.size() && IsApiMacro(T[k]))
        {
            ++k;
        }
        if (k >= T.size() || !T[k].IsIdentifier() || T[k].Text.size() < 2 || T[k].Text[0] != 'I')
        {
            return 0;
        }
        // Pairs the names by swapping the first letter: IDamageable belongs to UDamageable.
        const std::string UName = "U" + T[k].Text.substr(1);
        const bool bDeclared = std::any_of(Out.Types.begin(), Out.Types.end(), [&](const FTypeDecl& D) { return D.Kind == ETypeKind::Interface && D.Name == UName; });
        if (!bDeclared)
        {
            return 0;
        }
        size_t Open = k + 1;
        while (Open < T.size() && !T[Open].Is("{") && !T[Open].Is(";"))
        {
            ++Open;
        }
        // A forward declaration such as "class IFoo;" reaches the ';' first and is left to the
        // scan.
        if (Open >= T.size() || T[Open].Is(";"))
        {
            return 0;
        }
        FTypeDecl Type;
        Type.Kind = ETypeKind::NativeInterface;
        Type.bStructKeyword = T[i].Is("struct");
        Type.Name = T[k].Text;
        // The written bases are skipped; the paired UINTERFACE is recorded as Super instead.
        Type.Super = UName;
        Type.Line = T[k].Line;
        const size_t Close = Matching(Open);
        ParseBody(Type, Open, Close);
        Out.Types.push_back(std::move(Type));
        return Close + 1;
    }
};
} // namespace

// Builds a new parser for each call, so nothing carries over from one header to the next.
// FGeneratorError passes through to the caller.
FHeader ParseHeader(const std::string& Source)
{
    return FParser(Source).Run();
}
} // namespace Reflect
