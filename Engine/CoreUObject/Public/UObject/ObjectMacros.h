/*
 * Gives reflected headers their markers, the GENERATED_BODY() hook and the flag enums that
 * classes, properties, functions and text export share. A header is read twice: the reflection
 * generator acts on the markers, while the compiler sees nothing of them and takes the generated
 * code in through GENERATED_BODY(). Flag sets are built with the typed bit operators and tested
 * against a mask, as UObject::HasAnyFlags and HasAllFlags do. TIsReflectedEnum is false until a
 * generated header specialises it, and StaticEnum is only declared here, so using it for an enum
 * without generated code fails at link time.
 */
#pragma once

#include "CoreMinimal.h"
#include "UObject/EnumAsByte.h"

#include <type_traits>

// Names alone are enough for pointers such as StaticEnum's result. ObjectBase.h includes this
// header, so including the class definitions here would close an include cycle.
class UObject;
class UField;
class UStruct;
class UClass;
class UScriptStruct;
class UFunction;
class UEnum;
class UPackage;
class FProperty;

// Markers read by the reflection generator (Engine/Tools/ReflectionGenerator; the header style
// is in CONTRIBUTING.md). For the compiler they are empty.
#define UCLASS(...)
// The arguments vanish in preprocessing, so the C++ compiler cannot report a misspelled specifier.
#define USTRUCT(...)
#define UENUM(...)
#define UINTERFACE(...)
#define UPROPERTY(...)
#define UFUNCTION(...)
#define UMETA(...)
#define UPARAM(...)

// Each GENERATED_BODY() expands to the macro its header's X.generated.h defines for that line.
#define TESSARON_GENERATED_BODY_JOIN(File, Line) File##_##Line##_GENERATED_BODY
#define TESSARON_GENERATED_BODY_EXPAND(File, Line) TESSARON_GENERATED_BODY_JOIN(File, Line)
// CURRENT_FILE_ID is looked up where GENERATED_BODY() stands, so it must name that very header by
// then. The line number is part of the macro name: moving GENERATED_BODY() by one line needs a
// newly generated header.
#define GENERATED_BODY() TESSARON_GENERATED_BODY_EXPAND(CURRENT_FILE_ID, __LINE__)

// Bit operators for the flag enums below.
#define TESSARON_ENUM_FLAGS(Enum)                                                                                     \
    inline constexpr Enum operator|(Enum A, Enum B)                                                                   \
    {                                                                                                                 \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) | static_cast<std::underlying_type_t<Enum>>(B)); \
    }                                                                                                                 \
    inline constexpr Enum operator&(Enum A, Enum B)                                                                   \
    {                                                                                                                 \
        return static_cast<Enum>(static_cast<std::underlying_type_t<Enum>>(A) & static_cast<std::underlying_type_t<Enum>>(B)); \
    }                                                                                                                 \
    inline constexpr Enum operator~(Enum A)                                                                           \
    {                                                                                                                 \
        return static_cast<Enum>(~static_cast<std::underlying_type_t<Enum>>(A));                                      \
    }                                                                                                                 \
    inline Enum& operator|=(Enum& A, Enum B)                                                                          \
    {                                                                                                                 \
        return A = A | B;                                                                                             \
    }                                                                                                                 \
    inline Enum& operator&=(Enum& A, Enum B)                                                                          \
    {                                                                                                                 \
        return A = A & B;                                                                                             \
    }

// Object flags; the values are the engine's.
enum EObjectFlags : uint32
{
    RF_NoFlags = 0x00000000,
    RF_Public = 0x00000001,
    // Kept by the garbage collector without a reference (assets loaded from content).
    RF_Standalone = 0x00000002,
    RF_MarkAsNative = 0x00000004,
    RF_Transactional = 0x00000008,
    // UObject::IsTemplate accepts either this flag or RF_ArchetypeObject, so test this one alone
    // to tell a class default object from a subobject inside it.
    RF_ClassDefaultObject = 0x00000010,
    // A template for other objects: the default subobjects of class default objects.
    RF_ArchetypeObject = 0x00000020,
    RF_Transient = 0x00000040,
    RF_BeginDestroyed = 0x00008000,
    RF_FinishDestroyed = 0x00010000,
    RF_DefaultSubObject = 0x00040000,
    RF_WasLoaded = 0x00080000,
    RF_LoadCompleted = 0x00400000,
};
// Without these operators A | B would be a plain integer, which does not convert back to the enum,
// and SetFlags would not compile. Clearing works through ~: RF_Public | RF_Transient is 0x41, and
// 0x41 & ~0x40 leaves 0x01.
TESSARON_ENUM_FLAGS(EObjectFlags)

// Property flags; the values are the engine's.
enum EPropertyFlags : uint64
{
    CPF_None = 0,
    CPF_Edit = 0x0000000000000001ull,
    CPF_ConstParm = 0x0000000000000002ull,
    CPF_BlueprintVisible = 0x0000000000000004ull,
    CPF_ExportObject = 0x0000000000000008ull,
    CPF_BlueprintReadOnly = 0x0000000000000010ull,
    CPF_EditFixedSize = 0x0000000000000040ull,
    CPF_Parm = 0x0000000000000080ull,
    // A bit of its own beside CPF_Parm. For a property with only CPF_Parm (0x80), asking for
    // CPF_Parm | CPF_OutParm (0x180) is true with HasAnyPropertyFlags and false with
    // HasAllPropertyFlags.
    CPF_OutParm = 0x0000000000000100ull,
    CPF_ReturnParm = 0x0000000000000400ull,
    CPF_DisableEditOnTemplate = 0x0000000000000800ull,
    CPF_Transient = 0x0000000000002000ull,
    CPF_Config = 0x0000000000004000ull,
    CPF_DisableEditOnInstance = 0x0000000000010000ull,
    CPF_EditConst = 0x0000000000020000ull,
    CPF_GlobalConfig = 0x0000000000040000ull,
    CPF_InstancedReference = 0x0000000000080000ull,
    CPF_DuplicateTransient = 0x0000000000200000ull,
    CPF_SaveGame = 0x0000000001000000ull,
    CPF_NoClear = 0x0000000002000000ull,
    CPF_ReferenceParm = 0x0000000008000000ull,
    CPF_BlueprintAssignable = 0x0000000010000000ull,
    CPF_Deprecated = 0x0000000020000000ull,
    // From here on the flags lie above bit 31, so a copy of the property flags held in a uint32
    // would silently lose them.
    CPF_Interp = 0x0000000200000000ull,
    CPF_NonTransactional = 0x0000000400000000ull,
    CPF_AssetRegistrySearchable = 0x0000010000000000ull,
    CPF_SimpleDisplay = 0x0000020000000000ull,
    CPF_AdvancedDisplay = 0x0000040000000000ull,
    CPF_BlueprintCallable = 0x0000200000000000ull,
    CPF_BlueprintAuthorityOnly = 0x0000400000000000ull,
    CPF_TextExportTransient = 0x0000800000000000ull,
    CPF_NonPIEDuplicateTransient = 0x0001000000000000ull,
    CPF_PersistentInstance = 0x0004000000000000ull,
    CPF_SkipSerialization = 0x0080000000000000ull,
};
TESSARON_ENUM_FLAGS(EPropertyFlags)

enum EClassFlags : uint32
{
    CLASS_None = 0x00000000u,
    // Not in CLASS_Inherit, so a subclass of an abstract class does not take this flag through
    // that mask.
    CLASS_Abstract = 0x00000001u,
    CLASS_DefaultConfig = 0x00000002u,
    CLASS_Config = 0x00000004u,
    CLASS_Transient = 0x00000008u,
    CLASS_Native = 0x00000080u,
    CLASS_NotPlaceable = 0x00000200u,
    CLASS_PerObjectConfig = 0x00000400u,
    CLASS_EditInlineNew = 0x00001000u,
    CLASS_CollapseCategories = 0x00002000u,
    CLASS_Interface = 0x00004000u,
    CLASS_Const = 0x00010000u,
    CLASS_ProjectUserConfig = 0x00040000u,
    CLASS_Deprecated = 0x02000000u,
    CLASS_HideDropDown = 0x04000000u,
    CLASS_GlobalUserConfig = 0x08000000u,
    CLASS_Intrinsic = 0x10000000u,
    // Listed out of numeric order; check the whole list for a free bit before adding a flag.
    CLASS_DefaultToInstanced = 0x00200000u,
    // A subclass takes these from its super class.
    CLASS_Inherit = CLASS_Transient | CLASS_DefaultConfig | CLASS_Config | CLASS_PerObjectConfig | CLASS_NotPlaceable | CLASS_Const |
                    CLASS_Deprecated | CLASS_DefaultToInstanced | CLASS_GlobalUserConfig | CLASS_ProjectUserConfig,
};
// CLASS_Inherit can use | before these operators exist because enumerators are plain uint32 values
// until the closing brace. The mask comes to 0x0A25060E: a super class with CLASS_Abstract |
// CLASS_Config (0x5) passes on 0x4, the config flag alone.
TESSARON_ENUM_FLAGS(EClassFlags)

enum EFunctionFlags : uint32
{
    FUNC_None = 0x00000000u,
    FUNC_Final = 0x00000001u,
    FUNC_BlueprintAuthorityOnly = 0x00000004u,
    FUNC_BlueprintCosmetic = 0x00000008u,
    FUNC_Exec = 0x00000200u,
    // Numbers repeat across the enums: 0x400 is also CLASS_PerObjectConfig, so a raw integer does
    // not tell which set it belongs to.
    FUNC_Native = 0x00000400u,
    FUNC_Event = 0x00000800u,
    FUNC_Static = 0x00002000u,
    FUNC_Delegate = 0x00100000u,
    // Does not contain the FUNC_Delegate bit, so a test for one says nothing about the other.
    FUNC_MulticastDelegate = 0x00010000u,
    FUNC_HasOutParms = 0x00400000u,
    FUNC_BlueprintCallable = 0x04000000u,
    FUNC_BlueprintEvent = 0x08000000u,
    FUNC_BlueprintPure = 0x10000000u,
    FUNC_Const = 0x40000000u,
};
TESSARON_ENUM_FLAGS(EFunctionFlags)

enum EStructFlags : uint32
{
    STRUCT_NoFlags = 0x00000000u,
    STRUCT_Native = 0x00000001u,
    STRUCT_Atomic = 0x00000010u,
    STRUCT_Immutable = 0x00000020u,
};
TESSARON_ENUM_FLAGS(EStructFlags)

// Port flags of text export and import. PPF_Delimited is set for values inside struct, array,
// map and set texts: names and strings are then quoted.
enum EPropertyPortFlags : uint32
{
    // FProperty takes port flags as uint32, to which these values convert implicitly. Zero is the
    // default and means undelimited text.
    PPF_None = 0x00000000u,
    PPF_Delimited = 0x00000002u,
    // Object paths relative to the parent object's package when the target lies in it.
    PPF_SimpleObjectText = 0x00002000u,
    PPF_UseDeprecatedProperties = 0x08000000u,
};
TESSARON_ENUM_FLAGS(EPropertyPortFlags)

// True for enums with a UENUM marker; their X.generated.h specialises it.
template <typename TEnum> struct TIsReflectedEnum : std::false_type
{
};

// The reflected description of a UENUM, defined by its X.gen.cpp.
template <typename TEnum> UEnum* StaticEnum();
