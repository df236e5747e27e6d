#pragma once

// Marks a function with a hot per-bin loop to be compiled once more for each wider vector
// unit; the widest one the processor has is chosen when the program is loaded. The build
// turns floating-point contraction off, so every version rounds exactly like the baseline.
#if (defined (__GNUC__) || defined (__clang__)) && defined (__x86_64__) \
     && ! defined (__SANITIZE_ADDRESS__) && ! defined (__SANITIZE_THREAD__)
 #define TALVENOR_VECTOR_CLONES __attribute__ ((target_clones ("avx512f", "avx2", "default")))
#else
 #define TALVENOR_VECTOR_CLONES
#endif
