#pragma once

#include <type_traits>

// std::bit_cast, which the C++ library of Debian's emscripten does not have
// yet; the compilers' builtin behind it is in both GCC and clang.
template <class To, class From>
    requires(sizeof(To) == sizeof(From) && std::is_trivially_copyable_v<To> &&
             std::is_trivially_copyable_v<From>)
constexpr To BitCast(const From& from) noexcept
{
    return __builtin_bit_cast(To, from);
}
