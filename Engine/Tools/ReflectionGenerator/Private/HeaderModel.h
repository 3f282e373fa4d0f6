#pragma once

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace Reflect
{
// The arguments of one marker: UPROPERTY(EditAnywhere, Category = "X", meta = (ClampMin = 0)).
struct FSpecifiers
{
    // Key (as written) and value text (unquoted for strings, empty when none).
    std::vector<std::pair<std::string, std::string>> Items;
    std::vector<std::pair<std::string, std::string>> Meta;
};

struct FPropertyDecl
{
    std::string Name;
    int Line = 0;
    FSpecifiers Specifiers;
};

struct FParamDecl
{
    std::string Type;
    std::string Name;
};

struct FFunctionDecl
{
    std::string Name;
    int Line = 0;
    FSpecifiers Specifiers;
    std::string ReturnType;
    std::vector<FParamDecl> Params;
    bool bVirtual = false;
    bool bStatic = false;
    bool bConst = false;
    bool bHasBody = false;
    bool bPure = false;
};

struct FEnumEntry
{
    std::string Name;
    std::vector<std::pair<std::string, std::string>> Meta;
};

struct FEnumDecl
{
    std::string Name;
    std::string Underlying;
    bool bScoped = false;
    int Line = 0;
    FSpecifiers Specifiers;
    std::vector<FEnumEntry> Entries;
};

enum class ETypeKind
{
    Class,
    Struct,
    // The UINTERFACE-marked U class.
    Interface,
    // The I class that carries an interface's functions.
    NativeInterface,
};

struct FTypeDecl
{
    ETypeKind Kind = ETypeKind::Class;
    std::string Name;
    std::string Super;
    // Interfaces a class implements (their I names).
    std::vector<std::string> Interfaces;
    int Line = 0;
    int BodyLine = 0;
    // Declared with the struct keyword, so members default to public.
    bool bStructKeyword = false;
    FSpecifiers Specifiers;
    std::vector<FPropertyDecl> Properties;
    std::vector<FFunctionDecl> Functions;
    // Every identifier of the body outside function bodies, to see what the author declared.
    std::set<std::string> BodyIdentifiers;
};

struct FHeader
{
    std::vector<FEnumDecl> Enums;
    std::vector<FTypeDecl> Types;
};
} // namespace Reflect
