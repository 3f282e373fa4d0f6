/*
 * Turns resource tags in rich text into inline Slate widgets with hover tooltips. For each run,
 * FRichInlineResource looks the resource up by name and first tries a content widget of the
 * decorator's ResourceWidgetClass; when that yields nothing it builds a row of icon and title.
 * Both forms end in Bind, which sends hover and unhover back to the decorator through weak
 * pointers. CreateResourceDecoratorText is the writing side: it produces the tag that this
 * decorator reads.
 */
#include "Widgets/ResourceDecorator.h"

#include "Locations/ResourceData.h"
#include "GameInstance/Tessaron_AssetManager.h"
#include "Slate/SBoxPanel.h"
#include "Widgets/InlineImages.h"
#include "Widgets/MarkupText.h"
#include "Widgets/RichTextRuns.h"

// The tag carries the object's name, which FindResource looks up again when the text is shown. A
// null resource still yields a tag, with an empty name. The text is culture invariant because it
// is markup and must not change with the language.
FText UResourceDecorator::CreateResourceDecoratorText(UResourceData* Resource)
{
    return FText::AsCultureInvariant(FString("<resource") + TessaronMarkup::Attribute("name", Resource ? Resource->GetName() : FString()) +
                                     FString("/>"));
}

// The native default does nothing, so a subclass need not supply the event.
void UResourceDecoratorWidget::OnSetup_Implementation() {}

namespace
{
// The hover helper of a resource run shown as a content widget: the widget object lives as
// long as the run's widgets (its layout widget alone would not keep it from collection).
class SResourceWidgetRun : public SHoverHelper
{
public:
    // InWidget must not be null, as it is used at once; MakeWidgetForm checks it first. Rooting is
    // balanced by the destructor, so the widget is released with the last reference to this run.
    explicit SResourceWidgetRun(UUserWidget* InWidget) : Widget(InWidget) { Widget->AddToRoot(); }
    ~SResourceWidgetRun() override
    {
        // The object can already be gone, for instance when the engine tears down its objects at
        // exit, so the root is taken back only through a live pointer.
        if (Widget.IsValid())
        {
            Widget->RemoveFromRoot();
        }
    }

private:
    TWeakObjectPtr<UUserWidget> Widget;
};

// By the name as written: names compare with case here, and an FName would give back the
// spelling it was first made with.
UResourceData* FindResource(const FString& Name)
{
    // The lookup fills a soft reference, and the load blocks until the asset is in memory. Both an
    // unknown name and a failed load give null, which the caller accepts.
    TSoftObjectPtr<UResourceData> Reference;
    if (!UTessaron_AssetManager::GetResourceByName(Name, Reference))
    {
        return nullptr;
    }
    return Reference.LoadSynchronous();
}

class FRichInlineResource : public FRichTextDecorator
{
public:
    FRichInlineResource(URichTextBlock* InOwner, UResourceDecorator* InDecorator) : FRichTextDecorator(InOwner), Decorator(InDecorator) {}

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return TessaronRuns::Supports(Run, Text, "resource", "name");
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        UResourceDecorator* Object = Decorator.Get();
        if (!Object)
        {
            return nullptr;
        }
        const FString Name = TessaronRuns::Attribute(RunInfo, "name");
        // Serves just as the run's key in the hover events. The lookup takes the string instead,
        // because an FName compares without case.
        const FName ID(Name);
        UResourceData* Resource = FindResource(Name);
        if (TSharedPtr<SHoverHelper> Widget = MakeWidgetForm(*Object, RunInfo, Resource, ID))
        {
            return Widget;
        }
        // An unknown resource does not drop the run: it goes on with a null icon and an empty
        // title.
        UMaterialInterface* Icon = Resource ? Resource->Icon.LoadSynchronous() : nullptr;
        TSharedRef<SInlineResourceIcon> Image = SNew(SInlineResourceIcon);
        Image->Construct(TessaronInlineImages::MakeBrush(Icon), DefaultTextStyle, TessaronRuns::ReadSize(RunInfo, "width"),
                         TessaronRuns::ReadSize(RunInfo, "height"), TessaronRuns::ReadStretch(RunInfo));
        // The title is hidden only if the attribute converts to a number of zero or less: text="0"
        // hides it, text="1" shows it, and a value that does not convert leaves it shown.
        int32 ShowTitle = 1;
        const bool bHidesTitle = TessaronRuns::Attribute(RunInfo, "text").ToInt32(ShowTitle) && ShowTitle <= 0;
        TSharedRef<STextBlock> Title = SNew(STextBlock);
        Title->SetTextStyle(DefaultTextStyle);
        Title->SetText(Resource && !bHidesTitle ? Resource->Title.Text : FText());
        TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
        Row->AddSlot().AutoWidth().HAlign(HAlign_Left).VAlign(VAlign_Center)[Image];
        Row->AddSlot().AutoWidth().VAlign(VAlign_Center)[Title];
        TSharedRef<SHoverHelper> Helper = TessaronRuns::Wrap(Row);
        Bind(Helper, *Object, ID, Icon);
        return Helper;
    }

private:
    // Null is no error here but tells the caller to fall back to icon and title. The widget form
    // needs a found resource, a "value" attribute and a class that is set, loads and derives from
    // UResourceDecoratorWidget.
    TSharedPtr<SHoverHelper> MakeWidgetForm(UResourceDecorator& Object, const FTextRunInfo& RunInfo, UResourceData* Resource, FName ID) const
    {
        if (!Resource || !TessaronRuns::HasAttribute(RunInfo, "value") || Object.ResourceWidgetClass.IsNull())
        {
            return nullptr;
        }
        UClass* Class = Object.ResourceWidgetClass.LoadSynchronous();
        if (!Class || !Class->IsChildOf(UResourceDecoratorWidget::StaticClass()))
        {
            return nullptr;
        }
        UResourceDecoratorWidget* Widget = Cast<UResourceDecoratorWidget>(::CreateWidget(&Object, Class));
        if (!Widget)
        {
            return nullptr;
        }
        // Value and Resource are set before TakeWidget, since building the Slate widget runs the
        // construct events, which may read them.
        Widget->Value = TessaronRuns::ReadLeadingInteger(TessaronRuns::Attribute(RunInfo, "value"));
        Widget->Resource = Resource;
        TSharedRef<SResourceWidgetRun> Helper = MakeShared<SResourceWidgetRun>(Widget);
        Helper->SetContent(Widget->TakeWidget());
        Bind(Helper, Object, ID, nullptr);
        return Helper;
    }

    // The lambdas copy the ID and the weak pointers and do not capture this, so a hover may arrive
    // after the objects were collected. With a dead decorator nothing happens; a dead owner or
    // icon is passed on as null.
    void Bind(const TSharedRef<SHoverHelper>& Helper, UResourceDecorator& Object, FName ID, UMaterialInterface* Icon) const
    {
        const TWeakObjectPtr<UResourceDecorator> WeakDecorator(&Object);
        const TWeakObjectPtr<URichTextBlock> WeakOwner(Owner);
        const TWeakObjectPtr<UMaterialInterface> WeakIcon(Icon);
        TessaronRuns::BindHover(
            Helper,
            [=](const SHoverHelper& Run) {
                if (UResourceDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnTooltipRunHovered(ID, Run, WeakOwner.Get(), FText(), WeakIcon.Get(), FText());
                }
            },
            [=] {
                if (UResourceDecorator* Live = WeakDecorator.Get())
                {
                    Live->OnRunUnhovered(ID);
                }
            });
    }

    TWeakObjectPtr<UResourceDecorator> Decorator;
};
} // namespace

TSharedPtr<ITextDecorator> UResourceDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FRichInlineResource>(InOwner, this);
}
