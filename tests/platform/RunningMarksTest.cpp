#include "platform/RunningMarks.hpp"

#include <gtest/gtest.h>

#include <cstddef>
#include <vector>

namespace tb {
namespace {

// Marks over several words against a plain list of flags: the walk, and places removed at and
// around the words' edges, must agree with the list at every turn.
TEST(RunningMarks, WalkAndRemovalAgreeWithAPlainListTable)
{
    struct Case {
        const char* name;
        std::size_t size;
        std::vector<std::size_t> removed; // one after another
    };
    const std::vector<Case> cases = {
        {"inside one word", 40, {3, 0, 36}},
        {"at the edges of words", 200, {63, 64, 127, 0, 195}},
        {"the last of a full word", 128, {127, 126, 63}},
        {"down to nothing", 3, {1, 0, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        RunningMarks marks;
        marks.assign(c.size);
        std::vector<bool> plain(c.size);
        for (std::size_t i = 0; i < c.size; ++i) {
            plain[i] = i % 3 == 0 || i % 7 == 1 || i == 63 || i == 64;
            marks.mark(i, plain[i]);
        }
        const auto agree = [&] {
            ASSERT_EQ(marks.size(), plain.size());
            std::vector<std::size_t> walked, expected;
            for (std::size_t i = marks.next(0); i < marks.size(); i = marks.next(i + 1))
                walked.push_back(i);
            for (std::size_t i = 0; i < plain.size(); ++i)
                if (plain[i])
                    expected.push_back(i);
            EXPECT_EQ(walked, expected);
        };
        agree();
        for (std::size_t at : c.removed) {
            SCOPED_TRACE(testing::Message() << "removed " << at);
            marks.erase(at);
            plain.erase(plain.begin() + static_cast<std::ptrdiff_t>(at));
            agree();
        }
        marks.resize(marks.size() + 70);
        plain.resize(plain.size() + 70, false);
        agree(); // grown places start unmarked
    }
}

} // namespace
} // namespace tb
