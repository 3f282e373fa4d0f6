#pragma once

#include "Components/Widget.h"
#include "CoreMinimal.h"
#include "Slate/SBox.h"
#include "Slate/SConstraintCanvas.h"
#include "Slate/SlateBrush.h"
#include "STechTreeWidget.h"
#include "TechNodeWidget.h"
#include "TechTree.h"
#include "UObject/SoftObjectPath.h"
#include "TechTreeWidget.generated.h"

class UMaterialInterface;

// Lays a tree out on a canvas: one content widget per node and text label at the nodes'
// places, the connections painted beneath them. The controller is the context of every node
// query; the game passes the family whose tree is shown.
UCLASS()
class UTechTreeWidget : public UWidget
{
    GENERATED_BODY()

public:
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftObjectPtr<UTechTree> TechTree;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TWeakObjectPtr<UObject> Controller;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UTechNodeWidget> NodeWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    TSoftClassPtr<UTechTextWidget> TextWidgetClass;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateBrush LineBrush;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateBrush UnlockedLineBrush;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float LineWidth = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float UnlockedLineWidth = 10.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FSlateBrush ArrowBrush;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    float ArrowSize = 20.f;
    UPROPERTY(EditAnywhere, BlueprintReadOnly)
    FLinearColor DefaultColor = FLinearColor(1.f, 1.f, 1.f, 1.f);
    UPROPERTY()
    FGetLinearColor DefaultColorDelegate;

    // Node and text widgets of the last build, kept for the collector.
    UPROPERTY(Transient)
    TArray<UUserWidget*> NodeWidgets;

    UFUNCTION(BlueprintCallable)
    void SetTechTree(TSoftObjectPtr<UTechTree> InTechTree, UObject* InController);
    UFUNCTION(BlueprintCallable)
    void SetLineWidth(float InLineWidth);
    UFUNCTION(BlueprintCallable)
    void SetUnlockedLineWidth(float InLineWidth);
    UFUNCTION(BlueprintCallable)
    void SetArrowSize(float InArrowSize);
    UFUNCTION(BlueprintCallable)
    void SetDefaultColor(FLinearColor InColorAndOpacity);
    // A reference that does not load to a material empties the brush's resource.
    UFUNCTION(BlueprintCallable)
    virtual void SetLineBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial);
    UFUNCTION(BlueprintCallable)
    virtual void SetUnlockedLineBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial);
    UFUNCTION(BlueprintCallable)
    virtual void SetArrowBrush(TSoftObjectPtr<UMaterialInterface> SoftMaterial);
    UFUNCTION(BlueprintPure)
    FVector2D GetNodeSize();
    UFUNCTION(BlueprintPure)
    FVector2D GetTreeSize();

    // Recreates the node widgets; false (and an empty 400 by 400 area) without a live
    // controller, a usable node widget class or a tree.
    bool BuildTree();

    void SynchronizeProperties() override;
    void ReleaseSlateResources(bool bReleaseChildren) override;

    TSharedPtr<SBox> MyBox;
    TSharedPtr<SConstraintCanvas> MyCanvas;
    TSharedPtr<STechTreeWidget> MyTechTreeWidget;

protected:
    TSharedRef<SWidget> RebuildWidget() override;

private:
    void SetBrushMaterial(FSlateBrush& Brush, const TSoftObjectPtr<UMaterialInterface>& SoftMaterial);
    void ShowEmptyArea();
};
