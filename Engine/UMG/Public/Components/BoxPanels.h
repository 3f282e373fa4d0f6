/*
 * Declares a row panel and a column panel, with a slot type for each that holds one child's
 * padding, size rule and alignment. The panels are garbage-collected objects that stand in front
 * of reference-counted layout widgets. A panel shares ownership of its layout box, while its slots
 * only observe it through weak pointers. Slot values live in properties, so they exist whether or
 * not a box has been built.
 */
#pragma once

#include "Components/PanelWidget.h"
#include "Components/SlateWrapperTypes.h"
#include "CoreMinimal.h"
#include "Slate/Margin.h"
#include "Slate/SBoxPanel.h"
#include "BoxPanels.generated.h"

// Layout of one child in a row. Its properties are read-only to Blueprint graphs, so changes at
// run time go through the setters.
UCLASS()
class UHorizontalBoxSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    // Automatic takes the child's desired width; a fill rule instead takes a share of the width
    // left over.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetSize(FSlateChildSize InSize);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    // Takes the base box type, which is also what the weak pointer below stores.
    void BuildSlot(const TSharedRef<SBoxPanel>& Box);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    // Weak, so a slot that outlives the box does not keep it alive; pin it and check for null
    // before use.
    TWeakPtr<SBoxPanel> Box;
};

// The column counterpart of the row slot. The two are unrelated types, so casting one to the other
// gives null.
UCLASS()
class UVerticalBoxSlot : public UPanelSlot
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Padding;

    // Here the size rule governs height, and the horizontal alignment works across the column.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateChildSize Size = FSlateChildSize(ESlateSizeRule::Automatic);

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EHorizontalAlignment HorizontalAlignment = HAlign_Fill;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    EVerticalAlignment VerticalAlignment = VAlign_Fill;

    void SetPadding(FMargin InPadding);
    void SetSize(FSlateChildSize InSize);
    void SetHorizontalAlignment(EHorizontalAlignment InHorizontalAlignment);
    void SetVerticalAlignment(EVerticalAlignment InVerticalAlignment);

    void BuildSlot(const TSharedRef<SBoxPanel>& Box);
    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

private:
    TWeakPtr<SBoxPanel> Box;
};

// Children in a row; each slot is auto-sized or fills by its share.
UCLASS()
class UHorizontalBox : public UPanelWidget
{
    GENERATED_BODY()

public:
    UHorizontalBoxSlot* AddChildToHorizontalBox(UWidget* Content);
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    // Names the slot type this panel's children get, which must match what AddChildToHorizontalBox
    // returns.
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // Null until a box is assigned. This is a counted reference that the garbage collector does
    // not see, so it must be reset for the box to be freed.
    TSharedPtr<SHorizontalBox> MyBox;
};

// Children in a column; each slot is auto-sized or fills by its share.
UCLASS()
class UVerticalBox : public UPanelWidget
{
    GENERATED_BODY()

public:
    UVerticalBoxSlot* AddChildToVerticalBox(UWidget* Content);
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    UClass* GetSlotClass() const override;
    void OnSlotAdded(UPanelSlot* InSlot) override;
    void OnSlotRemoved(UPanelSlot* InSlot) override;
    TSharedRef<SWidget> RebuildWidget() override;

private:
    // Holds a share in the column's box, so the box lives at least as long as this pointer is set.
    TSharedPtr<SVerticalBox> MyBox;
};
