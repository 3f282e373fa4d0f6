#pragma once

#include "CanvasDraw.h"
#include "CoreMinimal.h"
#include "Fonts/FontAsset.h"
#include "Math/Color.h"
#include "UObject/EnumAsByte.h"
#include "UObject/Object.h"
#include "MaterialInterface.generated.h"

class UMaterial;
class UTexture;

USTRUCT()
struct FScalarParameterValue
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    float ParameterValue = 0.f;
};

USTRUCT()
struct FVectorParameterValue
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    FLinearColor ParameterValue = FLinearColor(0.f, 0.f, 0.f, 0.f);
};

USTRUCT()
struct FTextureParameterValue
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    UTexture* ParameterValue = nullptr;
};

// A font page a material samples: glyph pages of an offline font (world text).
USTRUCT()
struct FFontParameterValue
{
    GENERATED_BODY()

    UPROPERTY()
    FName ParameterName;

    UPROPERTY()
    UFont* FontValue = nullptr;

    UPROPERTY()
    int32 FontPage = 0;
};

// What a material is drawn as: surfaces of the world, or something else (decals, post
// processing, the interface) that world meshes cannot use.
UENUM()
enum EMaterialDomain : uint8
{
    MD_Surface,
    MD_DeferredDecal,
    MD_LightFunction,
    MD_Volume,
    MD_PostProcess,
    MD_UI,
};

// Something a surface or widget is drawn with. Only its named parameters are modelled: a
// material declares them with their defaults, instances override them.
UCLASS(Abstract)
class UMaterialInterface : public UObject
{
    GENERATED_BODY()

public:
    // The base material at the root of the parent chain.
    virtual UMaterial* GetMaterial() { return nullptr; }
    virtual const UMaterial* GetMaterial() const { return nullptr; }

    virtual bool GetScalarParameterValue(FName ParameterName, float& OutValue) const { return false; }
    virtual bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const { return false; }
    virtual bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const { return false; }
    virtual bool GetFontParameterValue(FName ParameterName, UFont*& OutFontValue, int32& OutFontPage) const { return false; }
    // The font parameters the base material declares (instances set values, not parameters).
    void GetAllFontParameterNames(TArray<FName>& OutNames) const;
};

UCLASS()
class UMaterial : public UMaterialInterface
{
    GENERATED_BODY()

public:
    EBlendMode BlendMode = BLEND_Opaque;

    UPROPERTY()
    TEnumAsByte<EMaterialDomain> MaterialDomain = MD_Surface;

    UPROPERTY()
    TArray<FScalarParameterValue> ScalarParameters;

    UPROPERTY()
    TArray<FVectorParameterValue> VectorParameters;

    UPROPERTY()
    TArray<FTextureParameterValue> TextureParameters;

    UPROPERTY()
    TArray<FFontParameterValue> FontParameters;

    UMaterial* GetMaterial() override { return this; }
    const UMaterial* GetMaterial() const override { return this; }
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;
    bool GetFontParameterValue(FName ParameterName, UFont*& OutFontValue, int32& OutFontPage) const override;

    // The engine's own materials, made on first use and kept for the process: the default
    // surface material "/Engine/EngineMaterials/DefaultMaterial" (any domain but Surface has
    // none, and gets it too), and the world text material
    // "/Engine/EngineMaterials/DefaultTextMaterialOpaque" (masked, with the font parameter
    // "Font" on page 0 of the default world text font).
    static UMaterial* GetDefaultMaterial(EMaterialDomain Domain);
    static UMaterial* GetDefaultTextMaterial();
};

// A material with some parameters overridden; the rest come from its parent.
UCLASS()
class UMaterialInstance : public UMaterialInterface
{
    GENERATED_BODY()

public:
    UPROPERTY()
    UMaterialInterface* Parent = nullptr;

    UPROPERTY()
    TArray<FScalarParameterValue> ScalarParameterValues;

    UPROPERTY()
    TArray<FVectorParameterValue> VectorParameterValues;

    UPROPERTY()
    TArray<FTextureParameterValue> TextureParameterValues;

    UPROPERTY()
    TArray<FFontParameterValue> FontParameterValues;

    UMaterial* GetMaterial() override;
    const UMaterial* GetMaterial() const override;
    bool GetScalarParameterValue(FName ParameterName, float& OutValue) const override;
    bool GetVectorParameterValue(FName ParameterName, FLinearColor& OutValue) const override;
    bool GetTextureParameterValue(FName ParameterName, UTexture*& OutValue) const override;
    bool GetFontParameterValue(FName ParameterName, UFont*& OutFontValue, int32& OutFontPage) const override;
};

UCLASS()
class UMaterialInstanceConstant : public UMaterialInstance
{
    GENERATED_BODY()
};

// An instance whose parameters the game sets at run time.
UCLASS()
class UMaterialInstanceDynamic : public UMaterialInstance
{
    GENERATED_BODY()

public:
    // Null without a parent.
    static UMaterialInstanceDynamic* Create(UMaterialInterface* ParentMaterial, UObject* InOuter, FName Name = NAME_None);

    void SetScalarParameterValue(FName ParameterName, float Value);
    void SetVectorParameterValue(FName ParameterName, const FLinearColor& Value);
    void SetTextureParameterValue(FName ParameterName, UTexture* Value);
    void SetFontParameterValue(FName ParameterName, UFont* FontValue, int32 FontPage);
    // The value in effect: this instance's, else the parent chain's, else zero (none).
    float K2_GetScalarParameterValue(FName ParameterName) const;
    FLinearColor K2_GetVectorParameterValue(FName ParameterName) const;
    UTexture* K2_GetTextureParameterValue(FName ParameterName) const;
    // Takes over another instance's overrides.
    void CopyParameterOverrides(UMaterialInstance* Source);
    void ClearParameterValues();
};
