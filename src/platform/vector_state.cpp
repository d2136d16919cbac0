/*
 * Runs vzeroupper only where the processor reports AVX, as the instruction is invalid without it.
 */
#include "platform/vector_state.h"

void ClearUpperVectorState()
{
#if defined(__x86_64__) || defined(__i386__)
    if (__builtin_cpu_supports("avx"))
        asm volatile("vzeroupper" ::: "memory");
#endif
}
