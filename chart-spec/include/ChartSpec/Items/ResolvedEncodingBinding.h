/*
 * Wraps the binding of each channel in a struct of its own and keeps one of them in a variant, so
 * the active alternative names the channel and its member holds what drives it. Readers pick the
 * case with std::visit or std::get_if and then use the binding; the Codec for this type is
 * declared in EncodingMessages.h.
 */
#pragma once
// One resolved encoding channel of a mark, as the page's encoding answers
// give it: a fill or stroke colour binding, an opacity or marker-size number
// binding, a shape binding or a label text binding.

#include "ChartSpec/Items/MarkStyle.h"
#include "ChartSpec/Values/Bindings.h"

#include <tuple>
#include <variant>

namespace vorn::chart {

struct ResolvedEncodingBinding {
    struct Fill {
        ColorBinding binding;
        friend bool operator==(const Fill&, const Fill&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };
    // Fill and Stroke both wrap a ColorBinding but stay separate types: a variant compares its
    // active index first, so the same colour held as Fill and as Stroke is unequal.
    struct Stroke {
        ColorBinding binding;
        friend bool operator==(const Stroke&, const Stroke&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };
    struct Opacity {
        NumberBinding binding;
        friend bool operator==(const Opacity&, const Opacity&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };
    struct MarkerSize {
        NumberBinding binding;
        friend bool operator==(const MarkerSize&, const MarkerSize&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };
    struct Shape {
        ShapeBinding binding;
        friend bool operator==(const Shape&, const Shape&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };
    struct Label {
        TextBinding binding;
        friend bool operator==(const Label&, const Label&) = default;
        template <int = 0>
        [[nodiscard]] auto members() const { return std::tie(binding); }
    };

    std::variant<Fill, Stroke, Opacity, MarkerSize, Shape, Label> channel;

    friend bool operator==(const ResolvedEncodingBinding&, const ResolvedEncodingBinding&) = default;
    // Ties references, not copies, so the tuple must not outlive this object.
    template <int = 0>
    [[nodiscard]] auto members() const { return std::tie(channel); }
};

} // namespace vorn::chart
