/*
 * Stores display lines and mirrors the allowed ones into a text layout. New lines are normally
 * appended to the layout alone; a cut of the store or a filter change goes through Refresh, which
 * rebuilds everything. The number of shown lines is cached: it grows with each append while the
 * marshaller is clean, and is otherwise marked for a recount that the next query performs. Until
 * SetText supplies a layout, messages are only stored.
 */
#include "Widgets/EDC_LogMarshaller.h"

FEDC_LogMarshaller::FEDC_LogMarshaller(TArray<TSharedPtr<FEDC_LogMessage>> InMessages) : Messages(std::move(InMessages))
{
    NormalStyle = FTextBlockStyle::GetDefault();
    NormalStyle.SetFont(FCoreStyle::GetDefaultFontStyle(NAME_None, FontSize));
    NormalStyle.SetColorAndOpacity(FSlateColor(FLinearColor(FColor(0xAA, 0xAA, 0xAA, 0xFF))));
    NormalStyle.ShadowOffset = FVector2D(0.f, 1.f);
    NormalStyle.ShadowColorAndOpacity = FLinearColor(0.8f, 0.8f, 0.8f, 0.5f);

    // The other styles are copied once font and shadow are set, so they differ from the normal one
    // in colour alone.
    CommandStyle = NormalStyle;
    CommandStyle.SetColorAndOpacity(FSlateColor(FLinearColor(FColor(0x33, 0xDD, 0x33, 0xFF))));
    WarningStyle = NormalStyle;
    WarningStyle.SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 1.f, 0.f, 1.f)));
    ErrorStyle = NormalStyle;
    ErrorStyle.SetColorAndOpacity(FSlateColor(FLinearColor(1.f, 0.f, 0.f, 1.f)));
}

void FEDC_LogMarshaller::SetText(const FString& SourceString, FTextLayout& TargetTextLayout)
{
    TextLayout = &TargetTextLayout;
    AppendMessagesToTextLayout(Messages);
}

bool FEDC_LogMarshaller::AppendMessage(const char* Text, ELogVerbosity Verbosity, FName Category)
{
    TArray<TSharedPtr<FEDC_LogMessage>> NewMessages;
    if (!CreateLogMessages(Text, Verbosity, Category, NewMessages))
    {
        return false;
    }
    // Has to be read before the append, which makes the store non-empty.
    const bool bWasEmpty = Messages.IsEmpty();
    Messages.Append(NewMessages);
    if (Messages.Num() > MaxMessages)
    {
        // Leaves 15000 lines whatever the overflow: 20001 lines lose 5001, 20010 lose 5010.
        // Cutting a quarter at once keeps the full rebuild rare. Refresh also lays out the new
        // lines, hence the return without a separate append.
        Messages.RemoveAt(0, FMath::Min(Messages.Num(), MaxMessages / 4 + (Messages.Num() - MaxMessages)));
        Refresh();
        return true;
    }
    if (TextLayout)
    {
        // An empty layout holds one placeholder line, which would put lines and messages out of step.
        if (bWasEmpty)
        {
            TextLayout->ClearLines();
        }
        AppendMessagesToTextLayout(NewMessages);
    }
    else
    {
        // With no layout there are no added lines to count, so the total is left to the next
        // query.
        bRecountNeeded = true;
        MakeDirty();
    }
    return true;
}

void FEDC_LogMarshaller::AppendMessagesToTextLayout(const TArray<TSharedPtr<FEDC_LogMessage>>& InMessages)
{
    if (!TextLayout)
    {
        return;
    }
    TArray<FTextLayout::FNewLineData> Lines;
    for (const TSharedPtr<FEDC_LogMessage>& Message : InMessages)
    {
        if (!IsMessageAllowed(Message))
        {
            continue;
        }
        const FTextBlockStyle Style = GetStyle(Message->Style);
        TArray<TSharedRef<IRun>> Runs;
        Runs.Add(FSlateTextRun::Create(FRunInfo(), Message->Message, Style));
        Lines.Add(FTextLayout::FNewLineData(Message->Message, Runs));
    }
    TextLayout->AddLines(Lines);
    // While dirty the box will rebuild from every message: count again then, not now.
    if (IsDirty())
    {
        bRecountNeeded = true;
    }
    else
    {
        CachedNumMessages += Lines.Num();
    }
}

bool FEDC_LogMarshaller::IsMessageAllowed(const TSharedPtr<FEDC_LogMessage>& Message) const
{
    if (!Message)
    {
        return false;
    }
    switch (Message->Verbosity)
    {
    case ELogVerbosity::Error:
        if (!bShowErrors)
        {
            return false;
        }
        break;
    case ELogVerbosity::Warning:
        if (!bShowWarnings)
        {
            return false;
        }
        break;
    case ELogVerbosity::Display:
        if (!bShowDisplay)
        {
            return false;
        }
        break;
    case ELogVerbosity::Log:
        if (!bShowLog)
        {
            return false;
        }
        break;
    case ELogVerbosity::Verbose:
        if (!bShowVerbose)
        {
            return false;
        }
        break;
    case ELogVerbosity::VeryVerbose:
        if (!bShowVeryVerbose)
        {
            return false;
        }
        break;
    // Levels without a switch are judged by category and search text alone.
    default:
        break;
    }
    // An empty selection hides everything, it does not mean all categories.
    if (!SelectedCategories.Contains(Message->Category))
    {
        return false;
    }
    // The search works on single display lines: when a long log line was cut in two, a word in the
    // second part does not bring up the first. The prefix is part of the searched text.
    const FString Filter = FilterText.ToString();
    return Filter.IsEmpty() || Message->Message->Contains(Filter, ESearchCase::IgnoreCase);
}

int32 FEDC_LogMarshaller::CountAllowed() const
{
    int32 Count = 0;
    for (const TSharedPtr<FEDC_LogMessage>& Message : Messages)
    {
        Count += IsMessageAllowed(Message) ? 1 : 0;
    }
    return Count;
}

int32 FEDC_LogMarshaller::GetNumFilteredMessages()
{
    if (bRecountNeeded)
    {
        CachedNumMessages = CountAllowed();
        bRecountNeeded = false;
    }
    return CachedNumMessages;
}

void FEDC_LogMarshaller::Refresh()
{
    if (TextLayout)
    {
        TextLayout->ClearLines();
    }
    // Marking dirty before the append keeps the append from adding its lines to the old count; the
    // call at the end then counts afresh over all messages.
    MakeDirty();
    bRecountNeeded = true;
    AppendMessagesToTextLayout(Messages);
    GetNumFilteredMessages();
}

FTextBlockStyle FEDC_LogMarshaller::GetStyle(FName StyleName) const
{
    if (StyleName == FName("Log.Command"))
    {
        return CommandStyle;
    }
    if (StyleName == FName("Log.Error"))
    {
        return ErrorStyle;
    }
    if (StyleName == FName("Log.Warning"))
    {
        return WarningStyle;
    }
    // Any other name, \"Log.Normal\" included, gets the normal style.
    return NormalStyle;
}

void FEDC_LogMarshaller::AddAvailableCategory(FName Category)
{
    for (int32 Index = 0; Index < AvailableCategories.Num(); ++Index)
    {
        // Inserts before the first greater name, which relies on the list being sorted already:
        // LogNet goes to index 1 of {LogAI, LogTemp}.
        if (Category.LexicalLess(AvailableCategories[Index]))
        {
            AvailableCategories.Insert(Category, Index);
            return;
        }
    }
    AvailableCategories.Add(Category);
}
