#pragma once
// Built with a sanitizer, the program's own memory schemes (the cell slabs,
// the large blocks' own mappings) step aside: every block comes from the
// ordinary heap, where the sanitizer sees it.

#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
#define QUILLMER_PLAIN_HEAP 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer) || __has_feature(memory_sanitizer)
#define QUILLMER_PLAIN_HEAP 1
#endif
#endif

#ifdef QUILLMER_PLAIN_HEAP
inline constexpr bool PlainHeap = true;
#else
inline constexpr bool PlainHeap = false;
#endif
