#pragma once

// VORN_ADDRESS_SANITIZER is defined in a build under AddressSanitizer, which
// reserves address space of its own: limits on memory do not hold there.
#if defined(__SANITIZE_ADDRESS__)
#define VORN_ADDRESS_SANITIZER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define VORN_ADDRESS_SANITIZER 1
#endif
#endif
