#pragma once
// The two-circle diagram of a join's kind (161 × 100 points): frame 1 on the
// left, frame 2 on the right. The regions the kind keeps are filled; a click
// on a region adds it to the kind or takes it away (joinKeys::afterClick),
// and the picker reports the kind asked for. Hit-tested by region, so the
// lens between the circles is its own target.
//
// The diagram takes no keyboard focus: the "Type" menu beside it is the
// keyboard's way to the same choice. Main thread only.

#include "VornTrevani/MergeFrames/JoinKeys.h"

#include <QPainterPath>
#include <QWidget>

#include <optional>

namespace vorn {

class JoinTypePicker : public QWidget {
    Q_OBJECT

public:
    explicit JoinTypePicker(QWidget* parent = nullptr);

    [[nodiscard]] FrameJoinType joinType() const noexcept { return m_type; }
    void setJoinType(FrameJoinType type);

    // The region under a point of the widget, if any.
    [[nodiscard]] std::optional<joinKeys::Region> regionAt(const QPointF& point) const;
    // The outline of a region, in widget coordinates.
    [[nodiscard]] QPainterPath regionPath(joinKeys::Region region) const;

    [[nodiscard]] QSize sizeHint() const override { return {161, 100}; }

signals:
    void joinTypeChosen(vorn::FrameJoinType type);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    [[nodiscard]] QPointF origin() const;

    FrameJoinType m_type = FrameJoinType::inner;
};

} // namespace vorn
