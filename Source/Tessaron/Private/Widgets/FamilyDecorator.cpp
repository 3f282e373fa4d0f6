/*
 * Writes family names as tagged rich text and turns them into coloured words with a tooltip on
 * hover. CreateFamilyDecoratorText makes the tag, the decorator class draws it, and its hover
 * callbacks return to OnFamilyRunHovered and OnRunUnhovered on the decorator object. The family's
 * FName links the two calls: the tooltip is registered and released under it.
 */
#include "Widgets/FamilyDecorator.h"

#include "Families/FamilyBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"

FText UFamilyDecorator::CreateFamilyDecoratorText(const UFamilyBase* InFamily)
{
    if (!IsValid(InFamily))
    {
        return FText::AsCultureInvariant("NULL FAMILY!");
    }
    // The surname is the tag's content and is escaped, so that markup characters in a name cannot
    // end or alter the tag. The object name travels separately as the lookup key.
    return FText::AsCultureInvariant(FString("<family") + TessaronMarkup::Attribute("object", InFamily->GetName()) + FString(">") +
                                     TessaronMarkup::Escape(InFamily->Surname.ToString()) + FString("</>"));
}

namespace
{
class FRichInlineFamily : public FRichTextDecorator
{
public:
    FRichInlineFamily(URichTextBlock* InOwner, UFamilyDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "family", "object");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        UFamilyDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        UFamilyBase* Found = TessaronRuns::FindFamily(Owner, TessaronRuns::Attribute(RunInfo, "object"));
        // A family that is not found counts as not the player's and gets the ordinary colour.
        const bool bPlayer = Found && Found->bIsPlayer;
        TSharedRef<SHoverHelper> Helper = TessaronRuns::Wrap(TessaronRuns::MakeWords(
            DefaultTextStyle, bPlayer ? Object->PlayerColorAndOpacity : Object->ColorAndOpacity, RunInfo.Content, false));
        // The words from the text are still shown for an unknown family, but without hover
        // handling, as there is nothing to describe.
        if (!Found)
        {
            return Helper;
        }
        // Copied into both callbacks, so leaving the words can still release the tooltip when the
        // family has gone in the meantime.
        const FName ID = Found->GetFName();
        const TWeakObjectPtr<UFamilyDecorator> WeakDecorator(Object);
        const TWeakObjectPtr<URichTextBlock> WeakOwner(Owner);
        const TWeakObjectPtr<UFamilyBase> WeakFamily(Found);
        TessaronRuns::BindHover(
            Helper,
            [=](const SHoverHelper& Run) {
                if (UFamilyDecorator* Live = WeakDecorator.Get())
                {
                    // The owner and family may have become null since binding. CreateFamilyTooltip
                    // turns down a family that is not live, and then nothing is registered.
                    Live->OnFamilyRunHovered(ID, Run, WeakOwner.Get(), WeakFamily.Get(), 0.5f);
                }
            },
            [=] {
                if (UFamilyDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnRunUnhovered(ID);
                }
            });
        return Helper;
    }

private:
    // Weakly: the decorator object may go before the block's runs.
    TWeakObjectPtr<UFamilyDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UFamilyDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineFamily>(InOwner, this);
}

void UFamilyDecorator::OnFamilyRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, UFamilyBase* Family, float StartTime)
{
    AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this);
    if (!Controller)
    {
        return;
    }
    // Passing ID explicitly avoids the shared fallback name, so the tooltip carries the same name
    // that OnRunUnhovered releases.
    if (UFamilyTooltip* Tooltip = UFamilyTooltip::CreateFamilyTooltip(Controller, WidgetClass, Family, ID, StartTime, nullptr))
    {
        Controller->RegisterTooltip(Owner, ID, Tooltip);
        // Beside the hovered words, not the whole block.
        Tooltip->SetOwnerFromGeometry(Run.GetCachedGeometry());
        // Marked as hovered last, after the tooltip is registered and placed.
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UFamilyDecorator::OnRunUnhovered(FName ID)
{
    if (AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this))
    {
        Controller->UnhoverTooltip(ID);
    }
}
