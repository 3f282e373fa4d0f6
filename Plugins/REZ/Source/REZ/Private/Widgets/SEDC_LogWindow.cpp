/*
 * Builds the log window and moves text between its controls, a message store and a log capture.
 * Construct makes the store and capture first, then the widgets, and binds the capture last. From
 * then on a log line goes through OnLogLine into the store, which holds the filter and the
 * selected categories, and the view scrolls along while bAutoScroll is set. The search and
 * category handlers change the store and refresh it. ShutdownLogCapture drops the store, so
 * handlers that use it test the pointer first.
 */
#include "SEDC_LogWindow.h"

#include "Slate/SBox.h"
#include "Slate/SBoxPanel.h"
#include "Slate/SButton.h"
#include "Slate/SEditableText.h"
#include "Slate/SMultiLineEditableTextBox.h"
#include "Slate/STextBlock.h"
#include "Widgets/EDC_LogMarshaller.h"
#include "Widgets/EDC_LogMessage.h"
#include "Widgets/EDC_LogOutputDevice.h"

#include <cmath>

namespace
{
const FLinearColor Grey(0.5f, 0.5f, 0.5f, 1.f);
const FLinearColor Black(0.f, 0.f, 0.f, 1.f);

// One brush serves the panels, which set their own colour over it: black for labelled rows, grey
// for the right column.
FSlateBrush MakePanelBrush()
{
    FSlateBrush Brush;
    Brush.ImageSize = FVector2D(0.f, 0.f);
    Brush.Margin = FMargin(0.f);
    Brush.TintColor = FSlateColor(Grey);
    Brush.DrawAs = ESlateBrushDrawType::Image;
    return Brush;
}
} // namespace

// PanelBrush is made in the initialiser list because Construct, in the body, already hands out its
// address.
SEDC_LogWindow::SEDC_LogWindow(const FArguments& InArgs) : PanelBrush(MakePanelBrush())
{
    Construct(InArgs);
}

SEDC_LogWindow::~SEDC_LogWindow()
{
    // The handler holds a raw pointer to this window, so it is cleared in case the capture is
    // still held elsewhere and outlives the window.
    if (OutputDevice)
    {
        OutputDevice->OnLog = nullptr;
    }
}

void SEDC_LogWindow::Construct(const FArguments& InArgs)
{
    LogBackgroundBrush = *FCoreStyle::Get().GetBrush("BlackBrush");
    ScrollThumbBrush = *FCoreStyle::Get().GetBrush("WhiteBrush");

    // The text box gets this style by address, so it is built in a member and not in a local that
    // would end with this function.
    LogTextBoxStyle = FEditableTextBoxStyle::GetDefault();
    LogTextBoxStyle.BackgroundImageNormal = LogBackgroundBrush;
    LogTextBoxStyle.BackgroundImageHovered = LogBackgroundBrush;
    LogTextBoxStyle.BackgroundImageFocused = LogBackgroundBrush;
    LogTextBoxStyle.BackgroundImageReadOnly = LogBackgroundBrush;
    LogTextBoxStyle.BackgroundColor = FSlateColor(Grey);
    LogTextBoxStyle.ScrollBarStyle = FScrollBarStyle::GetDefault();
    LogTextBoxStyle.ScrollBarStyle.NormalThumbImage = ScrollThumbBrush;
    LogTextBoxStyle.ScrollBarStyle.HoveredThumbImage = ScrollThumbBrush;
    LogTextBoxStyle.ScrollBarStyle.DraggedThumbImage = ScrollThumbBrush;

    Messages = InArgs.Messages;
    OutputDevice = MakeShared<FEDC_LogOutputDevice>();
    // Must come before BuildWidgetTree, which asks the store for text styles and gives it to the
    // text box.
    MessagesTextMarshaller = MakeShared<FEDC_LogMarshaller>(InArgs.Messages);

    // The tree comes before the binding because a line that arrives needs CategoryBox, which
    // AddLogCategory uses without a null check.
    ChildSlot.AttachWidget(BuildWidgetTree());
    BindLogOutput();
}

// The label takes its own width and the field the rest of the row. It reads the store without a
// check, so call it only while the store exists.
TSharedRef<SWidget> SEDC_LogWindow::MakeLabeledRow(const char* Label, const TSharedRef<SWidget>& Field) const
{
    TSharedRef<STextBlock> LabelText = SNew(STextBlock);
    LabelText->SetText(FString(Label));
    LabelText->SetTextStyle(MessagesTextMarshaller->GetStyle(FName("Log.Normal")));

    TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
    Row->AddSlot().AutoWidth()[LabelText];
    Row->AddSlot().FillWidth(1.f)[Field];

    TSharedRef<SBorder> Border = SNew(SBorder);
    Border->SetBorderImage(&PanelBrush);
    Border->SetBorderBackgroundColor(FSlateColor(Black));
    Border->SetPadding(FMargin(0.f));
    Border->SetContent(Row);
    return Border;
}

TSharedRef<SWidget> SEDC_LogWindow::BuildWidgetTree()
{
    SAssignNew(LogTextBox, SMultiLineEditableTextBox);
    LogTextBox->SetStyle(&LogTextBoxStyle);
    LogTextBox->SetTextStyle(MessagesTextMarshaller->GetStyle(FName("Log.Normal")));
    LogTextBox->SetForegroundColor(FSlateColor(Grey));
    LogTextBox->SetIsReadOnly(true);
    LogTextBox->SetAlwaysShowScrollbars(true);
    // These handlers capture this as a raw pointer, so the widgets rely on the window being alive
    // whenever they call back.
    LogTextBox->SetOnVerticalScrollBarUserScrolled([this](float Offset) { OnUserScrolled(Offset); });
    LogTextBox->SetMarshaller(MessagesTextMarshaller);

    SAssignNew(SearchBox, SSearchBox);
    SearchBox->SetHintText(TAttribute<FText>::Create([this] { return GetSearchText(); }));
    SearchBox->SetOnTextChanged([this](const FText& Text) { OnSearchTextChanged(Text); });
    // Filtering already happens on each change, so the commit handler has an empty body.
    SearchBox->SetOnTextCommitted([this](const FText& Text, ETextCommit Commit) { OnSearchTextCommitted(Text, Commit); });

    SAssignNew(CommandTextBox, SEditableTextBox);
    // The box reads its text from CommandText, so emptying that member empties the box without a
    // call to it.
    CommandTextBox->SetText(TAttribute<FText>::Create([this] { return GetCommandText(); }));
    CommandTextBox->SetOnTextChanged([this](const FText& Text) { OnCommandTextChanged(Text); });
    CommandTextBox->SetOnTextCommitted([this](const FText& Text, ETextCommit Commit) { OnCommandTextCommitted(Text, Commit); });

    SAssignNew(CategoryBox, SVerticalBox);

    TSharedRef<SBox> LogView = SNew(SBox);
    LogView->SetWidthOverride(1000.f);
    LogView->SetHeightOverride(500.f);
    LogView->SetContent(LogTextBox.ToSharedRef());

    TSharedRef<SVerticalBox> LeftColumn = SNew(SVerticalBox);
    LeftColumn->AddSlot().AutoHeight().Padding(FMargin(0.f))[MakeLabeledRow("Filter: ", SearchBox.ToSharedRef())];
    LeftColumn->AddSlot().AutoHeight().Padding(FMargin(0.f))[LogView];
    LeftColumn->AddSlot().AutoHeight().Padding(FMargin(0.f))[MakeLabeledRow("Cmd: ", CommandTextBox.ToSharedRef())];

    TSharedRef<STextBlock> ClearLabel = SNew(STextBlock);
    ClearLabel->SetText(FString("Clear"));
    TSharedRef<SButton> ClearButton = SNew(SButton);
    ClearButton->SetContent(ClearLabel);
    ClearButton->SetOnClicked([this] { return OnClearClicked(); });

    // Order matters to the tests: they find the Clear button as child 1 of this column, after
    // CategoryBox.
    TSharedRef<SVerticalBox> RightColumn = SNew(SVerticalBox);
    RightColumn->AddSlot().AutoHeight()[CategoryBox.ToSharedRef()];
    RightColumn->AddSlot().AutoHeight()[ClearButton];

    TSharedRef<SBorder> RightPanel = SNew(SBorder);
    RightPanel->SetBorderImage(&PanelBrush);
    RightPanel->SetBorderBackgroundColor(FSlateColor(Grey));
    RightPanel->SetPadding(FMargin(0.f));
    RightPanel->SetContent(RightColumn);

    TSharedRef<SHorizontalBox> Columns = SNew(SHorizontalBox);
    // The other slot sizes itself, so this one filling slot takes all the width that is left; 0.8
    // is a weight, not a share of the window.
    Columns->AddSlot().FillWidth(0.8f)[LeftColumn];
    Columns->AddSlot().AutoWidth()[RightPanel];

    TSharedRef<SVerticalBox> Body = SNew(SVerticalBox);
    Body->AddSlot().AutoHeight().Padding(FMargin(0.f))[Columns];

    TSharedRef<SBorder> Outer = SNew(SBorder);
    Outer->SetPadding(FMargin(5.f));
    Outer->SetContent(Body);
    return Outer;
}

void SEDC_LogWindow::BindLogOutput()
{
    OutputDevice->OnLog = [this](const FString& Text, ELogVerbosity Verbosity, FName Category) { OnLogLine(Text, Verbosity, Category); };
    bAutoScroll = true;
    ScrollToLastShownLine();
}

void SEDC_LogWindow::ShutdownLogCapture()
{
    // The store pointer doubles as the mark of a running capture, which is what makes a second
    // call return here.
    if (!MessagesTextMarshaller)
    {
        return;
    }
    if (OutputDevice)
    {
        OutputDevice->OnLog = nullptr;
        FLog::RemoveOutputDevice(OutputDevice.get());
    }
    // Copied before the store goes, because the category boxes read their checked state from this
    // copy afterwards.
    SelectedCategoriesAtStop = MessagesTextMarshaller->SelectedCategories;
    MessagesTextMarshaller.reset();
}

void SEDC_LogWindow::ScrollToLastShownLine()
{
    if (!MessagesTextMarshaller || !LogTextBox)
    {
        return;
    }
    // Rows are counted after filtering, not in the whole store: with 3 lines shown the target is
    // row 2. With none shown the index would be -1, hence the test below.
    const int32 NumShown = MessagesTextMarshaller->GetNumFilteredMessages();
    if (NumShown > 0)
    {
        LogTextBox->ScrollTo(FTextLocation(NumShown - 1, 0));
    }
}

void SEDC_LogWindow::OnLogLine(const FString& Text, ELogVerbosity Verbosity, FName Category)
{
    if (!MessagesTextMarshaller)
    {
        return;
    }
    // The category goes first, so a new one is already selected when its first line reaches the
    // store.
    AddLogCategory(Category);
    MessagesTextMarshaller->AppendMessage(*Text, Verbosity, Category);
    if (bAutoScroll)
    {
        ScrollToLastShownLine();
    }
}

void SEDC_LogWindow::AddLogCategory(FName Category)
{
    // Leaving early for a known category keeps one the user unchecked from being selected again by
    // its next line.
    if (!MessagesTextMarshaller || MessagesTextMarshaller->AvailableCategories.Contains(Category))
    {
        return;
    }
    MessagesTextMarshaller->AddAvailableCategory(Category);
    MessagesTextMarshaller->SelectedCategories.Add(Category);

    // All rows are rebuilt because the new category may sort between existing ones.
    CategoryBox->ClearChildren();
    for (const FName& Available : MessagesTextMarshaller->AvailableCategories)
    {
        TSharedRef<SCheckBox> CheckBox = SNew(SCheckBox);
        CheckBox->SetStyle(&FCheckBoxStyle::GetDefault());
        // The box asks the selection for its state instead of keeping its own, so a rebuild
        // preserves unchecked rows. Available is captured by value, since the loop reference must
        // not be used later.
        CheckBox->SetIsChecked(TAttribute<ECheckBoxState>::Create([this, Available] {
            const TArray<FName>& Selected = MessagesTextMarshaller ? MessagesTextMarshaller->SelectedCategories : SelectedCategoriesAtStop;
            const bool bSelected = Selected.Contains(Available);
            return bSelected ? ECheckBoxState::Checked : ECheckBoxState::Unchecked;
        }));
        CheckBox->SetOnCheckStateChanged([this, Available](ECheckBoxState NewState) { OnCategoryCheckStateChanged(NewState, Available); });

        TSharedRef<STextBlock> Name = SNew(STextBlock);
        Name->SetText(Available.ToString());

        TSharedRef<SHorizontalBox> Row = SNew(SHorizontalBox);
        Row->AddSlot().AutoWidth().Padding(FMargin(0.f))[CheckBox];
        Row->AddSlot().AutoWidth().Padding(FMargin(0.f))[Name];
        CategoryBox->AddSlot().AutoHeight().Padding(FMargin(1.f))[Row];
    }
}

void SEDC_LogWindow::OnCategoryCheckStateChanged(ECheckBoxState NewState, FName Category)
{
    if (!MessagesTextMarshaller)
    {
        return;
    }
    if (NewState == ECheckBoxState::Checked)
    {
        MessagesTextMarshaller->SelectedCategories.Add(Category);
    }
    else
    {
        MessagesTextMarshaller->SelectedCategories.Remove(Category);
    }
    // The selection array was edited directly, so the store has to be told to filter again before
    // the shown rows are counted.
    MessagesTextMarshaller->Refresh();
    ScrollToLastShownLine();
    // A toggle resumes following even if the user had scrolled up.
    bAutoScroll = true;
    ScrollToLastShownLine();
}

FReply SEDC_LogWindow::OnClearClicked()
{
    if (MessagesTextMarshaller)
    {
        // Lines go, but categories, selection and filter text stay. The cached count is set to
        // zero to match the emptied array.
        MessagesTextMarshaller->Messages.Empty();
        MessagesTextMarshaller->MakeDirty();
        MessagesTextMarshaller->CachedNumMessages = 0;
    }
    return FReply::Handled();
}

void SEDC_LogWindow::OnUserScrolled(float ScrollOffset)
{
    if (!MessagesTextMarshaller)
    {
        return;
    }
    // The offset is 1 at the end of the log: 1.0 resumes following, while 0.7 stops it and leaves
    // the view where the user put it.
    if (ScrollOffset >= 1.f || std::fabs(ScrollOffset - 1.f) <= 1e-8f)
    {
        bAutoScroll = true;
        ScrollToLastShownLine();
    }
    else
    {
        bAutoScroll = false;
    }
}

void SEDC_LogWindow::OnSearchTextChanged(const FText& InText)
{
    if (!MessagesTextMarshaller)
    {
        return;
    }
    SearchText = InText;
    MessagesTextMarshaller->FilterText = InText;
    // Refiltering leaves bAutoScroll alone, so typing a search neither starts nor stops following.
    MessagesTextMarshaller->Refresh();
}

void SEDC_LogWindow::OnCommandTextChanged(const FText& InText)
{
    CommandText = InText;
}

void SEDC_LogWindow::OnCommandTextCommitted(const FText& InText, ETextCommit CommitType)
{
    // Losing focus also commits the text, so anything but Enter is turned away and the typed
    // command stays.
    if (CommitType != ETextCommit::OnEnter || !MessagesTextMarshaller)
    {
        return;
    }
    // The pointer is weak and gives null once the controller is gone. Returning then, before the
    // text is cleared, keeps the command in the box.
    APlayerController* Controller = OwningController.Get();
    if (!IsValid(Controller))
    {
        return;
    }
    Controller->ConsoleCommand(CommandText.ToString(), true);
    // Cleared after the call, which reads the same member.
    CommandText = FText::GetEmpty();
}
