#pragma once
// The files a feedback entry carries: each row names the file, its kind
// (from its extension) and size, with a button that removes it. A file
// already listed is not listed twice. Files come from the form's dialog or
// are dropped on the form.
//
// Main thread only.

#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QWidget>

class QVBoxLayout;

namespace vorn {

class FeedbackAttachmentList final : public QWidget {
    Q_OBJECT

public:
    explicit FeedbackAttachmentList(QWidget* parent = nullptr);

    void addFiles(const QStringList& paths);
    void removeAt(qsizetype index);
    void clear();
    [[nodiscard]] const QList<FeedbackAttachment>& attachments() const noexcept { return m_attachments; }
    // The row widgets, in order (tests press their buttons).
    [[nodiscard]] QList<QWidget*> rows() const;

signals:
    void attachmentsChanged();

private:
    void rebuild();

    QList<FeedbackAttachment> m_attachments;
    QVBoxLayout* m_rows;
};

} // namespace vorn
