// What every fuzz target uses to state a property: a broken one names itself
// and stops the run with a crash that libFuzzer saves as a reproducer.
#pragma once
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>

#define Require(condition) \
    ((condition) ? (void)0 : FailedRequirement(#condition, __FILE__, __LINE__))

[[noreturn]] inline void FailedRequirement(const char* condition, const char* file, int line)
{
    std::fprintf(stderr, "%s:%d: requirement failed: %s\n", file, line, condition);
    __builtin_trap();
}

// The input as a zero-terminated text: everything up to the first zero byte.
inline std::string InputText(const uint8_t* data, size_t size)
{
    const void* zero = std::memchr(data, 0, size);
    size_t length = zero ? static_cast<size_t>(static_cast<const uint8_t*>(zero) - data) : size;
    return std::string(reinterpret_cast<const char*>(data), length);
}
