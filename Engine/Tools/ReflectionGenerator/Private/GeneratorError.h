#pragma once

#include <stdexcept>
#include <string>

namespace Reflect
{
// A declaration the generator cannot take; reported as "file:line: error: message".
struct FGeneratorError : std::runtime_error
{
    int Line;
    FGeneratorError(int InLine, const std::string& Message) : std::runtime_error(Message), Line(InLine) {}
};
} // namespace Reflect
