/*
 * Records which content events the prompt widgets receive, and in what order, as strings in each
 * widget's own Events array. The overrides only log and do not call their base versions, and
 * visibility changes are written as "Visible" or "Hidden".
 */
#pragma once

#include "CoreMinimal.h"
#include "Widgets/ActionPromptWidgets.h"
#include "PromptWidgetTestTypes.generated.h"

// The prompt widgets with their content events written down, in one log per widget.
UCLASS()
class UTestPromptList : public UActionPromptListWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Events;
    void OnSetup() override { Events.Add("OnSetup"); }
    void OnUpdate() override { Events.Add("OnUpdate"); }
    // Lets a test run the teardown path by a direct call, at a moment it chooses.
    void Destruct() { NativeDestruct(); }
};

UCLASS()
class UTestPromptCategory : public UActionPromptCategoryWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Events;
    void OnSetup() override { Events.Add("OnSetup"); }
    void OnBecameVisible(bool Visible) override { Events.Add(Visible ? "Visible" : "Hidden"); }
    void Destruct() { NativeDestruct(); }
};

UCLASS()
class UTestPromptWidget : public UActionPromptWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Events;
    void OnSetup() override { Events.Add("OnSetup"); }
    void OnUpdate() override { Events.Add("OnUpdate"); }
    void OnBecameVisible(bool Visible) override { Events.Add(Visible ? "Visible" : "Hidden"); }
    void OnClick() override { Events.Add("OnClick"); }
    void Destruct() { NativeDestruct(); }
};

UCLASS()
class UTestPromptTarget : public UActionPromptTargetWidget
{
    GENERATED_BODY()

public:
    TArray<FString> Events;
    void OnSetup() override { Events.Add("OnSetup"); }
    void OnUpdate() override { Events.Add("OnUpdate"); }
};
