/*
 * Wraps layout widgets for user input and progress as objects whose properties outlive them.
 * RebuildWidget creates the layout widget and hooks up its callbacks, SynchronizeProperties pushes
 * the stored properties into it, and ReleaseSlateResources drops the pointer. Setters store the
 * value first and forward it if a layout widget exists, so they work before building and after
 * release. User input comes back through callbacks that update the stored copy and then broadcast
 * the event. The combo box also owns its option list and works out selections by text.
 */
#include "Components/InputWidgets.h"

#include "PanelHelpers.h"

// --- Progress bar -----------------------------------------------------------------------------

UProgressBar::UProgressBar() : WidgetStyle(FProgressBarStyle::GetDefault()) {}

// The value is stored and passed on as given, with no clamping to the range 0 to 1 here.
void UProgressBar::SetPercent(float InPercent)
{
    Percent = InPercent;
    if (MyProgressBar.IsValid())
    {
        MyProgressBar->SetPercent(std::optional<float>(InPercent));
    }
}

void UProgressBar::SetFillColorAndOpacity(FLinearColor InColor)
{
    FillColorAndOpacity = InColor;
    if (MyProgressBar.IsValid())
    {
        MyProgressBar->SetFillColorAndOpacity(FSlateColor(InColor));
    }
}

// Running this again is harmless, since it just pushes the stored values again. The style goes
// over as a pointer to a member, so that pointer is good only while this object lives.
void UProgressBar::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (MyProgressBar.IsValid())
    {
        MyProgressBar->SetStyle(&WidgetStyle);
        MyProgressBar->SetPercent(std::optional<float>(Percent));
        MyProgressBar->SetFillColorAndOpacity(FSlateColor(FillColorAndOpacity));
    }
}

// Properties are not applied here; a new bar gets its percent, colour and style from
// SynchronizeProperties.
TSharedRef<SWidget> UProgressBar::RebuildWidget()
{
    MyProgressBar = MakeShared<SProgressBar>();
    return MyProgressBar.ToSharedRef();
}

void UProgressBar::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyProgressBar.Reset();
}

// --- Check box --------------------------------------------------------------------------------

UCheckBox::UCheckBox() : WidgetStyle(FCheckBoxStyle::GetDefault())
{
    Visibility = ESlateVisibility::Visible;
}

// The live widget wins while it exists. The stored state answers before building and after
// release, which is why the callback in RebuildWidget keeps it up to date.
ECheckBoxState UCheckBox::GetCheckedState() const
{
    return MyCheckbox.IsValid() ? MyCheckbox->GetCheckedState() : CheckedState;
}

// Can set just two states; use SetCheckedState for an undetermined box.
void UCheckBox::SetIsChecked(bool InIsChecked)
{
    SetCheckedState(InIsChecked ? ECheckBoxState::Checked : ECheckBoxState::Unchecked);
}

void UCheckBox::SetCheckedState(ECheckBoxState InCheckedState)
{
    CheckedState = InCheckedState;
    if (MyCheckbox.IsValid())
    {
        MyCheckbox->SetIsChecked(InCheckedState);
    }
}

void UCheckBox::SynchronizeProperties()
{
    UContentWidget::SynchronizeProperties();
    if (MyCheckbox.IsValid())
    {
        MyCheckbox->SetStyle(&WidgetStyle);
        MyCheckbox->SetIsChecked(CheckedState);
    }
}

// Does nothing before the check box is built: RebuildWidget fetches the content slot itself, so
// content added early still shows up.
void UCheckBox::OnSlotAdded(UPanelSlot* InSlot)
{
    if (MyCheckbox.IsValid())
    {
        MyCheckbox->SetContent(TakeSlotContent(*InSlot));
    }
}

void UCheckBox::OnSlotRemoved(UPanelSlot* InSlot)
{
    if (MyCheckbox.IsValid())
    {
        // The null widget stands in for the removed content, so the check box drops its reference
        // to the old layout widget.
        MyCheckbox->SetContent(SNullWidget::NullWidget());
    }
}

TSharedRef<SWidget> UCheckBox::RebuildWidget()
{
    MyCheckbox = MakeShared<SCheckBox>();
    // The callback holds a weak pointer because the layout widget is shared and may outlive this
    // object. A late call then finds null and does nothing.
    MyCheckbox->SetOnCheckStateChanged([Self = TWeakObjectPtr<UCheckBox>(this)](ECheckBoxState State) {
        if (UCheckBox* Box = Self.Get())
        {
            // Stored before the broadcast so that a later SynchronizeProperties or rebuild does
            // not bring back the state from before the click.
            Box->CheckedState = State;
            // Listeners get a bool, so any state other than Checked, including undetermined,
            // arrives as false.
            Box->OnCheckStateChanged.Broadcast(State == ECheckBoxState::Checked);
        }
    });
    if (UPanelSlot* ContentSlot = GetContentSlot())
    {
        MyCheckbox->SetContent(TakeSlotContent(*ContentSlot));
    }
    return MyCheckbox.ToSharedRef();
}

void UCheckBox::ReleaseSlateResources(bool bReleaseChildren)
{
    UContentWidget::ReleaseSlateResources(bReleaseChildren);
    MyCheckbox.Reset();
}

// --- Slider -----------------------------------------------------------------------------------

USlider::USlider() : WidgetStyle(FSliderStyle::GetDefault()) {}

// Reads the live slider if there is one, otherwise the last value set or reported by the callback.
float USlider::GetValue() const
{
    return MySlider.IsValid() ? MySlider->GetValue() : Value;
}

// No event is broadcast from here; OnValueChanged fires from the callback that RebuildWidget
// installs. The range is not checked here either.
void USlider::SetValue(float InValue)
{
    Value = InValue;
    if (MySlider.IsValid())
    {
        MySlider->SetValue(InValue);
    }
}

void USlider::SetStepSize(float InValue)
{
    StepSize = InValue;
    if (MySlider.IsValid())
    {
        MySlider->SetStepSize(InValue);
    }
}

void USlider::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (MySlider.IsValid())
    {
        MySlider->SetStyle(&WidgetStyle);
        MySlider->SetValue(Value);
        MySlider->SetStepSize(StepSize);
    }
}

TSharedRef<SWidget> USlider::RebuildWidget()
{
    MySlider = MakeShared<SSlider>();
    // Weak capture for the same reason as in the check box: the slider must neither keep this
    // object alive nor call into a destroyed one.
    MySlider->SetOnValueChanged([Self = TWeakObjectPtr<USlider>(this)](float NewValue) {
        if (USlider* Slider = Self.Get())
        {
            // Keeps the dragged value, so that SynchronizeProperties pushes this one and not the
            // value last set by code.
            Slider->Value = NewValue;
            Slider->OnValueChanged.Broadcast(NewValue);
        }
    });
    return MySlider.ToSharedRef();
}

void USlider::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MySlider.Reset();
}

// --- Combo box --------------------------------------------------------------------------------

UComboBoxString::UComboBoxString() : WidgetStyle(FComboBoxStyle::GetDefault())
{
    Font.Size = 10;
}

// Gives the working list, copied from DefaultOptions on the first call. Every access to Options
// goes through here, so the copy is made before any read or edit. Once it is made, changes to
// DefaultOptions have no effect on this object.
TArray<FString>& UComboBoxString::GetOptions() const
{
    // A flag is used instead of testing for an empty list: after ClearOptions the list is empty on
    // purpose, and the defaults must not come back.
    if (!bOptionsTaken)
    {
        bOptionsTaken = true;
        Options = DefaultOptions;
    }
    return Options;
}

// Duplicates are accepted. The whole list is handed to the layout widget again after each change.
void UComboBoxString::AddOption(const FString& Option)
{
    GetOptions().Add(Option);
    if (MyComboBox.IsValid())
    {
        MyComboBox->SetOptions(GetOptions());
    }
}

// Removes the first entry equal to the text and returns false if there is none. With "A", "B",
// "A", removing "A" leaves "B", "A".
bool UComboBoxString::RemoveOption(const FString& Option)
{
    const int32 Index = FindOptionIndex(Option);
    if (Index == INDEX_NONE)
    {
        return false;
    }
    GetOptions().RemoveAt(Index);
    // The selection is kept as text, not as an index, so removing another entry needs no
    // adjustment of it.
    if (SelectedOption.Equals(Option))
    {
        ClearSelection();
    }
    if (MyComboBox.IsValid())
    {
        MyComboBox->SetOptions(GetOptions());
    }
    return true;
}

void UComboBoxString::ClearOptions()
{
    GetOptions().Empty();
    ClearSelection();
    if (MyComboBox.IsValid())
    {
        MyComboBox->SetOptions(GetOptions());
    }
}

// Empty text stands for no selection. OnSelectionChanged is not broadcast.
void UComboBoxString::ClearSelection()
{
    SelectedOption.Empty();
}

// Gives the first match or INDEX_NONE. The selection methods use it to check that a text is really
// an option.
int32 UComboBoxString::FindOptionIndex(const FString& Option) const
{
    return GetOptions().IndexOfByPredicate([&](const FString& Entry) { return Entry.Equals(Option); });
}

// A bad index gives an empty string, which can't be told apart from an option that is itself
// empty.
FString UComboBoxString::GetOptionAtIndex(int32 Index) const
{
    return GetOptions().IsValidIndex(Index) ? GetOptions()[Index] : FString();
}

// Endpoint of the layout widget's callback: it records the choice and tells listeners. The text is
// stored before the broadcast, so a listener that reads SelectedOption sees the new choice.
void UComboBoxString::Select(const FString& Option, ESelectInfo How)
{
    if (FindOptionIndex(Option) == INDEX_NONE)
    {
        return;
    }
    SelectedOption = Option;
    OnSelectionChanged.Broadcast(Option, How);
}

// Selection from code. A text that is not among the options is ignored and the current selection
// stays.
void UComboBoxString::SetSelectedOption(FString Option)
{
    if (FindOptionIndex(Option) == INDEX_NONE)
    {
        return;
    }
    SelectedOption = Option;
    // With a layout widget, the event is left to its callback, which runs Select. Without one,
    // nothing could call back, so the event is broadcast here. Broadcasting in both cases could
    // notify listeners twice.
    if (MyComboBox.IsValid())
    {
        MyComboBox->SetSelectedOption(Option, false);
    }
    else
    {
        OnSelectionChanged.Broadcast(Option, ESelectInfo::Direct);
    }
}

// The index is turned into text, so duplicates are not told apart: with "A", "B", "A", index 2
// selects "A", which FindOptionIndex then reports as 0. An index out of range is ignored.
void UComboBoxString::SetSelectedIndex(int32 Index)
{
    if (GetOptions().IsValidIndex(Index))
    {
        SetSelectedOption(GetOptions()[Index]);
    }
}

bool UComboBoxString::IsOpen() const
{
    return MyComboBox.IsValid() && MyComboBox->IsOpen();
}

// The selection is not pushed here; RebuildWidget restores it on a new layout widget.
void UComboBoxString::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (MyComboBox.IsValid())
    {
        MyComboBox->SetStyle(&WidgetStyle);
        MyComboBox->SetFont(Font);
        MyComboBox->SetOptions(GetOptions());
    }
}

TSharedRef<SWidget> UComboBoxString::RebuildWidget()
{
    MyComboBox = MakeShared<SComboBox>();
    MyComboBox->SetOptions(GetOptions());
    // The options must be set before the selection. The check skips a selection that is empty or
    // no longer listed.
    if (FindOptionIndex(SelectedOption) != INDEX_NONE)
    {
        MyComboBox->SetSelectedOption(SelectedOption, false);
    }
    // Installed after the selection is restored, so that rebuilding the widget is not reported to
    // listeners as a new choice.
    MyComboBox->SetOnSelectionChanged([Self = TWeakObjectPtr<UComboBoxString>(this)](const FString& Option, bool bByUser) {
        if (UComboBoxString* Combo = Self.Get())
        {
            Combo->Select(Option, bByUser ? ESelectInfo::OnMouseClick : ESelectInfo::Direct);
        }
    });
    return MyComboBox.ToSharedRef();
}

void UComboBoxString::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyComboBox.Reset();
}

// --- Editable text ----------------------------------------------------------------------------

namespace
{
// Makes the change handler shared by the text widgets below. WidgetType needs accessible Text and
// OnTextChanged members. The stored Text follows each reported edit, so GetText still gives the
// typed text after release and SynchronizeProperties does not push back an older one. The owner is
// held weakly and the handler does nothing once it is gone.
template <typename WidgetType> FOnTextChanged ForwardChanged(WidgetType* Widget)
{
    return [Self = TWeakObjectPtr<WidgetType>(Widget)](const FText& NewText) {
        if (WidgetType* Owner = Self.Get())
        {
            Owner->Text = NewText;
            Owner->OnTextChanged.Broadcast(NewText);
        }
    };
}

// Counterpart of ForwardChanged for commits; it also passes on how the text was committed.
template <typename WidgetType> FOnTextCommitted ForwardCommitted(WidgetType* Widget)
{
    return [Self = TWeakObjectPtr<WidgetType>(Widget)](const FText& NewText, ETextCommit How) {
        if (WidgetType* Owner = Self.Get())
        {
            Owner->Text = NewText;
            Owner->OnTextCommitted.Broadcast(NewText, How);
        }
    };
}
} // namespace

UEditableText::UEditableText()
{
    Font.Size = 12;
}

FText UEditableText::GetText() const
{
    return MyEditableText.IsValid() ? MyEditableText->GetText() : Text;
}

void UEditableText::SetText(FText InText)
{
    Text = InText;
    if (MyEditableText.IsValid())
    {
        MyEditableText->SetText(Text);
    }
}

void UEditableText::SetHintText(FText InHintText)
{
    HintText = InHintText;
    if (MyEditableText.IsValid())
    {
        MyEditableText->SetHintText(HintText);
    }
}

void UEditableText::SetIsReadOnly(bool InbIsReadyOnly)
{
    IsReadOnly = InbIsReadyOnly;
    if (MyEditableText.IsValid())
    {
        MyEditableText->SetIsReadOnly(IsReadOnly);
    }
}

void UEditableText::SetIsPassword(bool InbIsPassword)
{
    IsPassword = InbIsPassword;
    if (MyEditableText.IsValid())
    {
        MyEditableText->SetIsPassword(IsPassword);
    }
}

// Overwrites the live text with the stored one. Typed text survives this because ForwardChanged
// has already copied it into Text.
void UEditableText::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyEditableText.IsValid())
    {
        return;
    }
    MyEditableText->SetText(Text);
    MyEditableText->SetHintText(HintText);
    MyEditableText->SetFont(Font);
    MyEditableText->SetColorAndOpacity(ColorAndOpacity);
    MyEditableText->SetIsReadOnly(IsReadOnly);
    MyEditableText->SetIsPassword(IsPassword);
    MyEditableText->SetMinDesiredWidth(MinimumDesiredWidth);
    MyEditableText->SetJustification(Justification);
}

TSharedRef<SWidget> UEditableText::RebuildWidget()
{
    MyEditableText = MakeShared<SEditableText>();
    // The handlers go on before any text is pushed; the new widget starts without the stored
    // properties until SynchronizeProperties runs.
    MyEditableText->SetOnTextChanged(ForwardChanged(this));
    MyEditableText->SetOnTextCommitted(ForwardCommitted(this));
    return MyEditableText.ToSharedRef();
}

void UEditableText::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyEditableText.Reset();
}

UEditableTextBox::UEditableTextBox() : WidgetStyle(FEditableTextBoxStyle::GetDefault()) {}

// Same rule as in UEditableText: the live text first, the stored copy without a layout widget.
FText UEditableTextBox::GetText() const
{
    return MyEditableTextBlock.IsValid() ? MyEditableTextBlock->GetText() : Text;
}

void UEditableTextBox::SetText(FText InText)
{
    Text = InText;
    if (MyEditableTextBlock.IsValid())
    {
        MyEditableTextBlock->SetText(Text);
    }
}

void UEditableTextBox::SetHintText(FText InHintText)
{
    HintText = InHintText;
    if (MyEditableTextBlock.IsValid())
    {
        MyEditableTextBlock->SetHintText(HintText);
    }
}

void UEditableTextBox::SetIsReadOnly(bool bReadOnly)
{
    IsReadOnly = bReadOnly;
    if (MyEditableTextBlock.IsValid())
    {
        MyEditableTextBlock->SetIsReadOnly(IsReadOnly);
    }
}

void UEditableTextBox::SetIsPassword(bool bIsPassword)
{
    IsPassword = bIsPassword;
    if (MyEditableTextBlock.IsValid())
    {
        MyEditableTextBlock->SetIsPassword(IsPassword);
    }
}

// Unlike UEditableText, no font or colour is pushed on its own here; the style is passed as a
// whole.
void UEditableTextBox::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyEditableTextBlock.IsValid())
    {
        return;
    }
    MyEditableTextBlock->SetStyle(&WidgetStyle);
    MyEditableTextBlock->SetText(Text);
    MyEditableTextBlock->SetHintText(HintText);
    MyEditableTextBlock->SetIsReadOnly(IsReadOnly);
    MyEditableTextBlock->SetIsPassword(IsPassword);
    MyEditableTextBlock->SetMinDesiredWidth(MinimumDesiredWidth);
    MyEditableTextBlock->SetJustification(Justification);
}

TSharedRef<SWidget> UEditableTextBox::RebuildWidget()
{
    MyEditableTextBlock = MakeShared<SEditableTextBox>();
    MyEditableTextBlock->SetOnTextChanged(ForwardChanged(this));
    MyEditableTextBlock->SetOnTextCommitted(ForwardCommitted(this));
    return MyEditableTextBlock.ToSharedRef();
}

void UEditableTextBox::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyEditableTextBlock.Reset();
}

UMultiLineEditableText::UMultiLineEditableText() : WidgetStyle(FTextBlockStyle::GetDefault())
{
    WidgetStyle.Font.Size = 12;
}

FText UMultiLineEditableText::GetText() const
{
    return MyMultiLineEditableText.IsValid() ? MyMultiLineEditableText->GetText() : Text;
}

void UMultiLineEditableText::SetText(FText InText)
{
    Text = InText;
    if (MyMultiLineEditableText.IsValid())
    {
        MyMultiLineEditableText->SetText(Text);
    }
}

void UMultiLineEditableText::SetIsReadOnly(bool bReadOnly)
{
    bIsReadOnly = bReadOnly;
    if (MyMultiLineEditableText.IsValid())
    {
        MyMultiLineEditableText->SetIsReadOnly(bIsReadOnly);
    }
}

// The cursor lives in the layout widget alone, so without one the result is a default location.
FTextLocation UMultiLineEditableText::GetCursorLocation() const
{
    return MyMultiLineEditableText.IsValid() ? MyMultiLineEditableText->GetCursorLocation() : FTextLocation();
}

// A request made without a layout widget is dropped, not remembered for the next build.
void UMultiLineEditableText::GoTo(const FTextLocation& Location)
{
    if (MyMultiLineEditableText.IsValid())
    {
        MyMultiLineEditableText->GoTo(Location);
    }
}

void UMultiLineEditableText::SynchronizeProperties()
{
    UWidget::SynchronizeProperties();
    if (!MyMultiLineEditableText.IsValid())
    {
        return;
    }
    MyMultiLineEditableText->SetTextStyle(WidgetStyle);
    MyMultiLineEditableText->SetText(Text);
    MyMultiLineEditableText->SetIsReadOnly(bIsReadOnly);
    MyMultiLineEditableText->SetAutoWrapText(AutoWrapText);
    MyMultiLineEditableText->SetWrapTextAt(WrapTextAt);
}

TSharedRef<SWidget> UMultiLineEditableText::RebuildWidget()
{
    MyMultiLineEditableText = MakeShared<SMultiLineEditableText>();
    MyMultiLineEditableText->SetOnTextChanged(ForwardChanged(this));
    MyMultiLineEditableText->SetOnTextCommitted(ForwardCommitted(this));
    return MyMultiLineEditableText.ToSharedRef();
}

// Text and the other properties stay, but the cursor position goes with the layout widget.
void UMultiLineEditableText::ReleaseSlateResources(bool bReleaseChildren)
{
    UWidget::ReleaseSlateResources(bReleaseChildren);
    MyMultiLineEditableText.Reset();
}
