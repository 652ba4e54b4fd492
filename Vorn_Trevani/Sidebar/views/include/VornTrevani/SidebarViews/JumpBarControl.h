#pragma once
// The path bar that names where a frame's data comes from: a row of
// segments ("/" › "home" › "ana" › "sales.csv", or service › table) read
// from a data source and shown in one line that truncates in the middle.
// The navigation menus of the segments come with the sidebar's navigator.
//
// Main thread only.

#include <VornCore/Sources/AnyFlowSource.h>

#include <QStringList>
#include <QWidget>

#include <memory>

class QLabel;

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

class JumpBarControl : public QWidget {
    Q_OBJECT

public:
    JumpBarControl(std::shared_ptr<JumpBarDataSource> dataSource, QWidget* parent = nullptr);

    // Reads the segments again from the data source.
    void reloadItems();
    [[nodiscard]] const QStringList& segments() const noexcept { return m_segments; }
    [[nodiscard]] QSize sizeHint() const override;
    [[nodiscard]] QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    std::shared_ptr<JumpBarDataSource> m_dataSource;
    QStringList m_segments;
};

} // namespace vorn
