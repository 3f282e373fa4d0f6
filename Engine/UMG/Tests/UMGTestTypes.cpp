/*
 * Writes a short text entry into one process-wide array from the widget hooks and event handlers,
 * so a test can compare the order of calls with an expected list. The probe widget builds its own
 * small tree and logs its life cycle; the base-first, base-last, drag and drop widgets extend it
 * by overriding hooks. The rich-text decorators turn runs into an image widget or restyled text,
 * and the shared block draws its decorator objects from a static pool. Log and pool both outlive a
 * single test, so the log has to be emptied before its contents are compared.
 */
#include "UMGTestTypes.h"

#include "Blueprint/WidgetBlueprintLibrary.h"
#include "Components/CanvasPanel.h"
#include "Slate/SBox.h"
#include "Slate/SImage.h"

// The local static is built on the first call, so the order in which other statics start up does
// not matter. Callers get a reference and append to, empty or trim the one array in place.
TArray<FString>& UMGTestLog::Get()
{
    static TArray<FString> Log;
    return Log;
}

// Compares whole entries, so counting "W:Construct" does not pick up "W:OwnConstruct".
int32 UMGTestLog::Count(const FString& Entry)
{
    int32 N = 0;
    for (const FString& E : Get())
    {
        N += E.Equals(Entry) ? 1 : 0;
    }
    return N;
}

void UTestProbeWidget::NativeOnInitialized()
{
    UUserWidget::NativeOnInitialized();
    // A tree that already has a root is kept; the canvas is built only for an empty one.
    if (!WidgetTree->RootWidget)
    {
        // The widget names repeat those of the Canvas and Picture properties, through which the
        // tests reach the tree; keep both in step.
        UCanvasPanel* Root = WidgetTree->ConstructWidget<UCanvasPanel>(UCanvasPanel::StaticClass(), "Canvas");
        UImage* Image = WidgetTree->ConstructWidget<UImage>(UImage::StaticClass(), "Picture");
        Image->Brush.ImageSize = FVector2D(50.f, 50.f);
        UCanvasPanelSlot* ImageSlot = Root->AddChildToCanvas(Image);
        // With auto size the slot takes the image's desired size, here the 50 x 50 of the brush.
        ImageSlot->SetAutoSize(true);
        WidgetTree->RootWidget = Root;
    }
    UMGTestLog::Add(this, "Initialized");
}

void UTestProbeWidget::NativeConstruct()
{
    UUserWidget::NativeConstruct();
    UMGTestLog::Add(this, "Construct");
}

void UTestProbeWidget::NativeDestruct()
{
    // Logged before the base step, the mirror of NativeConstruct, which logs after it.
    UMGTestLog::Add(this, "Destruct");
    UUserWidget::NativeDestruct();
}

void UTestProbeWidget::NativeTick(const FGeometry& MyGeometry, float InDeltaTime)
{
    UUserWidget::NativeTick(MyGeometry, InDeltaTime);
    UMGTestLog::Add(this, "Tick");
}

void UTestProbeWidget::NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    UMGTestLog::Add(this, "Enter");
}

void UTestProbeWidget::NativeOnMouseLeave(const FPointerEvent& InMouseEvent)
{
    UMGTestLog::Add(this, "Leave");
}

void UTestBaseFirstWidget::NativeConstruct()
{
    UTestProbeWidget::NativeConstruct();
    // The base call has already logged "Construct", so a widget W leaves "W:Construct", then
    // "W:OwnConstruct".
    UMGTestLog::Add(this, "OwnConstruct");
}

void UTestBaseFirstWidget::NativeDestruct()
{
    UTestProbeWidget::NativeDestruct();
    UMGTestLog::Add(this, "OwnDestruct");
}

void UTestBaseLastWidget::NativeConstruct()
{
    // Logging ahead of the base call gives the reverse order: "W:OwnConstruct", then
    // "W:Construct".
    UMGTestLog::Add(this, "OwnConstruct");
    UTestProbeWidget::NativeConstruct();
}

void UTestBaseLastWidget::NativeDestruct()
{
    UMGTestLog::Add(this, "OwnDestruct");
    UTestProbeWidget::NativeDestruct();
}

namespace
{
FLinearColor ColorNamed(const FString& Name)
{
    if (Name == "red")
    {
        return FLinearColor(1.f, 0.f, 0.f, 1.f);
    }
    if (Name == "green")
    {
        return FLinearColor(0.f, 1.f, 0.f, 1.f);
    }
    return FLinearColor(1.f, 1.f, 1.f, 1.f);
}

// An image whose brush the widget owns.
class SOwnedImage : public SImage
{
public:
    // The member is copied before the body runs, so SetImage gets the address of a filled brush
    // that lives as long as the widget. The caller's brush is a local and would be gone by the
    // time of painting.
    explicit SOwnedImage(const FSlateBrush& InBrush) : Brush(InBrush) { SetImage(&Brush); }

private:
    FSlateBrush Brush;
};

class FTestImageRuns : public FRichTextDecorator
{
public:
    using FRichTextDecorator::FRichTextDecorator;

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        // A run with no "src" value is refused here, so CreateDecoratorWidget can count on finding
        // one.
        return Run.Name.Equals("img", ESearchCase::IgnoreCase) && !Run.GetMetaData(Text, "src").IsEmpty();
    }

protected:
    TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const override
    {
        // Each side falls back on its own: a run with only a width of 40 gives 40 x 20.
        int32 Width = 20;
        int32 Height = 20;
        if (const FString* W = RunInfo.MetaData.Find("width"))
        {
            W->ToInt32(Width);
        }
        if (const FString* H = RunInfo.MetaData.Find("height"))
        {
            H->ToInt32(Height);
        }
        FSlateBrush Brush = FSlateBrush::Solid(ColorNamed(RunInfo.MetaData.FindRef("src")));
        Brush.ImageSize = FVector2D(static_cast<float>(Width), static_cast<float>(Height));
        return MakeShared<SOwnedImage>(Brush);
    }
};

class FTestBigRuns : public FRichTextDecorator
{
public:
    using FRichTextDecorator::FRichTextDecorator;

    bool Supports(const FTextRunParseResults& Run, const FString& Text) const override
    {
        return Run.Name.Equals("b", ESearchCase::IgnoreCase);
    }

protected:
    void CreateDecoratorText(const FTextRunInfo& RunInfo, FTextBlockStyle& InOutTextStyle, FString& InOutString) const override
    {
        InOutTextStyle.Font.Size *= 2;
        InOutString = InOutString.ToUpper();
    }
};
} // namespace

TSharedPtr<ITextDecorator> UTestImageDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FTestImageRuns>(InOwner);
}

TSharedPtr<ITextDecorator> UTestBigTextDecorator::CreateDecorator(URichTextBlock* InOwner)
{
    return MakeShared<FTestBigRuns>(InOwner);
}

FReply UTestDragSource::NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent)
{
    // The press only asks for drag detection; NativeOnDragDetected supplies the operation once the
    // pointer has really been dragged.
    return UWidgetBlueprintLibrary::DetectDragIfPressed(InMouseEvent, this, EKeys::LeftMouseButton).NativeReply;
}

void UTestDragSource::NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent, UDragDropOperation*& OutOperation)
{
    UMGTestLog::Add(this, "DragDetected");
    OutOperation = NewObject<UDragDropOperation>(GetTransientPackage());
    // The tag carries the source's name to the target, so a source S dropped on a target T is
    // logged as "T:Drop:S".
    OutOperation->Tag = GetName();
}

void UTestDragSource::NativeOnDragCancelled(const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation)
{
    UMGTestLog::Add(this, "SourceCancelled");
}

bool UTestDropTarget::NativeOnDrop(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation)
{
    UMGTestLog::Get().Add(GetName() + ":Drop:" + InOperation->Tag);
    return true;
}

void UTestDropTarget::NativeOnDragEnter(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation)
{
    UMGTestLog::Add(this, "DragEnter");
}

void UTestEventListener::OnDropped(UDragDropOperation* Operation)
{
    UMGTestLog::Get().Add("Listener:Dropped:" + Operation->Tag);
}

void UTestEventListener::OnCancelled(UDragDropOperation* Operation)
{
    UMGTestLog::Get().Add("Listener:Cancelled:" + Operation->Tag);
}

void UTestEventListener::OnClicked()
{
    UMGTestLog::Get().Add("Listener:Clicked");
}

void UTestEventListener::OnChecked(bool bIsChecked)
{
    UMGTestLog::Get().Add(bIsChecked ? "Listener:Checked" : "Listener:Unchecked");
}

void UTestEventListener::OnCommitted(const FText& Text, ETextCommit CommitMethod)
{
    // Any commit other than by the Enter key ends in ":Other"; the text "abc" with Enter gives
    // "Listener:Committed:abc:Enter".
    UMGTestLog::Get().Add("Listener:Committed:" + Text.ToString() + (CommitMethod == ETextCommit::OnEnter ? ":Enter" : ":Other"));
}

void UTestEventListener::OnSelected(FString SelectedItem, ESelectInfo SelectionType)
{
    UMGTestLog::Get().Add("Listener:Selected:" + SelectedItem);
}

TArray<URichTextBlockDecorator*>& UTestSharedDecoratorBlock::Pool()
{
    static TArray<URichTextBlockDecorator*> Shared;
    return Shared;
}

void UTestSharedDecoratorBlock::UpdateStyleData()
{
    // The decorators are gathered along with the style instance, so while one exists the list
    // stays as it is.
    if (HasStyleInstance())
    {
        return;
    }
    RebuildStyleInstance();
    InstanceDecorators.Empty();
    for (const TSubclassOf<URichTextBlockDecorator>& DecoratorClass : DecoratorClasses)
    {
        UClass* Class = DecoratorClass.Get();
        if (!Class)
        {
            continue;
        }
        // The class must be the same one, so an object of a subclass is not reused. IsValid passes
        // over destroyed objects, for which a new one is then made.
        URichTextBlockDecorator* const* Found =
            Pool().FindByPredicate([Class](const URichTextBlockDecorator* D) { return IsValid(D) && D->GetClass() == Class; });
        URichTextBlockDecorator* Decorator = Found ? *Found : nullptr;
        if (!Decorator)
        {
            Decorator = NewObject<URichTextBlockDecorator>(GetTransientPackage(), Class);
            // The static array is no UPROPERTY, so the garbage collector does not see its
            // pointers; without the root flag a collection could free the object and leave a stale
            // pointer in the pool.
            Decorator->AddToRoot();
            Pool().Add(Decorator);
        }
        InstanceDecorators.Add(Decorator);
    }
}
