/*
 * Packs a list of name and text pairs into the bytes of a save file and unpacks them again.
 * Compose writes the body as one JSON object of strings, then puts a one-line header before it
 * with the format name, version, class path, body size and CRC-32. Parse goes the other way and
 * checks from the outside in: header, version, size, checksum, and only then the JSON. Two readers
 * share the body: a quick one for the layout Compose gives plain ASCII text, and a library-driven
 * one that takes over when the first gives up and supplies the error text.
 */
#include "SaveGameFile.h"

#include "Misc/MessageQuote.h"

#include <nlohmann/json.hpp>
#include <zlib.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <string>
#include <string_view>

namespace
{
// The header's newline must lie within this many bytes, so a large file with no newline near its
// start is not searched to its end.
constexpr int64 MaxHeaderBytes = 4096;
constexpr int32 MaxClassPathBytes = 1024;

// Takes digits only: no sign, blank or empty text. MaxDigits is what keeps the sum from
// overflowing, so callers must stay well under the 19 digits of an int64. Out may hold a partial
// value after a failure: "12x" returns false with 12 in it.
bool ParseDecimal(std::string_view Text, int32 MaxDigits, int64& Out)
{
    if (Text.empty() || static_cast<int32>(Text.size()) > MaxDigits)
    {
        return false;
    }
    Out = 0;
    for (const char C : Text)
    {
        if (C < '0' || C > '9')
        {
            return false;
        }
        Out = Out * 10 + (C - '0');
    }
    return true;
}

// Accepts exactly eight lowercase digits, the form that %08x gives in Compose; uppercase is
// refused. Each digit moves the earlier ones up four bits, so "0000001f" goes through 1 to 0x1F.
bool ParseHex32(std::string_view Text, uint32& Out)
{
    if (Text.size() != 8)
    {
        return false;
    }
    Out = 0;
    for (const char C : Text)
    {
        uint32 Digit;
        if (C >= '0' && C <= '9')
        {
            Digit = static_cast<uint32>(C - '0');
        }
        else if (C >= 'a' && C <= 'f')
        {
            Digit = static_cast<uint32>(C - 'a' + 10);
        }
        else
        {
            return false;
        }
        Out = (Out << 4) | Digit;
    }
    return true;
}

// Checks only the shape of the path, not that such a class exists. Blanks and control characters
// have to be refused because the header is split at spaces and ends at a newline.
bool IsClassPath(std::string_view Text)
{
    if (Text.empty() || Text.front() != '/' || static_cast<int32>(Text.size()) > MaxClassPathBytes)
    {
        return false;
    }
    for (const char C : Text)
    {
        if (static_cast<unsigned char>(C) <= 0x20 || static_cast<unsigned char>(C) >= 0x7F)
        {
            return false;
        }
    }
    return true;
}

// Reads exactly one flat object of string members; anything else stops the parse.
class FFieldReader final : public nlohmann::json_sax<nlohmann::json>
{
public:
    // Holds a reference to the caller's array and appends to it as keys arrive, so after a refusal
    // the array still has the fields read so far.
    explicit FFieldReader(TArray<TPair<FString, FString>>& InFields) : Fields(InFields) {}

    FString Error;

    // Each of these handlers returns false, which makes the library stop at once. A number, null
    // or array is thus refused both as a field's value and as the whole body.
    bool null() override { return Refuse("a field value is not text"); }
    bool boolean(bool) override { return Refuse("a field value is not text"); }
    bool number_integer(number_integer_t) override { return Refuse("a field value is not text"); }
    bool number_unsigned(number_unsigned_t) override { return Refuse("a field value is not text"); }
    bool number_float(number_float_t, const string_t&) override { return Refuse("a field value is not text"); }
    bool binary(binary_t&) override { return Refuse("a field value is not text"); }
    bool start_array(std::size_t) override { return Refuse("a field value is not text"); }
    bool end_array() override { return Refuse("a field value is not text"); }

    // Fills the entry that key() has just appended, which is why a key must be pending. A body
    // that is a lone string such as "abc" arrives here at depth 0 and is refused.
    bool string(string_t& Value) override
    {
        if (Depth != 1 || !bHaveKey)
        {
            return Refuse("the body is not an object of fields");
        }
        Fields.Last().Value = FString(std::move(Value));
        bHaveKey = false;
        return true;
    }
    // Only the outermost object gets in. An object used as a value finds Depth at 1 and is
    // refused, so the fields stay flat.
    bool start_object(std::size_t) override
    {
        if (Depth != 0 || bDone)
        {
            return Refuse("a field value is not text");
        }
        Depth = 1;
        return true;
    }
    bool key(string_t& Name) override
    {
        FString Key(std::move(Name));
        if (Key.IsEmpty())
        {
            return Refuse("a field has no name");
        }
        // Names are compared with case, so "Gold" and "gold" are two fields. The scan is linear
        // for each key, which suits a list of class fields rather than thousands of entries.
        for (const TPair<FString, FString>& Field : Fields)
        {
            if (Field.Key.Equals(Key, ESearchCase::CaseSensitive))
            {
                return Refuse(FString::Printf("the field \"%s\" appears twice", *QuoteForMessage(Key)));
            }
        }
        Fields.Emplace(std::move(Key), FString());
        bHaveKey = true;
        return true;
    }
    bool end_object() override
    {
        Depth = 0;
        bDone = true;
        return true;
    }
    // Called by the library for malformed text, including anything left after the closing brace. A
    // message already set by Refuse is kept, since the first fault is the one to report.
    bool parse_error(std::size_t Position, const std::string&, const nlohmann::detail::exception&) override
    {
        if (Error.IsEmpty())
        {
            Error = FString::Printf("the body is not valid JSON (at byte %zu)", Position);
        }
        return false;
    }

private:
    TArray<TPair<FString, FString>>& Fields;
    int32 Depth = 0;
    bool bHaveKey = false;
    bool bDone = false;

    bool Refuse(const FString& Message)
    {
        if (Error.IsEmpty())
        {
            Error = Message;
        }
        return false;
    }
};

// Reads the body as the writer lays it out (one object of ASCII strings with short escapes)
// without the JSON library, which takes most of a load's time over it character by character.
// False for anything else, such as a \u escape, a byte outside ASCII, a field named twice or a
// fault: the library then reads the body and says what is wrong, so both accept the same files.
class FPlainBodyReader
{
public:
    // Keeps a view, not a copy: the bytes must outlive the reader. One reader serves one Read, as
    // the position is not rewound.
    explicit FPlainBodyReader(std::string_view InBody) : Body(InBody) {}

    // May return false with some fields already in OutFields; the caller has to clear them before
    // trying another way.
    bool Read(TArray<TPair<FString, FString>>& OutFields)
    {
        SkipBlanks();
        if (!Take('{'))
        {
            return false;
        }
        SkipBlanks();
        if (!Take('}'))
        {
            for (;;)
            {
                std::string Key;
                std::string Value;
                if (!ReadString(Key) || Key.empty() || IsTaken(OutFields, Key))
                {
                    return false;
                }
                SkipBlanks();
                if (!Take(':'))
                {
                    return false;
                }
                SkipBlanks();
                if (!ReadString(Value))
                {
                    return false;
                }
                OutFields.Emplace(FString(std::move(Key)), FString(std::move(Value)));
                SkipBlanks();
                if (Take('}'))
                {
                    break;
                }
                if (!Take(','))
                {
                    return false;
                }
                // After a comma the loop must find another name. With {"A":"1",} the next
                // ReadString meets the closing brace instead of a quote, so the trailing comma
                // makes Read return false.
                SkipBlanks();
            }
        }
        SkipBlanks();
        // Bytes left after the closing brace and its blanks count as failure too.
        return At == Body.size();
    }

private:
    // The bytes a run of plain string characters stops at: the quote, the backslash, control
    // characters and everything outside ASCII.
    static constexpr std::array<bool, 256> EndsRun = []
    {
        std::array<bool, 256> Table{};
        for (int32 C = 0; C < 256; ++C)
        {
            Table[static_cast<size_t>(C)] = C == '"' || C == '\\' || C < 0x20 || C >= 0x80;
        }
        return Table;
    }();

    std::string_view Body;
    size_t At = 0;

    void SkipBlanks()
    {
        while (At < Body.size() && (Body[At] == ' ' || Body[At] == '\t' || Body[At] == '\n' || Body[At] == '\r'))
        {
            ++At;
        }
    }

    bool Take(char C)
    {
        if (At < Body.size() && Body[At] == C)
        {
            ++At;
            return true;
        }
        return false;
    }

    // Compares exact bytes, matching the case-sensitive rule in FFieldReader::key, so that both
    // readers agree on what a repeated name is.
    static bool IsTaken(const TArray<TPair<FString, FString>>& Fields, const std::string& Key)
    {
        for (const TPair<FString, FString>& Field : Fields)
        {
            if (Field.Key.View() == Key)
            {
                return true;
            }
        }
        return false;
    }

    // Copies whole runs of plain characters and handles only the stops between them. For a\nb it
    // appends "a", turns the escape into a newline, appends "b" and ends at the quote.
    bool ReadString(std::string& Out)
    {
        if (!Take('"'))
        {
            return false;
        }
        for (;;)
        {
            const size_t Run = At;
            while (At < Body.size() && !EndsRun[static_cast<unsigned char>(Body[At])])
            {
                ++At;
            }
            Out.append(Body.data() + Run, At - Run);
            if (Take('"'))
            {
                return true;
            }
            // A run that stopped at anything but a quote or a backslash ends here: a control
            // character, a byte outside ASCII or the end of the body. The size check also guards
            // the read of the escape letter below, for a body that ends in a backslash.
            if (!Take('\\') || At >= Body.size())
            {
                return false;
            }
            switch (Body[At++])
            {
            case '"':
                Out += '"';
                break;
            case '\\':
                Out += '\\';
                break;
            case '/':
                Out += '/';
                break;
            case 'b':
                Out += '\b';
                break;
            case 'f':
                Out += '\f';
                break;
            case 'n':
                Out += '\n';
                break;
            case 'r':
                Out += '\r';
                break;
            case 't':
                Out += '\t';
                break;
            default:
                return false;
            }
        }
    }
};

// Plain ASCII is escaped here, byte for byte as the JSON library writes it; anything else goes
// through the library, which also replaces malformed UTF-8.
bool AppendAsciiJsonString(std::string& Out, std::string_view Text)
{
    // The escaped length is counted first, so that the nested quotes of a campaign's records are
    // written into place rather than appended two bytes at a time.
    size_t Escaped = Text.size() + 2;
    // This pass leaves Out untouched, so returning false at the first byte outside ASCII lets the
    // caller append the whole string another way.
    for (const char Char : Text)
    {
        const unsigned char C = static_cast<unsigned char>(Char);
        if (C >= 0x80)
        {
            return false;
        }
        if (C == '"' || C == '\\' || C == '\b' || C == '\t' || C == '\n' || C == '\f' || C == '\r')
        {
            Escaped += 1;
        }
        else if (C < 0x20)
        {
            Escaped += 5;
        }
    }
    static constexpr char Hex[] = "0123456789abcdef";
    const size_t Start = Out.size();
    // The string gets its exact final size and is then filled through a raw pointer, so both loops
    // must sort characters alike: a case changed in one and not the other would write past the end
    // or leave stray zero bytes. For a" the count is 2 + 2 + 1 = 5, the length of "a\"".
    Out.resize(Start + Escaped);
    char* To = Out.data() + Start;
    *To++ = '"';
    for (const char Char : Text)
    {
        const unsigned char C = static_cast<unsigned char>(Char);
        if (C >= 0x20 && C != '"' && C != '\\')
        {
            *To++ = Char;
            continue;
        }
        *To++ = '\\';
        switch (C)
        {
        case '"':
            *To++ = '"';
            break;
        case '\\':
            *To++ = '\\';
            break;
        case '\b':
            *To++ = 'b';
            break;
        case '\t':
            *To++ = 't';
            break;
        case '\n':
            *To++ = 'n';
            break;
        case '\f':
            *To++ = 'f';
            break;
        case '\r':
            *To++ = 'r';
            break;
        default:
            *To++ = 'u';
            *To++ = '0';
            *To++ = '0';
            *To++ = Hex[C >> 4];
            *To++ = Hex[C & 0xF];
        }
    }
    *To = '"';
    return true;
}

void AppendJsonString(std::string& Out, const FString& Text)
{
    const std::string& Bytes = Text.ToStdString();
    if (!AppendAsciiJsonString(Out, Bytes))
    {
        Out += nlohmann::json(Bytes).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    }
}
} // namespace

uint32 FSaveGameFile::Crc32(const uint8* Data, int64 Count)
{
    // zlib's CRC-32 (the same polynomial and start as the format's) is many times faster than a
    // byte table, and every autosave checks its whole body.
    uLong Crc = crc32(0L, Z_NULL, 0);
    while (Count > 0)
    {
        // zlib takes the length as a uInt, so an int64 count is fed in pieces of at most 1 GiB,
        // each continuing from the previous result: 2.5 GiB goes in as 1, 1 and 0.5. A count of
        // zero gives 0.
        const uInt Chunk = static_cast<uInt>(std::min<int64>(Count, 1 << 30));
        Crc = crc32(Crc, Data, Chunk);
        Data += Chunk;
        Count -= Chunk;
    }
    return static_cast<uint32>(Crc);
}

// Keeps the fields in the order given. Names must be non-empty and unique and the class path free
// of blanks, because these are not checked here and Parse refuses a file that breaks them.
TArray<uint8> FSaveGameFile::Compose(const FString& ClassPath, const TArray<TPair<FString, FString>>& Fields)
{
    // The body is written once, into room for its text and a fair share of escapes.
    size_t Room = 8;
    for (const TPair<FString, FString>& Field : Fields)
    {
        // Only an estimate: a name of 4 bytes and a text of 16 reserve 20 * 5 / 4 + 8 = 33. Text
        // with more escapes still works, as the string grows when needed.
        Room += static_cast<size_t>(Field.Key.Len() + Field.Value.Len()) * 5 / 4 + 8;
    }
    std::string Body;
    Body.reserve(Room);
    Body = "{";
    for (int32 i = 0; i < Fields.Num(); ++i)
    {
        // The comma goes before each field but the first, so none trails the last. A single field
        // A with text 1 gives a body of 14 bytes, counting the tab and the three newlines; no
        // fields at all give 4.
        Body += i == 0 ? "\n\t" : ",\n\t";
        AppendJsonString(Body, Fields[i].Key);
        Body += ": ";
        AppendJsonString(Body, Fields[i].Value);
    }
    Body += "\n}\n";

    // Size and checksum cover the body with its final newline, so nothing may be added to Body
    // after this point.
    const uint32 Crc = Crc32(reinterpret_cast<const uint8*>(Body.data()), static_cast<int64>(Body.size()));
    const FString Header = FString::Printf("%s %d %s %zu %08x\n", FormatName, CurrentVersion, *ClassPath, Body.size(), Crc);

    // Header and body are copied in once each: the body is the whole campaign.
    TArray<uint8> Bytes;
    Bytes.SetNum(Header.Len() + static_cast<int32>(Body.size()));
    std::memcpy(Bytes.GetData(), *Header, static_cast<size_t>(Header.Len()));
    std::memcpy(Bytes.GetData() + Header.Len(), Body.data(), Body.size());
    return Bytes;
}

// On failure OutError says why and Out is left as empty contents; on success OutError is not
// touched. The checks run in an order that gives the most telling message, so moving one changes
// what the player is told about a damaged file.
bool FSaveGameFile::Parse(const uint8* Data, int64 Count, FSaveGameFileContents& Out, FString& OutError)
{
    Out = FSaveGameFileContents();
    const std::string_view Bytes(reinterpret_cast<const char*>(Data), static_cast<size_t>(Count > 0 ? Count : 0));
    if (Bytes.empty())
    {
        OutError = "the file is empty";
        return false;
    }

    const std::string Expected = std::string(FormatName) + " ";
    // Only the bytes that are present are compared. A file cut after the third byte of the format
    // name still matches over those three and is reported as truncated, not as a foreign file.
    const size_t Common = std::min(Bytes.size(), Expected.size());
    if (Bytes.substr(0, Common) != std::string_view(Expected).substr(0, Common))
    {
        OutError = "it is not a save file of this game";
        return false;
    }
    if (Bytes.size() < Expected.size())
    {
        OutError = "the file is truncated inside its header";
        return false;
    }

    const size_t LineEnd = Bytes.substr(0, MaxHeaderBytes).find('\n');
    if (LineEnd == std::string_view::npos)
    {
        // A file shorter than the limit has been searched to its end, so its header was cut off.
        // At 4096 bytes or more, the line itself runs past the limit.
        OutError = static_cast<int64>(Bytes.size()) < MaxHeaderBytes ? "the file is truncated inside its header"
                                                                     : "the header line is too long";
        return false;
    }

    // Exactly five fields separated by single spaces.
    std::string_view Parts[5];
    {
        std::string_view Line = Bytes.substr(0, LineEnd);
        int32 NumParts = 0;
        while (!Line.empty() && NumParts < 5)
        {
            const size_t Space = Line.find(' ');
            Parts[NumParts++] = Line.substr(0, Space);
            Line = Space == std::string_view::npos ? std::string_view() : Line.substr(Space + 1);
        }
        // Two spaces in a row make an empty part, which uses up one of the five places, so the
        // checksum is left over in Line and the header is refused.
        if (NumParts != 5 || !Line.empty())
        {
            OutError = "the header is corrupted (wrong number of fields)";
            return false;
        }
    }

    int64 Version = 0;
    // Nine digits at most, 999999999, so the value fits the int32 it is cast to at the end.
    if (!ParseDecimal(Parts[1], 9, Version) || Version < 1)
    {
        OutError = "the header is corrupted (bad version)";
        return false;
    }
    if (Version > CurrentVersion)
    {
        OutError = FString::Printf("it was written by a newer version of the game (save format %lld; this build reads up to %d)",
                                   static_cast<long long>(Version), CurrentVersion);
        return false;
    }
    if (!IsClassPath(Parts[2]))
    {
        OutError = "the header is corrupted (bad class path)";
        return false;
    }
    int64 BodyBytes = 0;
    uint32 ExpectedCrc = 0;
    if (!ParseDecimal(Parts[3], 15, BodyBytes) || !ParseHex32(Parts[4], ExpectedCrc))
    {
        OutError = "the header is corrupted (bad body size or checksum)";
        return false;
    }

    const std::string_view Body = Bytes.substr(LineEnd + 1);
    // Size is compared before the checksum so that a cut file is named as such: a header that
    // promises 14 bytes with 10 present reports 10 of 14, not a mismatch.
    if (static_cast<int64>(Body.size()) < BodyBytes)
    {
        OutError = FString::Printf("the file is truncated (%lld of %lld body bytes present)", static_cast<long long>(Body.size()),
                                   static_cast<long long>(BodyBytes));
        return false;
    }
    if (static_cast<int64>(Body.size()) > BodyBytes)
    {
        OutError = "the file is corrupted (bytes after the end of the save)";
        return false;
    }
    if (Crc32(reinterpret_cast<const uint8*>(Body.data()), BodyBytes) != ExpectedCrc)
    {
        OutError = "the file is corrupted (checksum mismatch)";
        return false;
    }

    if (!FPlainBodyReader(Body).Read(Out.Fields))
    {
        // The quick reader may have stopped halfway. Without this reset its fields would still be
        // in the list, and the library's reader would report the first of them as appearing twice.
        Out.Fields.Reset();
        FFieldReader Reader(Out.Fields);
        if (!nlohmann::json::sax_parse(Body.begin(), Body.end(), &Reader) || !Reader.Error.IsEmpty())
        {
            OutError = FString("the file is corrupted: ") + (Reader.Error.IsEmpty() ? FString("the body is unreadable") : Reader.Error);
            Out = FSaveGameFileContents();
            return false;
        }
    }
    // Version and class path are set last, once the body has been read, so a failed parse never
    // shows them.
    Out.Version = static_cast<int32>(Version);
    Out.ClassPath = FString(Parts[2]);
    return true;
}
