#pragma once
// One colour channel of a mark (its fill or its stroke) as a view: the
// constant fill editor and the data-backed one stacked, the one that fits
// the binding shown. Edits reach the owner through the handlers it sets.
//
// Main thread only.

#include "VornTrevani/ChartInspector/ColorChannelSection.h"

#include <QWidget>

#include <functional>

namespace vorn::inspector {
class FillSectionView;
}

namespace vorn::panels {

class DataBackedFillSectionView;

class ColorChannelSectionView : public QWidget {
    Q_OBJECT

public:
    struct Handlers {
        std::function<void(const inspector::FillValue&)> fillChanged;
        std::function<void(const inspector::FillValue&)> fillCommitted;
        std::function<std::optional<inspector::ScaleEditors>(const QString& column, const chart::ColorScaleSpec& scale)>
            scaleEditors;
        std::function<inspector::DataExtent(const QString& column)> dataExtent;
        std::function<void(const QString& column)> revealColumn;
    };

    explicit ColorChannelSectionView(QWidget* parent = nullptr);
    ~ColorChannelSectionView() override;

    void setHandlers(Handlers handlers);
    // Shows the binding, reporting nothing.
    void configure(const chart::ColorBinding& binding);

    [[nodiscard]] inspector::FillSectionView* constantEditor() const { return m_constant; }
    [[nodiscard]] DataBackedFillSectionView* dataBackedEditor() const { return m_dataBacked; }

private:
    class Relay;

    inspector::FillSectionView* m_constant = nullptr;
    DataBackedFillSectionView* m_dataBacked = nullptr;
    Relay* m_relay = nullptr;
    inspector::ColorChannelSection* m_section = nullptr;
};

} // namespace vorn::panels
