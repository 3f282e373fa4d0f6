/*
 * Builds the scene proxy of the test component. The constructor copies colour, half size and
 * material, and CreateRenderThreadResources makes a four-vertex quad from those copies, so a later
 * change to the component shows only in a new proxy.
 */
#include "RenderStateTestTypes.h"

namespace
{
class FSquareProxy : public FPrimitiveSceneProxy
{
public:
    FSquareProxy(const URenderStateTestComponent* Component)
        : FPrimitiveSceneProxy(Component), Colour(Component->Colour), Half(Component->Size * 0.5f), Material(Component->Material)
    {
    }

    void CreateRenderThreadResources() override
    {
        const FVector Corners[4] = {FVector(0, -Half, Half), FVector(0, Half, Half), FVector(0, -Half, -Half), FVector(0, Half, -Half)};
        const FVector2D UVs[4] = {FVector2D(0, 0), FVector2D(1, 0), FVector2D(0, 1), FVector2D(1, 1)};
        for (int32 i = 0; i < 4; ++i)
        {
            FDynamicMeshVertex& Vertex = Mesh.Vertices.AddDefaulted_GetRef();
            Vertex.Position = Corners[i];
            Vertex.TextureCoordinate[0] = UVs[i];
            Vertex.Color = Colour;
        }
        // Triangles 0-3-1 and 0-2-3 share the diagonal from corner 0 to corner 3 and wind the same
        // way, so both face the same side.
        for (uint16 Index : {0, 3, 1, 0, 2, 3})
        {
            Mesh.Indices.Add(Index);
        }
        FDynamicMeshSection& Section = Mesh.Sections.AddDefaulted_GetRef();
        Section.NumIndices = 6;
        Section.NumVertices = 4;
        Section.Material = Material;
    }

private:
    FColor Colour;
    float Half;
    UMaterialInterface* Material;
};
} // namespace

FPrimitiveSceneProxy* URenderStateTestComponent::CreateSceneProxy()
{
    ProxyColours.Add(Colour);
    return new FSquareProxy(this);
}
