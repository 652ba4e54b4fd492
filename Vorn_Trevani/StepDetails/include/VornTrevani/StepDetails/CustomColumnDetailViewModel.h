#pragma once
// The detail of a custom-column step: its expression (shown in the code
// editor), the name of the column it adds and the columns the expression
// reads. The columns that exist before the step — the editor's completions
// and the names a typed expression may refer to — are read on a worker
// (StepSchemaLoader: a snapshot, the newest load winning) while the view
// shows a spinner; a schema that cannot be computed leaves no completions.
//
// It reports no editing support. In editing mode (set by its host) the
// typed expression and name live only here; the referenced columns follow
// the typed expression, keeping only names that exist before the step.
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <QSet>

#include <utility>
#include <vector>

namespace vorn {

class StepSchemaLoader;

class CustomColumnDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT

public:
    CustomColumnDetailViewModel();

    [[nodiscard]] const QString& name() const noexcept { return m_name; }
    [[nodiscard]] const QString& expression() const noexcept { return m_expression; }
    [[nodiscard]] const std::vector<QString>& referencedColumns() const noexcept { return m_referencedColumns; }
    // (name, engine type text) of each column before the step, in order.
    [[nodiscard]] const std::vector<std::pair<QString, QString>>& availableColumns() const noexcept
    {
        return m_availableColumns;
    }
    [[nodiscard]] const QSet<QString>& validColumnNames() const noexcept { return m_validNames; }
    [[nodiscard]] bool isLoadingColumns() const;

    // Out of editing mode these change nothing.
    void setTypedExpression(const QString& expression);
    void setTypedName(const QString& name);

    // "Column Name" and, when the expression reads columns, "Referenced
    // Columns (n)"; the expression itself is the editor's.
    [[nodiscard]] DetailForm form() const override;

signals:
    void columnsChanged();
    void loadingChanged(bool loading);

private:
    void load() override;

    StepSchemaLoader* m_loader = nullptr;
    QString m_name;
    QString m_expression;
    std::vector<QString> m_referencedColumns;
    std::vector<std::pair<QString, QString>> m_availableColumns;
    QSet<QString> m_validNames;
};

} // namespace vorn
