#pragma once
// A toolbar's symbol button: a square image of `size` pixels that runs
// `action` on a click. It is drawn as in the active window even when its
// window is not active, so a toolbar does not fade while a sheet or popup
// has the focus. The accessibility identifier is its object name (what tests
// and other views find it by).
//
// Main thread only.

#include <QColor>
#include <QIcon>
#include <QToolButton>

#include <functional>

namespace vorn {

class ToolbarButton final : public QToolButton {
    Q_OBJECT

public:
    ToolbarButton(const QString& accessibilityIdentifier, const QString& image, int size,
                  std::function<void()> action, bool isEnabled = true, QWidget* parent = nullptr);

    [[nodiscard]] const QString& image() const noexcept { return m_image; }
    // Another symbol, drawn in `tint` (the button's text colour when invalid).
    void setImage(const QString& image, const QColor& tint = {});
    // A picture drawn by the caller in place of the symbol; a null icon
    // brings the symbol back.
    void setPicture(const QIcon& picture);

protected:
    void changeEvent(QEvent* event) override;

private:
    void updateIcon();

    QString m_image;
    QColor m_tint;
    QIcon m_picture;
    int m_size = 0;
};

} // namespace vorn
