#include "VornTrevani/Dictionary/AdvisoryTree.h"

#include "VornTrevani/Document/Document.h"

#include <QCoreApplication>

#include <algorithm>
#include <map>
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

AdvisoryFilterIndex::AdvisoryFilterIndex(std::vector<Advisory> advisories)
    : m_advisories(std::move(advisories))
{
    m_texts.reserve(m_advisories.size());
    for (const Advisory& advisory : m_advisories) {
        const QString title = text(advisory.title());
        m_texts.push_back({text(advisory.frameName()).toLower(), text(advisory.columnName()).toLower(), title.toLower(), title,
            text(advisory.id()), frameText(advisory.frameId())});
    }
}

std::vector<const Advisory*> AdvisoryFilterIndex::filtered(const AdvisoryFilter& filter) const
{
    // Fewer than four characters filter nothing.
    const QString wanted = filter.text.size() >= 4 ? filter.text.toLower() : QString();
    std::vector<const Advisory*> passed;
    for (size_t i = 0; i < m_advisories.size(); ++i) {
        const Texts& texts = m_texts[i];
        if (!wanted.isEmpty() && !texts.frameName.contains(wanted) && !texts.columnName.contains(wanted)
            && !texts.title.contains(wanted))
            continue;
        if (filter.includes(m_advisories[i].category()))
            passed.push_back(&m_advisories[i]);
    }
    return passed;
}

const AdvisoryFilterIndex::Texts& AdvisoryFilterIndex::textsOf(const Advisory& advisory) const
{
    return m_texts[size_t(&advisory - m_advisories.data())];
}

const QString& AdvisoryFilterIndex::title(const Advisory& advisory) const
{
    return textsOf(advisory).shownTitle;
}

const QString& AdvisoryFilterIndex::rowId(const Advisory& advisory) const
{
    return textsOf(advisory).rowId;
}

const QString& AdvisoryFilterIndex::frameKey(const Advisory& advisory) const
{
    return textsOf(advisory).frameKey;
}

AdvisoryDataItem buildAdvisoryTree(const std::vector<const Advisory*>& advisories, const AdvisoryFilterIndex& index)
{
    AdvisoryDataItem root{QString::fromLatin1(allFramesItemId), std::nullopt, std::nullopt,
        QCoreApplication::translate("vorn::AdvisoryCenterView", "All Frames"), std::nullopt, {}};
    // By frame id text, descending; each frame's advisories in list order.
    std::map<QString, std::vector<const Advisory*>, std::greater<>> byFrame;
    for (const Advisory* advisory : advisories)
        byFrame[index.frameKey(*advisory)].push_back(advisory);
    const auto row = [&](const Advisory& advisory) {
        return AdvisoryDataItem{index.rowId(advisory), QString::fromLatin1(advisoryCategoryLook(advisory.category()).symbol),
            advisory.category(), index.title(advisory), std::nullopt, {}};
    };
    root.children.reserve(byFrame.size());
    for (const auto& [frameId, own] : byFrame) {
        const Advisory& first = *own.front();
        const std::string_view kind = rawValue(first.frameType());
        AdvisoryDataItem frame{QStringLiteral("Frame: ") + frameId, QString::fromUtf8(kind.data(), qsizetype(kind.size())),
            std::nullopt, text(first.frameName()), std::nullopt, {}};
        std::map<std::string, std::vector<const Advisory*>, std::greater<>> byColumn;
        for (const Advisory* advisory : own) {
            if (advisory->isError() || advisory->columnName().empty())
                frame.children.push_back(row(*advisory));
            else
                byColumn[advisory->columnName()].push_back(advisory);
        }
        for (const auto& [column, rows] : byColumn) {
            AdvisoryDataItem group{QStringLiteral("Column: ") + frameId + QLatin1Char('-') + text(column), std::nullopt,
                std::nullopt, text(column), std::nullopt, {}};
            group.children.reserve(rows.size());
            for (const Advisory* advisory : rows)
                group.children.push_back(row(*advisory));
            frame.children.push_back(std::move(group));
        }
        frame.subTitle = QCoreApplication::translate("vorn::AdvisoryCenterView", "%1 issues").arg(own.size());
        root.children.push_back(std::move(frame));
    }
    return root;
}

std::vector<Advisory> advisoriesOf(const AdvisoryDataItem& item, const std::vector<Advisory>& advisories)
{
    if (item.id == QLatin1String(allFramesItemId))
        return advisories;
    QString key = item.id;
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
