/*
 * Takes input from the user, or shows progress, through widgets that keep their value in a field
 * and hand display and interaction to a layout widget. The field is there from construction and
 * the layout widget from RebuildWidget on, so values can be set before anything is built. Changes
 * come back through multicast events that Blueprints can bind; the progress bar, which takes no
 * input, has none. UCheckBox is the one that can hold a child, as the rest derive straight from
 * UWidget.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "CoreMinimal.h"
#include "Slate/SButton.h"
#include "Slate/SEditableText.h"
#include "Slate/SImage.h"
#include "Slate/SMultiLineEditableText.h"
#include "Slate/SMultiLineEditableTextBox.h"
#include "Slate/SlateStyles.h"
#include "InputWidgets.generated.h"

// Travels with OnSelectionChanged so that a handler can tell a user's choice from one made by
// code, which is Direct.
UENUM(BlueprintType)
enum class ESelectInfo : uint8
{
    OnKeyPress,
    OnNavigation,
    OnMouseClick,
    Direct,
};

DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnCheckBoxComponentStateChanged, bool, bIsChecked);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnFloatValueChangedEvent, float, Value);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnSelectionChangedEvent, FString, SelectedItem, ESelectInfo, SelectionType);
DECLARE_DYNAMIC_MULTICAST_DELEGATE_OneParam(FOnEditableTextChangedEvent, const FText&, Text);
// The commit method tells how editing ended, for example by Enter or by loss of focus.
DECLARE_DYNAMIC_MULTICAST_DELEGATE_TwoParams(FOnEditableTextCommittedEvent, const FText&, Text, ETextCommit, CommitMethod);

// A bar filled to Percent (0 to 1).
UCLASS()
class UProgressBar : public UWidget
{
    GENERATED_BODY()

public:
    UProgressBar();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FProgressBarStyle WidgetStyle;

    // A fraction, not a percentage: 0.25 fills a quarter of the bar.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Percent = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor FillColorAndOpacity = FLinearColor(1.f, 1.f, 1.f, 1.f);

    // Returns the stored field without consulting the bar, so it also works before the build.
    float GetPercent() const { return Percent; }
    void SetPercent(float InPercent);
    void SetFillColorAndOpacity(FLinearColor InColor);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SProgressBar> MyProgressBar;
};

// A box that toggles when clicked, optionally with a child beside it.
UCLASS()
class UCheckBox : public UContentWidget
{
    GENERATED_BODY()

public:
    UCheckBox();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ECheckBoxState CheckedState = ECheckBoxState::Unchecked;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FCheckBoxStyle WidgetStyle;

    UPROPERTY(BlueprintAssignable)
    FOnCheckBoxComponentStateChanged OnCheckStateChanged;

    // Asks GetCheckedState instead of reading the field, so both give the same answer.
    // Undetermined counts as not checked, so false does not imply Unchecked.
    bool IsChecked() const { return GetCheckedState() == ECheckBoxState::Checked; }
    ECheckBoxState GetCheckedState() const;
    void SetIsChecked(bool InIsChecked);
    void SetCheckedState(ECheckBoxState InCheckedState);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    // GetSlotClass is not overridden in this class, so the child gets the inherited slot class
    // rather than one with check box values of its own.
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SCheckBox> MyCheckbox;
};

// A value from 0 to 1 set by dragging a thumb.
UCLASS()
class USlider : public UWidget
{
    GENERATED_BODY()

public:
    USlider();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float Value = 0.f;

    // On the 0 to 1 range, 0.01 makes 100 steps from end to end.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float StepSize = 0.01f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSliderStyle WidgetStyle;

    UPROPERTY(BlueprintAssignable)
    FOnFloatValueChangedEvent OnValueChanged;

    float GetValue() const;
    void SetValue(float InValue);
    void SetStepSize(float InValue);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SSlider> MySlider;
};

// A choice among strings.
UCLASS()
class UComboBoxString : public UWidget
{
    GENERATED_BODY()

public:
    UComboBoxString();

    // A starting point for the list: GetOptions takes it into Options on first use, and an edit
    // made after that does not reach the list by itself.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<FString> DefaultOptions;

    // Kept as text, not as an index, so it stays right when options before it are removed: with A,
    // B, C and C selected, the index goes from 2 to 1 once A is gone. Equal strings cannot be told
    // apart.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FString SelectedOption;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FComboBoxStyle WidgetStyle;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateFontInfo Font;

    UPROPERTY(BlueprintAssignable)
    FOnSelectionChangedEvent OnSelectionChanged;

    void AddOption(const FString& Option);
    bool RemoveOption(const FString& Option);
    void ClearOptions();
    void ClearSelection();
    int32 FindOptionIndex(const FString& Option) const;
    FString GetOptionAtIndex(int32 Index) const;
    // Goes through GetOptions, not Options, so the defaults are counted even when nothing has
    // touched the list yet.
    int32 GetOptionCount() const { return GetOptions().Num(); }
    // Nothing for an option that is not in the list.
    void SetSelectedOption(FString Option);
    void SetSelectedIndex(int32 Index);
    FString GetSelectedOption() const { return SelectedOption; }
    int32 GetSelectedIndex() const { return FindOptionIndex(SelectedOption); }
    bool IsOpen() const;

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // How records what caused the choice, in the terms OnSelectionChanged reports.
    void Select(const FString& Option, ESelectInfo How);
    // The options, starting from DefaultOptions at first use (they may be read after construction).
    TArray<FString>& GetOptions() const;

    // Mutable because the const getters may be the first to ask and so have to fill the list.
    mutable TArray<FString> Options;
    // A flag of its own, since an empty list may be the result of ClearOptions; testing for
    // emptiness would bring the defaults back.
    mutable bool bOptionsTaken = false;
    TSharedPtr<SComboBox> MyComboBox;
};

// One line of editable text without a background.
UCLASS()
class UEditableText : public UWidget
{
    GENERATED_BODY()

public:
    UEditableText();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText HintText;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateFontInfo Font;

    // Font and colour are separate fields here, whereas UEditableTextBox takes its look from one
    // WidgetStyle.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor ColorAndOpacity = FSlateColor(FLinearColor(1.f, 1.f, 1.f, 1.f));

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsReadOnly = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsPassword = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinimumDesiredWidth = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETextJustify Justification = ETextJustify::Left;

    // Follows the edits as they happen; OnTextCommitted reports the end of editing.
    UPROPERTY(BlueprintAssignable)
    FOnEditableTextChangedEvent OnTextChanged;

    UPROPERTY(BlueprintAssignable)
    FOnEditableTextCommittedEvent OnTextCommitted;

    FText GetText() const;
    void SetText(FText InText);
    void SetHintText(FText InHintText);
    void SetIsReadOnly(bool InbIsReadyOnly);
    void SetIsPassword(bool InbIsPassword);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    TSharedPtr<SEditableText> MyEditableText;
};

// One line of editable text on a background.
UCLASS()
class UEditableTextBox : public UWidget
{
    GENERATED_BODY()

public:
    UEditableTextBox();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText HintText;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FEditableTextBoxStyle WidgetStyle;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsReadOnly = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool IsPassword = false;

    // A lower bound of 0 sets no minimum, so the box may be as narrow as its text and style allow.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinimumDesiredWidth = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETextJustify Justification = ETextJustify::Left;

    UPROPERTY(BlueprintAssignable)
    FOnEditableTextChangedEvent OnTextChanged;

    UPROPERTY(BlueprintAssignable)
    FOnEditableTextCommittedEvent OnTextCommitted;

    FText GetText() const;
    void SetText(FText InText);
    void SetHintText(FText InHintText);
    void SetIsReadOnly(bool bReadOnly);
    void SetIsPassword(bool bIsPassword);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // Null before the build, when Text is the place the content is kept.
    TSharedPtr<SEditableTextBox> MyEditableTextBlock;
};

// Several lines of editable text with a cursor that can be read and set.
UCLASS()
class UMultiLineEditableText : public UWidget
{
    GENERATED_BODY()

public:
    UMultiLineEditableText();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FTextBlockStyle WidgetStyle;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bIsReadOnly = false;

    // Wrap at the width the text is painted with.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AutoWrapText = false;

    // Wrap at this width; zero or less leaves it to AutoWrapText.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WrapTextAt = 0.f;

    UPROPERTY(BlueprintAssignable)
    FOnEditableTextChangedEvent OnTextChanged;

    UPROPERTY(BlueprintAssignable)
    FOnEditableTextCommittedEvent OnTextCommitted;

    FText GetText() const;
    void SetText(FText InText);
    void SetIsReadOnly(bool bReadOnly);
    // The cursor of the built text; (0, 0) before it is built.
    FTextLocation GetCursorLocation() const;
    void GoTo(const FTextLocation& Location);

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

    // Protected, unlike the layout widget pointers of the other classes in this group, so that
    // subclasses can reach the built text.
    TSharedPtr<SMultiLineEditableText> MyMultiLineEditableText;
};
