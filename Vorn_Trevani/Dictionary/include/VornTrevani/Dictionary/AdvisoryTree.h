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
// Main thread only. The lower-cased texts each advisory is filtered on, and
// the tree's order, are made once per list (AdvisoryFilterIndex), not per
// keystroke: a key then costs a pass over the advisories and a tree built
// in one sweep.

#include <VornCore/Preview/Advisory.h>

#include <QString>

#include <array>
#include <cstdint>
#include <memory>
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

// A tree's groups are its own; an advisory's row in a built tree only points
// at the filter index's row (`row`), so a keystroke neither copies nor frees
// what thousands of rows show. `shown()` is what a node shows either way.
struct AdvisoryDataItem {
    QString id;
    std::optional<QString> icon; // a row: its category's symbol; a frame: its source kind
    std::optional<AdvisoryCategory> category;
    QString title;
    std::optional<QString> subTitle;
    std::vector<AdvisoryDataItem> children;
    const AdvisoryDataItem* row = nullptr;  // an advisory's row: the index's, kept alive by `rows`
    std::shared_ptr<const void> rows;       // the root of a built tree: the index's rows

    [[nodiscard]] const AdvisoryDataItem& shown() const noexcept { return row ? *row : *this; }

    // By what both show: two trees of equal content are equal whichever
    // index their rows are in.
    friend bool operator==(const AdvisoryDataItem& a, const AdvisoryDataItem& b);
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
    // The text as it filters: lower-cased, or empty below four characters.
    [[nodiscard]] QString wantedText() const;
    // Whether every advisory this filter passes also passes `wider`, so this
    // one may filter what `wider` passed instead of the whole list (a key
    // that extends the text, a category switched off).
    [[nodiscard]] bool narrows(const AdvisoryFilter& wider) const;
};

// The advisories whose frame is shown, in list order.
[[nodiscard]] std::vector<Advisory> visibleAdvisories(const Document& document, const std::vector<Advisory>& advisories);

// The texts of a list that the filter reads, lower-cased once, and the
// list's tree order, sorted once. Equal texts (a frame's name on each of its
// advisories, a column name in many frames) are kept once, so a filter asks
// each distinct text once, not each advisory.
class AdvisoryFilterIndex {
public:
    AdvisoryFilterIndex() = default;
    explicit AdvisoryFilterIndex(std::vector<Advisory> advisories);

    [[nodiscard]] const std::vector<Advisory>& advisories() const noexcept { return m_advisories; }
    // The advisories that pass, in tree order.
    [[nodiscard]] std::vector<const Advisory*> filtered(const AdvisoryFilter& filter) const;
    // The same, among `within` (advisories of this index in tree order, as
    // an earlier call gave them): right when `filter` narrows the filter
    // that gave them.
    [[nodiscard]] std::vector<const Advisory*> filtered(const AdvisoryFilter& filter,
        const std::vector<const Advisory*>& within) const;

private:
    friend AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>&, const AdvisoryFilterIndex&);
    // What a keystroke reads of each advisory, kept together so that a pass
    // over thousands of advisories reads this and not the advisories.
    struct Texts {
        uint32_t frameName, columnName, title; // into m_lowered
        uint32_t rank;                         // place in tree order
        uint32_t frame;                        // its frame, interned: a frame's rows are a run of one
        uint32_t column;                       // its exact column name, interned: a group is a run of one
        AdvisoryCategory category;
        bool inOwnColumn;                      // in a column group (not an error or a frame's own)
        QString frameKey;
    };
    [[nodiscard]] const Texts& textsOf(const Advisory& advisory) const;
    [[nodiscard]] const AdvisoryDataItem& rowOf(const Advisory& advisory) const;
    template <typename Each>
    void select(const AdvisoryFilter& filter, Each&& each) const;
    std::vector<Advisory> m_advisories;
    std::vector<Texts> m_texts;
    std::vector<QString> m_lowered;  // distinct lower-cased texts
    std::vector<uint32_t> m_inOrder; // positions in m_advisories, tree order
    // Each advisory's row, by position; shared with the trees built from it,
    // which outlive the index in a model.
    std::shared_ptr<std::vector<AdvisoryDataItem>> m_rows = std::make_shared<std::vector<AdvisoryDataItem>>();
};

// The root (always) with a frame node per frame of `advisories`.
[[nodiscard]] AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>& advisories,
    const AdvisoryFilterIndex& index);

// The advisories among `advisories` that `item` stands for, in their order.
[[nodiscard]] std::vector<Advisory> advisoriesOf(const AdvisoryDataItem& item, const std::vector<Advisory>& advisories);

} // namespace vorn
