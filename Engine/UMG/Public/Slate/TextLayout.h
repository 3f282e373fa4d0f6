#pragma once

#include "CoreMinimal.h"
#include "Slate/DrawElements.h"
#include "Slate/Margin.h"
#include "Slate/RichTextMarkupParser.h"
#include "Slate/SharedPointer.h"
#include "Slate/SlateEnums.h"
#include "Slate/SlateStyles.h"

#include <optional>

class SWidget;
class FPaintArgs;
class FTextLayout;

// A position in a text layout: a line and a byte offset into it.
struct FTextLocation
{
    int32 LineIndex = 0;
    int32 Offset = 0;

    FTextLocation() = default;
    FTextLocation(int32 InLineIndex, int32 InOffset) : LineIndex(InLineIndex), Offset(InOffset) {}
    bool operator==(const FTextLocation& Other) const { return LineIndex == Other.LineIndex && Offset == Other.Offset; }
};

// What a run was made from: the element's name and attributes (values unescaped).
struct FRunInfo
{
    FString Name;
    TMap<FString, FString> MetaData;

    FRunInfo() = default;
    explicit FRunInfo(const FString& InName) : Name(InName) {}
};

// A stretch of one line laid out one way: text in a style, or an inline widget.
class IRun
{
public:
    virtual ~IRun() = default;
    virtual FTextRange GetTextRange() const = 0;
    virtual void SetTextRange(const FTextRange& Range) = 0;
    virtual const FRunInfo& GetRunInfo() const = 0;
    // Width of [Begin, End) of the line text and the run's height, in layout units.
    virtual FVector2D Measure(int32 Begin, int32 End, float Scale) const = 0;
    // Height above the baseline and depth below it (positive), in layout units.
    virtual float GetAscent(float Scale) const = 0;
    virtual float GetDescent(float Scale) const = 0;
    // A run that cannot be broken across lines (a widget).
    virtual bool IsAtomic() const { return false; }
    virtual TSharedPtr<SWidget> GetWidget() const { return nullptr; }
    // Paints the part [Range) at BlockOffset/BlockSize inside the text widget's geometry.
    virtual int32 OnPaint(const FPaintArgs& Args, const FTextRange& Range, const FVector2D& BlockOffset,
                          const FVector2D& BlockSize, const FGeometry& LayoutGeometry, const FSlateRect& CullingRect,
                          FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                          bool bParentEnabled) const = 0;
};
using ISlateRun = IRun;

// Text of one line in one style.
class FSlateTextRun : public IRun
{
public:
    FSlateTextRun(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText, const FTextBlockStyle& InStyle,
                  const FTextRange& InRange);
    static TSharedRef<FSlateTextRun> Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                            const FTextBlockStyle& InStyle);
    static TSharedRef<FSlateTextRun> Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                            const FTextBlockStyle& InStyle, const FTextRange& InRange);

    FTextRange GetTextRange() const override { return Range; }
    void SetTextRange(const FTextRange& InRange) override { Range = InRange; }
    const FRunInfo& GetRunInfo() const override { return RunInfo; }
    FVector2D Measure(int32 Begin, int32 End, float Scale) const override;
    float GetAscent(float Scale) const override;
    float GetDescent(float Scale) const override;
    int32 OnPaint(const FPaintArgs& Args, const FTextRange& PaintRange, const FVector2D& BlockOffset,
                  const FVector2D& BlockSize, const FGeometry& LayoutGeometry, const FSlateRect& CullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;
    const FTextBlockStyle& GetStyle() const { return Style; }
    const TSharedRef<const FString>& GetText() const { return Text; }

private:
    FRunInfo RunInfo;
    TSharedRef<const FString> Text;
    FTextBlockStyle Style;
    FTextRange Range;
};

// An inline widget standing on the text's baseline. Its place in the line's text is one
// zero-width space.
class FSlateWidgetRun : public IRun
{
public:
    struct FWidgetRunInfo
    {
        TSharedRef<SWidget> Widget;
        // Moves the widget down by this much below the baseline (usually the font's descender).
        float Baseline = 0.f;
        // Replaces the widget's desired size when set.
        std::optional<FVector2D> Size;

        FWidgetRunInfo(const TSharedRef<SWidget>& InWidget, float InBaseline = 0.f) : Widget(InWidget), Baseline(InBaseline) {}
    };

    FSlateWidgetRun(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText, const FWidgetRunInfo& InWidgetInfo,
                    const FTextRange& InRange);
    static TSharedRef<FSlateWidgetRun> Create(const FRunInfo& InRunInfo, const TSharedRef<const FString>& InText,
                                              const FWidgetRunInfo& InWidgetInfo, const FTextRange& InRange);

    FTextRange GetTextRange() const override { return Range; }
    void SetTextRange(const FTextRange& InRange) override { Range = InRange; }
    const FRunInfo& GetRunInfo() const override { return RunInfo; }
    FVector2D Measure(int32 Begin, int32 End, float Scale) const override;
    float GetAscent(float Scale) const override;
    float GetDescent(float Scale) const override;
    bool IsAtomic() const override { return true; }
    TSharedPtr<SWidget> GetWidget() const override { return WidgetInfo.Widget; }
    int32 OnPaint(const FPaintArgs& Args, const FTextRange& PaintRange, const FVector2D& BlockOffset,
                  const FVector2D& BlockSize, const FGeometry& LayoutGeometry, const FSlateRect& CullingRect,
                  FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                  bool bParentEnabled) const override;

private:
    FVector2D GetWidgetSize() const;

    FRunInfo RunInfo;
    TSharedRef<const FString> Text;
    FWidgetRunInfo WidgetInfo;
    FTextRange Range;
};

// Lines of runs laid out into rows: wrapped at spaces when a wrapping width is set (a word
// wider than the whole width is broken between characters), runs of a row standing on a
// common baseline. Sizes are in layout units.
class FTextLayout
{
public:
    struct FNewLineData
    {
        TSharedRef<FString> Text;
        TArray<TSharedRef<IRun>> Runs;

        FNewLineData(const TSharedRef<FString>& InText, const TArray<TSharedRef<IRun>>& InRuns) : Text(InText), Runs(InRuns) {}
    };
    struct FLineModel
    {
        TSharedRef<FString> Text;
        TArray<TSharedRef<IRun>> Runs;
    };
    // A part of a run placed in a row.
    struct FLayoutBlock
    {
        TSharedRef<IRun> Run;
        FTextRange Range;
        FVector2D Offset;
        FVector2D Size;
    };
    // One laid-out row.
    struct FLineView
    {
        int32 ModelIndex = 0;
        FTextRange Range;
        float Top = 0.f;
        float Height = 0.f;
        // Width without the white space at the row's end.
        float Width = 0.f;
        TArray<FLayoutBlock> Blocks;
    };

    void AddLine(const FNewLineData& Line);
    void AddLines(const TArray<FNewLineData>& Lines);
    void ClearLines();
    const TArray<FLineModel>& GetLineModels() const { return LineModels; }
    int32 GetLineCount() const { return LineModels.Num(); }
    // The lines' text joined by "\n" (widget runs as their zero-width spaces).
    void GetAsText(FString& OutText) const;
    FString GetAsText() const;

    // Zero or less: no wrapping.
    void SetWrappingWidth(float InWidth);
    float GetWrappingWidth() const { return WrappingWidth; }
    void SetScale(float InScale);
    void SetMargin(const FMargin& InMargin);
    const FMargin& GetMargin() const { return Margin; }
    void SetLineHeightPercentage(float InPercentage);
    void SetJustification(ETextJustify InJustification) { Justification = InJustification; }
    ETextJustify GetJustification() const { return Justification; }

    // Lays the rows out again when anything changed since the last time.
    void UpdateIfNeeded();
    // Size of the rows with the margin.
    FVector2D GetSize();
    const TArray<FLineView>& GetLineViews();
    // The row index where a model line starts.
    int32 GetFirstViewOfLine(int32 LineIndex);

    // Paints every row in Geometry (its width decides the justification).
    int32 Paint(const FPaintArgs& Args, const FGeometry& Geometry, const FSlateRect& CullingRect,
                FSlateWindowElementList& OutDrawElements, int32 LayerId, const FWidgetStyle& InWidgetStyle,
                bool bParentEnabled, float VerticalScrollOffset = 0.f);
    // Every widget of the widget runs, in order.
    TArray<TSharedRef<SWidget>> GetWidgets() const;

    void DirtyLayout() { bDirty = true; }

private:
    void Layout();

    TArray<FLineModel> LineModels;
    TArray<FLineView> LineViews;
    float WrappingWidth = 0.f;
    float Scale = 1.f;
    FMargin Margin;
    float LineHeightPercentage = 1.f;
    ETextJustify Justification = ETextJustify::Left;
    FVector2D Size = FVector2D(0.f, 0.f);
    bool bDirty = true;
};
using FSlateTextLayout = FTextLayout;

// Fills a text layout from a string and writes it back; text boxes use one to build their
// layout. IsDirty asks the owner to rebuild the layout through SetText.
class ITextLayoutMarshaller
{
public:
    virtual ~ITextLayoutMarshaller() = default;
    virtual void SetText(const FString& SourceString, FTextLayout& TargetTextLayout) = 0;
    virtual void GetText(FString& TargetString, const FTextLayout& SourceTextLayout) = 0;
    virtual bool RequiresLiveUpdate() const = 0;
    virtual void MakeDirty() = 0;
    virtual void ClearDirty() = 0;
    virtual bool IsDirty() const = 0;
};

class FBaseTextLayoutMarshaller : public ITextLayoutMarshaller
{
public:
    void GetText(FString& TargetString, const FTextLayout& SourceTextLayout) override { SourceTextLayout.GetAsText(TargetString); }
    bool RequiresLiveUpdate() const override { return false; }
    void MakeDirty() override { bIsDirty = true; }
    void ClearDirty() override { bIsDirty = false; }
    bool IsDirty() const override { return bIsDirty; }

private:
    bool bIsDirty = false;
};

// One text run per line, all in one style.
class FPlainTextLayoutMarshaller : public FBaseTextLayoutMarshaller
{
public:
    explicit FPlainTextLayoutMarshaller(const FTextBlockStyle& InStyle) : Style(InStyle) {}
    static TSharedRef<FPlainTextLayoutMarshaller> Create(const FTextBlockStyle& InStyle)
    {
        return MakeShared<FPlainTextLayoutMarshaller>(InStyle);
    }
    void SetText(const FString& SourceString, FTextLayout& TargetTextLayout) override;
    void SetStyle(const FTextBlockStyle& InStyle) { Style = InStyle; }

private:
    FTextBlockStyle Style;
};

// Named text styles for the runs of rich text ("Bold" for <Bold>...</>).
class FTextStyleSet
{
public:
    void Set(FName Name, const FTextBlockStyle& Style) { Styles.Add(Name, Style); }
    const FTextBlockStyle* Find(FName Name) const { return Styles.Find(Name); }
    bool HasStyle(FName Name) const { return Styles.Find(Name) != nullptr; }

private:
    TMap<FName, FTextBlockStyle> Styles;
};

// Builds the runs of elements it recognises. Create appends the run's text to the line's
// model text and returns the run over it.
class ITextDecorator
{
public:
    virtual ~ITextDecorator() = default;
    virtual bool Supports(const FTextRunParseResults& RunParseResult, const FString& Text) const = 0;
    virtual TSharedRef<IRun> Create(const FTextRunParseResults& RunParseResult, const FString& OriginalText,
                                    const TSharedRef<FString>& InOutModelText, const FTextBlockStyle& DefaultStyle) = 0;
};

// Markup to runs: every run is offered to the decorators in order and the first whose Supports
// accepts it builds it; a run no decorator takes is text in the style its name gives in the
// style set, or in the default style (unknown names show their content as plain text).
class FRichTextLayoutMarshaller : public FBaseTextLayoutMarshaller
{
public:
    FRichTextLayoutMarshaller(TArray<TSharedRef<ITextDecorator>> InDecorators, const FTextStyleSet* InStyleSet,
                              const FTextBlockStyle& InDefaultStyle);
    static TSharedRef<FRichTextLayoutMarshaller> Create(TArray<TSharedRef<ITextDecorator>> InDecorators,
                                                        const FTextStyleSet* InStyleSet,
                                                        const FTextBlockStyle& InDefaultStyle)
    {
        return MakeShared<FRichTextLayoutMarshaller>(std::move(InDecorators), InStyleSet, InDefaultStyle);
    }

    void SetText(const FString& SourceString, FTextLayout& TargetTextLayout) override;
    void SetDefaultStyle(const FTextBlockStyle& InStyle) { DefaultStyle = InStyle; }
    void SetDecorators(TArray<TSharedRef<ITextDecorator>> InDecorators) { Decorators = std::move(InDecorators); }
    void SetStyleSet(const FTextStyleSet* InStyleSet) { StyleSet = InStyleSet; }

private:
    TArray<TSharedRef<ITextDecorator>> Decorators;
    const FTextStyleSet* StyleSet = nullptr;
    FTextBlockStyle DefaultStyle;
    TSharedRef<FRichTextMarkupParser> Parser = FRichTextMarkupParser::Create();
};
