#pragma once

#include "CoreMinimal.h"
#include "CurvedTextLayout.h"
#include "PrimitiveSceneProxy.h"

class UCurvedTextRenderComponent;

// A curved text's render state: the component's snapshot, taken on the game thread, and the
// glyph mesh built from it alone.
class FCurvedTextRenderSceneProxy : public FPrimitiveSceneProxy
{
public:
    explicit FCurvedTextRenderSceneProxy(const UCurvedTextRenderComponent* Component);

    void CreateRenderThreadResources() override;
    FTransform GetRenderMatrix() const override { return RenderMatrix; }
    const FCurvedTextSnapshot& GetSnapshot() const { return Snapshot; }

private:
    FCurvedTextSnapshot Snapshot;
    FTransform RenderMatrix;
};
