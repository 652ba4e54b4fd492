#pragma once
// A one-line label for a text that may not fit: it asks for the whole
// text's width, takes less when the layout has less, and then shows the
// text cut at its end with an ellipsis (the whole text stays its
// accessible name). Plain text only: the text may come from the user's
// data.
//
// Main thread only.

#include <QLabel>

namespace vorn {

class ElidedLabel final : public QLabel {
    Q_OBJECT

public:
    explicit ElidedLabel(QString text = {}, QWidget* parent = nullptr);

    void setFullText(const QString& text);
    [[nodiscard]] const QString& fullText() const noexcept { return m_full; }

    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void elide();

    QString m_full;
};

} // namespace vorn
