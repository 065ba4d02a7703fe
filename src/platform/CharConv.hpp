#pragma once

#include <charconv>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <system_error>
#include <type_traits>

namespace tb {

// std::from_chars and std::to_chars for every number type. Where the standard library has no
// floating-point versions (emscripten's libc++ 14), floats and doubles go through strtod and
// snprintf in the "C" locale instead, with the same rules: no leading space or '+', and text
// that reads back as the same value.
template <class T>
std::from_chars_result fromChars(const char* first, const char* last, T& value)
{
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        const std::string text(first, last);
        if (text.empty() || text[0] == '+' || text[0] == ' ' || (text[0] >= '\t' && text[0] <= '\r'))
            return {first, std::errc::invalid_argument};
        char* end = nullptr;
        const double read = std::strtod(text.c_str(), &end);
        if (end == text.c_str())
            return {first, std::errc::invalid_argument};
        value = static_cast<T>(read);
        return {first + (end - text.c_str()), std::errc()};
    } else
#endif
        return std::from_chars(first, last, value);
}

template <class T>
std::to_chars_result toChars(char* first, char* last, T value)
{
#if !defined(__cpp_lib_to_chars)
    if constexpr (std::is_floating_point_v<T>) {
        const int digits = std::is_same_v<T, float> ? 9 : 17;
        const int n = std::snprintf(first, static_cast<std::size_t>(last - first), "%.*g", digits, static_cast<double>(value));
        if (n < 0 || n >= last - first)
            return {last, std::errc::value_too_large};
        return {first + n, std::errc()};
    } else
#endif
        return std::to_chars(first, last, value);
}

} // namespace tb
