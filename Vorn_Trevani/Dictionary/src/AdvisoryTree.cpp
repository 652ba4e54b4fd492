#include "VornTrevani/Dictionary/AdvisoryTree.h"

#include "VornTrevani/Document/Document.h"

#include <QCoreApplication>
#include <QHash>

#include <algorithm>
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
    return true;
}

QString AdvisoryFilter::wantedText() const
{
    // Fewer than four characters filter nothing.
    return text.size() >= 4 ? text.toLower() : QString();
}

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
    return !advisory.isError() && !advisory.columnName().empty();
}

} // namespace

AdvisoryFilterIndex::AdvisoryFilterIndex(std::vector<Advisory> advisories)
    : m_advisories(std::move(advisories))
{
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
    m_texts.reserve(m_advisories.size());
    m_rows->reserve(m_advisories.size());
    for (const Advisory& advisory : m_advisories) {
        const std::string title = advisory.title();
        m_texts.push_back({intern(advisory.frameName()), intern(advisory.columnName()), intern(title), 0,
            frameText(advisory.frameId())});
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
        const int frames = QString::compare(m_texts[a].frameKey, m_texts[b].frameKey);
        if (frames != 0)
            return frames > 0;
        const bool aColumn = inOwnColumn(m_advisories[a]);
        const bool bColumn = inOwnColumn(m_advisories[b]);
        if (aColumn != bColumn)
            return bColumn;
        return aColumn && m_advisories[a].columnName() > m_advisories[b].columnName();
    });
    for (size_t i = 0; i < m_inOrder.size(); ++i)
        m_texts[m_inOrder[i]].rank = uint32_t(i);
}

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
        if (!filter.includes(advisory.category()))
            return false;
        if (wanted.isEmpty())
            return true;
        const Texts& texts = textsOf(advisory);
        return has(texts.frameName) || has(texts.columnName) || has(texts.title);
    });
}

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

const AdvisoryFilterIndex::Texts& AdvisoryFilterIndex::textsOf(const Advisory& advisory) const
{
    return m_texts[size_t(&advisory - m_advisories.data())];
}

AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>& advisories, const AdvisoryFilterIndex& index)
{
    AdvisoryDataItem root{QString::fromLatin1(allFramesItemId), std::nullopt, std::nullopt,
        QCoreApplication::translate("vorn::AdvisoryCenterView", "All Frames"), std::nullopt, {}};
    root.rows = index.m_rows;
    const auto rowOf = [&](const Advisory& advisory) {
        AdvisoryDataItem row;
        row.row = &(*index.m_rows)[size_t(&advisory - index.m_advisories.data())];
        return row;
    };
    // The index's filters give their advisories in tree order; others are
    // put in it.
    const auto byRank = [&](const Advisory* a, const Advisory* b) {
        return index.textsOf(*a).rank < index.textsOf(*b).rank;
    };
    std::vector<const Advisory*> sorted;
    const std::vector<const Advisory*>* ordered = &advisories;
    if (!std::is_sorted(advisories.begin(), advisories.end(), byRank)) {
        sorted = advisories;
        std::sort(sorted.begin(), sorted.end(), byRank);
        ordered = &sorted;
    }
    // One sweep: a frame starts where the frame key changes, a column group
    // where the column does.
    AdvisoryDataItem* frame = nullptr;
    AdvisoryDataItem* group = nullptr;
    const std::string* groupColumn = nullptr;
    const Uuid* frameId = nullptr; // of `frame` (compared, unlike its key, without reading text)
    size_t issues = 0;
    const auto closeFrame = [&] {
        if (frame)
            frame->subTitle = QCoreApplication::translate("vorn::AdvisoryCenterView", "%1 issues").arg(issues);
    };
    for (const Advisory* advisory : *ordered) {
        const AdvisoryFilterIndex::Texts& texts = index.textsOf(*advisory);
        if (!frameId || *frameId != advisory->frameId()) {
            closeFrame();
            frameId = &advisory->frameId();
            const std::string_view kind = rawValue(advisory->frameType());
            root.children.push_back({QStringLiteral("Frame: ") + texts.frameKey,
                QString::fromUtf8(kind.data(), qsizetype(kind.size())), std::nullopt, text(advisory->frameName()),
                std::nullopt, {}});
            frame = &root.children.back();
            group = nullptr;
            issues = 0;
        }
        ++issues;
        if (!inOwnColumn(*advisory)) {
            frame->children.push_back(rowOf(*advisory));
            continue;
        }
        if (!group || *groupColumn != advisory->columnName()) {
            const QString column = text(advisory->columnName());
            groupColumn = &advisory->columnName();
            frame->children.push_back({QStringLiteral("Column: ") + texts.frameKey + QLatin1Char('-') + column,
                std::nullopt, std::nullopt, column, std::nullopt, {}});
            group = &frame->children.back();
        }
        group->children.push_back(rowOf(*advisory));
    }
    closeFrame();
    return root;
}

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
