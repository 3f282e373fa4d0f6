/*
 * Keeps a dictionary of dotted tag names as a forest of nodes in one array, linked by index and
 * looked up through a name map. Ini entries are parsed, validated and added one by one, and adding
 * a name also creates the ancestors it implies. A tag carries only its name, so hierarchy
 * questions go to the single manager, which climbs parent links or falls back to the spelling for
 * names it does not hold. Containers are flat lists of the tags put in; parents are worked out at
 * query time. Tags have to be declared before they are requested by name, since an undeclared name
 * yields the empty tag.
 */
#include "GameplayTagsManager.h"

#include "Misc/ConfigFile.h"
#include "Misc/MessageQuote.h"

DEFINE_LOG_CATEGORY_STATIC(LogGameplayTags, Log, All);

namespace
{
// Applies to the whole dotted name, not to one part: 1024 characters pass, 1025 are refused.
constexpr int32 MaxTagLength = 1024;
const char* const TagSettingsSection = "/Script/GameplayTags.GameplayTagsSettings";

// The cast matters where char is signed: bytes from 0x80 up would be negative there and count as
// control characters, so UTF-8 letters would be refused. The punctuation refused is what the list
// entry syntax itself uses.
bool IsForbiddenTagChar(char C)
{
    return static_cast<unsigned char>(C) <= ' ' || C == ',' || C == '"' || C == '\'' || C == '(' || C == ')' || C == '=' ||
           C == 127;
}

// Reads a quoted value after Key= in "(Tag="A.B",DevComment="x")"; backslash escapes a quote.
bool FindQuotedField(const FString& Entry, const char* Key, FString& OutValue)
{
    const FString Marker = FString(Key) + "=";
    int32 At = Entry.Find(Marker, ESearchCase::IgnoreCase);
    while (At != INDEX_NONE)
    {
        // The marker also matches the tail of a longer key, so a hit counts only at the start or
        // after '(', ',' or a space. In (DevTag="x",Tag="A.B") the hit at 4 follows 'v' and is
        // skipped; the one at 12 follows the comma and is taken.
        const bool bStartsField = At == 0 || Entry[At - 1] == '(' || Entry[At - 1] == ',' || Entry[At - 1] == ' ';
        if (bStartsField)
        {
            break;
        }
        At = Entry.Find(Marker, ESearchCase::IgnoreCase, ESearchDir::FromStart, At + 1);
    }
    if (At == INDEX_NONE)
    {
        return false;
    }
    int32 i = At + Marker.Len();
    // The quote has to follow the '=' directly; an unquoted value such as Tag=A.B counts as no
    // field.
    if (i >= Entry.Len() || Entry[i] != '"')
    {
        return false;
    }
    FString Value;
    for (++i; i < Entry.Len(); ++i)
    {
        const char C = Entry[i];
        // The character after a backslash is taken literally, whatever it is. A backslash that
        // ends the entry has nothing to escape and is kept as text.
        if (C == '\\' && i + 1 < Entry.Len())
        {
            Value += Entry[++i];
        }
        else if (C == '"')
        {
            // The output is written only once the closing quote is found, so a failed search
            // leaves the caller's string as it was.
            OutValue = Value;
            return true;
        }
        else
        {
            Value += C;
        }
    }
    return false;
}
} // namespace

const FGameplayTag FGameplayTag::EmptyTag;
const FGameplayTagContainer FGameplayTagContainer::EmptyContainer;

// Built on the first call, so tag code can run during static initialisation of other files. C++
// makes this first construction thread-safe.
FGameplayTagsManager& FGameplayTagsManager::Get()
{
    static FGameplayTagsManager Manager;
    return Manager;
}

// OutError may be null, and it is written only on failure. The empty check has to stay ahead of
// the dot check, which reads the first and last characters. ".A", "A." and "A..B" are all refused,
// because AddTag would otherwise create nodes for empty parts.
bool FGameplayTagsManager::IsValidTagName(const FString& Name, FString* OutError)
{
    auto Fail = [&](const char* Reason) {
        if (OutError)
        {
            *OutError = FString::Printf("tag '%s' %s", *QuoteForMessage(Name), Reason);
        }
        return false;
    };
    if (Name.IsEmpty())
    {
        return Fail("is empty");
    }
    if (Name.Len() > MaxTagLength)
    {
        return Fail("is too long");
    }
    if (Name[0] == '.' || Name[Name.Len() - 1] == '.' || Name.Contains("..", ESearchCase::CaseSensitive))
    {
        return Fail("has an empty part between dots");
    }
    for (int32 i = 0; i < Name.Len(); ++i)
    {
        if (IsForbiddenTagChar(Name[i]))
        {
            return Fail("holds a space, a control character or one of , \" ' ( ) =");
        }
    }
    return true;
}

// Gives an index rather than a pointer, because adding to Nodes can move its elements; INDEX_NONE
// means the name is unknown.
int32 FGameplayTagsManager::FindNode(FName Name) const
{
    const int32* Found = NodeByName.Find(Name);
    return Found ? *Found : INDEX_NONE;
}

// Walks the name from left to right and creates each missing prefix as a node, so every node's
// ancestors exist too. The name is validated before the loop, so a refused name leaves no partial
// chain behind. Adding a known tag again succeeds without a new node.
bool FGameplayTagsManager::AddTag(FName TagName, FString* OutError)
{
    const FString Full = TagName.ToString();
    if (TagName.IsNone() || !IsValidTagName(Full, OutError))
    {
        // The None test short-circuits the validation, which therefore has written no message yet.
        if (TagName.IsNone() && OutError)
        {
            *OutError = "tag name is empty";
        }
        return false;
    }
    int32 Parent = INDEX_NONE;
    int32 Start = 0;
    while (true)
    {
        // Start only moves the search on; the node name is always the prefix from the beginning.
        // "A.B.C" finds dots at 1 and 3 and gives "A", "A.B" and then, with no dot left, the full
        // name.
        int32 Dot = Full.Find(".", ESearchCase::CaseSensitive, ESearchDir::FromStart, Start);
        const bool bLast = Dot == INDEX_NONE;
        const FName PartName(bLast ? Full : Full.Left(Dot));
        int32 Node = FindNode(PartName);
        if (Node == INDEX_NONE)
        {
            // The new index is the count before the append. The reference taken next holds only
            // until Nodes grows again.
            Node = Nodes.Num();
            FNode& Added = Nodes.AddDefaulted_GetRef();
            Added.Name = PartName;
            Added.Parent = Parent;
            NodeByName.Add(PartName, Node);
            if (Parent != INDEX_NONE)
            {
                TArray<int32>& Siblings = Nodes[Parent].Children;
                int32 Insert = 0;
                // Finds the insertion point that keeps siblings in lexical order, so child queries
                // do not depend on the order of declaration.
                while (Insert < Siblings.Num() && Nodes[Siblings[Insert]].Name.LexicalLess(PartName))
                {
                    ++Insert;
                }
                Siblings.Insert(Node, Insert);
            }
        }
        if (bLast)
        {
            // Only the full name is marked. This also upgrades a node that existed merely as the
            // implied parent of an earlier tag.
            Nodes[Node].bExplicit = true;
            return true;
        }
        Parent = Node;
        Start = Dot + 1;
    }
}

// Takes two forms: a parenthesised list of fields with a quoted Tag, or a bare name with optional
// quotes around it. Other fields in the list are ignored.
bool FGameplayTagsManager::AddTagFromListEntry(const FString& Entry, FString& OutError)
{
    const FString Trimmed = Entry.TrimStartAndEnd();
    FString Name;
    if (Trimmed.StartsWith("("))
    {
        if (!Trimmed.EndsWith(")") || !FindQuotedField(Trimmed, "Tag", Name))
        {
            OutError = FString::Printf("entry '%s' has no Tag=\"...\" field", *QuoteForMessage(Trimmed));
            return false;
        }
    }
    else
    {
        Name = Trimmed.TrimQuotes();
    }
    return AddTag(FName(Name), &OutError);
}

// A bad entry is logged and returned with the file name, and the loop goes on, so the remaining
// entries still load. A file that cannot be combined adds no tags.
TArray<FString> FGameplayTagsManager::AddTagsFromIniFile(const FString& Filename)
{
    TArray<FString> Problems;
    FConfigFile Config;
    if (!Config.CombineFromFile(Filename, false))
    {
        return Problems;
    }
    TArray<FString> Entries;
    Config.GetArray(TagSettingsSection, "GameplayTagList", Entries);
    for (const FString& Entry : Entries)
    {
        FString Error;
        if (!AddTagFromListEntry(Entry, Error))
        {
            const FString Problem = FString::Printf("%s: %s", *Filename, *Error);
            UE_LOG(LogGameplayTags, Warning, "%s", *Problem);
            Problems.Add(Problem);
        }
    }
    return Problems;
}

// Implied parents are found as well as declared tags, so after "A.B" is added a request for "A"
// succeeds. None gives the empty tag without a warning, whatever bErrorIfNotFound says.
FGameplayTag FGameplayTagsManager::RequestGameplayTag(FName TagName, bool bErrorIfNotFound) const
{
    if (TagName.IsNone())
    {
        return FGameplayTag();
    }
    if (FindNode(TagName) == INDEX_NONE)
    {
        if (bErrorIfNotFound)
        {
            UE_LOG(LogGameplayTags, Warning, "Requested gameplay tag '%s' is not declared; using no tag", *TagName.ToString());
        }
        return FGameplayTag();
    }
    return FGameplayTag::FromNameUnchecked(TagName);
}

bool FGameplayTagsManager::IsDictionaryTag(FName TagName) const
{
    return FindNode(TagName) != INDEX_NONE;
}

// A root tag gives the empty tag, which is what ends the loop in RequestGameplayTagParents.
FGameplayTag FGameplayTagsManager::RequestGameplayTagDirectParent(const FGameplayTag& Tag) const
{
    const int32 Node = FindNode(Tag.TagName);
    if (Node != INDEX_NONE)
    {
        const int32 Parent = Nodes[Node].Parent;
        return Parent == INDEX_NONE ? FGameplayTag() : FGameplayTag::FromNameUnchecked(Nodes[Parent].Name);
    }
    // A tag outside the dictionary (an old save, say) still has parents by its spelling.
    const FString Text = Tag.ToString();
    int32 Dot = INDEX_NONE;
    return Text.FindLastChar('.', Dot) ? FGameplayTag::FromNameUnchecked(FName(Text.Left(Dot))) : FGameplayTag();
}

// The result starts with the tag itself and goes outwards: "A.B.C", "A.B", "A". Each step gives a
// shorter name, so the loop ends and no tag repeats.
FGameplayTagContainer FGameplayTagsManager::RequestGameplayTagParents(const FGameplayTag& Tag) const
{
    FGameplayTagContainer Result;
    for (FGameplayTag Current = Tag; Current.IsValid(); Current = RequestGameplayTagDirectParent(Current))
    {
        Result.AddTagFast(Current);
    }
    return Result;
}

// Depth first, each child ahead of its own descendants; the starting node is left out. The
// recursion goes on below nodes that bLeavesOnly skips, since the leaves lie there. MaxTagLength
// bounds the depth: one-letter parts and their dots allow at most 512 levels.
void FGameplayTagsManager::CollectChildren(int32 Node, bool bLeavesOnly, FGameplayTagContainer& Out) const
{
    for (const int32 Child : Nodes[Node].Children)
    {
        if (!bLeavesOnly || Nodes[Child].Children.IsEmpty())
        {
            Out.AddTagFast(FGameplayTag::FromNameUnchecked(Nodes[Child].Name));
        }
        CollectChildren(Child, bLeavesOnly, Out);
    }
}

// Descendants are known only through nodes, so a tag outside the dictionary gives an empty
// container; there is no fallback by spelling as there is for parents.
FGameplayTagContainer FGameplayTagsManager::RequestGameplayTagChildren(const FGameplayTag& Tag) const
{
    FGameplayTagContainer Result;
    const int32 Node = FindNode(Tag.TagName);
    if (Node != INDEX_NONE)
    {
        CollectChildren(Node, false, Result);
    }
    return Result;
}

FGameplayTagContainer FGameplayTagsManager::RequestGameplayTagLeafChildren(const FGameplayTag& Tag) const
{
    FGameplayTagContainer Result;
    const int32 Node = FindNode(Tag.TagName);
    if (Node != INDEX_NONE)
    {
        CollectChildren(Node, true, Result);
    }
    return Result;
}

// Replaces what OutTags held. The order is that of node creation, so a parent precedes its
// children but names are not sorted.
void FGameplayTagsManager::RequestAllGameplayTags(FGameplayTagContainer& OutTags, bool bOnlyExplicit) const
{
    OutTags.Reset();
    for (const FNode& Node : Nodes)
    {
        if (!bOnlyExplicit || Node.bExplicit)
        {
            OutTags.AddTagFast(FGameplayTag::FromNameUnchecked(Node.Name));
        }
    }
}

// The relation runs one way: "A.B" is a child of "A", never the reverse. None matches nothing, not
// even None.
bool FGameplayTagsManager::IsTagOrChildOf(FName Tag, FName Parent) const
{
    if (Tag.IsNone() || Parent.IsNone())
    {
        return false;
    }
    if (Tag == Parent)
    {
        return true;
    }
    int32 Node = FindNode(Tag);
    if (Node != INDEX_NONE)
    {
        for (Node = Nodes[Node].Parent; Node != INDEX_NONE; Node = Nodes[Node].Parent)
        {
            if (Nodes[Node].Name == Parent)
            {
                return true;
            }
        }
        return false;
    }
    const FString Text = Tag.ToString();
    // The added dot keeps the match on whole parts: "A.Bc" is not taken for a child of "A.B".
    const FString Prefix = Parent.ToString() + ".";
    return Text.StartsWith(Prefix, ESearchCase::IgnoreCase);
}

// Both are emptied together because the map's values are indices into Nodes. Tags handed out
// earlier keep their names and are then matched by spelling.
void FGameplayTagsManager::Reset()
{
    Nodes.Reset();
    NodeByName.Empty();
}

// ---- FGameplayTag ----

FGameplayTag FGameplayTag::RequestGameplayTag(FName InTagName, bool bErrorIfNotFound)
{
    return FGameplayTagsManager::Get().RequestGameplayTag(InTagName, bErrorIfNotFound);
}

bool FGameplayTag::MatchesTag(const FGameplayTag& TagToCheck) const
{
    return FGameplayTagsManager::Get().IsTagOrChildOf(TagName, TagToCheck.TagName);
}

bool FGameplayTag::MatchesAny(const FGameplayTagContainer& Container) const
{
    for (const FGameplayTag& Other : Container)
    {
        if (MatchesTag(Other))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTag::MatchesAnyExact(const FGameplayTagContainer& Container) const
{
    return IsValid() && Container.HasTagExact(*this);
}

FGameplayTag FGameplayTag::RequestDirectParent() const
{
    return FGameplayTagsManager::Get().RequestGameplayTagDirectParent(*this);
}

FGameplayTagContainer FGameplayTag::GetGameplayTagParents() const
{
    return FGameplayTagsManager::Get().RequestGameplayTagParents(*this);
}

FGameplayTagContainer FGameplayTag::GetSingleTagContainer() const
{
    return FGameplayTagContainer(*this);
}

// ---- FGameplayTagContainer ----

FGameplayTagContainer FGameplayTagContainer::CreateFromArray(const TArray<FGameplayTag>& Tags)
{
    FGameplayTagContainer Result;
    for (const FGameplayTag& Tag : Tags)
    {
        // AddTag drops invalid and repeated tags, so the result can be shorter than the array.
        Result.AddTag(Tag);
    }
    return Result;
}

// A held tag also answers for its ancestors: a container with "A.B" has "A", but one with "A" does
// not have "A.B".
bool FGameplayTagContainer::HasTag(const FGameplayTag& TagToCheck) const
{
    if (!TagToCheck.IsValid())
    {
        return false;
    }
    for (const FGameplayTag& Tag : GameplayTags)
    {
        if (Tag.MatchesTag(TagToCheck))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTagContainer::HasTagExact(const FGameplayTag& TagToCheck) const
{
    return TagToCheck.IsValid() && GameplayTags.Contains(TagToCheck);
}

// An empty Other gives false here, whereas HasAll gives true for it.
bool FGameplayTagContainer::HasAny(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other)
    {
        if (HasTag(Tag))
        {
            return true;
        }
    }
    return false;
}

bool FGameplayTagContainer::HasAnyExact(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other)
    {
        if (HasTagExact(Tag))
        {
            return true;
        }
    }
    return false;
}

// An empty Other asks for nothing, so the answer is true even for an empty container.
bool FGameplayTagContainer::HasAll(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other)
    {
        if (!HasTag(Tag))
        {
            return false;
        }
    }
    return true;
}

bool FGameplayTagContainer::HasAllExact(const FGameplayTagContainer& Other) const
{
    for (const FGameplayTag& Tag : Other)
    {
        if (!HasTagExact(Tag))
        {
            return false;
        }
    }
    return true;
}

// Each tag is included along with its ancestors, and shared ancestors appear once: "A.B" and "A.C"
// give "A.B", "A", "A.C".
FGameplayTagContainer FGameplayTagContainer::GetGameplayTagParents() const
{
    FGameplayTagContainer Result;
    for (const FGameplayTag& Tag : GameplayTags)
    {
        Result.AppendTags(Tag.GetGameplayTagParents());
    }
    return Result;
}

// Keeps this container's own tags, in their order, where they equal or lie below a tag in Other.
// "A.B" passes the filter "A", but "A" does not pass "A.B".
FGameplayTagContainer FGameplayTagContainer::Filter(const FGameplayTagContainer& Other) const
{
    FGameplayTagContainer Result;
    for (const FGameplayTag& Tag : GameplayTags)
    {
        if (Tag.MatchesAny(Other))
        {
            Result.AddTagFast(Tag);
        }
    }
    return Result;
}

FGameplayTagContainer FGameplayTagContainer::FilterExact(const FGameplayTagContainer& Other) const
{
    FGameplayTagContainer Result;
    for (const FGameplayTag& Tag : GameplayTags)
    {
        if (Tag.MatchesAnyExact(Other))
        {
            Result.AddTagFast(Tag);
        }
    }
    return Result;
}

// Keeps the list free of invalid tags and duplicates; RemoveTag and operator== rely on that
// uniqueness.
void FGameplayTagContainer::AddTag(const FGameplayTag& Tag)
{
    if (Tag.IsValid() && !GameplayTags.Contains(Tag))
    {
        GameplayTags.Add(Tag);
    }
}

void FGameplayTagContainer::AppendTags(const FGameplayTagContainer& Other)
{
    for (const FGameplayTag& Tag : Other)
    {
        AddTag(Tag);
    }
}

// Removes the exact tag only; its children stay. One removal is enough while tags are unique.
bool FGameplayTagContainer::RemoveTag(const FGameplayTag& Tag)
{
    return GameplayTags.RemoveSingle(Tag) > 0;
}

void FGameplayTagContainer::RemoveTags(const FGameplayTagContainer& Other)
{
    for (const FGameplayTag& Tag : Other)
    {
        RemoveTag(Tag);
    }
}

FString FGameplayTagContainer::ToStringSimple() const
{
    FString Result;
    for (int32 i = 0; i < GameplayTags.Num(); ++i)
    {
        if (i > 0)
        {
            Result += ", ";
        }
        Result += GameplayTags[i].ToString();
    }
    return Result;
}

// Compares as sets, so order does not matter. Equal counts plus one-way containment prove equality
// only when neither side holds duplicates.
bool FGameplayTagContainer::operator==(const FGameplayTagContainer& Other) const
{
    return Num() == Other.Num() && HasAllExact(Other);
}
