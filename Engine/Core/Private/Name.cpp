#include "Name.h"

#include <deque>
#include <mutex>
#include <string>
#include <unordered_map>

namespace
{
struct FNameTable
{
    std::mutex Mutex;
    std::deque<FString> Entries{FString("None")};
    std::unordered_map<std::string, int32> ByLowerCase{{"none", 0}};

    static FNameTable& Get()
    {
        static FNameTable Table;
        return Table;
    }

    int32 FindOrAdd(std::string_view Text, bool bAdd)
    {
        std::string Lower(Text);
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
        if (!bAdd)
        {
            return -1;
        }
        const int32 Index = static_cast<int32>(Entries.size());
        Entries.emplace_back(FString(std::string(Text)));
        ByLowerCase.emplace(std::move(Lower), Index);
        return Index;
    }

    FString Display(int32 Index)
    {
        std::lock_guard Lock(Mutex);
        return Entries[static_cast<size_t>(Index)];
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
