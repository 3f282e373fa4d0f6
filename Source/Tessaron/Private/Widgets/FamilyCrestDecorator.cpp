/*
 * Writes and renders an inline tag that shows a family's crest inside rich text, optionally
 * followed by its surname. CreateFamilyCrestDecoratorText produces the tag, and the decorator
 * class recognises it, finds the family again by object name and builds the Slate widgets. The
 * attribute names "object" and "text" must stay the same on both sides.
 */
#include "Widgets/FamilyCrestDecorator.h"

#include "Families/FamilyBase.h"
#include "MaterialInterface.h"
#include "Slate/SBoxPanel.h"
#include "Slate/STextBlock.h"
#include "Widgets/InlineImages.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"

FText UFamilyCrestDecorator::CreateFamilyCrestDecoratorText(const UFamilyBase* InFamily, bool InShowText)
{
    if (!IsValid(InFamily))
    {
        return FText::AsCultureInvariant("NULL FAMILY!");
    }
    // The tag stores the object's name rather than the surname, because FindFamily looks the
    // family up by it. It closes itself and has no content; the surname is read from the family
    // when the run is drawn.
    return FText::AsCultureInvariant(FString("<familycrest") + TessaronMarkup::Attribute("object", InFamily->GetName()) +
                                     TessaronMarkup::Attribute("text", InShowText ? FString("1") : FString("0")) + FString("/>"));
}

namespace
{
class FRichInlineFamilyCrest : public FRichTextDecorator
{
public:
    FRichInlineFamilyCrest(URichTextBlock* InOwner, UFamilyCrestDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "familycrest", "object");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        if (!Decorator.IsValid())
        {
            return nullptr;
        }
        // A family no longer known keeps its place in the line as an empty crest.
        const UFamilyBase* Family = TessaronRuns::FindFamily(Owner, TessaronRuns::Attribute(RunInfo, "object"));
        TSharedRef<SInlineFamilyCrest> Crest = SNew(SInlineFamilyCrest);
        Crest->Construct(TessaronInlineImages::MakeBrush(Family ? Family->Icon : nullptr), DefaultTextStyle, std::nullopt, std::nullopt,
                         TessaronRuns::ReadStretch(RunInfo));
        const FString ShowText = TessaronRuns::Attribute(RunInfo, "text");
        // The surname needs a known family and a value of exactly "1" or "yes". The writer above
        // emits "0" for a bare crest, so the attribute's presence is not enough, and "Yes" fails
        // the case-sensitive comparison.
        const bool bShowSurname = Family && TessaronRuns::HasAttribute(RunInfo, "text") &&
                                  (ShowText.Equals("1", ESearchCase::CaseSensitive) || ShowText.Equals("yes", ESearchCase::CaseSensitive));
        if (!bShowSurname)
        {
            return Crest;
        }
        TSharedRef<STextBlock> Surname = SNew(STextBlock);
        Surname->SetTextStyle(DefaultTextStyle);
        Surname->SetText(Family->Surname);
        TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
        // Both slots take their natural width and are centred vertically, so crest and surname sit
        // side by side on the text line.
        Row->AddSlot().AutoWidth().HAlign(HAlign_Left).VAlign(VAlign_Center)[Crest];
        Row->AddSlot().AutoWidth().VAlign(VAlign_Center)[Surname];
        return Row;
    }

private:
    // Held weakly, so a text decorator that lives longer than this object finds it gone and
    // creates no widget.
    TWeakObjectPtr<UFamilyCrestDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UFamilyCrestDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineFamilyCrest>(InOwner, this);
}
