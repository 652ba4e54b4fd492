#pragma once
// The detail of a rename step, the one step a user may edit in place: the
// column's name before the step and the name it gives. In editing mode the
// new name is typed; the edited step keeps the stored old name and takes
// the typed name with leading and trailing spaces and tabs removed (line
// breaks are kept, and refused).
//
// The typed name is checked as the column menu checks a rename
// (columnNameRefusal): empty, with a line break, a reserved word, or taken
// by another column of those the step reads (the schema before the step,
// read on a worker; while it is read, saving waits). A refused or unchanged
// name gives no replacement, and `refusal()` says why beside the field.
//
// Main thread only.

#include "VornTrevani/StepDetails/StepDetailViewModel.h"

#include <string>
#include <vector>

namespace vorn {

class StepSchemaLoader;

class RenameColumnDetailViewModel final : public StepDetailViewModel {
    Q_OBJECT

public:
    RenameColumnDetailViewModel();

    [[nodiscard]] const QString& originalName() const noexcept { return m_oldName; }
    // The stored new name, or what was typed since editing began.
    [[nodiscard]] const QString& newName() const noexcept { return m_typedName; }
    void setTypedName(const QString& name);

    // Why the typed name cannot be saved; none when it can, or when it is
    // the stored name (nothing to save, nothing wrong).
    [[nodiscard]] std::optional<QString> refusal() const;
    // True while the columns the step reads are being read.
    [[nodiscard]] bool isCheckingNames() const;

    [[nodiscard]] DetailForm form() const override;
    [[nodiscard]] bool supportsEditing() const override { return true; }
    // A rename of the stored old name to the trimmed typed name under a new
    // id; none when nothing changed or the name is refused.
    [[nodiscard]] std::optional<NodeReplacement> editedReplacement() const override;

    // The name as saved: leading and trailing Unicode space separators and
    // tabs removed, line breaks kept.
    [[nodiscard]] static QString trimmedName(const QString& name);

signals:
    void refusalChanged();

private:
    void load() override;

    StepSchemaLoader* m_loader = nullptr;
    QString m_oldName;
    QString m_storedName;
    QString m_typedName;
    // The columns the step reads; none until read (or when they could not be).
    std::optional<std::vector<std::string>> m_columnsBefore;
    bool m_columnsFailed = false;
};

} // namespace vorn
