#pragma once
// The card that covers a frame's body when its computation failed: icon,
// title, description, the full error text behind a disclosure
// (DisclosureDetailView, 150 high) when it is long, and "Retry" plus a fix chosen by the error's category. The owner
// (the frame's body) shows it with show() and acts on its signals; the
// overlay only presents (ErrorOverlayContent decides what).
//
// The description is never cut: it wraps at words, and inside a word too
// long for its line (a path), and its box grows to hold every line. It is
// at most 360 px wide, less when the overlay is narrow.
//
// Main thread only.

#include "VornTrevani/FrameView/ErrorOverlayContent.h"

#include <QWidget>

#include <optional>

class QLabel;
class QTextEdit;
class QPushButton;
class QHBoxLayout;

namespace vorn {

class DisclosureDetailView;

class ErrorOverlayView : public QWidget {
    Q_OBJECT

public:
    explicit ErrorOverlayView(QWidget* parent = nullptr);

    void show(const VornError& error, const std::optional<QString>& tableName, bool canAutoDiscoverImport);
    // Hides and forgets the error (the owner does so when it retries).
    void clear();

    [[nodiscard]] const std::optional<VornError>& currentError() const noexcept { return m_currentError; }
    [[nodiscard]] const ErrorOverlayContent& content() const noexcept { return m_content; }
    [[nodiscard]] QLabel* iconLabel() const noexcept { return m_icon; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_title; }
    [[nodiscard]] QTextEdit* descriptionLabel() const noexcept { return m_description; }
    [[nodiscard]] DisclosureDetailView* detailsBlock() const noexcept { return m_details; }
    // The action row's buttons in order: Retry, then the fix if any.
    [[nodiscard]] QList<QPushButton*> actionButtons() const;
    // The one of them Return presses (the fix when there is one, else
    // Retry); none before the first error.
    [[nodiscard]] QPushButton* returnButton() const;

signals:
    void retryRequested();
    void autoDiscoverImportRequested(const vorn::VornError& error);
    void locateFileRequested();
    void configureAccountsRequested();

protected:
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // Sizes the description's box to the overlay's width and its lines.
    void fitDescription();
    void rebuildActions();
    void updateIcon();
    void performResolution();

    QWidget* m_card = nullptr;
    QLabel* m_icon = nullptr;
    QLabel* m_title = nullptr;
    QTextEdit* m_description = nullptr;
    DisclosureDetailView* m_details = nullptr;
    QHBoxLayout* m_actions = nullptr;
    std::optional<VornError> m_currentError;
    ErrorOverlayContent m_content;
};

// A translucent veil with a spinner laid over a table while its preview is
// computed. Its owner shows and hides it.
class LoadingOverlayView : public QWidget {
    Q_OBJECT

public:
    explicit LoadingOverlayView(QWidget* parent = nullptr);

protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace vorn
