#pragma once
// The image of a frame's source location, shown by a frame's header: a
// drive for local files; the service's own logo, its corners rounded, for
// Athena, BigQuery, ClickHouse, MotherDuck and PostgreSQL (a database
// cylinder where a logo is missing); the snowflake symbol for Snowflake,
// which ships no logo; the joined-points symbols for mixed locations and
// mixed information. Each says what it is to assistive technology.
//
// Main thread only (the image view).

#include <VornCore/Sources/FlowSource.h>

#include <QLabel>
#include <QString>

namespace vorn {

// The symbol of a location (the tabs' monochrome form of the icon).
[[nodiscard]] QString dataFrameIconSymbol(FlowSourceLocation location);

// An image view showing the icon of a source location, scaled to its size.
class DataFrameIcon : public QLabel {
    Q_OBJECT

public:
    explicit DataFrameIcon(FlowSourceLocation location, QWidget* parent = nullptr);

    // The location's image at `size`: its logo, or its symbol in `color`.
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
