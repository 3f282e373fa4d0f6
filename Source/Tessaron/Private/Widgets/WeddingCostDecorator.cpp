/*
 * Shows wedding names inside rich text and opens a cost tooltip while the pointer is over them.
 * CreateWeddingCostDecoratorText writes the markup, the inline decorator recognises it, and
 * FindWeddingCost resolves the row when the run's widget is built. Hover callbacks then go through
 * the decorator object to the strategy controller, with the row name identifying the tooltip on
 * both hover and unhover.
 */
#include "Widgets/WeddingCostDecorator.h"

#include "DataTable.h"
#include "Families/DiplomacyTypes.h"
#include "Families/FamilyBase.h"
#include "GameInstance/Tessaron_GameInstance.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"

FText UWeddingCostDecorator::CreateWeddingCostDecoratorText(FName Row, FText WeddingName)
{
    // The tag and attribute names must match those in Supports and CreateDecoratorWidget, or the
    // run is not recognised. The name is escaped so that markup characters in it cannot end the
    // tag early.
    return FText::AsCultureInvariant(FString("<weddingcost") + TessaronMarkup::Attribute("id", Row.ToString()) + FString(">") +
                                     TessaronMarkup::Escape(WeddingName.ToString()) + FString("</>"));
}

bool UWeddingCostDecorator::FindWeddingCost(const URichTextBlock* Owner, FName Row, TArray<FResourceValue>& OutCost)
{
    // Emptied first, so a failed lookup never leaves an earlier cost in the caller's array.
    OutCost.Empty();
    const UTessaron_GameInstance* Campaign = TessaronRuns::GameInstanceOf(Owner);
    // The table is read from the first family in the campaign, whichever family the text is about.
    const UFamilyBase* First = Campaign && !Campaign->Families.IsEmpty() ? Campaign->Families[0] : nullptr;
    const UDataTable* Table = IsValid(First) ? First->WeddingCost : nullptr;
    const UScriptStruct* RowStruct = Table ? Table->GetRowStruct() : nullptr;
    // The cast below is unchecked, so the table's row type must be proven to be FWeddingCost or
    // derived from it first.
    if (Row.IsNone() || !RowStruct || !RowStruct->IsChildOf(FWeddingCost::StaticStruct()))
    {
        return false;
    }
    const FWeddingCost* Found = reinterpret_cast<const FWeddingCost*>(Table->FindRowUnchecked(Row));
    if (!Found)
    {
        return false;
    }
    OutCost = Found->Cost;
    return true;
}

namespace
{
class FRichInlineWeddingCost : public FRichTextDecorator
{
public:
    FRichInlineWeddingCost(URichTextBlock* InOwner, UWeddingCostDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "weddingcost", "id");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        const FName ID(TessaronRuns::Attribute(RunInfo, "id"));
        TArray<FResourceValue> Cost;
        // Looked up once, when the run is built. The hover callback carries a copy of this cost,
        // so later table changes show only after the text is rebuilt.
        const bool bFound = UWeddingCostDecorator::FindWeddingCost(Owner, ID, Cost);
        UWeddingCostDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        TSharedRef<SHoverHelper> Helper = TessaronRuns::Wrap(TessaronRuns::MakeWords(DefaultTextStyle, Object->ColorAndOpacity, RunInfo.Content, false));
        // Without its row the words show with no tooltip: an unknown wedding is not a free one.
        if (!bFound)
        {
            return Helper;
        }
        // The callbacks are stored and may run after the decorator or text block is gone. Weak
        // copies let them do nothing for a dead decorator instead of following a dangling pointer.
        const TWeakObjectPtr<UWeddingCostDecorator> WeakDecorator(Object);
        const TWeakObjectPtr<URichTextBlock> WeakOwner(Owner);
        TessaronRuns::BindHover(
            Helper,
            [=](const SHoverHelper& Run) {
                if (UWeddingCostDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnWeddingCostRunHovered(ID, Run, WeakOwner.Get(), Cost, 0.5f);
                }
            },
            [=] {
                if (UWeddingCostDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnRunUnhovered(ID);
                }
            });
        return Helper;
    }

private:
    TWeakObjectPtr<UWeddingCostDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UWeddingCostDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineWeddingCost>(InOwner, this);
}

void UWeddingCostDecorator::OnWeddingCostRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, const TArray<FResourceValue>& Cost,
                                                    float StartTime)
{
    AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this);
    if (!Controller)
    {
        return;
    }
    if (UWeddingCostTooltip* Tooltip = UWeddingCostTooltip::CreateWeddingCostTooltip(Controller, WidgetClass, Cost, ID, StartTime))
    {
        // Registered under the row name, the same key that OnRunUnhovered passes.
        Controller->RegisterTooltip(Owner, ID, Tooltip);
        // Uses the hovered run's geometry, not the whole text block's, so the tooltip's owner area
        // is just the words.
        Tooltip->SetOwnerFromGeometry(Run.GetCachedGeometry());
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UWeddingCostDecorator::OnRunUnhovered(FName ID)
{
    if (AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this))
    {
        Controller->UnhoverTooltip(ID);
    }
}
