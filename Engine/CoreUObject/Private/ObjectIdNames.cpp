#include "UObject/ObjectIdNames.h"

#include "ObjectInternals.h"

namespace
{
struct FNameHash
{
    size_t operator()(FName Name) const { return GetTypeHash(Name); }
};

// Objects per name, kept by the (outer, name) hash as names come and go; a lookup never
// walks the objects.
std::unordered_map<FName, int32, FNameHash>& NameCounts()
{
    static auto* Counts = new std::unordered_map<FName, int32, FNameHash>;
    return *Counts;
}

int32 CountOf(FName Name)
{
    const auto It = NameCounts().find(Name);
    return It == NameCounts().end() ? 0 : It->second;
}
} // namespace

void TessaronObjects::CountObjectName(FName Name, int32 Delta)
{
    auto& Counts = NameCounts();
    const int32 Count = (Counts[Name] += Delta);
    if (Count <= 0)
    {
        Counts.erase(Name);
    }
}

bool IsObjectNameInUse(FName Name)
{
    return CountOf(Name) > 0;
}

FName MakeUniqueIdObjectName(const UObject* Object, const FString& Prefix)
{
    if (!Object || !IsValidObjectName(Prefix + "_ID0", false))
    {
        return NAME_None;
    }
    for (int64 Number = Object->GetUniqueID();; ++Number)
    {
        const FName Candidate(*FString::Printf("%s_ID%lld", *Prefix, static_cast<long long>(Number)));
        // The object's own name is no obstacle to keeping it.
        const int32 Others = CountOf(Candidate) - (Object->GetFName() == Candidate ? 1 : 0);
        if (Others == 0)
        {
            return Candidate;
        }
    }
}

bool RenameToUniqueIdName(UObject* Object, const FString& Prefix)
{
    const FName Name = MakeUniqueIdObjectName(Object, Prefix);
    return !Name.IsNone() && Object->Rename(*Name.ToString());
}
