#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "DataTable.h"
#include "Slate/SRichTextBlock.h"
#include "Slate/SlateStyles.h"
#include "Slate/TextLayout.h"
#include "RichTextBlock.generated.h"

class URichTextBlock;

// A named text style of a rich-text style table: <Name>text</> draws text in it; the row
// "Default" is the style of plain text.
USTRUCT(BlueprintType)
struct FRichTextStyleRow : public FTableRowBase
{
    GENERATED_BODY()

    UPROPERTY(EditAnywhere, BlueprintReadWrite)
    FTextBlockStyle TextStyle;
};

// A run handed to a decorator: its element name, attributes (values unescaped) and text.
struct FTextRunInfo : public FRunInfo
{
    FText Content;

    FTextRunInfo() = default;
    FTextRunInfo(const FString& InName, const FText& InContent) : FRunInfo(InName), Content(InContent) {}
};

// The run builder a decorator object makes for one block. A run it supports becomes a widget
// run when CreateDecoratorWidget gives a widget (one zero-width space in the block's text,
// the widget standing on the text's baseline), else text in the default style after
// CreateDecoratorText had its say.
class FRichTextDecorator : public ITextDecorator
{
public:
    explicit FRichTextDecorator(URichTextBlock* InOwner) : Owner(InOwner) {}

    TSharedRef<IRun> Create(const FTextRunParseResults& RunParseResult, const FString& OriginalText,
                            const TSharedRef<FString>& InOutModelText, const FTextBlockStyle& DefaultStyle) final;

protected:
    virtual TSharedPtr<SWidget> CreateDecoratorWidget(const FTextRunInfo& RunInfo, const FTextBlockStyle& DefaultTextStyle) const
    {
        return nullptr;
    }
    virtual void CreateDecoratorText(const FTextRunInfo& RunInfo, FTextBlockStyle& InOutTextStyle, FString& InOutString) const {}

    URichTextBlock* Owner;
};

// A decorator object a rich-text block lists by class; it makes the block's run builder.
UCLASS(Abstract)
class URichTextBlockDecorator : public UObject
{
    GENERATED_BODY()

public:
    virtual TSharedPtr<ITextDecorator> CreateDecorator(URichTextBlock* InOwner) { return nullptr; }
};

// Text with markup (see FRichTextMarkupParser): named styles from TextStyleSet, and runs built
// by the decorators of DecoratorClasses (one decorator object per class and block, made when
// the block's style data is first updated; the first decorator whose Supports takes a run
// builds it). Subclasses may share decorator objects between blocks by overriding
// UpdateStyleData. The runs, and the widgets of widget runs, are built again whenever the text changes.
UCLASS()
class URichTextBlock : public UWidget
{
    GENERATED_BODY()

public:
    URichTextBlock();

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FText Text;

    // A data table of FRichTextStyleRow.
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    UDataTable* TextStyleSet = nullptr;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TArray<TSubclassOf<URichTextBlockDecorator>> DecoratorClasses;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool bOverrideDefaultStyle = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FTextBlockStyle DefaultTextStyleOverride;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    ETextJustify Justification = ETextJustify::Left;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    bool AutoWrapText = false;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float WrapTextAt = 0.f;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FMargin Margin;

    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float MinDesiredWidth = 0.f;

    // The decorator objects in use, in DecoratorClasses order.
    UPROPERTY(Transient)
    TArray<URichTextBlockDecorator*> InstanceDecorators;

    FText GetText() const { return Text; }
    void SetText(const FText& InText);
    // The style of plain text: the override when set, else the style table's "Default" row.
    const FTextBlockStyle& GetDefaultTextStyle() const;
    void SetDefaultTextStyle(const FTextBlockStyle& InDefaultTextStyle);
    void ClearAllDefaultStyleOverrides();
    void SetTextStyleSet(UDataTable* NewTextStyleSet);
    void SetDecorators(const TArray<TSubclassOf<URichTextBlockDecorator>>& InDecoratorClasses);
    URichTextBlockDecorator* GetDecoratorByClass(TSubclassOf<URichTextBlockDecorator> DecoratorClass) const;
    void SetAutoWrapText(bool InAutoTextWrap);
    void SetJustification(ETextJustify InJustification);
    void SetMinDesiredWidth(float InMinDesiredWidth);
    // Builds the runs again (new decorator state).
    void RefreshTextLayout();
    const TSharedPtr<SRichTextBlock>& GetRichTextWidget() const { return MyRichTextBlock; }

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

protected:
    TSharedRef<SWidget> RebuildWidget() override;
    // Makes the style instance and the decorator objects when there is no style instance yet.
    virtual void UpdateStyleData();
    // The style instance from the style table and the default style; the decorator objects are
    // left to the caller.
    void RebuildStyleInstance();
    bool HasStyleInstance() const { return StyleInstance.IsValid(); }
    virtual void CreateDecorators(TArray<TSharedRef<ITextDecorator>>& OutDecorators);

private:
    TSharedPtr<FTextStyleSet> StyleInstance;
    FTextBlockStyle DefaultTextStyle;
    TSharedPtr<SRichTextBlock> MyRichTextBlock;
};
