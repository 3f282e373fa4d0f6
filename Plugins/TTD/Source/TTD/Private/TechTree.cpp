/*
 * Answers questions about a tech tree: category data, node links and positions, and which nodes
 * are unlocked, open or shut out. Nodes refer to each other by index into the tree's Nodes array
 * and find the tree through their outer object, so most queries on a node fall back to a plain
 * answer when that outer is not a tree. Unlocking runs from visibility, category and neighbour
 * checks to the node's internal hooks, and then refreshes the widgets.
 */
#include "TechTree.h"

#include "TechNodeWidget.h"

const FPrimaryAssetType UTechTree::TechTreeAssetType("TechTree");

namespace
{
bool IsContextGone(const UObject* WorldContextObject)
{
    return !IsValid(WorldContextObject);
}

bool ListsCategory(const TArray<FTechCategorySelector>& Selectors, FName CategoryName)
{
    return Selectors.ContainsByPredicate([CategoryName](const FTechCategorySelector& Entry) { return Entry.CategoryName == CategoryName; });
}
} // namespace

// Gives the first entry of that name, or null. The pointer leads into Categories and holds only
// until that array changes.
const FTechCategory* UTechTree::FindCategory(FName CategoryName) const
{
    return Categories.FindByPredicate([CategoryName](const FTechCategory& Entry) { return Entry.CategoryName == CategoryName; });
}

FLinearColor UTechTree::GetTechCategoryColor(FTechCategorySelector Selector) const
{
    const FTechCategory* Found = FindCategory(Selector.CategoryName);
    // An unknown category gives white.
    return Found ? Found->CategoryColor : FLinearColor(1.f, 1.f, 1.f, 1.f);
}

FText UTechTree::GetTechCategoryTitle(FTechCategorySelector Selector) const
{
    const FTechCategory* Found = FindCategory(Selector.CategoryName);
    return Found ? Found->CategoryTitle : FText();
}

TArray<FTechCategorySelector> UTechTree::GetTechCategoryDisabledCategory(FTechCategorySelector Selector) const
{
    const FTechCategory* Found = FindCategory(Selector.CategoryName);
    // An unknown category opposes nothing, so its nodes are never disabled by category.
    return Found ? Found->DeactivatedCategories : TArray<FTechCategorySelector>();
}

// OutNodes is emptied even when the context is gone. Unlocked nodes are left out before CanUnlock
// is asked; false means that the list is empty.
bool UTechTree::GetNodesCanUnlock(UObject* WorldContextObject, TArray<UTechNode*>& OutNodes, bool Debug)
{
    OutNodes.Reset();
    if (IsContextGone(WorldContextObject))
    {
        return false;
    }
    for (UTechBaseNode* Entry : Nodes)
    {
        UTechNode* Node = Cast<UTechNode>(Entry);
        if (Node && !Node->HasUnlocked(WorldContextObject) && Node->CanUnlock(WorldContextObject, Debug))
        {
            OutNodes.Add(Node);
        }
    }
    return !OutNodes.IsEmpty();
}

// Collects the unlocked nodes and also the locked ones that no opposing category shuts out; links
// and costs play no part.
bool UTechTree::GetActiveNodes(UObject* WorldContextObject, TArray<UTechNode*>& OutNodes)
{
    OutNodes.Reset();
    if (IsContextGone(WorldContextObject))
    {
        return false;
    }
    for (UTechBaseNode* Entry : Nodes)
    {
        UTechNode* Node = Cast<UTechNode>(Entry);
        if (!Node)
        {
            continue;
        }
        if (Node->HasUnlocked(WorldContextObject))
        {
            OutNodes.Add(Node);
            continue;
        }
        // Opposition is read from this node's category only. If A lists B, an unlocked B node
        // drops locked A nodes, but an unlocked A node drops B nodes only if B lists A as well.
        const TArray<FTechCategorySelector> Opposed = GetTechCategoryDisabledCategory(Node->Category);
        const bool bShutOut = Nodes.ContainsByPredicate([&](UTechBaseNode* OtherEntry) {
            const UTechNode* Other = Cast<UTechNode>(OtherEntry);
            return Other && Other != Node && ListsCategory(Opposed, Other->Category.CategoryName) && Other->HasUnlocked(WorldContextObject);
        });
        if (!bShutOut)
        {
            OutNodes.Add(Node);
        }
    }
    return !OutNodes.IsEmpty();
}

FPrimaryAssetId UTechTree::GetPrimaryAssetId() const
{
    // The asset's own name is the id within the type, so two trees need different names to be told
    // apart.
    return FPrimaryAssetId(TechTreeAssetType, GetFName());
}

// Null when the node was created in some other outer object; callers must check.
UTechTree* UTechBaseNode::GetTree() const
{
    return Cast<UTechTree>(GetOuter());
}

// Reads this node's own list only: a link that just the other node lists does not show up. Bad
// indexes and null entries are skipped, and false means that nothing was left.
bool UTechBaseNode::GetConnectedNodes(TArray<UTechBaseNode*>& OutNodes) const
{
    OutNodes.Reset();
    const UTechTree* Tree = GetTree();
    if (!Tree)
    {
        return false;
    }
    for (int32 Index : ConnectedNodes)
    {
        if (Tree->Nodes.IsValidIndex(Index) && Tree->Nodes[Index])
        {
            OutNodes.Add(Tree->Nodes[Index]);
        }
    }
    return !OutNodes.IsEmpty();
}

// One-way like GetConnectedNodes: true only if this node lists Other.
bool UTechBaseNode::IsConnectedToSlot(UTechBaseNode* Other) const
{
    const UTechTree* Tree = GetTree();
    return Tree && Other &&
           ConnectedNodes.ContainsByPredicate([&](int32 Index) { return Tree->Nodes.IsValidIndex(Index) && Tree->Nodes[Index] == Other; });
}

FVector2D UTechBaseNode::GetPositionFraction() const
{
    const UTechTree* Tree = GetTree();
    if (!Tree)
    {
        return Position;
    }
    // A tree of no extent on an axis puts every node in its middle.
    auto Fraction = [](float Extent, float Place, float Origin) { return Extent == 0.f ? 0.5f : (Extent * 0.5f + Place - Origin) / Extent; };
    // The origin maps to 0.5. With extent 1000, origin 0 and place 250 the fraction is (500 + 250)
    // / 1000 = 0.75. Nothing is clamped, so places outside the area give values below 0 or above
    // 1.
    return FVector2D(Fraction(Tree->Size.X, Position.X, Tree->Origin.X), Fraction(Tree->Size.Y, Position.Y, Tree->Origin.Y));
}

FVector2D UTechBaseNode::GetPositionScaledToWidget() const
{
    const UTechTree* Tree = GetTree();
    return Tree ? FVector2D(Tree->Size.X * 0.5f + Position.X, Tree->Size.Y * 0.5f + Position.Y) : Position;
}

bool UTechNode::IsDisabled(UObject* WorldContextObject) const
{
    const UTechTree* Tree = GetTree();
    if (!Tree)
    {
        return false;
    }
    const TArray<FTechCategorySelector> Opposed = Tree->GetTechCategoryDisabledCategory(Category);
    // Leaves before the scan over all nodes when the category opposes nothing.
    if (Opposed.IsEmpty())
    {
        return false;
    }
    // The node itself takes part: a category that lists itself shuts its other nodes once one is unlocked.
    return Tree->Nodes.ContainsByPredicate([&](UTechBaseNode* Entry) {
        const UTechNode* Other = Cast<UTechNode>(Entry);
        return Other && ListsCategory(Opposed, Other->Category.CategoryName) && Other->HasUnlocked(WorldContextObject);
    });
}

// One unlocked neighbour is enough, and the tree's root counts as unlocked. A node without usable
// links answers false, so it can't pass CanUnlock.
bool UTechNode::HasParentUnlocked(UObject* WorldContextObject) const
{
    const UTechTree* Tree = GetTree();
    TArray<UTechBaseNode*> Connected;
    if (!Tree || !GetConnectedNodes(Connected))
    {
        return false;
    }
    return Connected.ContainsByPredicate([&](UTechBaseNode* Entry) {
        const UTechNode* Other = Cast<UTechNode>(Entry);
        return Entry == Tree->TreeRoot || (Other && Other->HasUnlocked(WorldContextObject));
    });
}

// The shared conditions come first, and CanUnlockInternal is asked only when all of them hold.
// Debug goes to that hook alone.
bool UTechNode::CanUnlock(UObject* WorldContextObject, bool Debug)
{
    if (!ShouldBeVisible(WorldContextObject) || !GetTree() || IsDisabled(WorldContextObject) || !HasParentUnlocked(WorldContextObject))
    {
        return false;
    }
    return CanUnlockInternal(WorldContextObject, Debug);
}

bool UTechNode::Unlock(UObject* WorldContextObject)
{
    // UnlockInternal runs only after CanUnlock has agreed, and either refusal leaves the widgets
    // untouched.
    if (!CanUnlock(WorldContextObject, false) || !UnlockInternal(WorldContextObject))
    {
        return false;
    }
    // Comes after the unlock, so the widgets read the new state.
    UTechNodeWidget::RefreshNodeWidgets(WorldContextObject ? WorldContextObject->GetWorld() : nullptr);
    return true;
}
