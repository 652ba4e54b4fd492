#pragma once
// A fake page for the item panels that, like the exploration's host, shows
// the element again after every commit (`reload`), and the fixture every
// item panel test starts from: the panel over it, its sections shown.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include <QApplication>
#include <QLineEdit>
#include <QTest>
#include <QVBoxLayout>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace vorn::panels::test {

using namespace chart;

class ReloadingPage final : public InspectorPanelDelegate {
public:
    struct Commit {
        ChartItem item;
        bool hasPatch;
        QString name;
    };

    std::optional<Chart> live;
    std::vector<std::string> patches;
    std::vector<Chart> pushes;
    std::vector<Commit> commits;
    bool chromeSuppressed = false;
    std::function<void()> reload;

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
    inspector::DataExtent columnExtent(const QString&) const override { return std::nullopt; }
    void revealColumn(const QString&) override {}

    template <class Item>
    const Item& item(const std::string& id) const
    {
        for (const ChartItem& candidate : live->items)
            if (candidate.id() == id)
                return *candidate.as<Item>();
        throw std::logic_error("no such item");
    }
};

template <class Panel>
class ItemPanelTest : public ::testing::Test {
protected:
    void showSections(int height)
    {
        panel.setDelegate(&page);
        auto* layout = new QVBoxLayout(&window);
        for (auto* section : panel.sections())
            layout->addWidget(section);
        window.resize(280, height);
        window.show();
        window.activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(&window));
    }

    static void type(inspector::NumberInputView* input, const QString& text)
    {
        QLineEdit* field = input->inputTextField();
        field->setFocus();
        field->selectAll();
        QTest::keyClicks(field, text);
    }
    static void typeAndReturn(inspector::NumberInputView* input, const QString& text)
    {
        type(input, text);
        QTest::keyClick(input->inputTextField(), Qt::Key_Return);
    }

    ReloadingPage page;
    Panel panel;
    QWidget window;
};

} // namespace vorn::panels::test
