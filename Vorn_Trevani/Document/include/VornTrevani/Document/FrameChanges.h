#pragma once
// What one announcement of a frame's controller touched (FrameChanges), as
// the document's and the controller's change signals carry it. Apart from
// FrameState so that whoever only listens to changes does not compile the
// snapshot's results.

#include <QFlags>
#include <QMetaType>

#include <cstdint>

namespace vorn {

// What one announcement of a frame's controller touched. The first group
// names parts of FrameState; the second names stored fields of the DataFrame
// that its controller changed (or was told changed) on the views' behalf.
enum class FrameChange : uint32_t {
    preview = 1u << 0,       // preview / arrowPreview (and the originals kept behind a temporary one)
    schema = 1u << 1,
    shape = 1u << 2,
    previewType = 1u << 3,
    loading = 1u << 4,       // isLoadingPreview, isLoadingDistributions
    distributions = 1u << 5, // value counts, their readers, the distribution charts
    customColumn = 1u << 6,  // the custom column being written and its pages
    error = 1u << 7,         // the error the frame's views show
    view = 1u << 8,          // DataFrame::view
    showFilters = 1u << 9,   // DataFrame::showFilters
    name = 1u << 10,         // the flow frame's name
    flow = 1u << 11,         // the flow frame or its steps
    settings = 1u << 12,     // DataFrame::settings
    dictionary = 1u << 13,   // DataFrame::frameDictionary
};
Q_DECLARE_FLAGS(FrameChanges, FrameChange)

} // namespace vorn

// At global scope, as Qt's own: declared inside the namespace, this
// operator| would hide Qt's (Qt::CTRL | Qt::Key_S, Qt::AlignLeft | …) from
// all code of the namespace that sees this header.
Q_DECLARE_OPERATORS_FOR_FLAGS(vorn::FrameChanges)

namespace vorn {

// What each announcement the frame's views used to hear by name stands for:
// an observer that reacted to one of those names reacts when the changes it
// is given intersect the set of the same name.
namespace FrameChangeSets {
inline constexpr FrameChanges previewDidUpdate = FrameChange::preview | FrameChange::schema | FrameChange::shape;
inline constexpr FrameChanges viewStateDidChange = FrameChange::view | FrameChange::showFilters | FrameChange::previewType;
inline constexpr FrameChanges distributionsDidUpdate = FrameChanges(FrameChange::distributions);
inline constexpr FrameChanges loadingDidChange = FrameChanges(FrameChange::loading);
inline constexpr FrameChanges customColumnDidChange = FrameChanges(FrameChange::customColumn);
inline constexpr FrameChanges nameDidChange = FrameChanges(FrameChange::name);
inline constexpr FrameChanges flowDidChange = FrameChanges(FrameChange::flow);
inline constexpr FrameChanges dictionaryDidChange = FrameChanges(FrameChange::dictionary);
inline constexpr FrameChanges errorDidChange = FrameChanges(FrameChange::error);
inline constexpr FrameChanges settingsDidChange = FrameChanges(FrameChange::settings);
} // namespace FrameChangeSets

} // namespace vorn

Q_DECLARE_METATYPE(vorn::FrameChanges)
