#pragma once
// What the owner of a preview table lets the user do with it. The frame view
// passes every feature on the canvas, in a tab and in the timeline editor,
// and none in a change-history detail (a read-only preview).

#include <cstdint>

namespace vorn {

struct PreviewTableFeature {
    int64_t rawValue = 0;

    static constexpr int64_t moveColumns = 1;
    static constexpr int64_t deleteColumns = 2;
    static constexpr int64_t renameColumns = 4;
    static constexpr int64_t columnFilters = 8;
    static constexpr int64_t acceptColumnDrops = 16;
    static constexpr int64_t customColumnPreview = 32;
    static constexpr int64_t columnDragPayload = 64;
    // Cast, clean, split, insert, duplicate, sort, group by, drop duplicates.
    static constexpr int64_t columnTransforms = 128;
    static constexpr int64_t editCellValues = 256;

    [[nodiscard]] static constexpr PreviewTableFeature allFeatures() { return {511}; }
    [[nodiscard]] static constexpr PreviewTableFeature none() { return {0}; }

    [[nodiscard]] constexpr bool contains(int64_t member) const { return (rawValue & member) == member; }
    constexpr void insert(int64_t member) { rawValue |= member; }
    [[nodiscard]] constexpr PreviewTableFeature united(PreviewTableFeature other) const { return {rawValue | other.rawValue}; }

    friend constexpr bool operator==(PreviewTableFeature, PreviewTableFeature) = default;
};

} // namespace vorn
