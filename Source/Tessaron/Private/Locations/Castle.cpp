/*
 * Shows a castle as a set of mesh pieces chosen by its level, which is worked out from the rows
 * built in its profession data. Changing the level builds or removes rows, then swaps the pieces,
 * updates the fiefdom's grid and applies the materials. Piece components are made the first time
 * their level is shown and are hidden, not destroyed, when it is left. PreviousLevel records what
 * is on show, and a request for that same level does nothing.
 */
#include "Locations/Castle.h"

#include "Locations/LocationBase.h"
#include "Locations/ProfessionData.h"
#include "MaterialInterface.h"
#include "StaticMesh.h"
#include "StaticMeshComponent.h"

namespace
{
const FName CastleProfile("Castle");
const FName NoCollisionProfile("NoCollision");

bool IsLiveData(const UProfessionData* Data)
{
    return IsValid(Data) && !Data->IsBeingDestroyed();
}
} // namespace

ACastle::ACastle()
{
    BuildingMesh->SetCollisionProfileName(CastleProfile);
    BuildingMesh->SetVisibility(true);
    // Pointers to the four members let one loop fill them; entry i receives the component named
    // for level i + 1.
    USceneComponent** Parents[] = {&Level1Pieces, &Level2Pieces, &Level3Pieces, &Level4Pieces};
    for (int32 i = 0; i < 4; ++i)
    {
        USceneComponent* Parent = CreateDefaultSubobject<USceneComponent>(FName(*FString::Printf(TEXT("Level%dPieces"), i + 1)));
        Parent->SetMobility(EComponentMobility::Movable);
        Parent->SetupAttachment(BuildingMesh);
        *Parents[i] = Parent;
    }
}

void ACastle::InitializeBuilding(ALocationBase* InLocation, UProfessionData* InBuildingData)
{
    ABuildingBase::InitializeBuilding(InLocation, InBuildingData);
    AFiefdom* Fiefdom = Cast<AFiefdom>(InLocation);
    // For a location that is not a fiefdom this stays null, and UpdateCastlePieces then leaves
    // before changing anything.
    CachedFiefdom = IsValid(Fiefdom) ? Fiefdom : nullptr;
    // Zero matches no level that has pieces, so the refresh below builds them even if the castle
    // was initialized before.
    PreviousLevel = 0;
    RefreshBuildingLevel();
}

void ACastle::RefreshBuildingLevel()
{
    // Does not call the base version, so OnUpgrade is not raised from here.
    UpdateCastlePieces(GetCastleLevel());
}

int32 ACastle::GetCastleLevel() const
{
    const UProfessionData* Data = BuildingData.Get();
    if (!IsLiveData(Data))
    {
        return 0;
    }
    // With live data the level is at least 1: no rows built gives 1, three give 3 and six give 4.
    // Zero is kept for missing data.
    return FMath::Clamp(Data->BuiltBuildings.Num(), 1, 4);
}

bool ACastle::SetCastleLevel(int32 InLevel)
{
    UProfessionData* Data = BuildingData.Get();
    if (!IsLiveData(Data))
    {
        return false;
    }
    const int32 Target = FMath::Clamp(InLevel, 1, 4);
    const int32 Current = GetCastleLevel();
    if (Target == Current)
    {
        return false;
    }
    // The level is read from the built rows after each change, so a castle with no row built or
    // with more than four agrees with the pieces it shows.
    const bool Down = Target < Current;
    // Upwards the rows are walked from the first, downwards from the last. With four rows, 0 to 2
    // built and level 1 wanted, row 3 is skipped as not built, then rows 2 and 1 are removed and
    // the loop stops. The bound on Step ends the loop when the rows run out.
    const int32 Rows = Data->Buildings.Num();
    for (int32 Step = 0; Step < Rows && GetCastleLevel() != Target; ++Step)
    {
        const int32 Row = Down ? Rows - 1 - Step : Step;
        if (Data->BuiltBuildings.Contains(Row) == Down)
        {
            Data->SetBuildingBuilt(!Down, Row, true, false);
        }
    }
    Data->OnValuesChanged(true);
    UpdateCastlePieces(GetCastleLevel());
    // False if the rows could not reach the target, for example level 4 with only three rows; the
    // changes made on the way are kept.
    return GetCastleLevel() == Target;
}

USceneComponent* ACastle::ParentOfLevel(int32 Level) const
{
    switch (Level)
    {
    case 1:
        return Level1Pieces;
    case 2:
        return Level2Pieces;
    case 3:
        return Level3Pieces;
    case 4:
        return Level4Pieces;
    default:
        return nullptr;
    }
}

void ACastle::UpdateCastlePieces(int32 Level)
{
    if (Level == PreviousLevel)
    {
        return;
    }
    AFiefdom* Fiefdom = CachedFiefdom.LoadSynchronous();
    if (!IsValid(Fiefdom) || Fiefdom->IsActorBeingDestroyed())
    {
        // PreviousLevel is not updated on this path, so a later call with the same level tries
        // again.
        return;
    }
    TArray<UStaticMeshComponent*> Shown;
    if (USceneComponent* Parent = ParentOfLevel(Level))
    {
        for (FCastlePiece& Piece : Pieces)
        {
            // Meshes are loaded only for the level wanted; pieces of other levels are left
            // unloaded here.
            UStaticMesh* Mesh = Piece.Level == Level ? Piece.Mesh.LoadSynchronous() : nullptr;
            if (!Mesh)
            {
                continue;
            }
            if (UStaticMeshComponent* Existing = Piece.Component.Get())
            {
                Existing->SetVisibility(true, true);
                Existing->SetCollisionProfileName(CastleProfile);
                Shown.Add(Existing);
                continue;
            }
            UStaticMeshComponent* Made = NewObject<UStaticMeshComponent>(this);
            if (!Made)
            {
                continue;
            }
            Made->SetMobility(EComponentMobility::Movable);
            Made->SetCollisionProfileName(CastleProfile);
            Made->SetGenerateOverlapEvents(false);
            // Snapping resets the relative transform, so the piece's own transform has to be set
            // after attaching.
            Made->AttachToComponent(Parent, FAttachmentTransformRules::SnapToTargetIncludingScale);
            Made->SetRelativeTransform(Piece.Transform);
            Made->SetStaticMesh(Mesh);
            Made->RegisterComponent();
            Piece.Component = Made;
            Shown.Add(Made);
        }
    }
    TArray<UStaticMeshComponent*> Meshes;
    GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
    {
        // Hides what other levels left behind. Collision goes as well, because an invisible mesh
        // would still block. BuildingMesh is passed over because the level parents hang from it
        // and hiding reaches the children; it is emptied below instead.
        if (Mesh != BuildingMesh && !Shown.Contains(Mesh))
        {
            Mesh->SetVisibility(false, true);
            Mesh->SetCollisionProfileName(NoCollisionProfile);
        }
    }
    Fiefdom->UpdateLocationGrid();
    UpdateCastleMaterials();
    BuildingMesh->SetStaticMesh(nullptr);
    PreviousLevel = Level;
}

void ACastle::UpdateCastleMaterials()
{
    // Pairs each material slot name with its material. A slot without a name, or a material that
    // does not load, leaves the mesh's own material in place.
    const TPair<FName, TSoftObjectPtr<UMaterialInterface>*> Slots[] = {
        {BuildingMaterialSocket, &BuildingMaterial}, {WallMaterialSocket, &WallMaterial}, {RoofMaterialSocket, &RoofMaterial}};
    TArray<UStaticMeshComponent*> Meshes;
    GetComponents(Meshes);
    for (UStaticMeshComponent* Mesh : Meshes)
    {
        if (Mesh == BuildingMesh)
        {
            continue;
        }
        for (const auto& Slot : Slots)
        {
            if (Slot.Key.IsNone())
            {
                continue;
            }
            if (UMaterialInterface* Material = Slot.Value->LoadSynchronous())
            {
                Mesh->SetMaterialByName(Slot.Key, Material);
            }
        }
    }
}
