// Does one thing the sanitizers report, for the tests of what
// scripts/test-sanitized collects; built only with the sanitizers.
//   tavrino_sanitizer_faults undefined   a signed integer overflow
//   tavrino_sanitizer_faults overflow    a read past the end of a heap block
//   tavrino_sanitizer_faults leak        a heap block lost
//   tavrino_sanitizer_faults none        nothing of the kind
// It ends with 0 unless a sanitizer stops it: like a program whose exit no
// test checks, it says nothing of what happened.
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// Read at run time, so that the compiler cannot see the faults coming.
volatile int largest = INT_MAX;
volatile int blockSize = 4;
void* volatile kept = nullptr;

} // namespace

int main(int argc, char** argv)
{
    const char* fault = argc == 2 ? argv[1] : "";
    if (std::strcmp(fault, "undefined") == 0) {
        const int sum = largest + argc;
        std::printf("%d\n", sum);
    } else if (std::strcmp(fault, "overflow") == 0) {
        const int size = blockSize;
        char* block = static_cast<char*>(std::malloc(size));
        std::memset(block, 1, size);
        std::printf("%d\n", block[size]);
        std::free(block);
    } else if (std::strcmp(fault, "leak") == 0) {
        kept = std::malloc(77);
        kept = nullptr;
    } else if (std::strcmp(fault, "none") != 0) {
        std::fprintf(stderr, "usage: tavrino_sanitizer_faults undefined|overflow|leak|none\n");
        return 2;
    }
    return 0;
}
