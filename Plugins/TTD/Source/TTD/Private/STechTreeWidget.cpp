/*
 * Turns the connections of a tech tree into line records and paints them. UpdateLines does the
 * costly part, walking nodes and asking for their visibility and unlock state, and stores the
 * result in Lines together with the tree's size and node extent. OnPaint reads only those stored
 * values and the brushes, so a change in unlock state shows after the next UpdateLines, not at the
 * next paint.
 */
#include "STechTreeWidget.h"

#include "Slate/DrawElements.h"
#include "TechTree.h"

namespace
{
bool Draws(const FSlateBrush* Brush)
{
    return Brush && Brush->DrawAs != ESlateBrushDrawType::NoDrawType;
}

UTechNode* LiveTechNode(UTechBaseNode* Node)
{
    auto* TechNode = Cast<UTechNode>(Node);
    return IsValid(TechNode) ? TechNode : nullptr;
}
} // namespace

// With no live tech node at either end the result is false. With one, being open for unlocking is
// enough, so a link from the root lights up before its node is bought.
bool STechTreeWidget::IsConnectionUnlocked(UTechBaseNode* A, UTechBaseNode* B, UObject* Context)
{
    UTechNode* First = LiveTechNode(A);
    UTechNode* Second = LiveTechNode(B);
    if (First && Second)
    {
        return First->HasUnlocked(Context) || Second->HasUnlocked(Context);
    }
    UTechNode* Only = First ? First : Second;
    return Only && (Only->CanUnlock(Context, false) || Only->HasUnlocked(Context));
}

void STechTreeWidget::UpdateLines(UTechTree* Tree, UObject* Controller)
{
    Lines.Reset();
    if (!Tree)
    {
        TreeSize = FVector2D(32.f, 32.f);
        Invalidate(EInvalidateWidgetReason::Layout);
        return;
    }
    // The longer side stands for the box in every direction, so slanted lines are shortened by the
    // same amount as level ones.
    NodeExtent = FMath::Max(Tree->NodeSize.X, Tree->NodeSize.Y);
    TreeSize = Tree->Size;
    const TArray<UTechBaseNode*>& Nodes = Tree->Nodes;
    TArray<bool> Visible;
    for (UTechBaseNode* Node : Nodes)
    {
        UTechNode* TechNode = LiveTechNode(Node);
        // One entry per node, null ones included, so that an index into Nodes fits Visible too.
        // Nodes that are not tech nodes count as shown.
        Visible.Add(Node && (!TechNode || TechNode->ShouldBeVisible(Controller)));
    }
    // Moves the tree's origin to the middle of the area: with width 1000 and origin 100, a node at
    // 300 lands at 500 - 100 + 300 = 700.
    const FVector2D Offset(Tree->Size.X * 0.5f - Tree->Origin.X, Tree->Size.Y * 0.5f - Tree->Origin.Y);
    for (int32 I = 0; I < Nodes.Num(); ++I)
    {
        if (!Visible[I])
        {
            continue;
        }
        for (int32 P : Nodes[I]->ConnectedNodes)
        {
            // Connections are plain indexes, so one out of range, to a hidden node or to the node
            // itself is dropped.
            if (!Nodes.IsValidIndex(P) || !Visible[P] || P == I)
            {
                continue;
            }
            // A pair listed both ways was drawn from its first node.
            if (P < I && Nodes[P]->ConnectedNodes.Contains(I))
            {
                continue;
            }
            const FVector2D A = Offset + Nodes[I]->Position;
            const FVector2D B = Offset + Nodes[P]->Position;
            FVector2D Direction = B - A;
            // Nodes on the same spot have no direction; skipping the division avoids dividing by
            // zero.
            if (Direction.SizeSquared() > 1e-8f)
            {
                Direction = Direction / Direction.Size();
            }
            FTechTreeLine& Line = Lines.AddDefaulted_GetRef();
            Line.Center = (A + B) * 0.5f;
            Line.Length = (B - A).Size();
            // The angle passes through degrees and ends in radians, as Cos and Sin in OnPaint
            // need.
            Line.Angle = FMath::RadiansToDegrees(FMath::Atan2(Direction.Y, Direction.X)) * 0.017453294f;
            Line.bUnlocked = IsConnectionUnlocked(Nodes[I], Nodes[P], Controller);
        }
    }
    Invalidate(EInvalidateWidgetReason::Layout);
}

int32 STechTreeWidget::OnPaint(const FPaintArgs& Args, const FGeometry& AllottedGeometry, const FSlateRect& MyCullingRect,
                               FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                               bool bParentEnabled) const
{
    const FLinearColor Tint = ColorAndOpacity.Get().GetColor(InWidgetStyle.GetForegroundColor()) * InWidgetStyle.GetColorAndOpacityTint();
    const ESlateDrawEffect Effect = ShouldBeEnabled(bParentEnabled) ? ESlateDrawEffect::None : ESlateDrawEffect::DisabledEffect;
    const float Head = ArrowSize.Get();
    int32 Layer = LayerId;
    int32 LastUsed = LayerId;
    // Layer moves on after each box, so it ends one past the last one painted. LastUsed keeps the
    // layer really used, or LayerId if nothing was drawn.
    auto Box = [&](const FVector2D& Centre, const FVector2D& Size, const FSlateBrush* Brush, float Angle) {
        const FPaintGeometry Geometry = FPaintGeometry::From(AllottedGeometry, Centre - Size * 0.5f, Size);
        FSlateDrawElement::MakeRotatedBox(OutDrawElements, Layer, Geometry, Brush, Effect, Angle, nullptr, Tint);
        LastUsed = Layer;
    };
    for (const FTechTreeLine& Line : Lines)
    {
        // Takes half a node box off each end. Length 300 and extent 100 give 200, so the arrow
        // heads sit 100 either side of the centre; with heads of 20 the line is 180 long and ends
        // at their middles.
        const float Between = Line.Length - NodeExtent;
        const FVector2D Along(FMath::Cos(Line.Angle), FMath::Sin(Line.Angle));
        if (Draws(ArrowBrush))
        {
            Box(Line.Center + Along * (Between * 0.5f), FVector2D(Head, Head), ArrowBrush, Line.Angle);
            ++Layer;
            Box(Line.Center - Along * (Between * 0.5f), FVector2D(Head, Head), ArrowBrush, Line.Angle + PI);
            ++Layer;
        }
        const FSlateBrush* Brush = Line.bUnlocked ? UnlockedLineBrush : LineBrush;
        const float Width = Line.bUnlocked ? UnlockedLineWidth.Get() : LineWidth.Get();
        // Nodes closer than their boxes and arrow heads leave no line between them.
        if (Draws(Brush) && Between - Head > 0.f)
        {
            Box(Line.Center, FVector2D(Between - Head, Width), Brush, Line.Angle);
            ++Layer;
        }
    }
    return LastUsed;
}
