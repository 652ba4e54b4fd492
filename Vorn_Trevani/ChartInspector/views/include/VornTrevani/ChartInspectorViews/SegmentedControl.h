#pragma once
// A segmented control: a row of equal checkable buttons of which at most one
// is selected, with a title or an SVG symbol each. A click selects its
// segment and reports its index (also when it was already selected); code
// selects without reporting, and an index outside the segments selects none.
// The keyboard meets it as one stop, as a radio group: Tab lands on the
// segment it was last on, the arrows move it along the segments and Space
// selects.
//
// Main thread only.

#include <QButtonGroup>
#include <QString>
#include <QWidget>

#include <utility>
#include <vector>

class QToolButton;

namespace vorn::inspector {

class SegmentedControl : public QWidget {
    Q_OBJECT

public:
    // Segments titled in order.
    SegmentedControl(const QStringList& titles, QWidget* parent = nullptr);
    // Segments showing symbols, each with the accessibility description given.
    SegmentedControl(const std::vector<std::pair<QString, QString>>& symbols, QWidget* parent = nullptr);

    [[nodiscard]] int count() const;
    // −1 when none is selected.
    [[nodiscard]] int selectedIndex() const;
    void setSelectedIndex(int index);
    [[nodiscard]] QToolButton* segment(int index) const;

Q_SIGNALS:
    void segmentSelected(int index);

protected:
    // The segments' arrows: one stop, as a radio group.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QToolButton* addSegment();

    QButtonGroup m_group;
};

} // namespace vorn::inspector
