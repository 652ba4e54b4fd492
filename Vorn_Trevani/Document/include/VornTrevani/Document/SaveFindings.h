#pragma once
// What one save of a project substituted or left out, in the order it
// happened: a number JSON cannot hold written as its field's default, a step
// or a frame left out. A save never fails on content; these findings are
// logged, sent to the crash-reporting client and kept by the document
// (Document::lastSaveFindings).
//
// Main thread only; lives for one save.

#include "VornTrevani/Document/CanvasGeometry.h"

#include <QString>
#include <QStringList>

#include <string>

namespace vorn {

class SaveFindings {
public:
    void add(const QString& finding) { m_findings.append(finding); }
    void add(const std::string& finding) { m_findings.append(QString::fromStdString(finding)); }
    // Reports each field of the record `where` whose non-finite number was
    // written as its default. Valid while these findings live.
    [[nodiscard]] NonFiniteReporter reporter(std::string where);

    [[nodiscard]] const QStringList& list() const noexcept { return m_findings; }
    [[nodiscard]] bool isEmpty() const noexcept { return m_findings.isEmpty(); }

private:
    QStringList m_findings;
};

} // namespace vorn
