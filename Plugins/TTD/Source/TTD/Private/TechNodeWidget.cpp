/*
 * Keeps the state flags of node widgets in step with the tech tree. Setup stores tree, node and
 * context, then UpdateState works out the flags and tells the widget through OnUpdate. A
 * successful unlock refreshes every node widget of the same world, because one unlocked node can
 * open or shut others. Text widgets share the setup pattern but carry no flags.
 */
#include "TechNodeWidget.h"

#include "UObject/UObjectIterator.h"

void UTechNodeWidget::Setup(UTechTree* InTree, UTechBaseNode* InNode, UObject* InController)
{
    TechTree = InTree;
    Node = InNode;
    // Without a valid controller the widget itself serves as context for the node's queries.
    Controller = IsValid(InController) ? InController : this;
    OnSetup();
    UpdateState();
}

void UTechNodeWidget::UpdateState()
{
    UTechBaseNode* Shown = Node.Get();
    UTechNode* TechNode = Cast<UTechNode>(Shown);
    UObject* Context = Controller.Get();
    // Cleared first, so a node or context that is gone leaves all flags false.
    CanUnlock = HasUnlocked = IsUnlocking = IsDisabled = ParentHasUnlocked = false;
    if (TechNode && Context)
    {
        CanUnlock = TechNode->CanUnlock(Context, false);
        IsDisabled = TechNode->IsDisabled(Context);
        HasUnlocked = TechNode->HasUnlocked(Context);
        IsUnlocking = TechNode->IsUnlocking(Context);
        // An unlocked or unlockable node counts as reached without looking at its neighbours.
        ParentHasUnlocked = HasUnlocked || CanUnlock || TechNode->HasParentUnlocked(Context);
    }
    else if (Shown && !TechNode)
    {
        // The root and text labels read as open ground.
        HasUnlocked = true;
        ParentHasUnlocked = true;
    }
    OnUpdate();
}

void UTechNodeWidget::Unlock()
{
    UTechNode* TechNode = Cast<UTechNode>(Node.Get());
    // Asks the node again instead of relying on the CanUnlock flag, which dates from the last
    // UpdateState.
    if (TechNode && TechNode->CanUnlock(this, false) && TechNode->UnlockInternal(this))
    {
        RefreshNodeWidgets(GetWorld());
    }
}

void UTechNodeWidget::RefreshNodeWidgets(const UWorld* World)
{
    TArray<UTechNodeWidget*> Widgets;
    for (TObjectIterator<UTechNodeWidget> It; It; ++It)
    {
        // The iterator covers widgets of all worlds, so others are filtered out here.
        if (It->GetWorld() == World)
        {
            Widgets.Add(*It);
        }
    }
    // Collected first: a content update may create widgets.
    for (UTechNodeWidget* Widget : Widgets)
    {
        Widget->UpdateState();
    }
}

void UTechTextWidget::Setup(UTechTree* InTree, UTechText* InNode, UObject* InController)
{
    TechTree = InTree;
    Node = InNode;
    Controller = IsValid(InController) ? InController : this;
    OnSetup();
    OnUpdate();
}
