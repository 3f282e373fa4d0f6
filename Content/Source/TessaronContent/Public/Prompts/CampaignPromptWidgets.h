#pragma once

#include "CoreMinimal.h"
#include "Widgets/ActionPromptWidgets.h"
#include "CampaignPromptWidgets.generated.h"

// The campaign's prompt list, filled by the layouts: a category writes its title into
// "CategoryTitle" and its prompts into the "Prompts" box and shows while the manager shows it; a
// prompt writes its title into "PromptTitle" and its targets into the "TargetRows" box; a target
// writes its name into "TargetTitle".

UCLASS()
class UCampaignPromptCategoryWidget : public UActionPromptCategoryWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TitleColor = FSlateColor(FLinearColor(1.f, 0.8f, 0.3f, 1.f));

    void OnSetup() override;
    void OnBecameVisible(bool Visible) override;
};

UCLASS()
class UCampaignPromptWidget : public UActionPromptWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TitleColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));

    void OnUpdate() override;
};

UCLASS()
class UCampaignPromptTargetWidget : public UActionPromptTargetWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.8f, 0.76f, 0.66f, 1.f));

    // What a row shows for Target: the prompt's own title for it, else the target's name;
    // empty for a target that has neither.
    static FText TargetTitle(UActionPrompt* Prompt, UObject* Target);

    void OnUpdate() override;
};
