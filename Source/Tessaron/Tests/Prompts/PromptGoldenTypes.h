#pragma once

#include "Blueprint/WidgetTree.h"
#include "Components/BoxPanels.h"
#include "Components/ContentWidgets.h"
#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "Widgets/ActionPromptWidgets.h"
#include "Widgets/NotificationsWidget.h"
#include "PromptGoldenTypes.generated.h"

// Layouts as content builds them, in code: a dark panel of categories, each a title over its
// prompts, each prompt a title over its target rows; the notifications a list of dated lines.
UCLASS()
class UGoldenPromptList : public UActionPromptListWidget
{
    GENERATED_BODY()

public:
    UPROPERTY() UVerticalBox* CategoryBox = nullptr;
    void NativeOnInitialized() override;
};

UCLASS()
class UGoldenPromptCategory : public UActionPromptCategoryWidget
{
    GENERATED_BODY()

public:
    UPROPERTY() UTextBlock* TitleText = nullptr;
    UPROPERTY() UVerticalBox* PromptBox = nullptr;
    void NativeOnInitialized() override;
    void OnSetup() override;
    void OnBecameVisible(bool Visible) override;
};

UCLASS()
class UGoldenPromptWidget : public UActionPromptWidget
{
    GENERATED_BODY()

public:
    UGoldenPromptWidget();
    UPROPERTY() UTextBlock* TitleText = nullptr;
    UPROPERTY() UVerticalBox* TargetBox = nullptr;
    void NativeOnInitialized() override;
    void OnUpdate() override;
};

UCLASS()
class UGoldenPromptTarget : public UActionPromptTargetWidget
{
    GENERATED_BODY()

public:
    UPROPERTY() UTextBlock* NameText = nullptr;
    void NativeOnInitialized() override;
    void OnUpdate() override;
};

UCLASS()
class UGoldenNotifications : public UNotificationsWidget
{
    GENERATED_BODY()

public:
    UPROPERTY() UVerticalBox* Rows = nullptr;
    void NativeOnInitialized() override;
    void OnUpdate() override;
};
