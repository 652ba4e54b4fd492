/*
 * Keeps an editable copy of a custom column step's name, expression and referenced columns, and
 * turns it into a form. load() copies the step's strings and then asks the schema loader for
 * columns; the loader's answer arrives through a signal and fills the list and the set of valid
 * names. The typed setters change only the copy, and setTypedExpression() uses the set of valid
 * names to decide which references are listed.
 */
#include "VornTrevani/StepDetails/CustomColumnDetailViewModel.h"

#include "VornTrevani/StepDetails/StepSchemaLoader.h"

#include <VornCore/Language/VornColumnExpression.h>
#include <VornCore/Transforms/CustomColumnTransform.h>

namespace vorn {

CustomColumnDetailViewModel::CustomColumnDetailViewModel()
    : m_loader(new StepSchemaLoader(this))
{
    connect(m_loader, &StepSchemaLoader::loadingChanged, this, &CustomColumnDetailViewModel::loadingChanged);
    connect(m_loader, &StepSchemaLoader::loaded, this, [this](const std::optional<Schema>& schema) {
        // Both containers are refilled together from each result, so the set matches the list;
        // without a schema both stay empty and columnsChanged() is still emitted.
        m_availableColumns.clear();
        m_validNames.clear();
        if (schema)
            for (const SchemaItem& column : schema->columns) {
                const QString name = QString::fromStdString(column.name);
                m_availableColumns.emplace_back(name, QString::fromStdString(column.type.stringTypeRepresentation()));
                m_validNames.insert(name);
            }
        emit columnsChanged();
    });
}

bool CustomColumnDetailViewModel::isLoadingColumns() const { return m_loader->isLoading(); }

void CustomColumnDetailViewModel::load()
{
    const auto* custom = step<CustomColumnTransform>();
    if (!custom)
        return;
    m_name = QString::fromStdString(custom->name);
    m_expression = QString::fromStdString(custom->expression);
    m_referencedColumns.clear();
    for (const std::string& column : custom->referencedColumns)
        m_referencedColumns.push_back(QString::fromStdString(column));
    // dataFrame() and transformIndex() are dereferenced here, so configure() must have been given
    // both for a custom column step.
    m_loader->load(document(), *dataFrame(), static_cast<size_t>(*transformIndex()));
    emit changed();
}

void CustomColumnDetailViewModel::setTypedExpression(const QString& expression)
{
    // Outside editing, typed text is ignored; an unchanged expression returns early, so changed()
    // is not emitted for it.
    if (!isEditing() || expression == m_expression)
        return;
    m_expression = expression;
    m_referencedColumns.clear();
    for (const std::string& column : VornColumnExpression::referencedColumnsInColumnExpression(expression.toStdString())) {
        const QString name = QString::fromStdString(column);
        // Names not in the schema are left out: with valid names a and b, an expression that
        // refers to a and z lists only a.
        if (m_validNames.contains(name))
            m_referencedColumns.push_back(name);
    }
    emit changed();
}

void CustomColumnDetailViewModel::setTypedName(const QString& name)
{
    if (!isEditing() || name == m_name)
        return;
    m_name = name;
    emit changed();
}

DetailForm CustomColumnDetailViewModel::form() const
{
    DetailForm form{{tr("Column Name"), {DetailRow::line({{m_name, DetailTone::plain}})}}};
    // The section appears only when there are references; two of them give the title "Referenced
    // Columns (2)".
    if (!m_referencedColumns.empty()) {
        DetailSection section{countedTitle(tr("Referenced Columns"), m_referencedColumns.size()), {}};
        for (const QString& column : m_referencedColumns)
            section.rows.push_back(DetailRow::name(column));
        form.push_back(std::move(section));
    }
    return form;
}

} // namespace vorn
