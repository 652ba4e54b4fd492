#pragma once
// A fake page for the item panels that, like the exploration's host, shows
// the element again after every commit (`reload`), and the fixture every
// item panel test starts from: the panel over it, its sections shown.

#include "VornTrevani/ChartPanelsViews/InspectorPanel.h"

#include "VornTrevani/ChartInspectorViews/PropertyInputs.h"

#include "FakePanelPage.h"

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

// The item panels' page is the panels' fake page, reloading after commits.
using ReloadingPage = FakePage;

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
