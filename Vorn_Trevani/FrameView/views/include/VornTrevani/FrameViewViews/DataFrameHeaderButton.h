#pragma once
// The 20 × 20 icon button of the frame header's view picker: a symbol in a
// tint, a tooltip, an accessible identifier, and an action run with the
// button on every click. Re-tinting keeps the symbol.
//
// Main thread only.

#include <QColor>
#include <QString>
#include <QWidget>

#include <functional>

class QToolButton;

namespace vorn {

class DataFrameHeaderButton : public QWidget {
    Q_OBJECT

public:
    using Action = std::function<void(DataFrameHeaderButton&)>;

    DataFrameHeaderButton(QString image, QColor color, QString helpText, QString accessibilityIdentifier,
        Action action, QWidget* parent = nullptr);

    [[nodiscard]] const QString& image() const noexcept { return m_image; }
    void setImage(const QString& image);
    [[nodiscard]] const QColor& color() const noexcept { return m_color; }
    void setColor(const QColor& color);
    [[nodiscard]] const QString& helpText() const noexcept { return m_helpText; }
    [[nodiscard]] QToolButton* button() const noexcept { return m_button; }

private:
    void refresh();

    QString m_image;
    QColor m_color;
    QString m_helpText;
    Action m_action;
    QToolButton* m_button = nullptr;
};

} // namespace vorn
