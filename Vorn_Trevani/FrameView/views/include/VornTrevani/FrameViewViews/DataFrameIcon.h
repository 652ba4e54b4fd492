#pragma once
// The image of a frame's source location, shown by a frame's tab and header:
// a drive for local files, a database cylinder for PostgreSQL (and the
// services whose own logos this build does not ship), a snowflake for
// Snowflake, the joined-points symbols for mixed locations and mixed
// information.
//
// Main thread only (the image view).

#include <VornCore/Sources/FlowSource.h>

#include <QLabel>
#include <QString>

namespace vorn {

[[nodiscard]] QString dataFrameIconSymbol(FlowSourceLocation location);

// An image view showing the icon of a source location, scaled to its size.
class DataFrameIcon : public QLabel {
    Q_OBJECT

public:
    explicit DataFrameIcon(FlowSourceLocation location, QWidget* parent = nullptr);

    // The location's image at `size`, tinted like secondary text of `palette`.
    [[nodiscard]] static QPixmap image(FlowSourceLocation location, QSize size, const QColor& color, qreal dpr = 1.0);
    [[nodiscard]] FlowSourceLocation location() const noexcept { return m_location; }

protected:
    void resizeEvent(QResizeEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void refresh();

    FlowSourceLocation m_location;
};

} // namespace vorn
