#pragma once

#include <cstdarg>
#include <string>

// printf-style formatting into a std::string; a format the C library rejects gives "".
std::string FormatVarArgs(const char* Format, va_list Args);
