#pragma once

#include "CoreMinimal.h"
#include "Strategy/StrategyTypes.h"
#include "Strategy/Tessaron_StateWidget.h"
#include "Widgets/ResourceWidget.h"
#include "CampaignMapStateWidget.generated.h"

class UButton;
class UCharacterBase;
class UFamilyBase;
class UMapModeWidget;
class UPanelWidget;
class UResourceList;

class UCampaignMapStateWidget;

// Hears one member button's click and selects that member on its screen.
UCLASS()
class UCampaignMemberClick : public UObject
{
    GENERATED_BODY()

public:
    UPROPERTY(Transient)
    TWeakObjectPtr<UCampaignMapStateWidget> Screen;
    UPROPERTY(Transient)
    int32 Index = 0;

    UFUNCTION()
    void Clicked();
};

// The map screen's interface. The layout names its parts: "DateText" and "SpeedText", the
// buttons "PauseButton", "NormalButton", "DoubleButton" and "FourfoldButton" (they do what the
// time keys do), "FamilyTitle" and the "FamilyMembers" box (one button per living member; a
// click selects the member), the "Resources" box (the seat's stock), "PromptList",
// "Notifications", the "MapModes" list, the "MapModePanel" (the active mode's panel) and the
// "DelegationPanel" (sends the selected member).
UCLASS()
class UCampaignMapStateWidget : public UTessaron_StateWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UResourceWidget> ResourceWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor TextColor = FSlateColor(FLinearColor(0.93f, 0.87f, 0.74f, 1.f));
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateColor SelectedColor = FSlateColor(FLinearColor(1.f, 0.8f, 0.3f, 1.f));

    // The members the "FamilyMembers" box shows, in its order.
    UPROPERTY(BlueprintReadOnly, Transient)
    TArray<TWeakObjectPtr<UCharacterBase>> ShownMembers;

    // The clock's speed as the speed text shows it.
    static FText SpeedText(ECastrelTimeMode Mode, bool Held);

    void OnSetup_Implementation() override;
    void OnUpdate_Implementation() override;
    void OnCharacterChanged_Implementation(bool ForceUpdate) override;

    UFUNCTION()
    void OnPauseClicked();
    UFUNCTION()
    void OnNormalClicked();
    UFUNCTION()
    void OnDoubleClicked();
    UFUNCTION()
    void OnFourfoldClicked();
    // Makes the shown member at Index the screen's character; false when there is none.
    UFUNCTION(BlueprintCallable)
    bool SelectMember(int32 Index);

private:
    // One per member button, in the box's order.
    UPROPERTY(Transient)
    TArray<UCampaignMemberClick*> MemberClicks;
    UPROPERTY(Transient)
    UResourceList* ResourceList;
    UPROPERTY(Transient)
    UMapModeWidget* MapModePanel;

    void PressTimeKey(ECastrelTimeMode Mode);
    void UpdateClock();
    void UpdateFamily();
    void UpdateMemberLook();
    void UpdateResources();
    void UpdatePromptsAndNotifications();
    void UpdateMapModePanel();
    void UpdateDelegationPanel();
    UFamilyBase* PlayerFamily() const;
};

// One resource of the seat's stock: its title and whole amount in "ResourceText".
UCLASS()
class UCampaignResourceWidget : public UResourceWidget
{
    GENERATED_BODY()

public:
    void OnUpdate_Implementation() override;
};
