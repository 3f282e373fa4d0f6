/*
 * Turns a character into a rich text tag and turns that tag back into coloured words with a hover
 * tooltip. CreateCharacterDecoratorText writes the object's name into the tag, and the inline
 * decorator reads it back to find the character when the text block builds its runs. Hovering a
 * run goes through the decorator object to the strategy controller, which registers the tooltip
 * under the character's object name; leaving the run uses the same name to release it.
 */
#include "Widgets/CharacterDecorator.h"

#include "Characters/CharacterBase.h"
#include "Families/FamilyBase.h"
#include "Strategy/StrategyPlayerController.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"

namespace
{
FText ShownName(const UCharacterBase& Character, ECharacterNameType Type)
{
    switch (Type)
    {
    case ECharacterNameType::FirstNameOnly:
        return Character.GetFirstName();
    case ECharacterNameType::LastNameOnly:
        return Character.GetLastName();
    // The remaining name types, including values added later, show the title.
    default:
        return Character.GetTitle();
    }
}
} // namespace

FText UCharacterDecorator::CreateCharacterDecoratorText(const UCharacterBase* InCharacter, ECharacterNameType Type)
{
    if (!IsValid(InCharacter))
    {
        return FText::AsCultureInvariant("NULL CHARACTER!");
    }
    // The attribute carries the object's name because the shown name need not be unique, while the
    // shown name is escaped so that markup characters in it are not read as part of the tag. The
    // result is culture invariant, since the name has already been resolved to a plain string.
    return FText::AsCultureInvariant(FString("<character") + TessaronMarkup::Attribute("object", InCharacter->GetName()) + FString(">") +
                                     TessaronMarkup::Escape(ShownName(*InCharacter, Type).ToString()) + FString("</>"));
}

namespace
{
class FRichInlineCharacter : public FRichTextDecorator
{
public:
    FRichInlineCharacter(URichTextBlock* InOwner, UCharacterDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "character", "object");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        UCharacterDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        // The lookup can fail, for instance when the text outlives its character. The words are
        // then still drawn in the ordinary colour, but without any hover binding.
        UCharacterBase* Found = TessaronRuns::FindCharacter(Owner, TessaronRuns::Attribute(RunInfo, "object"));
        const bool bPlayer = Found && Found->IsPlayerCharacter();
        TSharedRef<SHoverHelper> Helper = TessaronRuns::Wrap(TessaronRuns::MakeWords(
            DefaultTextStyle, bPlayer ? Object->PlayerColorAndOpacity : Object->ColorAndOpacity, RunInfo.Content, false));
        if (!Found)
        {
            return Helper;
        }
        const FName ID = Found->GetFName();
        // The hover callbacks are stored with the run and may fire after these objects are gone,
        // so they capture weak pointers and resolve them on each call. ID is copied by value,
        // which lets the unhover work even when the character no longer exists.
        const TWeakObjectPtr<UCharacterDecorator> WeakDecorator(Object);
        const TWeakObjectPtr<URichTextBlock> WeakOwner(Owner);
        const TWeakObjectPtr<UCharacterBase> WeakCharacter(Found);
        TessaronRuns::BindHover(
            Helper,
            [=](const SHoverHelper& Run) {
                if (UCharacterDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnCharacterRunHovered(ID, Run, WeakOwner.Get(), WeakCharacter.Get(), 0.5f);
                }
            },
            [=] {
                if (UCharacterDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnRunUnhovered(ID);
                }
            });
        return Helper;
    }

private:
    // Weakly: the decorator object may go before the block's runs.
    TWeakObjectPtr<UCharacterDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UCharacterDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineCharacter>(InOwner, this);
}

void UCharacterDecorator::OnCharacterRunHovered(FName ID, const SHoverHelper& Run, URichTextBlock* Owner, UCharacterBase* Character, float StartTime)
{
    AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this);
    if (!Controller)
    {
        return;
    }
    if (UCharacterTooltip* Tooltip = UCharacterTooltip::CreateCharacterTooltip(Controller, WidgetClass, Character, ID, StartTime, nullptr))
    {
        Controller->RegisterTooltip(Owner, ID, Tooltip);
        // Beside the hovered words, not the whole block.
        Tooltip->SetOwnerFromGeometry(Run.GetCachedGeometry());
        Tooltip->SetIsOwnerHovered(true);
    }
}

void UCharacterDecorator::OnRunUnhovered(FName ID)
{
    if (AStrategyPlayerController* Controller = TessaronRuns::StrategyControllerOf(this))
    {
        Controller->UnhoverTooltip(ID);
    }
}
