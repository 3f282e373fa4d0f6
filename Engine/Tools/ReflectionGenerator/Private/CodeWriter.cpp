#include "CodeWriter.h"

#include "GeneratorError.h"

#include <algorithm>
#include <cctype>
#include <map>
#include <sstream>

namespace Reflect
{
namespace
{
std::string Lower(std::string S)
{
    std::transform(S.begin(), S.end(), S.begin(), [](unsigned char C) { return static_cast<char>(std::tolower(C)); });
    return S;
}

std::string Identifier(const std::string& S)
{
    std::string Out;
    for (const char C : S)
    {
        Out += std::isalnum(static_cast<unsigned char>(C)) ? C : '_';
    }
    return Out;
}

std::string Literal(const std::string& S)
{
    std::string Out = "\"";
    for (const char C : S)
    {
        if (C == '"' || C == '\\')
        {
            Out += '\\';
        }
        Out += C;
    }
    return Out + "\"";
}

// Engine type names lose their prefix letter: UFamilyBase -> FamilyBase, FResourceValue -> ResourceValue.
std::string ObjectName(const std::string& CppName)
{
    if (CppName.size() > 1 && (CppName[0] == 'U' || CppName[0] == 'A' || CppName[0] == 'F'))
    {
        return CppName.substr(1);
    }
    return CppName;
}

std::string MetaList(const std::vector<std::pair<std::string, std::string>>& Meta)
{
    std::string Out = "{";
    for (size_t i = 0; i < Meta.size(); ++i)
    {
        Out += (i ? ", {" : "{") + Literal(Meta[i].first) + ", " + Literal(Meta[i].second) + "}";
    }
    return Out + "}";
}

std::string JoinFlags(const std::vector<std::string>& Flags, const char* None)
{
    if (Flags.empty())
    {
        return None;
    }
    std::string Out;
    for (const std::string& F : Flags)
    {
        if (std::find(Flags.begin(), Flags.begin() + (&F - Flags.data()), F) != Flags.begin() + (&F - Flags.data()))
        {
            continue;
        }
        Out += (Out.empty() ? "" : " | ") + F;
    }
    return Out;
}

using FSpecifierTable = std::map<std::string, std::vector<std::string>>;

// Maps each specifier to flags; "meta:" entries become metadata (with the value), "" entries are accepted and ignored.
void ApplySpecifiers(const FSpecifiers& Specifiers, const FSpecifierTable& Table, const char* Marker, int Line,
                     std::vector<std::string>& OutFlags, std::vector<std::pair<std::string, std::string>>& OutMeta,
                     std::map<std::string, std::string>* OutValues = nullptr)
{
    for (const auto& [Key, Value] : Specifiers.Items)
    {
        const auto It = Table.find(Lower(Key));
        if (It == Table.end())
        {
            throw FGeneratorError(Line, std::string("unknown ") + Marker + " specifier '" + Key + "'");
        }
        for (const std::string& Flag : It->second)
        {
            if (Flag == "meta:")
            {
                OutMeta.emplace_back(Key, Value);
            }
            else if (!Flag.empty())
            {
                OutFlags.push_back(Flag);
            }
        }
        if (OutValues)
        {
            (*OutValues)[Lower(Key)] = Value;
        }
    }
    OutMeta.insert(OutMeta.end(), Specifiers.Meta.begin(), Specifiers.Meta.end());
}

const FSpecifierTable& PropertySpecifiers()
{
    static const FSpecifierTable Table = {
        {"editanywhere", {"CPF_Edit"}},
        {"editdefaultsonly", {"CPF_Edit", "CPF_DisableEditOnInstance"}},
        {"editinstanceonly", {"CPF_Edit", "CPF_DisableEditOnTemplate"}},
        {"visibleanywhere", {"CPF_Edit", "CPF_EditConst"}},
        {"visibledefaultsonly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnInstance"}},
        {"visibleinstanceonly", {"CPF_Edit", "CPF_EditConst", "CPF_DisableEditOnTemplate"}},
        {"blueprintreadwrite", {"CPF_BlueprintVisible"}},
        {"blueprintreadonly", {"CPF_BlueprintVisible", "CPF_BlueprintReadOnly"}},
        {"blueprintassignable", {"CPF_BlueprintAssignable"}},
        {"blueprintcallable", {"CPF_BlueprintCallable"}},
        {"blueprintauthorityonly", {"CPF_BlueprintAuthorityOnly"}},
        {"savegame", {"CPF_SaveGame"}},
        {"transient", {"CPF_Transient"}},
        {"duplicatetransient", {"CPF_DuplicateTransient"}},
        {"textexporttransient", {"CPF_TextExportTransient"}},
        {"nonpieduplicatetransient", {"CPF_NonPIEDuplicateTransient"}},
        {"config", {"CPF_Config"}},
        {"globalconfig", {"CPF_Config", "CPF_GlobalConfig"}},
        {"instanced", {"CPF_InstancedReference", "CPF_ExportObject"}},
        {"export", {"CPF_ExportObject"}},
        {"noclear", {"CPF_NoClear"}},
        {"editfixedsize", {"CPF_EditFixedSize"}},
        {"assetregistrysearchable", {"CPF_AssetRegistrySearchable"}},
        {"simpledisplay", {"CPF_SimpleDisplay"}},
        {"advanceddisplay", {"CPF_AdvancedDisplay"}},
        {"interp", {"CPF_Edit", "CPF_BlueprintVisible", "CPF_Interp"}},
        {"nontransactional", {"CPF_NonTransactional"}},
        {"skipserialization", {"CPF_SkipSerialization"}},
        {"replicated", {""}},
        {"notreplicated", {""}},
        {"replicatedusing", {"meta:"}},
        {"category", {"meta:"}},
        {"blueprintgetter", {"CPF_BlueprintVisible", "meta:"}},
        {"blueprintsetter", {"CPF_BlueprintVisible", "meta:"}},
    };
    return Table;
}

const FSpecifierTable& FunctionSpecifiers()
{
    static const FSpecifierTable Table = {
        {"blueprintcallable", {"FUNC_BlueprintCallable"}},
        {"blueprintpure", {"FUNC_BlueprintCallable", "FUNC_BlueprintPure"}},
        {"blueprintimplementableevent", {"FUNC_Event", "FUNC_BlueprintEvent"}},
        {"blueprintnativeevent", {"FUNC_Event", "FUNC_BlueprintEvent"}},
        {"blueprintauthorityonly", {"FUNC_BlueprintAuthorityOnly"}},
        {"blueprintcosmetic", {"FUNC_BlueprintCosmetic"}},
        {"exec", {"FUNC_Exec"}},
        {"blueprintgetter", {"FUNC_BlueprintCallable", "FUNC_BlueprintPure", "meta:"}},
        {"blueprintsetter", {"FUNC_BlueprintCallable", "meta:"}},
        {"callineditor", {"meta:"}},
        {"category", {"meta:"}},
    };
    return Table;
}

const FSpecifierTable& ClassSpecifiers()
{
    static const FSpecifierTable Table = {
        {"abstract", {"CLASS_Abstract"}},
        {"config", {"CLASS_Config"}},
        {"defaultconfig", {"CLASS_DefaultConfig"}},
        {"globaluserconfig", {"CLASS_GlobalUserConfig"}},
        {"projectuserconfig", {"CLASS_ProjectUserConfig"}},
        {"perobjectconfig", {"CLASS_PerObjectConfig"}},
        {"configdonotcheckdefaults", {""}},
        {"transient", {"CLASS_Transient"}},
        {"nontransient", {""}},
        {"const", {"CLASS_Const"}},
        {"deprecated", {"CLASS_Deprecated"}},
        {"defaulttoinstanced", {"CLASS_DefaultToInstanced"}},
        {"editinlinenew", {"CLASS_EditInlineNew"}},
        {"noteditinlinenew", {""}},
        {"notplaceable", {"CLASS_NotPlaceable"}},
        {"placeable", {""}},
        {"collapsecategories", {"CLASS_CollapseCategories"}},
        {"dontcollapsecategories", {""}},
        {"hidedropdown", {"CLASS_HideDropDown"}},
        {"minimalapi", {""}},
        {"blueprinttype", {"meta:"}},
        {"notblueprinttype", {"meta:"}},
        {"blueprintable", {"meta:"}},
        {"notblueprintable", {"meta:"}},
        {"hidecategories", {"meta:"}},
        {"showcategories", {"meta:"}},
        {"hidefunctions", {"meta:"}},
        {"autoexpandcategories", {"meta:"}},
        {"autocollapsecategories", {"meta:"}},
        {"classgroup", {"meta:"}},
        {"advancedclassdisplay", {"meta:"}},
        {"conversionroot", {"meta:"}},
        {"within", {"meta:"}},
    };
    return Table;
}

const FSpecifierTable& StructSpecifiers()
{
    static const FSpecifierTable Table = {
        {"blueprinttype", {"meta:"}},
        {"notblueprinttype", {"meta:"}},
        {"atomic", {"STRUCT_Atomic"}},
        {"immutable", {"STRUCT_Atomic", "STRUCT_Immutable"}},
    };
    return Table;
}

const FSpecifierTable& EnumSpecifiers()
{
    static const FSpecifierTable Table = {
        {"blueprinttype", {"meta:"}},
        {"flags", {"meta:"}},
    };
    return Table;
}

bool HasSpecifier(const FSpecifiers& Specifiers, const char* Key)
{
    return std::any_of(Specifiers.Items.begin(), Specifiers.Items.end(), [&](const auto& Item) { return Lower(Item.first) == Key; });
}

// How a UFUNCTION is reached and what the generator adds for it.
struct FFunctionPlan
{
    const FFunctionDecl* Decl = nullptr;
    bool bInterface = false;
    // The generator writes the function's body, which forwards to Name_Implementation.
    bool bGeneratedBody = false;
    // ...and declares Name_Implementation because the author did not.
    bool bDeclareImplementation = false;
    std::string Flags;
    std::vector<std::pair<std::string, std::string>> Meta;

    std::string CalledName() const { return bGeneratedBody ? Decl->Name + "_Implementation" : Decl->Name; }
};

// The object parameter of an interface's Execute_ function, named apart from the function's own.
std::string ExecuteObjectName(const FFunctionDecl& F)
{
    std::string Name = "Object";
    while (std::any_of(F.Params.begin(), F.Params.end(), [&](const FParamDecl& P) { return P.Name == Name; }))
    {
        Name = "In" + Name;
    }
    return Name;
}

std::string ParamList(const FFunctionDecl& F, bool bWithObject = false)
{
    std::string Out = bWithObject ? "UObject* " + ExecuteObjectName(F) : "";
    for (const FParamDecl& P : F.Params)
    {
        Out += (Out.empty() ? "" : ", ") + P.Type + " " + P.Name;
    }
    return Out;
}

std::string ArgList(const FFunctionDecl& F, const char* Prefix)
{
    std::string Out;
    for (const FParamDecl& P : F.Params)
    {
        Out += (Out.empty() ? "" : ", ") + std::string(Prefix) + P.Name;
    }
    return Out;
}

bool IsVoid(const std::string& Type)
{
    return Type == "void";
}

FFunctionPlan PlanFunction(const FTypeDecl& Owner, const FFunctionDecl& F)
{
    FFunctionPlan Plan;
    Plan.Decl = &F;
    Plan.bInterface = Owner.Kind == ETypeKind::NativeInterface;
    std::vector<std::string> Flags = {"FUNC_Native"};
    ApplySpecifiers(F.Specifiers, FunctionSpecifiers(), "UFUNCTION", F.Line, Flags, Plan.Meta);
    const bool bNativeEvent = HasSpecifier(F.Specifiers, "blueprintnativeevent");
    const bool bImplementableEvent = HasSpecifier(F.Specifiers, "blueprintimplementableevent");
    const bool bPlainDeclaration = !F.bVirtual && !F.bHasBody && !F.bPure && !F.bStatic;
    if (bNativeEvent && bImplementableEvent)
    {
        throw FGeneratorError(F.Line, "'" + F.Name + "' cannot be both BlueprintNativeEvent and BlueprintImplementableEvent");
    }
    if ((bNativeEvent || (bImplementableEvent && Plan.bInterface)) && bPlainDeclaration)
    {
        Plan.bGeneratedBody = true;
        Plan.bDeclareImplementation = !Owner.BodyIdentifiers.count(F.Name + "_Implementation");
        if (F.ReturnType.find('&') != std::string::npos)
        {
            throw FGeneratorError(F.Line, "event '" + F.Name + "' cannot return a reference");
        }
    }
    else if (bImplementableEvent && bPlainDeclaration)
    {
        throw FGeneratorError(F.Line, "BlueprintImplementableEvent '" + F.Name +
                                          "' must be a virtual with a body (content classes override it): virtual " +
                                          F.ReturnType + " " + F.Name + "(...) {}");
    }
    if (Plan.bInterface && F.bStatic)
    {
        throw FGeneratorError(F.Line, "interface function '" + F.Name + "' cannot be static");
    }
    if (F.bStatic)
    {
        Flags.push_back("FUNC_Static");
    }
    if (F.bConst)
    {
        Flags.push_back("FUNC_Const");
    }
    Plan.Flags = JoinFlags(Flags, "FUNC_None");
    return Plan;
}

class FWriter
{
public:
    FWriter(const FHeader& InHeader, const std::string& InModule, const std::string& InHeaderPath, const std::string& InBase)
        : Header(InHeader), Module(InModule), HeaderPath(InHeaderPath), FileId("FID_" + Identifier(InModule) + "_" + Identifier(InBase) + "_h")
    {
    }

    FGeneratedFiles Write()
    {
        H << "// Generated by TessaronReflect from " << HeaderPath << ". Do not edit.\n"
          << "#pragma once\n\n#include \"UObject/ObjectMacros.h\"\n\n"
          << "#undef CURRENT_FILE_ID\n#define CURRENT_FILE_ID " << FileId << "\n";
        S << "// Generated by TessaronReflect from " << HeaderPath << ". Do not edit.\n"
          << "#include \"UObject/GeneratedCodeHelpers.h\"\n#include " << Literal(HeaderPath) << "\n";
        for (const FEnumDecl& Enum : Header.Enums)
        {
            WriteEnum(Enum);
        }
        for (const FTypeDecl& Type : Header.Types)
        {
            if (Type.Kind == ETypeKind::Struct)
            {
                WriteStruct(Type);
            }
            else if (Type.Kind == ETypeKind::NativeInterface)
            {
                WriteNativeInterface(Type);
            }
            else
            {
                WriteClass(Type);
            }
        }
        return {H.str(), S.str()};
    }

private:
    const FHeader& Header;
    std::string Module;
    std::string HeaderPath;
    std::string FileId;
    std::ostringstream H;
    std::ostringstream S;

    void BeginBodyMacro(const FTypeDecl& Type)
    {
        H << "\n#define " << FileId << "_" << Type.BodyLine << "_GENERATED_BODY \\\n";
    }

    void EndBodyMacro(const FTypeDecl& Type, const std::vector<std::string>& Lines)
    {
        for (const std::string& Line : Lines)
        {
            H << "    " << Line << " \\\n";
        }
        H << (Type.bStructKeyword ? "public:\n" : "private:\n");
    }

    void WriteEnum(const FEnumDecl& Enum)
    {
        std::vector<std::string> Flags;
        std::vector<std::pair<std::string, std::string>> Meta;
        ApplySpecifiers(Enum.Specifiers, EnumSpecifiers(), "UENUM", Enum.Line, Flags, Meta);
        H << "\nenum " << (Enum.bScoped ? "class " : "") << Enum.Name << (Enum.Underlying.empty() ? "" : " : " + Enum.Underlying) << ";\n"
          << "template <> struct TIsReflectedEnum<" << Enum.Name << "> : std::true_type\n{\n};\n"
          << "template <> UEnum* StaticEnum<" << Enum.Name << ">();\n";

        S << "\nnamespace\n{\nvoid Z_Build_" << Enum.Name << "(UEnum* Enum)\n{\n";
        for (const FEnumEntry& Entry : Enum.Entries)
        {
            S << "    Enum->AddEnumerator(" << Literal(Entry.Name) << ", static_cast<int64>(" << Enum.Name << "::" << Entry.Name << "), "
              << MetaList(Entry.Meta) << ");\n";
        }
        for (const auto& [Key, Value] : Meta)
        {
            S << "    Enum->SetMetaData(" << Literal(Key) << ", " << Literal(Value) << ");\n";
        }
        S << "}\n} // namespace\n\n"
          << "template <> UEnum* StaticEnum<" << Enum.Name << ">()\n{\n"
          << "    static constinit TessaronReflection::FEnumRegistrant Registrant(" << Literal(Module) << ", " << Literal(Enum.Name)
          << ", " << (Enum.bScoped ? "UEnum::ECppForm::EnumClass" : "UEnum::ECppForm::Regular") << ", &Z_Build_" << Enum.Name << ");\n"
          << "    return Registrant.Get();\n}\n\n"
          << "namespace\n{\nconst TessaronReflection::FAutoRegister Z_Register_" << Enum.Name << "(&TessaronReflection::EnumGetter<" << Enum.Name
          << ">);\n}\n";
    }

    void WriteProperties(const FTypeDecl& Type)
    {
        if (!Type.Properties.empty())
        {
            S << "        using T = " << Type.Name << ";\n";
        }
        for (const FPropertyDecl& P : Type.Properties)
        {
            std::vector<std::string> Flags;
            std::vector<std::pair<std::string, std::string>> Meta;
            std::map<std::string, std::string> Values;
            ApplySpecifiers(P.Specifiers, PropertySpecifiers(), "UPROPERTY", P.Line, Flags, Meta, &Values);
            CheckAccessors(Type, P, Values);
            S << "        TessaronReflection::AddProperty(Owner, " << Literal(P.Name) << ", &T::" << P.Name << ", " << JoinFlags(Flags, "CPF_None")
              << ", " << MetaList(Meta) << ");\n";
        }
    }

    // BlueprintGetter=F and BlueprintSetter=F name UFUNCTIONs of the same class: a getter takes
    // nothing and returns the value, a setter takes the value and returns nothing.
    static void CheckAccessors(const FTypeDecl& Type, const FPropertyDecl& P, const std::map<std::string, std::string>& Values)
    {
        for (const bool bGetter : {true, false})
        {
            const char* Specifier = bGetter ? "BlueprintGetter" : "BlueprintSetter";
            const auto Found = Values.find(Lower(Specifier));
            if (Found == Values.end())
            {
                continue;
            }
            const std::string& Name = Found->second;
            if (Name.empty())
            {
                throw FGeneratorError(P.Line, std::string(Specifier) + " of '" + P.Name + "' needs the name of a UFUNCTION: " + Specifier + "=Name");
            }
            const auto Function = std::find_if(Type.Functions.begin(), Type.Functions.end(), [&](const FFunctionDecl& F) { return F.Name == Name; });
            if (Function == Type.Functions.end())
            {
                throw FGeneratorError(P.Line, std::string(Specifier) + " of '" + P.Name + "' names '" + Name + "', which is not a UFUNCTION of '" +
                                                  Type.Name + "'");
            }
            const bool bShapeFits = bGetter ? Function->Params.empty() && !IsVoid(Function->ReturnType) && !Function->bStatic
                                            : Function->Params.size() == 1 && IsVoid(Function->ReturnType) && !Function->bStatic;
            if (!bShapeFits)
            {
                throw FGeneratorError(P.Line, std::string(Specifier) + " '" + Name + "' of '" + P.Name + "' must be a member function " +
                                                  (bGetter ? "without parameters that returns the value" : "with one parameter (the value) that returns void"));
            }
        }
    }

    void WriteStruct(const FTypeDecl& Type)
    {
        std::vector<std::string> Flags;
        std::vector<std::pair<std::string, std::string>> Meta;
        ApplySpecifiers(Type.Specifiers, StructSpecifiers(), "USTRUCT", Type.Line, Flags, Meta);

        BeginBodyMacro(Type);
        std::vector<std::string> Lines = {"friend struct Z_Reflect_" + Type.Name + ";", "public:", "static UScriptStruct* StaticStruct();"};
        if (!Type.Super.empty())
        {
            Lines.push_back("using Super = " + Type.Super + ";");
        }
        EndBodyMacro(Type, Lines);

        S << "\nstruct Z_Reflect_" << Type.Name << "\n{\n    static void Build([[maybe_unused]] UScriptStruct* Owner)\n    {\n";
        WriteProperties(Type);
        WriteOwnerMeta(Meta);
        S << "    }\n};\n\n"
          << "UScriptStruct* " << Type.Name << "::StaticStruct()\n{\n"
          << "    static constinit TessaronReflection::TStructRegistrant<" << Type.Name << "> Registrant(" << Literal(Module) << ", "
          << Literal(ObjectName(Type.Name)) << ", &Z_Reflect_" << Type.Name << "::Build, "
          << (Type.Super.empty() ? std::string("nullptr") : "&TessaronReflection::StaticStructOf<" + Type.Super + ">") << ", "
          << JoinFlags(Flags, "STRUCT_NoFlags") << ");\n"
          << "    return Registrant.Get();\n}\n\n"
          << "namespace\n{\nconst TessaronReflection::FAutoRegister Z_Register_" << Type.Name << "(&TessaronReflection::StructGetter<" << Type.Name
          << ">);\n}\n";
    }

    void WriteOwnerMeta(const std::vector<std::pair<std::string, std::string>>& Meta)
    {
        for (const auto& [Key, Value] : Meta)
        {
            S << "        Owner->SetMetaData(" << Literal(Key) << ", " << Literal(Value) << ");\n";
        }
    }

    const FTypeDecl* FindNativeInterface(const FTypeDecl& Interface) const
    {
        for (const FTypeDecl& Other : Header.Types)
        {
            if (Other.Kind == ETypeKind::NativeInterface && Other.Super == Interface.Name)
            {
                return &Other;
            }
        }
        return nullptr;
    }

    static std::string ImplementationDeclaration(const FFunctionPlan& Plan)
    {
        const FFunctionDecl& F = *Plan.Decl;
        return "virtual " + F.ReturnType + " " + F.Name + "_Implementation(" + ParamList(F) + ")" + (F.bConst ? " const" : "") + ";";
    }

    // The parameter block, the thunk and the registration of one function of ClassName.
    void WriteFunctionStatics(const std::string& ClassName, const FFunctionPlan& Plan)
    {
        const FFunctionDecl& F = *Plan.Decl;
        S << "    struct FParms_" << F.Name << "\n    {\n";
        for (const FParamDecl& P : F.Params)
        {
            S << "        std::remove_cvref_t<" << P.Type << "> " << P.Name << ";\n";
        }
        if (!IsVoid(F.ReturnType))
        {
            S << "        std::remove_cvref_t<" << F.ReturnType << "> ReturnValue;\n";
        }
        S << "    };\n"
          << "    static void Thunk_" << F.Name << "([[maybe_unused]] UObject* Object, [[maybe_unused]] void* RawParms)\n    {\n";
        if (!F.Params.empty() || !IsVoid(F.ReturnType))
        {
            // Functions without parameters get no block (a null pointer).
            S << "        FParms_" << F.Name << "& Parms = *static_cast<FParms_" << F.Name << "*>(RawParms);\n";
        }
        S << "        " << (IsVoid(F.ReturnType) ? "" : "Parms.ReturnValue = ");
        if (F.bStatic)
        {
            S << ClassName << "::" << F.Name;
        }
        else if (Plan.bInterface)
        {
            S << "TessaronReflection::CastInterfaceChecked<" << ClassName << ">(Object, " << Literal(F.Name) << ")->" << Plan.CalledName();
        }
        else
        {
            S << "static_cast<" << ClassName << "*>(Object)->" << Plan.CalledName();
        }
        S << "(" << ArgList(F, "Parms.") << ");\n    }\n";
    }

    void WriteFunctionRegistration(const FFunctionPlan& Plan)
    {
        const FFunctionDecl& F = *Plan.Decl;
        S << "        {\n            UFunction* Function = TessaronReflection::AddFunction(Owner, " << Literal(F.Name) << ", &Thunk_" << F.Name << ", "
          << Plan.Flags << ", sizeof(FParms_" << F.Name << "), alignof(FParms_" << F.Name << "), " << MetaList(Plan.Meta) << ");\n";
        for (const FParamDecl& P : F.Params)
        {
            S << "            TessaronReflection::AddParam<" << P.Type << ">(Function, " << Literal(P.Name) << ", &FParms_" << F.Name << "::" << P.Name
              << ");\n";
        }
        if (!IsVoid(F.ReturnType))
        {
            S << "            TessaronReflection::AddReturn(Function, &FParms_" << F.Name << "::ReturnValue);\n";
        }
        S << "            TessaronReflection::FinishFunction(Function);\n        }\n";
    }

    // Bodies the generator owns: event forwarders and interface dispatchers.
    void WriteFunctionBodies(const std::string& ClassName, const FFunctionPlan& Plan)
    {
        const FFunctionDecl& F = *Plan.Decl;
        const std::string Const = F.bConst ? " const" : "";
        if (Plan.bGeneratedBody)
        {
            S << "\nauto " << ClassName << "::" << F.Name << "(" << ParamList(F) << ")" << Const << " -> " << F.ReturnType << "\n{\n    return "
              << F.Name << "_Implementation(" << ArgList(F, "") << ");\n}\n";
        }
        if (Plan.bInterface)
        {
            S << "\nauto " << ClassName << "::Execute_" << F.Name << "(" << ParamList(F, true) << ") -> " << F.ReturnType << "\n{\n    return "
              << "TessaronReflection::CastInterfaceChecked<" << ClassName << ">(" << ExecuteObjectName(F) << ", " << Literal(F.Name) << ")->" << Plan.CalledName() << "("
              << ArgList(F, "") << ");\n}\n";
        }
    }

    void WriteClass(const FTypeDecl& Type)
    {
        std::vector<std::string> Flags = {"CLASS_Native"};
        std::vector<std::pair<std::string, std::string>> Meta;
        std::map<std::string, std::string> Values;
        ApplySpecifiers(Type.Specifiers, ClassSpecifiers(), Type.Kind == ETypeKind::Interface ? "UINTERFACE" : "UCLASS", Type.Line, Flags, Meta, &Values);
        if (Type.Kind == ETypeKind::Interface)
        {
            Flags.push_back("CLASS_Interface");
            Flags.push_back("CLASS_Abstract");
        }
        const auto Config = Values.find("config");
        if (Config != Values.end() && Config->second.empty())
        {
            throw FGeneratorError(Type.Line, "config needs a name: config=Game");
        }
        std::vector<FFunctionPlan> Plans;
        for (const FFunctionDecl& F : Type.Functions)
        {
            Plans.push_back(PlanFunction(Type, F));
        }
        const FTypeDecl* Native = Type.Kind == ETypeKind::Interface ? FindNativeInterface(Type) : nullptr;
        std::vector<FFunctionPlan> InterfacePlans;
        if (Native)
        {
            for (const FFunctionDecl& F : Native->Functions)
            {
                InterfacePlans.push_back(PlanFunction(*Native, F));
            }
        }

        BeginBodyMacro(Type);
        std::vector<std::string> Lines = {"friend struct Z_Reflect_" + Type.Name + ";", "public:", "using ThisClass = " + Type.Name + ";",
                                          "using Super = " + Type.Super + ";", "static UClass* StaticClass();"};
        for (const FFunctionPlan& Plan : Plans)
        {
            if (Plan.bDeclareImplementation)
            {
                Lines.push_back(ImplementationDeclaration(Plan));
            }
        }
        EndBodyMacro(Type, Lines);

        S << "\nstruct Z_Reflect_" << Type.Name << "\n{\n"
          << "    template <typename T> static void Construct(void* Memory)\n    {\n        if constexpr (!std::is_abstract_v<T>)\n        {\n"
          << "            new (Memory) T();\n        }\n    }\n";
        for (const FFunctionPlan& Plan : Plans)
        {
            WriteFunctionStatics(Type.Name, Plan);
        }
        for (const FFunctionPlan& Plan : InterfacePlans)
        {
            WriteFunctionStatics(Native->Name, Plan);
        }
        S << "    static void Build([[maybe_unused]] UClass* Owner)\n    {\n";
        WriteProperties(Type);
        for (const FFunctionPlan& Plan : Plans)
        {
            WriteFunctionRegistration(Plan);
        }
        for (const FFunctionPlan& Plan : InterfacePlans)
        {
            WriteFunctionRegistration(Plan);
        }
        for (const std::string& Interface : Type.Interfaces)
        {
            S << "        TessaronReflection::AddInterface(Owner, " << "U" << Interface.substr(1) << "::StaticClass());\n";
        }
        if (Config != Values.end())
        {
            S << "        Owner->ClassConfigName = FName(" << Literal(Config->second) << ");\n";
        }
        WriteOwnerMeta(Meta);
        S << "    }\n};\n\n"
          << "UClass* " << Type.Name << "::StaticClass()\n{\n"
          << "    static constinit TessaronReflection::TClassRegistrant<" << Type.Name << "> Registrant(" << Literal(Module) << ", "
          << Literal(ObjectName(Type.Name)) << ", &Z_Reflect_" << Type.Name << "::Build, std::is_abstract_v<" << Type.Name
          << "> ? nullptr : &Z_Reflect_" << Type.Name << "::Construct<" << Type.Name << ">, " << JoinFlags(Flags, "CLASS_None") << ");\n"
          << "    return Registrant.Get();\n}\n";
        for (const FFunctionPlan& Plan : Plans)
        {
            WriteFunctionBodies(Type.Name, Plan);
        }
        for (const FFunctionPlan& Plan : InterfacePlans)
        {
            WriteFunctionBodies(Native->Name, Plan);
        }
        S << "\nnamespace\n{\nconst TessaronReflection::FAutoRegister Z_Register_" << Type.Name << "(&TessaronReflection::ClassGetter<" << Type.Name
          << ">);\n}\n";
    }

    void WriteNativeInterface(const FTypeDecl& Type)
    {
        BeginBodyMacro(Type);
        std::vector<std::string> Lines = {"friend struct Z_Reflect_" + Type.Super + ";",
                                          "public:",
                                          "using UClassType = " + Type.Super + ";",
                                          "using ThisClass = " + Type.Name + ";",
                                          "virtual ~" + Type.Name + "() = default;",
                                          "UObject* _getUObject() const { return TessaronReflection::GetInterfaceObject(this); }"};
        for (const FFunctionDecl& F : Type.Functions)
        {
            const FFunctionPlan Plan = PlanFunction(Type, F);
            Lines.push_back("static " + F.ReturnType + " Execute_" + F.Name + "(" + ParamList(F, true) + ");");
            if (Plan.bDeclareImplementation)
            {
                Lines.push_back(ImplementationDeclaration(Plan));
            }
        }
        EndBodyMacro(Type, Lines);
    }
};
} // namespace

FGeneratedFiles WriteCode(const FHeader& Header, const std::string& ModuleName, const std::string& HeaderPath, const std::string& BaseName)
{
    for (const FTypeDecl& Type : Header.Types)
    {
        if (Type.Kind == ETypeKind::Interface)
        {
            const bool bHasNative = std::any_of(Header.Types.begin(), Header.Types.end(), [&](const FTypeDecl& D) {
                return D.Kind == ETypeKind::NativeInterface && D.Super == Type.Name;
            });
            if (!bHasNative)
            {
                throw FGeneratorError(Type.Line, "UINTERFACE '" + Type.Name + "' needs its I class (class I" + Type.Name.substr(1) +
                                                     " { GENERATED_BODY() ... };) in the same header");
            }
        }
    }
    return FWriter(Header, ModuleName, HeaderPath, BaseName).Write();
}
} // namespace Reflect
