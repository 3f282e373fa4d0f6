/*
 * Feeds small headers held in strings through the parser and the code writer, without touching the
 * disk. Accepted headers are checked twice, first as the parsed model and then by searching the
 * generated text for key fragments. Refused headers must throw with the right line and message.
 * Because lines are part of what is checked, the line breaks inside the sample strings matter as
 * much as their words.
 */
#include "CodeWriter.h"
#include "GeneratorError.h"
#include "HeaderParser.h"

#include <gtest/gtest.h>

using namespace Reflect;

namespace
{
// The fixed module, path and base name show up in the expected text, for example as Mod and
// Sample_h in the body macro's name.
FGeneratedFiles Generate(const std::string& Source)
{
    return WriteCode(ParseHeader(Source), "Mod", "/src/Sample.h", "Sample");
}

const char* const GoodHeader = R"(#pragma once
#include "UObject/Object.h"
#include "Sample.generated.h"

UENUM(BlueprintType)
enum class ERank : uint8 { Baron, /* a comment, with a comma */ Count = 3, Duke UMETA(DisplayName = "Grand Duke") };

USTRUCT(BlueprintType)
struct FValue
{
    GENERATED_BODY()
    UPROPERTY(EditAnywhere, SaveGame, meta = (ClampMin = "0")) float Amount = 0.f;
    UPROPERTY()
    TMap<FName,
         TArray<int32>> Stock;
    UPROPERTY() int32 Fixed[4];
};

UCLASS(Abstract, config = Game)
class TESSARON_API UFamily : public UObject, public ISaveInterface, public FTickable
{
    GENERATED_BODY()
public:
    UPROPERTY(SaveGame, BlueprintReadWrite) int32 Gold{3};
    UFUNCTION(BlueprintCallable) virtual float GetScore(FName Key, int32& OutRank, const TArray<FName>& Keys = {}) const;
    UFUNCTION(BlueprintNativeEvent) void OnDay(int32 Day);
    UFUNCTION() static void Helper() { }
    void NotReflected(int);
};
)";
} // namespace

TEST(ReflectionGenerator, ReadsTheDocumentedHeaderStyle)
{
    const FHeader Header = ParseHeader(GoodHeader);
    ASSERT_EQ(Header.Enums.size(), 1u);
    // The comma inside the comment must not split an entry; the three are Baron, Count and Duke.
    EXPECT_EQ(Header.Enums[0].Entries.size(), 3u);
    EXPECT_EQ(Header.Enums[0].Entries[2].Meta[0].second, "Grand Duke");
    ASSERT_EQ(Header.Types.size(), 2u);
    const FTypeDecl& Struct = Header.Types[0];
    ASSERT_EQ(Struct.Properties.size(), 3u);
    // The type of Stock spans two lines, has a comma inside its angle brackets and ends in a
    // double closer, yet the name after it must still be found.
    EXPECT_EQ(Struct.Properties[1].Name, "Stock");
    // The array bounds follow the name and must not be taken for it.
    EXPECT_EQ(Struct.Properties[2].Name, "Fixed");
    EXPECT_EQ(Struct.BodyLine, 11);
    const FTypeDecl& Class = Header.Types[1];
    EXPECT_EQ(Class.Super, "UObject");
    // FTickable is a base too, but neither the superclass nor an interface, so it must not be
    // listed.
    EXPECT_EQ(Class.Interfaces, std::vector<std::string>{"ISaveInterface"});
    // NotReflected has no marker and is left out of the count.
    ASSERT_EQ(Class.Functions.size(), 3u);
    const FFunctionDecl& GetScore = Class.Functions[0];
    EXPECT_TRUE(GetScore.bVirtual && GetScore.bConst);
    ASSERT_EQ(GetScore.Params.size(), 3u);
    EXPECT_EQ(GetScore.Params[1].Type, "int32&");
    // The type keeps its const and reference, while the default value = {} is not part of it.
    EXPECT_EQ(GetScore.Params[2].Type, "const TArray<FName>&");
    EXPECT_TRUE(Class.Functions[2].bStatic && Class.Functions[2].bHasBody);

    const FGeneratedFiles Files = Generate(GoodHeader);
    EXPECT_NE(Files.GeneratedHeader.find("#define FID_Mod_Sample_h_22_GENERATED_BODY"), std::string::npos);
    // A BlueprintNativeEvent gets a virtual with the _Implementation suffix for the native body.
    EXPECT_NE(Files.GeneratedHeader.find("virtual void OnDay_Implementation(int32 Day);"), std::string::npos);
    EXPECT_NE(Files.GeneratedSource.find("&T::Gold, CPF_SaveGame | CPF_BlueprintVisible"), std::string::npos);
    // The config = Game specifier of the UCLASS ends up as the class's config name.
    EXPECT_NE(Files.GeneratedSource.find("Owner->ClassConfigName = FName(\"Game\")"), std::string::npos);
    EXPECT_NE(Files.GeneratedSource.find("AddInterface(Owner, USaveInterface::StaticClass())"), std::string::npos);
    // Values are written as casts of the enumerator, so the compiler works out Count = 3 and
    // whatever follows it.
    EXPECT_NE(Files.GeneratedSource.find("static_cast<int64>(ERank::Count)"), std::string::npos);
}

TEST(ReflectionGenerator, RefusesUnsupportedDeclarationsWithTheirLine)
{
    struct FCase
    {
        const char* Source;
        int Line;
        const char* Message;
    };
    const FCase Cases[] = {
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n UPROPERTY() int32;\n};", 5, "cannot find the property name"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n UPROPERTY() int32 A, B;\n};", 5, "one property per UPROPERTY"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n UPROPERTY() uint8 bA : 1;\n};", 5, "bit-field"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n UPROPERTY() int32 Get();\n};", 5, "use UFUNCTION"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n UPROPERTY(Bogus) int32 A;\n};", 5, "unknown UPROPERTY specifier 'Bogus'"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION() void F(int32);\n};", 5, "cannot split parameter 'int32'"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION()\n void F(FName,\n int32 B);\n};", 6,
         "cannot split parameter 'FName'"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION(BlueprintImplementableEvent) void F();\n};", 5,
         "must be a virtual with a body"},
        {"\n\nUCLASS()\nclass UA\n{\n GENERATED_BODY()\n};", 3, "must derive publicly"},
        {"UCLASS()\nclass UA : private UObject\n{\n GENERATED_BODY()\n};", 1, "public"},
        {"UCLASS()\nclass UA;\n", 2, "must be followed by a definition"},
        {"UCLASS()\nclass UA : public UObject\n{\n};", 1, "no GENERATED_BODY"},
        {"namespace N {\nUCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n};\n}", 2, "global scope"},
        {"\nUPROPERTY() int32 Loose;", 2, "outside a UCLASS"},
        {"UENUM()\nenum EOld { A, B };", 1, "fixed underlying type"},
        {"UCLASS(Bogus)\nclass UA : public UObject\n{\n GENERATED_BODY()\n};", 1, "unknown UCLASS specifier"},
        {"UINTERFACE()\nclass UThing : public UInterface\n{\n GENERATED_BODY()\n};", 1, "needs its I class"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n /* never closed", 5, "unterminated comment"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION() void F(bool B = 1 < 2, int32 C);\n};", 5,
         "write that default value in parentheses"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION() void F();\n UFUNCTION() void F(int32 A);\n};", 6,
         "cannot be overloaded"},
        {"USTRUCT()\nstruct FA\n{\n GENERATED_BODY()\n#if WITH_EDITOR\n UPROPERTY() int32 A;\n#endif\n};", 6, "#if block of lines 5-7"},
        {"UENUM()\nenum class E : uint8\n{\n A,\n#ifdef X\n B,\n#endif\n};", 1, "UENUM 'E' lies in or across the #if block"},
        {"#if 0\nUCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n};\n#endif", 2, "cannot be conditional"},
        {"#ifndef GUARD\n#define OTHER\nUCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n};\n#endif", 3, "cannot be conditional"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION() void F(int32 A\n#if X\n , int32 B\n#endif\n );\n};", 5,
         "#if block of lines 6-8"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UPROPERTY(BlueprintGetter = GetGold) int32 Gold;\n};", 5,
         "'GetGold', which is not a UFUNCTION of 'UA'"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UPROPERTY(BlueprintGetter) int32 Gold;\n};", 5, "needs the name of a UFUNCTION"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UPROPERTY(BlueprintGetter = GetGold) int32 Gold;\n"
         " UFUNCTION() int32 GetGold(int32 X) const;\n};",
         5, "without parameters"},
        {"UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UPROPERTY(BlueprintSetter = SetGold) int32 Gold;\n"
         " UFUNCTION() int32 SetGold(int32 V);\n};",
         5, "returns void"},
    };
    for (const FCase& Case : Cases)
    {
        try
        {
            // Runs the writer as well as the parser, so a refusal by either one counts.
            Generate(Case.Source);
            // Reached only when nothing was thrown. The failure is not fatal, so the remaining
            // cases still run.
            ADD_FAILURE() << "accepted: " << Case.Source;
        }
        catch (const FGeneratorError& Error)
        {
            EXPECT_EQ(Error.Line, Case.Line) << Case.Source << "\n" << Error.what();
            // Looks for a fragment, so the wording around it may change without breaking the case.
            EXPECT_NE(std::string(Error.what()).find(Case.Message), std::string::npos) << Error.what();
        }
    }
}

TEST(ReflectionGenerator, InterfaceFunctionsGetDispatchers)
{
    const char* Source = R"(
UINTERFACE()
class UTarget : public UInterface
{
    GENERATED_BODY()
};
class ITarget
{
    GENERATED_BODY()
public:
    UFUNCTION(BlueprintNativeEvent) bool AddChild(UObject* Child);
    virtual bool ShouldSave() const { return true; }
};
)";
    const FGeneratedFiles Files = Generate(Source);
    // The function's own parameter follows the target, here named Object.
    EXPECT_NE(Files.GeneratedHeader.find("static bool Execute_AddChild(UObject* Object, UObject* Child);"), std::string::npos);
    EXPECT_NE(Files.GeneratedHeader.find("virtual bool AddChild_Implementation(UObject* Child);"), std::string::npos);
    EXPECT_NE(Files.GeneratedSource.find("CastInterfaceChecked<ITarget>(Object, \"AddChild\")->AddChild_Implementation(Child)"), std::string::npos);
}

// A < in a default value may open template arguments or be an operator, and the comma after it
// splits parameters only in the second case. The parser has to tell the two apart.
TEST(ReflectionGenerator, SplitsParametersAfterDefaultValuesWithAngleBrackets)
{
    struct FCase
    {
        const char* Params;
        std::vector<std::string> Names;
    };
    // In 1 << 2 the lexer delivers two separate < tokens, which must not wait for closing
    // brackets. In numeric_limits<int32> and TMap<FName, int32> the brackets are real, and the
    // comma inside the map must not split. A plain 1 < 2 is accepted as the last default, and
    // elsewhere in parentheses.
    const FCase Cases[] = {
        {"int32 Mask = 1 << 2, bool bApply = true", {"Mask", "bApply"}},
        {"int32 Mask = 1<<2, int32 Shift = 8 >> 1, bool bLess = (1 < 2)", {"Mask", "Shift", "bLess"}},
        {"int32 Limit = std::numeric_limits<int32>::max(), const TMap<FName, int32>& Map = {}", {"Limit", "Map"}},
        {"int32 Big = 1'000'000, bool bFlag = 2 <= 3, float F = 0.5f", {"Big", "bFlag", "F"}},
        {"bool bLast = 1 < 2", {"bLast"}},
    };
    for (const FCase& Case : Cases)
    {
        const std::string Source =
            std::string("UCLASS()\nclass UA : public UObject\n{\n GENERATED_BODY()\n UFUNCTION() void F(") + Case.Params + ");\n};";
        // Parsing is enough here, since only the parameter names are compared.
        const FHeader Header = ParseHeader(Source);
        // Fatal checks, because the code below indexes the first type and its first function.
        ASSERT_EQ(Header.Types.size(), 1u);
        ASSERT_EQ(Header.Types[0].Functions.size(), 1u);
        std::vector<std::string> Names;
        for (const FParamDecl& Param : Header.Types[0].Functions[0].Params)
        {
            Names.push_back(Param.Name);
        }
        EXPECT_EQ(Names, Case.Names) << Case.Params;
    }
}

// Gathers constructs that are easily misread and must be accepted: digit separators, an include
// guard around everything, #if blocks that hold no marked declaration, accessor functions, and
// parameters whose names clash with generated ones.
TEST(ReflectionGenerator, ReadsSeparatorsGuardsAccessorsAndInterfaceParameters)
{
    const char* Source = R"(#ifndef SAMPLE_H
#define SAMPLE_H
#include "UObject/Object.h"
#if WITH_EDITOR
#include "Editor.h"
#endif

UENUM()
enum class EBig : int32 { Thousand = 1'000, Hex = 0xFF'FF };

UCLASS()
class UA : public UObject
{
    GENERATED_BODY()
public:
    UPROPERTY(BlueprintGetter = GetGold, BlueprintSetter = SetGold) int32 Gold = 1'000;
    UPROPERTY() int32 After = 0;
    UFUNCTION(BlueprintGetter) int32 GetGold() const { return Gold; }
    UFUNCTION(BlueprintSetter) void SetGold(int32 Value) { Gold = Value; }
    char Letter = 'x';
#if WITH_EDITOR
    void EditorOnly();
#endif
};

UINTERFACE()
class UTarget : public UInterface
{
    GENERATED_BODY()
};
class ITarget
{
    GENERATED_BODY()
public:
    UFUNCTION(BlueprintNativeEvent) void Attach(UObject* Object, int32 InObject);
};
#endif
)";
    const FHeader Header = ParseHeader(Source);
    ASSERT_EQ(Header.Enums.size(), 1u);
    // If the quote in 1'000 opened a literal, it would run to the quote in 0xFF'FF and hide the
    // comma between the two entries.
    EXPECT_EQ(Header.Enums[0].Entries.size(), 2u);
    ASSERT_EQ(Header.Types.size(), 3u);
    ASSERT_EQ(Header.Types[0].Properties.size(), 2u);
    // Shows that the separator in Gold's default value did not swallow the property after it.
    EXPECT_EQ(Header.Types[0].Properties[1].Name, "After");

    const FGeneratedFiles Files = Generate(Source);
    // Having a getter is enough to make the property visible to Blueprint, and both accessor names
    // are kept as metadata.
    EXPECT_NE(Files.GeneratedSource.find("&T::Gold, CPF_BlueprintVisible, {{\"BlueprintGetter\", \"GetGold\"}, {\"BlueprintSetter\", \"SetGold\"}}"),
              std::string::npos)
        << Files.GeneratedSource;
    // The BlueprintGetter specifier makes the function callable and pure; its const qualifier adds
    // the last flag.
    EXPECT_NE(Files.GeneratedSource.find("\"GetGold\", &Thunk_GetGold, FUNC_Native | FUNC_BlueprintCallable | FUNC_BlueprintPure | FUNC_Const"),
              std::string::npos);
    // The function already uses Object and InObject, so the target parameter moves on to
    // InInObject. The call in the source must use the same name.
    EXPECT_NE(Files.GeneratedHeader.find("static void Execute_Attach(UObject* InInObject, UObject* Object, int32 InObject);"), std::string::npos)
        << Files.GeneratedHeader;
    EXPECT_NE(Files.GeneratedSource.find("CastInterfaceChecked<ITarget>(InInObject, \"Attach\")->Attach_Implementation(Object, InObject)"),
              std::string::npos);
}
