/*
 * Gives thirteen value types and one enum their reflected descriptions. Each struct gets a Get()
 * holding a function-local static registrant, made on the first call, and a namespace-scope
 * FAutoRegister whose lambda calls the same Get(), so both routes reach one registrant. Ten of the
 * structs hand over their fields; the other three hand over none. The enum follows the same
 * pattern by hand, with a builder function, a StaticEnum specialization and an auto-register
 * object.
 */
#include "UObject/CoreStructs.h"

#include "UObject/GeneratedCodeHelpers.h"

// The registration of one Core type: its name and its fields in order.
#define TESSARON_CORE_STRUCT(Type, Name, Fields)                                                                       \
    UScriptStruct* TBaseStructure<Type>::Get()                                                                         \
    {                                                                                                                  \
        static TessaronReflection::TStructRegistrant<Type> Registrant(                                                 \
            "CoreUObject", Name, [](UScriptStruct* Owner) { using T = Type; Fields }, nullptr, STRUCT_Atomic);         \
        return Registrant.Get();                                                                                       \
    }                                                                                                                  \
    namespace                                                                                                          \
    {                                                                                                                  \
    const TessaronReflection::FAutoRegister Z_Register_##Type([]() -> UField* { return TBaseStructure<Type>::Get(); }); \
    }
// Works only inside the lambda of the struct macro, which declares the Owner and T it uses. The
// C++ member name also becomes the property name, so renaming a member changes the key that
// lookups by name, such as the JSON reader's, must use.
#define TESSARON_FIELD(Field) TessaronReflection::AddProperty(Owner, #Field, &T::Field, CPF_Edit | CPF_BlueprintVisible | CPF_SaveGame);

// The fields stand side by side with no commas: each one expands to a whole statement, and a comma
// would start a fourth macro argument. Their order counts too, since the JSON reader can fill a
// struct from an array by position.
TESSARON_CORE_STRUCT(FVector, "Vector", TESSARON_FIELD(X) TESSARON_FIELD(Y) TESSARON_FIELD(Z))
TESSARON_CORE_STRUCT(FVector2D, "Vector2D", TESSARON_FIELD(X) TESSARON_FIELD(Y))
TESSARON_CORE_STRUCT(FIntPoint, "IntPoint", TESSARON_FIELD(X) TESSARON_FIELD(Y))
TESSARON_CORE_STRUCT(FRotator, "Rotator", TESSARON_FIELD(Pitch) TESSARON_FIELD(Yaw) TESSARON_FIELD(Roll))
TESSARON_CORE_STRUCT(FQuat, "Quat", TESSARON_FIELD(X) TESSARON_FIELD(Y) TESSARON_FIELD(Z) TESSARON_FIELD(W))
TESSARON_CORE_STRUCT(FTransform, "Transform", TESSARON_FIELD(Rotation) TESSARON_FIELD(Translation) TESSARON_FIELD(Scale3D))
TESSARON_CORE_STRUCT(FLinearColor, "LinearColor", TESSARON_FIELD(R) TESSARON_FIELD(G) TESSARON_FIELD(B) TESSARON_FIELD(A))
TESSARON_CORE_STRUCT(FColor, "Color", TESSARON_FIELD(B) TESSARON_FIELD(G) TESSARON_FIELD(R) TESSARON_FIELD(A))
TESSARON_CORE_STRUCT(FBox, "Box", TESSARON_FIELD(Min) TESSARON_FIELD(Max) TESSARON_FIELD(IsValid))
TESSARON_CORE_STRUCT(FBox2D, "Box2D", TESSARON_FIELD(Min) TESSARON_FIELD(Max))

// Types without reflected fields (their ticks are private): the text form (TStructTextForm)
// and operator== stand for the value.
#define TESSARON_CORE_TEXT_STRUCT(Type, Name)                                                                          \
    UScriptStruct* TBaseStructure<Type>::Get()                                                                         \
    {                                                                                                                  \
        static TessaronReflection::TStructRegistrant<Type> Registrant("CoreUObject", Name, [](UScriptStruct*) {}, nullptr, STRUCT_Atomic); \
        return Registrant.Get();                                                                                       \
    }                                                                                                                  \
    namespace                                                                                                          \
    {                                                                                                                  \
    const TessaronReflection::FAutoRegister Z_Register_##Type([]() -> UField* { return TBaseStructure<Type>::Get(); }); \
    }

TESSARON_CORE_TEXT_STRUCT(FDateTime, "DateTime")
TESSARON_CORE_TEXT_STRUCT(FTimespan, "Timespan")
TESSARON_CORE_TEXT_STRUCT(FPrimaryAssetId, "PrimaryAssetId")

namespace
{
// Called back with the enum to fill. The values are cast from the C++ enumerators, so they follow
// a renumbering, but a new enumerator needs its own line here.
void BuildTextGender(UEnum* Enum)
{
    Enum->AddEnumerator("Masculine", static_cast<int64>(ETextGender::Masculine), {});
    Enum->AddEnumerator("Feminine", static_cast<int64>(ETextGender::Feminine), {});
    Enum->AddEnumerator("Neuter", static_cast<int64>(ETextGender::Neuter), {});
    Enum->SetMetaData("BlueprintType", "");
}
} // namespace

template <> UEnum* StaticEnum<ETextGender>()
{
    // constinit makes compilation fail unless the registrant can be initialized at compile time,
    // so it is ready before any dynamic initializer asks for it. BuildTextGender is not constexpr,
    // so it is only stored here, not run.
    static constinit TessaronReflection::FEnumRegistrant Registrant("CoreUObject", "ETextGender", UEnum::ECppForm::EnumClass, &BuildTextGender);
    return Registrant.Get();
}

namespace
{
// Passes the getter's address rather than the enum, so the argument itself builds nothing.
const TessaronReflection::FAutoRegister Z_Register_ETextGender(&TessaronReflection::EnumGetter<ETextGender>);
}
