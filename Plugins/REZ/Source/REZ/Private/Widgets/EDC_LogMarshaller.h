#pragma once

#include "CoreMinimal.h"
#include "Internationalization/Text.h"
#include "Slate/SlateStyles.h"
#include "Slate/TextLayout.h"
#include "Widgets/EDC_LogMessage.h"

// The log window's message store: keeps the display lines, decides which are shown (level
// switches, selected categories, search text) and feeds those to the text box's layout, one
// styled line each. Game thread only.
class FEDC_LogMarshaller final : public FBaseTextLayoutMarshaller
{
public:
    // Past this many lines the oldest quarter goes, so a long game keeps bounded memory.
    static constexpr int32 MaxMessages = 20000;

    explicit FEDC_LogMarshaller(TArray<TSharedPtr<FEDC_LogMessage>> InMessages = {});

    // The text box's side: the source string is ignored, the layout is kept and filled.
    void SetText(const FString& SourceString, FTextLayout& TargetTextLayout) override;

    bool AppendMessage(const char* Text, ELogVerbosity Verbosity, FName Category);
    void AppendMessagesToTextLayout(const TArray<TSharedPtr<FEDC_LogMessage>>& InMessages);
    bool IsMessageAllowed(const TSharedPtr<FEDC_LogMessage>& Message) const;
    int32 GetNumFilteredMessages();
    // After every change of the filter: the layout is rebuilt and the count taken again.
    void Refresh();
    FTextBlockStyle GetStyle(FName StyleName) const;
    // Sorted by name without regard to case; the caller checks for duplicates.
    void AddAvailableCategory(FName Category);

    TArray<FName> AvailableCategories;
    TArray<FName> SelectedCategories;
    FText FilterText;
    TArray<TSharedPtr<FEDC_LogMessage>> Messages;
    int32 CachedNumMessages = 0;
    bool bRecountNeeded = false;
    // The text box's layout, not owned; set when the box hands it over.
    FTextLayout* TextLayout = nullptr;

    bool bShowVeryVerbose = false;
    bool bShowVerbose = false;
    bool bShowLog = true;
    bool bShowDisplay = true;
    bool bShowWarnings = true;
    bool bShowErrors = true;
    int32 FontSize = 9;

    FTextBlockStyle NormalStyle;
    FTextBlockStyle CommandStyle;
    FTextBlockStyle WarningStyle;
    FTextBlockStyle ErrorStyle;

private:
    int32 CountAllowed() const;
};
