/*
 * Records the screen to a file along one of two routes, a PipeWire stream from the desktop's
 * portal or a direct X11 capture. probe() picks the route and announces whether there is one;
 * begin() obtains a source along it, from the portal or from the chooser dialog, and hands it to
 * m_recorder. The state goes from idle through choosing, recording and finishing back to idle,
 * driven by the signals of the portal and the recorder. A run comes out as recorded() with a path
 * or as ended() with a reason, which is empty when the user backed out.
 */
#include "VornTrevani/FeedbackViews/FeedbackScreenRecording.h"

#include <QCoreApplication>
#include <QDialog>
#include <QDialogButtonBox>
#include <QGuiApplication>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>
#include <QWidget>
#include <QWindow>

namespace vorn {

namespace {

// "xcb" is Qt's X11 platform plugin; a program running as a native Wayland client gets false here.
bool onX11()
{
    return QGuiApplication::platformName() == QLatin1String("xcb");
}

// Qt gives window sizes in device independent units, the recorder wants pixels: 800 x 600 at a
// ratio of 1.5 becomes 1200 x 900.
QSize pixelSize(const QWindow& window)
{
    return (QSizeF(window.size()) * window.devicePixelRatio()).toSize();
}

// Our chooser's texts (a dialog made on demand).
struct FeedbackCaptureChooser {
    Q_DECLARE_TR_FUNCTIONS(FeedbackCaptureChooser)

public:
    // Blocks in a modal dialog and returns the picked source, or nullopt when the dialog is
    // cancelled or no row is selected.
    static std::optional<ScreenCaptureSource> run(QWidget* parent)
    {
        QDialog dialog(parent);
        dialog.setObjectName(QStringLiteral("feedbackCaptureChooser"));
        dialog.setWindowTitle(tr("Record Screen"));
        auto* layout = new QVBoxLayout(&dialog);
        layout->addWidget(new QLabel(tr("Choose what to record. Everything it shows will be in the recording."), &dialog));
        auto* choices = new QListWidget(&dialog);
        choices->setAccessibleName(tr("What to record"));
        layout->addWidget(choices);

        // Rows and sources run in parallel: whatever adds an item to choices must push its source
        // at the same position, since the selected row is used as the index below.
        std::vector<ScreenCaptureSource> sources;
        if (const QScreen* screen = QGuiApplication::primaryScreen()) {
            ScreenCaptureSource whole;
            // virtualSize spans the whole virtual desktop, not just the primary screen: two 1920 x
            // 1080 screens side by side at ratio 1 give 3840 x 1080.
            whole.pixels = (QSizeF(screen->virtualSize()) * screen->devicePixelRatio()).toSize();
            sources.push_back(whole);
            choices->addItem(tr("Entire Screen"));
        }
        for (QWindow* window : QGuiApplication::topLevelWindows()) {
            const Qt::WindowType type = window->type();
            // Popups, tool tips and tool windows are left out by type, which also keeps the
            // feedback form (a Qt::Tool window) off the list.
            if (!window->isVisible() || (type != Qt::Window && type != Qt::Dialog) || window == dialog.windowHandle())
                continue;
            ScreenCaptureSource one;
            one.window = window->winId();
            one.pixels = pixelSize(*window);
            sources.push_back(one);
            const QString title = window->title().trimmed();
            choices->addItem(title.isEmpty() ? tr("Untitled Window") : tr("Window \u201c%1\u201d").arg(title));
        }
        choices->setCurrentRow(0);

        auto* buttons = new QDialogButtonBox(QDialogButtonBox::Cancel, &dialog);
        QPushButton* record = buttons->addButton(tr("Record"), QDialogButtonBox::AcceptRole);
        record->setDefault(true);
        // With no screen and no window the list is empty and there is nothing to accept.
        record->setEnabled(!sources.empty());
        layout->addWidget(buttons);
        QObject::connect(buttons, &QDialogButtonBox::accepted, &dialog, &QDialog::accept);
        QObject::connect(buttons, &QDialogButtonBox::rejected, &dialog, &QDialog::reject);
        QObject::connect(choices, &QListWidget::itemDoubleClicked, &dialog, &QDialog::accept);
        if (dialog.exec() != QDialog::Accepted)
            return std::nullopt;
        const int row = choices->currentRow();
        if (row < 0 || row >= int(sources.size()))
            return std::nullopt;
        return sources.at(size_t(row));
    }
};

} // namespace

// Has the signature of ChooseSource, so it can be passed to the constructor as the X11 chooser.
std::optional<ScreenCaptureSource> chooseCaptureSource(QWidget* parent)
{
    return FeedbackCaptureChooser::run(parent);
}

FeedbackScreenRecording::FeedbackScreenRecording(QDBusConnection bus, ChooseSource chooseX11Source, QObject* parent)
    : QObject(parent)
    , m_bus(bus)
    , m_chooseX11Source(std::move(chooseX11Source))
    , m_portal(std::move(bus))
{
    connect(&m_portal, &ScreenCastPortal::streamReady, this,
        [this](const QDBusUnixFileDescriptor& pipeWire, quint32 node, QSize size) {
            // The portal answers later, when the run may already have ended; a stream nobody waits
            // for is closed instead of recorded.
            if (m_state != State::choosing)
                return m_portal.close();
            ScreenCaptureSource source;
            source.kind = ScreenCaptureSource::Kind::pipeWire;
            source.pipeWireFd = pipeWire.fileDescriptor();
            source.pipeWireNode = node;
            source.pixels = size;
            // The state stays at choosing until the recorder reports started, so stop() has no
            // effect before that.
            m_recorder.start(source, m_roomBytes);
        });
    connect(&m_portal, &ScreenCastPortal::cancelled, this, [this] { end({}); });
    connect(&m_portal, &ScreenCastPortal::failed, this, [this](const QString& reason) { end(reason); });
    connect(&m_recorder, &FeedbackScreenRecorder::started, this, [this] { setState(State::recording); });
    connect(&m_recorder, &FeedbackScreenRecorder::finished, this, [this](const QString& path) {
        // The state is idle before recorded() goes out, so a receiver sees the run as over and may
        // begin another.
        m_portal.close();
        setState(State::idle);
        emit recorded(path);
    });
    connect(&m_recorder, &FeedbackScreenRecorder::cancelled, this, [this](const QString& reason) { end(reason); });
}

void FeedbackScreenRecording::probe()
{
    // Kept as the fallback for when the portal turns out not to be there.
    const bool x11 = onX11() && FeedbackScreenRecorder::canRecord(ScreenCaptureSource::Kind::x11);
    // Without PipeWire support the portal's stream would be of no use, so the portal is not asked.
    // availabilityChanged is then emitted inside this call: connect to it before calling probe().
    if (!FeedbackScreenRecorder::canRecord(ScreenCaptureSource::Kind::pipeWire)) {
        m_route = x11 ? Route::x11 : Route::none;
        emit availabilityChanged(isAvailable());
        return;
    }
    ScreenCastPortal::probe(m_bus, this, [this, x11](bool portal) {
        m_route = portal ? Route::portal : x11 ? Route::x11 : Route::none;
        emit availabilityChanged(isAvailable());
    });
}

void FeedbackScreenRecording::begin(QWidget* window, qint64 roomBytes)
{
    // One run at a time: a request during a run is dropped without a signal.
    if (m_state != State::idle || m_route == Route::none)
        return;
    m_roomBytes = roomBytes;
    setState(State::choosing);
    if (m_route == Route::portal) {
        // The portal takes its parent window as "x11:" and the window id in hexadecimal, so id 255
        // becomes "x11:ff". Elsewhere the string stays empty.
        QString parent;
        if (window && onX11())
            parent = QStringLiteral("x11:%1").arg(window->window()->winId(), 0, 16);
        m_portal.start(parent);
        return;
    }
    // The chooser runs to its end here while the state is choosing. No chooser set counts as a
    // cancelled choice.
    const std::optional<ScreenCaptureSource> source = m_chooseX11Source ? m_chooseX11Source(window) : std::nullopt;
    if (!source)
        return end({});
    m_recorder.start(*source, m_roomBytes);
}

void FeedbackScreenRecording::stop()
{
    if (m_state != State::recording)
        return;
    // The run is over when the recorder reports finished or cancelled, not on return from here; a
    // second stop() finds the state at finishing and does nothing.
    setState(State::finishing);
    m_recorder.stop();
}

void FeedbackScreenRecording::setState(State state)
{
    if (m_state == state)
        return;
    // Stored before the signal, so that a slot asking for the state gets the new one.
    m_state = state;
    emit stateChanged(state);
}

// The common way out for a run that leaves no file. An empty reason means there is no failure to
// report.
void FeedbackScreenRecording::end(const QString& reason)
{
    m_portal.close();
    setState(State::idle);
    emit ended(reason);
}

} // namespace vorn
