#pragma once
// The path bar that names where a frame's data comes from: a row of
// segments ("/" › "home" › "ana" › "sales.csv", or service › table) read
// from a data source and shown in one line. Where the line is too short the
// leading segments give way whole; every segment shown is shown in full but
// the last, which alone may be elided in the middle.
// The navigation menus of the segments come with the sidebar's navigator.
//
// Main thread only.

#include <VornCore/Sources/AnyFlowSource.h>

#include <QStringList>
#include <QWidget>

#include <memory>
#include <vector>

class QFontMetricsF;

namespace vorn {

// What a jump bar shows.
class JumpBarDataSource {
public:
    virtual ~JumpBarDataSource() = default;
    [[nodiscard]] virtual QStringList segments() const = 0;
};

// The path of a frame's source: a local file's folders from "/" and the
// file (with the sheet of a workbook), a remote table's service and title,
// a derived frame's own title.
class FlowSourceJumpBarDataSource final : public JumpBarDataSource {
public:
    explicit FlowSourceJumpBarDataSource(AnyFlowSource source);
    [[nodiscard]] QStringList segments() const override;

private:
    AnyFlowSource m_source;
};

// One segment as the bar draws it: its index, the text shown (the whole
// segment, or the last one elided) and where it stands.
struct JumpBarPlacement {
    qsizetype index = 0;
    QString shown;
    int x = 0;
    int width = 0;

    friend bool operator==(const JumpBarPlacement&, const JumpBarPlacement&) = default;
};

// The segments that fit in `width` with `chevronWidth` between neighbours,
// left to right. Widths are rounded up, so no segment that fits is elided.
[[nodiscard]] std::vector<JumpBarPlacement> placeJumpBarSegments(const QStringList& segments,
    const QFontMetricsF& metrics, int width, int chevronWidth);

class JumpBarControl : public QWidget {
    Q_OBJECT

public:
    JumpBarControl(std::shared_ptr<JumpBarDataSource> dataSource, QWidget* parent = nullptr);

    // Replaces the data source; the segments change at the next reloadItems().
    void setDataSource(std::shared_ptr<JumpBarDataSource> dataSource);
    // Reads the segments again from the data source.
    void reloadItems();
    [[nodiscard]] const QStringList& segments() const noexcept { return m_segments; }
    // The segments as drawn at the bar's current width and font.
    [[nodiscard]] std::vector<JumpBarPlacement> placements() const;
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<JumpBarDataSource> m_dataSource;
    QStringList m_segments;
};

} // namespace vorn
