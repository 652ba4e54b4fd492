#pragma once
// The card that tells the user a longer piece of work runs: a square icon at
// the left, a bold title line, a description line below it and, when the
// work can be stopped, a cancel button at the right. 60 pixels high; its
// container gives it its width. The labels end 40 pixels before the right
// edge whether the cancel button shows or not, and cut long texts at the tail.
//
// The card shows; it does not act: the cancel button runs onCancel and the
// owner of that action decides what follows (the card never hides itself).
// Colours follow the light or dark palette, also when it changes while the
// card is open.
//
// Main thread only. The card owns its icon view.

#include "VornTrevani/Pipeline/ActivityNotification.h"

#include <QWidget>

#include <functional>
#include <optional>

class QLabel;
class QToolButton;

namespace vorn {

class ActivityNotificationView final : public QWidget {
    Q_OBJECT

public:
    // `content.symbol` is the image handed to the icon view when that view is
    // an ActivityNotificationIconView; a symbol the icon set lacks gives no
    // image. A null `iconView` leaves the icon square empty.
    ActivityNotificationView(const ActivityNotificationContent& content, std::function<void()> onCancel,
        QWidget* iconView, QWidget* parent = nullptr);

    // Each given text replaces its line; an absent one leaves it unchanged.
    void update(const std::optional<QString>& title, const std::optional<QString>& description);
    // Replaces the image by the symbol of that name; an unknown name clears
    // the image and leaves the icon view as it is.
    void setSystemSymbol(const QString& symbol);

    [[nodiscard]] const QString& title() const noexcept { return m_title; }
    [[nodiscard]] const QString& descriptionText() const noexcept { return m_descriptionText; }
    [[nodiscard]] const std::optional<QString>& image() const noexcept { return m_image; }
    [[nodiscard]] bool isCancellable() const noexcept { return m_isCancellable; }
    [[nodiscard]] QWidget* iconView() const noexcept { return m_iconView; }
    [[nodiscard]] QLabel* titleLabel() const noexcept { return m_titleLabel; }
    [[nodiscard]] QLabel* descriptionLabel() const noexcept { return m_descriptionLabel; }
    [[nodiscard]] QToolButton* cancelButton() const noexcept { return m_cancelButton; }
    [[nodiscard]] bool isDarkMode() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void cancelTapped();
    void applyAppearance();
    void layoutLabels();

    QWidget* m_iconContainerView = nullptr;
    QWidget* m_iconView = nullptr;
    QLabel* m_titleLabel = nullptr;
    QLabel* m_descriptionLabel = nullptr;
    QToolButton* m_cancelButton = nullptr;
    QString m_title;
    QString m_descriptionText;
    std::optional<QString> m_image;
    bool m_isCancellable = false;
    std::function<void()> m_onCancel;
    QColor m_background;
    QColor m_border;
};

} // namespace vorn
