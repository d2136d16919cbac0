/*
 * Holds an unsigned integer of any length in a vector of 32-bit limbs and changes it in place.
 * Values are built by multiply-and-add, scaled by powers of ten or two, then divided by callers
 * through repeated Less, Subtract and shifts. Less, IsZero and BitLength trust the top limb to be
 * nonzero, so operations that can clear it end in Trim. Zero is the empty vector.
 */
#pragma once

#include <algorithm>
#include <bit>
#include <cstdint>
#include <vector>

// A natural number in base 2^32, least significant limb first, no leading
// zero limbs. Only what exact decimal conversion needs.
class Natural {
public:
    explicit Natural(std::uint64_t value = 0)
    {
        for (; value != 0; value >>= 32)
            limbs_.push_back(static_cast<std::uint32_t>(value));
    }

    // The factor must be nonzero: a zero would leave zero limbs, as nothing is trimmed here.
    void MultiplyAdd(std::uint32_t factor, std::uint32_t addend)
    {
        std::uint64_t carry = addend;
        for (std::uint32_t& limb : limbs_) {
            // At most (2^32 − 1)·2^32, so the sum fits 64 bits.
            const std::uint64_t t = static_cast<std::uint64_t>(limb) * factor + carry;
            limb = static_cast<std::uint32_t>(t);
            carry = t >> 32;
        }
        if (carry != 0)
            limbs_.push_back(static_cast<std::uint32_t>(carry));
    }

    void MultiplyByPowerOfTen(std::int64_t power)
    {
        // 10^9 is the largest power of ten that fits a limb: 10^20 takes two such steps, then
        // small[2] = 100.
        for (; power >= 9; power -= 9)
            MultiplyAdd(1000000000, 0);
        static constexpr std::uint32_t small[9] = {1, 10, 100, 1000, 10000, 100000, 1000000, 10000000, 100000000};
        if (power > 0)
            MultiplyAdd(small[power], 0);
    }

    void ShiftLeft(std::int64_t bits)
    {
        if (limbs_.empty() || bits == 0)
            return;
        const auto whole = static_cast<std::size_t>(bits / 32);
        const int part = static_cast<int>(bits % 32);
        // A shift of a 32-bit limb by 32 would be undefined, so whole-limb shifts skip this.
        if (part != 0) {
            std::uint32_t carry = 0;
            for (std::uint32_t& limb : limbs_) {
                const std::uint32_t next = limb >> (32 - part);
                limb = (limb << part) | carry;
                carry = next;
            }
            if (carry != 0)
                limbs_.push_back(carry);
        }
        limbs_.insert(limbs_.begin(), whole, 0);
    }

    // By one place, the form long division needs.
    void HalveTruncating()
    {
        // From the top limb down, each low bit becomes bit 31 of the limb below; the last is
        // dropped.
        std::uint32_t carry = 0;
        for (std::size_t i = limbs_.size(); i-- > 0;) {
            const std::uint32_t next = limbs_[i] << 31;
            limbs_[i] = (limbs_[i] >> 1) | carry;
            carry = next;
        }
        Trim();
    }

    bool Less(const Natural& other) const
    {
        if (limbs_.size() != other.limbs_.size())
            return limbs_.size() < other.limbs_.size();
        return std::lexicographical_compare(limbs_.rbegin(), limbs_.rend(), other.limbs_.rbegin(),
                                            other.limbs_.rend());
    }

    // this −= other, for other ≤ this.
    void Subtract(const Natural& other)
    {
        std::int64_t borrow = 0;
        for (std::size_t i = 0; i < limbs_.size(); ++i) {
            std::int64_t t = static_cast<std::int64_t>(limbs_[i]) - borrow -
                             (i < other.limbs_.size() ? static_cast<std::int64_t>(other.limbs_[i]) : 0);
            // A negative t borrows 2^32 from the next limb: 0 − 1 stores 0xFFFFFFFF and carries a
            // borrow of 1.
            borrow = t < 0;
            limbs_[i] = static_cast<std::uint32_t>(t + (borrow << 32));
        }
        Trim();
    }

    bool IsZero() const { return limbs_.empty(); }

    std::int64_t BitLength() const
    {
        if (limbs_.empty())
            return 0;
        return static_cast<std::int64_t>(limbs_.size()) * 32 - std::countl_zero(limbs_.back());
    }

    // The top 128 bits (the number shifted so that its top bit is bit 127),
    // with any nonzero bit below them folded into bit 0.
    unsigned __int128 TopBits() const
    {
        const std::int64_t length = BitLength();
        unsigned __int128 top = 0;
        bool sticky = false;
        // Short numbers are left-aligned too: 5 (binary 101) sets bits 127 and 125, and
        // BitLength() − 128 = −125 is the matching exponent.
        for (std::int64_t bit = length - 1, place = 127; bit >= 0; --bit, --place) {
            const bool set = (limbs_[static_cast<std::size_t>(bit / 32)] >> (bit % 32)) & 1;
            if (place >= 0)
                top |= static_cast<unsigned __int128>(set) << place;
            else if (set) {
                sticky = true;
                break;
            }
        }
        return top | sticky;
    }

private:
    void Trim()
    {
        while (!limbs_.empty() && limbs_.back() == 0)
            limbs_.pop_back();
    }

    std::vector<std::uint32_t> limbs_;
};
