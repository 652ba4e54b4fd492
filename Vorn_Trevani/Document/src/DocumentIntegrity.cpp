/*
 * Gathers references in a document that lead nowhere and words them as one line of text. An audit
 * first takes in the ids from the item and dynamic frame lists, then is handed to the items and,
 * for a whole document, to its managers, which add what they find missing. The audit only reports;
 * renewDuplicateIds is the step that changes items, giving later holders of a shared id a new one.
 * Its result can be handed to auditDocumentIntegrity as the violations already found, so that both
 * end up in the same report.
 */
#include "VornTrevani/Document/DocumentIntegrity.h"

#include "VornTrevani/Document/Document.h"
#include "VornTrevani/Document/DocumentServices.h"

#include <QStringList>

namespace vorn {

std::string_view rawValue(DocumentIntegrityViolation::Kind kind) noexcept
{
    using Kind = DocumentIntegrityViolation::Kind;
    // Without a default label, a compiler that warns about unhandled enumerators can point here
    // when a kind is added. The return after the switch serves values outside the enumeration.
    switch (kind) {
    case Kind::explorationDataset: return "explorationDataset";
    case Kind::explorationDynamicFrame: return "explorationDynamicFrame";
    case Kind::canvasChartExploration: return "canvasChartExploration";
    case Kind::connectionEndpoint: return "connectionEndpoint";
    case Kind::dynamicFrameBase: return "dynamicFrameBase";
    case Kind::folderChild: return "folderChild";
    case Kind::duplicateItemId: return "duplicateItemId";
    }
    return "folderChild";
}

IntegrityAudit::IntegrityAudit(const std::vector<DocumentItemPtr>& items, const std::vector<DynamicFrameRecordPtr>& dynamicFrames)
    : m_items(items)
{
    // The id sets are complete before any check runs, so an item may refer to one that comes later
    // in the list.
    for (const DocumentItemPtr& item : items) {
        m_itemIds.insert(item->id());
        // Compares the exact type, not the family: another kind registered in the frame family
        // does not enter m_frameIds.
        if (item->type() == DocumentItemType::Frame)
            m_frameIds.insert(item->id());
    }
    for (const DynamicFrameRecordPtr& frame : dynamicFrames)
        m_dynamicFrameIds.insert(frame->id());
}

void IntegrityAudit::addViolation(DocumentIntegrityViolation::Kind kind, const Uuid& holder, const Uuid& missing)
{
    m_violations.push_back({kind, holder, missing});
}

void IntegrityAudit::addMissingAsset(const Uuid& holder, const std::string& assetId)
{
    m_missingAssets.emplace_back(holder, assetId);
}

namespace {

// Every check over the lists, in the report's order.
IntegrityAudit audit(const std::vector<DocumentItemPtr>& items, const std::vector<DynamicFrameRecordPtr>& dynamicFrames,
    const std::function<void(IntegrityAudit&)>& featureChecks)
{
    IntegrityAudit audit(items, dynamicFrames);
    for (const DocumentItemPtr& item : items)
        item->auditReferences(audit);
    // An empty std::function throws when called, so callers without feature checks may pass one.
    if (featureChecks)
        featureChecks(audit);
    for (const DynamicFrameRecordPtr& frame : dynamicFrames)
        if (!audit.isFrame(frame->baseFrameId()))
            audit.addViolation(DocumentIntegrityViolation::Kind::dynamicFrameBase, frame->id(), frame->baseFrameId());
    return audit;
}

} // namespace

std::vector<DocumentIntegrityViolation> findIntegrityViolations(const std::vector<DocumentItemPtr>& items,
    const std::vector<DynamicFrameRecordPtr>& dynamicFrames, const std::function<void(IntegrityAudit&)>& featureChecks)
{
    // The missing assets gathered by the audit are dropped here. The result is returned by value,
    // so it outlives the temporary audit.
    return audit(items, dynamicFrames, featureChecks).violations();
}

QString integrityReport(const QString& context, const std::vector<DocumentIntegrityViolation>& violations,
    const std::vector<std::pair<Uuid, std::string>>& missingAssets)
{
    // An empty string means nothing is broken, and auditDocumentIntegrity relies on that to stay
    // quiet. Otherwise a folderChild violation with holder A and missing id B, at the context
    // "open", reads "Document integrity broken at open: folderChild: A → missing B".
    if (violations.empty() && missingAssets.empty())
        return {};
    QStringList lines;
    const QString arrow = QStringLiteral(" \u2192 missing ");
    for (const DocumentIntegrityViolation& violation : violations) {
        const QString kind = QString::fromUtf8(rawValue(violation.kind).data(), qsizetype(rawValue(violation.kind).size()));
        const QString item = QString::fromStdString(violation.itemId.toString());
        const QString other = QString::fromStdString(violation.missingId.toString());
        // "duplicateItemId: <shared id> → renewed as <new id>"
        if (violation.kind == DocumentIntegrityViolation::Kind::duplicateItemId)
            lines.append(kind + QStringLiteral(": ") + other + QStringLiteral(" \u2192 renewed as ") + item);
        else
            lines.append(kind + QStringLiteral(": ") + item + arrow + other);
    }
    for (const auto& [holderId, assetId] : missingAssets)
        lines.append(QStringLiteral("chartImageAsset: ") + QString::fromStdString(holderId.toString()) + arrow
            + QString::fromStdString(assetId));
    return QStringLiteral("Document integrity broken at ") + context + QStringLiteral(": ") + lines.join(QStringLiteral("; "));
}

std::vector<DocumentIntegrityViolation> auditDocumentIntegrity(const Document& document, const QString& context,
    const std::vector<DocumentIntegrityViolation>& found)
{
    const IntegrityAudit audited = audit(document.items(), document.dynamicFrames(), [&document](IntegrityAudit& audit) {
        for (const DocumentManager* manager : document.managers())
            manager->auditReferences(audit);
    });
    // Violations found earlier come first. Missing assets go into the report but not into the
    // returned list.
    std::vector<DocumentIntegrityViolation> violations = found;
    violations.insert(violations.end(), audited.violations().begin(), audited.violations().end());
    const QString report = integrityReport(context, violations, audited.missingAssets());
    if (!report.isEmpty())
        document.services().capture(report);
    return violations;
}

std::vector<DocumentIntegrityViolation> renewDuplicateIds(const std::vector<DocumentItemPtr>& items)
{
    std::vector<DocumentIntegrityViolation> renewed;
    std::unordered_set<Uuid> seen;
    // The first holder in list order keeps its id. For the ids A, B, A the third item gets a fresh
    // C and the record {duplicateItemId, C, A}. References to A are not touched here, so they go
    // on naming the first holder.
    for (const DocumentItemPtr& item : items) {
        const Uuid id = item->id();
        if (seen.insert(id).second)
            continue;
        Uuid fresh = Uuid::random();
        // Only ids already passed are compared. Should a later item hold the same id as a fresh
        // one, that item is renewed when its turn comes.
        while (seen.count(fresh))
            fresh = Uuid::random();
        item->renewId(fresh);
        seen.insert(fresh);
        // The new id takes the holder's place and the shared id the missing one's, which is why
        // integrityReport prints this kind the other way round.
        renewed.push_back({DocumentIntegrityViolation::Kind::duplicateItemId, fresh, id});
    }
    return renewed;
}

} // namespace vorn
