#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
#include "Blueprint/DragDropOperation.h"
#include "Components/InputWidgets.h"
#include "Components/TextBlock.h"
#include "CoreMinimal.h"
#include "UMGTestTypes.generated.h"

// What the test widgets did, in order ("Name:Construct", "Name:Tick"...).
namespace UMGTestLog
{
TArray<FString>& Get();
inline void Add(const UObject* Who, const char* What)
{
    Get().Add(Who->GetName() + ":" + What);
}
int32 Count(const FString& Entry);
} // namespace UMGTestLog

// Logs its life cycle and pointer events; its tree (built in code) is a canvas holding a
// 50 x 50 image at (0, 0).
UCLASS()
class UTestProbeWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UCanvasPanel* Canvas = nullptr;

    UPROPERTY()
    UImage* Picture = nullptr;

    void NativeOnInitialized() override;
    void NativeConstruct() override;
    void NativeDestruct() override;
    void NativeTick(const FGeometry& MyGeometry, float InDeltaTime) override;
    void NativeOnMouseEnter(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnMouseLeave(const FPointerEvent& InMouseEvent) override;
};

// Logs its base step before its own (base first).
UCLASS()
class UTestBaseFirstWidget : public UTestProbeWidget
{
    GENERATED_BODY()

public:
    void NativeConstruct() override;
    void NativeDestruct() override;
};

// Logs its own step before the base's (base last).
UCLASS()
class UTestBaseLastWidget : public UTestProbeWidget
{
    GENERATED_BODY()

public:
    void NativeConstruct() override;
    void NativeDestruct() override;
};

// A parent class for widget layouts read from JSON: its properties are bound to the layout's
// widgets of the same names.
UCLASS()
class UTestLayoutWidget : public UUserWidget
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UTextBlock* Title = nullptr;

    UPROPERTY()
    UImage* Icon = nullptr;

    // Named like a widget of another class: stays empty.
    UPROPERTY()
    UImage* Caption = nullptr;

    UPROPERTY()
    int32 Root = 7;

    UPROPERTY()
    UWidget* Missing = nullptr;
};

// Draws "img" runs as an image of the size in "width" and "height" (20 by default) in the
// colour named by "src" ("red", "green"; white otherwise).
UCLASS()
class UTestImageDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
};

// Makes "b" runs bold-looking: text runs with a bigger font, no widget.
UCLASS()
class UTestBigTextDecorator : public URichTextBlockDecorator
{
    GENERATED_BODY()

public:
    TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) override;
};

// Starts a drag of an operation tagged with its name when pressed with the left button.
UCLASS()
class UTestDragSource : public UTestProbeWidget
{
    GENERATED_BODY()

public:
    FReply NativeOnMouseButtonDown(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent) override;
    void NativeOnDragDetected(const FGeometry& InGeometry, const FPointerEvent& InMouseEvent, UDragDropOperation*& OutOperation) override;
    void NativeOnDragCancelled(const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) override;
};

// Takes drops and logs them with the operation's tag.
UCLASS()
class UTestDropTarget : public UTestProbeWidget
{
    GENERATED_BODY()

public:
    bool NativeOnDrop(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) override;
    void NativeOnDragEnter(const FGeometry& InGeometry, const FDragDropEvent& InDragDropEvent, UDragDropOperation* InOperation) override;
};

// Receives the dynamic events of widgets and logs them.
UCLASS()
class UTestEventListener : public UObject
{
    GENERATED_BODY()

public:
    UFUNCTION()
    void OnDropped(UDragDropOperation* Operation);

    UFUNCTION()
    void OnCancelled(UDragDropOperation* Operation);

    UFUNCTION()
    void OnClicked();

    UFUNCTION()
    void OnChecked(bool bIsChecked);

    UFUNCTION()
    void OnCommitted(const FText& Text, ETextCommit CommitMethod);

    UFUNCTION()
    void OnSelected(FString SelectedItem, ESelectInfo SelectionType);
};

// A rich-text block that takes its decorator objects from one pool shared by every block of
// the process (what a game may do to keep one decorator per class).
UCLASS()
class UTestSharedDecoratorBlock : public URichTextBlock
{
    GENERATED_BODY()

public:
    static TArray<URichTextBlockDecorator*>& Pool();

protected:
    void UpdateStyleData() override;
};
