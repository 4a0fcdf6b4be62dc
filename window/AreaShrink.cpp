// AreaShrink.cpp: a box filter, done as exact integer shares of the old pixels.
#include "AreaShrink.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

// One old pixel's part in a new one: its index along the axis and the length of it inside
// the new pixel, in units of 1/newSize of an old pixel. A new pixel's shares add up to oldSize.
struct Share {
    int index;
    std::uint32_t length;
};

// For each new pixel along an axis, where its shares begin in the returned list; the last
// entry of starts is the list's end.
std::vector<Share> SharesAlong(int oldSize, int newSize, std::vector<std::size_t>& starts)
{
    std::vector<Share> shares;
    starts.assign(1, 0);
    for (int to = 0; to < newSize; ++to) {
        // The new pixel spans [to * oldSize, (to + 1) * oldSize), old pixel i [i * newSize, (i + 1) * newSize).
        const std::int64_t begin = std::int64_t(to) * oldSize, end = begin + oldSize;
        for (std::int64_t i = begin / newSize; i * newSize < end; ++i) {
            const std::int64_t inside = std::min(end, (i + 1) * newSize) - std::max(begin, i * newSize);
            if (inside > 0)
                shares.push_back({static_cast<int>(i), static_cast<std::uint32_t>(inside)});
        }
        starts.push_back(shares.size());
    }
    return shares;
}

}  // namespace

void ShrinkByArea(const PixelRows& source, const WritablePixelRows& target)
{
    if (source.width <= 0 || source.height <= 0 || target.width <= 0 || target.height <= 0 ||
        target.width > source.width || target.height > source.height)
        return;
    std::vector<std::size_t> columnStarts, rowStarts;
    const std::vector<Share> columns = SharesAlong(source.width, target.width, columnStarts);
    const std::vector<Share> rows = SharesAlong(source.height, target.height, rowStarts);
    const std::uint64_t whole = std::uint64_t(source.width) * std::uint64_t(source.height);
    std::vector<std::uint64_t> sums(static_cast<std::size_t>(target.width) * 3);
    for (int y = 0; y < target.height; ++y) {
        std::fill(sums.begin(), sums.end(), 0);
        for (std::size_t r = rowStarts[y]; r < rowStarts[y + 1]; ++r) {
            const unsigned char* const from = source.first + rows[r].index * source.stride;
            for (int x = 0; x < target.width; ++x) {
                std::uint64_t* const sum = &sums[static_cast<std::size_t>(x) * 3];
                for (std::size_t c = columnStarts[x]; c < columnStarts[x + 1]; ++c) {
                    const unsigned char* const pixel = from + columns[c].index * 3;
                    const std::uint64_t weight = std::uint64_t(rows[r].length) * columns[c].length;
                    sum[0] += weight * pixel[0];
                    sum[1] += weight * pixel[1];
                    sum[2] += weight * pixel[2];
                }
            }
        }
        unsigned char* const to = target.first + y * target.stride;
        for (std::size_t i = 0; i < sums.size(); ++i)
            to[i] = static_cast<unsigned char>((sums[i] + whole / 2) / whole);
    }
}
