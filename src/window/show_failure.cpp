#include "window/show_failure.h"

#include <cfenv>

#include <QApplication>
#include <QMessageBox>
#include <QWidget>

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
    box.setWindowModality(Qt::ApplicationModal);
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
