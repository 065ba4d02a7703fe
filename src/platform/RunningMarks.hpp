#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <vector>

namespace tb {

// One mark per place of an ordered list kept elsewhere (the behaviours in step order, the
// animation controllers in join order): which members run now. A pass walks the marked places
// with `next`, asking again at every step, so a member switched on ahead of the pass is
// visited in this pass and one switched off ahead of it is not, just as when the pass looked
// at every member; the places themselves must stay put during the pass.
class RunningMarks {
public:
    // Every place unmarked.
    void assign(std::size_t size)
    {
        words_.assign((size + kBits - 1) / kBits, 0);
        size_ = size;
    }
    std::size_t size() const { return size_; }
    // Places below the new size keep their marks; new places are unmarked.
    void resize(std::size_t size)
    {
        words_.resize((size + kBits - 1) / kBits, 0);
        if (size % kBits != 0)
            words_.back() &= ~(~std::uint64_t{0} << (size % kBits));
        size_ = size;
    }

    void mark(std::size_t place, bool running)
    {
        const std::uint64_t bit = std::uint64_t{1} << (place % kBits);
        if (running)
            words_[place / kBits] |= bit;
        else
            words_[place / kBits] &= ~bit;
    }
    bool marked(std::size_t place) const { return (words_[place / kBits] >> (place % kBits)) & 1u; }

    // Removes one place: the places after it move down by one and keep their marks.
    void erase(std::size_t place)
    {
        const std::size_t first = place / kBits;
        const std::uint64_t below = (std::uint64_t{1} << (place % kBits)) - 1;
        const std::uint64_t above = words_[first] & ~below & ~(std::uint64_t{1} << (place % kBits));
        words_[first] = (words_[first] & below) | (above >> 1);
        for (std::size_t w = first + 1; w < words_.size(); ++w) {
            words_[w - 1] |= (words_[w] & 1u) << (kBits - 1);
            words_[w] >>= 1;
        }
        --size_;
        words_.resize((size_ + kBits - 1) / kBits);
    }

    // The first marked place at or after `from`; size() when there is none.
    std::size_t next(std::size_t from) const
    {
        std::size_t word = from / kBits;
        if (word >= words_.size())
            return size_;
        std::uint64_t bits = words_[word] & (~std::uint64_t{0} << (from % kBits));
        while (bits == 0) {
            if (++word == words_.size())
                return size_;
            bits = words_[word];
        }
        return word * kBits + static_cast<std::size_t>(std::countr_zero(bits));
    }

private:
    static constexpr std::size_t kBits = 64;
    std::vector<std::uint64_t> words_;
    std::size_t size_ = 0;
};

} // namespace tb
