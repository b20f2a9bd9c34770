// Memory running out inside the XML readers' handlers: wherever an allocation
// fails while a document is read, both readers end with std::bad_alloc, the
// exception their handler met, which the Expat driver carries across Expat's
// C frames; nothing terminates and nothing leaks.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <new>
#include <string_view>

#include "faithful/xml_tree.h"
#include "svg/document_reader.h"
#include "svg/path_store.h"

namespace {

// The allocations to let through before one fails; negative: none fails.
long allocations_left = -1;
bool allocation_failed = false;

constexpr std::string_view kDocument =
    "<svg xmlns='http://www.w3.org/2000/svg' width='20' height='20'><title>t</title>"
    "<style>path { fill: red }</style><g fill='blue'><path d='M0 0 L10 0 L10 10 Z'/>"
    "<rect width='5' height='5' rx='1'/></g>"
    "<linearGradient id='g'><stop offset='0' stop-color='red'/></linearGradient></svg>";

// Fails each allocation of a reading in turn, the first, the second, ...,
// until the reading needs no more: each failure must come out as bad_alloc.
void expect_bad_alloc_wherever_memory_runs_out(const std::function<void()>& read) {
    for (long n = 0;; ++n) {
        allocation_failed = false;
        allocations_left = n;
        bool threw = false;
        try {
            read();
        } catch (const std::bad_alloc&) {
            threw = true;
        }
        allocations_left = -1;
        ASSERT_EQ(threw, allocation_failed) << "allocation " << n;
        if (!allocation_failed) {
            EXPECT_GT(n, 3) << "the reading allocates";
            return;
        }
    }
}

}  // namespace

void* operator new(std::size_t size) {
    if (allocations_left >= 0 && allocations_left-- == 0) {
        allocation_failed = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(size ? size : 1)) return p;
    throw std::bad_alloc();
}

void operator delete(void* p) noexcept {
    std::free(p);
}

void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}

TEST(AllocationFailure, TheSvgReaderEndsWithBadAlloc) {
    expect_bad_alloc_wherever_memory_runs_out([] {
        smith::svg::path_store store;
        smith::svg::document_reader(store).parse_text(kDocument);
    });
}

TEST(AllocationFailure, TheFaithfulTreeEndsWithBadAlloc) {
    expect_bad_alloc_wherever_memory_runs_out([] { smith::faithful::read_xml(kDocument); });
}
