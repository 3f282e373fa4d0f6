#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Logging/Log.h"
#include "PlayerController.h"
#include "Slate/Reply.h"
#include "Slate/SWidget.h"
#include "Slate/SharedPointer.h"
#include "Slate/SlateBrush.h"
#include "Slate/SlateEnums.h"
#include "Slate/SlateStyles.h"
#include "UObject/WeakObjectPtr.h"

class FEDC_LogMarshaller;
class FEDC_LogOutputDevice;
class SEditableTextBox;
class SMultiLineEditableTextBox;
class SSearchBox;
class SVerticalBox;
struct FEDC_LogMessage;

// The developer log window: the engine's log lines from its creation on, with a search field,
// one check box per log category, a "Clear" button and a command line that runs console
// commands through the controller that owns it. Nothing puts it on screen by itself.
//
// After ShutdownLogCapture it holds no store: its controls then do nothing.
class SEDC_LogWindow : public SCompoundWidget
{
public:
    struct FArguments
    {
        // Lines the window starts with.
        TArray<TSharedPtr<FEDC_LogMessage>> Messages;
    };

    SEDC_LogWindow() : SEDC_LogWindow(FArguments()) {}
    explicit SEDC_LogWindow(const FArguments& InArgs);
    ~SEDC_LogWindow() override;

    const char* GetTypeName() const override { return "SEDC_LogWindow"; }

    // Unbinds the window from its capture, detaches the capture from the log and drops the
    // store; the lines shown stay. Once only: a second call finds nothing to stop.
    void ShutdownLogCapture();

    // For the owner and for tests.
    bool IsCapturing() const { return MessagesTextMarshaller != nullptr; }
    bool IsAutoScrolling() const { return bAutoScroll; }
    const TSharedPtr<FEDC_LogMarshaller>& GetStore() const { return MessagesTextMarshaller; }
    const TSharedPtr<SMultiLineEditableTextBox>& GetLogTextBox() const { return LogTextBox; }
    const TSharedPtr<SSearchBox>& GetSearchBox() const { return SearchBox; }
    const TSharedPtr<SEditableTextBox>& GetCommandTextBox() const { return CommandTextBox; }
    const TSharedPtr<SVerticalBox>& GetCategoryBox() const { return CategoryBox; }
    FText GetSearchText() const { return SearchText; }
    FText GetCommandText() const { return CommandText; }

private:
    void Construct(const FArguments& InArgs);
    TSharedRef<SWidget> BuildWidgetTree();
    void BindLogOutput();
    void ScrollToLastShownLine();
    TSharedRef<SWidget> MakeLabeledRow(const char* Label, const TSharedRef<SWidget>& Field) const;

    void OnLogLine(const FString& Text, ELogVerbosity Verbosity, FName Category);
    void AddLogCategory(FName Category);
    void OnCategoryCheckStateChanged(ECheckBoxState NewState, FName Category);
    FReply OnClearClicked();
    void OnUserScrolled(float ScrollOffset);
    void OnSearchTextChanged(const FText& InText);
    void OnSearchTextCommitted(const FText& InText, ETextCommit CommitType) {}
    void OnCommandTextChanged(const FText& InText);
    void OnCommandTextCommitted(const FText& InText, ETextCommit CommitType);

    // Declared in the order the window lets go of them: members go last to first, so the
    // widgets and texts go before the capture, and the capture before the store.
    TSharedPtr<FEDC_LogMarshaller> MessagesTextMarshaller;
    TSharedPtr<FEDC_LogOutputDevice> OutputDevice;
    FText SearchText;
    FText CommandText;
    TArray<TSharedPtr<FEDC_LogMessage>> Messages;
    TSharedPtr<SMultiLineEditableTextBox> LogTextBox;
    TSharedPtr<SSearchBox> SearchBox;
    TSharedPtr<SEditableTextBox> CommandTextBox;
    TSharedPtr<SVerticalBox> CategoryBox;
    bool bAutoScroll = false;
    FSlateBrush LogBackgroundBrush;
    FSlateBrush ScrollThumbBrush;
    FEditableTextBoxStyle LogTextBoxStyle;
    FSlateBrush PanelBrush;
    // What the category boxes show once the store is gone.
    TArray<FName> SelectedCategoriesAtStop;

public:
    // The controller that made the window; the window never keeps it alive.
    TWeakObjectPtr<APlayerController> OwningController;
};
