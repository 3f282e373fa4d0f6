#pragma once

#include "CoreMinimal.h"
#include "Components/RichTextBlock.h"
#include "Prompts/NotificationsSystem.h"
#include "Widgets/NotificationsWidget.h"
#include "CampaignLogWidgets.generated.h"

// The campaign's notifications: one rich-text line per notification, its date then its message,
// newest first, in the layout's "NotificationRows" box; TextStyleSet gives the styles the messages
// name ("War", "Success") and DecoratorClasses draw the runs they carry.
UCLASS()
class UCampaignNotificationsWidget : public UNotificationsWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    int32 FontSize = 14;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    UDataTable* TextStyleSet = nullptr;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<TSubclassOf<URichTextBlockDecorator>> DecoratorClasses;

    // A notification's markup: its date, then its message.
    static FString BuildLine(const FNotification& Entry);

    void OnUpdate() override;

private:
    URichTextBlock* MakeRow();
};

// The campaign's journal: the system log, oldest first, one rich-text row per entry in the
// layout's "JournalRows" box, whose DecoratorClasses draw the character runs the messages carry.
// It follows the log's own event, so an entry that is not also a notification shows at once.
UCLASS()
class UCampaignJournalWidget : public UNotificationsWidget
{
    GENERATED_BODY()

public:
    // Every category, or only Category.
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    bool AllCategories = true;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    ESystemLogCategory Category = ESystemLogCategory::Life;
    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    TArray<TSubclassOf<URichTextBlockDecorator>> DecoratorClasses;

    UFUNCTION(BlueprintCallable)
    void ShowCategory(ESystemLogCategory InCategory, bool InAllCategories);

    // An entry's markup: its date, then its message.
    FString BuildLine(const FSystemLogMessage& Entry) const;

    void OnSetup() override;
    void OnUpdate() override;

private:
    // What a row shows, to tell a row that needs no new text: the day and the message as shown.
    struct FShownEntry
    {
        FTessaronDate Day;
        FString Message;
    };
    TArray<FShownEntry> ShownEntries;

    URichTextBlock* MakeRow();
};
