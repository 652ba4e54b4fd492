/*
 * Filters advisories and arranges them as a tree of frames, column groups and single advisories.
 * AdvisoryFilterIndex does the costly work once, when it is built: it lowers the texts, makes the
 * display rows and sorts the list into tree order. Its filters then only walk that order and hand
 * out pointers into the index's own advisories. buildAdvisoryTree sweeps such pointers in a single
 * pass, and its leaves refer to the index's rows instead of copying them. Texts and rows are found
 * by an advisory's address, so the pointers passed around must come from the same index.
 */
#include "VornTrevani/Dictionary/AdvisoryTree.h"

#include "VornTrevani/Document/Document.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

namespace vorn {

namespace {

QString text(const std::string& value)
{
    return QString::fromStdString(value);
}

QString frameText(const Uuid& id)
{
    return text(id.toString());
}

} // namespace

// Optimization leaves the switch and takes the last return, which also answers for a value outside
// the enumerators. It shares its symbol with warning, so only the colour tells the two apart.
AdvisoryCategoryLook advisoryCategoryLook(AdvisoryCategory category) noexcept
{
    switch (category) {
    case AdvisoryCategory::suggestion: return {"exclamationmark.square.fill", 175, 82, 222};
    case AdvisoryCategory::warning: return {"exclamationmark.triangle.fill", 220, 174, 55};
    case AdvisoryCategory::error: return {"xmark.octagon.fill", 185, 42, 26};
    case AdvisoryCategory::optimization: break;
    }
    return {"exclamationmark.triangle.fill", 0, 122, 255};
}

// Compares what the items show, through shown(), not how they are stored. The same shown object on
// both sides settles it at once; otherwise the children are compared with this operator in turn,
// so equality covers the whole subtree.
bool operator==(const AdvisoryDataItem& a, const AdvisoryDataItem& b)
{
    const AdvisoryDataItem& x = a.shown();
    const AdvisoryDataItem& y = b.shown();
    return &x == &y
        || (x.id == y.id && x.icon == y.icon && x.category == y.category && x.title == y.title
            && x.subTitle == y.subTitle && x.children == y.children);
}

bool AdvisoryFilter::includes(AdvisoryCategory category) const noexcept
{
    switch (category) {
    case AdvisoryCategory::suggestion: return suggestions;
    case AdvisoryCategory::warning: return warnings;
    case AdvisoryCategory::error: return errors;
    case AdvisoryCategory::optimization: return optimizations;
    }
    // Reached only by a value outside the enumerators, which is let through instead of hidden.
    return true;
}

// Gives the search word in the lower case the index keeps its texts in: "Null" becomes "null",
// while "abc" gives an empty string, which callers take as no text filter.
QString AdvisoryFilter::wantedText() const
{
    // Fewer than four characters filter nothing.
    return text.size() >= 4 ? text.toLower() : QString();
}

// Tells whether everything this filter passes also passes the wider one, so that a result of the
// wider filter can be filtered further instead of starting again. "price" narrows "pric"; "pri"
// does not, because it is too short to filter and would pass more.
bool AdvisoryFilter::narrows(const AdvisoryFilter& wider) const
{
    // A category this one shows, the wider one must show; and what this one
    // looks for must contain what the wider one looks for (a text holding
    // the longer one holds the shorter).
    if ((suggestions && !wider.suggestions) || (warnings && !wider.warnings) || (errors && !wider.errors)
        || (optimizations && !wider.optimizations))
        return false;
    const QString widerText = wider.wantedText();
    return widerText.isEmpty() || wantedText().contains(widerText);
}

std::vector<Advisory> visibleAdvisories(const Document& document, const std::vector<Advisory>& advisories)
{
    // The ids are gathered first so that each advisory costs one lookup instead of a walk over the
    // items. The list's order is kept.
    std::unordered_set<Uuid> shown;
    for (const DocumentItemPtr& item : document.items())
        if (!item->isHidden())
            shown.insert(item->id());
    std::vector<Advisory> visible;
    for (const Advisory& advisory : advisories)
        if (shown.count(advisory.frameId()))
            visible.push_back(advisory);
    return visible;
}

namespace {

// A frame's errors and frame-level advisories come before its columns.
bool inOwnColumn(const Advisory& advisory)
{
    // An error that names a column still counts as a frame-level row.
    return !advisory.isError() && !advisory.columnName().empty();
}

} // namespace

// Fills the parallel lists m_texts and m_rows, where position i belongs to m_advisories[i].
// m_inOrder holds those positions in tree order, and each rank is the way back from a position to
// its place in that order.
AdvisoryFilterIndex::AdvisoryFilterIndex(std::vector<Advisory> advisories)
    : m_advisories(std::move(advisories))
{
    // Each distinct lowered text is stored once in m_lowered and referred to by its position.
    // Advisories of the same frame share one entry, so a search tests that name once.
    QHash<QString, uint32_t> distinct;
    const auto intern = [&](const std::string& value) {
        QString lowered = text(value).toLower();
        const auto found = distinct.constFind(lowered);
        if (found != distinct.constEnd())
            return *found;
        const auto at = uint32_t(m_lowered.size());
        distinct.insert(lowered, at);
        m_lowered.push_back(std::move(lowered));
        return at;
    };
    std::unordered_map<std::string, uint32_t> columns;
    std::unordered_map<Uuid, uint32_t> frames;
    m_texts.reserve(m_advisories.size());
    m_rows->reserve(m_advisories.size());
    for (const Advisory& advisory : m_advisories) {
        const std::string title = advisory.title();
        // The size is read before the insertion, so new names are numbered 0, 1, 2 and a known
        // name keeps its number. The number stands for the name alone: equal column names in two
        // frames share it, so grouping must compare the frame as well.
        const uint32_t column = columns.try_emplace(advisory.columnName(), uint32_t(columns.size())).first->second;
        const uint32_t frame = frames.try_emplace(advisory.frameId(), uint32_t(frames.size())).first->second;
        // The 0 is a placeholder for the rank, which is known only after the sort below.
        m_texts.push_back({intern(advisory.frameName()), intern(advisory.columnName()), intern(title), 0, frame, column,
            advisory.category(), inOwnColumn(advisory), frameText(advisory.frameId())});
        m_rows->push_back({text(advisory.id()), QString::fromLatin1(advisoryCategoryLook(advisory.category()).symbol),
            advisory.category(), text(title), std::nullopt, {}});
    }
    // The tree's order: frames by id text, descending; in each, its errors
    // and frame-level advisories, then its columns by name, descending; the
    // list's order within each.
    m_inOrder.resize(m_advisories.size());
    for (size_t i = 0; i < m_inOrder.size(); ++i)
        m_inOrder[i] = uint32_t(i);
    std::stable_sort(m_inOrder.begin(), m_inOrder.end(), [this](uint32_t a, uint32_t b) {
        const int byFrame = QString::compare(m_texts[a].frameKey, m_texts[b].frameKey);
        if (byFrame != 0)
            return byFrame > 0;
        const bool aColumn = m_texts[a].inOwnColumn;
        const bool bColumn = m_texts[b].inOwnColumn;
        // True when b is the column row, which puts a frame's own rows ahead of its column groups.
        if (aColumn != bColumn)
            return bColumn;
        // Two frame-level rows compare as equal here, so the stable sort leaves them in the list's
        // order; the same goes for two rows of one column.
        return aColumn && m_advisories[a].columnName() > m_advisories[b].columnName();
    });
    // Inverts the order: with m_inOrder {2, 0, 1}, advisory 2 gets rank 0, advisory 0 rank 1 and
    // advisory 1 rank 2.
    for (size_t i = 0; i < m_inOrder.size(); ++i)
        m_texts[m_inOrder[i]].rank = uint32_t(i);
}

// Builds the test for one filter and passes it to each, which decides which advisories to walk.
// The test refers to locals of this call, so it must not be kept after each returns.
template <typename Each>
void AdvisoryFilterIndex::select(const AdvisoryFilter& filter, Each&& each) const
{
    const QString wanted = filter.wantedText();
    // Whether each distinct text holds the word, asked the first time an
    // advisory needs it: -1 not asked yet.
    std::vector<signed char> holds(wanted.isEmpty() ? 0 : m_lowered.size(), -1);
    const auto has = [&](uint32_t text) {
        signed char& known = holds[text];
        if (known < 0)
            known = m_lowered[text].contains(wanted) ? 1 : 0;
        return known == 1;
    };
    each([&](const Advisory& advisory) {
        const Texts& texts = textsOf(advisory);
        if (!filter.includes(texts.category))
            return false;
        if (wanted.isEmpty())
            return true;
        return has(texts.frameName) || has(texts.columnName) || has(texts.title);
    });
}

// Walks m_inOrder, so the result is already in tree order. The pointers lead into m_advisories and
// are valid only as long as the index keeps that list.
std::vector<const Advisory*> AdvisoryFilterIndex::filtered(const AdvisoryFilter& filter) const
{
    std::vector<const Advisory*> passed;
    select(filter, [&](const auto& passes) {
        for (const uint32_t at : m_inOrder)
            if (passes(m_advisories[at]))
                passed.push_back(&m_advisories[at]);
    });
    return passed;
}

// Tests only the given advisories and keeps their order. When within is the result of a filter
// that this one narrows, the outcome equals a full walk, at less cost.
std::vector<const Advisory*> AdvisoryFilterIndex::filtered(const AdvisoryFilter& filter,
    const std::vector<const Advisory*>& within) const
{
    std::vector<const Advisory*> passed;
    select(filter, [&](const auto& passes) {
        for (const Advisory* advisory : within)
            if (passes(*advisory))
                passed.push_back(advisory);
    });
    return passed;
}

// The position is the distance from the start of m_advisories, so the argument must be an element
// of that list itself. A copy of an advisory has another address and would give a meaningless
// position.
const AdvisoryFilterIndex::Texts& AdvisoryFilterIndex::textsOf(const Advisory& advisory) const
{
    return m_texts[size_t(&advisory - m_advisories.data())];
}

const AdvisoryDataItem& AdvisoryFilterIndex::rowOf(const Advisory& advisory) const
{
    return (*m_rows)[size_t(&advisory - m_advisories.data())];
}

AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>& advisories, const AdvisoryFilterIndex& index)
{
    AdvisoryDataItem root{QString::fromLatin1(allFramesItemId), std::nullopt, std::nullopt,
        QCoreApplication::translate("vorn::AdvisoryCenterView", "All Frames"), std::nullopt, {}};
    // The leaves only point at these rows, so the root carries the pointer to the list along with
    // them.
    root.rows = index.m_rows;
    // The index's filters give their advisories in tree order; others are
    // put in it.
    const auto byRank = [&](const Advisory* a, const Advisory* b) {
        return index.textsOf(*a).rank < index.textsOf(*b).rank;
    };
    std::vector<const Advisory*> sorted;
    const std::vector<const Advisory*>* ordered = &advisories;
    // A filtered list passes this check and is used as it is; only an unordered one is copied and
    // sorted.
    if (!std::is_sorted(advisories.begin(), advisories.end(), byRank)) {
        sorted = advisories;
        std::sort(sorted.begin(), sorted.end(), byRank);
        ordered = &sorted;
    }
    // One sweep: a frame starts where the frame changes, a column group
    // where the column does. Each is sized before it fills (a look ahead
    // along its run), so no row is moved while the tree grows.
    const std::vector<const Advisory*>& rows = *ordered;
    const auto textsAt = [&](size_t at) -> const AdvisoryFilterIndex::Texts& { return index.textsOf(*rows[at]); };
    // Returns the position just past the run that starts at from. The first row is counted without
    // a test, so the result is always greater than from and the loops that jump by it move on.
    const auto runOf = [&](size_t from, auto&& sameRun) {
        size_t end = from + 1;
        while (end < rows.size() && sameRun(textsAt(end)))
            ++end;
        return end;
    };
    // Both point into children vectors and would dangle if those reallocated. The exact reserves
    // below are what keeps them valid while rows are added.
    AdvisoryDataItem* frame = nullptr;
    AdvisoryDataItem* group = nullptr;
    size_t frameEnd = 0;
    size_t groupEnd = 0;
    // Jumps from run to run to count the frames: rows of frames A, A, B, B, B make two jumps and
    // reserve 2.
    root.children.reserve([&] {
        size_t frames = 0;
        for (size_t at = 0; at < rows.size(); at = runOf(at, [&](const auto& texts) { return texts.frame == textsAt(at).frame; }))
            ++frames;
        return frames;
    }());
    for (size_t at = 0; at < rows.size(); ++at) {
        const Advisory* advisory = rows[at];
        const AdvisoryFilterIndex::Texts& texts = textsAt(at);
        // frameEnd starts at 0, so the first row opens a frame as well.
        if (at >= frameEnd) {
            frameEnd = runOf(at, [&](const auto& next) { return next.frame == texts.frame; });
            const std::string_view kind = rawValue(advisory->frameType());
            root.children.push_back({QStringLiteral("Frame: ") + texts.frameKey,
                QString::fromUtf8(kind.data(), qsizetype(kind.size())), std::nullopt, text(advisory->frameName()),
                QCoreApplication::translate("vorn::AdvisoryCenterView", "%1 issues").arg(frameEnd - at), {}});
            frame = &root.children.back();
            // Its own rows, then a group per run of a column.
            size_t children = 0;
            // Counts a frame's direct children: each own row, plus one for every run of a column.
            // Two own rows followed by columns x, x, y give 4. The test for each == at comes
            // before the look at the previous row, which would belong to another frame or lie
            // before the list.
            for (size_t each = at; each < frameEnd; ++each)
                if (!textsAt(each).inOwnColumn || each == at || textsAt(each).column != textsAt(each - 1).column
                    || !textsAt(each - 1).inOwnColumn)
                    ++children;
            frame->children.reserve(children);
            // Forgetting the group makes the first column row of this frame open a new one, even
            // if the previous frame ended on a column of the same name.
            group = nullptr;
            groupEnd = at;
        }
        if (!texts.inOwnColumn) {
            frame->children.emplace_back().row = &index.rowOf(*advisory);
            continue;
        }
        if (!group || at >= groupEnd) {
            groupEnd = runOf(at, [&](const auto& next) {
                return next.frame == texts.frame && next.inOwnColumn && next.column == texts.column;
            });
            const QString column = text(advisory->columnName());
            // The frame's key is part of the id because columns of the same name in different
            // frames need different ids.
            frame->children.push_back({QStringLiteral("Column: ") + texts.frameKey + QLatin1Char('-') + column,
                std::nullopt, std::nullopt, column, std::nullopt, {}});
            group = &frame->children.back();
            group->children.reserve(groupEnd - at);
        }
        group->children.emplace_back().row = &index.rowOf(*advisory);
    }
    return root;
}

// Finds the advisories behind a tree item by its id, and the root stands for all of them. With a
// frame id F, "Frame: F" is cut to F and matches that frame's advisories, "Column: F-price" is cut
// to "F-price" and matches frame and column together, and a leaf matches by the advisory's own id.
std::vector<Advisory> advisoriesOf(const AdvisoryDataItem& item, const std::vector<Advisory>& advisories)
{
    const QString& id = item.shown().id;
    if (id == QLatin1String(allFramesItemId))
        return advisories;
    QString key = id;
    key.remove(QStringLiteral("Frame: "));
    key.remove(QStringLiteral("Column: "));
    const std::string wanted = key.toStdString();
    std::vector<Advisory> matching;
    for (const Advisory& advisory : advisories) {
        const std::string frame = advisory.frameId().toString();
        if (wanted == frame || wanted == frame + "-" + advisory.columnName() || wanted == advisory.id())
            matching.push_back(advisory);
    }
    return matching;
}

} // namespace vorn
