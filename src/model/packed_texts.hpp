#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <limits>
#include <memory>
#include <stdexcept>
#include <string_view>

namespace tarvo {

// N texts in one block: where each ends, then their characters end to end.
// Ten short texts kept as ten strings take one to two times their length
// again in string headers and allocations; packed they take one allocation
// and four bytes each. A block is made whole and never changed, so it suits
// texts that are read and written back far more often than edited. An empty
// PackedTexts holds no block at all, which is not the same as a block of
// empty texts.
template <std::size_t N> class PackedTexts {
public:
    using Texts = std::array<std::string_view, N>;

    PackedTexts() = default;
    explicit PackedTexts(const Texts& texts) {
        std::size_t length = 0;
        for (std::string_view text : texts) {
            length += text.size();
        }
        if (length > std::numeric_limits<std::uint32_t>::max()) {
            throw std::length_error("packed texts longer than 4 GiB");
        }
        block_ = std::make_unique_for_overwrite<std::uint32_t[]>(N + length / 4 + 1);
        char* out = characters();
        std::uint32_t end = 0;
        for (std::size_t i = 0; i < N; ++i) {
            if (!texts[i].empty()) {
                std::memcpy(out + end, texts[i].data(), texts[i].size());
            }
            end += static_cast<std::uint32_t>(texts[i].size());
            block_[i] = end;
        }
    }
    PackedTexts(const PackedTexts& other) : PackedTexts() {
        if (other) {
            *this = PackedTexts(other.all());
        }
    }
    PackedTexts& operator=(const PackedTexts& other) {
        if (this != &other) {
            PackedTexts copy(other);
            block_ = std::move(copy.block_);
        }
        return *this;
    }
    PackedTexts(PackedTexts&&) noexcept = default;
    PackedTexts& operator=(PackedTexts&&) noexcept = default;
    ~PackedTexts() = default;

    explicit operator bool() const { return block_ != nullptr; }

    // Empty when there is no block.
    std::string_view operator[](std::size_t i) const {
        if (!block_) {
            return {};
        }
        const std::uint32_t begin = i == 0 ? 0 : block_[i - 1];
        return {characters() + begin, block_[i] - begin};
    }

    Texts all() const {
        Texts texts;
        for (std::size_t i = 0; i < N; ++i) {
            texts[i] = (*this)[i];
        }
        return texts;
    }

private:
    char* characters() { return reinterpret_cast<char*>(block_.get() + N); }
    const char* characters() const { return reinterpret_cast<const char*>(block_.get() + N); }

    std::unique_ptr<std::uint32_t[]> block_;
};

} // namespace tarvo
