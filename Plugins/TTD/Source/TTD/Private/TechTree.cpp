#include "TechTree.h"

#include "TechBaseNode.h"

const FPrimaryAssetType UTechTree::TechTreeAssetType("TechTree");

const FTechCategory* UTechTree::FindCategory(FName CategoryName) const
{
    return Categories.FindByPredicate([CategoryName](const FTechCategory& Entry) { return Entry.CategoryName == CategoryName; });
}

TArray<FTechCategorySelector> UTechTree::GetTechCategoryDisabledCategory(FTechCategorySelector Selector) const
{
    const FTechCategory* Found = FindCategory(Selector.CategoryName);
    return Found ? Found->DeactivatedCategories : TArray<FTechCategorySelector>();
}

FPrimaryAssetId UTechTree::GetPrimaryAssetId() const
{
    return FPrimaryAssetId(TechTreeAssetType, GetFName());
}

UTechTree* UTechBaseNode::GetTree() const
{
    return Cast<UTechTree>(GetOuter());
}
