/*
 * Passes the widget to be shown as a copy, its optional drag target and a colour from UMG to the
 * Slate widget that paints them. The setters store their values first, because the Slate widget
 * exists only between RebuildWidget and ReleaseSlateResources. SynchronizeProperties then pushes
 * what was stored.
 */
#include "OtherWidgetRenderer.h"

#include "SOtherWidgetRenderer.h"
#include "SWidgetRendererSource.h"
#include "WidgetRendererSource.h"

void UOtherWidgetRenderer::SetOtherWidget(UWidget* InOther, UWidget* InDragAndDropTarget)
{
    OtherWidget = InOther;
    DragAndDropTarget = InDragAndDropTarget;
    if (UWidgetRendererSource* Source = Cast<UWidgetRendererSource>(InOther))
    {
        // The source needs this link to stop painting its content while the copy is visible.
        Source->Renderer = this;
        Source->RefreshSlateRenderer();
    }
    if (MyRenderer)
    {
        UpdateSlateWidgets();
    }
}

void UOtherWidgetRenderer::SetDefaultColor(FLinearColor InColorAndOpacity)
{
    DefaultColor = InColorAndOpacity;
    if (MyRenderer)
    {
        MyRenderer->SetColor(DefaultColor);
    }
}

// Dereferences MyRenderer, so callers check it first.
void UOtherWidgetRenderer::UpdateSlateWidgets()
{
    MyRenderer->SetWidgets(OtherWidget.Get(), DragAndDropTarget.Get(), this);
}

TSharedRef<SWidget> UOtherWidgetRenderer::RebuildWidget()
{
    MyRenderer = SNew(SOtherWidgetRenderer);
    return MyRenderer.ToSharedRef();
}

void UOtherWidgetRenderer::SynchronizeProperties()
{
    Super::SynchronizeProperties();
    if (!MyRenderer)
    {
        return;
    }
    if (DefaultColorDelegate.IsBound())
    {
        // Slate may evaluate this after the UMG widget is gone, hence the weak pointer and the
        // white fallback.
        MyRenderer->SetColor(TAttribute<FLinearColor>::Create([Self = TWeakObjectPtr<UOtherWidgetRenderer>(this)] {
            const UOtherWidgetRenderer* Renderer = Self.Get();
            if (!Renderer)
            {
                return FLinearColor(1.f, 1.f, 1.f, 1.f);
            }
            return Renderer->DefaultColorDelegate.IsBound() ? Renderer->DefaultColorDelegate.Execute()
                                                            : Renderer->DefaultColor;
        }));
    }
    else
    {
        MyRenderer->SetColor(DefaultColor);
    }
    UpdateSlateWidgets();
}

void UOtherWidgetRenderer::ReleaseSlateResources(bool bReleaseChildren)
{
    Super::ReleaseSlateResources(bReleaseChildren);
    MyRenderer.Reset();
}
