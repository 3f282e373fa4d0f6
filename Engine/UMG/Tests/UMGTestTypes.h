#pragma once

#include "Blueprint/UserWidget.h"
#include "Components/CanvasPanel.h"
#include "Components/Image.h"
#include "Components/RichTextBlock.h"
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
