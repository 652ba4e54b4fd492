#pragma once
// The page of a frame's change history, profile or dictionary, or of a chart,
// until those views come: the page's title and a line saying it is not part
// of this build yet.

#include "VornTrevani/Window/DocumentPages.h"

#include <QWidget>

namespace vorn {

class UnavailablePage : public QWidget {
    Q_OBJECT

public:
    UnavailablePage(const DocumentPage& page, QWidget* parent = nullptr);
};

} // namespace vorn
