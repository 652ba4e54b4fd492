/*
 * Lets the new name of a rename step be typed, checks it, and produces the replacement step.
 * load() copies both names and starts reading the columns the step receives; until they arrive,
 * refusal() can check the name only in part. A change in the typed name or in the columns emits
 * refusalChanged(), and editedReplacement() gives a result only when refusal() has nothing to
 * report.
 */
#include "VornTrevani/StepDetails/RenameColumnDetailViewModel.h"

#include "VornTrevani/ColumnOps/ColumnOperations.h"
#include "VornTrevani/StepDetails/StepSchemaLoader.h"

#include <VornCore/Transforms/RenameColumnTransform.h>

namespace vorn {

RenameColumnDetailViewModel::RenameColumnDetailViewModel()
    : m_loader(new StepSchemaLoader(this))
{
    connect(m_loader, &StepSchemaLoader::loaded, this, [this](const std::optional<Schema>& schema) {
        // Together the two members hold three states: no columns and no failure means still
        // waiting, columns present means ready, and the failure flag means the columns could not
        // be read.
        m_columnsFailed = !schema;
        if (schema) {
            std::vector<std::string> names;
            for (const SchemaItem& column : schema->columns)
                names.push_back(column.name);
            m_columnsBefore = std::move(names);
        } else {
            m_columnsBefore.reset();
        }
        emit refusalChanged();
    });
}

void RenameColumnDetailViewModel::load()
{
    const auto* rename = step<RenameColumnTransform>();
    if (!rename)
        return;
    m_oldName = QString::fromStdString(rename->oldName);
    m_storedName = QString::fromStdString(rename->newName);
    m_typedName = m_storedName;
    // Cleared before the loader starts, so the columns of an earlier step are not used to judge
    // this name and a result from the loader is not wiped afterwards.
    m_columnsBefore.reset();
    m_columnsFailed = false;
    m_loader->load(document(), *dataFrame(), static_cast<size_t>(*transformIndex()));
    emit changed();
    emit refusalChanged();
}

void RenameColumnDetailViewModel::setTypedName(const QString& name)
{
    if (name == m_typedName)
        return;
    m_typedName = name;
    emit refusalChanged();
}

QString RenameColumnDetailViewModel::trimmedName(const QString& name)
{
    // Tabs and Unicode space separators are trimmed, but line breaks are not: a tab, "total" and a
    // space give "total".
    const auto isTrimmed = [](QChar c) { return c == QLatin1Char('\t') || c.category() == QChar::Separator_Space; };
    qsizetype start = 0;
    qsizetype end = name.size();
    // Both loops stop when start meets end, so a name made only of blanks gives an empty string.
    while (start < end && isTrimmed(name[start]))
        ++start;
    while (end > start && isTrimmed(name[end - 1]))
        --end;
    return name.mid(start, end - start);
}

bool RenameColumnDetailViewModel::isCheckingNames() const { return m_loader->isLoading(); }

std::optional<QString> RenameColumnDetailViewModel::refusal() const
{
    // With both names empty, as before a step is loaded, there is nothing to judge.
    if (m_oldName.isEmpty() && m_storedName.isEmpty())
        return std::nullopt;
    const QString name = trimmedName(m_typedName);
    // Compared after trimming, so adding a space to the end of the stored name does not count as
    // an edit.
    if (name == m_storedName)
        return std::nullopt;
    // Without the columns the step reads, only the checks of the name
    // itself can be made; one that could not be read is left to the
    // change history's own check of what the edit breaks.
    static const std::vector<std::string> none;
    // Runs before the waiting message, so a name that is refused on its own account is reported
    // while the columns are still loading.
    if (const auto refused = columnNameRefusal(m_columnsBefore ? *m_columnsBefore : none, m_oldName.toStdString(),
            name.toStdString()))
        return refused;
    // Waiting counts as a refusal, which keeps editedReplacement() from returning a step before
    // the columns are known. After a failed read it no longer holds the edit back.
    if (!m_columnsBefore && !m_columnsFailed)
        return tr("Checking the names of the columns before this step\u2026");
    return std::nullopt;
}

std::optional<NodeReplacement> RenameColumnDetailViewModel::editedReplacement() const
{
    // The step is read again from the frame, not from what was shown.
    const auto* rename = step<RenameColumnTransform>();
    if (!rename)
        return std::nullopt;
    const QString name = trimmedName(m_typedName);
    // The explicit test for an empty name is needed because refusal() returns nothing when it
    // equals an empty stored name. A name equal to the step's current one makes no replacement.
    if (name.isEmpty() || name.toStdString() == rename->newName || refusal())
        return std::nullopt;
    // The old name comes from the step just read, so only the new name can differ.
    return NodeReplacement::forTransform(AnyTransform(RenameColumnTransform(rename->oldName, name.toStdString())));
}

DetailForm RenameColumnDetailViewModel::form() const
{
    return {{tr("Rename Column"),
        {DetailRow::labelled(tr("Original Name"), m_oldName), DetailRow::labelled(tr("New Name"), m_typedName)}}};
}

} // namespace vorn
