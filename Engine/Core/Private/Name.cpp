#include "Name.h"

#include "Misc/FatalError.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
// Names are added under the lock and never move, so that reading one (every save writes
// thousands) takes no lock: the chunks are made before any of their names is handed out.
struct FNameTable
{
    static constexpr int32 ChunkBits = 14;
    static constexpr int32 ChunkSize = 1 << ChunkBits;
    static constexpr int32 MaxChunks = 1 << 14;

    std::mutex Mutex;
    std::unique_ptr<FString[]> Chunks[MaxChunks];
    std::atomic<int32> Count{0};
    std::unordered_map<std::string, int32> ByLowerCase;

    FNameTable() { Add("None", "none"); }

    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    // Under the lock.
    int32 Add(std::string_view Text, std::string Lower)
    {
        const int32 Index = Count.load(std::memory_order_relaxed);
        if ((Index >> ChunkBits) >= MaxChunks)
        {
            LowLevelFatalError("The name table is full (%d names)", Index);
        }
        std::unique_ptr<FString[]>& Chunk = Chunks[Index >> ChunkBits];
        if (!Chunk)
        {
            Chunk = std::make_unique<FString[]>(ChunkSize);
        }
        Chunk[Index & (ChunkSize - 1)] = FString(std::string(Text));
        ByLowerCase.emplace(std::move(Lower), Index);
        Count.store(Index + 1, std::memory_order_release);
        return Index;
    }

    int32 FindOrAdd(std::string_view Text, bool bAdd)
    {
        // One buffer a thread: most look-ups find the name and need no copy of their own.
        thread_local std::string Lower;
        Lower.assign(Text);
        for (char& C : Lower)
        {
            C = ToLowerAscii(C);
        }
        std::lock_guard Lock(Mutex);
        const auto It = ByLowerCase.find(Lower);
        if (It != ByLowerCase.end())
        {
            return It->second;
        }
        return bAdd ? Add(Text, Lower) : -1;
    }

    const FString& Display(int32 Index) const
    {
        const int32 Known = Count.load(std::memory_order_acquire);
        const int32 At = Index >= 0 && Index < Known ? Index : 0;
        return Chunks[At >> ChunkBits][At & (ChunkSize - 1)];
    }
};

// Splits "Base_12" into "Base" and internal number 13. A number with a leading zero
// ("Base_012") or too large for int32 stays part of the name, as do names with no base.
void SplitNumber(std::string_view Text, std::string_view& OutBase, int32& OutNumber)
{
    OutBase = Text;
    OutNumber = NAME_NO_NUMBER_INTERNAL;
    size_t Digits = 0;
    while (Digits < Text.size() && Text[Text.size() - 1 - Digits] >= '0' && Text[Text.size() - 1 - Digits] <= '9')
    {
        ++Digits;
    }
    if (Digits == 0 || Digits > 10 || Digits + 1 >= Text.size() || Text[Text.size() - 1 - Digits] != '_')
    {
        return;
    }
    const std::string_view NumberText = Text.substr(Text.size() - Digits);
    if (NumberText.size() > 1 && NumberText[0] == '0')
    {
        return;
    }
    int64 Value = 0;
    for (const char C : NumberText)
    {
        Value = Value * 10 + (C - '0');
    }
    if (Value >= INT32_MAX)
    {
        return;
    }
    OutBase = Text.substr(0, Text.size() - Digits - 1);
    OutNumber = NAME_EXTERNAL_TO_INTERNAL(static_cast<int32>(Value));
}
} // namespace

FName::FName(const char* Text)
{
    if (!Text || !*Text)
    {
        return;
    }
    std::string_view Base;
    SplitNumber(Text, Base, Number);
    ComparisonIndex = FNameTable::Get().FindOrAdd(Base, true);
}

FName::FName(const char* Text, int32 InNumber) : FName(Text)
{
    Number = InNumber;
}

FName FName::Find(const char* Text)
{
    if (!Text || !*Text)
    {
        return FName();
    }
    std::string_view Base;
    int32 FoundNumber = 0;
    SplitNumber(Text, Base, FoundNumber);
    const int32 Index = FNameTable::Get().FindOrAdd(Base, false);
    FName Result;
    if (Index >= 0)
    {
        Result.ComparisonIndex = Index;
        Result.Number = FoundNumber;
    }
    return Result;
}

FString FName::GetPlainNameString() const
{
    return FNameTable::Get().Display(ComparisonIndex);
}

FString FName::ToString() const
{
    FString Result = GetPlainNameString();
    if (Number != NAME_NO_NUMBER_INTERNAL)
    {
        Result += FString::Printf("_%d", NAME_INTERNAL_TO_EXTERNAL(Number));
    }
    return Result;
}

bool FName::LexicalLess(FName Other) const
{
    if (ComparisonIndex != Other.ComparisonIndex)
    {
        return GetPlainNameString().Compare(Other.GetPlainNameString(), ESearchCase::IgnoreCase) < 0;
    }
    return Number < Other.Number;
}
