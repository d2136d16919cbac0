#include "window/show_failure.h"

#include <cfenv>

#include <QApplication>
#include <QGridLayout>
#include <QLabel>
#include <QMessageBox>
#include <QScreen>
#include <QScrollArea>
#include <QWidget>

namespace {

// A text too long for the screen (a field of a million blanks) is shown in
// a scrolling area of half the screen, so that the box and its OK button
// stay on the screen and every character can still be read.
void KeepOnTheScreen(QMessageBox& box, const QWidget* owner)
{
    const QScreen* screen = owner ? owner->screen() : QGuiApplication::primaryScreen();
    auto* label = box.findChild<QLabel*>("qt_msgbox_label");
    auto* grid = qobject_cast<QGridLayout*>(box.layout());
    if (!screen || !label || !grid)
        return;
    const QSize room = screen->availableGeometry().size() / 2;
    label->setWordWrap(true);
    if (label->heightForWidth(room.width()) <= room.height())
        return;
    auto* area = new QScrollArea;
    area->setFrameShape(QFrame::NoFrame);
    area->setWidgetResizable(true);
    delete grid->replaceWidget(label, area);
    area->setWidget(label);
    area->setFixedSize(room);
}

}  // namespace

void ShowFailureBox(const QString& caption, const QString& text)
{
    // The active window, or else the window that was last shown.
    QWidget* owner = QApplication::activeWindow();
    if (!owner) {
        for (QWidget* top : QApplication::topLevelWidgets())
            if (top->isVisible() && !top->windowFlags().testFlag(Qt::ToolTip))
                owner = top;
    }
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, owner);
    // The text exactly as it stands: a field's text is never markup, nor a
    // reference to a picture on disk.
    box.setTextFormat(Qt::PlainText);
    box.setWindowModality(Qt::ApplicationModal);
    KeepOnTheScreen(box, owner);
    box.exec();
}

void ShowFailure(const Exception& failure, const FailurePresenter& presenter)
{
    // A press or drag in progress ends.
    if (QWidget* grabber = QWidget::mouseGrabber())
        grabber->releaseMouse();
    // Faults are found by checks, not traps; no flag is left raised behind.
    std::feclearexcept(FE_ALL_EXCEPT);
    presenter(QCoreApplication::applicationName(), QString::fromStdString(FailureBoxText(failure.Message())));
}

void FailureGuard::Run(const std::function<void()>& handler) const
{
    bool failed = false;
    Exception failure("");
    try {
        handler();
    } catch (...) {
        failed = true;
        failure = CurrentFailure();
    }
    if (failed)
        ShowFailure(failure, presenter);
}
