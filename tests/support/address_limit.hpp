// Bounds for the tests that read what never ends (a FIFO, /dev/zero, a
// sparse file of gigabytes): a fault then fails the test instead of filling
// the machine.

#pragma once

#include <cstdio>
#include <sys/resource.h>
#include <unistd.h>

namespace tarvo::test {

// The address sanitizer's shadow memory takes no address limit.
#if defined(__SANITIZE_ADDRESS__)
inline constexpr bool addressSanitizer = true;
#elif defined(__has_feature)
inline constexpr bool addressSanitizer = __has_feature(address_sanitizer);
#else
inline constexpr bool addressSanitizer = false;
#endif

// The peak resident size of this process, in KiB.
inline long peakKiB() {
    rusage usage{};
    ::getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// While it lives, the process may take at most 1 GiB more address space
// than it has (not under the address sanitizer).
class AddressLimit {
public:
    AddressLimit() {
        if (addressSanitizer || ::getrlimit(RLIMIT_AS, &old_) != 0) {
            return;
        }
        long pages = 0;
        if (std::FILE* statm = std::fopen("/proc/self/statm", "r")) {
            if (std::fscanf(statm, "%ld", &pages) != 1) {
                pages = 0;
            }
            std::fclose(statm);
        }
        const rlim_t wanted =
            static_cast<rlim_t>(pages) * static_cast<rlim_t>(::sysconf(_SC_PAGESIZE)) +
            (rlim_t{1} << 30);
        if (pages > 0 && wanted < old_.rlim_cur) {
            const rlimit lower{wanted, old_.rlim_max};
            set_ = ::setrlimit(RLIMIT_AS, &lower) == 0;
        }
    }
    ~AddressLimit() {
        if (set_) {
            ::setrlimit(RLIMIT_AS, &old_);
        }
    }
    AddressLimit(const AddressLimit&) = delete;
    AddressLimit& operator=(const AddressLimit&) = delete;

private:
    rlimit old_{};
    bool set_ = false;
};

} // namespace tarvo::test
