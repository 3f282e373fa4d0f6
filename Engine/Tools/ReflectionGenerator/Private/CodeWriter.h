#pragma once

#include "HeaderModel.h"

#include <string>

namespace Reflect
{
struct FGeneratedFiles
{
    std::string GeneratedHeader;
    std::string GeneratedSource;
};

// Writes X.generated.h (the GENERATED_BODY expansions and enum declarations) and X.gen.cpp
// (the lazy registration). Throws FGeneratorError on unknown specifiers and unsupported shapes.
FGeneratedFiles WriteCode(const FHeader& Header, const std::string& ModuleName, const std::string& HeaderPath,
                          const std::string& BaseName);
} // namespace Reflect
