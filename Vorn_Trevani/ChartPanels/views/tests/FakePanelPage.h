#pragma once
// The page a panel edits, faked: a live chart, and a log of what reaches it
// (live patches by property, live charts, commits with their undo names);
// and the fixture every panel test starts from: the panel over the fake
// page, its sections shown in a window as wide as the inspector.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include "ChartSpec/Chart/Chart.h"

#include <QComboBox>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <stdexcept>
#include <string>
#include <vector>

namespace vorn::panels::test {

using namespace chart;

class FakePage : public InspectorPanelDelegate {
public:
    struct Commit {
        ChartItem item;
        bool hasPatch;
        QString name;
    };

    std::optional<Chart> live;
    std::vector<std::string> patches; // "fill", "strokeWidth", …
    std::vector<Chart> pushes;
    std::vector<Commit> commits;
    std::vector<QString> revealed;
    // Run after every commit, as a host shows the element again.
    std::function<void()> reload;
    bool chromeSuppressed = false;

    const std::optional<Chart>& liveChart() const override { return live; }
    void applyLivePatches(const std::vector<PropertyPatch>& list) override
    {
        for (const auto& patch : list)
            patches.push_back(patch.property());
    }
    void pushChartLive(const Chart& chart) override { pushes.push_back(chart); }
    bool commitItemChange(const ChartItem& item, const std::optional<PropertyPatch>& patch, const QString& name) override
    {
        for (ChartItem& candidate : live->items)
            if (candidate.id() == item.id()) {
                candidate = item;
                commits.push_back({item, patch.has_value(), name});
                if (reload)
                    reload();
                return true;
            }
        return false;
    }
    void setSelectionChromeSuppressed(bool suppressed) override { chromeSuppressed = suppressed; }
    inspector::DataExtent columnExtent(const QString&) const override { return std::pair {3.0, 17.0}; }
    void revealColumn(const QString& column) override { revealed.push_back(column); }
    // The kinds of the columns the page knows; any other is unknown.
    std::map<QString, DataKind> kinds;
    std::optional<DataKind> columnKind(const QString& column) const override
    {
        const auto found = kinds.find(column);
        return found == kinds.end() ? std::nullopt : std::optional<DataKind>(found->second);
    }

    const BarMark& bar() const { return *live->items.front().as<BarMark>(); }
    template <class Item>
    const Item& item(const std::string& id) const
    {
        for (const ChartItem& candidate : live->items)
            if (candidate.id() == id)
                return *candidate.as<Item>();
        throw std::logic_error("no such item");
    }
};

template <class Panel, class Mark>
class PanelTest : public ::testing::Test {
protected:
    // The page's live chart becomes one holding only the mark.
    void load(Mark mark)
    {
        Chart chart;
        chart.items.emplace_back(std::move(mark));
        page.live = chart;
    }
    const Mark& mark() const { return *page.live->items.front().template as<Mark>(); }

    // The panel edits the page; its sections are laid out and shown.
    void showSections(int height)
    {
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        window.resize(280, height);
        window.show();
    }

    static void typeAndReturn(inspector::NumberInputView* input, const QString& text)
    {
        QLineEdit* field = input->inputTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
        QTest::keyClick(field, Qt::Key_Return);
    }

    // The pop-up's item chosen as a user does: activated, not code selection.
    static void choose(QComboBox* popUp, int index)
    {
        popUp->setCurrentIndex(index);
        Q_EMIT popUp->activated(index);
    }

    FakePage page;
    Panel panel;
    QWidget window;
};

} // namespace vorn::panels::test
