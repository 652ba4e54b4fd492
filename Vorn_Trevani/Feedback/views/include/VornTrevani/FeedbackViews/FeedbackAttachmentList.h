#pragma once
// The files a feedback entry carries, under a disclosure header
// "Attachments (N)": up to four rows in view, each with a thumbnail, the
// file name, its size and a button that removes it. Space or the context
// menu's Preview opens the selected file in the desktop's viewer. A file
// already listed is not listed twice. Files come from the form's dialog or
// are dropped on the form.
//
// Main thread only.

#include "VornTrevani/Feedback/FeedbackEntry.h"

#include <QWidget>

#include <functional>

class QLabel;
class QListView;
class QToolButton;

namespace vorn {

class FeedbackAttachmentModel;

class FeedbackAttachmentList final : public QWidget {
    Q_OBJECT

public:
    explicit FeedbackAttachmentList(QWidget* parent = nullptr);

    // One attachment per path, its kind by the extension; a file added
    // again is one attachment more.
    void addFiles(const QStringList& paths);
    void add(const QList<FeedbackAttachment>& additions);
    // Only that row's attachment, also where the same file is listed twice.
    void removeAt(qsizetype index);
    void clear();
    [[nodiscard]] const QList<FeedbackAttachment>& attachments() const noexcept;

    [[nodiscard]] bool isExpanded() const noexcept { return m_expanded; }
    void setExpanded(bool expanded);
    // Opens a file for a look; the desktop's viewer unless a test sets one.
    void setPreviewer(std::function<void(const QString& path)> previewer) { m_previewer = std::move(previewer); }

    // Where a row's remove button sits within the row's rectangle.
    [[nodiscard]] static QRect removeButtonRect(const QRect& row);
    [[nodiscard]] QListView* listView() const noexcept { return m_list; }
    [[nodiscard]] FeedbackAttachmentModel* model() const noexcept { return m_model; }

    static constexpr int rowHeight = 28;
    static constexpr int maxVisibleRows = 4;

signals:
    void attachmentsChanged();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setAttachments(QList<FeedbackAttachment> attachments);
    void updateHeights();
    void previewCurrent();
    void showContextMenu(const QPoint& at);

    FeedbackAttachmentModel* m_model;
    QToolButton* m_disclosure;
    QLabel* m_header;
    QListView* m_list;
    bool m_expanded = true;
    std::function<void(const QString&)> m_previewer;
};

} // namespace vorn
