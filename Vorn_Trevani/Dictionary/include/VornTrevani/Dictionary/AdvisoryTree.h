#pragma once
// What the advisory centre shows: the advisories of the document's visible
// frames, narrowed by a filter text and the four category switches, as a
// tree (all frames → a group per frame → a group per column → one row per
// advisory), and back from a node to the advisories it stands for.
//
// - Visible: the advisory's frame is an item of the document that is not
//   hidden (the indicators count the same ones).
// - The text filter applies from its fourth character on: an advisory passes
//   when the text, lower-cased, is in its frame's name, its column's name or
//   its title, each lower-cased.
// - Frames go by their id's text, descending; within a frame its errors and
//   frame-level advisories come first, then its columns by name, descending.
//   Each frame's subtitle counts its rows ("3 issues").
// - Node ids: "all_frames", "Frame: <frame id>", "Column: <frame id>-<column>",
//   an advisory's own id. A group stands for its advisories among the
//   centre's (unfiltered) list; the root for all of them.
//
// Main thread only. The lower-cased texts each advisory is filtered on are
// made once per list (AdvisoryFilterIndex), not per keystroke.

#include <VornCore/Preview/Advisory.h>

#include <QString>

#include <array>
#include <optional>
#include <string>
#include <vector>

namespace vorn {

class Document;

// The look of a category, the same everywhere it is shown.
struct AdvisoryCategoryLook {
    const char* symbol;
    int red, green, blue; // sRGB 0–255
};
[[nodiscard]] AdvisoryCategoryLook advisoryCategoryLook(AdvisoryCategory category) noexcept;

struct AdvisoryDataItem {
    QString id;
    std::optional<QString> icon; // a row: its category's symbol; a frame: its source kind
    std::optional<AdvisoryCategory> category;
    QString title;
    std::optional<QString> subTitle;
    std::vector<AdvisoryDataItem> children;

    friend bool operator==(const AdvisoryDataItem&, const AdvisoryDataItem&) = default;
};

inline constexpr const char* allFramesItemId = "all_frames";

// Which advisories pass, by category.
struct AdvisoryFilter {
    QString text;
    bool suggestions = true;
    bool warnings = true;
    bool errors = true;
    bool optimizations = true;

    [[nodiscard]] bool includes(AdvisoryCategory category) const noexcept;
};

// The advisories whose frame is shown, in list order.
[[nodiscard]] std::vector<Advisory> visibleAdvisories(const Document& document, const std::vector<Advisory>& advisories);

// The texts of a list that the filter reads, lower-cased once.
class AdvisoryFilterIndex {
public:
    AdvisoryFilterIndex() = default;
    explicit AdvisoryFilterIndex(std::vector<Advisory> advisories);

    [[nodiscard]] const std::vector<Advisory>& advisories() const noexcept { return m_advisories; }
    // The advisories that pass, in list order.
    [[nodiscard]] std::vector<const Advisory*> filtered(const AdvisoryFilter& filter) const;
    // Their titles, row ids and frame keys, read once with the list (an
    // advisory of this index only).
    [[nodiscard]] const QString& title(const Advisory& advisory) const;
    [[nodiscard]] const QString& rowId(const Advisory& advisory) const;
    [[nodiscard]] const QString& frameKey(const Advisory& advisory) const;

private:
    struct Texts {
        QString frameName, columnName, title; // lower-cased
        QString shownTitle;
        QString rowId, frameKey;
    };
    [[nodiscard]] const Texts& textsOf(const Advisory& advisory) const;
    std::vector<Advisory> m_advisories;
    std::vector<Texts> m_texts;
};

// The root (always) with a frame node per frame of `advisories`.
[[nodiscard]] AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>& advisories,
    const AdvisoryFilterIndex& index);

// The advisories among `advisories` that `item` stands for, in their order.
[[nodiscard]] std::vector<Advisory> advisoriesOf(const AdvisoryDataItem& item, const std::vector<Advisory>& advisories);

} // namespace vorn
