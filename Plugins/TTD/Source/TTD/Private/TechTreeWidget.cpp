/*
 * Builds the on-screen tech tree: a sized box around a canvas that holds one line painter and a
 * widget per shown node. RebuildWidget creates the Slate parts, SetTechTree and
 * SynchronizeProperties fill them, and ReleaseSlateResources drops them. Each fill first has the
 * painter work out its lines and then lets BuildTree lay out the nodes. The style setters store
 * their value and pass it on if the painter exists, so they can be called before the widget is
 * built.
 */
#include "TechTreeWidget.h"

#include "MaterialInterface.h"

namespace
{
// The smallest area a tree takes, and the whole of an empty one.
constexpr float MinTreeArea = 400.f;
} // namespace

TSharedRef<SWidget> UTechTreeWidget::RebuildWidget()
{
    MyBox = MakeShared<SBox>();
    MyCanvas = MakeShared<SConstraintCanvas>();
    MyBox->SetContent(MyCanvas.ToSharedRef());
    MyTechTreeWidget = MakeShared<STechTreeWidget>();
    // Needs all three parts in place, as SetTechTree only builds when box, canvas and painter
    // exist.
    SetTechTree(TechTree, Controller.Get());
    return MyBox.ToSharedRef();
}

void UTechTreeWidget::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    // From here on the setters find no painter and only store their values.
    MyBox.Reset();
    MyCanvas.Reset();
    MyTechTreeWidget.Reset();
}

void UTechTreeWidget::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyTechTreeWidget.IsValid())
    {
        return;
    }
    if (DefaultColorDelegate.IsBound())
    {
        // The painter can outlive this widget, so the binding holds a weak pointer and falls back
        // to white once the widget is gone.
        MyTechTreeWidget->SetColorAndOpacity(TAttribute<FSlateColor>::Create([Self = TWeakObjectPtr<UTechTreeWidget>(this)]() {
            UTechTreeWidget* Widget = Self.Get();
            return FSlateColor(Widget ? Widget->ResolveColor(Widget->DefaultColorDelegate, Widget->DefaultColor) : FLinearColor(1.f, 1.f, 1.f, 1.f));
        }));
    }
    else
    {
        MyTechTreeWidget->SetColorAndOpacity(FSlateColor(DefaultColor));
    }
    // The painter keeps the addresses of these members, not copies, so the brushes must stay in
    // place while it paints.
    MyTechTreeWidget->SetLineBrush(&LineBrush);
    MyTechTreeWidget->SetUnlockedLineBrush(&UnlockedLineBrush);
    MyTechTreeWidget->SetArrowBrush(&ArrowBrush);
    MyTechTreeWidget->SetLineWidth(LineWidth);
    MyTechTreeWidget->SetUnlockedLineWidth(UnlockedLineWidth);
    MyTechTreeWidget->SetArrowSize(ArrowSize);
    // BuildTree doesn't work out the lines, so every caller has to run UpdateLines beside it.
    MyTechTreeWidget->UpdateLines(Cast<UTechTree>(TechTree.LoadSynchronous()), Controller.Get());
    BuildTree();
}

// Before the Slate parts exist this only remembers tree and controller; RebuildWidget calls it
// again with them.
void UTechTreeWidget::SetTechTree(TSoftObjectPtr<UTechTree> InTechTree, UObject* InController)
{
    TechTree = InTechTree;
    Controller = InController;
    if (MyBox.IsValid() && MyCanvas.IsValid() && MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->UpdateLines(Cast<UTechTree>(TechTree.LoadSynchronous()), Controller.Get());
        BuildTree();
    }
}

void UTechTreeWidget::SetLineWidth(float InLineWidth)
{
    // Stored first, so that a painter made later receives it through SynchronizeProperties.
    LineWidth = InLineWidth;
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetLineWidth(LineWidth);
    }
}

void UTechTreeWidget::SetUnlockedLineWidth(float InLineWidth)
{
    UnlockedLineWidth = InLineWidth;
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetUnlockedLineWidth(UnlockedLineWidth);
    }
}

void UTechTreeWidget::SetArrowSize(float InArrowSize)
{
    ArrowSize = InArrowSize;
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetArrowSize(ArrowSize);
    }
}

void UTechTreeWidget::SetDefaultColor(FLinearColor InColorAndOpacity)
{
    DefaultColor = InColorAndOpacity;
    if (MyTechTreeWidget.IsValid())
    {
        // Replaces a bound colour on the painter with a fixed one; the next SynchronizeProperties
        // puts the binding back if there is one.
        MyTechTreeWidget->SetColorAndOpacity(FSlateColor(DefaultColor));
    }
}

// Loads the material on the spot. An empty or failing reference gives null, which clears the
// brush's resource; an unchanged one is not set again.
void UTechTreeWidget::SetBrushMaterial(FSlateBrush& Brush, const TSoftObjectPtr<UMaterialInterface>& SoftMaterial)
{
    UMaterialInterface* Material = Cast<UMaterialInterface>(SoftMaterial.LoadSynchronous());
    if (Brush.GetResourceObject() != Material)
    {
        Brush.SetResourceObject(Material);
    }
}

void UTechTreeWidget::SetLineBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial)
{
    SetBrushMaterial(LineBrush, SoftMaterial);
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetLineBrush(&LineBrush);
    }
}

void UTechTreeWidget::SetUnlockedLineBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial)
{
    SetBrushMaterial(UnlockedLineBrush, SoftMaterial);
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetUnlockedLineBrush(&UnlockedLineBrush);
    }
}

void UTechTreeWidget::SetArrowBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial)
{
    SetBrushMaterial(ArrowBrush, SoftMaterial);
    if (MyTechTreeWidget.IsValid())
    {
        MyTechTreeWidget->SetArrowBrush(&ArrowBrush);
    }
}

FVector2D UTechTreeWidget::GetNodeSize()
{
    // May load the tree and block until that is done; without a tree the size is zero.
    const UTechTree* Tree = Cast<UTechTree>(TechTree.LoadSynchronous());
    return Tree ? Tree->NodeSize : FVector2D(0.f, 0.f);
}

FVector2D UTechTreeWidget::GetTreeSize()
{
    const UTechTree* Tree = Cast<UTechTree>(TechTree.LoadSynchronous());
    return Tree ? Tree->Size : FVector2D(0.f, 0.f);
}

// Uses MyBox unchecked, so callers must make sure that it exists.
void UTechTreeWidget::ShowEmptyArea()
{
    MyBox->SetWidthOverride(MinTreeArea);
    MyBox->SetHeightOverride(MinTreeArea);
}

// Lays out the whole canvas afresh and returns true if at least one node widget was made.
bool UTechTreeWidget::BuildTree()
{
    if (!MyBox.IsValid() || !MyCanvas.IsValid())
    {
        return false;
    }
    // Emptied before the checks below, so a missing controller, class or tree leaves an empty area
    // instead of the previous nodes.
    MyCanvas->ClearChildren();
    NodeWidgets.Reset();
    UObject* Context = Controller.Get();
    UClass* NodeClass = NodeWidgetClass.LoadSynchronous();
    UClass* TextClass = TextWidgetClass.LoadSynchronous();
    UTechTree* Tree = Cast<UTechTree>(TechTree.LoadSynchronous());
    if (!IsValid(Context) || !NodeClass || !NodeClass->IsChildOf(UTechNodeWidget::StaticClass()) || !Tree)
    {
        ShowEmptyArea();
        return false;
    }
    if (TextClass && !TextClass->IsChildOf(UTechTextWidget::StaticClass()))
    {
        // An unfit text class is treated like none: text nodes then take the ordinary node widget
        // further down.
        TextClass = nullptr;
    }
    // The minimum applies to each axis by itself: a tree of 250 by 900 gets a box of 400 by 900.
    MyBox->SetWidthOverride(FMath::Max(Tree->Size.X, MinTreeArea));
    MyBox->SetHeightOverride(FMath::Max(Tree->Size.Y, MinTreeArea));
    if (MyTechTreeWidget.IsValid())
    {
        // The painter is centred on the tree's area, which is as large as its desired size, so its
        // line coordinates match the node slots. It goes in before them to lie beneath the nodes.
        MyCanvas->AddSlot()
            .Offset(FMargin(Tree->Size.X * 0.5f, Tree->Size.Y * 0.5f, 0.f, 0.f))
            .AutoSize(true)
            .Alignment(FVector2D(0.5f, 0.5f))[MyTechTreeWidget.ToSharedRef()];
    }
    // Widgets hang from their top centre, a quarter of a node above the node's point.
    const float OX = Tree->Size.X * 0.5f - Tree->Origin.X;
    // With height 800, origin 0 and node height 100, a node at 50 has its top at 400 - 25 + 50 =
    // 425. Without the quarter this is the offset that UpdateLines uses.
    const float OY = Tree->Size.Y * 0.5f - Tree->Origin.Y - Tree->NodeSize.Y * 0.25f;
    TArray<TSharedRef<SWidget>> SlateWidgets;
    bool bBuilt = false;
    for (UTechBaseNode* Node : Tree->Nodes)
    {
        if (!Node)
        {
            continue;
        }
        UUserWidget* Made = nullptr;
        // Text nodes are tried first, and only while a text class is there. If creating the widget
        // fails, Made stays null and the node is skipped.
        if (UTechText* Text = Cast<UTechText>(Node); Text && TextClass)
        {
            if (auto* TextWidget = CreateWidget<UTechTextWidget>(this, TextClass))
            {
                Made = TextWidget;
                TextWidget->Setup(Tree, Text, Context);
            }
        }
        else if (const UTechNode* TechNode = Cast<UTechNode>(Node); TechNode && !TechNode->ShouldBeVisible(Context))
        {
            // Hidden nodes get no widget, just as UpdateLines gives them no lines.
            continue;
        }
        else if (auto* NodeWidget = CreateWidget<UTechNodeWidget>(this, NodeClass))
        {
            Made = NodeWidget;
            // Setup runs before TakeWidget below, so the node's state is known when its Slate
            // widget is taken.
            NodeWidget->Setup(Tree, Node, Context);
        }
        if (!Made)
        {
            continue;
        }
        NodeWidgets.Add(Made);
        TSharedRef<SWidget> Slate = Made->TakeWidget();
        // The alignment puts the top centre of the widget on the offset, whatever size the widget
        // takes.
        MyCanvas->AddSlot().Offset(FMargin(OX + Node->Position.X, OY + Node->Position.Y, 0.f, 0.f)).AutoSize(true).Alignment(FVector2D(0.5f, 0.f))[Slate];
        SlateWidgets.Add(Slate);
        bBuilt = true;
    }
    if (MyTechTreeWidget.IsValid())
    {
        // Handed over even when empty, which makes the painter let go of the widgets from the
        // previous build.
        MyTechTreeWidget->SetNodeWidgets(std::move(SlateWidgets));
    }
    return bBuilt;
}
