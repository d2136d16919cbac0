#pragma once
// kelvora-explore's window: the sweep's inputs, Compute and Cancel, the
// picture filling in as runs finish, and the run under a click shown as the
// main window's Compute would show it.

#include <functional>
#include <memory>
#include <optional>
#include <vector>

#include <QWidget>

#include "explore/explorer_texts.h"
#include "explore/picture_overlay.h"
#include "explore/stop_request.h"
#include "tool_options/sweep_options.h"
#include "window/show_failure.h"

class QCheckBox;
class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QSpinBox;
class QTimer;
class BackgroundWork;
class PictureView;
class SweepInBackground;
struct LockedRun;
struct SweepInputs;

class ExplorerWindow : public QWidget {
    Q_OBJECT
public:
    explicit ExplorerWindow(QWidget* parent = nullptr);
    ~ExplorerWindow() override;

    // What puts a failure up: the failure box, or a test's recorder.
    void SetFailurePresenter(FailurePresenter presenter) { presenter_ = std::move(presenter); }
    // What asks where to save a file (its caption, a name to suggest and
    // the file type's filter): the save dialog, or a test's answer. An
    // empty path saves nothing.
    using FileChooser = std::function<QString(const QString& caption, const QString& name, const QString& filter)>;
    void SetFileChooser(FileChooser chooser) { chooser_ = std::move(chooser); }

    PictureView& PictureOfSweep() { return *picture_; }
    PictureView& TimePlot() { return *timePlot_; }
    PictureView& PhasePortrait() { return *phasePortrait_; }
    // A sweep is under way: computing, or its last runs not drawn yet.
    bool Running() const;
    // The run a click asked for is not shown yet.
    bool ShowingRun() const;
    // A run's orbit is being followed, or its tongue's boundaries traced.
    bool Continuing() const;

private:
    struct RangeControls {
        QComboBox* input;
        QLineEdit* from;
        QLineEdit* to;
        QSpinBox* count;
    };

    enum class Saved { picture, points, runs };

    void Compute();
    void Cancel();
    // What the sweep gave, once it is over: saved where the user chooses,
    // or the picture on the clipboard.
    void Save(Saved what);
    void CopyPicture();
    void Refresh();
    void ShowRunAt(int x, int y);
    // Run `index` of the sweep computed on the runs' worker, and shown.
    void AskForRun(std::int64_t index);
    // The sweep again over the rectangle dragged, and back to the one before.
    void LookCloser(int x0, int y0, int x1, int y1);
    void GoBack();
    // The range controls' texts, as a closer look leaves them to go back to.
    struct Ranges {
        QString from1, to1, from2, to2;
    };
    Ranges RangesTyped() const;
    void TypeRanges(const Ranges& ranges);
    // The run's panel as it is before a run is shown.
    void ClearRun();
    // The shown run's orbit followed along the horizontal input, or on a
    // map its tongue's boundaries traced, on a worker; drawn over the
    // picture and said under the run's plots when done.
    void FollowOrbit();
    void TraceTongue();
    // What a continuation gives: drawn over the picture, and said.
    struct Continued {
        Overlay overlay;
        std::string text;
    };
    // The work on a locked run of the sweep, from what the window keeps of it.
    using ContinuedWork = std::function<Continued(const SweepInputs&, std::int64_t, const LockedRun&, StopToken)>;
    void Continue(const char* doing, ContinuedWork work);
    // Every control that acts, enabled as the work under way, the sweep and
    // the run shown allow it: the one place that says what can be done when.
    void EnableControls();
    // The controls of variation `number` ("1" across, "2" up), named after it.
    RangeControls AddRangeControls(QGridLayout& form, int row, const char* number,
                                   const explorer_texts::VariationStart& start);
    // The form as kelvora-sweep's options: what the tool and the page read
    // a sweep from.
    SweepOptions FormOptions() const;
    // The inputs as typed; a failure is shown and gives nothing.
    std::unique_ptr<SweepInputs> ReadInputs();

    QLineEdit* fields_[5];
    RangeControls first_;
    RangeControls second_;
    QCheckBox* secondShown_;
    QSpinBox* stepsPerPeriod_;
    QSpinBox* transientPeriods_;
    QSpinBox* periods_;
    QCheckBox* lyapunov_;
    QCheckBox* follow_;
    QPushButton* compute_;
    QPushButton* cancel_;
    QPushButton* back_;
    QLabel* underPointer_;
    std::vector<Ranges> looks_;  // the ranges before each closer look
    QPushButton* savePicture_;
    QPushButton* savePoints_;
    QPushButton* saveRuns_;
    QPushButton* copyPicture_;
    QProgressBar* progress_;
    QLabel* status_;
    PictureView* picture_;
    QLabel* runDescription_;
    QCheckBox* wholeRun_;
    QPushButton* followOrbit_;
    QPushButton* traceTongue_;
    QLabel* continuation_;  // what was followed or traced
    std::optional<std::int64_t> runShown_;  // the run last asked for
    PictureView* timePlot_;
    PictureView* phasePortrait_;
    QTimer* timer_;
    std::unique_ptr<SweepInBackground> sweep_;
    std::unique_ptr<BackgroundWork> runs_;
    std::unique_ptr<BackgroundWork> continuing_;
    // What the window is doing: while a sweep or a continuation is under
    // way, nothing else that changes the sweep or the picture starts.
    enum class Work { none, sweep, continuation };
    Work work_ = Work::none;
    FailurePresenter presenter_ = ShowFailureBox;
    FileChooser chooser_;
    QString folder_;  // where the last file was saved
    qint64 startedAt_ = 0;
};
